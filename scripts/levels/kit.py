"""Shared pieces of the level layouts: the room, the dog, props, grips and the registry the layout
modules fill (scripts/levels/levels_*.py). author_levels.py writes the files."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "assets", "Resources")
OUT = os.path.join(RESOURCES, "LevelData")
# The invisible walls that keep flying pieces in the standard camera's view, where they exist.
CAGE = os.path.exists(os.path.join(RESOURCES, "Room", "Cage.json"))


def HAS(*props):
    """Whether every named prop template ships; a level uses them when they do and falls back to
    the first props otherwise."""
    return all(os.path.exists(os.path.join(RESOURCES, "Props", p + ".json")) for p in props)


def _pull():
    """The pull strength and damping the shipped props use, so the props built here feel the same."""
    with open(os.path.join(RESOURCES, "Props", "Bat.json")) as f:
        bat = json.load(f)
    c = next(c for c in bat["components"] if c["type"] == "ItemController")
    return c["_force"], c["_dragForce"]


PULL_FORCE, PULL_DAMPING = _pull()


def _outline():
    """The hint outline the shipped props wear (colour, width and any edge), for the props built here."""
    with open(os.path.join(RESOURCES, "Props", "Bat.json")) as f:
        bat = json.load(f)
    c = dict(next(c for c in bat["components"] if c["type"] == "Outline"))
    c.pop("enabled", None)
    return c


OUTLINE = _outline()

# --- the room --------------------------------------------------------------------------------------

CAMERA_POS = [0, 2.1, -6.8]
CAMERA_PITCH = 8


def mesh(kind, color, smooth=0.15, unlit=False, shadows=True):
    kinds = {"box": 1, "sphere": 2, "capsule": 3, "cylinder": 4, "cone": 5, "plane": 6, "disc": 7, "torus": 8}
    m = {"type": "MeshRenderer", "_mesh": kinds[kind], "_material": {"color": color, "smoothness": smooth}}
    if unlit:
        m["_material"]["unlit"] = True
    if not shadows:
        m["_castShadows"] = False
    return m


def obj(name, pos=None, scale=None, rot=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, pos, scale, color, collider=True, rot=None, kind="box", smooth=0.15):
    comps = [{"type": "BoxCollider"}] if collider else []
    comps.append(mesh(kind, color, smooth))
    return obj(name, pos, scale, rot, comps)


def room(p):
    """p: palette with sky, floor, wall, rug, hill, picture; rug_x puts the rug under the dog."""
    cam = obj("CameraRig", CAMERA_POS, children=[
        obj("Main Camera", rot=[CAMERA_PITCH, 0, 0], id="cam", tag="MainCamera", components=[
            {"type": "Camera", "_fieldOfView": 60, "_nearClipPlane": 0.3, "_farClipPlane": 80, "_clearFlags": 1,
             "_gradientTop": p["sky"][0], "_gradientBottom": p["sky"][1], "_fogStart": 0, "_fogEnd": 0},
            {"type": "CameraShaker", "_restRotationOffset": [CAMERA_PITCH, 0, 0]},
        ])])
    out = [
        cam,
        obj("Sun", rot=[52, p.get("sun_yaw", -28), 0], components=[
            {"type": "Light", "_type": 1, "_color": p.get("sun", "#FFF4E2"), "_intensity": 0.95, "_shadows": 2,
             "_shadowStrength": 0.42, "_shadowDistance": 25}]),
        obj("Ambient", components=[
            {"type": "Light", "_type": 5, "_color": p.get("ambient", "#FFF3E8"), "_intensity": 0.6,
             "_groundColor": p.get("ground", "#E6CDB8")}]),
        box("Floor", [0, -0.5, 2], [16, 1, 18], p["floor"]),
    ] + ([{"prefab": "Room/Cage", "name": "Cage"}] if CAGE else []) + [
        box("BackWall", [0, 1.75, 4.5], [16, 3.5, 0.5], p["wall"]),
        box("WallCap", [0, 3.55, 4.45], [16, 0.14, 0.66], p.get("trim", "#FFFFFF"), collider=False),
        box("Skirting", [0, 0.12, 4.2], [16, 0.24, 0.12], p.get("trim", "#FFFFFF"), collider=False),
        obj("Cloud", [-3.2, 6.2, 14], [3.2, 1.2, 1], components=[mesh("sphere", "#FFFFFF", 0, unlit=True, shadows=False)]),
        obj("Cloud2", [3.6, 7.4, 16], [4.0, 1.4, 1], components=[mesh("sphere", "#FFFFFF", 0, unlit=True, shadows=False)]),
        obj("Hill", [-5, 2.0, 18], [16, 10, 4], components=[mesh("sphere", p["hill"][0], 0, shadows=False)]),
        obj("Hill2", [7, 2.0, 21], [18, 12, 4], components=[mesh("sphere", p["hill"][1], 0, shadows=False)]),
        obj("Rug", [p["rug_x"], 0.005 + p.get("rug_y", 0), p.get("rug_z", 0)], [1.7, 1, 1.7],
            components=[mesh("disc", p["rug"], 0.05, shadows=False)]),
        obj("SlowMotion", id="slowmo", components=[
            {"type": "SlowMotionEfx", "_slowMotionTimescale": p.get("slowmo", 0.3), "_timeScaleDuration": 1.2}]),
    ]
    return out


def plant(x, z=2.5, pot="#E07A5F", leaves=("#7CB36B", "#8CC47A")):
    return [
        obj("Pot", [x, 0.25, z], [0.45, 0.25, 0.45], components=[mesh("cylinder", pot)]),
        obj("Leaves", [x, 0.8, z], [0.8, 0.9, 0.8], components=[mesh("sphere", leaves[0], 0.05)]),
        obj("Leaves2", [x + 0.2, 1.15, z - 0.1], [0.5, 0.55, 0.5], components=[mesh("sphere", leaves[1], 0.05)]),
    ]


def picture(x, y=2.3, color="#8EC9F2", frame="#FFFFFF"):
    return [
        obj("Frame", [x, y, 4.22], [1.2, 0.9, 0.05], components=[mesh("box", frame)]),
        obj("Picture", [x, y, 4.19], [1.0, 0.7, 0.03], components=[mesh("box", color, 0.05)]),
    ]


def window(x, y=2.2, sky="#BFE6FF", frame="#FFFFFF"):
    return [
        obj("WindowFrame", [x, y, 4.22], [1.3, 1.1, 0.05], components=[mesh("box", frame)]),
        obj("WindowPane", [x, y, 4.19], [1.1, 0.9, 0.03], components=[mesh("box", sky, 0.6)]),
        obj("WindowBar", [x, y, 4.17], [0.05, 0.9, 0.03], components=[mesh("box", frame)]),
    ]


# --- the dog and the props -------------------------------------------------------------------------

POSES = {"idle": 0, "dance": 1, "sit": 2, "ball": 3, "jab": 6, "look": 7, "wave": 8, "bow": 9, "fruit": 10}


def doll(pos, pose="idle", hp=1, endurance=0, time_destroy=1.5, yaw=0):
    return obj("DogDoll", prefab="Doll/DogDoll", id="doll", pos=pos, rot=[0, yaw, 0], components=[
        {"type": "RagdollController", "_hpCount": hp, "_endurance": endurance, "_timeDestroy": time_destroy,
         "_slowMotion": "#slowmo:SlowMotionEfx"},
        {"type": "AnimatorManager", "_layerAnim": POSES[pose]},
    ])


# Hazard and physical-prop templates whose prop controller sits on their root: the level sets their
# pull to the shipped props' so every prop answers a finger alike.
ROOT_PROPS = {"Torch", "Saw", "Hammer", "Cannon", "GasDrum", "Gun", "Campfire", "HangContainer", "Ladder"}


def prop(kind, pid, pos, rot=None, components=None, children=None, name=None):
    if kind == "Torch":
        children = (children or []) + TORCH_GRIP
    if kind in ROOT_PROPS:
        components = [dict(c) for c in (components or [])]
        ic = next((c for c in components if c["type"] == "ItemController"), None)
        if ic is None:
            ic = {"type": "ItemController"}
            components.append(ic)
        ic.setdefault("_force", PULL_FORCE)
        ic.setdefault("_dragForce", PULL_DAMPING)
        components.append(dict(OUTLINE))
    o = {"prefab": "Props/" + kind, "name": name or kind, "id": pid}
    t = {"position": [round(v, 4) for v in pos]}
    if rot is not None:
        t["rotation"] = rot
    o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def blast(bid, pos):
    """The bomb's effect lives outside the bomb (the bomb is switched off as it goes off)."""
    ps = lambda dur, life, speed, size, color, grav, count, end_size, end_color, blend: {
        "type": "ParticleSystem", "_duration": dur, "_looping": False, "_playOnAwake": False,
        "_startLifetime": {"min": life[0], "max": life[1]}, "_startSpeed": {"min": speed[0], "max": speed[1]},
        "_startSize": {"min": size[0], "max": size[1]}, "_startColor": color, "_gravityModifier": grav,
        "_simulationSpace": 1, "_maxParticles": 200, "_rateOverTime": 0,
        "_bursts": [{"time": 0, "count": count, "cycles": 1, "interval": 0.01}],
        "_shape": {"type": 1, "angle": 25, "radius": 0.4},
        "_overLifetime": {"enabled": True, "startSize": 1, "endSize": end_size, "startColor": "#FFFFFF",
                          "endColor": end_color},
        "_renderer": {"renderMode": 0, "blendMode": blend}}
    return obj("BombBlast", pos, id=bid, components=[
        ps(1.5, (0.3, 0.7), (3, 8), (0.3, 0.6), "#FFD23F", -0.3, 70, 0.3, "#FF4E2000", 1)], children=[
        obj("Smoke", components=[ps(1.5, (0.8, 1.4), (1, 3), (0.5, 0.9), "#7A7380", -0.15, 30, 1.8, "#CFC8D200", 0)])])


def bomb(pid, pos, blast_at, depth=False, extra=None):
    comp = {"type": "ItemExplosion", "_vfxItem": "#%s_blast:ParticleSystem" % pid}
    if depth:
        comp.update({"_horizontalMove": True, "_verticalMove": False, "_depthMove": True})
    if extra:
        comp.update(extra)
    return [prop("Bomb", pid, pos, components=[comp], name="Bomb"), blast(pid + "_blast", blast_at)]


def torch(pid, pos, rot=None, held=True):
    """A lit torch: burns the dog on touch. A held torch stands in its holder until it is picked."""
    flame = lambda looping, count, rate: {
        "type": "ParticleSystem", "_duration": 1.0, "_looping": looping, "_playOnAwake": looping,
        "_startLifetime": {"min": 0.3, "max": 0.6}, "_startSpeed": {"min": 0.5, "max": 1.2},
        "_startSize": {"min": 0.14, "max": 0.26}, "_startColor": "#FFB43C", "_gravityModifier": -0.4,
        "_simulationSpace": 1, "_maxParticles": 120, "_rateOverTime": rate,
        "_bursts": [{"time": 0, "count": count, "cycles": 1, "interval": 0.01}] if count else [],
        "_shape": {"type": 1, "angle": 15, "radius": 0.06},
        "_overLifetime": {"enabled": True, "startSize": 1, "endSize": 0.2, "startColor": "#FFFFFF",
                          "endColor": "#FF3A1A00"},
        "_renderer": {"renderMode": 0, "blendMode": 1}}
    tag = {"layer": "Obstacle", "tag": "Obstacle"}
    return obj("Torch", pos, rot=rot, id=pid, layer="Obstacle", tag="Obstacle", components=[
        {"type": "Rigidbody", "_mass": 1.2, "_drag": 0.05, "_angularDrag": 0.8, "_collisionDetection": 1,
         "_isKinematic": held},
        {"type": "LineRenderer", "enabled": False, "_startWidth": 0.1, "_endWidth": 0.05, "_startColor": "#FFFFFF",
         "_endColor": "#FFFFFFAA"},
        dict(OUTLINE, enabled=False),
        {"type": "ItemController", "_force": PULL_FORCE, "_dragForce": PULL_DAMPING, "_horizontalMove": True, "_verticalMove": True,
         "_depthMove": False, "_typeDestroy": 5, "_outLine": "#%s:Outline" % pid,
         "_fingerPoint": "#%s_finger:SpriteRenderer" % pid, "_vfxItem": "#%s_vfx:ParticleSystem" % pid,
         "_sfxItemInterract": "@Audio/Burn", "_sfxItemActive": "@Audio/Whoosh"},
        {"type": "PointClamp"},
    ], children=[
        obj("Stick", [0, -0.22, 0], [0.12, 0.3, 0.12], components=[
            {"type": "CapsuleCollider", "_radius": 0.5, "_height": 2}, mesh("cylinder", "#9C6B3F", 0.2)], **tag),
        obj("Cup", [0, 0.12, 0], [0.22, 0.08, 0.22], components=[
            {"type": "BoxCollider"}, mesh("cylinder", "#5B5F6B", 0.5)], **tag),
        obj("Glow", [0, 0.25, 0], [0.2, 0.26, 0.2], components=[mesh("sphere", "#FFC44D", 0, unlit=True, shadows=False)]),
        obj("Flame", [0, 0.26, 0], rot=[-90, 0, 0], components=[flame(True, 0, 30)]),
        obj("Flare", [0, 0.26, 0], rot=[-90, 0, 0], id=pid + "_vfx", components=[flame(False, 40, 0)]),
        obj("FingerPoint", id=pid + "_finger", components=[
            {"type": "SpriteRenderer", "enabled": False, "_color": "#FFFFFFCC", "_size": 0.35}]),
    ])


def spinner(pid, pos, arm=0.5, speed=540):
    """A buzz saw that hovers where it is put and spins its two blades: drag it into the dog."""
    tag = {"layer": "Obstacle", "tag": "Obstacle"}
    blades = [obj("Blade%d" % i, [0, 0, 0], rot=[0, 0, a], children=[
        obj("Steel", [0, arm / 2 + 0.08, 0], [0.16, arm, 0.04], components=[
            {"type": "BoxCollider"}, mesh("box", "#D9E4EC", 0.85)], **tag),
        obj("Edge", [0.09, arm / 2 + 0.08, 0], [0.03, arm, 0.03], components=[mesh("box", "#F25F5C", 0.5)])])
        for i, a in enumerate([0, 120, 240])]
    return obj("BuzzSaw", pos, id=pid, components=[
        {"type": "Rigidbody", "_mass": 2.0, "_drag": 1.5, "_angularDrag": 0.5, "_useGravity": False,
         "_collisionDetection": 1},
        {"type": "LineRenderer", "enabled": False, "_startWidth": 0.1, "_endWidth": 0.05, "_startColor": "#FFFFFF",
         "_endColor": "#FFFFFFAA"},
        dict(OUTLINE, enabled=False),
        {"type": "ItemController", "_force": PULL_FORCE, "_dragForce": PULL_DAMPING, "_horizontalMove": True, "_verticalMove": True,
         "_depthMove": False, "_typeDestroy": 1, "_outLine": "#%s:Outline" % pid,
         "_fingerPoint": "#%s_finger:SpriteRenderer" % pid, "_vfxItem": "#%s_vfx:ParticleSystem" % pid,
         "_sfxItemInterract": "@Audio/SawCut", "_sfxItemActive": "@Audio/Whoosh"},
        {"type": "PointClamp"},
    ], children=[
        obj("Hub", [0, 0, 0], [0.3, 0.3, 0.3], components=[{"type": "SphereCollider"}, mesh("sphere", "#5C5C66", 0.6)],
            **tag),
        obj("Rotor", [0, 0, -0.05], id=pid + "_rotor", components=[
            {"type": "Rigidbody", "_mass": 0.6, "_drag": 0.05, "_angularDrag": 0.05, "_useGravity": False,
             "_collisionDetection": 1},
            hinge([0, 0, 0], motor=(speed, 60)) | {"_connectedBody": "#%s:Rigidbody" % pid},
            {"type": "PointClamp"}], children=blades),
        obj("Sparks", [0, 0, 0], id=pid + "_vfx", components=[{
            "type": "ParticleSystem", "_duration": 1.0, "_looping": False, "_playOnAwake": False,
            "_startLifetime": {"min": 0.2, "max": 0.5}, "_startSpeed": {"min": 3, "max": 6},
            "_startSize": {"min": 0.05, "max": 0.12}, "_startColor": "#FFE45C", "_gravityModifier": 0.6,
            "_simulationSpace": 1, "_maxParticles": 200, "_rateOverTime": 0,
            "_bursts": [{"time": 0, "count": 40, "cycles": 1, "interval": 0.01}],
            "_shape": {"type": 0, "angle": 25, "radius": 0.2},
            "_overLifetime": {"enabled": True, "startSize": 1, "endSize": 0.2, "startColor": "#FFFFFF",
                              "endColor": "#FFB00000"},
            "_renderer": {"renderMode": 1, "blendMode": 1, "lengthScale": 0.08}}]),
        obj("FingerPoint", id=pid + "_finger", components=[
            {"type": "SpriteRenderer", "enabled": False, "_color": "#FFFFFFCC", "_size": 0.35}]),
    ], **tag)


def swing(pos, length, top=(0, 0.25, 0)):
    """Hangs a prop on a rope from the point `length` above `pos`: the rope holds it at that length
    (measured from the point `top` on the prop) and goes slack when the prop is lifted, so a finger
    can both swing it and raise it."""
    pivot = [pos[0], pos[1] + length, pos[2]]
    reach = length - (top[1] if top[0] == 0 else -top[0])
    return {"type": "SpringJoint", "_anchor": list(top), "_autoConfigureConnectedAnchor": False,
            "_connectedAnchor": pivot, "_spring": 600, "_damper": 8, "_minDistance": 0, "_maxDistance": round(reach, 3)}


def hinge(anchor, axis=(0, 0, 1), motor=None, limits=None):
    h = {"type": "HingeJoint", "_anchor": list(anchor), "_axis": list(axis)}
    if motor:
        h.update({"_useMotor": True, "_motor": {"targetVelocity": motor[0], "force": motor[1]}})
    if limits:
        h.update({"_useLimits": True, "_limits": {"min": limits[0], "max": limits[1], "bounciness": 0}})
    return h


def dangling_wire(pid, pivot, length, name="LiveWire"):
    """A live wire hanging plug up from a hook at `pivot`, its bare end `length` below."""
    x, y, z = pivot
    at = [x, y - length + 0.7, z]
    return prop("LiveWire", pid, at, rot=[0, 0, -90], name=name,
                components=[swing(at, length - 0.7, top=(-0.72, 0, 0))],
                children=[cord(length - 0.7 - 0.72, pos=[-(length - 0.7 + 0.72) / 2, 0, 0], rot=[0, 0, 90])])


def cord(length, color="#4A4A55", thick=0.05, pos=None, rot=None):
    """The cord a prop hangs from, up to a pivot `length` above the prop's origin. It is part of the
    prop: it swings with it, a finger on it picks the prop (its collider is wider than it looks)
    and it hurts as the prop does."""
    return obj("Cord", pos or [0, length / 2, 0], [thick, length / 2, thick], rot=rot, layer="Obstacle",
               tag="Obstacle", components=[{"type": "BoxCollider", "_size": [0.32 / thick, 2, 0.32 / thick]},
                                           mesh("cylinder", color, 0.3)])


# --- levels ----------------------------------------------------------------------------------------

LEVELS = {}


def level(n):
    def register(fn):
        LEVELS[n] = fn
        return fn
    return register


def build(n):
    layout = LEVELS[n]()
    # A layout may bring its own room (a list of pieces) instead of the standard one from a palette.
    base = layout["room"] if "room" in layout else room(layout["palette"])
    children = base + layout.get("decor", []) + layout["things"]
    components = [{"type": "LevelController", "Camera": "#cam:Camera"}]
    # The level's solution, as the autoplay bot and the hint play it: steps of AutoplayPlan.
    if layout.get("plan"):
        components.append({"type": "AutoplayPlan", "steps": layout["plan"]})
    return {"name": "LevelStage_%d" % n, "components": components, "children": children}


def step(obj_id, target=None, point=None, **extra):
    """One plan step: press on #obj_id and drag it to #target, or to a world point."""
    s = {"object": "#" + obj_id}
    if target is not None:
        s["target"] = "#" + target
    if point is not None:
        s["point"] = [round(v, 4) for v in point]
    s.update(extra)
    return s


def P(sky, floor, wall, rug, hill, rug_x, **kw):
    p = {"sky": sky, "floor": floor, "wall": wall, "rug": rug, "hill": hill, "rug_x": rug_x}
    p.update(kw)
    return p


GREEN_HILLS = ("#9BD67A", "#7FC76B")
TEAL_HILLS = ("#8ED1B0", "#6FBF9A")
GOLD_HILLS = ("#D9CF7A", "#C4B960")
BLUE_HILLS = ("#8FB8E8", "#7AA6DB")
PINK_HILLS = ("#E8A7C8", "#D98FB6")
DUSK_HILLS = ("#9A8FD6", "#8576C4")

# --- the same ideas with the hazards and physical props ----------------------------------------------


def grip(name, pos, size):
    """A finger-wide collider on a part of a template prop that has none (a chain, a post, a rail),
    so a press there picks the prop. It is on the picking layer but untagged: the dog is hurt only
    by the parts it can see."""
    return obj(name, pos, layer="Obstacle", components=[{"type": "BoxCollider", "_size": size}])


HAMMER_GRIP = [grip("PostGrip", [0, 1.1, 0], [0.3, 2.0, 0.3])]
CRATE_GRIP = [grip("ChainGrip", [0, 0.9, 0], [0.3, 0.9, 0.3])]
GUN_GRIP = [grip("StandGrip", [-0.1, -0.45, 0], [1.2, 0.9, 0.3]), grip("BarrelGrip", [0.55, 0.05, 0], [0.95, 0.42, 0.42])]
TORCH_GRIP = [grip("StickGrip", [0, -0.05, 0], [0.36, 1.1, 0.36])]
SAW_GRIP = [grip("RailGrip", [0, 0.62, 0], [2.4, 0.3, 0.3])]


def ext_blast(pid, kind, pos, blast_at, components=None, rot=None, ic="ItemController"):
    """A prop that blows up, with its effect outside it (it is switched off as it goes off)."""
    comp = [{"type": ic, "_vfxItem": "#%s_blast:ParticleSystem" % pid}] + (components or [])
    return [prop(kind, pid, pos, rot=rot, components=comp), blast(pid + "_blast", blast_at)]
