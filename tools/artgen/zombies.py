"""Thirteen zombies cut into skeleton parts, and the rig that puts them together.

Every part is drawn with its joint at the origin (SVG y down); the sprite's
pivot is that joint. The figure faces left, towards the house.
"""
import math
from svgkit import *

# base lengths of a 260 px walker; each zombie scales them by k
UA, LA, UL, LL, SOLE = 44, 40, 46, 44, 12
TH = 86          # torso: hip to neck
HAND = 22

Z = [
    # name, k, width, skin, shirt, sleeve(upper, lower), pants, lower leg, shoes, head style, torso style
    dict(k=1.00, wf=0.95, skin="#9fcf8c", shirt="#d9d3c4", su="#d9d3c4", sl=None, pants="#4a6fa5", shin="#4a6fa5", shoe="#6b4a33", head="sparse", torso="torn", eye="#ff3b2f"),
    dict(k=1.02, wf=1.0, skin="#a9c98c", shirt="#a9c8e8", su="#a9c8e8", sl="#a9c8e8", pants="#3e4452", shin="#3e4452", shoe="#2a2a30", head="combed", torso="tie", eye="#ffd23a"),
    dict(k=0.98, wf=1.0, skin="#b6ca9c", shirt="#e07aa0", su="#e07aa0", sl=None, pants="#e07aa0", shin=None, shoe="#d9a0c0", head="bun", torso="dress", eye="#ff3b2f"),
    dict(k=1.04, wf=1.0, skin="#8fc47f", shirt="#d9463b", su="#d9463b", sl="#d9463b", pants="#7d7f8a", shin="#7d7f8a", shoe="#e9e9ee", head="hood", torso="hoodie", eye="#ffd23a"),
    dict(k=1.08, wf=1.08, skin="#9ecb7c", shirt="#55607a", su="#55607a", sl=None, pants="#4a6fa5", shin="#4a6fa5", shoe="#7a5230", head="hardhat", torso="hivis", eye="#ff3b2f"),
    dict(k=1.06, wf=1.0, skin="#a3c7a0", shirt="#3a3440", su="#3a3440", sl="#3a3440", pants="#2c2a33", shin="#2c2a33", shoe="#1f1d24", head="mohawk", torso="jacket", eye="#7df0ff"),
    dict(k=1.05, wf=1.02, skin="#b2d2a2", shirt="#5fb8a8", su="#5fb8a8", sl=None, pants="#5fb8a8", shin="#5fb8a8", shoe="#e0e6ea", head="surgeon", torso="scrubs", eye="#ff3b2f"),
    dict(k=1.12, wf=1.5, skin="#98c27a", shirt="#ece6d6", su=None, sl=None, pants="#8a6a3a", shin=None, shoe="#5a4a3a", head="bald", torso="tank", eye="#ffd23a"),
    dict(k=1.12, wf=1.12, skin="#94be84", shirt="#2f3f73", su="#2f3f73", sl=None, pants="#252a40", shin="#252a40", shoe="#17181f", head="police", torso="police", eye="#ff3b2f"),
    dict(k=1.15, wf=1.18, skin="#98c88a", shirt="#c9a34a", su="#c9a34a", sl="#c9a34a", pants="#c9a34a", shin="#c9a34a", shoe="#2a2a30", head="fire", torso="fire", eye="#ff6a1a", glove="#3a3a40"),
    dict(k=1.20, wf=1.28, skin="#8fbf7e", shirt="#c0392b", su="#c0392b", sl=None, pants="#ecebe6", shin="#c0392b", shoe="#1f1d24", head="football", torso="jersey", eye="#ffd23a"),
    dict(k=1.22, wf=1.25, skin="#8db57a", shirt="#5e6b3a", su="#5e6b3a", sl="#5e6b3a", pants="#5e6b3a", shin="#5e6b3a", shoe="#3a2e22", head="army", torso="armour", eye="#ff3b2f", glove="#3a3a2e"),
    dict(k=1.40, wf=1.5, skin="#7fa86a", shirt="#4a5266", su="#4a5266", sl="#5a6378", pants="#353b4a", shin="#5a6378", shoe="#262a35", head="brute", torso="brute", eye="#ff2a2a", glove="#353b4a"),
]

NAMES = ["thin walker", "office worker", "granny in a dress", "jogger in a hoodie", "builder in a hard hat",
         "punk", "surgeon", "big belly", "police officer", "firefighter", "football player", "soldier",
         "armoured brute"]


def sw_for(k):
    return 4.5 * (0.85 + 0.15 * k)


def doc_for(box, k):
    """box: (minx, miny, maxx, maxy) in base units around the joint."""
    x0, y0, x1, y1 = box
    w = int(math.ceil((x1 - x0) * k))
    h = int(math.ceil((y1 - y0) * k))
    d = Doc(w, h)
    piv = (-x0 / (x1 - x0), -y0 / (y1 - y0))
    return d, "translate(%g,%g) scale(%g)" % (-x0 * k, -y0 * k, k), piv


def skin_grad(d, c):
    return d.lin([(0, shade(c, 0.25)), (0.6, c), (1, shade(c, -0.28))], 0, 0, 1, 1)


def cloth(d, c):
    return d.lin([(0, shade(c, 0.22)), (0.55, c), (1, shade(c, -0.3))], 0, 0, 1, 1)


# ---------------------------------------------------------------- head

HEAD_BOX = (-62, -126, 62, 10)


def head(z):
    d, tr, piv = doc_for(HEAD_BOX, z["k"])
    S = 4.5
    skin = z["skin"]
    st = z["head"]
    o = []
    back = []
    if st == "hood":
        back.append(path("M-20,-6 Q-44,-40 -22,-80 Q8,-102 34,-70 Q48,-36 30,-2 Z", fill=cloth(d, z["shirt"]), sw=S))
    if st == "bun":
        back.append(circle(26, -78, 16, fill=d.lin([(0, "#e6e2e8"), (1, "#9a96a2")]), sw=S))
    o += back
    o.append(rect(-8, -24, 20, 30, 6, fill=skin_grad(d, skin), sw=S))                 # neck
    o.append(path("M-33,-44 Q-34,-78 -2,-80 Q30,-80 30,-48 Q30,-18 6,-14 L-16,-14 Q-30,-16 -32,-30 Z",
                  fill=skin_grad(d, skin), sw=S))                                       # skull and jaw
    o.append(path("M-33,-38 l-6,4 l6,4", fill=skin, sw=3.5))                             # nose
    o.append(ellipse(22, -44, 7, 10, fill=shade(skin, -0.15), sw=3.5))                  # ear
    o.append(path("M6,-66 q10,4 6,14 M-2,-30 q10,4 14,-4", stroke=shade(skin, -0.35), sw=3))   # rot and wrinkles
    o.append(circle(4, -58, 4, fill=shade(skin, -0.25), stroke=None, sw=0, op=0.8))
    # eye: big, sunken, glowing
    o.append(ellipse(-17, -50, 10, 9, fill=shade(skin, -0.4), stroke=None, sw=0))
    o.append(circle(-18, -50, 7.5, fill="#fffbe8", sw=3.5))
    o.append(circle(-20, -50, 3.8, fill=z["eye"], stroke=None, sw=0))
    o.append(path("M-30,-62 L-8,-58", stroke=OUT, sw=4.5))                               # brow
    # mouth with teeth
    if st != "surgeon":
        o.append(path("M-32,-30 Q-20,-20 -6,-26 L-8,-32 Q-20,-28 -30,-34 Z", fill="#5a1f2a", sw=3.5))
        o.append(path("M-28,-32 l3,4 l3,-4 l3,4 l3,-4 l3,4", stroke="#fffbe8", sw=2.2))
    o.append(path("M-28,-70 Q-10,-80 14,-74", stroke="#ffffff", sw=4, op=0.35))          # highlight
    # hair and hats
    H = []
    if st == "sparse":
        H.append(path("M-18,-78 q4,-14 12,-10 M-4,-80 q6,-16 16,-8 M10,-78 q10,-10 14,2", stroke=OUT, sw=4))
    elif st == "combed":
        H.append(path("M-30,-60 Q-34,-88 0,-88 Q34,-88 32,-52 L24,-56 Q18,-70 -6,-72 Q-20,-70 -30,-60 Z", fill=cloth(d, "#6b4a2e"), sw=S))
        H.append(path("M-22,-74 Q0,-86 22,-72", stroke="#ffffff", sw=3, op=0.3))
    elif st == "bun":
        H.append(path("M-32,-56 Q-36,-92 2,-90 Q36,-88 32,-50 Q24,-68 2,-70 Q-22,-72 -32,-56 Z", fill=d.lin([(0, "#f0ecf2"), (1, "#a8a4b0")]), sw=S))
        H.append(rect(-14, -92, 14, 8, 4, fill="#ff8ab8", sw=3))
        H.append(rect(4, -92, 14, 8, 4, fill="#7ad0ff", sw=3))
    elif st == "hood":
        H.append(path("M-30,-58 Q-36,-96 0,-94 Q40,-92 34,-46 Q30,-20 20,-10 L14,-40 Q16,-72 -4,-74 Q-24,-74 -30,-58 Z", fill=cloth(d, z["shirt"]), sw=S))
        H.append(path("M-26,-66 Q-4,-90 24,-76", stroke="#ffffff", sw=3, op=0.3))
    elif st == "hardhat":
        H.append(path("M-40,-66 Q-38,-100 0,-100 Q36,-100 36,-66 Z", fill=d.lin([(0, "#fff3a0"), (0.5, "#ffd21a"), (1, "#d99a00")]), sw=S))
        H.append(rect(-46, -70, 88, 10, 5, fill="#f5c400", sw=S))
        H.append(path("M-2,-98 v30", stroke=OUT, sw=3))
        H.append(path("M-28,-88 Q-14,-98 2,-96", stroke="#ffffff", sw=3, op=0.5))
    elif st == "mohawk":
        pts = [(-22, -74)]
        for i in range(5):
            pts += [(-20 + i * 9, -106 + abs(i - 2) * 4), (-14 + i * 9, -78)]
        H.append(poly(pts, fill=d.lin([(0, "#c6ff7a"), (1, "#3fa81a")]), sw=4))
        H.append(path("M22,-42 v10", stroke="#d0d4dc", sw=5))                          # earring
        H.append(circle(22, -30, 4, fill="#d0d4dc", sw=2.5))
    elif st == "surgeon":
        H.append(path("M-32,-60 Q-34,-92 0,-92 Q34,-92 32,-58 Q0,-66 -32,-60 Z", fill=cloth(d, z["shirt"]), sw=S))
        H.append(path("M-36,-40 Q-20,-46 -4,-42 L-4,-20 Q-20,-14 -34,-22 Z", fill="#e8f4f4", sw=3.5))
        H.append(path("M-4,-40 L20,-46 M-4,-24 L18,-30", stroke="#e8f4f4", sw=3))
        H.append(path("M-30,-34 h20 M-30,-28 h20", stroke="#a8c8c8", sw=2))
    elif st == "bald":
        H.append(path("M-8,-76 q6,8 14,0", stroke=shade(skin, -0.35), sw=3))
        H.append(rect(-10, -22, 30, 12, 6, fill=skin_grad(d, skin), sw=4))             # double chin
    elif st == "police":
        H.append(path("M-30,-66 Q-30,-96 4,-96 Q34,-94 32,-66 Z", fill=cloth(d, "#2f3f73"), sw=S))
        H.append(path("M-50,-62 Q-40,-72 -28,-68 L-28,-62 Z", fill="#17181f", sw=4))
        H.append(rect(-32, -70, 66, 9, 3, fill="#17181f", sw=4))
        H.append(poly(star_pts(-14, -84, 7, 3.2), fill="#ffd23a", sw=2.5))
    elif st == "fire":
        H.append(path("M-36,-62 Q-36,-102 2,-102 Q40,-100 38,-62 Z", fill=d.lin([(0, "#ff7a6a"), (0.5, "#e0281e"), (1, "#9a1410")]), sw=S))
        H.append(path("M-46,-66 L46,-66 L56,-58 L-40,-58 Z", fill="#c8201a", sw=S))
        H.append(path("M2,-102 Q4,-80 2,-66", stroke=OUT, sw=3.5))
        H.append(rect(-22, -90, 18, 16, 3, fill="#ffd23a", sw=3))
    elif st == "football":
        H.append(path("M-36,-54 Q-40,-100 2,-100 Q42,-98 38,-50 Q36,-22 18,-16 L8,-40 L-20,-40 Z", fill=d.lin([(0, "#ffffff"), (0.6, "#e6e6ea"), (1, "#a8a8b4")]), sw=S))
        H.append(path("M2,-100 Q-4,-70 4,-44", stroke="#c0392b", sw=7))
        H.append(path("M-40,-44 L-26,-44 M-40,-32 L-20,-32 M-38,-46 L-38,-26", stroke="#9aa0ac", sw=4.5))
        H.append(path("M-40,-44 L-26,-44 M-40,-32 L-20,-32 M-38,-46 L-38,-26", stroke="#d8dce4", sw=2))
    elif st == "army":
        H.append(path("M-40,-58 Q-40,-102 2,-102 Q42,-100 40,-56 Q0,-64 -40,-58 Z", fill=d.lin([(0, "#8a9a58"), (0.6, "#5e6b3a"), (1, "#3c4626")]), sw=S))
        H.append(circle(-14, -86, 5, fill="#4a5630", stroke=None, sw=0))
        H.append(circle(14, -80, 6, fill="#7a8a48", stroke=None, sw=0))
        H.append(path("M-40,-60 Q0,-68 40,-58", stroke="#3c4626", sw=4))
        H.append(path("M32,-58 L26,-18", stroke="#3c4626", sw=4))
    elif st == "brute":
        H.append(path("M-38,-50 Q-42,-104 2,-104 Q44,-102 40,-48 Q38,-24 24,-16 L-2,-36 L-38,-36 Z", fill=d.lin([(0, "#8a94aa"), (0.5, "#5a6378"), (1, "#353b4a")]), sw=S))
        H.append(rect(-42, -58, 36, 10, 3, fill="#ff2a2a", sw=3.5, op=0.95))              # visor slit
        H.append(rect(-42, -58, 36, 10, 3, fill="#ffffff", stroke=None, sw=0, op=0.3))
        for x, y in ((-26, -84), (0, -96), (24, -82), (28, -40)):
            H.append(circle(x, y, 3.5, fill="#c0c6d4", sw=2))
        for x in (-20, 0, 20):
            H.append(poly([(x - 7, -100 + abs(x) * 0.2), (x, -118 + abs(x) * 0.3), (x + 7, -100 + abs(x) * 0.2)], fill="#c0c6d4", sw=3))
    o += H
    d.add(group(o, tr))
    return d.svg(), piv


# ---------------------------------------------------------------- torso

def torso_box(z):
    w = 40 * z["wf"] + 18
    if z["torso"] in ("jersey", "brute", "armour"):
        w += 10
    return (-w, -TH - 14, w, 16)


def torso(z):
    box = torso_box(z)
    d, tr, piv = doc_for(box, z["k"])
    S = 4.5
    wf = z["wf"]
    c = z["shirt"]
    ts = z["torso"]
    half = 26 * wf
    o = []
    # body: side view, chest to the left, rounded back to the right
    bellyx = -half - (14 if ts == "tank" else 0)
    body = ("M%g,8 L%g,8 Q%g,%g %g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Q%g,%g %g,8 Z" % (
        -half + 4, half - 2,
        half + 6, -TH * 0.5, half, -TH + 16,
        half - 2, -TH - 2, half - 20, -TH,
        -half + 14, -TH + 2,
        -half - 4, -TH + 4, -half - 2, -TH * 0.55,
        bellyx, -TH * 0.2, -half + 4))
    o.append(path(body, fill=cloth(d, c), sw=S))
    clip = d.clip(path(body, fill="#000", stroke=None, sw=0))
    det = []
    det.append(rect(-half - 20, -TH + 10, 18, TH, 0, fill="#ffffff", stroke=None, sw=0, op=0.12))
    if ts == "torn":
        det.append(path("M-%g,-20 l10,-10 l6,8 l8,-12 l6,14 l-6,10 l-10,-4 Z" % (half - 4), fill=skin_grad(d, z["skin"]), sw=3.5))
        det.append(path("M-%g,-16 h14 M-%g,-10 h12" % (half - 10, half - 10), stroke=shade(z["skin"], -0.4), sw=2.5))
        det.append(path("M%g,-60 l-8,12 l8,6 l-6,10" % (half - 10), stroke=shade(c, -0.45), sw=3))
        det.append(circle(-6, -40, 7, fill="#8a3a2a", stroke=None, sw=0, op=0.5))
    elif ts == "tie":
        det.append(path("M-14,%g L-4,%g L-6,%g L-16,-30 L-22,%g Z" % (-TH + 2, -TH + 2, -TH + 14, -TH + 14), fill="#c0392b", sw=3.5))
        det.append(path("M-18,%g L-10,%g" % (-TH + 30, -TH + 36), stroke="#e86a5a", sw=3))
        det.append(path("M-4,%g v%g" % (-TH + 6, TH - 16), stroke=shade(c, -0.3), sw=2.5))
        for yy in (-60, -44, -28):
            det.append(circle(-2, yy, 2.5, fill="#ffffff", sw=1.5))
        det.append(rect(8, -62, 16, 16, 2, fill=shade(c, -0.12), sw=3))               # pocket
    elif ts == "dress":
        det.append(path("M-%g,-30 Q0,-22 %g,-30" % (half + 6, half + 6), stroke=shade(c, -0.35), sw=3))
        for (x, y) in ((-10, -60), (10, -44), (-16, -16), (14, -8), (0, -74)):
            det.append(circle(x, y, 4, fill="#fff0a8", stroke=None, sw=0))
        det.append(path("M-%g,%g Q-4,%g 8,%g" % (half - 4, -TH + 8, -TH + 22, -TH + 4), fill="#ffffff", sw=3))
    elif ts == "hoodie":
        det.append(path("M-%g,-34 h%g v-18 h-%g Z" % (half - 2, half, half), fill=shade(c, -0.12), sw=3.5))
        det.append(path("M-14,%g L-18,-60 M-6,%g L-8,-58" % (-TH + 8, -TH + 8), stroke="#ffffff", sw=3))
        det.append(rect(-half - 6, -10, 2 * half + 12, 18, 0, fill=shade(c, -0.2), sw=3))
    elif ts == "hivis":
        det.append(path("M-%g,%g L-%g,6 L%g,6 L%g,%g L%g,%g L2,-40 L-8,%g Z" % (
            half + 8, -TH + 6, half + 8, half + 8, half + 8, -TH + 8, half - 16, -TH, -TH + 2), fill=cloth(d, "#ff8a1a"), sw=3.5))
        det.append(rect(-half - 8, -40, 2 * half + 16, 8, 0, fill="#e8f0f4", sw=3))
        det.append(rect(-half - 8, -20, 2 * half + 16, 8, 0, fill="#e8f0f4", sw=3))
    elif ts == "jacket":
        det.append(path("M-10,%g L-2,-10" % (-TH + 2), stroke="#9aa0aa", sw=3))
        det.append(path("M-%g,%g L-12,-50 L-2,%g" % (half - 4, -TH + 6, -TH + 2), fill=shade(c, 0.12), sw=3.5))
        for (x, y) in ((12, -70), (22, -56), (18, -40)):
            det.append(poly([(x - 4, y + 3), (x + 1, y - 8), (x + 5, y + 3)], fill="#d0d4dc", sw=2.5))
        det.append(circle(-16, -30, 7, fill="#ff4b8a", sw=2.5))
    elif ts == "scrubs":
        det.append(path("M-%g,%g L-6,-52 L4,%g" % (half - 8, -TH + 2, -TH), fill=shade(c, -0.15), sw=3.5))
        det.append(rect(-20, -40, 18, 14, 2, fill=shade(c, -0.1), sw=3))
        det.append(circle(10, -30, 9, fill="#8a2a2a", stroke=None, sw=0, op=0.55))
        det.append(path("M-2,-70 q8,10 2,22", stroke="#2a2a30", sw=3))                 # stethoscope
        det.append(circle(2, -46, 4, fill="#d0d4dc", sw=2))
    elif ts == "tank":
        det.append(path("M-%g,%g Q-8,%g 10,%g" % (half - 6, -TH + 10, -TH + 30, -TH + 2), fill=skin_grad(d, z["skin"]), sw=3.5))
        det.append(ellipse(-14, -40, 12, 9, fill="#b8a060", stroke=None, sw=0, op=0.45))
        det.append(ellipse(6, -20, 8, 6, fill="#8a3a2a", stroke=None, sw=0, op=0.45))
        det.append(path("M-%g,-22 Q-%g,-10 -%g,2" % (half + 6, half + 14, half), stroke=shade(c, -0.35), sw=3))
    elif ts == "police":
        det.append(rect(-half - 8, -70, 2 * half + 16, 54, 6, fill=cloth(d, "#1f2540"), sw=3.5))
        det.append(poly(star_pts(-12, -56, 8, 3.6), fill="#ffd23a", sw=2.5))
        det.append(rect(4, -46, 12, 20, 2, fill="#17181f", sw=2.5))
        det.append(circle(10, -58, 3, fill="#ff3b2f", stroke=None, sw=0))
    elif ts == "fire":
        for yy in (-60, -24):
            det.append(rect(-half - 8, yy, 2 * half + 16, 7, 0, fill="#e8f0a0", sw=2.5))
            det.append(rect(-half - 8, yy + 7, 2 * half + 16, 4, 0, fill="#c8c8cc", stroke=None, sw=0))
        det.append(path("M-6,%g v%g" % (-TH + 4, TH), stroke=shade(c, -0.4), sw=3))
        for yy in (-70, -44, -12):
            det.append(rect(-10, yy, 8, 6, 1, fill="#3a3a40", sw=2))
    elif ts == "jersey":
        det.append(text(6, -30, "13", 38 * min(1.2, wf), fill="#ffffff", sw=4))
        det.append(rect(-half - 8, -12, 2 * half + 16, 6, 0, fill="#ffffff", stroke=None, sw=0))
    elif ts == "armour":
        det.append(rect(-half - 4, -TH + 12, 2 * half, TH - 18, 10, fill=cloth(d, "#4a5230"), sw=3.5))
        for x in (-half + 2, -half + 22):
            det.append(rect(x, -40, 16, 20, 3, fill=cloth(d, "#6a7640"), sw=3))
        det.append(rect(-half - 8, -8, 2 * half + 16, 10, 0, fill="#3a2e22", sw=3))
        det.append(rect(-8, -8, 12, 10, 1, fill="#b8a060", sw=2.5))
    elif ts == "brute":
        for (yy, hh) in ((-TH + 6, 30), (-TH + 40, 28)):
            det.append(rect(-half - 6, yy, 2 * half + 6, hh, 8, fill=d.lin([(0, "#a8b0c4"), (0.5, "#6a7388"), (1, "#3e4556")]), sw=3.5))
            for x in (-half + 2, half - 10):
                det.append(circle(x, yy + 7, 3, fill="#d8dce6", sw=1.5))
        det.append(path("M-%g,-20 h%g" % (half, 2 * half), stroke="#ff5a1a", sw=4))
        det.append(rect(-half - 8, -10, 2 * half + 16, 16, 4, fill="#262a35", sw=3))
    # belt / trouser top so the torso joins the legs
    if ts not in ("dress", "armour", "brute", "hoodie"):
        det.append(rect(-half - 8, -6, 2 * half + 16, 16, 0, fill=cloth(d, z["pants"]), sw=3.5))
        det.append(rect(-half - 8, -8, 2 * half + 16, 5, 0, fill="#2a2020", stroke=None, sw=0, op=0.6))
    o.append(group(det, extra='clip-path="%s"' % clip))
    o.append(path(body, fill="none", sw=S))
    # the front shoulder: a round cap the upper arm hangs from
    d.add(group(o, tr))
    return d.svg(), piv, box


# ---------------------------------------------------------------- limbs

def capsule(w, length, fill, sw=4.5):
    r = w / 2
    return rect(-r, -r, w, length + w, r, fill=fill, sw=sw)


def arm_upper(z):
    wl = math.sqrt(z["wf"])
    w = 22 * wl
    pad = 10 if z["torso"] in ("jersey", "brute", "armour") else 6
    box = (-w / 2 - pad - 2, -w / 2 - 6, w / 2 + pad + 2, UA + w / 2 + 6)
    d, tr, piv = doc_for(box, z["k"])
    col = z["su"] or z["skin"]
    o = [capsule(w, UA, cloth(d, col) if z["su"] else skin_grad(d, col))]
    if z["su"] and not z["sl"]:
        o.append(rect(-w / 2 - 1, UA * 0.55, w + 2, 7, 3, fill=shade(col, -0.15), sw=3))
    if z["torso"] in ("jersey", "brute", "armour"):
        pc = {"jersey": "#c0392b", "brute": "#6a7388", "armour": "#4a5230"}[z["torso"]]
        o.append(path("M%g,%g Q0,%g %g,%g Q0,%g %g,%g Z" % (-w / 2 - 6, UA * 0.3, -w, w / 2 + 6, UA * 0.3, -w * 0.2, -w / 2 - 6, UA * 0.3),
                      fill=cloth(d, pc), sw=4))
    if not z["su"]:
        o.append(circle(2, UA * 0.5, 4, fill=shade(z["skin"], -0.3), stroke=None, sw=0))
    o.append(path("M%g,0 v%g" % (-w / 2 + 5, UA * 0.8), stroke="#ffffff", sw=3, op=0.3))
    d.add(group(o, tr))
    return d.svg(), piv, box


def arm_lower(z):
    wl = math.sqrt(z["wf"])
    w = 20 * wl
    box = (-w / 2 - 10, -w / 2 - 6, w / 2 + 10, LA + HAND + 8)
    d, tr, piv = doc_for(box, z["k"])
    o = []
    # hand with claw-like fingers, pointing along the bone
    hc = z.get("glove") or z["skin"]
    hy = LA
    o.append(path("M%g,%g l-3,14 M%g,%g l0,16 M%g,%g l3,14" % (-w / 2 + 2, hy + 6, 0, hy + 8, w / 2 - 2, hy + 6), stroke=OUT, sw=9))
    o.append(path("M%g,%g l-3,14 M%g,%g l0,16 M%g,%g l3,14" % (-w / 2 + 2, hy + 6, 0, hy + 8, w / 2 - 2, hy + 6), stroke=shade(hc, -0.05), sw=4.5))
    o.append(ellipse(0, hy + 2, w / 2 + 3, 11, fill=skin_grad(d, hc), sw=4.5))
    o.append(capsule(w, LA - 4, skin_grad(d, z["skin"])))
    if z["sl"]:
        o.append(rect(-w / 2, -w / 2, w, LA * 0.72 + w / 2, w / 2, fill=cloth(d, z["sl"]), sw=4.5))
        o.append(rect(-w / 2 - 1, LA * 0.6, w + 2, 7, 3, fill=shade(z["sl"], -0.18), sw=3))
    o.append(path("M%g,0 v%g" % (-w / 2 + 5, LA * 0.7), stroke="#ffffff", sw=3, op=0.3))
    d.add(group(o, tr))
    return d.svg(), piv, box


def leg_upper(z):
    wl = math.sqrt(z["wf"])
    w = 26 * wl
    box = (-w / 2 - 6, -w / 2 - 6, w / 2 + 6, UL + w / 2 + 6)
    if z["torso"] == "dress":
        box = (-w / 2 - 12, -w / 2 - 6, w / 2 + 12, UL + w / 2 + 6)
    d, tr, piv = doc_for(box, z["k"])
    col = z["pants"]
    o = [capsule(w, UL, cloth(d, col))]
    if z["torso"] == "torn":
        o.append(path("M-4,%g l6,8 l6,-6" % (UL * 0.5), fill=skin_grad(d, z["skin"]), sw=3))
    if z["torso"] == "dress":
        o = [path("M%g,-10 L%g,%g L%g,%g L%g,-10 Z" % (-w / 2 - 2, -w / 2 - 8, UL + 4, w / 2 + 8, UL + 4, w / 2 + 2), fill=cloth(d, col), sw=4.5),
             path("M%g,%g h%g" % (-w / 2 - 8, UL, w + 16), stroke="#ffffff", sw=3, op=0.5)]
    o.append(path("M%g,0 v%g" % (-w / 2 + 5, UL * 0.8), stroke="#ffffff", sw=3, op=0.25))
    d.add(group(o, tr))
    return d.svg(), piv, box


def leg_lower(z):
    wl = math.sqrt(z["wf"])
    w = 22 * wl
    box = (-36, -w / 2 - 6, w / 2 + 10, LL + SOLE + 6)
    d, tr, piv = doc_for(box, z["k"])
    col = z["shin"] or z["skin"]
    o = []
    o.append(capsule(w, LL - 6, cloth(d, col) if z["shin"] else skin_grad(d, col)))
    if z["head"] == "football":
        o.append(rect(-w / 2, LL * 0.2, w, 7, 2, fill="#ffffff", stroke=None, sw=0))
    # shoe, toe to the left
    sh = z["shoe"]
    o.append(path("M%g,%g L%g,%g Q-32,%g -30,%g L%g,%g Q%g,%g %g,%g Z" % (
        w / 2 + 2, LL - 8, -w / 2, LL - 6, LL - 4, LL + SOLE, w / 2 + 4, LL + SOLE, w / 2 + 6, LL + 2, w / 2 + 2, LL - 8),
        fill=d.lin([(0, shade(sh, 0.3)), (1, shade(sh, -0.25))]), sw=4.5))
    o.append(path("M-30,%g L%g,%g" % (LL + SOLE - 3, w / 2 + 4, LL + SOLE - 3), stroke=shade(sh, -0.4), sw=3))
    o.append(path("M%g,0 v%g" % (-w / 2 + 5, LL * 0.6), stroke="#ffffff", sw=3, op=0.25))
    d.add(group(o, tr))
    return d.svg(), piv, box


# ---------------------------------------------------------------- rig

BACK_TINT = [0.72, 0.70, 0.80]


def rig_for(name, z, piv):
    """Bones in draw-independent order (parents first); y up, px, rotations in degrees CCW."""
    k = z["k"]
    wf = z["wf"]
    half = 26 * wf
    neck = (-half * 0.35, TH)           # from the hip, y up
    shoulder = (half * 0.15, TH - 16)
    hip_h = (UL + LL + SOLE) * k

    def bone(nm, parent, x, y, rot, part, order, tint=None, length=0.0, width=0.0):
        b = {"name": nm, "parent": parent, "x": round(x, 2), "y": round(y, 2), "rotation": rot}
        if part:
            b["sprite"] = "%s_%s" % (name, part)
            b["pivot_x"], b["pivot_y"] = round(piv[part][0], 4), round(piv[part][1], 4)
        else:
            b["sprite"] = None
        b["order"] = order
        b["tint"] = tint or [1, 1, 1]
        b["length"] = round(length * k, 2)
        b["width"] = round(width * k, 2)
        return b

    wl = math.sqrt(wf)
    bones = [
        bone("hip", None, 0, hip_h, 0, None, -1),
        bone("torso", "hip", 0, 0, 6, "torso", 4, length=TH, width=2 * half),
        bone("head", "torso", neck[0] * k, neck[1] * k, 4, "head", 7, length=66, width=62),
        bone("arm_upper_back", "torso", (shoulder[0] + 8) * k, (shoulder[1] + 2) * k, -84, "arm_upper", 1, BACK_TINT, UA, 22 * wl),
        bone("arm_lower_back", "arm_upper_back", 0, -UA * k, -6, "arm_lower", 0, BACK_TINT, LA + HAND, 20 * wl),
        bone("leg_upper_back", "hip", 6 * k, 0, 12, "leg_upper", 3, BACK_TINT, UL, 26 * wl),
        bone("leg_lower_back", "leg_upper_back", 0, -UL * k, -8, "leg_lower", 2, BACK_TINT, LL + SOLE, 22 * wl),
        bone("leg_upper_front", "hip", -4 * k, 0, -12, "leg_upper", 6, None, UL, 26 * wl),
        bone("leg_lower_front", "leg_upper_front", 0, -UL * k, 8, "leg_lower", 5, None, LL + SOLE, 22 * wl),
        bone("arm_upper_front", "torso", shoulder[0] * k, shoulder[1] * k, -72, "arm_upper", 9, None, UA, 22 * wl),
        bone("arm_lower_front", "arm_upper_front", 0, -UA * k, -12, "arm_lower", 8, None, LA + HAND, 20 * wl),
    ]
    height = hip_h + (TH + 100) * k
    return {"title": None, "scale": k, "height": round(height, 1), "bones": bones}


def generate(write, write_json):
    rig = {
        "about": ("Zombie skeletons. Units are logical px, x to the right, y UP; the figure's origin is on the "
                  "ground under the hip and it faces LEFT. x, y: the bone's joint relative to its parent's joint, "
                  "in the parent's frame; rotation: rest angle in degrees, counter-clockwise, relative to the parent. "
                  "Every part sprite is drawn hanging straight down from its joint (head and torso standing up), "
                  "pivot_x/pivot_y: the joint inside the sprite as fractions of its width/height from the top-left "
                  "(the same pivot as in atlas.json). order: draw order, higher on top. tint: colour multiplier "
                  "(the back limbs are darker). length/width: the part's size along and across the bone, for "
                  "ragdoll bodies. height: top of the head above the ground."),
        "zombies": {},
    }
    for i, z in enumerate(Z):
        name = "zombie_%02d" % (i + 1)
        piv = {}
        s, p = head(z)
        write("zombies/" + name, name + "_head", s, pivot=p)
        piv["head"] = p
        s, p, _ = torso(z)
        write("zombies/" + name, name + "_torso", s, pivot=p)
        piv["torso"] = p
        for part, fn in (("arm_upper", arm_upper), ("arm_lower", arm_lower), ("leg_upper", leg_upper), ("leg_lower", leg_lower)):
            s, p, _ = fn(z)
            write("zombies/" + name, name + "_" + part, s, pivot=p)
            piv[part] = p
        r = rig_for(name, z, piv)
        r["title"] = NAMES[i]
        rig["zombies"][name] = r
    # The tutorial zombie is the thin walker: same parts, same bones.
    t = dict(rig["zombies"]["zombie_01"])
    t["title"] = "tutorial zombie (the thin walker's parts)"
    rig["zombies"]["zombie_tutorial"] = t
    write_json("zombies/rig.json", rig)
