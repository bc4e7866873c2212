#!/usr/bin/env python3
"""Writes assets/Resources/LevelData/LevelStage_11..40.json and Levels.md from the layouts in
levels_11_20.py, levels_21_30.py and levels_31_40.py, built from the pieces in kit.py (the room,
the dog, props, grips). Run it after changing a layout:  python3 scripts/levels/author_levels.py
"""
import json
import os
import sys

from kit import *  # noqa: F401,F403
import levels_11_20  # noqa: F401
import levels_21_30  # noqa: F401
import levels_31_40  # noqa: F401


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


# Levels 1-10 are written by hand in LevelData; a row here puts one in Levels.md, e.g.
#   3: {"idea": "A bat on the floor: knock the dog over with it.", "props": "Bat", "killer": "Bat"},
HAND_WRITTEN = {
    1: {"idea": "A blade on the floor: drag it into the dog.", "props": "Blade", "killer": "Blade"},
    2: {"idea": "A boulder in front: roll it back into the dog.", "props": "Boulder", "killer": "Boulder"},
    3: {"idea": "A bat on the floor: knock the dog over with it.", "props": "Bat", "killer": "Bat"},
    4: {"idea": "A taser on a shelf: zap the dog.", "props": "Taser", "killer": "Taser"},
    5: {"idea": "A board of spikes and a dog that takes two hits.", "props": "Spikes", "killer": "Spikes"},
    6: {"idea": "An anvil on a high shelf: bring it down on the dog.", "props": "Anvil", "killer": "Anvil"},
    7: {"idea": "A bomb across the room: throw it at the dog.", "props": "Bomb", "killer": "Bomb"},
    8: {"idea": "A live wire on the floor and the dog up on a step: touch it with the wire.",
        "props": "LiveWire", "killer": "LiveWire"},
    9: {"idea": "A bat and a boulder, and a dog that takes two hits.", "props": "Bat, Boulder",
        "killer": "Boulder or Bat"},
    10: {"idea": "An anvil and a board of spikes, and a tough dog that takes three hits.",
         "props": "Anvil, Spikes", "killer": "Spikes or Anvil"},
}


def write_idea_list():
    """LevelData/Levels.md: what each level asks of the player, as shipped now, and what is meant
    to break the dog: a layout's "killer" (an object's or prop's name as the autoplay bot reports
    it, e.g. "CannonBall(Clone)", "Blade" or "Saw/Blade"; alternatives joined by " or "). Tests
    check the bot's planned wins, and that naive play wins by nothing else, on every row that
    names one."""
    rows = ["# Levels", "", "Written by scripts/levels/author_levels.py; one idea per level, in file order.", "",
            "| level | idea | props | killer |", "|---|---|---|---|"]
    for n in sorted(HAND_WRITTEN):
        row = HAND_WRITTEN[n]
        rows.append("| %d | %s | %s | %s |" % (n, row["idea"], row.get("props", ""), row.get("killer", "")))
    for n in sorted(LEVELS):
        layout = LEVELS[n]
        built = layout()
        names = sorted({c["prefab"][6:] for c in built["things"] if c.get("prefab", "").startswith("Props/")}
                       | {c["name"] for c in built["things"] if c.get("name") in ("Torch", "BuzzSaw")
                          and "prefab" not in c})
        rows.append("| %d | %s | %s | %s |" % (n, idea(layout), ", ".join(names), built.get("killer", "")))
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
