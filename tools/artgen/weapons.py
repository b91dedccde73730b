"""The 35 weapons (one level each) and the 7 projectiles (one per tier)."""
import math
from svgkit import *

TIERS = ["#a7b0ba", "#4cc95c", "#3f8cf0", "#a55ee8", "#ff9a2e", "#f0433a", "#ffd23a"]
TIER_NAMES = ["grey", "green", "blue", "purple", "orange", "red", "gold"]

METAL = "#5a6273"
DARK = "#3a3e4b"
WOOD = "#a8652f"
POLY = "#3d4049"
WHITE = "#e6ebf2"
BRASS = "#d9a441"

SW = 4.5


def part(d, x, y, w, h, col, r=4, sw=SW):
    """A shaded rounded box: the workhorse of every gun."""
    g = d.lin([(0, shade(col, 0.28)), (0.55, col), (1, shade(col, -0.3))])
    return rect(x, y, w, h, r, fill=g, sw=sw)


def shp(d, pts, col, sw=SW, vertical=True):
    g = d.lin([(0, shade(col, 0.28)), (0.55, col), (1, shade(col, -0.3))]) if vertical else col
    return poly(pts, fill=g, sw=sw)


def glow(d, cx, cy, r, col, op=0.9):
    g = d.rad([(0, "#ffffff", op), (0.35, col, op * 0.8), (1, col, 0)])
    return circle(cx, cy, r, fill=g, stroke=None, sw=0)


def hl(x1, y1, x2, y2, w=3, op=0.45):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#ffffff" stroke-width="%g" stroke-linecap="round" opacity="%g"/>' % (x1, y1, x2, y2, w, op)


# ---------------------------------------------------------------- primitives

def w_rock(d, tc):
    pts = [(-42, 10), (-36, -18), (-12, -34), (18, -30), (40, -12), (44, 14), (26, 34), (-8, 38), (-34, 30)]
    out = [shp(d, pts, "#8d8a86", sw=5)]
    out.append(poly([(-30, -8), (-16, -24), (8, -26), (-6, -14)], fill="#ffffff", stroke=None, sw=0, op=0.3))
    out.append(path("M6,-6 L16,6 L12,18 M16,6 L28,4", stroke=OUT, sw=3))
    out.append(poly([(10, 28), (30, 22), (38, 8), (40, 16), (26, 34), (0, 37)], fill="#000000", stroke=None, sw=0, op=0.2))
    return group(out, "scale(1.05)")


def w_slingshot(d, tc, spiked=False):
    out = []
    wood = WOOD if not spiked else "#8a94a6"
    # fork drawn upright: handle down, prongs up; the whole sprite is turned later
    out.append(path("M-6,60 L-6,10 L-30,-40 M6,60 L6,10 L30,-40", stroke=OUT, sw=22))
    out.append(path("M-6,60 L-6,10 L-30,-40 M6,60 L6,10 L30,-40", stroke=wood, sw=13))
    out.append(rect(-12, 0, 24, 62, 8, fill=d.lin([(0, shade(wood, 0.25)), (1, shade(wood, -0.25))], 0, 0, 1, 0)))
    out.append(rect(-13, 22, 26, 10, 3, fill="#c23b3b" if not spiked else DARK, sw=3.5))
    out.append(rect(-13, 40, 26, 10, 3, fill="#c23b3b" if not spiked else DARK, sw=3.5))
    band = "#d96b3b" if not spiked else "#6b3bd9"
    out.append(path("M-30,-40 Q-10,-8 0,-14 Q10,-8 30,-40", stroke=OUT, sw=7))
    out.append(path("M-30,-40 Q-10,-8 0,-14 Q10,-8 30,-40", stroke=band, sw=3.5))
    out.append(ellipse(0, -14, 11, 8, fill="#7a4b2a", sw=4))
    out.append(circle(0, -22, 9, fill="#9b9893", sw=4))
    if spiked:
        out.insert(0, path("M0,56 Q-6,76 -34,84", stroke=OUT, sw=14))
        out.insert(1, path("M0,56 Q-6,76 -34,84", stroke="#5a6274", sw=7))
        for sx in (-30, 30):
            out.append(poly([(sx - 6, -40), (sx, -58), (sx + 6, -40)], fill="#c9ced6", sw=3.5))
        out.append(circle(0, 30, 5, fill=tc, sw=3))
    return group(out, "rotate(62) scale(0.95)")


def w_bow(d, tc):
    out = []
    out.append(path("M-8,-66 Q40,0 -8,66", stroke=OUT, sw=15))
    out.append(path("M-8,-66 Q40,0 -8,66", stroke=WOOD, sw=8))
    out.append(path("M-8,-66 Q40,0 -8,66", stroke="#ffffff", sw=2, op=0.35))
    out.append(path("M-8,-66 L-8,66", stroke="#efe6d0", sw=2.5))
    out.append(rect(8, -12, 12, 24, 4, fill="#5b3b2a", sw=4))
    # arrow
    out.append(path("M-30,0 L60,0", stroke=OUT, sw=8))
    out.append(path("M-30,0 L60,0", stroke="#c9a46a", sw=4))
    out.append(poly([(58, -9), (76, 0), (58, 9)], fill="#c9ced6", sw=4))
    out.append(poly([(-34, 0), (-46, -10), (-28, -10), (-20, 0), (-28, 10), (-46, 10)], fill="#e0483d", sw=3.5))
    return group(out, "translate(-6,0)")


def w_crossbow(d, tc, heavy=False):
    out = []
    body = WOOD if not heavy else METAL
    out.append(shp(d, [(-74, 4), (-40, -4), (40, -6), (52, -2), (52, 6), (-30, 8), (-50, 22), (-74, 20)], body))
    out.append(shp(d, [(-20, 6), (-8, 6), (-14, 30), (-28, 30)], DARK))
    # limbs seen from the side: a curved bow standing across the stock
    lim = "#6b4a2e" if not heavy else DARK
    out.append(path("M40,-2 Q22,-40 30,-56 M40,-2 Q22,36 30,52", stroke=OUT, sw=13))
    out.append(path("M40,-2 Q22,-40 30,-56 M40,-2 Q22,36 30,52", stroke=lim, sw=7))
    if heavy:
        out.append(path("M48,-2 Q34,-34 42,-48 M48,-2 Q34,30 42,44", stroke=OUT, sw=11))
        out.append(path("M48,-2 Q34,-34 42,-48 M48,-2 Q34,30 42,44", stroke=tc, sw=5))
    out.append(path("M30,-56 L-10,-4 L30,52", stroke="#efe6d0", sw=2.5))
    out.append(path("M-14,-8 L66,-8", stroke=OUT, sw=7))
    out.append(path("M-14,-8 L66,-8", stroke="#c9a46a", sw=3))
    out.append(poly([(62, -14), (76, -8), (62, -2)], fill="#c9ced6", sw=3.5))
    if heavy:
        out.append(part(d, -34, -26, 40, 12, DARK, r=5))
        out.append(circle(8, -20, 6, fill="#7ad7ff", sw=3))
    return group(out)


# ---------------------------------------------------------------- firearms

def firearm(d, tc, p):
    """A side-view gun from a few parameters; pieces are drawn back to front."""
    out = []
    L = p.get("len", 120)
    x0 = -L / 2
    bx0, bx1 = x0 + p.get("stock_len", 0), x0 + p.get("stock_len", 0) + p.get("body", 50)
    by0, by1 = -14 * p.get("thick", 1), 8 * p.get("thick", 1)
    bcol = p.get("col", METAL)
    mx = x0 + L  # muzzle x
    # magazine (behind the body)
    mag = p.get("mag")
    mgx = p.get("mag_x", (bx0 + bx1) / 2 + 6)
    if mag == "box":
        out.append(shp(d, [(mgx - 8, by1 - 2), (mgx + 8, by1 - 2), (mgx + 10, by1 + 30), (mgx - 6, by1 + 30)], p.get("mag_col", DARK)))
    elif mag == "curved":
        out.append(path("M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" % (
            mgx - 9, by1 - 2, mgx + 9, by1 - 2, mgx + 12, by1 + 18, mgx + 22, by1 + 34,
            mgx + 6, by1 + 40, mgx - 2, by1 + 22, mgx - 9, by1 - 2), fill=d.lin([(0, shade(p.get("mag_col", DARK), .25)), (1, shade(p.get("mag_col", DARK), -.3))]), sw=SW))
    elif mag == "drum":
        out.append(circle(mgx, by1 + 18, 19, fill=d.rad([(0, shade(p.get("mag_col", DARK), .35)), (1, p.get("mag_col", DARK))], .4, .35, .7), sw=SW))
        out.append(circle(mgx, by1 + 18, 7, fill=shade(p.get("mag_col", DARK), -0.3), sw=3))
    # stock
    st = p.get("stock")
    if st:
        scol = WOOD if st == "wood" else p.get("stock_col", POLY)
        sy = p.get("stock_drop", 10)
        pts = [(bx0 + 4, by0 + 2), (x0, by0 + sy - 2), (x0 - 2, by1 + sy + 10), (x0 + 10, by1 + sy + 12), (bx0 + 4, by1 + 2)]
        out.append(shp(d, pts, scol))
        if st == "skeleton":
            out.append(poly([(x0 + 12, by0 + sy + 8), (bx0 - 8, by0 + 8), (bx0 - 8, by1 - 4), (x0 + 14, by1 + sy + 2)], fill=OUT, stroke=None, sw=0, op=0.85))
        else:
            out.append(hl(x0 + 4, by0 + sy + 2, bx0 - 2, by0 + 6))
    # grip
    gx = p.get("grip_x", bx0 + 10)
    gcol = p.get("grip_col", WOOD if p.get("wood_grip") else POLY)
    out.append(shp(d, [(gx, by1 - 4), (gx + 14, by1 - 4), (gx + 8, by1 + 26), (gx - 8, by1 + 26)], gcol))
    out.append(path("M%g,%g Q%g,%g %g,%g" % (gx + 16, by1, gx + 22, by1 + 14, gx + 30, by1), stroke=OUT, sw=4))
    # barrels
    n = p.get("barrels", 1)
    bt = p.get("barrel_t", 9)
    bcol2 = p.get("barrel_col", DARK)
    for i in range(n):
        yy = by0 + 3 + i * (bt + 1)
        out.append(part(d, bx1 - 6, yy, mx - bx1 + 6, bt, bcol2, r=3))
    if p.get("muzzle"):
        out.append(part(d, mx - 12, by0 + 1, 16, bt * n + 5, DARK, r=3))
    # under-barrel tube / handguard / pump
    if p.get("tube"):
        out.append(part(d, bx1 - 4, by0 + 4 + bt * n, (mx - bx1) * 0.85, 8, bcol2, r=3))
    if p.get("handguard"):
        hc = WOOD if p["handguard"] == "wood" else p["handguard"]
        out.append(part(d, bx1 - 4, by0 + 2 + bt * n - 2, (mx - bx1) * 0.5, 14, hc, r=5))
    if p.get("pump"):
        out.append(part(d, bx1 + (mx - bx1) * 0.3, by0 + 2 + bt * n, (mx - bx1) * 0.32, 14, p["pump"], r=5))
        for k in range(3):
            xx = bx1 + (mx - bx1) * 0.36 + k * 7
            out.append(path("M%g,%g v8" % (xx, by0 + 5 + bt * n), stroke=OUT, sw=2.5))
    # receiver
    out.append(part(d, bx0, by0, bx1 - bx0, by1 - by0, bcol, r=6))
    out.append(hl(bx0 + 6, by0 + 4, bx1 - 8, by0 + 4))
    if p.get("cylinder"):
        cx = bx1 - 14
        out.append(part(d, cx - 14, by0 - 2, 28, by1 - by0 + 4, shade(bcol, .1), r=7))
        for k in range(3):
            out.append(path("M%g,%g v%g" % (cx - 7 + k * 7, by0 + 2, by1 - by0 - 4), stroke=OUT, sw=2.5, op=0.7))
    # tier stripe on the receiver: the weapon's own rim colour
    out.append(rect(bx0 + 6, by1 - 7, bx1 - bx0 - 12, 4, 2, fill=tc, stroke=None, sw=0))
    # top: carry handle or scope
    sc = p.get("scope")
    if sc == "red":
        out.append(part(d, bx0 + 14, by0 - 14, 22, 12, DARK, r=4))
        out.append(circle(bx0 + 34, by0 - 8, 4, fill="#ff4b4b", sw=2.5))
    elif sc == "long":
        sx0 = bx0 + p.get("scope_off", 0)
        out.append(part(d, sx0 + 6, by0 - 8, 10, 8, DARK, r=2))
        out.append(part(d, sx0 + 36, by0 - 8, 10, 8, DARK, r=2))
        out.append(part(d, sx0 - 4, by0 - 24, 62, 16, POLY, r=7))
        out.append(ellipse(sx0 + 57, by0 - 16, 4, 8, fill="#7ad7ff", sw=3))
        out.append(hl(sx0 + 2, by0 - 20, sx0 + 50, by0 - 20, 2.5))
    if p.get("handle"):
        out.append(path("M%g,%g v-12 h%g v12" % (bx0 + 10, by0, bx1 - bx0 - 24), stroke=OUT, sw=9))
        out.append(path("M%g,%g v-12 h%g v12" % (bx0 + 10, by0, bx1 - bx0 - 24), stroke=bcol, sw=4))
    if p.get("sight", True):
        out.append(rect(mx - 10, by0 - 6, 5, 7, 1, fill=DARK, sw=2.5))
    if p.get("bipod"):
        bxp = mx - 30
        out.append(path("M%g,%g l-12,34 M%g,%g l12,34" % (bxp, by1 - 2, bxp, by1 - 2), stroke=OUT, sw=7))
        out.append(path("M%g,%g l-12,34 M%g,%g l12,34" % (bxp, by1 - 2, bxp, by1 - 2), stroke=METAL, sw=3))
    if p.get("belt"):
        for k in range(5):
            out.append(rect(bx0 + 8 + k * 8, by1 + 4 + k * 5, 7, 14, 2, fill=BRASS, sw=2.5))
    return group(out)


def gatling(d, tc, barrels=6, big=1.0, col=METAL, twin=False):
    out = []
    s = big
    # ammo box
    out.append(part(d, -70 * s, 6 * s, 34 * s, 30 * s, "#5b6b3a", r=4))
    for k in range(5):
        out.append(rect((-40 + k * 7) * s, (14 + k * 3) * s, 6 * s, 13 * s, 2, fill=BRASS, sw=2.5))
    out.append(part(d, -56 * s, -20 * s, 50 * s, 30 * s, col, r=8))
    out.append(shp(d, [(-50 * s, 8 * s), (-36 * s, 8 * s), (-40 * s, 32 * s), (-54 * s, 32 * s)], POLY))
    out.append(rect(-48 * s, -30 * s, 30 * s, 8 * s, 3, fill=DARK, sw=3.5))
    # barrel cluster
    bt = 30 * s / barrels * 1.6
    for i in range(barrels):
        yy = -18 * s + i * (28 * s / max(1, barrels - 1)) - bt / 2 + 2
        out.append(part(d, -8 * s, yy, 80 * s, bt, DARK if i % 2 else shade(DARK, .15), r=2, sw=3))
    for xx in (4, 44, 70):
        out.append(part(d, xx * s, -24 * s, 8 * s, 40 * s, col, r=3))
    out.append(rect(-50 * s, 2 * s, 40 * s, 4 * s, 2, fill=tc, stroke=None, sw=0))
    g = group(out)
    if twin:
        return group([group([g], "translate(0,-14) scale(0.82)"), group([g], "translate(4,20) scale(0.82)")])
    return g


# ---------------------------------------------------------------- launchers

def launcher(d, tc, kind):
    out = []
    if kind == "grenade":
        out.append(shp(d, [(-70, -4), (-34, -10), (-34, 10), (-66, 22)], POLY))
        out.append(part(d, -40, -16, 40, 26, METAL, r=6))
        out.append(circle(-14, 0, 20, fill=d.rad([(0, shade(DARK, .4)), (1, DARK)], .4, .35, .7), sw=SW))
        for a in range(6):
            ang = math.radians(a * 60)
            out.append(circle(-14 + 11 * math.cos(ang), 11 * math.sin(ang), 4, fill="#8bc34a", sw=2.5))
        out.append(part(d, 2, -16, 64, 22, "#6d7d3a", r=6))
        out.append(part(d, 60, -19, 12, 28, DARK, r=4))
        out.append(shp(d, [(-30, 8), (-18, 8), (-24, 32), (-36, 32)], POLY))
        out.append(rect(10, -14, 40, 4, 2, fill=tc, stroke=None, sw=0))
    elif kind in ("bazooka", "rpg"):
        tube = "#6d7d3a" if kind == "bazooka" else "#7b5a3a"
        out.append(part(d, -76, -14, 120, 26, tube, r=10))
        out.append(part(d, -80, -18, 16, 34, DARK, r=5))
        out.append(part(d, 34, -18, 14, 34, DARK, r=5))
        out.append(shp(d, [(-30, 10), (-16, 10), (-22, 36), (-36, 36)], POLY))
        out.append(shp(d, [(0, 10), (12, 10), (8, 30), (-4, 30)], POLY))
        out.append(part(d, -24, -32, 24, 14, DARK, r=4))
        out.append(circle(-2, -25, 5, fill="#7ad7ff", sw=2.5))
        out.append(rect(-60, -2, 90, 4, 2, fill=tc, stroke=None, sw=0))
        if kind == "rpg":
            out.append(shp(d, [(46, -12), (62, -16), (84, 0), (84, 2), (62, 16), (46, 12)], "#7a8c3e"))
            out.append(path("M64,-14 L64,14", stroke=OUT, sw=3))
        else:
            out.append(path("M48,-10 Q72,-2 48,12", fill="#ffb43a", stroke=OUT, sw=3.5, op=0.9))
    elif kind == "twin":
        for yy, c in ((-26, "#6a4a8e"), (4, "#5a3a7e")):
            out.append(part(d, -70, yy, 126, 24, c, r=10))
            out.append(shp(d, [(56, yy + 2), (70, yy + 2), (84, yy + 12), (70, yy + 22), (56, yy + 22)], "#e8443a"))
        out.append(part(d, -30, -32, 40, 64, METAL, r=8))
        out.append(shp(d, [(-20, 28), (-6, 28), (-12, 48), (-26, 48)], POLY))
        out.append(rect(-26, -4, 32, 5, 2, fill=tc, stroke=None, sw=0))
        out.append(part(d, -20, -46, 24, 14, DARK, r=4))
        out.append(circle(2, -39, 5, fill="#ff5b5b", sw=2.5))
    elif kind == "pod":
        out.append(part(d, -64, -36, 118, 72, "#4a3a66", r=12))
        for i in range(2):
            for j in range(2):
                cx, cy = 44, -16 + i * 32
                out.append(circle(cx + j * 0, cy, 13, fill=DARK, sw=4))
                out.append(path("M%g,%g l14,-8 l8,8 l-8,8 Z" % (cx - 2, cy), fill="#ff5b3a", stroke=OUT, sw=3))
        out.append(part(d, -58, -30, 8, 60, METAL, r=3))
        out.append(rect(-44, -28, 72, 6, 3, fill=tc, stroke=None, sw=0))
        out.append(rect(-44, 22, 72, 6, 3, fill=tc, stroke=None, sw=0))
        out.append(shp(d, [(-30, 34), (-14, 34), (-20, 56), (-36, 56)], POLY))
        out.append(part(d, -20, -52, 36, 16, DARK, r=5))
        out.append(circle(12, -44, 5, fill="#ff5b5b", sw=2.5))
        out.append(hl(-56, -30, 40, -30, 3, 0.35))
    return group(out)


# ---------------------------------------------------------------- energy weapons

def energy(d, tc, p):
    """Sleek sci-fi bodies with glowing parts: lasers, plasma and beyond."""
    out = []
    L = p.get("len", 110)
    ec = p["energy"]
    bcol = p.get("col", WHITE)
    acc = p.get("acc", DARK)
    x0 = -L / 2
    x1 = L / 2
    th = p.get("thick", 1.0)
    top, bot = -18 * th, 12 * th
    glows = []
    # back/tank
    if p.get("tank"):
        out.append(part(d, x0 - 4, top - 18, 34, 26, acc, r=12))
        out.append(rect(x0 + 2, top - 13, 22, 14, 7, fill=d.lin([(0, "#ffffff"), (1, ec)]), sw=3))
    # grip
    gx = x0 + L * p.get("grip_at", 0.22)
    out.append(shp(d, [(gx, bot - 4), (gx + 16, bot - 4), (gx + 8, bot + 26), (gx - 8, bot + 26)], acc))
    # stock
    if p.get("stock"):
        out.append(shp(d, [(x0 + 10, top + 4), (x0 - 16, top + 10), (x0 - 16, bot + 14), (x0 + 10, bot)], acc))
    # body: a wedge that tapers to the emitter
    body = "M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" % (
        x0, top + 6, x1 - 28, top, x1 - 10, top + 2, x1 - 8, (top + bot) / 2,
        x1 - 28, bot, x0 + 4, bot + 4, x0, top + 6)
    out.append(path(body, fill=d.lin([(0, shade(bcol, .35)), (0.5, bcol), (1, shade(bcol, -.35))]), sw=SW))
    out.append(path("M%g,%g L%g,%g" % (x0 + 8, top + 8, x1 - 30, top + 4), stroke="#ffffff", sw=3, op=0.6))
    # accent panel with tier colour
    out.append(rect(x0 + 12, bot - 10, L * 0.45, 5, 2.5, fill=tc, stroke=None, sw=0))
    # glowing tube or cells
    if p.get("tube"):
        tx0, tw = x0 + L * 0.28, L * 0.42
        out.append(rect(tx0, top - 8, tw, 16, 8, fill=d.lin([(0, "#ffffff"), (0.4, ec), (1, shade(ec, -.3))]), sw=3.5))
        glows.append(("rect", tx0, top - 8, tw, 16))
    cells = p.get("cells", 0)
    for k in range(cells):
        cx = x0 + L * 0.3 + k * 11
        out.append(rect(cx, top + 6, 7, 12, 2, fill=ec, sw=2.5))
    # coils around the barrel
    for k in range(p.get("coils", 0)):
        cx = x1 - 20 - k * 12
        out.append(rect(cx - 3, top - 6, 7, bot - top + 12, 3, fill=d.lin([(0, shade(BRASS, .3)), (1, shade(BRASS, -.3))]), sw=3))
    # long barrel / rails
    if p.get("rails"):
        out.append(part(d, x1 - 24, top - 2, 46, 8, acc, r=3))
        out.append(part(d, x1 - 24, bot - 8, 46, 8, acc, r=3))
        out.append(path("M%g,%g L%g,%g L%g,%g L%g,%g" % (x1 - 20, top + 8, x1 - 6, bot - 10, x1 + 6, top + 8, x1 + 18, bot - 10), stroke="#ffffff", sw=2.5))
        out.append(path("M%g,%g L%g,%g" % (x1 - 20, (top + bot) / 2, x1 + 20, (top + bot) / 2), stroke=ec, sw=5, op=0.8))
        glows.append(("pt", x1 + 16, (top + bot) / 2, 20))
    if p.get("barrel"):
        bl = p["barrel"]
        out.append(part(d, x1 - 14, top + 6, bl, 10, acc, r=4))
    # emitter
    ex = x1 - 6 + p.get("barrel", 0)
    if p.get("orb"):
        r = p["orb"]
        out.append(path("M%g,%g Q%g,%g %g,%g M%g,%g Q%g,%g %g,%g" % (
            x1 - 18, top + 2, x1 + r, top - r, x1 + r * 1.6, top - 2,
            x1 - 18, bot - 2, x1 + r, bot + r, x1 + r * 1.6, bot + 2), stroke=OUT, sw=10))
        out.append(path("M%g,%g Q%g,%g %g,%g M%g,%g Q%g,%g %g,%g" % (
            x1 - 18, top + 2, x1 + r, top - r, x1 + r * 1.6, top - 2,
            x1 - 18, bot - 2, x1 + r, bot + r, x1 + r * 1.6, bot + 2), stroke=BRASS, sw=4.5))
        glows.append(("pt", x1 + r * 0.8, (top + bot) / 2, r * 1.9))
        out.append(circle(x1 + r * 0.8, (top + bot) / 2, r, fill=d.rad([(0, "#ffffff"), (0.5, ec), (1, shade(ec, -.25))], .4, .35, .65), sw=3.5))
    else:
        out.append(part(d, ex - 6, top + 2, 12, bot - top - 4, acc, r=4))
        out.append(circle(ex + 6, (top + bot) / 2, 6 * th, fill="#ffffff", sw=3))
        glows.append(("pt", ex + 8, (top + bot) / 2, 16 * th))
    if p.get("fins"):
        out.append(shp(d, [(x0 + 20, top + 2), (x0 + 44, top - 22), (x0 + 62, top - 22), (x0 + 50, top + 1)], tc))
        out.append(shp(d, [(x0 + 20, bot - 2), (x0 + 40, bot + 18), (x0 + 56, bot + 18), (x0 + 48, bot)], tc))
    if p.get("crystal"):
        cx, cy = x0 + L * 0.46, (top + bot) / 2
        out.append(poly([(cx, cy - 16), (cx + 10, cy), (cx, cy + 16), (cx - 10, cy)], fill=d.lin([(0, "#ffffff"), (1, ec)]), sw=3.5))
        glows.append(("pt", cx, cy, 22))
    if p.get("rings"):
        for k in range(p["rings"]):
            rx = x1 - 30 - k * 16
            out.append(ellipse(rx, (top + bot) / 2, 6, (bot - top) / 2 + 10, fill="none", stroke=OUT, sw=8))
            out.append(ellipse(rx, (top + bot) / 2, 6, (bot - top) / 2 + 10, fill="none", stroke=ec, sw=3.5))
    if p.get("spark"):
        out.append(path("M%g,%g l8,-6 l4,8 l8,-8" % (x1 + 4, top - 4), stroke="#ffffff", sw=3))
        out.append(path("M%g,%g l10,4 l2,8 l10,2" % (x1 + 2, bot + 2), stroke=ec, sw=3))
    pre = []
    for g in glows:
        if g[0] == "pt":
            pre.append(glow(d, g[1], g[2], g[3], ec, 0.75))
        else:
            pre.append(rect(g[1] - 4, g[2] - 4, g[3] + 8, g[4] + 8, 10, fill=ec, stroke=None, sw=0, op=0.35))
    return group(pre + out + [glow(d, gg[1], gg[2], gg[3] * 0.6, ec, 0.6) for gg in glows if gg[0] == "pt"])


# ---------------------------------------------------------------- catalogue

def catalogue():
    """(name, tier, draw function, size factor) for the 35 levels."""
    E = energy
    L = []
    L.append(lambda d, t: w_rock(d, t))
    L.append(lambda d, t: w_slingshot(d, t))
    L.append(lambda d, t: w_slingshot(d, t, spiked=True))
    L.append(lambda d, t: w_bow(d, t))
    L.append(lambda d, t: w_crossbow(d, t, heavy=True))
    # tier 2: pistols and rifles
    L.append(lambda d, t: firearm(d, t, dict(len=84, body=48, barrel_t=9, grip_x=-30, col="#6a7384")))
    L.append(lambda d, t: firearm(d, t, dict(len=100, body=40, barrel_t=8, grip_x=-40, cylinder=True, wood_grip=True, col="#7e8796")))
    L.append(lambda d, t: firearm(d, t, dict(len=96, body=58, barrel_t=8, grip_x=-22, mag="box", mag_x=-16, stock="skeleton", stock_len=10, col=POLY)))
    L.append(lambda d, t: firearm(d, t, dict(len=140, body=50, stock="wood", stock_len=34, mag="curved", handguard="wood", barrel_t=7, col=METAL, grip_x=-30)))
    L.append(lambda d, t: firearm(d, t, dict(len=156, body=44, stock="wood", stock_len=40, scope="long", scope_off=0, bipod=True, barrel_t=6, col="#4e6b4a", mag="box", grip_x=-30, muzzle=True)))
    # tier 3: shotguns and machine guns
    L.append(lambda d, t: firearm(d, t, dict(len=110, body=30, stock="wood", stock_len=30, barrels=2, barrel_t=9, col="#6a7384", grip_x=-38, sight=False)))
    L.append(lambda d, t: firearm(d, t, dict(len=150, body=40, stock="wood", stock_len=38, tube=True, pump=WOOD, barrel_t=9, col=METAL, grip_x=-34)))
    L.append(lambda d, t: firearm(d, t, dict(len=146, body=52, stock="metal", stock_len=30, mag="box", scope="red", barrel_t=10, tube=True, col=POLY, grip_x=-30, muzzle=True)))
    L.append(lambda d, t: firearm(d, t, dict(len=148, body=56, stock="metal", stock_len=30, mag="drum", mag_col="#3f6fb8", scope="red", barrel_t=11, col="#364a6e", grip_x=-30, muzzle=True, thick=1.15)))
    L.append(lambda d, t: gatling(d, t, barrels=6, big=1.0, col="#3d5a8c"))
    # tier 4: rockets
    L.append(lambda d, t: launcher(d, t, "grenade"))
    L.append(lambda d, t: launcher(d, t, "bazooka"))
    L.append(lambda d, t: launcher(d, t, "rpg"))
    L.append(lambda d, t: launcher(d, t, "twin"))
    L.append(lambda d, t: launcher(d, t, "pod"))
    # tier 5: lasers
    L.append(lambda d, t: E(d, t, dict(len=84, energy="#ff7a1a", col=WHITE, acc="#4a4f5c", cells=2)))
    L.append(lambda d, t: E(d, t, dict(len=128, energy="#ff7a1a", col=WHITE, acc="#4a4f5c", cells=3, stock=True, barrel=14)))
    L.append(lambda d, t: E(d, t, dict(len=150, energy="#ff7a1a", col="#f4e0c8", acc="#4a4f5c", cells=4, stock=True, barrel=22, thick=0.9, fins=True)))
    L.append(lambda d, t: E(d, t, dict(len=130, energy="#ff7a1a", col=WHITE, acc="#5a3a22", coils=3, stock=True, thick=1.2)))
    L.append(lambda d, t: E(d, t, dict(len=140, energy="#ffb020", col="#ffe2b8", acc="#4a4f5c", rings=3, stock=True, thick=1.3, cells=3)))
    # tier 6: plasma
    L.append(lambda d, t: E(d, t, dict(len=90, energy="#ff3a6a", col="#d8dbe8", acc="#3a2a40", tube=True, thick=1.1)))
    L.append(lambda d, t: E(d, t, dict(len=132, energy="#ff3a6a", col="#d8dbe8", acc="#3a2a40", tube=True, stock=True, barrel=12)))
    L.append(lambda d, t: E(d, t, dict(len=130, energy="#ff2a4a", col="#9aa0b8", acc="#3a2a40", tube=True, stock=True, thick=1.35, coils=2)))
    L.append(lambda d, t: E(d, t, dict(len=144, energy="#ff2a4a", col="#e4c8d0", acc="#3a2a40", tube=True, stock=True, thick=1.4, rings=2, fins=True)))
    L.append(lambda d, t: E(d, t, dict(len=136, energy="#ff5a2a", col="#c8ccd8", acc="#3a2a40", tank=True, tube=True, thick=1.3, coils=3, spark=True)))
    # tier 7: the golden sci-fi end of the line
    L.append(lambda d, t: E(d, t, dict(len=120, energy="#5ae8ff", col="#f5e1a0", acc="#4a3a22", coils=4, spark=True, thick=1.2)))
    L.append(lambda d, t: E(d, t, dict(len=150, energy="#5ae8ff", col="#f5d470", acc="#3a3a4a", rails=True, stock=True, thick=1.2, cells=4)))
    L.append(lambda d, t: E(d, t, dict(len=120, energy="#b45aff", col="#f5d470", acc="#3a2a4a", orb=16, stock=True, thick=1.3, crystal=True)))
    L.append(lambda d, t: E(d, t, dict(len=146, energy="#ffffff", col="#ffd54a", acc="#3a2a4a", rings=3, stock=True, thick=1.45, crystal=True, fins=True)))
    L.append(lambda d, t: E(d, t, dict(len=150, energy="#ff5af0", col="#ffdf5a", acc="#5a2a6a", orb=20, stock=True, thick=1.5, crystal=True, fins=True, coils=2, spark=True)))
    return L


# Per-level drawing scale so small guns still fill their tile and big ones stay inside it.
SIZES = [1.0, 1.0, 1.0, 1.0, 1.0,
         1.5, 1.38, 1.38, 1.08, 0.98,
         1.25, 1.0, 1.02, 1.0, 1.05,
         1.08, 1.0, 1.0, 0.95, 0.98,
         1.38, 0.96, 0.85, 0.95, 0.9,
         1.38, 0.94, 0.92, 0.86, 0.9,
         1.0, 0.84, 0.84, 0.84, 0.74]
# energy weapons carry their emitters far forward: pull them back to the middle
SHIFT = {lv: -8 for lv in range(21, 36)}
SHIFT.update({33: -16, 35: -18, 32: -10, 24: -2, 25: 0, 28: 0, 29: -2, 34: -4})


def weapon_svg(level):
    tier = (level - 1) // 5
    tc = TIERS[tier]
    d = Doc(170, 170)
    draw = catalogue()[level - 1]
    # glow that gets brighter and larger up the tiers: the "rim" a player reads at a glance
    gr = 64 + tier * 3
    d.add(circle(85, 88, min(gr, 80), fill=d.rad([(0, tc, 0.7 + 0.03 * tier), (0.6, tc, 0.36), (1, tc, 0)]), stroke=None, sw=0))
    if tier >= 4:
        rays = []
        for k in range(12):
            a = math.radians(k * 30 + 15)
            rays.append(poly([(85, 88), (85 + 76 * math.cos(a - 0.08), 88 + 76 * math.sin(a - 0.08)),
                              (85 + 76 * math.cos(a + 0.08), 88 + 76 * math.sin(a + 0.08))], fill=tc, stroke=None, sw=0))
        d.add(group(rays, op=0.18 + 0.05 * (tier - 4)))
    size = SIZES[level - 1]
    rot = -24 if level > 1 else 0
    d.add(group([draw(d, tc)], "translate(85,92) rotate(%g) scale(%g) translate(%g,0)" % (rot, size, SHIFT.get(level, 0))))
    # level badge
    d.add(circle(24, 24, 19, fill=d.lin([(0, shade(tc, .3)), (1, shade(tc, -.25))]), sw=4))
    d.add(text(24, 32.5, str(level), 23 if level < 10 else 20, sw=5))
    return d.svg()


# ---------------------------------------------------------------- projectiles

def projectile_svg(tier):
    tc = TIERS[tier]
    if tier == 0:
        d = Doc(40, 40)
        d.add(poly([(6, 20), (10, 8), (24, 5), (34, 14), (33, 28), (20, 35), (9, 31)], fill=d.lin([(0, "#b8b4ae"), (1, "#6d6a66")]), sw=3.5))
        d.add(poly([(12, 12), (22, 9), (16, 16)], fill="#ffffff", stroke=None, sw=0, op=0.4))
    elif tier == 1:
        d = Doc(56, 24)
        d.add(path("M4,12 L12,4 L40,4 Q54,12 40,20 L12,20 Z", fill=d.lin([(0, "#fff0b0"), (1, "#c9922e")]), sw=3.5))
        d.add(rect(10, 4, 6, 16, 1, fill="#b07a2a", sw=2.5))
    elif tier == 2:
        d = Doc(48, 30)
        d.add(rect(4, 4, 30, 22, 4, fill=d.lin([(0, "#ff8a7a"), (1, "#b8281e")]), sw=3.5))
        d.add(rect(32, 3, 12, 24, 3, fill=d.lin([(0, "#ffe08a"), (1, "#b8862a")]), sw=3.5))
        d.add(hl(8, 9, 30, 9, 2.5))
    elif tier == 3:
        d = Doc(98, 40)
        d.add(path("M4,20 L20,8 L20,32 Z", fill="#ffb43a", stroke=None, sw=0, op=0.9))
        d.add(path("M2,20 L14,12 L14,28 Z", fill="#fff0a0", stroke=None, sw=0))
        d.add(poly([(18, 8), (30, 12), (30, 28), (18, 32)], fill="#5a6b3a", sw=3.5))
        d.add(rect(28, 11, 44, 18, 4, fill=d.lin([(0, "#a8b870"), (1, "#4e5e2a")]), sw=3.5))
        d.add(path("M70,11 Q94,20 70,29 Z", fill=d.lin([(0, "#ff8a6a"), (1, "#c0281e")]), sw=3.5))
        d.add(rect(40, 11, 6, 18, 1, fill=tc, stroke=None, sw=0))
    elif tier == 4:
        d = Doc(90, 30)
        d.add(rect(4, 6, 82, 18, 9, fill="#ff7a1a", stroke=None, sw=0, op=0.35, extra='filter="%s"' % d.blur(3)))
        d.add(rect(8, 9, 74, 12, 6, fill=d.lin([(0, "#ffffff"), (0.5, "#ffc070"), (1, "#ff7a1a")]), stroke="#b84a0a", sw=2.5))
        d.add(rect(16, 13, 58, 4, 2, fill="#ffffff", stroke=None, sw=0))
    elif tier == 5:
        d = Doc(60, 60)
        d.add(circle(30, 30, 27, fill=d.rad([(0, "#ffffff", 1), (0.3, "#ff8aa8", 0.95), (0.7, "#ff2a4a", 0.6), (1, "#ff2a4a", 0)]), stroke=None, sw=0))
        d.add(circle(30, 30, 12, fill="#ffffff", stroke="#ff5a7a", sw=3))
    else:
        d = Doc(72, 72)
        d.add(circle(36, 36, 34, fill=d.rad([(0, "#ffffff", 1), (0.3, "#9af4ff", 0.9), (0.7, "#5ae8ff", 0.5), (1, "#5ae8ff", 0)]), stroke=None, sw=0))
        d.add(circle(36, 36, 15, fill=d.rad([(0, "#ffffff"), (1, "#ffe27a")]), stroke="#d99a1a", sw=3))
        for k in range(4):
            a = math.radians(k * 90 + 45)
            d.add(path("M%g,%g L%g,%g" % (36 + 18 * math.cos(a), 36 + 18 * math.sin(a), 36 + 30 * math.cos(a), 36 + 30 * math.sin(a)), stroke="#ffffff", sw=3))
    return d.svg()


PROJECTILE_NAMES = ["stone", "bullet", "shell", "rocket", "laser bolt", "plasma ball", "energy orb"]
