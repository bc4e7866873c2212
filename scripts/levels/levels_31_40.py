"""Layouts of levels 31-40: each chains two or more mechanisms, in two rooms of their own, a
back garden and an attic."""
from kit import *  # noqa: F401,F403

# --- the rooms -------------------------------------------------------------------------------------

_DROP = {"BackWall", "WallCap", "Skirting", "Rug"}


def _invisible(name, pos, size):
    """A collider that shows nothing: keeps flung pieces in front of the scenery."""
    return obj(name, pos, components=[{"type": "BoxCollider", "_size": size}])


def _camera(pieces, cam):
    """Moves the camera to `cam` (wider scenes stand it further back or to one side) and puts the
    invisible walls that keep flung pieces in view along its new edges."""
    if cam is None or list(cam) == CAMERA_POS:
        return pieces
    out = []
    for o in pieces:
        if o["name"] == "CameraRig":
            o = dict(o, transform={"position": list(cam)})
        if o["name"] != "Cage":
            out.append(o)
    x, _, z = cam
    # The view's half-width grows by tan 18 degrees per unit of depth (portrait screen, 60 degrees high).
    half = (0.5 - z) * 0.325 + 0.25
    out.append(obj("Cage", children=[
        obj("CageLeft", [x - half, 2.0, 0.5], [0.5, 4.4, 12], rot=[0, -18.0, 0], components=[{"type": "BoxCollider"}]),
        obj("CageRight", [x + half, 2.0, 0.5], [0.5, 4.4, 12], rot=[0, 18.0, 0], components=[{"type": "BoxCollider"}]),
        obj("CageTop", [x, 4.25, 0.5], [12, 0.5, 12], components=[{"type": "BoxCollider"}]),
        obj("CageFront", [x, 2.0, -2.75], [12, 4.4, 0.5], components=[{"type": "BoxCollider"}])]))
    return out


def garden(sky=("#7EC8F5", "#EAF7FF"), grass="#8CCB6A", fence="#F3E6CF", shed=True, bbq=False,
           sun="#FFF4E2", cam=None):
    """The back garden: grass, a picket fence with trees behind it, a shed or a barbecue."""
    base = [o for o in room(P(sky, grass, fence, grass, GREEN_HILLS, 0, sun=sun, ground="#B9D98F",
                              trim=fence)) if o["name"] not in _DROP]
    base = _camera(base, cam)
    out = base + [_invisible("FenceBack", [0, 1.75, 4.5], [16, 3.5, 0.5])]
    # Pickets with pointed tops, and the two rails that hold them.
    for i in range(-9, 10):
        x = i * 0.42
        out.append(box("Picket", [x, 0.7, 4.3], [0.3, 1.4, 0.06], fence, collider=False))
        out.append(obj("PicketTip", [x, 1.46, 4.3], [0.21, 0.12, 0.06], rot=[0, 0, 45],
                       components=[mesh("box", fence)]))
    out += [box("RailLow", [0, 0.35, 4.34], [16, 0.1, 0.05], "#D9C7A8", collider=False),
            box("RailHigh", [0, 1.1, 4.34], [16, 0.1, 0.05], "#D9C7A8", collider=False)]
    # Trees over the fence.
    for x, z, s in ((-2.6, 6.2, 1.0), (2.9, 6.8, 1.2), (0.4, 7.6, 0.8)):
        out += [obj("Trunk", [x, 1.1 * s, z], [0.28 * s, 1.1 * s, 0.28 * s], components=[mesh("cylinder", "#8B5E3C")]),
                obj("Crown", [x, 2.6 * s, z], [1.8 * s, 1.6 * s, 1.8 * s], components=[mesh("sphere", "#5FA35A", 0.05)])]
    # Stepping stones across the lawn.
    for x, z in ((-1.8, 1.4), (-0.9, 2.2), (0.2, 2.9), (1.3, 3.5)):
        out.append(obj("Stone", [x, 0.01, z], [0.6, 1, 0.45], components=[mesh("disc", "#C9C2B4", 0.1, shadows=False)]))
    if shed:
        out += [box("Shed", [-3.0, 1.0, 3.4], [1.6, 2.0, 1.4], "#B5835A", collider=False),
                obj("ShedRoof", [-3.0, 2.15, 3.4], [1.3, 1.3, 1.6], rot=[0, 90, 45], components=[mesh("box", "#7A4B2A")]),
                box("ShedDoor", [-2.55, 0.75, 2.69], [0.5, 1.4, 0.03], "#8C6239", collider=False)]
    if bbq:
        out += [box("GrillBowl", [2.7, 1.0, 3.2], [0.9, 0.35, 0.6], "#3A3A40", collider=False),
                box("GrillLegL", [2.4, 0.45, 3.2], [0.06, 0.9, 0.06], "#3A3A40", collider=False),
                box("GrillLegR", [3.0, 0.45, 3.2], [0.06, 0.9, 0.06], "#3A3A40", collider=False),
                box("GrillLid", [2.7, 1.3, 3.45], [0.9, 0.4, 0.08], "#C0392B", collider=False)]
    return out


def _hatch(pieces, hole, boards, depth=4.0):
    """Cuts a hatch (x0, x1, z0, z1) out of the floor and lines the shaft under it."""
    x0, x1, z0, z1 = hole
    out = [o for o in pieces if o["name"] != "Floor"]
    fx0, fx1, fz0, fz1 = -8, 8, -7, 11
    # The piece in front of the hatch keeps the name: it is the floor the room is lit on.
    for name, a, b, c, d in (("Floor", fx0, fx1, fz0, z0), ("FloorLeft", fx0, x0, z0, fz1),
                             ("FloorRight", x1, fx1, z0, fz1), ("FloorBack", x0, x1, z1, fz1)):
        out.append(box(name, [(a + b) / 2, -0.5, (c + d) / 2], [b - a, 1, d - c], boards))
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    shaft = "#3A2A20"
    out += [box("ShaftL", [x0 - 0.05, -depth / 2, cz], [0.1, depth, d], shaft),
            box("ShaftR", [x1 + 0.05, -depth / 2, cz], [0.1, depth, d], shaft),
            box("ShaftB", [cx, -depth / 2, z1 + 0.05], [w, depth, 0.1], shaft),
            box("ShaftF", [cx, -depth / 2, z0 - 0.05], [w, depth, 0.1], shaft),
            box("ShaftBottom", [cx, -depth - 0.05, cz], [w, 0.1, d], "#1E1612"),
            box("HatchRim", [cx, 0.02, z0 - 0.04], [w + 0.16, 0.04, 0.08], "#7A4B2A", collider=False),
            box("HatchLid", [x1 + 0.5, 0.03, cz], [0.9, 0.06, d], "#8C6239", collider=False)]
    return out


def attic(sky=("#2B2D42", "#8D99AE"), boards="#C89F74", wall="#E8D3B0", window_sky="#FFD6A0",
          sun="#FFE2B8", cam=None, hatch=None):
    """The attic: floorboards, a slanted roof with its rafters, a tie beam, a round window and
    crates stacked at the back."""
    base = [o for o in room(P(sky, boards, wall, boards, DUSK_HILLS, 0, sun=sun, ambient="#FFE9D2",
                              ground="#C9A27E", trim="#9C6B3F")) if o["name"] not in _DROP]
    base = _camera([o for o in base if o["name"] not in ("Cloud", "Cloud2", "Hill", "Hill2")], cam)
    cx = cam[0] if cam else 0
    if hatch:
        base = _hatch(base, hatch, boards)
    out = base + [box("BackWall", [0, 1.75, 4.5], [16, 3.5, 0.5], wall)]
    for i in range(-8, 8):
        x = cx + i * 0.55
        if not (hatch and hatch[0] - 0.05 < x < hatch[1] + 0.05):
            out.append(box("Board", [x, 0.004, 1.5], [0.02, 0.005, 7], "#A67C52", collider=False))
    # The roof comes down at both sides; rafters run down it.
    for side in (-1, 1):
        out.append(obj("Roof", [cx + side * 3.3, 4.5, 2.0], [3.2, 0.25, 9], rot=[0, 0, -side * 38],
                       components=[mesh("box", "#9C6B3F")]))
        for z in (0.6, 2.2, 3.8):
            out.append(obj("Rafter", [cx + side * 3.15, 4.32, z], [3.2, 0.18, 0.16], rot=[0, 0, -side * 38],
                           components=[mesh("box", "#7A4B2A")]))
    out += [box("TieBeam", [cx, 3.55, 4.1], [8, 0.22, 0.22], "#7A4B2A", collider=False),
            box("KingPost", [cx, 4.3, 4.1], [0.18, 1.4, 0.18], "#7A4B2A", collider=False),
            obj("RoundWindow", [cx, 2.55, 4.22], [0.9, 0.05, 0.9], rot=[90, 0, 0],
                components=[mesh("cylinder", "#7A4B2A")]),
            obj("RoundPane", [cx, 2.55, 4.19], [0.74, 0.04, 0.74], rot=[90, 0, 0],
                components=[mesh("cylinder", window_sky, 0.6, unlit=True)])]
    for x, y, z, s, c in ((-2.7, 0.35, 3.5, 0.7, "#C8A165"), (-2.55, 1.0, 3.6, 0.6, "#B8925A"),
                          (2.8, 0.35, 3.4, 0.7, "#B8925A")):
        out.append(box("StoredCrate", [cx + x, y, z], [s, s, s], c, collider=False))
    return out


def glass(name, pos, scale, rot=None):
    """A clear pane: it stops props and the dog but hides nothing."""
    return obj(name, pos, scale, rot, [{"type": "BoxCollider"},
                                       {"type": "MeshRenderer", "_mesh": 1, "_castShadows": False,
                                        "_material": {"color": "#CFEFFF55", "smoothness": 0.9}}])


def target(tid, pos):
    """An empty node a zone pulls toward."""
    return obj("PullTarget", pos, id=tid)


def zone_toward(zid, pos, tid):
    return prop("GravityZone", zid, pos, name="GravityZone",
                components=[{"type": "GravityZone", "targetPoint": "#" + tid}])


# --- levels ----------------------------------------------------------------------------------------


@level(31)
def _():
    # The dog stands on a ladder across two sawhorses in the garden; a bouncy ball lies under it,
    # by the fence post a live wire is strapped to: pull the ladder away and the ball throws the
    # dog onto the wire.
    return {"room": garden(),
            "things": [box("SawhorseL", [-1.3, 0.45, 0.1], [0.3, 0.9, 0.7], "#C8A165"),
                       box("SawhorseR", [0.9, 0.45, 0.1], [0.3, 0.9, 0.7], "#C8A165"),
                       prop("Ladder", "ladder", [-0.2, 0.95, 0.1], components=[
                           {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                       doll([-0.2, 1.05, 0.1], "bow", endurance=300),
                       prop("Bumper", "bumper", [-0.3, 0.45, 0.1], name="Bumper",
                            components=[{"type": "CustomForceBehavior",
                                         "_additionForce": {"PushForce": 40, "Torque": [0, 0, 1], "Force": [0, 0, 0]}}]),
                       box("Post", [2.0, 0.9, 0.1], [0.3, 1.8, 0.6], "#C8A165"),
                       # Strapped to the post, bare end up: it stays where the ball throws the dog.
                       prop("LiveWire", "wire", [1.76, 1.35, 0.1], rot=[0, 0, 90],
                            components=[{"type": "Rigidbody", "_isKinematic": True}])],
            # The finger only takes the ladder, slowly: the ball throws the dog across to the post.
            "plan": [step("ladder", point=[-2.4, 2.0, 0.1], travel=1.2, wait="moved", watch="#doll/Pelvis",
                          distance=1.5)],
            "killer": "LiveWire"}


@level(32)
def _():
    # In the attic a trip switch holds its weight over a cannon, and the cannon faces a brick wall
    # with the dog behind it: drop the bat on the switch, and the falling weight fires the cannon.
    return {"room": attic(cam=[-0.5, 2.3, -8.2]),
            "things": [prop("BrickWall", "wall", [0, 0, 0], components=[{"type": "CreateWall", "_row": 4, "_col": 1,
                                                                          "_offset": 0.0}], name="BrickWall"),
                       # Glass all round the bricks, front to back: the dog only leaves its side
                       # once the cannon has opened the wall. (The front pane stands clear of the
                       # barrel's recoil, which carries the ball with it.)
                       glass("Pane", [0, 2.93, 0], [0.9, 1.86, 0.5]),
                       glass("PaneFront", [0, 1.93, -1.9], [0.3, 3.86, 1.3]),
                       glass("PaneBack", [0, 1.93, 2.6], [0.3, 3.86, 3.5]),
                       doll([1.0, 0.05, 0], "look", endurance=300),
                       # Crates on the dog's side catch it when the ball strikes.
                       box("CrateStack", [1.95, 0.45, 0.2], [0.8, 0.9, 1.2], "#B8925A"),
                       box("CrateStackTop", [2.0, 1.25, 0.3], [0.7, 0.7, 0.9], "#C8A165"),
                       prop("Cannon", "cannon", [-1.6, 0, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#wall:CreateWall"}]),
                       prop("Switch", "switch", [-2.55, 0, 2.0], rot=[0, 90, 0], name="Switch"),
                       # The bat lies along a shelf that runs back into the room.
                       box("Shelf", [-1.0, 1.5, 1.15], [0.45, 0.12, 1.7], "#7A4B2A"),
                       box("ShelfLeg", [-1.0, 0.72, 2.0], [0.12, 1.44, 0.12], "#7A4B2A"),
                       prop("Bat", "bat", [-1.0, 1.7, 0.95], rot=[0, 90, 0])],
            "plan": [step("bat", target="switch", wait="spawned", name="CannonBall(Clone)"),
                     {"wait": "seconds", "seconds": 4}],
            "killer": "CannonBall(Clone)"}


def sawhorse(name, x, top, z=0.0, color="#C8A165", spread=0.3):
    """A trestle: a bar on two legs at its front and back, open in the middle."""
    return [box(name, [x, top - 0.05, z], [0.3, 0.1, 2 * spread + 0.12], color),
            box(name + "LegF", [x, (top - 0.1) / 2, z - spread], [0.08, top - 0.1, 0.08], color),
            box(name + "LegB", [x, (top - 0.1) / 2, z + spread], [0.08, top - 0.1, 0.08], color)]


@level(33)
def _():
    # A ladder laid across two trestles with the dog on it; under it a gun on the lawn fires
    # between the trestles' legs: pull the ladder away and the dog drops into the line of fire.
    # The view stands a little to the left, so the whole gun shows.
    return {"room": garden(bbq=True, shed=False, cam=[-0.25, 2.1, -6.8]),
            "things": sawhorse("TrestleL", -0.85, 1.2) + sawhorse("TrestleR", 1.25, 1.2) + [
                       prop("Ladder", "ladder", [0.2, 1.2, 0], components=[
                           {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                       doll([0.3, 1.3, 0], "wave", endurance=300),
                       prop("Gun", "gun", [-1.85, 0.45, 0]),
                       # Clear panes over and beside the gun: only its shots reach the dog.
                       glass("ShieldTop", [-1.65, 0.82, 0], [1.3, 0.06, 0.7]),
                       glass("ShieldF", [-1.65, 0.4, -0.35], [1.3, 0.8, 0.06]),
                       glass("ShieldB", [-1.65, 0.4, 0.35], [1.3, 0.8, 0.06])],
            "plan": [step("ladder", point=[-2.6, 3.2, 0])],
            "killer": "Bullet"}


@level(34)
def _():
    # A gas drum hangs from a beam in the attic over a trip switch that holds its weight over a
    # tough dog beyond a glass partition: the drum's chain is too short to reach; tear the drum
    # down onto the switch.
    z = 2.4  # set back, so the weight's beam shows below the level label
    drum = hung_drum("drum", [-1.6, 1.9, z], 0.5, [0.4, 0.9, z])
    drum[0]["children"] = [cord(0.5, color="#7A7F8C", pos=[0, 0.84 + 0.5 / 2, 0])]
    return {"room": attic(),
            "things": [doll([0.4, 0.05, z], "dance", endurance=1000),
                       prop("Switch", "switch", [-1.6, 0, z], name="Switch"),
                       # Clear from the floor to the roof and from front to back: the drum stays on
                       # the switch's side; the weight's beam passes over it.
                       glass("Partition", [-0.75, 1.95, 0.9], [0.12, 3.9, 6.8]),
                       box("HookBeam", [-1.6, 3.32, z], [1.4, 0.16, 0.3], "#7A4B2A", collider=False)] + drum,
            "plan": [step("drum", point=[-1.6, -3.0, z], wait="jointBroken"), {"wait": "seconds", "seconds": 4}],
            "killer": "Weight"}


def greenhouse(x0, x1, top, z0, z1, frame="#FFFFFF"):
    """A glass house: panes on every side and over the top, white bars at its corners."""
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    out = [glass("GlassL", [x0, top / 2, cz], [0.06, top, d]), glass("GlassR", [x1, top / 2, cz], [0.06, top, d]),
           glass("GlassF", [cx, top / 2, z0], [w, top, 0.06]), glass("GlassB", [cx, top / 2, z1], [w, top, 0.06]),
           glass("GlassTop", [cx, top, cz], [w + 0.06, 0.06, d + 0.06])]
    for x in (x0, x1):
        for zz in (z0, z1):
            out.append(box("GlassBar", [x, top / 2, zz], [0.07, top, 0.07], frame, collider=False))
    out.append(box("GlassBarTop", [cx, top, z0], [w, 0.07, 0.07], frame, collider=False))
    return out


def hung_drum(pid, pos, chain, blast_at):
    """A gas drum hung on a short chain: it breaks loose, as a hanging crate's does, once pulled
    far enough."""
    x, y, z = pos
    return ext_blast(pid, "GasDrum", pos, blast_at, components=[
        {"type": "ConfigurableJoint", "_anchor": [0, 0.84 + chain, 0], "_xMotion": 0, "_yMotion": 0, "_zMotion": 0,
         "_angularXMotion": 2, "_angularYMotion": 2, "_angularZMotion": 2},
        {"type": "HangContainer", "_joint": "#%s:ConfigurableJoint" % pid, "_distanceLimit": 4,
         "_itemController": "#%s:ItemController" % pid}]) + [
        box("Hook", [x, y + 0.84 + chain + 0.04, z], [0.22, 0.08, 0.22], "#7A7F8C", collider=False)]


@level(35)
def _():
    # The dog sits in the greenhouse; a gas drum hangs from the tree on a chain too short to reach
    # the fire pit below: tear the drum down and drop it in the fire.
    z = 0.5
    drum = hung_drum("drum", [-1.65, 1.75, z], 0.55, [1.45, 0.9, z])
    drum[0]["children"] = [cord(0.55, color="#7A7F8C", pos=[0, 0.84 + 0.55 / 2, 0])]
    return {"room": garden(shed=False),
            "decor": [obj("Trunk", [-2.45, 1.7, z + 0.4], [0.36, 1.7, 0.36], components=[mesh("cylinder", "#8B5E3C")]),
                      obj("Crown", [-2.5, 3.4, z + 0.6], [1.6, 1.1, 1.4], components=[mesh("sphere", "#5FA35A", 0.05)])],
            "things": greenhouse(0.65, 2.25, 2.5, z - 0.75, z + 0.85) + [
                       doll([1.45, 0.05, z], "sit"),
                       box("Branch", [-1.95, 3.2, z], [1.1, 0.18, 0.18], "#8B5E3C", collider=False),
                       prop("Campfire", "fire", [-0.35, 0, z])] + drum,
            "plan": [step("drum", point=[-1.65, -3.0, z], wait="jointBroken"),
                     step("drum", point=[-0.2, 2.6, z], overshoot=1.0, hold=0.1, wait="inactive")],
            "killer": "GasDrum"}


@level(36)
def _():
    # The dog dangles on a rope from the rafters over the open loft hatch; beside it a humming
    # bubble pulls down into the hatch: swing the dog into the bubble, and the rope gives.
    z = 1.5
    d = doll([1.15, 0.05, z], "look", endurance=300)
    d["components"][0]["_isSetPosition"] = False
    return {"room": attic(hatch=(0.5, 1.8, z - 0.65, z + 0.65)),
            "things": [d,
                       prop("Rope", "rope", [1.15, 4.15, z], name="Rope", components=[
                           {"type": "RopeAttachment", "_body": "#doll/Pelvis:Rigidbody"},
                           {"type": "RopeController", "_dogDollController": "#doll:RagdollController"}]),
                       # Something to knock the dog about with: it only swings on the rope.
                       prop("Bat", "bat", [-1.9, 0.13, z - 0.3], rot=[0, 20, 0]),
                       target("pull", [15, -15, z]),
                       zone_toward("zone", [-1.0, 0.6, z], "pull")],
            "plan": [step("doll", target="zone", overshoot=1.0, hold=0.3), {"wait": "seconds", "seconds": 4}],
            "killer": "Rope"}


@level(37)
def _():
    # The dog waits beyond the garden wall; on this side a cannon, and a toy car parked behind it
    # pointing at the cannon's plate: start the car and it rolls onto the plate.
    return {"room": garden(cam=[-1.1, 2.3, -8.6], shed=False),
            "things": [prop("BrickWall", "wall", [0, 0, 0], components=[{"type": "CreateWall", "_row": 3, "_col": 1,
                                                                          "_offset": 0.0}], name="BrickWall"),
                       box("WallCap", [0, 1.55, 0], [1.05, 0.1, 0.55], "#B55A3C", collider=False),
                       glass("Pane", [0, 2.75, 0], [0.9, 2.2, 0.5]),
                       glass("PaneFront", [0, 1.93, -1.9], [0.3, 3.86, 1.3]),
                       box("Hedge", [0, 0.9, 2.5], [0.45, 1.8, 3.7], "#4F8F46"),
                       glass("PaneBack", [0, 2.85, 2.5], [0.3, 2.1, 3.7]),
                       doll([0.62, 0.05, 0], "fruit", endurance=300),
                       # A water butt on the dog's side catches it when the ball strikes; it stands off
                       # far enough that a finger can pull the dog a step toward it.
               obj("WaterButt", [1.65, 0.55, 0.1], [0.7, 0.55, 0.7], components=[
                   {"type": "BoxCollider", "_size": [1.0, 2.0, 1.0]}, mesh("cylinder", "#4A7A9C", 0.3)]),
               prop("Cannon", "cannon", [-1.6, 0, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#wall:CreateWall"}]),
                       prop("CarDraggable", "car", [-3.4, 0, 1.6], rot=[0, 152.6, 0], name="Car",
                            components=[{"type": "Car", "_distanceCar": 3.3}])],
            "plan": [step("car", point=[-3.4, 0.5, 1.6])],
            "killer": "CannonBall(Clone)"}


@level(38)
def _():
    # A mallet on a post pounds the attic floor; the dog stands on a shelf over a humming bubble
    # that pushes toward the mallet: nudge the dog off the shelf, and the bubble shoves it under
    # the blow.
    z = 2.0
    return {"room": attic(),
            "things": [prop("Hammer", "hammer", [-1.6, -0.6, z]),
                       # The post stands firm: the dog is stopped by it, not hurt.
                       obj("PostStop", [-1.6, 0.8, z], components=[{"type": "BoxCollider", "_size": [0.22, 1.6, 0.6]}]),
                       box("Shelf", [0.6, 1.1, z], [0.9, 0.12, 0.7], "#7A4B2A"),
                       box("ShelfLeg", [0.95, 0.55, z + 0.25], [0.12, 1.1, 0.12], "#7A4B2A"),
                       doll([0.6, 1.17, z], "bow", endurance=300),
                       target("pull", [-30, 3, z]),
                       zone_toward("zone", [0.5, -0.6, z], "pull")],
            "plan": [step("doll", point=[0.3, 0.0, z])],
            "killer": "Hammer"}


@level(39)
def _():
    # A hedge saw runs low along the lawn between two trestles; a ladder across the trestles
    # holds the dog over it: pull the ladder away and the dog drops onto the running blade.
    return {"room": garden(bbq=True),
            "things": sawhorse("TrestleL", -0.95, 1.35, spread=0.55) + sawhorse("TrestleR", 1.4, 1.35, spread=0.55) + [
                       prop("Ladder", "ladder", [0.2, 1.35, 0], components=[
                           {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                       doll([0.3, 1.45, 0], "dance", endurance=300),
                       prop("Saw", "saw", [0.25, 0.45, 0])],
            "plan": [step("ladder", point=[-2.6, 2.0, 0], wait="moved")],
            "killer": "Blade"}


@level(40)
def _():
    # The finale, in the attic: a cannon faces the wall the dog hides behind; a crate hangs on a
    # short chain over the cannon's plate, a trip switch holds its weight over it too, and a brazier
    # keeps the attic warm: tear the crate down onto the plate, or drop the bat on the switch.
    return {"room": attic(cam=[-0.5, 2.3, -8.2], window_sky="#FFB870"),
            "things": [prop("BrickWall", "wall", [0, 0, 0], components=[{"type": "CreateWall", "_row": 4, "_col": 1,
                                                                          "_offset": 0.0}], name="BrickWall"),
                       glass("Pane", [0, 2.93, 0], [0.9, 1.86, 0.5]),
                       glass("PaneFront", [0, 1.93, -1.9], [0.3, 3.86, 1.3]),
                       glass("PaneBack", [0, 1.93, 2.5], [0.3, 3.86, 3.7]),
                       doll([1.0, 0.05, 0], "wave", endurance=300),
                       box("CrateStack", [1.95, 0.45, 0.2], [0.8, 0.9, 1.2], "#B8925A"),
                       prop("Cannon", "cannon", [-1.6, 0, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#wall:CreateWall"}]),
                       prop("Switch", "switch", [-2.55, 0, 2.0], rot=[0, 90, 0], name="Switch"),
                       box("HookBeam", [-2.2, 3.3, 0], [0.9, 0.14, 0.3], "#7A4B2A", collider=False),
                       prop("HangContainer", "crate", [-2.2, 1.95, 0], name="Crate", children=CRATE_GRIP),
                       box("Shelf", [-1.0, 1.5, 1.15], [0.45, 0.12, 1.7], "#7A4B2A"),
                       box("ShelfLeg", [-1.0, 0.72, 2.0], [0.12, 1.44, 0.12], "#7A4B2A"),
                       prop("Bat", "bat", [-1.0, 1.7, 0.95], rot=[0, 90, 0]),
                       # Raised on its stand, clear of the cannon's plate.
                       box("BrazierStand", [-3.0, 0.55, 0], [0.5, 1.1, 0.5], "#5B5F6B"),
                       prop("Campfire", "brazier", [-3.0, 1.1, 0], name="Brazier")],
            "plan": [step("crate", point=[-2.2, -3.0, 0], wait="jointBroken")],
            "killer": "CannonBall(Clone)"}
