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


def write_idea_list():
    """LevelData/Levels.md: what each of levels 11-40 asks of the player, as shipped now."""
    rows = ["# Levels 11-40", "", "Written by scripts/levels/author_levels.py; one idea per level, in file order.", "",
            "| level | idea | props |", "|---|---|---|"]
    for n in sorted(LEVELS):
        layout = LEVELS[n]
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
