"""Layouts of levels 21-30."""
from kit import *  # noqa: F401,F403


@level(21)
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


@level(22)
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


@level(23)
def _():
    # The dog stands by an open microwave with a board of spikes inside.
    return {"palette": P(("#48CAE4", "#F1FAEE"), "#E9EDC9", "#CCD5AE", "#D4A373", TEAL_HILLS, 1.45),
            "decor": window(1.3, 2.7, sky="#ADE8F4"),
            "things": [doll([1.45, 0.05, 0], "sit"),
                       prop("Microwave", "oven", [-0.6, 0.12, 0.2], name="Microwave", components=[
                           {"type": "MicrowaveBehavior", "_dogDoll": "#doll",
                            "_dogDollController": "#doll:RagdollController"}]),
                       prop("Spikes", "prop0", [-0.5, 0.34, 0])]}


@level(24)
def _():
    # A buzz saw hovers in the air, spinning, under a wall fan: guide it into the dog.
    return {"palette": P(("#F77F00", "#FFF3B0"), "#EDE0D4", "#FCBF49", "#D62828", GOLD_HILLS, -0.9),
            "decor": plant(-2.7, pot="#003049") + picture(0.3, 2.4, "#EAE2B7"),
            "things": [doll([-0.9, 0.05, 0], "jab"),
                       prop("Spinner", "fan", [0.3, 3.0, 1.0], name="Spinner"),
                       spinner("prop0", [1.2, 1.6, 0])]}


@level(25)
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


@level(26)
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


@level(27)
def _():
    # A toy car waits at the far end of the room: once it is touched it drives.
    return {"palette": P(("#00B4D8", "#CAF0F8"), "#F4E3C1", "#FFB703", "#219EBC", TEAL_HILLS, 1.3),
            "decor": plant(2.7, pot="#023047") + picture(-0.4, 2.6, "#8ECAE6"),
            "things": [doll([1.3, 0.05, 0], "fruit"),
                       prop("CarDraggable", "car", [-0.95, 0, 0], rot=[0, 90, 0], name="Car",
                            components=[{"type": "Car", "_distanceCar": 4}])]}


@level(28)
def _():
    # A tough dog: the hanging crate only bumps it; the live wire does not.
    return {"palette": P(("#CDB4DB", "#FFF0F3"), "#E9DAC1", "#A2D2FF", "#FFC8DD", PINK_HILLS, 0.0),
            "decor": picture(-1.0, 2.5, "#BDE0FE"),
            "things": [doll([0.0, 0.05, 0.0], "ball", endurance=60),
                       prop("LiveWire", "prop1", [-1.35, 0.092, 0.0], rot=[0, 5, 0]),
                       prop("HangContainer", "prop0", [1.35, 2.1, 0], children=CRATE_GRIP)]}


@level(29)
def _():
    # A gun on a tall stand fires just over the dog's head: bring the two into line.
    return {"palette": P(("#6A4C93", "#FFE8D6"), "#E8D5C4", "#FFCA3A", "#8AC926", DUSK_HILLS, 1.2),
            "decor": plant(2.7, pot="#1982C4") + picture(0.3, 2.9, "#8AC926"),
            "things": [doll([1.2, 0.05, 0], "look"),
                       box("Stand", [-1.3, 0.55, 0], [0.6, 1.1, 0.6], "#FFFFFF"),
                       prop("Gun", "prop0", [-1.3, 2.07, 0], children=GUN_GRIP)]}


@level(30)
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
