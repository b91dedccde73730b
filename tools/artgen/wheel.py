"""The wheel of fortune: the wheel with its eight reward slots, the pointer, the rays behind a
won reward, and the rotation curves that stop the wheel on each reward's slot (data/wheel.json).

The slot list below is the one truth both sides read: the picture draws slot k's icon at
k * 45 degrees clockwise from the top, and the curves of a reward are made to stop that slot
under the pointer, which sits at the top. Change the list, run this, commit both files.
"""
import json
import math
import os
from svgkit import *
import icons

HERE = os.path.dirname(os.path.abspath(__file__))
WHEEL_JSON = os.path.normpath(os.path.join(HERE, "..", "..", "data", "wheel.json"))

# Slot k is centred at k * 45 degrees clockwise from the top when the wheel stands at 0.
# The coin slots 1, 6 and 3 carry the game's amount labels (low, middle, high).
WHEEL_SLOTS = ["DiamondsLow", "MoneyLow", "DiamondsMid", "MoneyHigh", "DiamondsHigh", "Box4X", "MoneyMid",
               "TimeWarp"]
SLOT_COLOURS = ["#8a4ae0", "#ff9a2e", "#3f8cf0", "#f0433a", "#4cc95c", "#ff6ab0", "#ffd23a", "#2ab8c8"]

# The turn: the game adds curve(t) degrees every frame for t = 0, step, 2 step, ... up to 10,
# step being the engine's fixed physics step.
STEP = 0.02
TURN_TIME = 10.0
KEY_EVERY = 0.5
# Per reward: (whole clockwise turns, degrees past the slot's centre). Offsets stay within
# 15 degrees of the centre, well inside the slot's 22.5, so the pointer never rests on a line.
CURVES = [(4, -12.0), (5, 3.0), (6, 13.0)]


def wheel():
    d = Doc(720, 720)
    c, R = 360, 318
    d.add(circle(c, c + 8, R + 26, fill="#1a0a2a", stroke=None, sw=0, op=0.35))
    d.add(circle(c, c, R + 26, fill=d.lin([(0, "#ffe27a"), (1, "#c07a0e")]), sw=8))
    for k in range(8):
        a0 = math.radians(-90 + k * 45 - 22.5)
        a1 = math.radians(-90 + k * 45 + 22.5)
        p = "M%g,%g L%g,%g A%g,%g 0 0 1 %g,%g Z" % (c, c, c + R * math.cos(a0), c + R * math.sin(a0), R, R,
                                                    c + R * math.cos(a1), c + R * math.sin(a1))
        d.add(path(p, fill=d.rad([(0, shade(SLOT_COLOURS[k], 0.3)), (1, SLOT_COLOURS[k])], 0.5, 0.5, 0.5), sw=5))
    # slot icons near the rim; the coin slots leave room for the amount labels nearer the hub
    for k, kind in enumerate(WHEEL_SLOTS):
        a = math.radians(-90 + k * 45)
        x, y = c + 240 * math.cos(a), c + 240 * math.sin(a)
        rot = k * 45
        if kind.startswith("Diamonds"):
            g = icons.diamond(d, 0, 0, 36)
            n = {"DiamondsLow": 3, "DiamondsMid": 5, "DiamondsHigh": 7}[kind]
            g += text(0, 72, "x%d" % n, 40, sw=7)
        elif kind.startswith("Money"):
            g = icons.coin(d, 0, 0, 34)
        elif kind == "Box4X":
            g = group([rect(-34, -22, 68, 50, 8, fill="#6a7a3a", sw=5), rect(-38, -34, 76, 16, 5, fill="#8a9a5a", sw=5),
                       poly(star_pts(0, 2, 12, 5), fill="#ffd23a", sw=2.5)]) + text(0, 72, "x4", 40, sw=7)
        else:
            g = group([circle(0, 0, 32, fill="#ffffff", sw=6), path("M0,-18 V0 L14,10", stroke=OUT, sw=6),
                       path("M-30,-30 l-10,-6 M30,-30 l10,-6", stroke=OUT, sw=6)]) + text(0, 72, "4h", 40, sw=7)
        d.add(group([g], "translate(%g,%g) rotate(%g)" % (x, y, rot)))
    for k in range(16):                                                           # rim bulbs
        a = math.radians(k * 22.5 - 90 + 11.25)
        d.add(circle(c + (R + 13) * math.cos(a), c + (R + 13) * math.sin(a), 7, fill="#fff6c0", sw=3))
    d.add(circle(c, c, 60, fill=d.lin([(0, "#ffe27a"), (1, "#c07a0e")]), sw=7))
    d.add(poly(star_pts(c, c, 34, 15), fill="#fff6c0", sw=4))
    return d.svg()


def wheel_pointer():
    d = Doc(110, 140)
    d.add(path("M14,30 Q14,8 55,8 Q96,8 96,30 L55,130 Z", fill=d.lin([(0, "#ff8a7a"), (1, "#c0281e")], 0, 0, 1, 0), sw=7))
    d.add(circle(55, 34, 16, fill="#ffd23a", sw=5))
    d.add(path("M30,20 Q50,12 74,16", stroke="#ffffff", sw=5, op=0.5))
    return d.svg()


def wheel_rays():
    """The glow that turns slowly behind a won reward."""
    d = Doc(600, 600)
    c = 300
    d.add(circle(c, c, 290, fill=d.rad([(0, "#fff6c0", 0.9), (0.45, "#ffd23a", 0.45), (1, "#ffd23a", 0)]),
                 stroke=None, sw=0))
    for k in range(12):
        a0 = math.radians(k * 30 - 6)
        a1 = math.radians(k * 30 + 6)
        p = "M%g,%g L%g,%g L%g,%g Z" % (c, c, c + 290 * math.cos(a0), c + 290 * math.sin(a0),
                                        c + 290 * math.cos(a1), c + 290 * math.sin(a1))
        d.add(path(p, fill=d.rad([(0, "#ffffff", 0.8), (1, "#fff6c0", 0)], 0.5, 0.5, 0.5), stroke=None, sw=0))
    return d.svg()


def wheel_box():
    """Four boxes of units: the Box4X reward's icon."""
    d = Doc(240, 200)
    for (x, y) in ((20, 70), (120, 70), (70, 10)):
        d.add(rect(x, y + 30, 100, 90, 10, fill="#6a7a3a", sw=6))
        d.add(rect(x - 6, y + 14, 112, 26, 7, fill="#8a9a5a", sw=6))
        d.add(poly(star_pts(x + 50, y + 78, 18, 8), fill="#ffd23a", sw=3))
    d.add(text(200, 190, "x4", 56, sw=9))
    return d.svg()


# ---- the curves ----

def base(t):
    """An ease-out speed: fast at first, slowing to rest at TURN_TIME."""
    return (1.0 - min(t, TURN_TIME) / TURN_TIME) ** 2


def evaluate(keys, t):
    """As the game's Curve: straight between keys, flat beyond the ends."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t < t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return keys[-1][1]


def steps():
    n = int(math.floor(TURN_TIME / STEP + 1e-6))
    return [k * STEP for k in range(n + 1)]


def curve_for(slot, turns, offset):
    """Keys whose sum over the steps turns the wheel clockwise by whole turns, then on to the
    slot's centre and `offset` degrees past it. Clockwise is a negative rotation, and a wheel
    turned by -S shows under the top pointer the slot at S degrees anticlockwise: slot k sits at
    45 k clockwise, so S = 360 turns - 45 k - offset."""
    target = 360.0 * turns - 45.0 * slot - offset
    times = [round(i * KEY_EVERY, 4) for i in range(int(TURN_TIME / KEY_EVERY) + 1)]
    unit = [(t, base(t)) for t in times]
    total = sum(evaluate(unit, t) for t in steps())
    keys = [[t, round(-v * target / total, 5)] for t, v in unit]
    landed = -sum(evaluate(keys, t) for t in steps())
    assert abs(landed - target) < 0.05, (slot, turns, offset, landed, target)
    return keys


def curves():
    out = {"slots": WHEEL_SLOTS, "curves": {}}
    for k, reward in enumerate(WHEEL_SLOTS):
        out["curves"][reward] = [curve_for(k, turns, offset) for turns, offset in CURVES]
    return {"FortuneWheel": out}


def write_curves():
    # One curve a line: [[time, degrees per step], ...].
    spin = curves()["FortuneWheel"]
    lines = ['{', ' "FortuneWheel": {', '  "slots": %s,' % json.dumps(spin["slots"]), '  "curves": {']
    rewards = list(spin["curves"].items())
    for i, (reward, cs) in enumerate(rewards):
        lines.append('   "%s": [' % reward)
        lines += ['    %s%s' % (json.dumps(c), "," if j + 1 < len(cs) else "") for j, c in enumerate(cs)]
        lines.append('   ]%s' % ("," if i + 1 < len(rewards) else ""))
    lines += ['  }', ' }', '}']
    with open(WHEEL_JSON, "w") as f:
        f.write("\n".join(lines) + "\n")


def generate(write, write_json):
    write("ui/wheel", "wheel", wheel())
    write("ui/wheel", "wheel_pointer", wheel_pointer(), pivot=(0.5, 34 / 140))
    write("ui/wheel", "wheel_rays", wheel_rays())
    write("ui/wheel", "wheel_box", wheel_box())
    write_curves()
