#!/usr/bin/env python3
"""What data/zombies.json gives a player: zombies and coins per minute.

Run by a designer after changing the zombie ladder or the spawner's curves:

    python3 tools/balance/zombie_balance.py            # the table of data/README.md
    python3 tools/balance/zombie_balance.py --opening  # a new player's first minutes, minute by minute

It plays the spawner's rules as the game does (the spawn index, the countdown in 0.1 s steps,
the choice of zombie and its price out of the buffer, the difficulty coefficient), walks the
zombies along the street at their speed, and lets the shooters in the house fire at the zombie
nearest the house once it is on screen: a shot every 0.7 / rate of fire seconds, 0.7 x damage,
arriving 0.8 s after it was thrown (a shot at a zombie that died meanwhile hurts one walking
within 50 px of where it fell, and is lost otherwise). It knows
nothing of waves, the tutorial or upgrades.
"""
import argparse
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DT = 0.01
SPAWN_X, PASS_X, TARGET_BOUND = 620.0, -540.0, 540.0
FLIGHT = 0.8
SPLASH = 50.0  # px: a shot whose zombie died meanwhile hurts one walking this close to where it fell
MAX_ZOMBIES = 40


def load():
    with open(os.path.join(ROOT, "data", "zombies.json")) as f:
        z = json.load(f)
    with open(os.path.join(ROOT, "data", "units.json")) as f:
        u = json.load(f)["units"]
    return z, u


class CurveF:
    def __init__(self, keys):
        self.k = sorted(keys)

    def __call__(self, t):
        k = self.k
        if t <= k[0][0]:
            return k[0][1]
        if t >= k[-1][0]:
            return k[-1][1]
        for (t0, v0), (t1, v1) in zip(k, k[1:]):
            if t < t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        return k[-1][1]


def half_even(v):
    return int(round(v))  # Python rounds halves to even, as the game does


class Street:
    def __init__(self, zdata, units, reach, earning, shooters, seed, buffer=100.0):
        self.t = sorted(zdata["Zombies"]["templates"], key=lambda x: x["Price"])
        sp = zdata["Spawner"]
        self.V, self.VB, self.MO = CurveF(sp["SpawnInterval"]), CurveF(sp["SpawnIntervalByLiveZombies"]), CurveF(sp["MinOffset"])
        self.units = units
        self.reach = reach
        self.earning = earning
        self.rnd = random.Random(seed)
        self.buffer = buffer
        self.zombies = []          # dicts: x, health, price, speed
        self.countdown = None      # seconds left, or None when _wait
        self.time = 0.0
        self.tick = 0.0
        self.shots = []            # (arrival time, zombie, damage)
        self.set_shooters(shooters)
        self.spawned = self.kills = self.passes = 0
        self.coins_in = self.coins_lost = 0.0

    def set_shooters(self, levels):
        old = {id(s): s for s in getattr(self, "shooters", [])}
        self.shooters = []
        for lv in levels:
            u = self.units[lv - 1]
            self.shooters.append({"period": 0.7 / u["rateOfFire"], "damage": 0.7 * u["damage"], "wait": 0.7 / u["rateOfFire"]})

    def coef(self):
        return max(1.6 - self.reach / 14.0, 1.0)

    def index(self):
        r = min(max(half_even(self.reach / 3.0), 0), len(self.t) - 1)
        p = float(self.t[r]["Price"])
        return self.buffer / p if p else self.buffer / 100.0

    def choose(self):
        s = self.index() / 8.0
        if s > 3:
            s = 4
        k = half_even(self.reach / 3.0 + self.rnd.randint(-3, 1) + s)
        if k < 0:
            k = 1
        k = min(k, len(self.t) - 1)
        for i in range(k, 0, -1):
            if self.buffer > self.t[i]["Price"]:
                self.buffer -= self.t[i]["Price"]
                return self.t[i]
        return self.t[0]

    def step(self):
        self.time += DT
        self.tick += DT
        if self.tick >= 1.0 - 1e-9:
            self.tick -= 1.0
            self.buffer += self.earning
        # the spawner's frame
        if self.countdown is None and len(self.zombies) < MAX_ZOMBIES:
            n = len(self.zombies)
            interval = max(self.V(self.index()) - self.VB(n), 0.3)
            self.countdown = self.rnd.uniform(interval, interval + self.MO(n))
            self.next_step = 0.1
        elif self.countdown is not None:
            self.next_step -= DT
            if self.next_step <= 1e-9:
                self.next_step += 0.1
                self.countdown -= 0.1
                if self.countdown <= 0:
                    z = self.choose()
                    self.zombies.append({"x": SPAWN_X, "health": float(z["Health"]), "price": z["Price"],
                                         "speed": z["Speed"] * 140.0, "alive": True})
                    self.spawned += 1
                    self.countdown = None
        # walking and passing
        for z in list(self.zombies):
            z["x"] -= z["speed"] * DT
            if z["x"] <= PASS_X:
                self.zombies.remove(z)
                z["alive"] = False
                self.passes += 1
                self.coins_lost += 2.5 * z["price"]
        # the shooters
        for s in self.shooters:
            s["wait"] -= DT
            if s["wait"] > 0:
                continue
            s["wait"] += s["period"]
            target = None
            for z in self.zombies:
                if z["x"] < TARGET_BOUND and (target is None or z["x"] < target["x"]):
                    target = z
            if target:
                self.shots.append((self.time + FLIGHT, target, s["damage"]))
        while self.shots and self.shots[0][0] <= self.time:
            _, z, dmg = self.shots.pop(0)
            if not z["alive"]:
                # It lands where its zombie fell, and hurts whoever walks there now.
                fell = z["x"]
                z = min(self.zombies, key=lambda o: abs(o["x"] - fell), default=None)
                if z is None or abs(z["x"] - fell) > SPLASH:
                    continue
            z["health"] -= dmg
            if z["health"] <= 0:
                z["alive"] = False
                self.zombies.remove(z)
                self.kills += 1
                self.coins_in += self.coef() * z["price"]


def earning_of(units, levels):
    return 5 + sum(units[lv - 1]["earningPerSecond"] for lv in levels)


# Boards of a player who merges as the board allows, at three reached levels: what stands on the
# tiles, and which of those units stand in the house's windows.
BOARDS = [
    ("reach 1", 1, [1, 1, 1, 1], [1, 1]),
    ("reach 5", 5, [5, 4, 4, 3, 3, 2, 2], [5, 4]),
    ("reach 10", 10, [10, 9, 9, 8, 8, 7, 7, 6, 6], [10, 9, 9]),
]


def steady(zdata, units, minutes=20, seeds=4):
    print("%-9s %9s %9s %9s %9s %9s %10s %12s %12s" % ("board", "earning/s", "spawned/m", "killed/m", "passed/m",
                                                         "live(end)", "kills/m $", "no shooters", "(passes/m)"))
    for name, reach, board, windows in BOARDS:
        e = earning_of(units, board)
        agg = [0.0] * 6
        for seed in range(seeds):
            for shooters in (windows, []):
                st = Street(zdata, units, reach, e, shooters, seed)
                for _ in range(int(minutes * 60 / DT)):
                    st.step()
                m = minutes
                if shooters:
                    agg[0] += st.spawned / m
                    agg[1] += st.kills / m
                    agg[2] += st.passes / m
                    agg[3] += st.coins_in / m
                    agg[5] += len(st.zombies)
                else:
                    agg[4] += st.coins_lost / m
                    agg[5] += 0
                    nopass = st.passes / m
        agg = [a / seeds for a in agg]
        print("%-9s %9d %9.1f %9.1f %9.2f %9.1f %10.0f %12.0f %12.1f" % (name, e, agg[0], agg[1], agg[2], agg[5], agg[3],
                                                                        -agg[4], nopass))


def opening(zdata, units, minutes=6, seed=1):
    """A new player: 20000 coins, 5 open tiles, buys Firsts while there is money and room, merges
    every pair, keeps the two best units in the house's two windows, opens the free boxes."""
    rnd = random.Random(seed + 100)
    coins = 20000.0
    buys = 0
    board = []
    st = Street(zdata, units, 1, 5, [], seed)
    next_box = 0.0
    last_coins_in = last_lost = 0.0
    print("%6s %8s %6s %9s %8s %7s %7s %s" % ("minute", "coins", "reach", "earning/s", "spawned", "killed", "passed",
                                               "board"))
    for frame in range(int(minutes * 60 / DT)):
        t = frame * DT
        price = 1000 * 1.15 ** buys
        if coins >= price and len(board) < 5:
            coins -= price
            buys += 1
            board.append(1)
        if t >= next_box:
            k2 = max(1.6 - max(board or [1]) / 14.0, 1.0) ** 2
            next_box = t + rnd.uniform(10, 20) / k2 + 5  # the box opens 5 s after it drops
            if len(board) < 5:
                board.append(max(max(board or [1]) - 5, 1))
        merged = True
        while merged:
            merged = False
            for lv in sorted(set(board)):
                if board.count(lv) >= 2 and lv < 35:
                    board.remove(lv)
                    board.remove(lv)
                    board.append(lv + 1)
                    merged = True
                    break
        st.reach = max(st.reach, max(board or [1]))
        st.earning = earning_of(units, board)
        best = sorted(board, reverse=True)[:2]
        if [s for s in best] != getattr(st, "_best", None):
            st._best = best
            st.set_shooters(best)
        st.step()
        coins += (st.coins_in - last_coins_in) - (st.coins_lost - last_lost)
        coins = max(coins, 0.0)
        last_coins_in, last_lost = st.coins_in, st.coins_lost
        if frame % int(60 / DT) == int(60 / DT) - 1:
            print("%6d %8.0f %6d %9d %8d %7d %7d %s" % (round(t / 60), coins, st.reach, st.earning, st.spawned, st.kills,
                                                         st.passes, sorted(board, reverse=True)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--opening", action="store_true")
    ap.add_argument("--minutes", type=float, default=None)
    a = ap.parse_args()
    z, u = load()
    if a.opening:
        opening(z, u, int(a.minutes or 6))
    else:
        steady(z, u, a.minutes or 20)


if __name__ == "__main__":
    main()
