"""The store: the diamond pack card, the diamond piles from a few gems to a chest-full, the
special offer's ribbon card, the membership crown and the perk tick."""
from svgkit import *
import icons


def pack_card():
    d = Doc(280, 390)
    d.add(rect(6, 14, 268, 370, 30, fill="#1a0a2a", stroke=None, sw=0, op=0.3))
    d.add(rect(6, 6, 268, 370, 30, fill=d.lin([(0, "#7a4ab8"), (1, "#4a2a80")]), sw=6))
    # The glow the gems sit on, and the price plate at the foot.
    d.add(ellipse(140, 120, 110, 90, fill="#9ae8ff", stroke=None, sw=0, op=0.18))
    d.add(rect(22, 300, 236, 68, 22, fill=d.lin([(0, "#5ad06a"), (1, "#2e9a40")]), sw=5))
    d.add(path("M36,16 H244", stroke="#ffffff", sw=5, op=0.25))
    return d.svg()


# Where the gems of each pile sit (x, y, r) in a 200 x 170 box: more and bigger up the price list.
PILES = [
    [(100, 92, 46)],
    [(72, 104, 38), (128, 104, 38), (100, 70, 40)],
    [(52, 118, 32), (100, 120, 34), (148, 118, 32), (76, 80, 34), (124, 80, 34)],
    [(40, 128, 28), (80, 132, 30), (120, 132, 30), (160, 128, 28), (60, 96, 30), (100, 98, 32),
     (140, 96, 30), (100, 62, 32)],
    [(34, 134, 26), (68, 138, 27), (102, 140, 28), (136, 138, 27), (168, 134, 26), (52, 106, 28),
     (86, 108, 29), (120, 108, 29), (152, 106, 28), (70, 76, 29), (104, 76, 30), (136, 76, 29),
     (102, 46, 30)],
]


def pile(n):
    d = Doc(200, 170)
    for cx, cy, r in PILES[n]:
        d.add(icons.diamond(d, cx, cy, r))
    return d.svg()


def chest():
    """The biggest pack: an open chest brimming with gems."""
    d = Doc(200, 170)
    wood = "#a0582a"
    for cx, cy, r in [(52, 72, 26), (86, 60, 28), (120, 60, 28), (150, 72, 26), (102, 36, 28), (70, 42, 24),
                      (134, 42, 24)]:
        d.add(icons.diamond(d, cx, cy, r))
    d.add(rect(22, 84, 156, 78, 12, fill=d.lin([(0, shade(wood, 0.3)), (1, shade(wood, -0.3))]), sw=6))
    d.add(rect(22, 84, 156, 22, 8, fill=shade(wood, -0.2), sw=5))
    d.add(rect(90, 100, 20, 30, 5, fill="#ffd43a", sw=4))
    d.add(path("M48,86 V160 M152,86 V160", stroke="#ffd43a", sw=8))
    return d.svg()


def offer_card():
    d = Doc(900, 330)
    d.add(rect(6, 14, 888, 310, 34, fill="#1a0a2a", stroke=None, sw=0, op=0.3))
    d.add(rect(6, 6, 888, 310, 34, fill=d.lin([(0, "#ff8a5a"), (0.5, "#e0482e"), (1, "#a02a3a")]), sw=6))
    # Sun rays behind the gems, and a gold ribbon along the top edge.
    for k in range(7):
        a = -60 + k * 20
        d.add(path("M160,190 L%g,%g" % (160 + 190 * cos_deg(a), 190 + 190 * sin_deg(a)), stroke="#ffd43a",
                   sw=22, op=0.18))
    d.add(rect(40, 30, 820, 8, 4, fill="#ffffff", stroke=None, sw=0, op=0.3))
    d.add(poly(star_pts(820, 70, 46, 30, n=10), fill=d.lin([(0, "#fff6a0"), (1, "#f09a1a")]), sw=4))
    return d.svg()


def cos_deg(a):
    import math
    return math.cos(math.radians(a))


def sin_deg(a):
    import math
    return math.sin(math.radians(a))


def crown():
    d = Doc(260, 200)
    gold = d.lin([(0, "#fff6a0"), (0.5, "#ffd43a"), (1, "#e08a0e")])
    d.add(path("M30,160 L20,50 L80,100 L130,30 L180,100 L240,50 L230,160 Z", fill="#b8730e", sw=6,
               extra='transform="translate(0,8)"'))
    d.add(path("M30,160 L20,50 L80,100 L130,30 L180,100 L240,50 L230,160 Z", fill=gold, sw=6))
    d.add(rect(26, 150, 208, 34, 10, fill=gold, sw=6))
    for x, col in ((80, "#e0482e"), (130, "#3f8cf0"), (180, "#4cc95c")):
        d.add(circle(x, 167, 11, fill=col, sw=4))
    for x, y in ((20, 50), (130, 30), (240, 50)):
        d.add(circle(x, y, 12, fill="#fff3a0", sw=4))
    d.add(path("M50,140 L44,80", stroke="#ffffff", sw=7, op=0.5))
    return d.svg()


def check():
    d = Doc(60, 60)
    d.add(circle(30, 32, 26, fill="#2e9a40", sw=4))
    d.add(circle(30, 29, 26, fill=d.lin([(0, "#8af08a"), (1, "#3eb84e")]), sw=4))
    d.add(path("M17,29 L26,38 L43,20", stroke="#ffffff", sw=7))
    return d.svg()


def generate(write, write_json):
    write("ui/store", "store_pack", pack_card())
    for n in range(5):
        write("ui/store", "store_diamonds_%d" % (n + 1), pile(n))
    write("ui/store", "store_diamonds_6", chest())
    write("ui/store", "store_offer", offer_card())
    write("ui/store", "store_crown", crown())
    write("ui/store", "store_check", check())
