"""The short messages, each a picture with its words: five refusals, the new house's word, and
the offline earnings waiting for the network clock."""
from svgkit import *
import icons

MESSAGES = [
    ("msg_no_more_tiles", "No more free tiles!", "tiles"),
    ("msg_no_more_space_combat", "No more space in the house!", "house"),
    ("msg_no_more_boost", "No more boost!", "boost"),
    ("msg_not_enough_diamonds", "Not enough diamonds!", "diamond"),
    ("msg_not_enough_coins", "Not enough coins!", "coin"),
    ("msg_offline_earnings_later", "Offline coins will be counted once online", "coin"),
    ("msg_new_house", "New house! Bring your units back in", "new_house"),
]


def icon(d, kind):
    cx, cy = 112, 120
    if kind == "coin":
        return icons.coin(d, cx, cy, 62)
    if kind == "diamond":
        return icons.diamond(d, cx, cy, 62)
    if kind == "tiles":
        o = []
        for (dx, dy) in ((-34, -34), (34, -34), (-34, 34), (34, 34)):
            o.append(rect(cx + dx - 30, cy + dy - 30, 60, 60, 12, fill=d.lin([(0, "#d8c8b8"), (1, "#9a8478")]), sw=5))
        o.append(circle(cx + 40, cy + 40, 26, fill="#f0433a", sw=5))
        o.append(path("M%g,%g l20,20 M%g,%g l-20,20" % (cx + 30, cy + 30, cx + 50, cy + 30), stroke="#ffffff", sw=6))
        return group(o)
    if kind == "new_house":
        o = [rect(cx - 52, cy - 10, 104, 76, 4, fill="#e8c070", sw=5),
             poly([(cx - 66, cy - 4), (cx, cy - 64), (cx + 66, cy - 4)], fill="#7a5aa0", sw=5),
             rect(cx - 36, cy + 6, 30, 30, 3, fill="#ffc86a", sw=4), rect(cx + 6, cy + 6, 30, 30, 3, fill="#ffc86a", sw=4),
             circle(cx + 44, cy + 44, 26, fill="#3ec25a", sw=5),
             path("M%g,%g l0,-28 M%g,%g l12,12 M%g,%g l-12,12" % (cx + 44, cy + 58, cx + 44, cy + 30, cx + 44, cy + 30),
                  stroke="#ffffff", sw=6)]
        return group(o)
    if kind == "house":
        o = [rect(cx - 52, cy - 10, 104, 76, 4, fill="#e8c070", sw=5),
             poly([(cx - 66, cy - 4), (cx, cy - 64), (cx + 66, cy - 4)], fill="#7a5aa0", sw=5),
             rect(cx - 36, cy + 6, 30, 30, 3, fill="#ffc86a", sw=4), rect(cx + 6, cy + 6, 30, 30, 3, fill="#ffc86a", sw=4),
             circle(cx + 44, cy + 44, 26, fill="#f0433a", sw=5),
             path("M%g,%g l20,20 M%g,%g l-20,20" % (cx + 34, cy + 34, cx + 54, cy + 34), stroke="#ffffff", sw=6)]
        return group(o)
    # boost: a lightning bolt
    return group([poly([(cx + 10, cy - 70), (cx - 40, cy + 10), (cx - 4, cy + 10), (cx - 16, cy + 70), (cx + 40, cy - 14), (cx + 4, cy - 14)],
                       fill=d.lin([(0, "#fff6a0"), (1, "#ff9a2e")]), sw=6),
                  circle(cx + 40, cy + 44, 26, fill="#f0433a", sw=5),
                  path("M%g,%g l20,20 M%g,%g l-20,20" % (cx + 30, cy + 34, cx + 50, cy + 34), stroke="#ffffff", sw=6)])


def message(words, kind):
    d = Doc(820, 240)
    d.add(rect(12, 20, 796, 210, 48, fill="#1a0a2a", stroke=None, sw=0, op=0.4))
    d.add(rect(10, 10, 800, 210, 48, fill=d.lin([(0, "#5a2a80"), (1, "#2e1450")]), stroke="#ff9a2e", sw=8))
    d.add(rect(30, 22, 760, 40, 20, fill="#ffffff", stroke=None, sw=0, op=0.1))
    d.add(circle(112, 116, 84, fill=d.rad([(0, "#ffd23a", 0.5), (1, "#ffd23a", 0)]), stroke=None, sw=0))
    d.add(icon(d, kind))
    if len(words) <= 20:
        d.add(text(500, 136, words, 58, sw=10))
    else:
        # two lines, split at the space nearest the middle
        mid = len(words) // 2
        cut = min((i for i, ch in enumerate(words) if ch == " "), key=lambda i: abs(i - mid))
        d.add(text(500, 108, words[:cut], 54, sw=10))
        d.add(text(500, 172, words[cut + 1:], 54, sw=10))
    return d.svg()


def generate(write, write_json):
    for name, words, kind in MESSAGES:
        write("messages", name, message(words, kind))
