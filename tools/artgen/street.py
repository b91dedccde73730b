"""The street at dusk (upper half of the screen) and the yard behind the board (lower half)."""
import math
import random
from svgkit import *

SIDEWALK_TOP = 648
ROAD_TOP = 712
ROAD_BOTTOM = 928


def house_silhouette(x, base, w, h, roof, col):
    return poly([(x, base), (x, base - h), (x + w / 2, base - h - roof), (x + w, base - h), (x + w, base)], fill=col, stroke=None, sw=0)


def crescent(cx, cy, r, dx, dy, r_bite):
    """The part of the circle (cx, cy, r) outside the bite (cx + dx, cy + dy, r_bite), as one path."""
    d = math.hypot(dx, dy)
    a = (r * r - r_bite * r_bite + d * d) / (2 * d)
    h = math.sqrt(r * r - a * a)
    ux, uy = dx / d, dy / d
    mx, my = cx + a * ux, cy + a * uy
    p1 = (mx - h * uy, my + h * ux)
    p2 = (mx + h * uy, my - h * ux)
    return "M%.2f,%.2f A%g,%g 0 1,1 %.2f,%.2f A%g,%g 0 0,0 %.2f,%.2f Z" % (
        p1[0], p1[1], r, r, p2[0], p2[1], r_bite, r_bite, p1[0], p1[1])


def street():
    rnd = random.Random(7)
    d = Doc(1080, 960)
    sky = d.lin([(0, "#23163f"), (0.3, "#4a2a6a"), (0.55, "#9a4a7a"), (0.75, "#e0706a"), (0.9, "#ffa85a"), (1, "#ffc870")])
    d.add(rect(0, 0, 1080, 620, 0, fill=sky, stroke=None, sw=0))
    for _ in range(40):
        x, y = rnd.uniform(0, 1080), rnd.uniform(0, 260)
        d.add(circle(x, y, rnd.uniform(1.2, 2.8), fill="#fff6e0", stroke=None, sw=0, op=rnd.uniform(0.3, 0.9)))
    # the moon, in the sky on the right: the top bar covers the top 130 px, the earning label the
    # left under it and the openers the row at 155-265, so it hangs below them, between the sun
    # and the vulture on the pole at the right
    d.add(group([path(crescent(0, 0, 42, 18, -12, 40), fill="#fff3d6", stroke=None, sw=0, op=0.95)],
                transform="translate(790 322)", extra='id="moon"'))
    # sun sinking behind the far roofs
    d.add(circle(760, 560, 230, fill=d.rad([(0, "#ffe27a", 0.8), (0.4, "#ff9a4a", 0.35), (1, "#ff7a4a", 0)]), stroke=None, sw=0))
    d.add(circle(760, 560, 104, fill=d.lin([(0, "#fff2a0"), (1, "#ff9a3a")]), stroke=None, sw=0))
    # flat clouds
    for (cx, cy, s, c) in ((330, 250, 1.0, "#b8608a"), (880, 190, 0.8, "#a0507e"), (560, 380, 1.2, "#e88a7a"), (80, 420, 0.9, "#d87a7a")):
        d.add(path("M%g,%g q%g,-%g %g,-%g q%g,-%g %g,%g q%g,-%g %g,%g z" % (
            cx - 110 * s, cy, 30 * s, 40 * s, 80 * s, 20 * s, 40 * s, 40 * s, 100 * s, 10 * s, 40 * s, 20 * s, 60 * s, 10 * s),
            fill=c, stroke=None, sw=0, op=0.8))
        d.add(rect(cx - 130 * s, cy - 6, 260 * s, 12, 6, fill=c, stroke=None, sw=0, op=0.8))
    # far row of houses and trees
    far = "#6a3a72"
    x = -20
    while x < 1100:
        w = rnd.uniform(90, 150)
        h = rnd.uniform(50, 90)
        d.add(house_silhouette(x, 600, w, h, rnd.uniform(30, 55), far))
        if rnd.random() < 0.6:
            d.add(rect(x + w * 0.3, 600 - h * 0.6, 10, 12, 1, fill="#ffb85a", stroke=None, sw=0, op=0.8))
        x += w + rnd.uniform(-10, 20)
        if rnd.random() < 0.5:
            d.add(circle(x, 600 - rnd.uniform(60, 90), rnd.uniform(28, 40), fill=far, stroke=None, sw=0))
            x += 40
    d.add(rect(0, 590, 1080, 40, 0, fill=far, stroke=None, sw=0))
    # near row: bigger dark houses with warm windows, trees and poles
    near = "#3e2450"
    x = 560
    while x < 1100:
        w = rnd.uniform(150, 200)
        h = rnd.uniform(100, 140)
        base = SIDEWALK_TOP + 4
        d.add(house_silhouette(x, base, w, h, rnd.uniform(50, 70), near))
        for k in range(2):
            wx = x + w * (0.2 + 0.4 * k)
            lit = rnd.random() < 0.7
            d.add(rect(wx, base - h + 30, 28, 30, 3, fill="#ffc86a" if lit else "#5a3a6a", stroke=None, sw=0))
            if lit:
                d.add(rect(wx - 14, base - h + 16, 56, 58, 20, fill="#ffc86a", stroke=None, sw=0, op=0.15))
        x += w + rnd.uniform(40, 70)
        d.add(circle(x - 25, base - 120, 46, fill="#35203f", stroke=None, sw=0))
        d.add(circle(x - 50, base - 90, 38, fill="#35203f", stroke=None, sw=0))
        d.add(rect(x - 30, base - 80, 10, 80, 0, fill="#35203f", stroke=None, sw=0))
    # wires between poles
    for px in (420, 1000):
        d.add(rect(px - 5, 430, 10, SIDEWALK_TOP - 430, 2, fill="#2e1c3a", stroke=None, sw=0))
        d.add(rect(px - 26, 446, 52, 6, 2, fill="#2e1c3a", stroke=None, sw=0))
    d.add(path("M-20,470 Q200,510 420,450 Q710,500 1000,450 Q1060,460 1100,470", stroke="#2e1c3a", sw=2.5))
    d.add(path("M-20,480 Q200,525 420,460 Q710,515 1000,460 Q1060,470 1100,482", stroke="#2e1c3a", sw=2))
    # sidewalk
    d.add(rect(0, SIDEWALK_TOP, 1080, ROAD_TOP - SIDEWALK_TOP, 0, fill=d.lin([(0, "#9a8aa0"), (1, "#7a6a86")]), stroke=None, sw=0))
    d.add(path("M0,%g H1080" % SIDEWALK_TOP, stroke=OUT, sw=4))
    for sx in range(40, 1080, 120):
        d.add(path("M%g,%g l-14,%g" % (sx, SIDEWALK_TOP + 4, ROAD_TOP - SIDEWALK_TOP - 14), stroke="#5e4e6a", sw=3))
    d.add(rect(0, ROAD_TOP - 14, 1080, 14, 0, fill="#b8a8b8", stroke=OUT, sw=4))      # curb
    # street lamp with its pool of light
    lx = 860
    d.add(ellipse(lx - 40, ROAD_TOP + 70, 190, 60, fill=d.rad([(0, "#ffd88a", 0.35), (1, "#ffd88a", 0)]), stroke=None, sw=0))
    d.add(circle(lx - 62, 452, 90, fill=d.rad([(0, "#ffe6a0", 0.6), (1, "#ffd88a", 0)]), stroke=None, sw=0))
    d.add(rect(lx - 7, 440, 14, ROAD_TOP - 440 - 10, 3, fill="#3a3048", sw=4))
    d.add(path("M%g,446 Q%g,420 %g,440" % (lx, lx - 30, lx - 62), stroke=OUT, sw=11))
    d.add(path("M%g,446 Q%g,420 %g,440" % (lx, lx - 30, lx - 62), stroke="#3a3048", sw=5))
    d.add(path("M%g,436 h36 l-8,16 h-20 Z" % (lx - 80), fill="#3a3048", sw=4))
    d.add(ellipse(lx - 62, 454, 12, 5, fill="#fff2c0", stroke=None, sw=0))
    # road
    d.add(rect(0, ROAD_TOP, 1080, ROAD_BOTTOM - ROAD_TOP, 0, fill=d.lin([(0, "#4a4058"), (0.5, "#3c3448"), (1, "#2e2838")]), stroke=None, sw=0))
    for sx in range(-40, 1100, 170):
        d.add(rect(sx, 816, 90, 10, 5, fill="#e0b85a", stroke=None, sw=0, op=0.75))
    for _ in range(10):
        cx, cy = rnd.uniform(0, 1080), rnd.uniform(ROAD_TOP + 20, ROAD_BOTTOM - 20)
        d.add(path("M%g,%g l%g,%g l%g,%g" % (cx, cy, rnd.uniform(10, 24), rnd.uniform(-6, 6), rnd.uniform(10, 24), rnd.uniform(-6, 6)), stroke="#262030", sw=2.5))
    d.add(ellipse(640, 880, 46, 14, fill="#2a2432", stroke="#201a28", sw=3))       # manhole
    d.add(path("M600,880 h80", stroke="#3a3246", sw=2))
    # the kerb and grass verge the yard fence stands on
    d.add(rect(0, ROAD_BOTTOM, 1080, 12, 0, fill="#a898a8", stroke=OUT, sw=4))
    d.add(rect(0, ROAD_BOTTOM + 12, 1080, 960 - ROAD_BOTTOM - 12, 0, fill="#3e5a3c", stroke=None, sw=0))
    return d.svg()


def board():
    rnd = random.Random(11)
    d = Doc(1080, 960)
    d.add(rect(0, 0, 1080, 960, 0, fill=d.lin([(0, "#4f7a44"), (1, "#39603a")]), stroke=None, sw=0))
    for k in range(9):                                                # mowed stripes
        d.add(rect(k * 120, 60, 60, 900, 0, fill="#ffffff", stroke=None, sw=0, op=0.04))
    # picket fence along the top edge
    d.add(rect(0, 20, 1080, 14, 0, fill="#c9a88a", stroke=OUT, sw=4))
    d.add(rect(0, 48, 1080, 14, 0, fill="#b8977a", stroke=OUT, sw=4))
    for x in range(0, 1100, 36):
        d.add(path("M%g,72 V6 l12,-10 l12,10 V72 Z" % (x + 4), fill=d.lin([(0, "#e8d0b0"), (1, "#b08a6a")]), sw=4))
    d.add(rect(0, 72, 1080, 20, 0, fill="#000000", stroke=None, sw=0, op=0.18))
    # soft dusk vignette so the tiles stand out in the middle
    d.add(rect(0, 0, 1080, 960, 0, fill=d.rad([(0, "#000000", 0), (0.7, "#000000", 0.05), (1, "#1a0a2a", 0.45)], 0.5, 0.45, 0.75), stroke=None, sw=0))
    # grass tufts, flowers and bushes at the edges
    for _ in range(60):
        x, y = rnd.uniform(10, 1070), rnd.uniform(100, 950)
        d.add(path("M%g,%g l-4,-12 M%g,%g l0,-14 M%g,%g l4,-12" % (x, y, x + 4, y, x + 8, y), stroke="#6a9a4a", sw=3, op=0.8))
    for (x, y, s) in ((-10, 260, 1.2), (1090, 420, 1.3), (-20, 900, 1.5), (1100, 930,1.4), (1040, 120, 0.9), (30, 560, 0.9)):
        for (dx, dy, r) in ((-30, 10, 50), (20, -20, 56), (60, 14, 44)):
            d.add(circle(x + dx * s, y + dy * s, r * s, fill=d.lin([(0, "#4f8a3e"), (1, "#2e5a2e")]), sw=5))
        for k in range(4):
            fx, fy = x + rnd.uniform(-60, 60) * s, y + rnd.uniform(-40, 20) * s
            col = rnd.choice(["#ff8ab0", "#ffd24a", "#ffffff", "#c88aff"])
            d.add(circle(fx, fy, 7, fill=col, sw=3))
            d.add(circle(fx, fy, 2.5, fill="#ffb43a", stroke=None, sw=0))
    # stepping stones leading to the buy button area
    for (x, y) in ((540, 790), (500, 850), (560, 905)):
        d.add(ellipse(x, y, 46, 20, fill=d.lin([(0, "#a898a0"), (1, "#7a6a78")]), sw=4, op=0.9))
    return d.svg()


def generate(write, write_json):
    write("street", "background_street", street())
    write("street", "board_background", board())
