"""The vulture that sits on the telegraph pole over the street, cut into skeleton parts, and its rig.

Like the zombies, every part is drawn with its joint at the origin (SVG y down) and the
sprite's pivot is that joint. The bird perches facing left, towards the house.
"""
from svgkit import *

FEATHER = "#4a3438"      # the dark brown plumage
FEATHER_BACK = "#35252c"  # the far wing, in shadow
RUFF = "#efe4cf"          # the pale collar of down round the neck
SKIN = "#d98c7c"          # the bald head and neck
BEAK = "#eadba6"
TALON = "#c9a26a"


def doc_for(box):
    """box: (minx, miny, maxx, maxy) around the joint; returns the doc, its transform and the pivot."""
    x0, y0, x1, y1 = box
    d = Doc(int(x1 - x0), int(y1 - y0))
    return d, "translate(%g,%g)" % (-x0, -y0), (-x0 / (x1 - x0), -y0 / (y1 - y0))


def feathers(d, c):
    return d.lin([(0, shade(c, 0.25)), (0.55, c), (1, shade(c, -0.35))], 0, 0, 1, 1)


BODY_BOX = (-46, -76, 50, 14)


def body():
    d, tr, piv = doc_for(BODY_BOX)
    o = []
    # hunched body: chest to the left, the back rising to the shoulders, the rump to the right
    shape = "M-26,8 Q-40,-14 -34,-40 Q-30,-62 -12,-66 Q18,-72 34,-52 Q46,-32 40,-10 Q32,8 12,10 Z"
    o.append(path(shape, fill=feathers(d, FEATHER), sw=4.5))
    o.append(path("M-30,-20 Q-20,-4 -6,2", stroke=shade(FEATHER, 0.35), sw=3, op=0.6))      # the breast's edge
    for (x, y) in ((-8, -30), (8, -40), (22, -28), (4, -16), (20, -10)):                    # scalloped feathers
        o.append(path("M%g,%g q6,8 12,0" % (x - 6, y), stroke=shade(FEATHER, -0.45), sw=2.5))
    o.append(path("M-24,-52 Q-6,-64 20,-60", stroke="#ffffff", sw=3.5, op=0.25))            # highlight
    # the ruff of pale down round the base of the neck
    for (x, y, r) in ((-34, -52, 10), (-24, -60, 11), (-12, -62, 10), (-30, -42, 9), (-2, -60, 8)):
        o.append(circle(x, y, r, fill=d.lin([(0, "#ffffff"), (1, shade(RUFF, -0.15))]), sw=3.5))
    o.append(path("M-36,-50 Q-22,-70 0,-62", stroke="#ffffff", sw=3, op=0.5))
    d.add(group(o, tr))
    return d.svg(), piv


HEAD_BOX = (-50, -62, 14, 8)


def head():
    d, tr, piv = doc_for(HEAD_BOX)
    o = []
    skin = d.lin([(0, shade(SKIN, 0.3)), (0.6, SKIN), (1, shade(SKIN, -0.3))], 0, 0, 1, 1)
    o.append(path("M-6,4 Q-2,-18 -10,-32 L-22,-30 Q-14,-16 -14,4 Z", fill=skin, sw=4))       # the bare neck
    o.append(path("M-12,-10 q4,2 6,-2 M-14,-20 q4,2 6,-2", stroke=shade(SKIN, -0.4), sw=2))  # wrinkles
    o.append(ellipse(-16, -40, 15, 13, fill=skin, sw=4.5))                                   # the bald head
    # the hooked beak, pointing left
    o.append(path("M-28,-46 Q-42,-48 -46,-38 Q-47,-30 -42,-28 Q-42,-34 -36,-35 L-28,-34 Z",
                  fill=d.lin([(0, "#fff6d0"), (1, shade(BEAK, -0.2))]), sw=4))
    o.append(path("M-46,-38 Q-47,-30 -42,-28", stroke="#3a2a2e", sw=4.5))                   # its dark tip
    o.append(path("M-30,-40 h6", stroke=shade(BEAK, -0.45), sw=2.5))                         # nostril
    o.append(circle(-19, -44, 4.2, fill="#ffd23a", sw=2.5))                                  # eye
    o.append(circle(-20, -44, 1.8, fill="#2a1a2e", stroke=None, sw=0))
    o.append(path("M-25,-49 L-13,-48", stroke=shade(SKIN, -0.5), sw=3))                      # brow
    o.append(path("M-22,-50 Q-14,-56 -6,-48", stroke="#ffffff", sw=3, op=0.4))
    d.add(group(o, tr))
    return d.svg(), piv


WING_BOX = (-16, -14, 54, 60)


def wing(c):
    d, tr, piv = doc_for(WING_BOX)
    o = []
    # a folded wing hanging back from the shoulder, the long flight feathers at its end
    shape = ("M-10,-6 Q20,-12 34,10 Q44,26 48,48 L40,42 L38,52 L30,42 L26,50 L20,38 "
             "Q4,26 -8,10 Q-14,0 -10,-6 Z")
    o.append(path(shape, fill=feathers(d, c), sw=4.5))
    o.append(path("M0,4 Q18,6 30,24 M6,14 Q20,18 28,34", stroke=shade(c, -0.45), sw=2.5))
    o.append(path("M-4,-4 Q16,-8 28,6", stroke="#ffffff", sw=3, op=0.22))
    d.add(group(o, tr))
    return d.svg(), piv


TAIL_BOX = (-8, -10, 40, 30)


def tail():
    d, tr, piv = doc_for(TAIL_BOX)
    o = []
    o.append(path("M-4,-6 L34,8 L30,14 L36,20 L26,22 L28,26 L14,18 Q0,10 -4,-6 Z",
                  fill=feathers(d, FEATHER_BACK), sw=4))
    o.append(path("M2,0 L26,14", stroke=shade(FEATHER_BACK, 0.3), sw=2.5, op=0.6))
    d.add(group(o, tr))
    return d.svg(), piv


LEG_BOX = (-18, -6, 10, 28)


def leg():
    d, tr, piv = doc_for(LEG_BOX)
    o = []
    o.append(rect(-4, -4, 8, 22, 4, fill=d.lin([(0, "#9a8a8a"), (1, "#6a5a5e")], 0, 0, 1, 0), sw=3.5))
    # toes round the perch, claws forward
    o.append(path("M0,18 Q-8,20 -14,24 M0,18 Q4,22 6,24", stroke=OUT, sw=7))
    o.append(path("M0,18 Q-8,20 -14,24 M0,18 Q4,22 6,24", stroke="#8a7a7a", sw=3.5))
    o.append(path("M-14,24 l-3,-1", stroke=TALON, sw=3))
    d.add(group(o, tr))
    return d.svg(), piv


def sprite_bone(name, parent, x, y, part, order, piv, lo=-30, hi=30):
    return {"name": name, "parent": parent, "x": x, "y": y, "rotation": 0, "sprite": "vulture_" + part,
            "pivot_x": round(piv[part][0], 4), "pivot_y": round(piv[part][1], 4), "order": order,
            "min": lo, "max": hi}


def keys(*ks):
    """(time, rotation[, dx, dy]) tuples -> the rig's key lists."""
    return [list(k) for k in ks]


def rig(piv):
    # Joints in px, y up, from the parent's joint; the bird's origin is where its feet grip.
    bones = [
        sprite_bone("body", None, 0, 22, "body", 3, piv),
        sprite_bone("head", "body", -26, 54, "head", 5, piv, -45, 45),
        sprite_bone("wing_back", "body", 8, 54, "wing_back", 0, piv, -60, 60),
        sprite_bone("wing_front", "body", 0, 50, "wing_front", 6, piv, -60, 60),
        sprite_bone("tail", "body", 34, 6, "tail", 1, piv),
        sprite_bone("leg_back", "body", 6, 2, "leg", 2, piv),
        sprite_bone("leg_front", "body", -6, 2, "leg", 4, piv),
    ]
    animations = [
        # breathing and a slow bob of the head
        {"name": "idle", "duration": 2.4, "tracks": [
            {"bone": "body", "keys": keys((0, 0, 0, 0), (1.2, 1.5, 0, 2), (2.4, 0, 0, 0))},
            {"bone": "head", "keys": keys((0, 0), (0.8, 4), (1.6, -2), (2.4, 0))},
            {"bone": "wing_front", "keys": keys((0, 0), (1.2, 3), (2.4, 0))},
            {"bone": "wing_back", "keys": keys((0, 0), (1.2, 2), (2.4, 0))},
            {"bone": "tail", "keys": keys((0, 0), (1.2, -4), (2.4, 0))}]},
        # the wings opened wide and beaten three times, the body leaning into it
        {"name": "flap", "duration": 1.8, "tracks": [
            {"bone": "wing_front", "keys": keys((0, 0), (0.3, 105), (0.5, 70), (0.7, 105), (0.9, 70), (1.1, 105),
                                                 (1.5, 0), (1.8, 0))},
            {"bone": "wing_back", "keys": keys((0, 0), (0.3, 95), (0.5, 62), (0.7, 95), (0.9, 62), (1.1, 95),
                                                (1.5, 0), (1.8, 0))},
            {"bone": "body", "keys": keys((0, 0, 0, 0), (0.3, 8, 0, 3), (1.1, 8, 0, 3), (1.5, 0, 0, 0))},
            {"bone": "head", "keys": keys((0, 0), (0.3, -14), (1.1, -14), (1.5, 0))},
            {"bone": "tail", "keys": keys((0, 0), (0.3, 12), (1.1, 12), (1.5, 0))}]},
        # a long look down the street and back
        {"name": "look", "duration": 2.6, "tracks": [
            {"bone": "head", "keys": keys((0, 0, 0, 0), (0.4, 22, -2, 2), (1.1, 22, -2, 2), (1.5, -28, 2, 0),
                                          (2.2, -28, 2, 0), (2.6, 0, 0, 0))},
            {"bone": "body", "keys": keys((0, 0), (0.4, 3), (1.5, -3), (2.6, 0))}]},
    ]
    return {"about": ("The vulture over the street. Units are logical px, x to the right, y UP; the origin is "
                      "where the feet grip the perch and the bird faces LEFT. Bones as in the zombie rig: "
                      "x, y from the parent's joint, rotation in degrees counter-clockwise, pivot_x/pivot_y "
                      "the joint inside the sprite. Keys are [time s, rotation degrees, dx px, dy px] added to "
                      "the rest pose."),
            "name": "vulture", "bones": bones, "animations": animations}


def generate(write, write_json):
    piv = {}
    for part, fn in (("body", body), ("head", head), ("tail", tail), ("leg", leg)):
        s, p = fn()
        write("birds", "vulture_" + part, s, pivot=p)
        piv[part] = p
    for part, colour in (("wing_front", FEATHER), ("wing_back", FEATHER_BACK)):
        s, p = wing(colour)
        write("birds", "vulture_" + part, s, pivot=p)
        piv[part] = p
    write_json("birds/vulture.json", rig(piv))
