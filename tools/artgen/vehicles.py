"""The rescue helicopter, its bombs and the blast."""
import math
import random
from svgkit import *

OLIVE = "#5e7040"


def helicopter(silhouette=False):
    d = Doc(480, 210)
    col = (lambda c: "#1e1230") if silhouette else (lambda c: c)
    sw = 0 if silhouette else 5
    st = None if silhouette else OUT
    g = lambda c1, c2: col(c1) if silhouette else d.lin([(0, c1), (1, c2)])
    o = []
    # tail boom to the left, nose to the right
    o.append(path("M40,92 L200,96 L200,124 L60,112 Z", fill=g("#7a8c54", "#48582e"), stroke=st, sw=sw))
    o.append(path("M20,52 L52,58 L64,110 L40,112 Z", fill=g("#7a8c54", "#48582e"), stroke=st, sw=sw))
    o.append(circle(38, 84, 26, fill=col("#3a3a44") if not silhouette else col(""), stroke=st, sw=sw, op=0.5 if not silhouette else 1))
    o.append(path("M180,70 Q200,40 300,40 Q400,40 440,96 Q452,126 420,146 L220,146 Q176,140 172,110 Z", fill=g("#8a9c60", OLIVE), stroke=st, sw=sw))
    if not silhouette:
        o.append(path("M330,50 Q396,50 430,98 L352,100 Q336,74 330,50 Z", fill=d.lin([(0, "#cff4ff"), (1, "#5aa8d8")]), sw=4.5))
        o.append(path("M346,60 Q380,62 404,86", stroke="#ffffff", sw=4, op=0.7))
        o.append(rect(230, 70, 70, 44, 6, fill="#48582e", sw=4))
        o.append(poly(star_pts(265, 92, 16, 7), fill="#ffffff", sw=3))
        o.append(path("M190,80 Q250,56 320,54", stroke="#ffffff", sw=4, op=0.35))
        o.append(rect(300, 118, 60, 10, 4, fill="#ffd23a", sw=3))
    o.append(rect(290, 24, 40, 20, 6, fill=col("#48582e"), stroke=st, sw=sw))
    o.append(rect(306, 12, 8, 16, 2, fill=col("#3a3a44"), stroke=st, sw=sw))
    # skids
    o.append(path("M230,146 L222,176 M390,146 L398,176", stroke=col(OUT), sw=8))
    o.append(path("M190,178 L420,178 Q436,178 440,168", stroke=col(OUT), sw=10))
    if not silhouette:
        o.append(path("M190,178 L420,178 Q436,178 440,168", stroke="#9aa2b4", sw=4))
    d.add(group(o))
    return d.svg()


def rotor():
    d = Doc(480, 26)
    d.add(ellipse(240, 13, 236, 8, fill=d.lin([(0, "#3a3a44", 0.1), (0.5, "#3a3a44", 0.55), (1, "#3a3a44", 0.1)], 0, 0, 1, 0), stroke=None, sw=0))
    d.add(rect(16, 9, 448, 8, 4, fill="#3a3a44", stroke=OUT, sw=3))
    d.add(rect(222, 4, 36, 18, 6, fill="#5a6274", sw=3.5))
    return d.svg()


def bomb():
    d = Doc(60, 100)
    d.add(poly([(16, 6), (44, 6), (38, 26), (22, 26)], fill="#4a5264", sw=4))
    d.add(path("M30,6 v22", stroke=OUT, sw=3))
    d.add(ellipse(30, 58, 22, 38, fill=d.lin([(0, "#6a7284"), (0.5, "#3a4050"), (1, "#23262f")], 0, 0, 1, 0), sw=4.5))
    d.add(rect(8, 46, 44, 8, 2, fill="#e0483d", stroke=None, sw=0))
    d.add(ellipse(30, 58, 22, 38, fill="none", sw=4.5))
    d.add(path("M20,34 Q18,56 22,80", stroke="#ffffff", sw=3, op=0.4))
    return d.svg()


def explosion():
    rnd = random.Random(3)
    d = Doc(300, 300)
    c = 150
    for (r1, r2, col, n, rot) in ((140, 96, "#ff5a2a", 12, 0), (116, 78, "#ff9a2e", 11, 14), (86, 58, "#ffd23a", 10, 5), (52, 36, "#fff6c0", 9, 20)):
        pts = []
        for i in range(n * 2):
            r = (r1 if i % 2 == 0 else r2) * rnd.uniform(0.9, 1.05)
            a = math.radians(rot + i * 180.0 / n)
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        d.add(poly(pts, fill=col, sw=5 if col == "#ff5a2a" else 0, stroke=OUT if col == "#ff5a2a" else None))
    for (x, y, r) in ((90, 70, 26), (214, 86, 22), (70, 200, 20), (226, 214, 24), (150, 40, 18)):
        d.add(circle(x, y, r, fill="#5a4a5a", sw=4, op=0.85))
        d.add(circle(x - r * 0.3, y - r * 0.3, r * 0.4, fill="#8a7a8a", stroke=None, sw=0, op=0.85))
    return d.svg()


def generate(write, write_json):
    write("helicopter", "helicopter", helicopter())
    write("helicopter", "helicopter_silhouette", helicopter(silhouette=True))
    write("helicopter", "helicopter_rotor", rotor())
    write("helicopter", "bomb", bomb())
    write("helicopter", "explosion", explosion())
