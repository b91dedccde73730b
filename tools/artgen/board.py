"""Board pieces: tiles and their overlays, the trash, the shooting bar and the ammo box."""
from svgkit import *
import icons

T = 190


def tile():
    d = Doc(T, T)
    d.add(rect(8, 12, T - 16, T - 16, 30, fill="#1a0a2a", stroke=None, sw=0, op=0.35))          # shadow
    d.add(rect(6, 4, T - 12, T - 14, 30, fill=d.lin([(0, "#d8c8b8"), (1, "#9a8478")]), sw=6))
    d.add(rect(20, 16, T - 40, T - 40, 22, fill=d.lin([(0, "#b8a494"), (1, "#cbb8a6")]), stroke="#8a766a", sw=3))
    d.add(path("M34,26 Q95,14 156,26", stroke="#ffffff", sw=4, op=0.45))
    d.add(path("M40,140 l14,-10 l8,6 M140,48 l-10,12", stroke="#8a766a", sw=2.5))
    return d.svg()


def tile_locked():
    d = Doc(T, T)
    d.add(rect(6, 4, T - 12, T - 14, 30, fill="#1e1030", stroke=None, sw=0, op=0.62))
    d.add(rect(6, 4, T - 12, T - 14, 30, fill="none", stroke="#6a5a80", sw=4, op=0.8))
    d.add(icons.padlock(d, T / 2, T / 2 - 8, 44))
    return d.svg()


def tile_back():
    d = Doc(T, T)
    d.add(rect(14, 12, T - 28, T - 30, 24, fill=d.rad([(0, "#ffe27a", 0.05), (1, "#ffd23a", 0.35)]), stroke=None, sw=0))
    d.add(rect(14, 12, T - 28, T - 30, 24, fill="none", stroke="#ffe27a", sw=6, extra='stroke-dasharray="22 14"'))
    d.add(rect(14, 12, T - 28, T - 30, 24, fill="none", stroke="#ffffff", sw=2, op=0.6, extra='stroke-dasharray="22 14"'))
    return d.svg()


def trash():
    d = Doc(150, 160)
    d.add(ellipse(75, 150, 52, 8, fill="#1a0a2a", stroke=None, sw=0, op=0.35))
    d.add(path("M28,48 L40,146 L110,146 L122,48 Z", fill=d.lin([(0, "#b8c0cc"), (0.5, "#8a94a6"), (1, "#5a6274")], 0, 0, 1, 0), sw=5))
    for x in (52, 75, 98):
        d.add(path("M%g,62 L%g,134" % (x, x + (x - 75) * 0.12), stroke="#4a5264", sw=4))
    d.add(rect(18, 32, 114, 18, 7, fill=d.lin([(0, "#d8dee6"), (1, "#7a8496")]), sw=5))
    d.add(rect(60, 18, 30, 16, 6, fill="#9aa2b4", sw=4))
    d.add(path("M30,36 h70", stroke="#ffffff", sw=3, op=0.6))
    d.add(circle(108, 112, 22, fill="#e0483d", sw=4))
    d.add(path("M98,102 l20,20 M118,102 l-20,20", stroke="#ffffff", sw=5))
    return d.svg()


def bar_back():
    d = Doc(150, 24)
    d.add(rect(2, 2, 146, 20, 10, fill="#2a1a3a", stroke=OUT, sw=3.5, op=0.9))
    return d.svg()


def bar_fill():
    d = Doc(140, 14)
    d.add(rect(0, 0, 140, 14, 7, fill=d.lin([(0, "#fff0a0"), (0.5, "#ffc02e"), (1, "#e07a0e")]), stroke=None, sw=0))
    d.add(rect(4, 2, 132, 3, 1.5, fill="#ffffff", stroke=None, sw=0, op=0.6))
    return d.svg()


BOX = "#6a7a3a"


def crate_body(d, x, y, w, h):
    o = [rect(x, y, w, h, 10, fill=d.lin([(0, shade(BOX, 0.15)), (1, shade(BOX, -0.3))]), sw=5.5)]
    for bx in (x + 4, x + w - 22):
        o.append(rect(bx, y + 2, 18, h - 4, 4, fill=d.lin([(0, "#9aa2b4"), (1, "#5a6274")]), sw=3.5))
        o.append(circle(bx + 9, y + 14, 3, fill="#d8dce6", sw=1.5))
        o.append(circle(bx + 9, y + h - 14, 3, fill="#d8dce6", sw=1.5))
    o.append(poly(star_pts(x + w / 2, y + h / 2 - 6, 17, 7.5), fill="#ffd23a", sw=3))
    o.append(text(x + w / 2, y + h - 12, "AMMO", 20, fill="#ffd23a", sw=3))
    return group(o)


def lid(d, x, y, w):
    return group([rect(x - 6, y, w + 12, 30, 8, fill=d.lin([(0, shade(BOX, 0.35)), (1, shade(BOX, -0.15))]), sw=5.5),
                  rect(x + w / 2 - 18, y + 22, 36, 16, 4, fill=d.lin([(0, "#e0e4ea"), (1, "#8a94a6")]), sw=3.5),
                  path("M%g,%g h%g" % (x + 6, y + 8, w - 12), stroke="#ffffff", sw=3, op=0.45)])


def box_closed():
    d = Doc(160, 160)
    d.add(ellipse(80, 146, 66, 10, fill="#1a0a2a", stroke=None, sw=0, op=0.35))
    d.add(crate_body(d, 18, 52, 124, 94))
    d.add(lid(d, 18, 34, 124))
    return d.svg()


def box_open():
    d = Doc(160, 160)
    d.add(ellipse(80, 146, 66, 10, fill="#1a0a2a", stroke=None, sw=0, op=0.35))
    # light pouring out of the open crate
    d.add(path("M36,60 L8,0 L152,0 L124,60 Z", fill=d.lin([(0, "#fff0a0", 0), (1, "#fff0a0", 0.7)]), stroke=None, sw=0))
    d.add(crate_body(d, 18, 52, 124, 94))
    d.add(rect(24, 46, 112, 14, 5, fill="#2a2a1a", sw=4))
    d.add(ellipse(80, 50, 50, 8, fill="#fff6c0", stroke=None, sw=0, op=0.8))
    return d.svg()


def box_lid():
    d = Doc(150, 56)
    d.add(lid(d, 13, 6, 124))
    return d.svg()


def merge_glow():
    d = Doc(190, 190)
    d.add(circle(95, 95, 92, fill=d.rad([(0, "#ffffff", 1), (0.45, "#ffffff", 0.85), (1, "#ffffff", 0)]), stroke=None, sw=0))
    return d.svg()


def generate(write, write_json):
    write("board", "tile", tile())
    write("board", "tile_locked", tile_locked())
    write("board", "tile_back", tile_back())
    write("board", "trash", trash())
    write("board", "placeholder_bar_back", bar_back())
    write("board", "placeholder_bar_fill", bar_fill())
    write("board", "merge_glow", merge_glow())
    write("boxes", "box_closed", box_closed(), pivot=(0.5, 90 / 160))
    write("boxes", "box_open", box_open(), pivot=(0.5, 90 / 160))
    write("boxes", "box_lid", box_lid())
