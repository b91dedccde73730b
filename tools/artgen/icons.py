"""Small icons; their drawing routines are reused by the bigger UI pieces."""
import math
from svgkit import *


def coin(d, cx, cy, r, sw=None):
    sw = sw or max(2.5, r * 0.11)
    o = [circle(cx, cy + r * 0.08, r, fill="#b8730e", sw=sw),
         circle(cx, cy, r, fill=d.lin([(0, "#fff3a0"), (0.45, "#ffcf2e"), (1, "#e08a0e")]), sw=sw),
         circle(cx, cy, r * 0.72, fill="none", stroke="#c97d0e", sw=sw * 0.7),
         poly(star_pts(cx, cy, r * 0.46, r * 0.2), fill="#fff0a0", stroke="#c97d0e", sw=sw * 0.6),
         path("M%g,%g A%g,%g 0 0 1 %g,%g" % (cx - r * 0.6, cy - r * 0.45, r * 0.8, r * 0.8, cx + r * 0.1, cy - r * 0.78),
              stroke="#ffffff", sw=sw * 0.8, op=0.7)]
    return group(o)


def diamond(d, cx, cy, r, sw=None):
    sw = sw or max(2.5, r * 0.1)
    t, m, b = cy - r * 0.72, cy - r * 0.25, cy + r * 0.85
    L, R = cx - r, cx + r
    o = [poly([(cx - r * 0.55, t), (cx + r * 0.55, t), (R, m), (cx, b), (L, m)], fill="#1a7fd0", sw=sw),
         poly([(L, m), (cx - r * 0.55, t), (cx - r * 0.2, m)], fill="#9ae8ff", stroke=None, sw=0),
         poly([(cx - r * 0.55, t), (cx + r * 0.55, t), (cx + r * 0.2, m), (cx - r * 0.2, m)], fill="#dffaff", stroke=None, sw=0),
         poly([(cx + r * 0.55, t), (R, m), (cx + r * 0.2, m)], fill="#5ac8ff", stroke=None, sw=0),
         poly([(L, m), (cx - r * 0.2, m), (cx, b)], fill="#4ab8f8", stroke=None, sw=0),
         poly([(cx - r * 0.2, m), (cx + r * 0.2, m), (cx, b)], fill="#2a9ae8", stroke=None, sw=0),
         poly([(cx + r * 0.2, m), (R, m), (cx, b)], fill="#1a6ab8", stroke=None, sw=0),
         poly([(cx - r * 0.55, t), (cx + r * 0.55, t), (R, m), (cx, b), (L, m)], fill="none", sw=sw),
         path("M%g,%g L%g,%g L%g,%g L%g,%g" % (L, m, R, m, cx, b, cx - r * 0.2, m), stroke=OUT, sw=sw * 0.45, op=0.5),
         circle(cx - r * 0.45, cy - r * 0.5, r * 0.09, fill="#ffffff", stroke=None, sw=0)]
    return group(o)


def padlock(d, cx, cy, r, body="#ffc83a", sw=None):
    sw = sw or max(3, r * 0.1)
    o = [path("M%g,%g v%g a%g,%g 0 0 1 %g,0 v%g" % (cx - r * 0.5, cy - r * 0.05, -r * 0.35, r * 0.5, r * 0.5, r, r * 0.35), stroke=OUT, sw=r * 0.34),
         path("M%g,%g v%g a%g,%g 0 0 1 %g,0 v%g" % (cx - r * 0.5, cy - r * 0.05, -r * 0.35, r * 0.5, r * 0.5, r, r * 0.35), stroke="#c8ccd8", sw=r * 0.17),
         rect(cx - r * 0.8, cy - r * 0.1, r * 1.6, r * 1.1, r * 0.22, fill=d.lin([(0, shade(body, 0.35)), (1, shade(body, -0.3))]), sw=sw),
         circle(cx, cy + r * 0.32, r * 0.17, fill=OUT, stroke=None, sw=0),
         rect(cx - r * 0.07, cy + r * 0.35, r * 0.14, r * 0.35, r * 0.05, fill=OUT, stroke=None, sw=0),
         path("M%g,%g h%g" % (cx - r * 0.6, cy + r * 0.05, r * 0.6), stroke="#ffffff", sw=sw * 0.7, op=0.5)]
    return group(o)


def star(d, cx, cy, r, sw=None):
    sw = sw or max(2.5, r * 0.1)
    return group([poly(star_pts(cx, cy + r * 0.06, r, r * 0.48), fill="#d98a0e", sw=sw),
                  poly(star_pts(cx, cy, r, r * 0.48), fill=d.lin([(0, "#fff6a0"), (0.5, "#ffd43a"), (1, "#f09a1a")]), sw=sw),
                  path("M%g,%g L%g,%g" % (cx - r * 0.2, cy - r * 0.45, cx - r * 0.45, cy + r * 0.05), stroke="#ffffff", sw=sw, op=0.6)])


def video(d, cx, cy, r, sw=None):
    sw = sw or max(3, r * 0.1)
    return group([rect(cx - r, cy - r * 0.72, r * 2, r * 1.5, r * 0.3, fill="#6a2ab0", sw=sw),
                  rect(cx - r, cy - r * 0.8, r * 2, r * 1.5, r * 0.3, fill=d.lin([(0, "#c88aff"), (1, "#8a3ae0")]), sw=sw),
                  poly([(cx - r * 0.3, cy - r * 0.45), (cx + r * 0.5, cy - r * 0.05), (cx - r * 0.3, cy + r * 0.35)], fill="#ffffff", sw=sw * 0.7),
                  path("M%g,%g h%g" % (cx - r * 0.75, cy - r * 0.6, r * 0.9), stroke="#ffffff", sw=sw * 0.7, op=0.5)])


def generate(write, write_json):
    for name, fn, size in (("coin", coin, 96), ("diamond", diamond, 96), ("coin_small", coin, 48),
                           ("diamond_small", diamond, 48), ("lock", padlock, 96), ("star", star, 96),
                           ("video", video, 96)):
        d = Doc(size, size)
        r = size * (0.42 if fn in (coin, star) else 0.4)
        if fn is padlock:
            d.add(fn(d, size / 2, size * 0.48, size * 0.4))
        else:
            d.add(fn(d, size / 2, size / 2, r))
        write("icons", name, d.svg())
