#!/usr/bin/env python3
"""The wave ladder of data/waves.json: how it is made and what it gives a player.

Run by a designer after changing the rules below or the zombie ladder:

    python3 tools/balance/wave_balance.py           # the table of data/README.md
    python3 tools/balance/wave_balance.py --write   # rewrite data/waves.json from the rules

Each wave level L is built for a house whose two best shooters are at levels R(L) and R(L) - 1
(R(L) grows by 0.45 a wave up to wave 12, then by 0.4, rounded down). Its zombies carry 30 % of
what those two shooters can take off while the wave walks in (the parts 7.5 s apart, then 10 s for the last), in about 3 + L zombies (at
most 30) spread over 2 + (L - 1) / 4 parts (at most 8), the tougher templates in the later parts.

The table plays every wave against modelled houses as the game plays them: zombies walk in from
their places at their speed x 1.4, the shooters fire at the zombie nearest the house once it is
on screen (a shot every 0.7 / rate of fire seconds of 0.7 x damage, arriving 0.8 s later), and a
zombie that reaches x -540 loses the wave. It knows nothing of the street's own zombies, which
stop during a wave.
"""
import argparse
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DT = 0.01
PASS_X, TARGET_BOUND, FLIGHT = -540.0, 540.0, 0.8
PART_GAP = 7.5
WAVES = 50
LOAD = 0.3
FIRST_X, SPACING = 620, 95


def load():
    with open(os.path.join(ROOT, "data", "zombies.json")) as f:
        z = json.load(f)["Zombies"]["templates"]
    with open(os.path.join(ROOT, "data", "units.json")) as f:
        u = json.load(f)["units"]
    return sorted(z, key=lambda t: t["Price"]), u


def design_level(L):
    """The reach level wave L is built for: about one more every two waves."""
    r = 1 + 0.45 * (L - 1) if L <= 12 else 1 + 0.45 * 11 + 0.4 * (L - 12)
    return int(math.floor(r + 1e-9))


def timer(L):
    """Seconds before wave L: a minute for the first, then longer as the waves grow."""
    steps = [60, 90, 120, 150, 180, 240, 300, 360, 420, 480, 540, 600]
    if L <= len(steps):
        return steps[L - 1]
    return min(600 + 60 * (L - len(steps)), 1200)


def dps(units, level):
    level = max(1, min(35, level))
    u = units[level - 1]
    return u["damage"] * u["rateOfFire"]


def house_dps(units, R):
    """The two best shooters at R and R - 1, R fractional (between the neighbours' strength)."""
    lo = math.floor(R)
    f = R - lo

    def at(r):
        return dps(units, r) + dps(units, max(r - 1, 1))

    if f == 0:
        return at(lo)
    return at(lo) ** (1 - f) * at(lo + 1) ** f


def parts_of(L):
    return min(2 + (L - 1) // 4, 8)


def size_of(L):
    return min(3 + L, 30)


def build(L, templates, units):
    R = design_level(L)
    P = parts_of(L)
    N = size_of(L)
    health = LOAD * house_dps(units, R) * (PART_GAP * (P - 1) + 10.0)
    mean = health / N
    # The template at or under the mean, and the one above it for the difference.
    t = 0
    while t + 1 < len(templates) and templates[t + 1]["Health"] <= mean:
        t += 1
    lo, hi = templates[t], templates[min(t + 1, len(templates) - 1)]
    if hi is lo:
        heavy = 0
    else:
        heavy = round((health - N * lo["Health"]) / (hi["Health"] - lo["Health"]))
        heavy = max(0, min(N, heavy))
    kinds = [lo["name"]] * (N - heavy) + [hi["name"]] * heavy  # the tough ones last
    # Parts as even as the count allows; earlier parts take the remainder.
    per = [N // P + (1 if i < N % P else 0) for i in range(P)]
    parts, k = [], 0
    for n in per:
        groups = []
        for kind in kinds[k:k + n]:
            if groups and groups[-1]["zombie"] == kind:
                groups[-1]["count"] += 1
            else:
                start = FIRST_X + SPACING * sum(g["count"] for g in groups)
                groups.append({"zombie": kind, "count": 1, "x": int(start), "spacing": int(SPACING)})
        k += n
        parts.append(groups)
    return {"parts": parts}


def play(wave, templates, units, levels):
    """True when the house of these shooter levels kills the whole wave before one gets through."""
    by_name = {t["name"]: t for t in templates}
    pending = []
    for p, part in enumerate(wave["parts"]):
        for g in part:
            t = by_name[g["zombie"]]
            for i in range(g["count"]):
                pending.append((PART_GAP * p, g["x"] + i * g["spacing"], t))
    pending.sort(key=lambda e: e[0])
    shooters = [{"period": 0.7 / units[lv - 1]["rateOfFire"], "damage": 0.7 * units[lv - 1]["damage"],
                 "wait": 0.7 / units[lv - 1]["rateOfFire"]} for lv in levels]
    zombies, shots, time = [], [], 0.0
    killed, total = 0, len(pending)
    while killed < total:
        time += DT
        while pending and pending[0][0] <= time:
            _, x, t = pending.pop(0)
            zombies.append({"x": x, "health": float(t["Health"]), "speed": t["Speed"] * 140.0})
        for z in zombies:
            z["x"] -= z["speed"] * DT
            if z["x"] <= PASS_X:
                return False, time
        for s in shooters:
            s["wait"] -= DT
            if s["wait"] > 0:
                continue
            s["wait"] += s["period"]
            target = min((z for z in zombies if z["x"] < TARGET_BOUND), key=lambda z: z["x"], default=None)
            if target:
                shots.append([time + FLIGHT, target, s["damage"]])
        for shot in [s for s in shots if s[0] <= time]:
            shots.remove(shot)
            z = shot[1]
            if z in zombies:
                z["health"] -= shot[2]
                if z["health"] <= 0:
                    zombies.remove(z)
                    killed += 1
        if time > 600:
            return False, time
    return True, time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--write", action="store_true", help="rewrite data/waves.json")
    args = ap.parse_args()
    templates, units = load()
    waves = [build(L, templates, units) for L in range(1, WAVES + 1)]
    if args.write:
        # One wave a line, so a designer can read and edit them.
        times = ", ".join(str(timer(L)) for L in range(1, WAVES + 1))
        lines = ['{', ' "WaveManager": {', '  "TimeToNextWave": [%s],' % times,
                 '  "TimeCoefficient": [1, 0.6, 0.4],', '  "Waves": [']
        for i, w in enumerate(waves):
            comma = "," if i + 1 < len(waves) else ""
            lines.append('   ' + json.dumps(w, separators=(", ", ": ")) + comma)
        lines += ['  ]', ' }', '}']
        with open(os.path.join(ROOT, "data", "waves.json"), "w") as f:
            f.write("\n".join(lines) + "\n")
    print("| wave | timer s | built for | parts | zombies | templates | coins | house R, R-1 | R-1, R-2 | R-2, R-3 |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    by_name = {t["name"]: t for t in templates}
    for L, w in enumerate(waves, 1):
        R = design_level(L)
        n = sum(g["count"] for p in w["parts"] for g in p)
        kinds = {}
        for p in w["parts"]:
            for g in p:
                kinds[g["zombie"]] = kinds.get(g["zombie"], 0) + g["count"]
        coins = sum(by_name[k]["Price"] * c for k, c in kinds.items())
        top = max(1, math.floor(R))
        results = []
        for drop in (0, 1, 2):
            a, b = max(1, top - drop), max(1, top - 1 - drop)
            won, t = play(w, templates, units, [a, b])
            results.append("won %ds" % t if won else "lost")
        print("| %d | %d | %d | %d | %d | %s | %.3g | %s |" % (
            L, timer(L), R, len(w["parts"]), n, " + ".join("%d x %s" % (c, k) for k, c in kinds.items()),
            coins, " | ".join(results)))


if __name__ == "__main__":
    main()
