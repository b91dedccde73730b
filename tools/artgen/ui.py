"""Panels, buttons, bars and small effect sprites."""
import math
import random
from svgkit import *
import icons

BUTTONS = {"green": "#4cc95c", "blue": "#3f8cf0", "orange": "#ff9a2e", "red": "#f0433a", "grey": "#9aa2b4"}


def panel_frame():
    d = Doc(940, 1300)
    d.add(rect(14, 22, 912, 1270, 56, fill="#1a0a2a", stroke=None, sw=0, op=0.4))
    d.add(rect(10, 10, 920, 1270, 56, fill=d.lin([(0, "#8a5ac8"), (1, "#4a2a80")]), sw=8))
    d.add(rect(34, 34, 872, 1222, 38, fill=d.lin([(0, "#fbf4ea"), (1, "#eadcc8")]), stroke="#3a1a5a", sw=5))
    d.add(rect(34, 34, 872, 30, 15, fill="#1a0a2a", stroke=None, sw=0, op=0.08))
    d.add(path("M60,22 H880", stroke="#ffffff", sw=6, op=0.35))
    for (x, y) in ((36, 36), (904, 36), (36, 1254), (904, 1254)):
        d.add(circle(x, y, 12, fill="#ffd23a", sw=4))
    return d.svg()


def panel_header():
    d = Doc(800, 170)
    d.add(path("M10,60 L90,52 L90,146 L10,150 L40,104 Z", fill="#b85a0e", sw=6))
    d.add(path("M790,60 L710,52 L710,146 L790,150 L760,104 Z", fill="#b85a0e", sw=6))
    d.add(path("M70,30 Q400,0 730,30 L730,130 Q400,104 70,130 Z", fill=d.lin([(0, "#ffc06a"), (0.5, "#ff9a2e"), (1, "#d8700e")]), sw=7))
    d.add(path("M90,44 Q400,18 710,44", stroke="#ffffff", sw=6, op=0.45))
    return d.svg()


def button(col):
    d = Doc(360, 140)
    d.add(rect(6, 16, 348, 118, 44, fill=shade(col, -0.45), sw=6))
    d.add(rect(6, 6, 348, 114, 44, fill=d.lin([(0, shade(col, 0.35)), (0.55, col), (1, shade(col, -0.2))]), sw=6))
    d.add(rect(30, 16, 300, 28, 14, fill="#ffffff", stroke=None, sw=0, op=0.3))
    return d.svg()


def button_round():
    d = Doc(150, 156)
    col = "#ff9a2e"
    d.add(circle(75, 82, 68, fill=shade(col, -0.45), sw=6))
    d.add(circle(75, 74, 68, fill=d.lin([(0, shade(col, 0.35)), (0.6, col), (1, shade(col, -0.2))]), sw=6))
    d.add(ellipse(75, 38, 40, 16, fill="#ffffff", stroke=None, sw=0, op=0.35))
    return d.svg()


def close_button():
    d = Doc(104, 108)
    col = "#f0433a"
    d.add(circle(52, 58, 46, fill=shade(col, -0.45), sw=5))
    d.add(circle(52, 52, 46, fill=d.lin([(0, shade(col, 0.35)), (1, shade(col, -0.15))]), sw=5))
    d.add(path("M36,36 L68,68 M68,36 L36,68", stroke=OUT, sw=17))
    d.add(path("M36,36 L68,68 M68,36 L36,68", stroke="#ffffff", sw=9))
    return d.svg()


def bar_back():
    d = Doc(620, 56)
    d.add(rect(3, 3, 614, 50, 25, fill="#2a1a3a", stroke=OUT, sw=5))
    d.add(rect(10, 36, 600, 10, 5, fill="#ffffff", stroke=None, sw=0, op=0.08))
    return d.svg()


def bar_fill():
    d = Doc(604, 40)
    d.add(rect(0, 0, 604, 40, 20, fill=d.lin([(0, "#a8f06a"), (0.5, "#4cc95c"), (1, "#2a8a3a")]), stroke=None, sw=0))
    d.add(rect(12, 5, 580, 9, 4.5, fill="#ffffff", stroke=None, sw=0, op=0.5))
    return d.svg()


def health_back():
    d = Doc(100, 18)
    d.add(rect(2, 2, 96, 14, 7, fill="#2a1a3a", stroke=OUT, sw=3))
    return d.svg()


def health_fill():
    d = Doc(92, 10)
    d.add(rect(0, 0, 92, 10, 5, fill=d.lin([(0, "#ff8a7a"), (1, "#d0281e")]), stroke=None, sw=0))
    d.add(rect(4, 1.5, 84, 2.5, 1.2, fill="#ffffff", stroke=None, sw=0, op=0.5))
    return d.svg()


def press_again():
    d = Doc(780, 150)
    d.add(rect(10, 14, 760, 126, 63, fill="#1a0a2a", stroke=None, sw=0, op=0.35))
    d.add(rect(10, 8, 760, 126, 63, fill=d.lin([(0, "#4a2a70"), (1, "#2a1444")]), stroke="#ffd23a", sw=6))
    d.add(text(390, 90, "Press back again to quit", 50, sw=8))
    return d.svg()


def particle_dot():
    d = Doc(32, 32)
    d.add(circle(16, 16, 15, fill=d.rad([(0, "#ffffff", 1), (0.5, "#ffffff", 0.8), (1, "#ffffff", 0)]), stroke=None, sw=0))
    return d.svg()


def particle_spark():
    d = Doc(64, 64)
    d.add(circle(32, 32, 30, fill=d.rad([(0, "#fff6c0", 0.8), (1, "#ffd23a", 0)]), stroke=None, sw=0))
    d.add(poly(star_pts(32, 32, 30, 6, n=4), fill="#ffffff", stroke=None, sw=0))
    return d.svg()


def coin_burst():
    rnd = random.Random(5)
    d = Doc(260, 260)
    d.add(circle(130, 130, 120, fill=d.rad([(0, "#fff6c0", 0.8), (0.5, "#ffd23a", 0.3), (1, "#ffd23a", 0)]), stroke=None, sw=0))
    for k in range(8):
        a = math.radians(k * 45 + 10)
        d.add(path("M%g,%g L%g,%g" % (130 + 40 * math.cos(a), 130 + 40 * math.sin(a), 130 + 118 * math.cos(a), 130 + 118 * math.sin(a)), stroke="#fff6c0", sw=6, op=0.7))
    for (x, y, r) in ((130, 128, 38), (70, 80, 24), (196, 76, 26), (62, 180, 22), (200, 188, 24), (132, 46, 20), (128, 214, 20)):
        d.add(icons.coin(d, x, y, r))
    return d.svg()


def generate(write, write_json):
    write("ui", "panel_frame", panel_frame())
    write("ui", "panel_header", panel_header())
    for n, c in BUTTONS.items():
        write("ui/buttons", "button_" + n, button(c))
    write("ui/buttons", "button_round", button_round())
    write("ui/buttons", "close_button", close_button())
    write("ui", "bar_back", bar_back())
    write("ui", "bar_fill", bar_fill())
    write("ui", "health_back", health_back())
    write("ui", "health_fill", health_fill())
    write("ui", "press_again", press_again())
    write("effects", "particle_dot", particle_dot())
    write("effects", "particle_spark", particle_spark())
    write("effects", "coin_burst", coin_burst())
