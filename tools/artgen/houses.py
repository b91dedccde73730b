"""The four houses, the window pictures and the window places of each house.

A house is drawn with its pivot at the middle of its bottom edge. Its windows are
open, with a warm lit room behind them: that is what shows around a shooter.
The empty window picture (window_frame) covers one opening exactly.
"""
from svgkit import *

WIN_W, WIN_H = 100, 110          # the opening
FRAME = 12                       # frame thickness around it
FRAME_DOC_H = WIN_H + 2 * FRAME + 20
FRAME_PIVOT_Y = (4 + FRAME + WIN_H / 2) / FRAME_DOC_H


def window_open(d, cx, cy):
    """An opening with the lit room behind: what is seen while a shooter sits there."""
    x, y = cx - WIN_W / 2, cy - WIN_H / 2
    o = [rect(x - FRAME, y - FRAME, WIN_W + 2 * FRAME, WIN_H + 2 * FRAME, 6, fill=d.lin([(0, "#f4e6d0"), (1, "#b89a80")]), sw=5),
         rect(x, y, WIN_W, WIN_H, 3, fill=d.rad([(0, "#ffd98a"), (0.6, "#e08a4a"), (1, "#8a3a3a")], 0.5, 0.4, 0.8), sw=4),
         rect(x + 8, y + WIN_H - 30, WIN_W - 16, 22, 2, fill="#6a2a3a", stroke=None, sw=0, op=0.5),
         rect(x - FRAME - 6, y + WIN_H + FRAME - 4, WIN_W + 2 * FRAME + 12, 12, 4, fill="#d8c0a8", sw=4)]  # sill
    return group(o)


def window_frame():
    d = Doc(WIN_W + 2 * FRAME + 20, FRAME_DOC_H)
    ox, oy = 10, 4
    x, y = ox + FRAME, oy + FRAME
    d.add(rect(ox, oy, WIN_W + 2 * FRAME, WIN_H + 2 * FRAME, 6, fill=d.lin([(0, "#f4e6d0"), (1, "#b89a80")]), sw=5))
    d.add(rect(x, y, WIN_W, WIN_H, 3, fill=d.lin([(0, "#ffe7a8"), (0.6, "#ffb65a"), (1, "#e08040")]), sw=4))
    # curtains drawn half-way and a plant on the sill: a home someone is defending
    d.add(path("M%g,%g h30 q-16,40 -2,%g h-28 Z" % (x, y, WIN_H), fill=d.lin([(0, "#e05a5a"), (1, "#a02a3a")], 0, 0, 1, 0), sw=3.5))
    d.add(path("M%g,%g h-30 q16,40 2,%g h28 Z" % (x + WIN_W, y, WIN_H), fill=d.lin([(0, "#a02a3a"), (1, "#e05a5a")], 0, 0, 1, 0), sw=3.5))
    d.add(path("M%g,%g v%g M%g,%g h%g" % (x + WIN_W / 2, y, WIN_H, x, y + WIN_H * 0.45, WIN_W), stroke="#e8d6c0", sw=8))
    d.add(path("M%g,%g v%g M%g,%g h%g" % (x + WIN_W / 2, y, WIN_H, x, y + WIN_H * 0.45, WIN_W), stroke=OUT, sw=2, op=0.5))
    d.add(path("M%g,%g l18,-18 M%g,%g l10,-10" % (x + 58, y + 30, x + 62, y + 44), stroke="#ffffff", sw=4, op=0.55))
    d.add(rect(ox - 6, y + WIN_H + FRAME - 4, WIN_W + 2 * FRAME + 12, 12, 4, fill="#d8c0a8", sw=4))
    d.add(rect(x + 30, y + WIN_H - 16, 18, 14, 2, fill="#c0603a", sw=3))
    d.add(circle(x + 39, y + WIN_H - 22, 9, fill="#4f9a3e", sw=3))
    return d.svg()


def window_glow():
    d = Doc(240, 240)
    d.add(circle(120, 120, 118, fill=d.rad([(0, "#fff0b0", 0.85), (0.35, "#ffc86a", 0.5), (1, "#ff9a4a", 0)]), stroke=None, sw=0))
    return d.svg()


def lock_window():
    d = Doc(WIN_W + 2 * FRAME + 20, FRAME_DOC_H)
    cx, cy = d.w / 2, 4 + FRAME + WIN_H / 2
    d.add(rect(10 + FRAME, 4 + FRAME, WIN_W, WIN_H, 3, fill="#2a1a2e", stroke=None, sw=0, op=0.7))
    for (a, dy) in ((-14, -28), (12, 8), (-8, 40)):
        d.add(group([rect(-62, -11, 124, 22, 3, fill=d.lin([(0, "#c08a5a"), (1, "#7a4a2a")]), sw=4),
                     circle(-50, 0, 3, fill="#d0d4dc", sw=1.5), circle(50, 0, 3, fill="#d0d4dc", sw=1.5)],
                    "translate(%g,%g) rotate(%g)" % (cx, cy + dy, a)))
    import icons
    d.add(icons.padlock(d, cx, cy - 2, 26))
    return d.svg()


def ground_shadow(d, w):
    return ellipse(d.w / 2, d.h - 10, w / 2 + 8, 9, fill="#1a0a2a", stroke=None, sw=0, op=0.35)


def door(d, cx, base, w=84, h=140, col="#7a3a2a", boards=False):
    o = [rect(cx - w / 2 - 8, base - h - 8, w + 16, h + 8, 6, fill="#e8d6c0", sw=5),
         rect(cx - w / 2, base - h, w, h, 4, fill=d.lin([(0, shade(col, 0.2)), (1, shade(col, -0.3))]), sw=4.5),
         rect(cx - w / 2 + 10, base - h + 12, w - 20, h * 0.35, 3, fill="none", stroke=shade(col, -0.4), sw=3),
         rect(cx - w / 2 + 10, base - h * 0.5, w - 20, h * 0.38, 3, fill="none", stroke=shade(col, -0.4), sw=3),
         circle(cx + w / 2 - 14, base - h * 0.5, 5, fill="#ffd23a", sw=2.5)]
    if boards:
        o.append(group([rect(-w / 2 - 8, -9, w + 16, 18, 3, fill="#a8703a", sw=4)], "translate(%g,%g) rotate(-18)" % (cx, base - h * 0.6)))
        o.append(group([rect(-w / 2 - 8, -9, w + 16, 18, 3, fill="#a8703a", sw=4)], "translate(%g,%g) rotate(14)" % (cx, base - h * 0.3)))
    return group(o)


def siding(d, x, y, w, h, col, step=22):
    o = [rect(x, y, w, h, 0, fill=d.lin([(0, shade(col, 0.12)), (1, shade(col, -0.22))]), sw=5)]
    for yy in range(int(y + step), int(y + h), step):
        o.append(path("M%g,%g h%g" % (x + 3, yy, w - 6), stroke=shade(col, -0.3), sw=2.5))
    return group(o)


def bricks(d, x, y, w, h, col="#b8604a"):
    o = [rect(x, y, w, h, 0, fill=d.lin([(0, shade(col, 0.1)), (1, shade(col, -0.25))]), sw=5)]
    row = 0
    for yy in range(int(y + 20), int(y + h), 20):
        o.append(path("M%g,%g h%g" % (x + 3, yy, w - 6), stroke=shade(col, -0.35), sw=2))
        off = 20 if row % 2 else 0
        for xx in range(int(x + 20 + off), int(x + w - 6), 40):
            o.append(path("M%g,%g v20" % (xx, yy), stroke=shade(col, -0.35), sw=2))
        row += 1
    return group(o)


def house(level):
    """Returns (svg, windows as [(x, y)] relative to the bottom centre, y up)."""
    if level == 1:
        W, H = 470, 400
        d = Doc(W + 40, H + 30)
        cx, base = d.w / 2, d.h - 10
        wall_h = 250
        d.add(ground_shadow(d, W))
        # planks in mismatched colours, a tin lean-to roof, a barrel and a crate
        pl = ["#9a6a3e", "#8a5a34", "#a8744a", "#7e5230"]
        for i, x in enumerate(range(int(cx - 210), int(cx + 210), 35)):
            d.add(rect(x, base - wall_h, 35, wall_h, 2, fill=d.lin([(0, shade(pl[i % 4], .1)), (1, shade(pl[i % 4], -.25))]), sw=4))
            d.add(circle(x + 17, base - wall_h + 14, 2.5, fill="#3a2a2a", stroke=None, sw=0))
        d.add(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (cx - 245, base - wall_h + 10, cx - 200, base - H + 20, cx + 245, base - wall_h - 40, cx + 245, base - wall_h + 4),
                   fill=d.lin([(0, "#b8c0cc"), (1, "#6a7284")]), sw=5))
        for k in range(12):
            x = cx - 230 + k * 40
            d.add(path("M%g,%g l%g,%g" % (x, base - wall_h + 6 - k * 0.0, 30, -(H - wall_h) + 40 + k * 1.5), stroke="#5a6274", sw=2.5, op=0.7))
        d.add(rect(cx + 70, base - H + 2, 26, 70, 3, fill="#5a6274", sw=4))              # stove pipe
        d.add(circle(cx + 94, base - H + 8, 12, fill="#9a90a0", stroke=None, sw=0, op=0.5))
        d.add(rect(cx - 180, base - wall_h + 60, 70, 10, 2, fill="#c09a6a", sw=3))          # patches
        d.add(door(d, cx - 10, base, 80, 150, "#6a4a30"))
        wins = [(-130, 150), (110, 150)]
        d.add(group([rect(cx + 160, base - 70, 70, 70, 4, fill="#a8703a", sw=4), path("M%g,%g l70,70 M%g,%g l-70,70" % (cx + 160, base - 70, cx + 230, base - 70), stroke="#6a4020", sw=4)]))
        d.add(group([rect(cx - 235, base - 86, 56, 86, 10, fill=d.lin([(0, "#4a7ab8"), (1, "#2a4a80")], 0, 0, 1, 0), sw=4),
                     path("M%g,%g h56 M%g,%g h56" % (cx - 235, base - 66, cx - 235, base - 22), stroke=OUT, sw=3)]))
    elif level == 2:
        W, H = 500, 480
        d = Doc(W + 40, H + 30)
        cx, base = d.w / 2, d.h - 10
        wall_h = 280
        d.add(ground_shadow(d, W))
        d.add(rect(cx + 120, base - H + 10, 44, 120, 3, fill="#a8604a", sw=5))              # chimney
        d.add(siding(d, cx - 230, base - wall_h, 460, wall_h, "#8ab0c8"))
        d.add(path("M%g,%g L%g,%g L%g,%g Z" % (cx - 260, base - wall_h + 8, cx, base - H + 4, cx + 260, base - wall_h + 8),
                   fill=d.lin([(0, "#e0604a"), (1, "#902a2a")]), sw=6))
        for k in range(1, 5):
            y = base - wall_h + 8 - k * 38
            half = 260 * (1 - k * 38 / (H - wall_h))
            d.add(path("M%g,%g h%g" % (cx - half + 8, y, 2 * half - 16), stroke="#7a2020", sw=3))
        d.add(rect(cx - 240, base - 20, 480, 20, 2, fill="#9a8a90", sw=4))                  # foundation
        d.add(door(d, cx, base - 20, 84, 150, "#3a6a5a"))
        d.add(path("M%g,%g h%g v-10 h-%g Z" % (cx - 70, base - 182, 140, 140), fill="#e8d6c0", sw=4))  # porch roof
        wins = [(-150, 150), (150, 150), (0, 345)]
    elif level == 3:
        W, H = 520, 560
        d = Doc(W + 40, H + 30)
        cx, base = d.w / 2, d.h - 10
        wall_h = 400
        d.add(ground_shadow(d, W))
        d.add(rect(cx - 170, base - H + 30, 46, 130, 3, fill="#8a4a3a", sw=5))
        d.add(siding(d, cx - 250, base - wall_h, 500, wall_h, "#e8c070"))
        d.add(rect(cx - 256, base - 212, 512, 16, 3, fill="#f4e6d0", sw=4))                 # floor band
        d.add(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (cx - 275, base - wall_h + 6, cx - 150, base - H + 4, cx + 150, base - H + 4, cx + 275, base - wall_h + 6),
                   fill=d.lin([(0, "#7a5aa0"), (1, "#3e2a60")]), sw=6))
        for k in range(1, 4):
            y = base - wall_h + 6 - k * 40
            d.add(path("M%g,%g h%g" % (cx - 270 + k * 30, y, 540 - k * 60), stroke="#2e1e48", sw=3))
        d.add(door(d, cx + 150, base, 84, 160, "#8a3a4a"))
        d.add(rect(cx + 90, base - 12, 120, 12, 2, fill="#9a8a90", sw=4))
        d.add(group([circle(cx - 40, base - 30, 34, fill="#4f8a3e", sw=5), circle(cx + 10, base - 24, 26, fill="#3f7a36", sw=5)]))
        wins = [(-160, 110), (-160, 300), (0, 300), (160, 300)]
    else:
        W, H = 540, 610
        d = Doc(W + 40, H + 40)
        cx, base = d.w / 2, d.h - 10
        wall_h = 420
        d.add(ground_shadow(d, W))
        d.add(bricks(d, cx - 260, base - wall_h, 520, wall_h))
        d.add(rect(cx - 266, base - 220, 532, 18, 3, fill="#6a7284", sw=4))
        # armour plates bolted on the corners
        for (x, y, w, h) in ((cx - 262, base - wall_h, 40, wall_h), (cx + 222, base - wall_h, 40, wall_h)):
            d.add(rect(x, y, w, h, 4, fill=d.lin([(0, "#9aa2b4"), (1, "#4a5264")], 0, 0, 1, 0), sw=5))
            for yy in range(int(y + 20), int(y + h), 60):
                d.add(circle(x + 20, yy, 4, fill="#d8dce6", sw=2))
        d.add(path("M%g,%g L%g,%g L%g,%g Z" % (cx - 285, base - wall_h + 6, cx, base - H + 30, cx + 285, base - wall_h + 6),
                   fill=d.lin([(0, "#7a8294"), (1, "#3a4050")]), sw=6))
        for k in range(1, 4):
            y = base - wall_h + 6 - k * 42
            half = 285 * (1 - k * 42 / (H - 30 - wall_h))
            d.add(path("M%g,%g h%g" % (cx - half + 10, y, 2 * half - 20), stroke="#2e3240", sw=3))
        # barbed wire and a spotlight on the ridge
        d.add(path("M%g,%g L%g,%g L%g,%g" % (cx - 285, base - wall_h - 4, cx, base - H + 22, cx + 285, base - wall_h - 4), stroke="#2a2a30", sw=3))
        for k in range(-8, 9):
            t = abs(k) / 9.0
            x = cx + k * 30
            y = base - H + 22 + t * (H - 22 - wall_h - 4)
            d.add(path("M%g,%g l6,-8 l6,8" % (x - 6, y), stroke="#4a4a50", sw=2.5))
        d.add(circle(cx, base - H + 18, 22, fill=d.rad([(0, "#fff6c0", 0.9), (1, "#ffd88a", 0)]), stroke=None, sw=0))
        d.add(rect(cx - 14, base - H + 4, 28, 24, 5, fill="#3a4050", sw=4))
        d.add(ellipse(cx, base - H + 16, 9, 7, fill="#fff6c0", sw=2.5))
        d.add(door(d, cx + 140, base - 10, 90, 160, "#5a6274", boards=False))
        d.add(rect(cx + 90, base - 120, 100, 10, 2, fill="#9aa2b4", sw=3))
        # sandbag wall in front
        for row, y in enumerate((base - 20, base - 44)):
            for k in range(9 - row):
                x = cx - 250 + k * 56 + row * 28
                if x > cx + 70 and x < cx + 200:
                    continue
                d.add(ellipse(x + 26, y, 30, 14, fill=d.lin([(0, "#d8c090"), (1, "#9a7e50")]), sw=4))
        wins = [(-170, 130), (-30, 130), (-170, 320), (0, 320), (170, 320), (0, 480)]
    # the windows themselves, drawn last so nothing covers them
    for (wx, wy) in wins:
        d.add(window_open(d, cx + wx, base - wy))
    return d.svg(), wins, (cx, base, d.w, d.h)


def generate(write, write_json):
    info = {
        "about": ("Window places per house. x, y: centre of the window opening in logical px relative to the "
                  "house sprite's pivot (the middle of its bottom edge, where it stands on the sidewalk), "
                  "x to the right, y UP. Windows are listed in window order. window_frame (the empty window "
                  "picture) is drawn centred on each place; a shooter sits at the same point."),
        "window_size": [WIN_W, WIN_H],
        "houses": {},
    }
    for lv in range(1, 5):
        svg, wins, (cx, base, w, h) = house(lv)
        name = "house_%d" % lv
        write("houses", name, svg, pivot=(cx / w, base / h))
        info["houses"][name] = {"size": [w, h], "windows": [{"x": x, "y": y} for (x, y) in wins]}
    fr = window_frame()
    write("houses", "window_frame", fr, pivot=(0.5, FRAME_PIVOT_Y))
    write("houses", "lock_window", lock_window(), pivot=(0.5, FRAME_PIVOT_Y))
    write("houses", "window_glow", window_glow())
    write_json("houses.json", info)
