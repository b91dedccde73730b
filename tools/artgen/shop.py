"""The unit shop: row cards, the two tab pictures, the stat bars, the lock plate, the discount
badge, the owned plate and the pictures of the upgrade rows."""
from svgkit import *
import icons


def row():
    d = Doc(880, 170)
    d.add(rect(6, 12, 868, 152, 30, fill="#1a0a2a", stroke=None, sw=0, op=0.3))
    d.add(rect(6, 6, 868, 152, 30, fill=d.lin([(0, "#7a4ab8"), (1, "#4a2a80")]), sw=6))
    d.add(rect(20, 18, 150, 130, 22, fill="#2a1444", stroke=None, sw=0, op=0.45))
    d.add(path("M40,16 H840", stroke="#ffffff", sw=5, op=0.25))
    return d.svg()


def tab(col):
    d = Doc(420, 120)
    d.add(path("M8,116 L8,40 Q8,8 40,8 L380,8 Q412,8 412,40 L412,116 Z", fill=shade(col, -0.45), sw=6))
    d.add(path("M8,108 L8,36 Q8,6 38,6 L382,6 Q412,6 412,36 L412,108 Z",
               fill=d.lin([(0, shade(col, 0.35)), (0.6, col), (1, shade(col, -0.2))]), sw=6))
    d.add(rect(34, 16, 352, 22, 11, fill="#ffffff", stroke=None, sw=0, op=0.3))
    return d.svg()


def bar_fill(a, b, c):
    d = Doc(604, 40)
    d.add(rect(0, 0, 604, 40, 20, fill=d.lin([(0, a), (0.5, b), (1, c)]), stroke=None, sw=0))
    d.add(rect(12, 5, 580, 9, 4.5, fill="#ffffff", stroke=None, sw=0, op=0.5))
    return d.svg()


def lock_plate():
    d = Doc(230, 110)
    d.add(rect(5, 12, 220, 94, 34, fill="#3a3448", sw=5))
    d.add(rect(5, 5, 220, 94, 34, fill=d.lin([(0, "#b4b8c8"), (1, "#6a6e80")]), sw=5))
    d.add(icons.padlock(d, 115, 48, 34, body="#9aa2b4"))
    return d.svg()


def owned_plate():
    d = Doc(230, 110)
    col = "#4cc95c"
    d.add(rect(5, 12, 220, 94, 34, fill=shade(col, -0.45), sw=5))
    d.add(rect(5, 5, 220, 94, 34, fill=d.lin([(0, shade(col, 0.35)), (1, shade(col, -0.2))]), sw=5))
    d.add(path("M40,52 L58,70 L88,36", stroke=OUT, sw=16))
    d.add(path("M40,52 L58,70 L88,36", stroke="#ffffff", sw=8))
    return d.svg()


def badge():
    d = Doc(110, 110)
    d.add(poly(star_pts(55, 58, 52, 40, n=12), fill="#8a1a14", stroke=None, sw=0))
    d.add(poly(star_pts(55, 55, 52, 40, n=12), fill=d.lin([(0, "#ff8a6a"), (1, "#d0281e")]), sw=4))
    return d.svg()


def discount_icon():
    d = Doc(150, 150)
    tag = "M30,40 L86,30 L130,74 L78,126 L34,82 Z"
    d.add(path(tag, fill="#b8730e", sw=6, extra='transform="translate(0,6)"'))
    d.add(path(tag, fill=d.lin([(0, "#fff3a0"), (0.5, "#ffcf2e"), (1, "#e08a0e")]), sw=6))
    d.add(circle(56, 52, 9, fill="#fbf4ea", sw=5))
    d.add(text(86, 96, "%", 46, sw=7))
    return d.svg()


def looting_icon():
    d = Doc(150, 150)
    d.add(path("M40,62 Q20,100 36,124 Q75,140 114,124 Q130,100 110,62 Z", fill="#6a4a1a", sw=6,
               extra='transform="translate(0,5)"'))
    d.add(path("M40,62 Q20,100 36,124 Q75,140 114,124 Q130,100 110,62 Z",
               fill=d.lin([(0, "#d8a86a"), (1, "#8a5a2a")]), sw=6))
    d.add(path("M50,62 Q60,40 52,26 L98,26 Q90,40 100,62 Z", fill="#b8884a", sw=6))
    d.add(path("M44,62 H106", stroke="#ffd23a", sw=8))
    d.add(icons.coin(d, 75, 98, 22))
    d.add(icons.coin(d, 104, 40, 16))
    return d.svg()


def generate(write, write_json):
    write("ui/shop", "shop_row", row())
    write("ui/shop", "shop_tab_yellow", tab("#ffc83a"))
    write("ui/shop", "shop_tab_green", tab("#4cc95c"))
    write("ui/shop", "shop_bar_damage", bar_fill("#ffb07a", "#f0603a", "#b02a1e"))
    write("ui/shop", "shop_bar_rate", bar_fill("#9ad8ff", "#3f8cf0", "#1a4ab0"))
    write("ui/shop", "shop_lock_plate", lock_plate())
    write("ui/shop", "shop_owned", owned_plate())
    write("ui/shop", "shop_badge", badge())
    write("ui/shop", "shop_discount", discount_icon())
    write("ui/shop", "shop_looting", looting_icon())
