#!/usr/bin/env python3
"""Writes the game's SVG art sources into data/art/.

Run by an artist after changing a drawing routine: python3 tools/artgen/artgen.py
The build never runs this; it rasterises the committed SVG files.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "data", "art")

import weapons  # noqa: E402

MANIFEST = {}


def write(folder, name, svg, pivot=None, scale=None):
    d = os.path.join(ART, folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".svg"), "w") as f:
        f.write(svg)
    if pivot or scale:
        e = {}
        if scale:
            e["scale"] = scale
        if pivot:
            e["pivot_x"], e["pivot_y"] = round(pivot[0], 4), round(pivot[1], 4)
        MANIFEST[name] = e


def write_json(rel, obj):
    p = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    only = set(sys.argv[1:])

    def want(k):
        return not only or k in only

    if want("weapons"):
        for lv in range(1, 36):
            write("weapons", "weapon_%02d" % lv, weapons.weapon_svg(lv))
        for t in range(7):
            write("weapons/projectiles", "projectile_%02d" % (t + 1), weapons.projectile_svg(t))
    for mod in ("zombies", "birds", "street", "houses", "board", "icons", "vehicles", "tutorial", "ui", "wheel", "messages",
                "waves", "shop", "store"):
        if not want(mod):
            continue
        try:
            m = __import__(mod)
        except ImportError:
            continue
        m.generate(write, write_json)
    if not only:
        write_json("manifest.json", {"sprites": dict(sorted(MANIFEST.items()))})


if __name__ == "__main__":
    main()
