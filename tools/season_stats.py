#!/usr/bin/env python3
"""Measures a league's averages over a range of seeds of whole CPU games.

Plays games FIRST..LAST with the program's test hooks (game k seeded k, as
the season check plays them), several processes side by side, and prints
the averages per team and game beside a real major league's: runs, hits,
doubles, triples, home runs, strikeouts, walks, errors, hit batsmen,
pitches, pitches a plate appearance, AVG/OBP/SLG, the share of bat contacts
that go foul, of balls in play that are fly balls and of full swings that
are power swings.
Every figure comes from the "season game" line the program prints at each
game's end (the box score's counts, then the event stream's swings and
contacts; src/core/testhooks_log.cpp).

This is a measuring tool: it plays the whole range, whatever a game's
checks say, and reports the faults it saw at the end with the averages.
The seed sweep (tools/sweep.sh) is the checking tool: it stops at the
first stall or failed check and prints that seed. Both read the same
"season game" line.

  tools/season_stats.py [--vardle PATH] [--disc ISO] [-j N] [--chunk N] [--save FILE] FIRST LAST
  tools/season_stats.py --read FILE [FILE ...]    (averages of saved lines)

OBP counts every sacrifice in its denominator (the box score does not tell
sacrifice flies from bunts), so it reads a point or two low.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

# A real major league's team per game (recent full seasons, rounded), and
# the season check's range where it has one.
REAL = {
    "runs": (4.5, (3.5, 5.5)),
    "hits": (8.5, (7.0, 10.0)),
    "2b": (1.7, (1.0, 2.6)),
    "3b": (0.15, None),
    "hr": (1.1, (0.6, 1.6)),
    "so": (8.5, (6.0, 10.5)),
    "bb": (3.2, (2.2, 4.2)),
    "e": (0.55, (0.0, 1.0)),
    "hbp": (0.35, None),
    "pitches": (146.0, None),
    "p/pa": (3.9, None),
    "avg": (0.245, (0.225, 0.275)),
    "obp": (0.315, None),
    "slg": (0.405, (0.350, 0.460)),
    "foul%": (47.0, None),
    "fly%": (36.0, None),
    "power%": (None, None),
}

LINE = re.compile(r"season game (\d+) seed (\d+) (.*)")
FAULT = re.compile(r"season fault: [^\n]*")


def parse(text):
    """-> list of dicts, one per "season game" line: field -> (away, home)."""
    games = []
    for line in text.splitlines():
        m = LINE.search(line)
        if not m:
            continue
        words = m.group(3).split()
        g = {"game": int(m.group(1)), "raw": m.group(0)}
        i = 0
        while i < len(words):
            name = words[i]
            vals = []
            i += 1
            while i < len(words) and re.fullmatch(r"-?\d+", words[i]):
                vals.append(int(words[i]))
                i += 1
            g[name] = vals
        games.append(g)
    return games


def play(vardle, disc, first, count):
    env = dict(os.environ)
    env.update(VARDLE_TEST_START_GAME="1", VARDLE_TEST_GAMES=str(count), VARDLE_TEST_FIRST_GAME=str(first),
               VARDLE_TEST_GAME_STEPS="600000")
    env.pop("VARDLE_TEST_GAME_LOG", None)
    r = subprocess.run([vardle, "--headless"] + (["--disc", disc] if disc else []), env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       text=True, errors="replace")
    faults = FAULT.findall(r.stdout)
    if r.returncode != 0:
        faults.append("vardle exited with %d in games %d-%d" % (r.returncode, first, first + count - 1))
    return parse(r.stdout), faults


def total(games, name):
    """The sum over both sides of every game, or None when a line lacks it."""
    s = 0
    for g in games:
        v = g.get(name)
        if not v or len(v) < 2:
            return None
        s += v[0] + v[1]
    return s


def averages(games):
    teams = 2 * len(games)
    t = {k: total(games, k) for k in ("runs", "hits", "2b", "3b", "hr", "so", "bb", "e", "ab", "pa", "hbp", "sac",
                                      "pitches", "swings", "power", "contacts", "fouls", "inplay", "flies")}
    out = {}
    for k in ("runs", "hits", "2b", "3b", "hr", "so", "bb", "e", "hbp", "pitches"):
        out[k] = t[k] / teams if t[k] is not None else None

    def ratio(a, b, scale=1.0):
        return scale * a / b if a is not None and b else None

    out["p/pa"] = ratio(t["pitches"], t["pa"])
    out["avg"] = ratio(t["hits"], t["ab"])
    if None not in (t["hits"], t["bb"], t["hbp"], t["ab"], t["sac"]):
        out["obp"] = ratio(t["hits"] + t["bb"] + t["hbp"], t["ab"] + t["bb"] + t["hbp"] + t["sac"])
    else:
        out["obp"] = None
    if None not in (t["hits"], t["2b"], t["3b"], t["hr"], t["ab"]):
        out["slg"] = ratio(t["hits"] + t["2b"] + 2 * t["3b"] + 3 * t["hr"], t["ab"])
    else:
        out["slg"] = None
    out["foul%"] = ratio(t["fouls"], t["contacts"], 100.0)
    out["fly%"] = ratio(t["flies"], t["inplay"], 100.0)
    out["power%"] = ratio(t["power"], t["swings"], 100.0)
    return out


def report(games, faults):
    finals = {tuple(g["runs"]) for g in games if "runs" in g}
    print("%d games, %d different final scores, %d faults" % (len(games), len(finals), len(faults)))
    for f in faults:
        print("  " + f)
    avg = averages(games)
    print("%-8s %8s %8s %14s" % ("per team", "game", "real", "check range"))
    for k, (real, rng) in REAL.items():
        v = avg.get(k)
        if v is None:
            shown = "n/a"
        elif k in ("avg", "obp", "slg"):
            shown = ("%.3f" % v).lstrip("0")
        elif k in ("foul%", "fly%", "power%", "p/pa"):
            shown = "%.1f" % v if k != "p/pa" else "%.2f" % v
        else:
            shown = "%.2f" % v
        real_s = "" if real is None else (("%.3f" % real).lstrip("0") if k in ("avg", "obp", "slg") else "%g" % real)
        rng_s = ""
        if rng:
            fmt = (lambda x: ("%.3f" % x).lstrip("0")) if k in ("avg", "obp", "slg") else (lambda x: "%g" % x)
            rng_s = "%s-%s" % (fmt(rng[0]), fmt(rng[1]))
            if v is not None and not (rng[0] <= v <= rng[1]):
                rng_s += " OUT"
        print("%-8s %8s %8s %14s" % (k, shown, real_s, rng_s))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("first", type=int, nargs="?")
    ap.add_argument("last", type=int, nargs="?")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--vardle", default=os.path.join(here, "..", "build-release", "vardle"))
    ap.add_argument("--disc", help="the disc image to play (default: the one the build made)")
    ap.add_argument("-j", type=int, default=4, help="processes side by side (default 4)")
    ap.add_argument("--chunk", type=int, default=10, help="games per process (default 10)")
    ap.add_argument("--save", help="write the games' \"season game\" lines to this file")
    ap.add_argument("--read", nargs="+", help="average saved \"season game\" lines instead of playing")
    a = ap.parse_args()
    games, faults = [], []
    if a.read:
        for name in a.read:
            with open(name) as f:
                games += parse(f.read())
    else:
        if a.first is None or a.last is None or a.last < a.first:
            ap.error("give FIRST and LAST seeds (FIRST <= LAST), or --read")
        chunks = [(k, min(a.chunk, a.last - k + 1)) for k in range(a.first, a.last + 1, a.chunk)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.j)) as pool:
            for g, f in pool.map(lambda c: play(a.vardle, a.disc, c[0], c[1]), chunks):
                games += g
                faults += f
        games.sort(key=lambda g: g["game"])
        if a.save:
            with open(a.save, "w") as f:
                for g in games:
                    f.write(g["raw"] + "\n")
    if not games:
        print("no games")
        return 1
    report(games, faults)
    return 0


if __name__ == "__main__":
    sys.exit(main())
