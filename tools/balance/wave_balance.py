#!/usr/bin/env python3
"""The wave ladder of data/waves.json: how it is made and what it gives a player.

Run by a designer after changing the rules below, the zombie ladder or the economy:

    python3 tools/balance/wave_balance.py                      # the table of data/README.md
    python3 tools/balance/wave_balance.py --follow build/balance/greedy-*.csv --write
                                                               # rewrite data/waves.json
    --data DIR                                                 # read and write DIR, not data/

The ladder follows the player. `--follow` reads the greedy player's CSVs (mergefront_balance
--profile greedy, one row a game hour) and takes, hour by hour, the lowest reach level and the
lowest experience level over the runs: the slowest of the players who merge every pair and never
leave, so no run meets waves built for a player ahead of it. Without `--follow` the curve last
measured (Curve below) is used; every run with `--follow` prints the curve it read in that form.

Wave L arrives when the timers before it have run, and Fight seconds a wave for the fights and
the retries of lost waves: at that hour the curve gives the reach level R (between its hours in
a straight line) and the experience level, and the experience level the house (2, 3, 4 or 6
windows, as economy.json's House bonuses move the player). The wave is built for that house with
its best shooters at R, R - 1, R - 1, R - 2, R - 2, R - 3 (as many as it has windows): a merging
player has one unit at its top level and a few of the levels under it; between two whole levels
the house's strength is taken between theirs, so the load does not jump as R crosses a level.
Past the curve's last hour R goes on at the pace of its last ten hours, a level above 35
standing for one more window holding a 35, until all six do: the strongest house there is.

Its zombies carry a share of what that house takes off (damage x rate of fire) while the wave
walks in: the parts' release 7.5 s apart, then the last part's walk across the screen. Most waves
carry Load; every HardEvery-th wave carries HardLoad, a wave
that wants the next merge first and is lost now and then; from RampFrom game hours both grow by
Ramp an hour, as a merging player's windows fill with its top levels faster than its reach
level climbs. About 3 + L zombies (at most 40) in 2 + (L - 1) / 4 parts (at most 8), two
neighbouring templates mixed to the total, the tougher ones last. Once that asks more than the
zombie ladder has, the wave is the strongest it can field, 40 of its top rung, and from the first
usual wave that gets there every wave is that one. The first hour's waves (the timers up to the
curve's first hour) stay as the game has always opened: built for two shooters at about one level
more every two waves, at 30 % and 10 s for the last part, as a player still learning to merge
meets them.

The table plays waves against modelled houses as the game plays them: zombies walk in from
their places at their speed x 1.4, the shooters fire at the zombie nearest the house once it is
on screen (a shot every 0.7 / rate of fire seconds of 0.7 x damage, arriving 0.8 s later), and a
zombie that reaches x -540 loses the wave. It knows nothing of the street's own zombies, which
stop during a wave, nor of what the player merges meanwhile; the measured greedy player holds
more than the modelled house (its windows hold more of its top levels), so the loads are set
on its measured losses and the model is there to compare the waves.
"""
import argparse
import csv
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DT = 0.01
PASS_X, TARGET_BOUND, FLIGHT = -540.0, 540.0, 0.8
PART_GAP = 7.5
TopLevel = 35
MaxZombies, MaxParts = 40, 8
FIRST_X, SPACING = 620, 95
# The waves in the list: about 115 take the greedy player to the last unit level in some 40
# hours; the rest, a wave every 20 minutes, keep a player who plays on meeting waves for some
# 100 hours of play more (months at a casual player's hour or two a day).
WAVES = 400
# Seconds a wave adds to the timers on average: its fight, and the retries a lost one brings.
Fight = 90.0
# The shares of the house's strength a wave carries: the first hour's, the usual wave's, and every
# third wave's, which the greedy player loses now and then and wins on a retry or two; set on its
# measured losses (5 % to 20 % of its waves, never more than 3 in a row). From the fifteenth hour
# both grow by 2 % an hour: its windows fill with its top levels faster than its reach level climbs.
OpeningLoad, Load, HardLoad, HardEvery = 0.3, 0.72, 1.1, 3
Ramp, RampFrom = 0.02, 15.0
# The slowest greedy player's curve as (game hours, reach level, experience level), read with
# --follow from the four seeds' 40-hour runs of the retuned economy; printed by every --follow run.
Curve = [(1, 12, 13), (2, 14, 16), (3, 16, 17), (4, 17, 18), (5, 18, 18), (6, 19, 19), (7, 19, 19),
         (8, 20, 20), (9, 21, 20), (10, 21, 21), (11, 22, 21), (12, 23, 21), (13, 23, 21),
         (14, 24, 22), (15, 24, 22), (16, 25, 22), (17, 25, 22), (18, 26, 23), (19, 27, 23),
         (20, 27, 23), (21, 28, 23), (22, 28, 23), (23, 29, 24), (24, 29, 24), (25, 30, 24),
         (26, 30, 24), (27, 31, 24), (28, 31, 25), (29, 32, 25), (30, 32, 25), (31, 33, 25),
         (32, 34, 26), (33, 34, 26), (34, 35, 26), (35, 35, 26), (36, 35, 26), (37, 35, 26),
         (38, 35, 26), (39, 35, 27), (40, 35, 27)]


def load(data):
    def read(name):
        path = os.path.join(data, name)
        try:
            with open(path) as f:
                return json.load(f)
        except (OSError, ValueError) as e:
            sys.exit("wave_balance: cannot read %s: %s" % (path, e))

    z = read("zombies.json")["Zombies"]["templates"]
    u = read("units.json")["units"]
    windows = [h["windows"] for h in read("combat.json")["houses"]]
    bonuses = read("economy.json")["Experience"]["bonusExperience"]
    # bonusExperience[i] is given on reaching experience level i + 2.
    moves = [i + 2 for i, b in enumerate(bonuses) if any(x.get("BonusType") == "House" for x in b)]
    return sorted(z, key=lambda t: t["Price"]), u, windows, moves


def follow(paths):
    """(hours, reach level, experience level) of the slowest greedy run hour by hour: the lowest
    of each over the runs, so that no run meets waves built for a player ahead of it."""
    by_hour = {}
    for path in paths:
        try:
            with open(path, newline="") as f:
                rows = list(csv.DictReader(f))
        except OSError as e:
            sys.exit("wave_balance: cannot read %s: %s" % (path, e))
        if not rows or "reach_level" not in rows[0] or "game_hours" not in rows[0]:
            sys.exit("wave_balance: %s is no greedy CSV of mergefront_balance (no game_hours, reach_level)" % path)
        for i, r in enumerate(rows, 2):
            try:
                h = round(float(r["game_hours"]), 3)
                by_hour.setdefault(h, []).append((float(r["reach_level"]), float(r["experience_level"])))
            except (TypeError, ValueError):
                sys.exit("wave_balance: %s line %d: game_hours, reach_level and experience_level must be numbers"
                         % (path, i))
    n = len(paths)
    # Only the hours every run reached: a run cut short does not pull the median down.
    hours = sorted(h for h, v in by_hour.items() if len(v) == n)
    if not hours:
        sys.exit("wave_balance: the CSVs share no hour")
    return [(h, min(r for r, _ in by_hour[h]), min(e for _, e in by_hour[h])) for h in hours]


class Player:
    """Where the curve puts the player at a given hour: reach level (fractional, above 35 past the
    top) and experience level."""

    def __init__(self, curve):
        self.points = [(0.0, 1.0, 1.0)] + [p for p in curve if p[0] > 0]
        self.first = self.points[1][0] if len(self.points) > 1 else 0.0
        tail = [p for p in self.points if p[0] >= self.points[-1][0] - 10]
        t0, r0, _ = tail[0]
        t1, r1, _ = tail[-1]
        self.slope = max((r1 - r0) / (t1 - t0), 0.05) if t1 > t0 else 0.5

    def at(self, hours):
        pts = self.points
        if hours >= pts[-1][0]:
            t, r, e = pts[-1]
            return r + self.slope * (hours - t), e
        for (t0, r0, e0), (t1, r1, e1) in zip(pts, pts[1:]):
            if t0 <= hours <= t1:
                f = (hours - t0) / (t1 - t0)
                return r0 + f * (r1 - r0), e0 + f * (e1 - e0)
        return pts[0][1], pts[0][2]


def timer(L):
    """Seconds before wave L: a minute for the first, then longer as the waves grow, 20 minutes
    from wave 22 on."""
    steps = [60, 90, 120, 150, 180, 240, 300, 360, 420, 480, 540, 600]
    if L <= len(steps):
        return steps[L - 1]
    return min(600 + 60 * (L - len(steps)), 1200)


def arrival(L):
    """Game hours from the start to wave L, every wave before it won."""
    return (sum(timer(k) for k in range(1, L + 1)) + Fight * (L - 1)) / 3600.0


def dps(units, level):
    u = units[max(1, min(TopLevel, level)) - 1]
    return u["damage"] * u["rateOfFire"]


def plan(player, windows, moves, L):
    """What wave L is built for: the reach level (fractional), the house's windows, the share of
    the house's strength its zombies carry, and whether it is one of the first hour's."""
    hours = arrival(L)
    reach, experience = player.at(hours)
    if sum(timer(k) for k in range(1, L + 1)) <= 3600 * player.first:
        # The first hour is the lesson's: before the curve's first measure its waves stay as the
        # game has always opened, for two shooters about one level more every two waves, so a
        # player still learning to merge meets them as before.
        return math.floor(min(reach, 1 + 0.45 * (L - 1)) + 1e-9), 2, OpeningLoad, True
    house = sum(1 for m in moves if experience + 1e-9 >= m)
    n = windows[min(house, len(windows) - 1)]
    grown = 1 + Ramp * max(0.0, hours - RampFrom)
    return reach, n, grown * (HardLoad if hard(L) else Load), False


def hard(L):
    return L % HardEvery == 0


def shooters(reach, n):
    R = int(math.floor(reach + 1e-9))
    return [max(1, min(TopLevel, R - d)) for d in [0, 1, 1, 2, 2, 3, 3, 4][:n]]


def house_dps(units, reach, n):
    """What the house takes off a second; between two whole levels, between their houses'
    strength (geometrically, as each level multiplies it), so the load does not jump when the
    player's median crosses a level."""
    lo = math.floor(reach + 1e-9)
    f = max(0.0, reach - lo)
    a = sum(dps(units, lv) for lv in shooters(lo, n))
    b = sum(dps(units, lv) for lv in shooters(lo + 1, n))
    return a ** (1 - f) * b ** f


def walk(template):
    """Seconds a zombie of the template takes from the edge of the screen to the house."""
    return (TARGET_BOUND - PASS_X) / (template["Speed"] * 140.0)


def parts_of(L):
    return min(2 + (L - 1) // 4, MaxParts)


def size_of(L):
    return min(3 + L, MaxZombies)


def strongest(templates):
    top = templates[-1]["name"]
    per = [MaxZombies // MaxParts + (1 if i < MaxZombies % MaxParts else 0) for i in range(MaxParts)]
    return {"parts": [[{"zombie": top, "count": n, "x": FIRST_X, "spacing": SPACING}] for n in per]}


def health_of(wave, templates):
    by_name = {t["name"]: t for t in templates}
    return sum(by_name[g["zombie"]]["Health"] * g["count"] for p in wave["parts"] for g in p)


def build(L, templates, units, reach, n, share, opening=False):
    P = parts_of(L)
    N = size_of(L)
    top = strongest(templates)
    strength = share * house_dps(units, reach, n)

    def pair(health):
        # The template at or under the mean, and the one above it for the difference.
        t = 0
        while t + 1 < len(templates) and templates[t + 1]["Health"] <= health / N:
            t += 1
        return templates[t], templates[min(t + 1, len(templates) - 1)]

    # The house has the parts' release, then the last part's walk from the edge of the screen to
    # the house, at the pace of the tougher template, which the last part is made of (the first
    # hour's waves keep the ten seconds they were always built with).
    lo, hi = pair(strength * (PART_GAP * (P - 1) + 10.0))
    health = strength * (PART_GAP * (P - 1) + (10.0 if opening else walk(hi)))
    if health >= health_of(top, templates):
        return top
    lo, hi = pair(health)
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


def write(path, waves):
    # One wave a line, so a designer can read and edit them.
    times = ", ".join(str(timer(L)) for L in range(1, len(waves) + 1))
    lines = ['{', ' "WaveManager": {', '  "TimeToNextWave": [%s],' % times,
             '  "TimeCoefficient": [1, 0.6, 0.4],', '  "Waves": [']
    for i, w in enumerate(waves):
        comma = "," if i + 1 < len(waves) else ""
        lines.append('   ' + json.dumps(w, separators=(", ", ": ")) + comma)
    lines += ['  ]', ' }', '}']
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--write", action="store_true", help="rewrite waves.json of the data folder")
    ap.add_argument("--data", default=os.path.join(ROOT, "data"),
                    help="the data folder to read and write (default: the repo's data/)")
    ap.add_argument("--follow", nargs="+", metavar="CSV",
                    help="the greedy player's CSVs whose median curve the waves follow")
    args = ap.parse_args()
    templates, units, windows, moves = load(args.data)
    curve = follow(args.follow) if args.follow else Curve
    if not curve:
        sys.exit("wave_balance: no curve: give the greedy player's CSVs with --follow")
    if args.follow:
        print("Curve = [%s]" % ", ".join("(%g, %g, %g)" % p for p in curve))
        print()
    player = Player(curve)
    plans = [plan(player, windows, moves, L) for L in range(1, WAVES + 1)]
    waves = [build(L, templates, units, *p) for L, p in enumerate(plans, 1)]
    # From the first wave of the usual load that is the strongest, the ladder has nothing more to
    # give: every later wave is that one.
    top = next((L for L, w in enumerate(waves, 1) if w == strongest(templates) and not hard(L)), None)
    if top:
        waves[top:] = [strongest(templates)] * (len(waves) - top)
    if args.write:
        write(os.path.join(args.data, "waves.json"), waves)
    shown = sorted({1, 2, 5, 8, 10, 12, 15, 20, 30, 40, 50, 60, 80, 100, 120, 130, 140} | ({top} if top else set()))
    print("| wave | timer | arrives | load | built for | parts | zombies | kinds | coins "
          "| as built | a level up | two up |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    by_name = {t["name"]: t for t in templates}
    for L in shown:
        if L > len(waves):
            continue
        w, (reach, n, share, _) = waves[L - 1], plans[L - 1]
        levels = shooters(reach, n)
        kinds = {}
        for p in w["parts"]:
            for g in p:
                kinds[g["zombie"]] = kinds.get(g["zombie"], 0) + g["count"]
        coins = sum(by_name[k]["Price"] * c for k, c in kinds.items())
        results = []
        for up in (0, 1, 2):
            won, t = play(w, templates, units, [min(TopLevel, lv + up) for lv in levels])
            results.append("won %ds" % t if won else "lost")
        print("| %d | %d s | %.1f h | %d %% | %s | %d | %d | %s | %.3g | %s |" % (
            L, timer(L), arrival(L), round(100 * share), "%.1f: %s" % (reach, ", ".join(map(str, levels))),
            len(w["parts"]), sum(g["count"] for p in w["parts"] for g in p),
            " + ".join("%d x %s" % (c, k) for k, c in kinds.items()), coins, " | ".join(results)))
    if top:
        print("\nFrom wave %d (%.0f h in) on, every wave is the strongest: %d x %s." % (
            top, arrival(top), MaxZombies, templates[-1]["name"]))


if __name__ == "__main__":
    main()
