"""The wave timer's two faces, the SOS banner's ribbon and the call panel.

The words the game writes (the minutes and seconds, the wave level, the kill count, the banner
text, the countdown) are left out: the builder lays its labels over the wells drawn here.
"""
from svgkit import *


def plaque(d, w, h, top, bottom, border):
    o = [rect(6, 12, w - 12, h - 16, 34, fill="#1a0a2a", stroke=None, sw=0, op=0.4),
         rect(6, 6, w - 12, h - 16, 34, fill=d.lin([(0, top), (1, bottom)]), stroke=border, sw=7),
         rect(24, 14, w - 48, 18, 9, fill="#ffffff", stroke=None, sw=0, op=0.14)]
    return group(o)


def well(d, cx, cy, w=84, h=64):
    return rect(cx - w / 2, cy - h / 2, w, h, 16, fill=d.lin([(0, "#14081e"), (1, "#2e1848")]), stroke=OUT, sw=4)


def clock(d, cx, cy, r):
    o = [circle(cx, cy + 4, r, fill="#1a0a2a", stroke=None, sw=0, op=0.35),
         circle(cx, cy, r, fill=d.lin([(0, "#fff6e0"), (1, "#e8d2b0")]), sw=6),
         circle(cx, cy, r * 0.82, fill="none", stroke="#ff9a2e", sw=4),
         path("M%g,%g V%g L%g,%g" % (cx, cy - r * 0.6, cy, cx + r * 0.42, cy + r * 0.22), stroke=OUT, sw=7),
         circle(cx, cy, r * 0.12, fill="#f0433a", stroke=OUT, sw=3),
         rect(cx - r * 0.22, cy - r * 1.28, r * 0.44, r * 0.3, 4, fill="#ff9a2e", sw=4)]
    return group(o)


def zombie_head(d, cx, cy, r):
    o = [circle(cx, cy + 4, r, fill="#1a0a2a", stroke=None, sw=0, op=0.35),
         path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
             cx - r, cy + r * 0.2, cx - r * 1.02, cy - r * 1.05, cx, cy - r, cx + r * 1.02, cy - r * 1.05,
             cx + r, cy + r * 0.2, cx, cy + r * 1.25, cx - r, cy + r * 0.2),
             fill=d.lin([(0, "#a8d878"), (1, "#5e9a3e")]), sw=6),
         circle(cx - r * 0.38, cy - r * 0.12, r * 0.24, fill="#fff6c0", sw=3.5),
         circle(cx + r * 0.38, cy - r * 0.18, r * 0.2, fill="#fff6c0", sw=3.5),
         circle(cx - r * 0.34, cy - r * 0.08, r * 0.09, fill="#d0281e", stroke=None, sw=0),
         circle(cx + r * 0.36, cy - r * 0.14, r * 0.08, fill="#d0281e", stroke=None, sw=0),
         path("M%g,%g Q%g,%g %g,%g" % (cx - r * 0.45, cy + r * 0.5, cx, cy + r * 0.3, cx + r * 0.45, cy + r * 0.55),
              stroke=OUT, sw=5),
         path("M%g,%g l%g,%g M%g,%g l%g,%g" % (cx - r * 0.15, cy + r * 0.4, 0, r * 0.18, cx + r * 0.15, cy + r * 0.42, 0, r * 0.16),
              stroke="#fff6c0", sw=4)]
    return group(o)


def wave_timer():
    d = Doc(340, 160)
    d.add(plaque(d, 340, 160, "#6a3aa0", "#3a1a66", "#ffd23a"))
    d.add(clock(d, 64, 86, 42))
    d.add(text(205, 46, "WAVE", 32, sw=7, anchor="end"))
    d.add(well(d, 170, 95))
    d.add(well(d, 270, 95))
    d.add(text(220, 108, ":", 48, fill="#ffd23a", sw=6))
    d.add(text(170, 146, "MIN", 19, fill="#e8d8ff", sw=4))
    d.add(text(270, 146, "SEC", 19, fill="#e8d8ff", sw=4))
    return d.svg()


def wave_count():
    d = Doc(340, 160)
    d.add(plaque(d, 340, 160, "#b8302a", "#6a1420", "#ffd23a"))
    d.add(zombie_head(d, 64, 84, 40))
    d.add(text(220, 46, "KILLED", 30, sw=7))
    d.add(well(d, 170, 95))
    d.add(well(d, 270, 95))
    d.add(path("M232,72 L208,122", stroke=OUT, sw=11))
    d.add(path("M232,72 L208,122", stroke="#ffd23a", sw=5))
    d.add(text(270, 146, "WAVE", 19, fill="#ffe0d8", sw=4))
    return d.svg()


def hazard(y, h, w):
    """Yellow and black stripes along the edge of the ribbon."""
    o = [rect(0, y, w, h, 0, fill="#ffd23a", stroke=None, sw=0)]
    x = -h
    while x < w + h:
        o.append(poly([(x, y + h), (x + h, y), (x + 2 * h, y), (x + h, y + h)], fill=OUT, stroke=None, sw=0))
        x += 3 * h
    return group(o)


def sos_banner():
    w, h = 1080, 150
    d = Doc(w, h)
    d.add(rect(0, 14, w, h - 28, 0, fill=d.lin([(0, "#e0483d"), (0.5, "#b8201e"), (1, "#7a0e18")]), stroke=None, sw=0))
    d.add(hazard(0, 16, w))
    d.add(hazard(h - 16, 16, w))
    d.add(path("M0,16 H%d M0,%d H%d" % (w, h - 16, w), stroke=OUT, sw=5))
    d.add(rect(0, 22, w, 20, 0, fill="#ffffff", stroke=None, sw=0, op=0.12))
    return d.svg()


def sos_panel():
    w, h = 680, 340
    d = Doc(w, h)
    d.add(rect(10, 18, w - 20, h - 22, 44, fill="#1a0a2a", stroke=None, sw=0, op=0.4))
    d.add(rect(8, 8, w - 16, h - 22, 44, fill=d.lin([(0, "#ff6a4a"), (1, "#a01e24")]), sw=8))
    d.add(rect(28, 70, w - 56, h - 100, 28, fill=d.lin([(0, "#2e1448"), (1, "#1a0a2a")]), stroke=OUT, sw=5))
    d.add(text(w / 2, 54, "SOS!  CALL FOR HELP", 40, sw=8))
    # the countdown's dial
    d.add(circle(170, 195, 92, fill="#1a0a2a", stroke=None, sw=0, op=0.35))
    d.add(circle(170, 190, 92, fill=d.lin([(0, "#ffe27a"), (1, "#e08a0e")]), sw=7))
    d.add(circle(170, 190, 74, fill=d.lin([(0, "#3a1a5a"), (1, "#1a0a2a")]), stroke=OUT, sw=5))
    for k in range(12):
        import math
        a = math.radians(k * 30)
        d.add(path("M%g,%g L%g,%g" % (170 + 80 * math.sin(a), 190 - 80 * math.cos(a), 170 + 88 * math.sin(a), 190 - 88 * math.cos(a)),
                   stroke=OUT, sw=4))
    d.add(text(480, 296, "FREE WHEN IT REACHES 0", 22, fill="#ffe0d8", sw=4))
    return d.svg()


def generate(write, write_json):
    write("ui/waves", "wave_timer", wave_timer())
    write("ui/waves", "wave_count", wave_count())
    write("ui/waves", "sos_banner", sos_banner())
    write("ui/waves", "sos_panel", sos_panel())
