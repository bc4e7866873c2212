"""Layouts of levels 21-30: the mechanisms of 11-20 varied, in two rooms of their own (a kitchen
and a garage)."""
from kit import *  # noqa: F401,F403

# A dog that shrugs off any knock (thrown props, its own falls): only the hazards' touch, shock,
# fire and blast break it.
HARD = 1000


def deco(name, pos, scale, color, kind="box", rot=None, smooth=0.15, shadows=True):
    """A piece of furniture that is only seen: no collider, so nothing catches on it."""
    return obj(name, pos, scale, rot, [mesh(kind, color, smooth, shadows=shadows)])


def camera_at(pieces, dx=0.0, dz=0.0):
    """Moves the standard camera (and the invisible walls that follow its view) by dx, dz: for a
    level whose pieces need a wider view than the standard one."""
    for p in pieces:
        if p.get("name") == "CameraRig":
            p["transform"]["position"] = [round(CAMERA_POS[0] + dx, 4), CAMERA_POS[1], round(CAMERA_POS[2] + dz, 4)]
        if p.get("name") == "Cage":
            p["transform"] = {"position": [dx, 0, dz]}
    return pieces


# --- the kitchen -------------------------------------------------------------------------------------
# Counters and cupboards along the back wall, a sink under the window, a fridge at one end.

KITCHEN = P(("#8EC5FF", "#FFF6E5"), "#EFE4D2", "#F6E7C8", "#D9C3A5", TEAL_HILLS, 0.0, trim="#FFFFFF",
            sun="#FFF1DC")


def kitchen(rug_x=0.0, rug_z=0.0, wood="#C98B5A", front="#E9D3B8", top="#F4F1EA", tile="#DDEFF0", fridge_x=3.0,
            dx=0.0, dz=0.0):
    p = dict(KITCHEN, rug_x=rug_x, rug_z=rug_z, rug="#C9B79C")
    out = camera_at(room(p), dx, dz)
    z = 3.95  # the counters' middle, against the back wall
    out += [deco("Splashback", [0, 1.25, 4.22], [16, 0.7, 0.04], tile, smooth=0.6)]
    out += [deco("TileLine%d" % i, [-5.25 + 0.5 * i, 1.25, 4.19], [0.02, 0.7, 0.02], "#C3DCDD") for i in range(22)]
    out += [box("Counter", [0, 0.45, z], [16, 0.9, 0.6], front),
            box("Worktop", [0, 0.93, z - 0.03], [16, 0.06, 0.68], top, smooth=0.5)]
    # Cupboard doors under the worktop, with their knobs, and wall cupboards over it.
    for i in range(-5, 6):
        x = i * 0.8
        out += [deco("Door", [x, 0.47, z - 0.31], [0.74, 0.76, 0.02], wood if i % 2 else front),
                deco("Knob", [x + 0.28, 0.72, z - 0.33], [0.05, 0.05, 0.03], "#8A8A8A", kind="sphere", smooth=0.8)]
    for i in range(-5, 6):
        x = i * 0.8
        if abs(x - 0.0) < 0.9:
            continue  # the window over the sink
        out += [deco("WallCupboard", [x, 2.55, 4.05], [0.76, 0.8, 0.36], front),
                deco("WallKnob", [x + 0.28, 2.25, 3.86], [0.05, 0.05, 0.03], "#8A8A8A", kind="sphere", smooth=0.8)]
    out += window(0.0, 2.45, sky="#CDEBFF")
    out += [deco("Sink", [0, 0.95, z - 0.05], [0.9, 0.02, 0.45], "#B9C2C9", smooth=0.8),
            deco("Tap", [0, 1.12, z + 0.18], [0.05, 0.35, 0.05], "#A8B0B8", kind="cylinder", smooth=0.9),
            deco("Spout", [0, 1.28, z + 0.06], [0.05, 0.05, 0.25], "#A8B0B8", smooth=0.9),
            deco("Kettle", [-1.3, 1.1, z], [0.3, 0.3, 0.3], "#E4572E", kind="sphere", smooth=0.5),
            deco("Jar", [1.25, 1.08, z + 0.1], [0.2, 0.28, 0.2], "#F2C14E", kind="cylinder"),
            deco("Jar2", [1.5, 1.04, z + 0.1], [0.16, 0.2, 0.16], "#76B041", kind="cylinder")]
    # The fridge stands at one end, taller than the counters.
    out += [box("Fridge", [fridge_x, 1.1, 3.7], [1.0, 2.2, 1.0], "#F4F7FA", smooth=0.6),
            deco("FridgeLine", [fridge_x, 1.45, 3.19], [0.98, 0.02, 0.02], "#C9D1D8"),
            deco("FridgeHandle", [fridge_x - 0.38, 1.75, 3.17], [0.05, 0.4, 0.05], "#B0B8C0", smooth=0.8),
            deco("FridgeHandle2", [fridge_x - 0.38, 0.95, 3.17], [0.05, 0.4, 0.05], "#B0B8C0", smooth=0.8)]
    return out


# --- the garage --------------------------------------------------------------------------------------
# A roller door in the back wall, steel shelves of tyres and paint tins, a pegboard of tools, an
# oil stain on the concrete.

GARAGE = P(("#A9C7E8", "#F3F0EA"), "#B9B6AE", "#9DB0C0", "#6B6A70", BLUE_HILLS, 0.0, trim="#E8C547",
           sun="#FFF6E8", ambient="#F2F4F8", ground="#C9C6BE")


def tyre(name, pos, upright=True, r=0.34):
    rot = [90, 0, 0] if upright else None
    return [deco(name, pos, [r * 2, 0.22 if upright else 0.2, r * 2], "#2B2B30", kind="cylinder", rot=rot, smooth=0.2),
            deco(name + "Rim", [pos[0], pos[1], pos[2] - (0.12 if upright else 0)] if upright else
                 [pos[0], pos[1] + 0.11, pos[2]], [r * 1.0, 0.02, r * 1.0], "#9A9CA3", kind="cylinder", rot=rot,
                 smooth=0.8)]


def garage(rug_x=0.0, rug_z=0.0, shelf_x=2.6, dx=0.0, dz=0.0):
    p = dict(GARAGE, rug_x=rug_x, rug_z=rug_z)
    out = camera_at(room(p), dx, dz)
    # The roller door: a frame and its slats.
    out += [deco("DoorFrame", [-0.6, 1.45, 4.23], [3.6, 2.9, 0.04], "#6E7F8E")]
    out += [deco("Slat%d" % i, [-0.6, 0.2 + 0.26 * i, 4.2], [3.4, 0.2, 0.03], "#C7D0D8", smooth=0.4) for i in range(10)]
    out += [deco("Handle", [-0.6, 0.5, 4.16], [0.4, 0.06, 0.04], "#50555C")]
    # Hazard stripes along the floor by the door.
    out += [deco("Stripe%d" % i, [-2.3 + 0.34 * i, 0.006, 3.6], [0.17, 0.01, 0.3], "#E8C547" if i % 2 else "#2B2B30",
                 shadows=False) for i in range(16)]
    # Steel shelves with tyres and tins.
    x = shelf_x
    out += [deco("Upright", [x - 0.75, 1.4, 3.9], [0.06, 2.8, 0.06], "#5E6873"),
            deco("Upright2", [x + 0.75, 1.4, 3.9], [0.06, 2.8, 0.06], "#5E6873")]
    for i, y in enumerate([0.3, 1.2, 2.1]):
        out += [deco("ShelfBoard%d" % i, [x, y, 3.9], [1.6, 0.05, 0.6], "#7D8893")]
    out += tyre("Tyre", [x - 0.35, 0.64, 3.9]) + tyre("Tyre2", [x + 0.35, 0.64, 3.9])
    out += [deco("Tin", [x - 0.4, 1.37, 3.9], [0.25, 0.3, 0.25], "#3F88C5", kind="cylinder"),
            deco("Tin2", [x - 0.05, 1.37, 3.9], [0.25, 0.3, 0.25], "#E94F37", kind="cylinder"),
            deco("Tin3", [x + 0.35, 1.33, 3.9], [0.2, 0.22, 0.2], "#F6AE2D", kind="cylinder"),
            deco("Box", [x, 2.35, 3.9], [0.9, 0.4, 0.45], "#C8A47E")]
    # A stack of tyres on the floor at the other end, and a pegboard of tools over it.
    out += tyre("Stack", [-3.1, 0.11, 3.6], upright=False) + tyre("Stack2", [-3.1, 0.33, 3.6], upright=False)
    out += tyre("Stack3", [-3.1, 0.55, 3.6], upright=False)
    out += [deco("Pegboard", [-2.9, 2.2, 4.2], [1.5, 1.0, 0.04], "#D8B98A"),
            deco("Spanner", [-3.3, 2.25, 4.16], [0.07, 0.6, 0.03], "#A0A7AE", smooth=0.8),
            deco("Hammer", [-2.95, 2.3, 4.16], [0.06, 0.5, 0.03], "#8B5A2B"),
            deco("HammerHead", [-2.95, 2.55, 4.16], [0.24, 0.1, 0.05], "#50555C"),
            deco("Saw", [-2.5, 2.15, 4.16], [0.5, 0.22, 0.02], "#C0C6CC", smooth=0.8),
            deco("Lamp", [-0.6, 3.35, 4.1], [2.4, 0.08, 0.12], "#FFFDF2", smooth=1)]
    return out


@level(21)
def _():
    # The dog sits in a brick kennel, caged in front and roofed over, out of any throw's reach;
    # a cannon points at the bricks: drop the boulder on the cannon's plate.
    room = garage(rug_x=0.95, dx=-0.75, dz=-1.6)
    bars = [deco("Bar%d" % i, [0.6 + 0.2 * i, 1.0, -0.45], [0.05, 1.0, 0.05], "#50555C", kind="cylinder", smooth=0.7)
            for i in range(6)]
    return {"room": room, "killer": "CannonBall(Clone)",
            "things": [prop("BrickWall", "wall", [0, 0, 0], name="BrickWall",
                            components=[{"type": "CreateWall", "_row": 4, "_col": 1, "_offset": 0.0}]),
                       box("KennelRoof", [0.6, 2.1, 0.05], [2.3, 0.16, 1.1], "#8B5A2B"),
                       box("KennelSide", [1.65, 1.05, 0.05], [0.3, 2.1, 1.1], "#A0522D"),
                       box("KennelBack", [1.0, 1.0, 0.55], [1.3, 2.0, 0.1], "#A0522D"),
                       # The cage front: bars to see, one pane to stop (the finger reaches through).
                       obj("KennelBars", [1.0, 1.0, -0.45], [1.2, 2.0, 0.1], components=[{"type": "BoxCollider"}]),
                       doll([0.95, 0.05, 0], "sit", endurance=HARD),
                       prop("Cannon", "cannon", [-1.9, 0, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#wall:CreateWall"}]),
                       # A stun gun left on the kennel roof: the cage keeps it off the dog.
                       prop("Taser", "taser", [0.9, 2.5, 0]),
                       box("Shelf", [-1.45, 2.0, 0.1], [0.9, 0.1, 0.7], "#7D8893"),
                       box("Bracket", [-1.45, 1.8, 0.4], [0.1, 0.3, 0.1], "#5E6873", collider=False),
                       prop("Boulder", "boulder", [-1.45, 2.52, 0])] + bars,
            "plan": [step("boulder", point=[-2.85, 0.9, 0], wait="spawned", name="CannonBall(Clone)")]}


def table(x, z, top="#B07A4F", leg="#8A5A3A", width=1.5, depth=1.0, height=0.8, name="Table"):
    """A kitchen table: a top on four legs, room under it."""
    hx, hz = width / 2 - 0.06, depth / 2 - 0.06
    legs = [box(name + "Leg%d" % i, [x + sx * hx, height / 2, z + sz * hz], [0.08, height, 0.08], leg)
            for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    return [box(name + "Top", [x, height - 0.04, z], [width, 0.08, depth], top)] + legs


@level(22)
def _():
    # A trip switch hides under the kitchen table; its weight hangs over the dog, who shrugs off
    # any knock: nothing dropped from above reaches the switch, so roll the ball in under.
    z = 2.5  # set back as far as level 16's, so the weight's beam shows below the level label
    room = kitchen(rug_x=1.1, rug_z=z, fridge_x=-3.2)
    return {"room": room, "killer": "Weight",
            "things": table(-0.9, z, width=1.3, height=1.15) + [
                prop("Switch", "switch", [-0.9, 0, z], name="Switch"),
                doll([1.1, 0.05, z], "dance", endurance=HARD),
                prop("Boulder", "ball", [0.1, 0.46, z])],
            "plan": [step("ball", point=[-1.2, 0.4, z], wait="seconds", seconds=3)]}


@level(23)
def _():
    # A big oven stands open in the kitchen, its door up: pull the dog inside and it shuts.
    room = kitchen(rug_x=1.3, rug_z=0.5, dz=-2.0)
    return {"room": room, "killer": "Microwave",
            "things": [prop("Microwave", "oven", [-1.0, 0.0, 0.5], name="Microwave", components=[
                           {"type": "MicrowaveBehavior", "_dogDoll": "#doll",
                            "_dogDollController": "#doll:RagdollController"}]),
                       doll([1.35, 0.05, 0.5], "wave", endurance=HARD),
                       # A knock with it is nothing to this dog.
                       prop("Boulder", "boulder", [2.4, 0.45, 0.5])],
            "plan": [step("doll", point=[-1.6, 1.1, 0.5], overshoot=2.0, travel=0.3, wait="seconds", seconds=10, timeout=12)]}


@level(24)
def _():
    # The oven stands open again, the dog, who shrugs off knocks, well away from it; a humming
    # gravity bubble in between pulls whatever enters it toward the oven: drag the dog into it.
    z = 0.5
    room = kitchen(rug_x=2.35, rug_z=z, dz=-2.0, fridge_x=-3.3)
    return {"room": room, "killer": "Microwave",
            "things": [prop("Microwave", "oven", [-1.0, 0.0, z], name="Microwave", components=[
                           {"type": "MicrowaveBehavior", "_dogDoll": "#doll",
                            "_dogDollController": "#doll:RagdollController"}]),
                       obj("Pull", [-8.0, 1.0, 0.0], id="pull"),
                       prop("GravityZone", "zone", [0.55, 1.1, z], name="GravityZone",
                            components=[{"type": "GravityZone", "targetPoint": "#pull"}]),
                       doll([2.4, 0.05, z], "jab", endurance=HARD),
                       # Left on the oven: a knock with it is nothing to this dog.
                       prop("Boulder", "ball", [-1.4, 2.78, z])],
            "plan": [step("doll", target="zone", wait="seconds", seconds=10, timeout=12)]}


@level(25)
def _():
    # The dog dangles on a rope from the kitchen ceiling, and no knock hurts it: pull it down and
    # away till the rope gives.
    d = doll([0.9, 0.9, 0], "look", endurance=HARD)
    # Low enough that the dog's head sits well under the level label, and in from the right so
    # the hint button does not cover it; the rope comes down with it.
    d["components"][0]["_isSetPosition"] = False
    room = kitchen(rug_x=0.9)
    return {"room": room, "killer": "Rope",
            "things": [d,
                       prop("Rope", "rope", [0.9, 5.2, 0], name="Rope", components=[
                           {"type": "RopeAttachment", "_body": "#doll/Pelvis:Rigidbody"},
                           {"type": "RopeController", "_dogDollController": "#doll:RagdollController"}]),
                       prop("Boulder", "ball", [2.0, 0.46, 0])],
            "plan": [step("doll", point=[-0.6, 0.0, 0], overshoot=1.0, wait="seconds", seconds=3)]}


GLASS = "#D6F1FF40"


def glass_box(x, z, width=1.5, height=2.3, depth=1.0, thick=0.5, guard=0.5):
    """A closed glass case standing on the floor: it stops props, flames and the dog, shows what
    is inside and lets a finger press through (its panes are on no layer a press looks at). A
    guard of bare panes `guard` outside it keeps a prop's nozzle off the glass, so a flame held
    to the case meets the glass instead of starting inside it; flames pass the guard."""
    pane = lambda name, pos, scale: obj(name, pos, scale, components=[
        {"type": "BoxCollider"}, mesh("box", GLASS, 0.9, shadows=False)])
    out = [pane("GlassLeft", [x - width / 2, height / 2, z], [thick, height, depth]),
           pane("GlassRight", [x + width / 2, height / 2, z], [thick, height, depth]),
           pane("GlassFront", [x, height / 2, z - depth / 2], [width + thick, height, thick]),
           pane("GlassBack", [x, height / 2, z + depth / 2], [width + thick, height, thick]),
           pane("GlassTop", [x, height, z], [width + thick, thick, depth]),
           deco("CaseTrim", [x, height + thick / 2 + 0.03, z], [width + thick + 0.06, 0.05, depth + 0.06], "#50555C"),
           deco("CaseFoot", [x, 0.02, z], [width + thick + 0.06, 0.04, depth + 0.06], "#50555C")]
    w, h, d = width + thick + 2 * guard, height + thick / 2 + guard, depth + thick + 2 * guard
    bare = lambda name, pos, scale: obj(name, pos, scale, layer="TransparentFX",
                                        components=[{"type": "BoxCollider"}])
    out += [bare("GuardLeft", [x - w / 2, h / 2, z], [0.1, h, d]),
            bare("GuardRight", [x + w / 2, h / 2, z], [0.1, h, d]),
            bare("GuardFront", [x, h / 2, z - d / 2], [w, h, 0.1]),
            bare("GuardBack", [x, h / 2, z + d / 2], [w, h, 0.1]),
            bare("GuardTop", [x, h, z], [w, 0.1, d])]
    return out


# A finger-wide pick area round the blowtorch's thin tank and nozzle: pressed, not felt.
TORCH_PICK = obj("PickArea", [0.15, 0.05, 0], layer="Obstacle", tag="Obstacle", components=[
    {"type": "BoxCollider", "_isTrigger": True, "_size": [1.3, 0.45, 0.45]}])


@level(26)
def _():
    # The dog sits shut in a glass case; a gas drum waits up on a shelf and a blowtorch lies
    # burning on the workbench, its flame on the glass: lift the torch and turn its flame on the
    # drum, and the blast reaches the dog.
    room = garage(rug_x=1.5)
    return {"room": room, "killer": "GasDrum",
            "things": glass_box(1.5, 0) + [
                       doll([1.5, 0.05, 0], "sit"),
                       box("Shelf", [-0.2, 1.9, 0.1], [0.8, 0.1, 0.7], "#7D8893"),
                       box("Bracket", [-0.2, 1.7, 0.4], [0.1, 0.3, 0.1], "#5E6873", collider=False),
                       box("Bench", [-1.65, 0.42, 0.1], [1.0, 0.84, 0.8], "#8B5A2B"),
                       # A stun gun on the floor: the glass keeps it off the dog.
                       prop("Taser", "taser", [-0.6, 0.45, 0]),
                       prop("FlameThrower", "torch", [-1.7, 1.04, 0], name="Blowtorch", components=[
                           {"type": "ItemController", "_force": PULL_FORCE, "_dragForce": PULL_DAMPING},
                           dict(OUTLINE)], children=[TORCH_PICK])]
            + ext_blast("drum", "GasDrum", [-0.2, 1.96, 0], [-0.2, 2.4, 0]),
            "plan": [step("torch", point=[-1.85, 2.45, 0], wait="inactive", watch="#drum")]}


@level(27)
def _():
    # A toy car stands in its bay behind the dog, facing away into the garage: pick it once and it drives
    # off toward the door; past its distance it comes round again from its start mark in front
    # of the dog, straight into it.
    room = garage(rug_x=0.0)
    return {"room": room, "killer": "Chassis or Cabin",
            "things": [doll([0.0, 0.05, 0.0], "fruit"),
                       box("StartMark", [0.0, 0.006, -1.5], [1.1, 0.01, 0.08], "#E8C547", collider=False),
                       box("BayLine", [0.3, 0.006, 2.5], [0.06, 0.01, 2.0], "#E8C547", collider=False),
                       box("BayLine2", [1.5, 0.006, 2.5], [0.06, 0.01, 2.0], "#E8C547", collider=False),
                       obj("CarStart", [0.0, 0.0, -1.5], id="carstart"),
                       prop("CarDraggable", "car", [0.9, 0, 2.5], name="Car",
                            components=[{"type": "Car", "_distanceCar": 4.4, "_speedCar": 3,
                                         "_startTransform": "#carstart"}])],
            "plan": [step("car", point=[0.9, 0.5, 2.5], wait="seconds", seconds=3)]}


@level(28)
def _():
    # The dog stands up on a car lift while a toy car runs laps under it, from the start, looping
    # back each time it has run its distance: bring the dog down into its lane.
    room = garage(rug_x=-1.9)
    lift = [box("LiftDeck", [0.9, 1.3, 0], [0.8, 0.12, 1.7], "#C0392B"),
            # Both posts behind the lane, so the car shows whole as it passes under.
            box("LiftPost", [0.6, 0.65, 0.78], [0.14, 1.3, 0.14], "#5E6873"),
            box("LiftPost2", [1.2, 0.65, 0.78], [0.14, 1.3, 0.14], "#5E6873"),
            box("LiftBase", [0.9, 0.02, 0.78], [0.9, 0.04, 0.3], "#3D4650", collider=False)]
    return {"room": room, "killer": "Chassis or Cabin",
            "things": lift + [doll([0.9, 1.5, 0], "dance"),
                              # Without its prop link the car drives from the start.
                              prop("CarDraggable", "car", [-1.35, 0, 0], rot=[0, 90, 0], name="Car",
                                   components=[{"type": "Car", "_distanceCar": 2.6, "_speedCar": 4,
                                                "_itemController": None}])],
            "plan": [step("doll", point=[-0.9, -0.4, 0], wait="seconds", seconds=3)]}


@level(29)
def _():
    # A gun on a stack of tyres fires at the dog twice a second, but a crate hanging on a chain in
    # between takes every shot: tear the crate off its chain.
    room = garage(rug_x=1.3)
    return {"room": room, "killer": "Bullet",
            "things": tyre("GunTyre", [-1.65, 0.1, 0], upright=False) + tyre("GunTyre2", [-1.65, 0.3, 0], upright=False) + [
                       box("GunSeat", [-1.65, 0.2, 0], [0.6, 0.4, 0.6], "#2B2B30", collider=True),
                       prop("Gun", "gun", [-1.6, 1.35, 0]),
                       box("Beam", [0.05, 2.85, 0], [1.0, 0.12, 0.3], "#5E6873", collider=False),
                       prop("HangContainer", "crate", [0.05, 1.45, 0], children=CRATE_GRIP),
                       doll([1.3, 0.05, 0], "look", endurance=HARD)],
            "plan": [step("crate", point=[-1.4, 4.6, 0], wait="jointBroken")]}


@level(30)
def _():
    # The dog is tied to the garage ceiling on a rope too short to snap by pulling it down; a
    # humming gravity bubble beside it pulls hard toward the side wall: drag the dog into it.
    z = 1.5  # set back, so the hook shows below the level label
    room = garage(rug_x=0.4, rug_z=z, dx=0.6)
    d = doll([0.4, 0.05, z], "idle", endurance=HARD)
    d["components"][0]["_isSetPosition"] = False
    return {"room": room, "killer": "Rope",
            "things": [d,
                       # It gives a little short of the usual stretch: straight down the floor
                       # stops the dog first.
                       prop("Rope", "rope", [-0.6, 3.8, z], name="Rope", components=[
                           {"type": "RopeAttachment", "_body": "#doll/Pelvis:Rigidbody"},
                           {"type": "RopeController", "_dogDollController": "#doll:RagdollController",
                            "_limitBreak": 4.2}]),
                       obj("Pull", [8.0, -3.0, 0.0], id="pull"),
                       # The garage's side wall, where the bubble pulls to: thick, so nothing is
                       # pulled through it.
                       box("SideWall", [3.2, 1.8, z], [1.2, 3.6, 3.0], "#8FA3B5"),
                       prop("GravityZone", "zone", [2.4, 1.35, z], name="GravityZone",
                            components=[{"type": "GravityZone", "targetPoint": "#pull"}]),
                       prop("Boulder", "ball", [-1.6, 0.46, z])],
            "plan": [step("doll", target="zone", wait="seconds", seconds=3)]}
