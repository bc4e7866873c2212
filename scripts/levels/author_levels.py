#!/usr/bin/env python3
"""Writes assets/Resources/LevelData/LevelStage_11..40.json from the layouts below.

Every level keeps the room of levels 1-10 (sky, sun, soft ambient, floor, back wall with cap and
skirting, hills and clouds behind it, a rug under the dog, the same camera) in its own colours,
and adds one idea. A level with a `variant` layout uses it when the hazard and physical-prop
templates it names ship under assets/Resources/Props, and its first-props layout otherwise; the
invisible cage (Room/Cage) goes in once it ships. Run it after changing a layout or when those
templates arrive:  python3 scripts/levels/author_levels.py
"""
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
VARIANTS = {}


def level(n):
    def register(fn):
        LEVELS[n] = fn
        return fn
    return register


def variant(n, *props):
    """The layout of level n once the named prop templates ship."""
    def register(fn):
        VARIANTS[n] = (props, fn)
        return fn
    return register


def build(n):
    props, fn = VARIANTS.get(n, ((), None))
    layout = fn() if fn and HAS(*props) else LEVELS[n]()
    children = room(layout["palette"]) + layout.get("decor", []) + layout["things"]
    return {"name": "LevelStage_%d" % n,
            "components": [{"type": "LevelController", "Camera": "#cam:Camera"}],
            "children": children}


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


@level(11)
def _():
    # Batter up: the dog sits on a stool; swing the bat at it.
    return {"palette": P(("#7EC8F5", "#FFF0D6"), "#EFC79E", "#9FD8CB", "#F4A259", GREEN_HILLS, 0.9),
            "decor": plant(-2.6) + picture(1.3, color="#F6D186"),
            "things": [box("Stool", [0.9, 0.25, 0], [0.8, 0.5, 0.8], "#FFFFFF"),
                       doll([0.9, 0.55, 0], "sit"),
                       box("SideTable", [-1.3, 0.37, 0], [0.9, 0.74, 0.7], "#FFFFFF"),
                       prop("Bat", "prop0", [-1.2, 0.87, 0], rot=[0, 0, 0])]}


@level(12)
def _():
    # A live wire hangs from the ceiling on a cord: swing it into the dog.
    return {"palette": P(("#6FA8DC", "#E6F2FF"), "#D8C3A5", "#F7E1AE", "#8E7DBE", BLUE_HILLS, 0.9),
            "decor": window(-1.0) + plant(2.6, pot="#6C8EBF"),
            "things": [doll([0.9, 0.05, 0], "wave"),
                       dangling_wire("prop0", [-0.25, 3.4, 0], 2.3),
                       box("Hook", [-0.25, 3.4, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False)]}


@level(13)
def _():
    # The bomb waits on a high shelf: bring it down onto the dog.
    return {"palette": P(("#F2A65A", "#FFF3D6"), "#F3D9B1", "#E9C46A", "#2A9D8F", GOLD_HILLS, 1.0),
            "decor": picture(-0.2, 2.6, "#E76F51") + plant(-2.7, pot="#264653"),
            "things": [box("Shelf", [-1.45, 2.2, 0.2], [1.0, 0.12, 0.7], "#B5835A"),
                       box("Bracket", [-1.45, 2.0, 0.5], [0.1, 0.3, 0.1], "#8A6543", collider=False),
                       doll([1.0, 0.05, 0], "dance")] + bomb("prop0", [-1.45, 2.56, 0.1], [1.0, 0.7, 0])}


@level(14)
def _():
    # A torch on the side table: a flame is all it takes.
    return {"palette": P(("#3D5A80", "#F9C784"), "#E0B48C", "#C97C5D", "#FFCB69", DUSK_HILLS, 0.85),
            "decor": window(1.0, sky="#FFD6A0") + plant(-2.6, pot="#7D4E57"),
            "things": [box("SideTable", [-1.35, 0.37, 0], [0.9, 0.74, 0.7], "#FFFFFF"),
                       doll([0.85, 0.05, 0], "look"),
                       torch("prop0", [-1.35, 1.12, 0])]}


@level(15)
def _():
    # The dog stands on a tall shelf out of reach; the spikes wait on the floor. Pull the dog down.
    return {"palette": P(("#A0C4FF", "#FDFFFC"), "#F1DCC9", "#BDE0FE", "#FFAFCC", PINK_HILLS, 1.1, rug_y=1.4),
            "decor": picture(-1.6, 2.5, "#CDB4DB"),
            "things": [box("TallShelf", [1.1, 0.7, 0.3], [1.0, 1.4, 0.9], "#FFFFFF"),
                       box("ShelfTrim", [1.1, 1.38, 0.3], [1.06, 0.05, 0.96], "#FFAFCC", collider=False),
                       doll([1.1, 1.45, 0.1], "bow"),
                       prop("Spikes", "prop0", [-1.1, 0.2, 0])]}


@level(16)
def _():
    # A boulder rests at the top of a ramp: one push and it rolls down into the dog.
    return {"palette": P(("#5FB4E6", "#E9F7E1"), "#D4C19C", "#A7C957", "#F2E8CF", GREEN_HILLS, 1.2),
            "decor": plant(2.7, pot="#6A994E"),
            "things": [box("Ramp", [-0.9, 0.55, 0], [2.0, 0.16, 1.2], "#BC6C25", rot=[0, 0, -28]),
                       box("RampPost", [-1.7, 0.5, 0], [0.3, 1.0, 1.0], "#DDA15E"),
                       doll([1.2, 0.05, 0], "fruit", endurance=2),
                       prop("Boulder", "prop0", [-1.45, 1.5, 0], components=[{"type": "Rigidbody", "_isKinematic": True}])]}


@level(17)
def _():
    # A blade on a pendulum and a dog that shrugs off the first cut: swing it twice.
    return {"palette": P(("#8E9AAF", "#FFE5EC"), "#EAD7C3", "#CBC0D3", "#FFC2D1", PINK_HILLS, 0.9),
            "decor": picture(-0.4, 2.6, "#DEE2FF") + plant(2.6),
            "things": [doll([0.9, 0.05, 0], "jab", hp=2),
                       box("Hook", [-0.2, 3.4, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False),
                       prop("Blade", "prop0", [-0.2, 1.2, 0], components=[swing([-0.2, 1.2, 0], 2.2)],
                            children=[cord(2.2)])]}


@level(18)
def _():
    # A blade behind a wall: lift it over.
    return {"palette": P(("#4EA8DE", "#E0FBFC"), "#E9D8A6", "#94D2BD", "#EE9B00", TEAL_HILLS, 1.1),
            "decor": plant(-2.7, pot="#005F73"),
            "things": [box("MidWall", [-0.05, 0.4, 0], [0.25, 0.8, 1.6], "#0A9396"),
                       box("MidWallCap", [-0.05, 0.82, 0], [0.31, 0.06, 1.66], "#FFFFFF", collider=False),
                       doll([1.1, 0.05, 0], "idle"),
                       prop("Blade", "prop0", [-1.45, 0.4, 0])]}


@level(19)
def _():
    # Far and near: the bomb lies at the front of the room, the dog against the back wall.
    return {"palette": P(("#FFB4A2", "#FFF1E6"), "#EDDCD2", "#FFD7BA", "#B5838D", PINK_HILLS, 0.4, rug_z=1.3),
            "decor": picture(-1.2, 2.4, "#6D6875"),
            "things": [doll([0.4, 0.05, 1.3], "wave"),
                       box("Bench", [0.4, 0.2, 3.3], [2.2, 0.4, 0.6], "#B5838D")]
            + bomb("prop0", [-0.9, 0.3, -0.7], [0.4, 0.7, 1.3], depth=True)}


@level(20)
def _():
    # An anvil hangs on a spring from the ceiling: pull it down and let it bounce onto the dog.
    return {"palette": P(("#577590", "#F8F9FA"), "#DAD7CD", "#A3B18A", "#F9844A", GREEN_HILLS, 0.9),
            "decor": window(-1.6, sky="#CAF0F8"),
            "things": [doll([0.9, 0.05, 0], "ball", endurance=3),
                       box("Beam", [-1.2, 3.55, 0], [0.4, 0.1, 0.4], "#7A7F8C", collider=False),
                       prop("Anvil", "prop0", [-1.2, 2.2, 0], components=[
                           {"type": "SpringJoint", "_anchor": [0, 0.1, 0], "_autoConfigureConnectedAnchor": False,
                            "_connectedAnchor": [-1.2, 3.5, 0], "_spring": 60, "_damper": 1, "_maxDistance": 0.2}],
                            children=[cord(1.2, "#B0B3B8", 0.03)])]}


@level(21)
def _():
    # Bowling: the dog waits at the end of a lane between two rails; roll the boulder down it.
    return {"palette": P(("#90E0EF", "#FFF8E7"), "#E6CCB2", "#DDB892", "#7F5539", GOLD_HILLS, 1.3),
            "decor": plant(2.7, pot="#9C6644") + picture(-0.2, 2.6, "#B08968"),
            "things": [box("RailBack", [0, 0.12, 0.75], [3.8, 0.24, 0.12], "#9C6644"),
                       box("RailFront", [0, 0.12, -0.75], [3.8, 0.24, 0.12], "#9C6644"),
                       box("Lane", [0, 0.01, 0], [3.8, 0.02, 1.38], "#F3D5B5", collider=False),
                       box("Stop", [1.95, 0.2, 0], [0.12, 0.4, 1.62], "#7F5539"),
                       doll([1.3, 0.05, 0], "look"),
                       prop("Boulder", "prop0", [-1.4, 0.45, 0])]}


@level(22)
def _():
    # The anvil floats, frozen in the air above the dog's head... until it is touched.
    return {"palette": P(("#9D4EDD", "#FFE5FF"), "#E5D4ED", "#C77DFF", "#FFD60A", DUSK_HILLS, 0.2),
            "decor": picture(-1.4, 2.3, "#E0AAFF") + plant(2.6, pot="#5A189A"),
            "things": [doll([0.2, 0.05, 0], "dance", endurance=2),
                       prop("Anvil", "prop0", [1.35, 3.0, 0], components=[
                           {"type": "Rigidbody", "_isKinematic": True}])]}


@level(23)
def _():
    # The dog hides under a table, out of reach from above: slide the spikes in under it.
    return {"palette": P(("#48CAE4", "#F1FAEE"), "#E9EDC9", "#CCD5AE", "#D4A373", TEAL_HILLS, 0.9),
            "decor": window(-1.2, sky="#ADE8F4"),
            "things": [box("TableTop", [0.9, 2.1, 0], [1.5, 0.1, 1.0], "#D4A373"),
                       box("LegBack", [0.9, 1.05, 0.45], [1.4, 2.1, 0.08], "#C08A5B"),
                       box("LegRight", [1.6, 1.05, 0], [0.1, 2.1, 0.9], "#C08A5B"),
                       doll([0.9, 0.05, 0], "sit"),
                       prop("Spikes", "prop0", [-1.2, 0.2, 0])]}


@level(24)
def _():
    # A buzz saw hovers in the air, spinning: guide it into the dog.
    return {"palette": P(("#F77F00", "#FFF3B0"), "#EDE0D4", "#FCBF49", "#D62828", GOLD_HILLS, -0.9),
            "decor": plant(-2.7, pot="#003049") + picture(0.3, 2.7, "#EAE2B7"),
            "things": [doll([-0.9, 0.05, 0], "jab"),
                       spinner("prop0", [1.2, 1.6, 0])]}


@level(25)
def _():
    # The dog has climbed a tall cupboard; a taser hangs from the ceiling beside it: swing it up.
    return {"palette": P(("#7B9ACC", "#FCEFF9"), "#EADBC8", "#B8C0FF", "#FFD6FF", BLUE_HILLS, 1.3, rug_y=1.4),
            "decor": picture(-1.4, 2.4, "#FFD6FF") + plant(-2.6, pot="#7B9ACC"),
            "things": [box("Cupboard", [1.3, 0.7, 0.2], [0.9, 1.4, 0.8], "#D9B48A"),
                       box("DoorLine", [1.3, 0.7, -0.21], [0.03, 1.2, 0.02], "#B98D62", collider=False),
                       doll([1.3, 1.45, 0], "look"),
                       box("Hook", [0.3, 3.5, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False),
                       prop("Taser", "prop0", [0.3, 2.0, 0], components=[swing([0.3, 2.0, 0], 1.5)],
                            children=[cord(1.5)])]}


@level(26)
def _():
    # Two torches, one on each side: the dog dances between them.
    return {"palette": P(("#2B2D42", "#EDF2F4"), "#D8C8B8", "#8D99AE", "#EF233C", DUSK_HILLS, 0.0,
                         sun="#FFE8CC"),
            "decor": window(0.0, 2.5, sky="#FFD6A0"),
            "things": [box("StandL", [-1.6, 0.4, 0], [0.5, 0.8, 0.5], "#FFFFFF"),
                       box("StandR", [1.6, 0.4, 0], [0.5, 0.8, 0.5], "#FFFFFF"),
                       doll([0.0, 0.05, 0], "dance"),
                       torch("prop0", [-1.6, 1.18, 0]),
                       torch("prop1", [1.6, 1.18, 0])]}


@level(27)
def _():
    # The dog is on a high ledge; a boulder waits below it: throw the boulder up.
    return {"palette": P(("#00B4D8", "#CAF0F8"), "#F4E3C1", "#FFB703", "#219EBC", TEAL_HILLS, -1.1, rug_y=0.8),
            "decor": plant(2.6, pot="#023047"),
            "things": [box("Ledge", [-1.1, 0.4, 0.3], [1.2, 0.8, 1.0], "#FFFFFF"),
                       doll([-1.1, 0.85, 0.1], "fruit"),
                       prop("Boulder", "prop0", [1.2, 0.45, 0])]}


@level(28)
def _():
    # A tough dog: the bat only bounces off it; the live wire does not.
    return {"palette": P(("#CDB4DB", "#FFF0F3"), "#E9DAC1", "#A2D2FF", "#FFC8DD", PINK_HILLS, 0.0),
            "decor": picture(-1.0, 2.5, "#BDE0FE"),
            "things": [doll([0.0, 0.05, 0.2], "ball", endurance=60),
                       prop("LiveWire", "prop1", [-1.35, 0.092, 0.2], rot=[0, 5, 0]),
                       box("SideTable", [1.4, 0.37, 0.2], [0.8, 0.74, 0.7], "#FFFFFF"),
                       prop("Bat", "prop0", [1.45, 0.87, 0.2], rot=[0, 0, 0])]}


@level(29)
def _():
    # The bomb sits on top of a wobbly tower of crates across the room: bring it down on the dog.
    crates = [obj("Crate%d" % i, [-1.3 + dx, 0.3 + 0.6 * i, 0.1], [0.6, 0.6, 0.6], rot=[0, yaw, 0], components=[
        {"type": "Rigidbody", "_mass": 1.0, "_drag": 0.05, "_angularDrag": 0.5},
        {"type": "BoxCollider"}, mesh("box", c, 0.1)])
        for i, (dx, yaw, c) in enumerate([(0, 0, "#DDB77F"), (0.05, 12, "#C9A26B"), (-0.04, -8, "#DDB77F")])]
    return {"palette": P(("#6A4C93", "#FFE8D6"), "#E8D5C4", "#FFCA3A", "#8AC926", DUSK_HILLS, 1.2),
            "decor": plant(2.7, pot="#1982C4") + picture(0.3, 2.7, "#8AC926"),
            "things": crates + [doll([1.2, 0.05, 0], "wave")]
            + bomb("prop0", [-1.3, 2.15, 0.1], [1.2, 0.7, 0])}


@level(30)
def _():
    # The dog on a tower of loose crates, spikes on the floor: topple the tower.
    crates = [obj("Crate%d" % i, [1.0, 0.3 + 0.6 * i, 0], [0.7, 0.6, 0.7], components=[
        {"type": "Rigidbody", "_mass": 1.5, "_drag": 0.05, "_angularDrag": 0.5},
        {"type": "BoxCollider"}, mesh("box", c, 0.1)]) for i, c in enumerate(["#DDB77F", "#C9A26B"])]
    return {"palette": P(("#118AB2", "#E6FAFF"), "#F1E3D3", "#06D6A0", "#FFD166", TEAL_HILLS, -0.9),
            "decor": window(-1.4, sky="#BDEFFF"),
            "things": crates + [doll([1.0, 1.25, 0], "fruit"),
                                prop("Spikes", "prop0", [-1.1, 0.2, 0])]}


@level(31)
def _():
    # A board of spikes is stuck to the ceiling right above the dog: knock it loose.
    return {"palette": P(("#FF8FA3", "#FFF0F3"), "#F4E1D2", "#FFCCD5", "#C9184A", PINK_HILLS, 0.2),
            "decor": plant(-2.6, pot="#800F2F") + picture(1.6, 2.4, "#FFB3C1"),
            "things": [doll([0.2, 0.05, 0], "bow"),
                       box("Mount", [0.2, 3.75, 0], [1.6, 0.08, 0.7], "#8A8A96", collider=False),
                       prop("Spikes", "prop0", [0.2, 3.45, 0], rot=[180, 0, 0],
                            components=[{"type": "Rigidbody", "_isKinematic": True}])]}


@level(32)
def _():
    # The dog on a high pedestal, a taser on the floor behind a low wall.
    return {"palette": P(("#264653", "#E9F5DB"), "#E4D5B7", "#B5C99A", "#E76F51", GREEN_HILLS, 1.2, rug_y=0.9),
            "decor": window(-0.4, sky="#D8F3DC"),
            "things": [box("Pedestal", [1.2, 0.45, 0], [1.0, 0.9, 1.0], "#FFFFFF"),
                       box("LowWall", [-0.3, 0.35, 0], [0.25, 0.7, 1.4], "#87986A"),
                       doll([1.2, 0.95, 0], "idle"),
                       prop("Taser", "prop0", [-1.5, 0.3, 0], rot=[0, 0, 90])]}


@level(33)
def _():
    # Anvil up high, blade down low, a tough dog in between.
    return {"palette": P(("#0077B6", "#CAF0F8"), "#E2D1C3", "#90E0EF", "#03045E", BLUE_HILLS, -0.1),
            "decor": plant(2.7, pot="#0077B6"),
            "things": [box("Cupboard", [-1.5, 1.1, 0.2], [0.9, 2.2, 0.8], "#D9B48A"),
                       doll([-0.1, 0.05, 0], "sit", hp=2, endurance=2),
                       prop("Anvil", "prop0", [-1.5, 2.48, 0.2]),
                       prop("Blade", "prop1", [1.5, 0.4, 0])]}


@level(34)
def _():
    # Spikes slide in from one side, a boulder from the other, across a dog that takes two hits.
    return {"palette": P(("#E76F51", "#FFF4E6"), "#F2E2CE", "#F4A261", "#2A9D8F", GOLD_HILLS, 0.0),
            "decor": picture(0.0, 2.6, "#264653"),
            "things": [doll([0.0, 0.05, 0], "fruit", hp=2),
                       prop("Spikes", "prop0", [-1.45, 0.2, 0], rot=[0, 90, 0]),
                       prop("Boulder", "prop1", [1.5, 0.45, 0])]}


@level(35)
def _():
    # A bomb in a high alcove over the door, the dog on the far side of a tall wall.
    return {"palette": P(("#3A86FF", "#F0F4FF"), "#E8DCCB", "#8338EC", "#FFBE0B", DUSK_HILLS, 1.2),
            "decor": plant(-2.7, pot="#FB5607"),
            "things": [box("TallWall", [0.1, 0.9, 0.1], [0.3, 1.8, 1.8], "#C2A4F5"),
                       box("TallWallCap", [0.1, 1.82, 0.1], [0.36, 0.06, 1.86], "#FFFFFF", collider=False),
                       box("Alcove", [-1.4, 2.2, 0.3], [1.0, 0.12, 0.8], "#B5835A"),
                       doll([1.2, 0.05, 0], "look")]
            + bomb("prop0", [-1.4, 2.56, 0.2], [1.2, 0.7, 0])}


@level(36)
def _():
    # A torch hangs like a lantern on a cord over the table where the dog sits: swing it down.
    lantern = torch("prop0", [-0.2, 1.4, 0], held=False)
    lantern["components"].append(swing([-0.2, 1.4, 0], 1.95))
    lantern["children"].append(cord(1.95))
    return {"palette": P(("#001D3D", "#FFD60A"), "#E5D3B3", "#5C7FA8", "#FFC300", DUSK_HILLS, 0.8, rug_y=0.74,
                         sun="#FFF1C1"),
            "decor": window(-0.6, 2.6, sky="#FFE566"),
            "things": [box("Table", [0.8, 0.37, 0], [1.1, 0.74, 0.8], "#FFFFFF"),
                       doll([0.8, 0.8, 0], "sit"),
                       box("Hook", [-0.2, 3.35, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False),
                       lantern]}


@level(37)
def _():
    # A torch at the top of the stairs, the dog at the bottom.
    steps = [box("Step%d" % i, [-1.5 + 0.0 * i, 0.2 + 0.4 * i, 0.1], [1.0 - 0.0 * i, 0.4, 1.0], c)
             for i, c in enumerate(["#FFFFFF", "#F1F1F1", "#E4E4E4"])]
    steps = [box("Step0", [-1.1, 0.2, 0.1], [1.8, 0.4, 1.0], "#FFFFFF"),
             box("Step1", [-1.4, 0.6, 0.1], [1.2, 0.4, 1.0], "#F1F1F1"),
             box("Step2", [-1.7, 1.0, 0.1], [0.6, 0.4, 1.0], "#E4E4E4")]
    return {"palette": P(("#F28482", "#FFF8F0"), "#EAD2AC", "#84A59D", "#F6BD60", GREEN_HILLS, 1.2),
            "decor": picture(0.6, 2.6, "#F5CAC3"),
            "things": steps + [doll([1.2, 0.05, 0], "bow"),
                               torch("prop0", [-1.7, 1.6, 0.0])]}


@level(38)
def _():
    # The dog in a pit between two blocks: blade from one side, bomb from the other.
    return {"palette": P(("#FFADAD", "#FFFFFC"), "#FDFFB6", "#CAFFBF", "#9BF6FF", TEAL_HILLS, 0.0, rug_y=0),
            "decor": window(-1.6, sky="#A0C4FF"),
            "things": [box("BlockL", [-1.35, 0.45, 0], [1.1, 0.9, 1.2], "#FFD6A5"),
                       box("BlockR", [1.35, 0.45, 0], [1.1, 0.9, 1.2], "#FFD6A5"),
                       doll([0.0, 0.05, 0], "jab", hp=2, endurance=1),
                       prop("Blade", "prop1", [-1.35, 1.3, 0])]
            + bomb("prop0", [1.35, 1.2, 0], [0.0, 0.7, 0])}


@level(39)
def _():
    # A torch, a taser and a bomb around the dog, one on a shelf: any of them will do.
    return {"palette": P(("#5E548E", "#F9E3F0"), "#EADCD5", "#BE95C4", "#E0B1CB", DUSK_HILLS, 0.0),
            "decor": picture(0.0, 2.7, "#9F86C0"),
            "things": [doll([0.0, 0.05, 0.2], "dance", hp=3),
                       box("SideTable", [1.5, 0.37, 0], [0.7, 0.74, 0.7], "#FFFFFF"),
                       torch("prop1", [-1.5, 0.5, 0.2], rot=[0, 0, 0]),
                       prop("Taser", "prop2", [1.5, 1.1, 0], rot=[0, 180, 0])]
            + bomb("prop0", [-1.0, 2.4, 0.3], [0.0, 0.7, 0.2])
            + [box("Shelf", [-1.0, 2.05, 0.35], [1.0, 0.12, 0.7], "#B5835A")]}


@level(40)
def _():
    # The finale: the dog on a pedestal among a torch, a boulder on a ramp, a bomb on a shelf and a
    # live wire on a cord; the boulder alone will not break it.
    return {"palette": P(("#FF6B6B", "#FFF3B0"), "#F7E1C6", "#4ECDC4", "#FFE66D", GOLD_HILLS, 0.3, rug_y=0.6),
            "decor": window(0.3, 2.9, sky="#FFF3B0"),
            "things": [box("Pedestal", [0.3, 0.3, 0.3], [1.2, 0.6, 1.2], "#FFFFFF"),
                       doll([0.3, 0.65, 0.3], "bow", hp=2, endurance=2),
                       box("Ramp", [1.45, 0.5, 0.3], [1.2, 0.14, 1.0], "#BC6C25", rot=[0, 0, 25]),
                       box("RampPost", [1.85, 0.45, 0.3], [0.3, 0.9, 0.9], "#DDA15E"),
                       prop("Boulder", "prop1", [1.7, 1.3, 0.3], components=[{"type": "Rigidbody", "_isKinematic": True}]),
                       torch("prop2", [-1.6, 0.45, 0.3]),
                       box("Shelf", [-1.5, 2.3, 0.4], [0.9, 0.12, 0.7], "#B5835A"),
                       dangling_wire("prop3", [1.3, 3.45, 0.3], 1.7)]
            + bomb("prop0", [-1.5, 2.66, 0.3], [0.3, 1.3, 0.3])
            # A bumper beside the pedestal throws the dog back at whatever hit it.
            + ([prop("Bumper", "bumper", [-0.75, 0.45, 0.3], name="Bumper")] if HAS("Bumper") else [])}


# --- the same ideas with the hazards and physical props ----------------------------------------------


def grip(name, pos, size):
    """A finger-wide collider on a part of a template prop that has none (a chain, a post, a rail),
    so a press there picks the prop; it hurts as the prop does."""
    return obj(name, pos, layer="Obstacle", tag="Obstacle", components=[{"type": "BoxCollider", "_size": size}])


HAMMER_GRIP = [grip("PostGrip", [0, 1.1, 0], [0.3, 2.0, 0.3])]
CRATE_GRIP = [grip("ChainGrip", [0, 0.9, 0], [0.3, 0.9, 0.3])]
GUN_GRIP = [grip("StandGrip", [-0.1, -0.45, 0], [1.2, 0.9, 0.3]), grip("BarrelGrip", [0.55, 0.05, 0], [0.95, 0.42, 0.42])]
TORCH_GRIP = [grip("StickGrip", [0, -0.05, 0], [0.36, 1.1, 0.36])]
SAW_GRIP = [grip("RailGrip", [0, 0.62, 0], [2.4, 0.3, 0.3])]


def ext_blast(pid, kind, pos, blast_at, components=None, rot=None, ic="ItemController"):
    """A prop that blows up, with its effect outside it (it is switched off as it goes off)."""
    comp = [{"type": ic, "_vfxItem": "#%s_blast:ParticleSystem" % pid}] + (components or [])
    return [prop(kind, pid, pos, rot=rot, components=comp), blast(pid + "_blast", blast_at)]


@variant(11, "Hammer")
def _():
    # Hammer time: a mallet pounds away just out of the dog's reach.
    return {"palette": P(("#7EC8F5", "#FFF0D6"), "#EFC79E", "#9FD8CB", "#F4A259", GREEN_HILLS, 0.85),
            "decor": plant(2.6) + picture(1.3, color="#F6D186"),
            "things": [doll([0.85, 0.05, 0], "wave"),
                       prop("Hammer", "prop0", [-1.2, 0, 0], children=HAMMER_GRIP)]}


@variant(13, "GasDrum")
def _():
    # A gas drum waits on a high shelf: bring it down onto the dog.
    return {"palette": P(("#F2A65A", "#FFF3D6"), "#F3D9B1", "#E9C46A", "#2A9D8F", GOLD_HILLS, 1.0),
            "decor": picture(-0.2, 2.6, "#E76F51") + plant(-2.7, pot="#264653"),
            "things": [box("Shelf", [-1.45, 2.2, 0.2], [1.0, 0.12, 0.7], "#B5835A"),
                       box("Bracket", [-1.45, 2.0, 0.5], [0.1, 0.3, 0.1], "#8A6543", collider=False),
                       doll([1.0, 0.05, 0], "dance")]
            + ext_blast("prop0", "GasDrum", [-1.45, 2.26, 0.1], [1.0, 0.7, 0])}


@variant(14, "Torch")
def _():
    # A torch on the side table: a flame is all it takes.
    return {"palette": P(("#3D5A80", "#F9C784"), "#E0B48C", "#C97C5D", "#FFCB69", DUSK_HILLS, 0.85),
            "decor": window(1.0, sky="#FFD6A0") + plant(-2.6, pot="#7D4E57"),
            "things": [box("SideTable", [-1.35, 0.37, 0], [0.9, 0.74, 0.7], "#FFFFFF"),
                       doll([0.85, 0.05, 0], "look"),
                       prop("Torch", "prop0", [-1.35, 1.16, 0])]}


@variant(15, "Ladder")
def _():
    # The dog stands on a ladder laid across two stools; a live wire lies on the floor under it:
    # pull the ladder away.
    return {"palette": P(("#A0C4FF", "#FDFFFC"), "#F1DCC9", "#BDE0FE", "#FFAFCC", PINK_HILLS, 0.9),
            "decor": picture(-1.6, 2.5, "#CDB4DB"),
            "things": [box("StoolL", [-0.2, 0.55, 0.1], [0.35, 1.1, 0.6], "#FFFFFF"),
                       box("StoolR", [1.8, 0.55, 0.1], [0.3, 1.1, 0.6], "#FFFFFF"),
                       prop("Ladder", "prop1", [0.8, 1.15, 0.1], components=[
                           {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                       doll([0.9, 1.25, 0.1], "bow", endurance=20),
                       prop("LiveWire", "prop0", [0.85, 0.092, 0.1], rot=[0, 5, 0])]}


@variant(16, "Switch")
def _():
    # A boulder rests at the top of a ramp that ends on a trip switch; the switch holds a weight
    # over the dog.
    z = 2.5
    # The weight's beam stands 4.4 m up: only from this far back does the camera see it below
    # the level label, and a little left of the middle it clears the hint button.
    return {"palette": P(("#5FB4E6", "#E9F7E1"), "#D4C19C", "#A7C957", "#F2E8CF", GREEN_HILLS, 0.9, rug_z=z),
            "decor": plant(2.7, pot="#6A994E"),
            "things": [box("Ramp", [-1.75, 0.55, z], [1.1, 0.16, 1.0], "#BC6C25", rot=[0, 0, -32]),
                       box("RampPost", [-2.15, 0.5, z], [0.25, 1.0, 0.9], "#DDA15E"),
                       prop("Switch", "switch", [-1.1, 0, z], name="Switch"),
                       doll([0.9, 0.05, z], "fruit"),
                       prop("Boulder", "prop0", [-1.95, 1.35, z], components=[{"type": "Rigidbody", "_isKinematic": True}])]}


@variant(17, "Bumper")
def _():
    # A blade on a pendulum, a bumper behind the dog that throws it back: two cuts.
    return {"palette": P(("#8E9AAF", "#FFE5EC"), "#EAD7C3", "#CBC0D3", "#FFC2D1", PINK_HILLS, 0.6),
            "decor": picture(-1.4, 2.6, "#DEE2FF"),
            "things": [doll([0.6, 0.05, 0], "jab", hp=2),
                       prop("Bumper", "bumper", [1.5, 0.9, 0], name="Bumper"),
                       box("BumperStand", [1.5, 0.2, 0], [0.3, 0.4, 0.3], "#8E9AAF"),
                       box("Hook", [-0.4, 3.4, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False),
                       prop("Blade", "prop0", [-0.4, 1.2, 0], components=[swing([-0.4, 1.2, 0], 2.2)],
                            children=[cord(2.2)])]}


@variant(18, "Saw")
def _():
    # A saw runs back and forth on its rail, turning just short of the dog: bring them together.
    return {"palette": P(("#4EA8DE", "#E0FBFC"), "#E9D8A6", "#94D2BD", "#EE9B00", TEAL_HILLS, -1.35),
            "decor": plant(2.7, pot="#005F73"),
            "things": [doll([-1.35, 0.05, 0], "idle"),
                       prop("Saw", "prop0", [0.7, 1.1, 0], children=SAW_GRIP)]}


@variant(19, "GravityZone")
def _():
    # The dog floats in a gravity bubble at the back of the room; the bomb lies at the front.
    return {"palette": P(("#FFB4A2", "#FFF1E6"), "#EDDCD2", "#FFD7BA", "#B5838D", PINK_HILLS, 0.4, rug_z=1.0),
            "decor": picture(-1.2, 2.4, "#6D6875"),
            "things": [prop("GravityZone", "zone", [0.4, 1.6, 1.0], name="GravityZone"),
                       doll([0.4, 0.05, 1.0], "wave")]
            + bomb("prop0", [-0.9, 0.3, -0.6], [0.4, 1.4, 1.0], depth=True)}


@variant(20, "HangContainer")
def _():
    # A crate hangs on a short chain beside the dog: swing it, or tear it down onto it.
    return {"palette": P(("#577590", "#F8F9FA"), "#DAD7CD", "#A3B18A", "#F9844A", GREEN_HILLS, 0.8),
            "decor": window(-1.4, 2.7, sky="#CAF0F8") + plant(2.6),
            "things": [doll([0.8, 0.05, 0], "wave"),
                       box("Beam", [-0.45, 2.62, 0], [0.9, 0.1, 0.3], "#7A7F8C", collider=False),
                       prop("HangContainer", "prop0", [-0.45, 1.25, 0], children=CRATE_GRIP)]}


@variant(21, "Cannon", "BrickWall")
def _():
    # A cannon behind a brick wall, the dog beyond it: load the cannon with the boulder.
    return {"palette": P(("#90E0EF", "#FFF8E7"), "#E6CCB2", "#DDB892", "#7F5539", GOLD_HILLS, 1.4),
            "decor": plant(2.7, pot="#9C6644") + picture(-0.2, 2.6, "#B08968"),
            "things": [prop("BrickWall", "wall", [0, 0, 0], components=[{"type": "CreateWall", "_row": 3, "_col": 1,
                                                                          "_offset": 0.0}], name="BrickWall"),
                       doll([1.4, 0.05, 0], "look"),
                       prop("Cannon", "prop0", [-1.1, 0, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#wall:CreateWall"}]),
                       box("Shelf", [-1.6, 1.7, 0.2], [0.7, 0.1, 0.6], "#B5835A"),
                       prop("Boulder", "prop1", [-1.6, 2.2, 0.1])]}


@variant(22, "Switch")
def _():
    # A heavy weight hangs over the dog from a trip switch: drop anything onto the switch.
    z = 2.5  # set back as far as level 16's, so the weight's beam shows below the level label
    return {"palette": P(("#9D4EDD", "#FFE5FF"), "#E5D4ED", "#C77DFF", "#FFD60A", DUSK_HILLS, 0.6, rug_z=z),
            "decor": picture(-0.4, 2.5, "#E0AAFF"),
            "things": [doll([0.6, 0.05, z], "dance"),
                       prop("Switch", "switch", [-1.4, 0, z], name="Switch"),
                       # The bat points into the room: seen side on from this far back its handle is
                       # thinner than a finger.
                       box("Shelf", [-1.35, 1.5, z + 0.3], [0.6, 0.1, 1.2], "#B5835A"),
                       box("Bracket", [-1.35, 1.3, z + 0.85], [0.1, 0.3, 0.1], "#8A6543", collider=False),
                       prop("Bat", "prop1", [-1.35, 1.65, z + 0.1], rot=[0, 90, 0])]}


@variant(23, "Microwave")
def _():
    # The dog stands by an open microwave with a board of spikes inside.
    return {"palette": P(("#48CAE4", "#F1FAEE"), "#E9EDC9", "#CCD5AE", "#D4A373", TEAL_HILLS, 1.45),
            "decor": window(1.3, 2.7, sky="#ADE8F4"),
            "things": [doll([1.45, 0.05, 0], "sit"),
                       prop("Microwave", "oven", [-0.6, 0.12, 0.2], name="Microwave", components=[
                           {"type": "MicrowaveBehavior", "_dogDoll": "#doll",
                            "_dogDollController": "#doll:RagdollController"}]),
                       prop("Spikes", "prop0", [-0.5, 0.34, 0])]}


@variant(24, "Spinner")
def _():
    # A buzz saw hovers in the air, spinning, under a wall fan: guide it into the dog.
    return {"palette": P(("#F77F00", "#FFF3B0"), "#EDE0D4", "#FCBF49", "#D62828", GOLD_HILLS, -0.9),
            "decor": plant(-2.7, pot="#003049") + picture(0.3, 2.4, "#EAE2B7"),
            "things": [doll([-0.9, 0.05, 0], "jab"),
                       prop("Spinner", "fan", [0.3, 3.0, 1.0], name="Spinner"),
                       spinner("prop0", [1.2, 1.6, 0])]}


@variant(25, "Rope")
def _():
    # The dog dangles from a rope; a taser hangs on a cord beside it: swing it over.
    d = doll([1.0, 0.9, 0], "look")
    # Low enough that the dog's head sits well under the level label, and in from the right so
    # the hint button does not cover it; the rope comes down with it.
    d["components"][0]["_isSetPosition"] = False
    return {"palette": P(("#7B9ACC", "#FCEFF9"), "#EADBC8", "#B8C0FF", "#FFD6FF", BLUE_HILLS, 1.0),
            "decor": picture(-1.4, 2.4, "#FFD6FF") + plant(-2.6, pot="#7B9ACC"),
            "things": [d,
                       prop("Rope", "rope", [1.0, 5.2, 0], name="Rope", components=[
                           {"type": "RopeAttachment", "_body": "#doll/Pelvis:Rigidbody"},
                           {"type": "RopeController", "_dogDollController": "#doll:RagdollController"}]),
                       box("Hook", [-0.55, 3.5, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False),
                       prop("Taser", "prop0", [-0.55, 1.8, 0], components=[swing([-0.55, 1.8, 0], 1.7)],
                            children=[cord(1.7)])]}


@variant(26, "Microwave", "Torch")
def _():
    # A huge microwave with its door open and a torch left inside: put the dog in.
    return {"palette": P(("#2B2D42", "#EDF2F4"), "#D8C8B8", "#8D99AE", "#EF233C", DUSK_HILLS, 1.5,
                         sun="#FFE8CC"),
            "decor": window(1.4, 2.7, sky="#FFD6A0"),
            "things": [doll([1.5, 0.05, 0], "dance"),
                       prop("Microwave", "oven", [-0.35, 0.12, 0.2], name="Microwave", components=[
                           {"type": "MicrowaveBehavior", "_dogDoll": "#doll",
                            "_dogDollController": "#doll:RagdollController"}]),
                       prop("Torch", "prop0", [-0.35, 0.3, 0.1], rot=[0, 0, 80])]}


@variant(27, "CarDraggable")
def _():
    # A toy car waits at the far end of the room: once it is touched it drives.
    return {"palette": P(("#00B4D8", "#CAF0F8"), "#F4E3C1", "#FFB703", "#219EBC", TEAL_HILLS, 1.3),
            "decor": plant(2.7, pot="#023047") + picture(-0.4, 2.6, "#8ECAE6"),
            "things": [doll([1.3, 0.05, 0], "fruit"),
                       prop("CarDraggable", "car", [-0.95, 0, 0], rot=[0, 90, 0], name="Car",
                            components=[{"type": "Car", "_distanceCar": 4}])]}


@variant(28, "HangContainer")
def _():
    # A tough dog: the hanging crate only bumps it; the live wire does not.
    return {"palette": P(("#CDB4DB", "#FFF0F3"), "#E9DAC1", "#A2D2FF", "#FFC8DD", PINK_HILLS, 0.0),
            "decor": picture(-1.0, 2.5, "#BDE0FE"),
            "things": [doll([0.0, 0.05, 0.0], "ball", endurance=60),
                       prop("LiveWire", "prop1", [-1.35, 0.092, 0.0], rot=[0, 5, 0]),
                       prop("HangContainer", "prop0", [1.35, 2.1, 0], children=CRATE_GRIP)]}


@variant(29, "Gun")
def _():
    # A gun on a tall stand fires just over the dog's head: bring the two into line.
    return {"palette": P(("#6A4C93", "#FFE8D6"), "#E8D5C4", "#FFCA3A", "#8AC926", DUSK_HILLS, 1.2),
            "decor": plant(2.7, pot="#1982C4") + picture(0.3, 2.9, "#8AC926"),
            "things": [doll([1.2, 0.05, 0], "look"),
                       box("Stand", [-1.3, 0.55, 0], [0.6, 1.1, 0.6], "#FFFFFF"),
                       prop("Gun", "prop0", [-1.3, 2.07, 0], children=GUN_GRIP)]}


@variant(30, "Rope")
def _():
    # The dog dangles from a rope over a board of spikes: pull it down till the rope gives.
    d = doll([0.5, 1.6, 0], "idle")
    d["components"][0]["_isSetPosition"] = False
    return {"palette": P(("#118AB2", "#E6FAFF"), "#F1E3D3", "#06D6A0", "#FFD166", TEAL_HILLS, 0.5),
            "decor": window(-1.4, sky="#BDEFFF"),
            "things": [d,
                       prop("Rope", "rope", [0.5, 5.9, 0], name="Rope", components=[
                           {"type": "RopeAttachment", "_body": "#doll/Pelvis:Rigidbody"},
                           {"type": "RopeController", "_dogDollController": "#doll:RagdollController"}]),
                       prop("Spikes", "prop0", [0.5, 0.2, 0])]}


@variant(31, "Ladder")
def _():
    # The dog stands on a ladder across two stools; a board of spikes is stuck to the ceiling above.
    return {"palette": P(("#FF8FA3", "#FFF0F3"), "#F4E1D2", "#FFCCD5", "#C9184A", PINK_HILLS, 0.2),
            "decor": plant(-2.6, pot="#800F2F") + picture(1.6, 2.4, "#FFB3C1"),
            "things": [box("StoolL", [-0.85, 0.37, 0.1], [0.35, 0.74, 0.6], "#FFFFFF"),
                       box("StoolR", [1.25, 0.37, 0.1], [0.35, 0.74, 0.6], "#FFFFFF"),
                       prop("Ladder", "prop1", [0.2, 0.79, 0.1], components=[
                           {"type": "LadderAction", "_ragdollDriver": "#doll:ActiveRagdoll"}]),
                       doll([0.2, 0.9, 0.1], "bow", endurance=20),
                       box("Mount", [0.2, 3.75, 0], [1.6, 0.08, 0.7], "#8A8A96", collider=False),
                       prop("Spikes", "prop0", [0.2, 3.45, 0], rot=[180, 0, 0],
                            components=[{"type": "Rigidbody", "_isKinematic": True}])]}


@variant(32, "GravityZone")
def _():
    # The dog floats in a humming gravity bubble; a taser lies on the floor below.
    return {"palette": P(("#264653", "#E9F5DB"), "#E4D5B7", "#B5C99A", "#E76F51", GREEN_HILLS, 0.5),
            "decor": window(-0.9, sky="#D8F3DC"),
            "things": [prop("GravityZone", "zone", [0.5, 1.3, 0], name="GravityZone"),
                       doll([0.5, 0.05, 0], "idle"),
                       prop("Taser", "prop0", [-1.4, 0.3, 0], rot=[0, 0, 90])]}


@variant(33, "Hammer")
def _():
    # A mallet and a blade, and a tough dog in between.
    return {"palette": P(("#0077B6", "#CAF0F8"), "#E2D1C3", "#90E0EF", "#03045E", BLUE_HILLS, 0.5),
            "decor": plant(2.7, pot="#0077B6"),
            "things": [doll([0.5, 0.05, 0], "sit", hp=2, endurance=2),
                       prop("Hammer", "prop0", [-1.45, 0, 0], children=HAMMER_GRIP),
                       prop("Blade", "prop1", [1.6, 0.4, 0])]}


@variant(34, "CarDraggable")
def _():
    # A car on one side, spikes on the other, and a dog that takes two hits.
    return {"palette": P(("#E76F51", "#FFF4E6"), "#F2E2CE", "#F4A261", "#2A9D8F", GOLD_HILLS, 0.5),
            "decor": picture(0.0, 2.6, "#264653"),
            "things": [doll([0.5, 0.05, 0], "fruit", hp=2),
                       prop("CarDraggable", "car", [-1.0, 0, 0], rot=[0, 90, 0], name="Car",
                            components=[{"type": "Car", "_distanceCar": 3.5}]),
                       prop("Spikes", "prop0", [1.55, 0.2, 0], rot=[0, 90, 0])]}


@variant(35, "Cannon", "BrickWall")
def _():
    # The dog hides behind a tall brick wall; a cannon waits across the room, a bomb up high.
    return {"palette": P(("#3A86FF", "#F0F4FF"), "#E8DCCB", "#8338EC", "#FFBE0B", DUSK_HILLS, 1.3),
            "decor": plant(-2.7, pot="#FB5607"),
            "things": [prop("BrickWall", "wall", [0, 0, 0], components=[{"type": "CreateWall", "_row": 4, "_col": 1,
                                                                          "_offset": 0.0}], name="BrickWall"),
                       doll([1.3, 0.05, 0], "look"),
                       prop("Cannon", "prop1", [-1.15, 0, 0], components=[
                           {"type": "CannonFire", "_dollTransform": "#doll/Pelvis", "_wall": "#wall:CreateWall"}]),
                       box("Alcove", [-1.4, 2.2, 0.3], [1.0, 0.12, 0.8], "#B5835A")]
            + bomb("prop0", [-1.4, 2.56, 0.2], [1.3, 0.7, 0])}


@variant(36, "Torch")
def _():
    # A torch hangs like a lantern on a cord over the table where the dog sits: swing it down.
    lantern = prop("Torch", "prop0", [-0.2, 1.2, 0], components=[swing([-0.2, 1.2, 0], 2.15, top=(0, 0.45, 0))],
                   children=[cord(1.7, pos=[0, 1.3, 0])])
    return {"palette": P(("#001D3D", "#FFD60A"), "#E5D3B3", "#5C7FA8", "#FFC300", DUSK_HILLS, 0.8, rug_y=0.74,
                         sun="#FFF1C1"),
            "decor": window(-0.6, 2.6, sky="#FFE566"),
            "things": [box("Table", [0.8, 0.37, 0], [1.1, 0.74, 0.8], "#FFFFFF"),
                       doll([0.8, 0.8, 0], "sit"),
                       box("Hook", [-0.2, 3.35, 0], [0.3, 0.1, 0.3], "#7A7F8C", collider=False),
                       lantern]}


@variant(37, "Torch")
def _():
    # A torch at the top of the stairs, the dog at the bottom.
    return {"palette": P(("#F28482", "#FFF8F0"), "#EAD2AC", "#84A59D", "#F6BD60", GREEN_HILLS, 1.2),
            "decor": picture(0.6, 2.6, "#F5CAC3"),
            "things": [box("Step0", [-1.1, 0.2, 0.1], [1.8, 0.4, 1.0], "#FFFFFF"),
                       box("Step1", [-1.4, 0.6, 0.1], [1.2, 0.4, 1.0], "#F1F1F1"),
                       box("Step2", [-1.7, 1.0, 0.1], [0.6, 0.4, 1.0], "#E4E4E4"),
                       doll([1.2, 0.05, 0], "bow"),
                       prop("Torch", "prop0", [-1.7, 1.62, 0.0])]}


@variant(38, "Saw")
def _():
    # The dog in a pit between two blocks, a saw running over it and a bomb on one side.
    return {"palette": P(("#FFADAD", "#FFFFFC"), "#FDFFB6", "#CAFFBF", "#9BF6FF", TEAL_HILLS, 0.0),
            "decor": window(-1.6, sky="#A0C4FF"),
            "things": [box("BlockL", [-1.35, 0.45, 0], [1.1, 0.9, 1.2], "#FFD6A5"),
                       box("BlockR", [1.35, 0.45, 0], [1.1, 0.9, 1.2], "#FFD6A5"),
                       doll([0.0, 0.05, 0], "jab", hp=2, endurance=1),
                       prop("Saw", "prop1", [0, 2.6, 0.1], children=SAW_GRIP)]
            + bomb("prop0", [1.35, 1.2, 0], [0.0, 0.7, 0])}


@variant(39, "Torch", "GasDrum")
def _():
    # A torch, a gas drum and a taser around the dog: light the drum.
    return {"palette": P(("#5E548E", "#F9E3F0"), "#EADCD5", "#BE95C4", "#E0B1CB", DUSK_HILLS, 0.1),
            "decor": picture(0.0, 2.7, "#9F86C0"),
            "things": [doll([0.1, 0.05, 0.2], "dance", hp=3),
                       box("SideTable", [1.5, 0.37, 0], [0.7, 0.74, 0.7], "#FFFFFF"),
                       prop("Torch", "prop1", [-1.55, 0.7, 0.2]),
                       prop("Taser", "prop2", [1.5, 1.1, 0], rot=[0, 180, 0])]
            + ext_blast("prop0", "GasDrum", [-0.9, 0, 0.3], [0.1, 0.7, 0.2])}


@variant(40, "GasDrum", "Campfire", "Spinner", "Bumper", "Saw", "Gun")
def _():
    # The finale: the dog on a pedestal under a running saw, with a campfire, a gas drum, a fan, a
    # gun, a bumper and a live wire round it; the first knock will not do.
    z = 1.2
    # Set back so the room is wide enough for the saw's rail and the props beside the pedestal, and
    # the pedestal low so the rail runs well under the level label and the hint button.
    return {"palette": P(("#FF6B6B", "#FFF3B0"), "#F7E1C6", "#4ECDC4", "#FFE66D", GOLD_HILLS, 0.0, rug_y=0.3,
                         rug_z=z),
            "decor": window(0.3, 2.9, sky="#FFF3B0"),
            "things": [box("Pedestal", [0, 0.15, z], [1.1, 0.3, 1.1], "#FFFFFF"),
                       doll([0, 0.35, z], "bow", hp=2, endurance=2),
                       prop("Saw", "prop4", [0, 2.85, z], children=SAW_GRIP),
                       prop("Campfire", "prop1", [1.2, 0, z]),
                       prop("Bumper", "bumper", [-1.1, 0.45, z], name="Bumper"),
                       prop("Spinner", "spinner", [-1.9, 2.2, z + 1.0], name="Spinner"),
                       box("GunShelf", [1.75, 1.3, z + 0.2], [0.7, 0.1, 0.6], "#B5835A"),
                       # A narrower grip on the stand: the full one reaches in to where a press beside the
                       # dog lands.
                       prop("Gun", "prop5", [1.65, 2.32, z + 0.2],
                            children=[grip("StandGrip", [-0.05, -0.45, 0], [0.6, 0.9, 0.3])] + GUN_GRIP[1:]),
                       # On the floor: hung from above, it would sit in the saw's path.
                       prop("LiveWire", "prop3", [2.05, 0.092, z], rot=[0, 90, 0])]
            + ext_blast("prop0", "GasDrum", [-2.0, 0, z], [0, 1.0, z])}


def idea(fn):
    """The comment that opens a layout: the level's idea in a sentence."""
    import inspect
    lines = []
    for line in inspect.getsource(fn).splitlines()[2:]:
        line = line.strip()
        if not line.startswith("#"):
            break
        lines.append(line.lstrip("# "))
    return " ".join(lines)


def write_idea_list():
    """LevelData/Levels.md: what each of levels 11-40 asks of the player, as shipped now."""
    rows = ["# Levels 11-40", "", "Written by scripts/levels/author_levels.py; one idea per level, in file order.", "",
            "| level | idea | props |", "|---|---|---|"]
    for n in sorted(LEVELS):
        props, fn = VARIANTS.get(n, ((), None))
        layout = fn if fn and HAS(*props) else LEVELS[n]
        names = sorted({c["prefab"][6:] for c in layout()["things"] if c.get("prefab", "").startswith("Props/")}
                       | {c["name"] for c in layout()["things"] if c.get("name") in ("Torch", "BuzzSaw")
                          and "prefab" not in c})
        rows.append("| %d | %s | %s |" % (n, idea(layout), ", ".join(names)))
    with open(os.path.join(OUT, "Levels.md"), "w") as f:
        f.write("\n".join(rows) + "\n")


def main():
    only = set(int(a) for a in sys.argv[1:])
    for n in sorted(LEVELS):
        if only and n not in only:
            continue
        path = os.path.join(OUT, "LevelStage_%d.json" % n)
        with open(path, "w") as f:
            json.dump(build(n), f, indent=1)
            f.write("\n")
    write_idea_list()
    missing = [n for n in range(11, 41) if n not in LEVELS]
    if missing:
        print("no layout for", missing)


if __name__ == "__main__":
    main()
