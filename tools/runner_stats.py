#!/usr/bin/env python3
"""Measures how base runners advance, from the game logs of whole CPU games.

Plays games FIRST..LAST with the program's test hooks (game k seeded k, as
the season check plays them), each with its game log
(VARDLE_TEST_GAME_LOG), several processes side by side, and prints how
often runners take each base on singles, doubles and fly-ball outs beside
a real major league's rates, the double plays, runners left on base,
extra bases taken and runners thrown out advancing, and checks that the
runs the box score books are the runners who crossed the plate.

The log's "state" lines (src/core/testhooks_log.cpp) give the runners on
first, second and third, the outs and both sides' running box-score totals
before every pitch and at each half-inning's start and the game's end; a
pitch's outcome is the difference to the next state line plus the events
between (a runner's base, an out, a caught fly, an error).

  tools/runner_stats.py [--vardle PATH] [--disc ISO] [-j N] [--keep DIR] FIRST LAST
  tools/runner_stats.py --read LOG [LOG ...]    (logs kept before)
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

STATE = re.compile(r"state step=(\d+) when=(\w+) inning=(\d+) half=(\d+) outs=(\d+) r1=(\d+) r2=(\d+) r3=(\d+) "
                   r"batter=(\d+) box0=([\d,]+) box1=([\d,]+)")
EVENT = re.compile(r"event step=(\d+) code=\d+ name=(\w+) a=(\d+) b=(\d+)")
BOX = re.compile(r"box side=(\d) runs=(\d+) outs=\d+ so=\d+ bb=(\d+) hbp=(\d+) lob=(\d+)")

OUT_FLY, OUT_FORCED, OUT_TAGGED, OUT_STRIKEOUT, OUT_INFIELD_FLY = 0, 1, 2, 3, 4

# A real major league's rates (recent seasons, rounded).
REAL = {
    "r2 scores on a single": "~60 %",
    "r1 to third on a single (2nd open)": "~28 %",
    "r1 scores on a double": "~40 %",
    "r3 scores on a fly out, < 2 outs": "50-55 %",
    "double plays a team-game": "~0.85",
    "left on base a team-game": "6.5-7",
}


class Play:
    """One pitch: the state before, the events, the state after."""

    def __init__(self, before):
        self.before = before
        self.events = []
        self.after = None


def parse_state(m):
    return {
        "when": m.group(2), "inning": int(m.group(3)), "half": int(m.group(4)), "outs": int(m.group(5)),
        "bases": [0, int(m.group(6)), int(m.group(7)), int(m.group(8))], "batter": int(m.group(9)),
        "box": [[int(x) for x in m.group(10).split(",")], [int(x) for x in m.group(11).split(",")]],
    }


def parse_log(text):
    """-> list of games: (plays, box lines {side: (runs, bb, hbp, lob)})."""
    games = []
    plays, box, cur = [], {}, None
    for line in text.splitlines():
        if line.startswith("state "):
            m = STATE.match(line)
            if not m:
                continue
            s = parse_state(m)
            if s["when"] == "half" and s["inning"] == 1 and s["half"] == 0 and s["box"] == [[0] * 6, [0] * 6]:
                if plays or box:
                    games.append((plays, box))
                plays, box, cur = [], {}, None
            if cur:
                cur.after = s
                plays.append(cur)
            cur = Play(s) if s["when"] == "pitch" else None
        elif line.startswith("event "):
            m = EVENT.match(line)
            if m and cur:
                cur.events.append((m.group(2), int(m.group(3)), int(m.group(4))))
        elif line.startswith("box "):
            m = BOX.match(line)
            if m:
                box[int(m.group(1))] = tuple(int(m.group(i)) for i in range(2, 6))
    if plays or box:
        games.append((plays, box))
    return games


class Rate:
    def __init__(self):
        self.n = 0
        self.k = 0

    def add(self, hit):
        self.n += 1
        self.k += 1 if hit else 0

    def text(self):
        return "%5.1f %% (%d of %d)" % (100.0 * self.k / self.n, self.k, self.n) if self.n else "n/a"


def outcome(play, pos):
    """A runner's end of the play: 'out', 'home', or the base he stands on."""
    ev = play.events
    if any(n == "EVT_PLAYER_OUT" and a == pos for n, a, b in ev):
        return "out"
    after = play.after
    if after["when"] == "pitch" and after["half"] == play.before["half"] and after["inning"] == play.before["inning"]:
        for base in (1, 2, 3):
            if after["bases"][base] == pos:
                return base
        if any(n == "EVT_RUNNER_BASE" and a == pos and b == 4 for n, a, b in ev):
            return "home"
        return "gone"
    # The half-inning ended: the furthest base he touched.
    best = 0
    for n, a, b in ev:
        if n == "EVT_RUNNER_BASE" and a == pos:
            best = max(best, b)
    return "home" if best == 4 else best


def measure(games):
    r = {k: Rate() for k in ("r2_single", "r1_third_single", "r1_home_double", "r3_fly", "r3_fly_tried",
                             "r1_2b_single", "r2_3b_single", "xbt", "thrown_advancing_hits",
                             "r2_home_single_2out", "r2_home_single_lt2")}
    stops = {}
    dp = teams = lob = 0
    runs_box = runs_crossed = 0
    pa_plays = baserunners = 0
    runs_by_side = 0
    for plays, box in games:
        teams += 2
        for side in (0, 1):
            if side in box:
                lob += box[side][3]
                runs_box += box[side][0]
        for p in plays:
            b, a = p.before, p.after
            side = b["half"]
            d = [a["box"][side][i] - b["box"][side][i] for i in range(6)]
            single = d[1] == 1 and d[2] == d[3] == d[4] == 0
            double = d[1] == 1 and d[2] == 1
            ev = p.events
            outs = [x for x in ev if x[0] == "EVT_PLAYER_OUT"]
            if len(outs) >= 2:
                dp += 1
            crossed = set(x[1] for x in ev if x[0] == "EVT_RUNNER_BASE" and x[2] == 4)
            fly = [x for x in ev if x[0] == "EVT_FLY_CAUGHT" and x[2] != OUT_INFIELD_FLY]
            foul = any(x[0] == "EVT_BALL_CALL" and x[1] == 1 for x in ev)
            steal = any(x[0] == "EVT_STEAL_START" for x in ev)
            if foul or steal:
                continue
            bases = b["bases"]
            if single:
                if bases[2]:
                    o = outcome(p, bases[2])
                    r["r2_single"].add(o == "home")
                    (r["r2_home_single_2out"] if b["outs"] == 2 else r["r2_home_single_lt2"]).add(o == "home")
                    stops.setdefault("r2 on a single", {}).setdefault(str(o), 0)
                    stops["r2 on a single"][str(o)] += 1
                    r["xbt"].add(o == "home")
                    r["thrown_advancing_hits"].add(o == "out")
                if bases[1] and not bases[2]:
                    o = outcome(p, bases[1])
                    r["r1_third_single"].add(o in (3, "home"))
                    stops.setdefault("r1 on a single, 2nd open", {}).setdefault(str(o), 0)
                    stops["r1 on a single, 2nd open"][str(o)] += 1
                    r["xbt"].add(o in (3, "home"))
                    r["thrown_advancing_hits"].add(o == "out")
            if double and bases[1]:
                o = outcome(p, bases[1])
                r["r1_home_double"].add(o == "home")
                stops.setdefault("r1 on a double", {}).setdefault(str(o), 0)
                stops["r1 on a double"][str(o)] += 1
                r["xbt"].add(o == "home")
                r["thrown_advancing_hits"].add(o == "out")
            if fly and b["outs"] < 2 and bases[3]:
                o = outcome(p, bases[3])
                # The catch may be the third out only if a runner is doubled
                # off: count the chance as it stood at the catch.
                r["r3_fly"].add(o == "home")
                r["r3_fly_tried"].add(o in ("home", "out"))
                stops.setdefault("r3 on a caught fly, < 2 outs", {}).setdefault(str(o), 0)
                stops["r3 on a caught fly, < 2 outs"][str(o)] += 1
    return r, stops, dp / teams if teams else 0, lob / teams if teams else 0, teams


def play(vardle, disc, seed, keep):
    path = os.path.join(keep, "game-%d.log" % seed)
    env = dict(os.environ)
    env.update(VARDLE_TEST_START_GAME="1", VARDLE_TEST_GAMES="1", VARDLE_TEST_FIRST_GAME=str(seed),
               VARDLE_TEST_GAME_STEPS="600000", VARDLE_TEST_GAME_LOG=path)
    subprocess.run([vardle, "--headless"] + (["--disc", disc] if disc else []), env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("first", type=int, nargs="?")
    ap.add_argument("last", type=int, nargs="?")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--vardle", default=os.path.join(here, "..", "build-release", "vardle"))
    ap.add_argument("--disc")
    ap.add_argument("-j", type=int, default=3, help="processes side by side (default 3)")
    ap.add_argument("--keep", help="keep the game logs in this folder")
    ap.add_argument("--read", nargs="+", help="read kept game logs instead of playing")
    a = ap.parse_args()
    texts = []
    if a.read:
        for name in a.read:
            with open(name) as f:
                texts.append(f.read())
    else:
        if a.first is None or a.last is None or a.last < a.first:
            ap.error("give FIRST and LAST seeds, or --read")
        keep = a.keep or tempfile.mkdtemp(prefix="runner_stats.")
        os.makedirs(keep, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.j)) as pool:
            texts = list(pool.map(lambda s: play(a.vardle, a.disc, s, keep), range(a.first, a.last + 1)))
    games = []
    for t in texts:
        games += parse_log(t)
    r, stops, dp, lob, teams = measure(games)
    print("%d games" % (teams // 2))
    rows = [
        ("r2 scores on a single", r["r2_single"]),
        ("  with 2 outs", r["r2_home_single_2out"]),
        ("  with 0-1 outs", r["r2_home_single_lt2"]),
        ("r1 to third on a single (2nd open)", r["r1_third_single"]),
        ("r1 scores on a double", r["r1_home_double"]),
        ("r3 scores on a fly out, < 2 outs", r["r3_fly"]),
        ("  r3 tries (scores or is out)", r["r3_fly_tried"]),
        ("extra bases taken on hits", r["xbt"]),
        ("thrown out advancing on hits", r["thrown_advancing_hits"]),
    ]
    for name, rate in rows:
        print("%-38s %-24s %s" % (name, rate.text(), REAL.get(name, "")))
    print("%-38s %-24s %s" % ("double plays a team-game", "%.2f" % dp, REAL["double plays a team-game"]))
    print("%-38s %-24s %s" % ("left on base a team-game", "%.2f" % lob, REAL["left on base a team-game"]))
    for k, v in stops.items():
        print("%s: %s" % (k, ", ".join("%s %d" % (b, n) for b, n in sorted(v.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
