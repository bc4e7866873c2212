"""Layouts of levels 11-20: each level brings in one mechanism, simplest first. Three rooms: the
living room, a workshop (workbench, pegboard, tool wall) and an attic (rafters, a skylight, boxes)."""
from kit import *  # noqa: F401,F403


# --- rooms -----------------------------------------------------------------------------------------

def deco(name, pos, scale, color, kind="box", rot=None, smooth=0.15):
    """A piece of the room that only shows: no collider."""
    return obj(name, pos, scale, rot, [mesh(kind, color, smooth)])


def living(p, decor=()):
    """The standard living room, from a palette, with its own pictures and plants."""
    return room(p) + list(decor)


LIVING = P(("#5FB4E6", "#E9F7E1"), "#E8D2B0", "#A8D5BA", "#F2E8CF", GREEN_HILLS, 0.0)


WORKSHOP = P(("#7FB7D9", "#F4EBDD"), "#B9B1A6", "#D8B98E", "#6B8F71", GOLD_HILLS, 0.0,
             trim="#8C6A4A", ambient="#FFF1DE", ground="#C8B8A4")


def workshop(rug_x=0.0, bench_x=-1.4, rug_z=0.0):
    """A workshop: a pegboard with tools over a workbench along the back wall, a tool wall of
    shelves with paint tins, a yellow safety line on the concrete floor."""
    p = dict(WORKSHOP, rug_x=rug_x, rug_z=rug_z, rug="#5F6B73")
    out = room(p)
    # Pegboard and its tools.
    px = bench_x
    out += [deco("Pegboard", [px, 2.15, 4.21], [2.6, 1.3, 0.04], "#C99A68")]
    for i in range(7):
        for j in range(4):
            out.append(deco("Peg", [px - 1.08 + i * 0.36, 1.7 + j * 0.3, 4.18], [0.04, 0.01, 0.04], "#7A5634",
                            kind="cylinder", rot=[90, 0, 0]))
    out += [
        deco("WrenchShaft", [px - 0.8, 2.2, 4.16], [0.08, 0.7, 0.03], "#9AA3B2", smooth=0.8),
        deco("WrenchJaw", [px - 0.8, 2.58, 4.16], [0.22, 0.14, 0.03], "#9AA3B2", smooth=0.8),
        deco("HandSawBlade", [px - 0.15, 2.1, 4.16], [0.7, 0.26, 0.02], "#C8CED6", smooth=0.9),
        deco("HandSawGrip", [px + 0.3, 2.16, 4.15], [0.2, 0.3, 0.04], "#C8372D"),
        deco("PliersA", [px + 0.75, 2.25, 4.16], [0.06, 0.6, 0.03], "#3B3F46", rot=[0, 0, 12]),
        deco("PliersB", [px + 0.85, 2.25, 4.16], [0.06, 0.6, 0.03], "#3B3F46", rot=[0, 0, -12]),
        deco("Mallet", [px + 0.75, 1.72, 4.16], [0.36, 0.16, 0.05], "#8A5A34"),
    ]
    # Workbench against the wall, under the pegboard.
    out += [
        box("BenchTop", [px, 0.92, 3.75], [2.6, 0.12, 0.8], "#A8733F"),
        deco("BenchLegL", [px - 1.15, 0.43, 3.75], [0.12, 0.86, 0.7], "#7A5634"),
        deco("BenchLegR", [px + 1.15, 0.43, 3.75], [0.12, 0.86, 0.7], "#7A5634"),
        deco("BenchShelf", [px, 0.3, 3.75], [2.3, 0.06, 0.6], "#8C6A4A"),
        deco("Vice", [px + 0.95, 1.08, 3.55], [0.3, 0.2, 0.3], "#4C6A8C", smooth=0.6),
        deco("ToolBox", [px - 0.5, 1.1, 3.7], [0.6, 0.24, 0.3], "#D9534F", smooth=0.4),
        deco("ToolBoxLid", [px - 0.5, 1.25, 3.7], [0.5, 0.05, 0.1], "#3B3F46"),
    ]
    # Tool wall: shelves with tins on the other side.
    tx = 2.2 if bench_x < 0 else -2.2
    for k, y in enumerate([1.1, 1.8, 2.5]):
        out.append(deco("Shelf", [tx, y, 4.05], [1.3, 0.06, 0.4], "#8C6A4A"))
        for m in range(3):
            out.append(deco("Tin", [tx - 0.4 + m * 0.4, y + 0.17, 4.05], [0.22, 0.14, 0.22],
                            ["#4C9BE8", "#F2C14E", "#6FBF73", "#E07A5F"][(k + m) % 4], kind="cylinder"))
    out += [
        deco("ShelfPostL", [tx - 0.62, 1.8, 4.1], [0.06, 1.6, 0.06], "#5E6670"),
        deco("ShelfPostR", [tx + 0.62, 1.8, 4.1], [0.06, 1.6, 0.06], "#5E6670"),
        deco("SafetyLine", [0, 0.004, 2.4], [6.0, 0.005, 0.08], "#F2C14E"),
        deco("LampCord", [0.3, 3.75, 2.0], [0.03, 0.35, 0.03], "#3B3F46", kind="cylinder"),
        deco("LampShade", [0.3, 3.35, 2.0], [0.5, 0.22, 0.5], "#2F6E5A", kind="cone", smooth=0.5),
    ]
    return out


ATTIC = P(("#8FB3D9", "#FBEBD5"), "#C49A6C", "#E8D3B0", "#9B6A4A", DUSK_HILLS, 0.0,
          trim="#7A5634", ambient="#FFEBD2", ground="#B89878", sun="#FFE3B8")


def attic(rug_x=0.0, rug_z=0.0, beam_y=3.8, beam_z=0.2):
    """An attic: a tie beam across the room under the rafters, a skylight, floorboards, and the
    boxes and the old trunk that end up up here."""
    p = dict(ATTIC, rug_x=rug_x, rug_z=rug_z, rug="#7E5A44")
    out = room(p)
    out += [
        deco("RafterL", [-2.6, 3.0, 4.0], [0.26, 3.6, 0.3], "#7A5634", rot=[0, 0, -38]),
        deco("RafterR", [2.6, 3.0, 4.0], [0.26, 3.6, 0.3], "#7A5634", rot=[0, 0, 38]),
        deco("Ridge", [0, 3.45, 4.0], [6.0, 0.2, 0.3], "#6B4A2E"),
        deco("PostL", [-2.1, 1.7, 3.9], [0.22, 3.4, 0.22], "#7A5634"),
        deco("PostR", [2.1, 1.7, 3.9], [0.22, 3.4, 0.22], "#7A5634"),
        deco("TieBeam", [0, beam_y + 0.08, beam_z], [6.0, 0.18, 0.24], "#6B4A2E"),
        deco("SkylightFrame", [-0.9, 2.6, 4.22], [1.1, 0.8, 0.05], "#6B4A2E"),
        deco("SkylightPane", [-0.9, 2.6, 4.19], [0.95, 0.65, 0.03], "#CFE8FF", smooth=0.7),
        deco("SkylightBar", [-0.9, 2.6, 4.17], [0.05, 0.65, 0.03], "#6B4A2E"),
        deco("BoxA", [-1.5, 0.3, 3.6], [0.7, 0.6, 0.6], "#C9A06A"),
        deco("BoxB", [-1.35, 0.82, 3.6], [0.55, 0.44, 0.5], "#D8B27C", rot=[0, 12, 0]),
        deco("BoxTape", [-1.5, 0.61, 3.3], [0.7, 0.02, 0.1], "#A8844A"),
        deco("Trunk", [1.75, 0.32, 3.6], [0.9, 0.56, 0.55], "#5A7A8C"),
        deco("TrunkLid", [1.75, 0.64, 3.6], [0.92, 0.1, 0.57], "#3F5A6B"),
        deco("TrunkLatch", [1.75, 0.5, 3.31], [0.12, 0.14, 0.02], "#E0B04A", smooth=0.8),
    ]
    for i in range(6):
        out.append(deco("Board", [0, 0.003, -1.6 + i * 1.0], [6.0, 0.004, 0.03], "#9E7650"))
    return out


# --- levels ----------------------------------------------------------------------------------------


@level(11)
def _():
    # The workshop's power hammer pounds the air beside the dog: drag the dog under it.
    return {"room": workshop(rug_x=0.8, bench_x=-1.4), "killer": "Hammer/Head or Hammer/Handle",
            # Set into the floor, so the head comes down to the boards where a dropped dog lies.
            "things": [prop("Hammer", "hammer", [-1.3, -0.7, 0.2]),
                       deco("HammerFoot", [-1.3, 0.03, 0.2], [0.7, 0.06, 0.5], "#5E6670"),
                       deco("StrikeMark", [-0.15, 0.006, 0.2], [0.7, 1, 0.7], "#F2C14E", kind="disc"),
                       obj("StrikePoint", [-0.15, 1.0, 0.2], id="strike"),
                       doll([0.8, 0.05, 0.2], "wave")],
            "plan": [step("doll", point=[-1.0, 2.0, 0.2])]}
@level(12)
def _():
    # A circular saw runs back and forth on a low rail beside the workbench the dog stands on:
    # pull the dog off the bench into the blade's path.
    return {"room": workshop(rug_x=-0.6, bench_x=-1.3), "killer": "Saw/Blade",
            "things": [prop("Saw", "saw", [-0.6, 0.5, 0.2]),
                       box("Bench", [1.5, 0.84, 0.2], [1.1, 0.12, 0.8], "#A8733F"),
                       deco("BenchLegL", [1.0, 0.39, 0.2], [0.1, 0.78, 0.7], "#7A5634"),
                       deco("BenchLegR", [2.0, 0.39, 0.2], [0.1, 0.78, 0.7], "#7A5634"),
                       doll([1.5, 0.95, 0.2], "look")],
            "plan": [step("doll", point=[-0.6, 1.0, 0.2])]}


def rope(pid, hook, length, limit):
    """The rope the dog hangs from by its hip, shorter than the shipped one so that its hook stays
    on screen; it snaps once stretched past `limit`."""
    return obj("Rope", hook, id=pid, components=[
        {"type": "RopeAttachment", "_rope": "#%s_strand:Rope" % pid, "_particle": -1,
         "_body": "#doll/Pelvis:Rigidbody", "_localPoint": [0, 0, 0]},
        {"type": "RopeController", "_ropes": ["#%s_strand:Rope" % pid], "_ropesSpilt": [],
         "_dogDollController": "#doll:RagdollController", "_limitBreak": limit,
         "_hipConnectRope": ["#%s:RopeAttachment" % pid]}], children=[
        obj("Strand", id=pid + "_strand", components=[
            {"type": "Rope", "_particleCount": 11, "_length": length, "_thickness": 0.05, "_particleMass": 0.1,
             "_iterations": 16},
            {"type": "RopeAttachment", "_particle": 0, "_anchor": "#" + pid},
            {"type": "RopeRenderer", "_startWidth": 0.07, "_endWidth": 0.06, "_startColor": "#C8A46A",
             "_endColor": "#A8844A"}]),
        deco("Ring", [0, 0.02, 0], [0.22, 0.6, 0.22], "#9AA3B2", kind="torus", rot=[90, 0, 0], smooth=0.8)])


def hanging(pos, pose="idle", **kw):
    """The dog held up by a rope at its hip: it stays where it is put rather than dropping."""
    d = doll(pos, pose, **kw)
    d["components"][0]["_isSetPosition"] = False
    return d


@level(13)
def _():
    # The dog dangles from the attic's tie beam on a short old rope, too tough for the old bat
    # lying about: pull it down till the rope gives.
    return {"room": attic(rug_x=0.2, beam_y=3.3), "killer": "Rope",
            "things": [rope("rope", [0.2, 3.3, 0.2], 1.8, 2.6),
                       hanging([0.2, 0.7, 0.2], "idle", endurance=1000),
                       prop("Bat", "bat", [-1.5, 0.13, 0.2])],
            "plan": [step("doll", point=[0.3, -2.5, 0.2], wait="seconds", seconds=4)]}


GLASS = "#CFEFFF38"


def glass(name, pos, scale):
    """A pane of glass: it stops props and the dog, shows what is behind it and lets a finger
    press through it (it is on no layer a press looks at)."""
    return obj(name, pos, scale, components=[{"type": "BoxCollider"},
                                             mesh("box", GLASS, 0.9, shadows=False)])


def glass_case(x, floor_y, z, width=1.3, height=2.1, depth=0.95, gap=0.22, lid=True, thick=0.06):
    """A glass case with no floor of its own, standing on whatever is under it; its side panes
    stop `gap` short of that, so a plank can slide out beneath them. Without a lid it is open to
    what falls in from above. Thick panes stop a flame held against them."""
    top = floor_y + height
    side_h = height - gap
    out = [
        glass("GlassLeft", [x - width / 2, floor_y + gap + side_h / 2, z], [thick, side_h, depth]),
        glass("GlassRight", [x + width / 2, floor_y + gap + side_h / 2, z], [thick, side_h, depth]),
        glass("GlassFront", [x, floor_y - 0.1 + (height + 0.1) / 2, z - depth / 2],
              [width + thick, height + 0.1, max(0.04, thick * 0.7)]),
        glass("GlassBack", [x, floor_y - 0.1 + (height + 0.1) / 2, z + depth / 2],
              [width + thick, height + 0.1, max(0.04, thick * 0.7)]),
    ]
    if lid:
        out += [glass("GlassTop", [x, top, z], [width + thick, thick, depth]),
                deco("CaseTrim", [x, top + thick / 2 + 0.02, z], [width + thick + 0.06, 0.05, depth + 0.06], "#6B4A2E")]
    else:
        out += [deco("CaseRim", [x, top, z - depth / 2], [width + 0.1, 0.05, 0.06], "#6B4A2E")]
    return out


def stool(name, x, top, z, width=0.7, depth=0.9, color="#7A5634"):
    """A stool with a seat on four thin legs: things on the floor slide under it between its front
    and back legs."""
    out = [box(name, [x, top - 0.04, z], [width, 0.08, depth], "#A8733F")]
    for i, (dx, dz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        out.append(deco(name + "Leg%d" % i, [x + dx * (width / 2 - 0.05), (top - 0.08) / 2, z + dz * (depth / 2 - 0.05)],
                        [0.06, top - 0.08, 0.06], color))
    return out


@level(14)
def _():
    # The dog stands in a glass case whose only floor is a ladder laid across two stools; a live
    # wire lies on the boards beneath: pull the ladder out.
    z = 0.2
    return {"room": attic(rug_x=0.0, beam_y=3.7), "killer": "LiveWire",
            "things": stool("StoolL", -1.25, 1.3, z) + stool("StoolR", 1.25, 1.3, z) + [
                       prop("Ladder", "ladder", [0.0, 1.35, z], components=[
                           {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                       prop("LiveWire", "wire", [0.0, 0.092, z], rot=[0, 10, 0])]
            + glass_case(0.0, 1.4, z)
            + [doll([0.0, 1.6, z], "bow", endurance=50)],
            "plan": [step("ladder", point=[2.8, 1.0, z])]}


@level(15)
def _():
    # A trip switch on the floor holds an iron weight over the dog, which sits in a glass booth
    # open at the top: knock the anvil off its stool onto the switch.
    z = 0.2
    sw = prop("Switch", "switch", [-0.85, 0, z], name="Switch")
    # Smaller than shipped, so the weight's beam hangs below the level's title.
    sw["transform"]["scale"] = [0.7, 0.7, 0.7]
    return {"room": workshop(rug_x=0.55, bench_x=-1.3), "killer": "Weight",
            "things": [sw,
                       box("Stool", [-1.7, 0.45, z], [0.55, 0.9, 0.55], "#7A5634"),
                       deco("StoolTop", [-1.7, 0.92, z], [0.65, 0.06, 0.65], "#A8733F"),
                       prop("Anvil", "anvil", [-1.7, 1.2, z])]
            + glass_case(0.55, 0.0, z, width=1.2, height=1.9, gap=0.0, lid=False)
            + [doll([0.55, 0.05, z], "sit", endurance=1000)],
            "plan": [step("anvil", "switch")]}


@level(16)
def _():
    # The dog sits on a ladder laid across two low stools, over a bouncy dome; a saw runs along
    # the back wall, farther back than a finger can move the dog: pull the ladder away, and the
    # dome bounces the dog back into the blade.
    z, top = 0.2, 0.55
    # Three times the shipped bumper, sunk into the floor: a low dome whose push points up and
    # back. The dog's heavy limbs need a far harder push than the shipped one to fly.
    bumper = prop("Bumper", "bumper", [0.0, 0.45 - 0.45 * 3, z - 0.4], name="Bumper", components=[
        {"type": "CustomForceBehavior", "_additionForce": {"PushForce": 100, "Torque": [0, 0, 0]}}])
    bumper["transform"]["scale"] = [3, 3, 3]
    return {"room": living(dict(LIVING, rug_x=0.0, rug_z=z), picture(-1.5, 2.7, "#F6D186") + plant(2.5, z=3.4)),
            "killer": "Saw/Blade",
            "things": [prop("Saw", "saw", [-1.5, 0.7, 2.6])]
            + stool("StoolL", -1.25, top, z) + stool("StoolR", 1.25, top, z) + [
                prop("Ladder", "ladder", [0.0, top + 0.05, z], components=[
                    {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                bumper,
                # Tough: the ladder's deck and a fall do it no harm.
                doll([0.0, top + 0.3, z], "sit", endurance=1000)],
            "plan": [step("ladder", point=[2.8, top + 0.35, z])]}


@level(17)
def _():
    # A humming gravity bubble hangs in the middle of the room, its pull aimed at a saw that runs
    # along the back wall, far behind the dog (a finger moves the dog only across the room): drag
    # the dog into the bubble.
    z = -0.2
    zone = prop("GravityZone", "zone", [0.5, 0.9, z], name="GravityZone", components=[
        {"type": "GravityZone", "targetPoint": "#zone_target"}])
    zone["transform"]["scale"] = [0.8, 0.8, 0.8]
    return {"room": living(dict(LIVING, rug_x=-1.3, rug_z=z), picture(-1.3, 2.6, "#F6D186") + plant(-2.4, z=3.4)),
            "killer": "Saw/Blade",
            "things": [prop("Saw", "saw", [0.2, 0.8, 2.8]),
                       zone,
                       # The bubble pulls along the line from the room's middle to this point.
                       obj("ZoneTarget", [0.2, 0.0, 2.8], id="zone_target"),
                       # A faint beam from the bubble back to the saw shows which way it pulls.
                       obj("PullBeam", [0.35, 0.72, 1.3], [0.05, 1.5, 0.05], [96.7, 0, 0],
                           [mesh("cylinder", "#C8C0FF70", 0.9, unlit=True, shadows=False)]),
                       doll([-1.3, 0.05, z], "wave")],
            # The finger stops short of the bubble: the doll, pulled hard, flies on into it, and the
            # bubble carries it the rest of the way.
            "plan": [step("doll", "zone", overshoot=0.6, wait="moved", watch="#doll/Pelvis", distance=3.0)]}


@level(18)
def _():
    # The dog sits at the bottom of a tall glass tank; a crate hangs on a short chain from the
    # attic's tie beam beside it, its swing too short to reach in: pull the crate far till the
    # chain gives way, then drop it into the tank.
    z = 0.2
    return {"room": attic(rug_x=0.75, beam_y=3.7), "killer": "HangContainer/Crate",
            "things": [prop("HangContainer", "crate", [-1.3, 3.7 - 1.35, z],
                            children=CRATE_GRIP)]
            + glass_case(0.75, 0.0, z + 0.2, width=1.4, height=2.7, depth=2.6, gap=0.0, lid=False)
            + [doll([0.75, 0.05, z], "sit")],
            # Held over the tank a moment, so the crate stops swinging before it drops.
            "plan": [step("crate", point=[2.2, -1.5, z]), step("crate", point=[0.2, 3.0, z]),
                     step("crate", point=[0.75, 3.6, z], hold=0.6)]}


@level(19)
def _():
    # The dog is shut in a glass cabinet; a gas drum stands on the workshop floor and a lit torch
    # in its holder on the bench: hold the drum in the flame, and the blast reaches the dog
    # through the glass.
    z = 0.2
    torch = prop("Torch", "torch", [-1.75, 1.3, z], components=[{"type": "Rigidbody", "_isKinematic": True}])
    return {"room": workshop(rug_x=1.2, bench_x=-1.3), "killer": "GasDrum",
            "things": stool("Bench", -1.75, 0.85, z, width=0.8, depth=0.7) + [
                       deco("TorchHolder", [-1.75, 1.02, z], [0.16, 0.3, 0.16], "#3B3F46", kind="cylinder"),
                       torch]
            # The blast shows where the drum meets the flame, over the torch.
            + ext_blast("drum", "GasDrum", [-0.35, 0.0, z], [-1.75, 2.2, z])
            + glass_case(1.2, 0.0, z, width=1.35, height=2.2, depth=1.1, gap=0.0, thick=0.12)
            + [doll([1.2, 0.05, z], "look")],
            "plan": [step("drum", point=[-1.75, 2.2, z], overshoot=1.0, hold=4, holdUntil=True, wait="inactive", watch="#drum", timeout=5)]}


@level(20)
def _():
    # A loaded cannon at the back of the living room stares down its barrel at a dog too tough for
    # the boulder in front of it: roll the boulder back onto the cannon's plate and it fires.
    z = -0.2
    return {"room": living(dict(LIVING, rug_x=-0.6, rug_z=z), window(-1.2, 2.6) + plant(2.6, z=3.6)),
            "killer": "CannonBall(Clone)",
            "things": [prop("Cannon", "cannon", [0.5, 0, 2.7], rot=[0, 90, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#bricks:CreateWall"}]),
                       # The plate sits behind the cannon: a ring on the floor shows where.
                       deco("PlateMark", [0.5, 0.006, 3.65], [1.3, 1, 1.3], "#F2C14E", kind="disc"),
                       # A loose brick the shot knocks over (it lies at the room's middle, at the
                       # dog's depth, whatever the wall's own place; the ball flies over it).
                       prop("BrickWall", "bricks", [0, 0, 0], name="BrickWall", components=[
                           {"type": "CreateWall", "_row": 1, "_col": 1, "_offset": 0.0}]),
                       # It rolls along the floor, across and back, as in level 2.
                       prop("Boulder", "boulder", [1.5, 0.45, z], components=[
                           {"type": "ItemController", "_horizontalMove": True, "_verticalMove": False,
                            "_depthMove": True}]),
                       doll([-0.6, 0.05, z], "dance", endurance=1000)],
            "plan": [step("boulder", point=[0.5, 4.3, z], overshoot=1.0, hold=1.0, wait="spawned",
                          name="CannonBall(Clone)", watch="#cannon")]}
