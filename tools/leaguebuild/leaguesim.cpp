// The sample season: a schedule in which every club plays every day, each
// game played plate appearance by plate appearance from the ratings of the
// batter and the pitcher, and every event credited to both sides (the
// batter's line and the pitcher's, the runner's run and the responsible
// pitcher's run allowed, the out and the fielder's putout). The league's
// totals therefore agree with themselves: wins equal losses, runs scored
// equal runs allowed, hits equal hits allowed, and a club's record follows
// its runs. Every game uses the designated hitter, so pitchers do not bat.
#include <algorithm>
#include <cstring>

#include "league/statsfile.h"
#include "league/teamdb.h"
#include "leaguegen_local.h"

namespace {

constexpr i32 MAX_INNINGS = 60;  // a tie this long does not happen with any sane ratings; the build fails instead

// A player's season as the games add it up.
struct Tally {
  i32 games = 0, ab = 0, runs = 0, hits = 0, doubles = 0, triples = 0, hr = 0, rbi = 0, walks = 0, so = 0, sb = 0,
      cs = 0, hbp = 0, sac = 0, abRisp = 0, hitsRisp = 0, abLoaded = 0, hitsLoaded = 0, abVsL = 0, hitsVsL = 0;
  i32 putouts = 0, assists = 0, errors = 0;
  i32 gp = 0, gs = 0, outs = 0, hitsAllowed = 0, doublesAllowed = 0, triplesAllowed = 0, hrAllowed = 0,
      walksAllowed = 0, soPitched = 0, battersHit = 0, abAgainst = 0, runsAllowed = 0, earnedRuns = 0, wins = 0,
      losses = 0, saves = 0, saveOpps = 0, cg = 0, sho = 0;
  i32 streak = 0;          // hitting streak of a batter, winning streak of a pitcher, at the season's end
  i32 lastPitched = -10;   // day of the last appearance
};

// The ratings a plate appearance reads, taken once per player.
struct Skill {
  i32 contactL, contactR, powerL, powerR, eye, speed;
  i32 stuff, control, strikeout, stamina;
  bool throwsLeft;
  char role;
};

struct Runner {
  i32 player = -1;   // -1: the base is empty
  i32 pitcher = -1;  // the pitcher charged when he scores
  bool earned = true;
};

// One pitcher's appearance in the current game.
struct Use {
  i32 player;
  i32 outs;
  i32 runs;
  i32 outLimit;
  bool saveChance;  // entered in the seventh or later leading by 1-3 and has not lost the lead
};

// A club in the current game.
struct Side {
  const SimClub* club = nullptr;
  i32 lineup[9] = {};
  i32 fielder[10] = {};  // the player at each fielding position 2-9
  i32 next = 0;          // batting order slot of the next batter
  i32 score = 0;
  std::vector<Use> used;  // pitchers in order of appearance; the last is pitching
  i32 takeWinner = -1, takeLoser = -1;  // when this side last took the lead: its pitcher, the other's charged pitcher

  i32 Pitcher() const { return used.back().player; }
};

enum Result { R_SO, R_BB, R_HBP, R_1B, R_2B, R_3B, R_HR, R_ERR, R_GROUND, R_FLY, R_COUNT };

double AtLeast(double v, double lo) { return v < lo ? lo : v; }

// The league's average of each rating a plate appearance reads: over the
// clubs' regular hitters for the batter's, over their staffs for the
// pitcher's. A plate appearance reads every rating as its distance from
// these, so the league's averages do not move with the rating scale.
struct Centre {
  double contact = 0, power = 0, eye = 0, stuff = 0, control = 0, strikeout = 0;
};

struct Season {
  Gen& g;
  std::vector<PlayerRecord>& players;
  std::vector<Tally> t;
  std::vector<Skill> sk;
  Centre centre;
  i32 day = 0;

  Season(Gen& gen, std::vector<PlayerRecord>& p, const std::vector<SimClub>& clubs)
      : g(gen), players(p), t(p.size()), sk(p.size()) {
    for (size_t i = 0; i < p.size(); ++i) {
      const PlayerRecord* r = &p[i];
      // Power as the game's batter reads it (its second pair of bytes).
      sk[i] = {PR_GetI8(r, PR_CONTACT_VS_L),  PR_GetI8(r, PR_CONTACT_VS_R),  PR_GetI8(r, PR_BAT_10_VS_L),
               PR_GetI8(r, PR_BAT_10_VS_R),   PR_GetI8(r, PR_BAT_RATING_5),  PR_GetI8(r, PR_STEAL_AGGRESSION),
               (PR_GetI8(r, PR_PITCH_RATING_0) + 3 * PR_GetI8(r, PR_PITCH_RATING_1)) / 4,
               PR_GetI8(r, PR_WALK_FACTOR),   PR_GetI8(r, PR_STRIKEOUT_FACTOR), PR_GetI8(r, PR_STAMINA),
               PR_GetChar(r, PR_THROWS) == 'L', PR_GetChar(r, PR_STAFF_ROLE)};
    }
    double hitters = 0, pitchers = 0;
    for (const SimClub& c : clubs) {
      for (size_t i : c.lineup) {
        centre.contact += (sk[i].contactL + 3 * sk[i].contactR) / 4.0;
        centre.power += (sk[i].powerL + 3 * sk[i].powerR) / 4.0;
        centre.eye += sk[i].eye;
        hitters += 1;
      }
      for (size_t i : c.staff) {
        centre.stuff += sk[i].stuff;
        centre.control += sk[i].control;
        centre.strikeout += sk[i].strikeout;
        pitchers += 1;
      }
    }
    if (hitters > 0) centre.contact /= hitters, centre.power /= hitters, centre.eye /= hitters;
    if (pitchers > 0) centre.stuff /= pitchers, centre.control /= pitchers, centre.strikeout /= pitchers;
  }

  // --- Pitchers ---

  void Enter(Side& s, i32 player, i32 inning, i32 lead, bool starter) {
    Tally& p = t[static_cast<size_t>(player)];
    ++p.gp;
    if (starter) ++p.gs;
    p.lastPitched = day;
    i32 limit;
    switch (sk[static_cast<size_t>(player)].role) {
      case 'S': limit = 8 + sk[static_cast<size_t>(player)].stamina / 7 + g.Range(-3, 3); break;
      case 'L': limit = g.Range(6, 9); break;
      case 'M': limit = g.Range(3, 6); break;
      case 'R': limit = 6; break;
      default: limit = 3; break;  // set-up men and the closer take an inning
    }
    s.used.push_back({player, 0, 0, limit, !starter && inning >= 7 && lead >= 1 && lead <= 3});
  }

  bool Available(const Side& s, i32 player) const {
    if (t[static_cast<size_t>(player)].lastPitched >= day - 1) return false;  // pitched yesterday or today
    for (const Use& u : s.used)
      if (u.player == player) return false;
    return true;
  }

  // The reliever the situation calls for: role preferences by inning and
  // lead, the first rested one; -1 when the bullpen is spent.
  i32 PickReliever(const Side& s, i32 inning, i32 lead) const {
    const char* order;
    if (inning >= 9 && lead >= 0 && lead <= 3) order = "CUMLR";
    else if (inning >= 7 && lead >= 0 && lead <= 3) order = "UMLR";
    else if (inning <= 5) order = "LMR";
    else order = "MRLU";
    for (const char* c = order; *c; ++c)
      for (size_t i : s.club->staff)
        if (sk[i].role == *c && Available(s, static_cast<i32>(i))) return static_cast<i32>(i);
    for (size_t i : s.club->staff)  // a tired arm rather than none
      if (sk[i].role != 'S' && std::none_of(s.used.begin(), s.used.end(), [&](const Use& u) { return u.player == static_cast<i32>(i); }))
        return static_cast<i32>(i);
    return -1;
  }

  // Between half-innings: the starter goes at his limit or when hit hard,
  // a reliever after his stint; the closer takes a save situation from the
  // ninth on.
  void BetweenInnings(Side& s, i32 inning, i32 lead) {
    const Use& u = s.used.back();
    const char role = sk[static_cast<size_t>(u.player)].role;
    bool change = u.outs >= u.outLimit || u.runs >= (role == 'S' ? 5 : 3);
    if (inning >= 9 && lead >= 1 && lead <= 3 && role != 'C') {
      for (size_t i : s.club->staff) {
        if (sk[i].role == 'C' && Available(s, static_cast<i32>(i))) {
          Enter(s, static_cast<i32>(i), inning, lead, false);
          return;
        }
      }
    }
    if (!change) return;
    const i32 next = PickReliever(s, inning, lead);
    if (next >= 0) Enter(s, next, inning, lead, false);
  }

  void InningTrouble(Side& s, i32 inning, i32 lead, i32 runsThisInning) {
    const Use& u = s.used.back();
    const bool starter = sk[static_cast<size_t>(u.player)].role == 'S';
    if (starter ? (u.runs >= 6 || runsThisInning >= 4) : u.runs >= 3) {
      const i32 next = PickReliever(s, inning, lead);
      if (next >= 0) Enter(s, next, inning, lead, false);
    }
  }

  // --- Fielding credits ---

  i32 PickPosition(const i32 (&weights)[10]) {
    i32 total = 0;
    for (i32 w : weights) total += w;
    i32 u = g.Range(0, total - 1);
    for (i32 pos = 0; pos < 10; ++pos) {
      if (u < weights[pos]) return pos;
      u -= weights[pos];
    }
    return 2;
  }
  void Putout(const Side& f, i32 pos) { ++t[static_cast<size_t>(f.fielder[pos])].putouts; }
  void Assist(const Side& f, i32 pos) { ++t[static_cast<size_t>(f.fielder[pos])].assists; }

  // --- Plate appearances ---

  Result Draw(const Skill& b, const Skill& p, bool home) {
    // Each rating as its distance from the league's average, damped so a
    // strong club wins about six games in ten rather than eight. A rating
    // more than 20 below the average plays as 20 below: the generated
    // scale reaches down to minor leaguers, and a regular that far below
    // the league would not keep his place for half a season.
    auto d = [](i32 rating, double average) {
      return (std::clamp(static_cast<double>(rating), average - 20.0, 99.0) - average) * 0.006;
    };
    const bool vsL = p.throwsLeft;
    const double c = d(vsL ? b.contactL : b.contactR, centre.contact);
    const double pw = d(vsL ? b.powerL : b.powerR, centre.power);
    const double eye = d(b.eye, centre.eye);
    const double q = d(p.stuff, centre.stuff);
    const double ctl = d(p.control, centre.control);
    const double k = d(p.strikeout, centre.strikeout);
    const double edge = home ? 1.03 : 1.0;
    double w[R_COUNT];
    w[R_SO] = 0.222 * AtLeast(1.0 + 1.0 * k + 0.6 * q - 0.9 * c, 0.3);
    w[R_BB] = 0.085 * AtLeast(1.0 - 1.0 * ctl + 0.6 * eye, 0.3);
    w[R_HBP] = 0.009;
    w[R_1B] = 0.145 * AtLeast(1.0 + 1.3 * c - 1.0 * q, 0.3) * edge;
    w[R_2B] = 0.042 * AtLeast(1.0 + 0.8 * pw + 0.4 * c - 0.8 * q, 0.3) * edge;
    w[R_3B] = 0.005 * AtLeast(1.0 + (b.speed - 60) / 50.0, 0.3);
    w[R_HR] = 0.027 * AtLeast(1.0 + 2.2 * pw - 0.9 * q, 0.2) * edge;
    w[R_ERR] = 0.014;
    double sum = 0.0;
    for (i32 i = 0; i < R_GROUND; ++i) sum += w[i];
    const double rest = AtLeast(1.0 - sum, 0.3);
    w[R_GROUND] = rest * 0.52;
    w[R_FLY] = rest * 0.48;
    double total = sum + rest;
    double u = g.Unit() * total;
    for (i32 i = 0; i < R_COUNT; ++i) {
      if (u < w[i]) return static_cast<Result>(i);
      u -= w[i];
    }
    return R_FLY;
  }

  // One half-inning: `bat` hits against `fld`.
  void Half(Side& bat, Side& fld, i32 inning, bool bottom) {
    Runner base[3];
    i32 outs = 0, runsThisInning = 0;
    auto out = [&]() {
      ++outs;
      ++fld.used.back().outs;
      ++t[static_cast<size_t>(fld.Pitcher())].outs;
    };
    // A run: the runner's, the charged pitcher's, the batter's run batted
    // in; the lead changes decide the pitchers of record.
    auto score = [&](const Runner& r, i32 rbiBatter) {
      ++t[static_cast<size_t>(r.player)].runs;
      Tally& p = t[static_cast<size_t>(r.pitcher)];
      ++p.runsAllowed;
      if (r.earned) ++p.earnedRuns;
      for (Use& u : fld.used)
        if (u.player == r.pitcher) ++u.runs;
      if (rbiBatter >= 0) ++t[static_cast<size_t>(rbiBatter)].rbi;
      ++runsThisInning;
      const i32 before = bat.score - fld.score;
      ++bat.score;
      if (before == -1 && fld.used.back().saveChance) {  // the lead is gone: a blown save
        ++t[static_cast<size_t>(fld.Pitcher())].saveOpps;
        fld.used.back().saveChance = false;
      }
      if (before == 0) {
        bat.takeWinner = bat.Pitcher();
        bat.takeLoser = r.pitcher;
      }
    };
    auto force = [&](const Runner& r, i32 rbiBatter) {
      if (base[0].player >= 0) {
        if (base[1].player >= 0) {
          if (base[2].player >= 0) score(base[2], rbiBatter);
          base[2] = base[1];
        }
        base[1] = base[0];
      }
      base[0] = r;
    };
    static const i32 GROUND_FIELDER[10] = {0, 0, 0, 1, 3, 2, 3, 0, 0, 0};
    static const i32 FLY_FIELDER[10] = {0, 0, 0, 1, 1, 1, 1, 3, 4, 3};
    static const i32 ERROR_FIELDER[10] = {0, 0, 1, 1, 2, 3, 3, 1, 1, 1};

    while (outs < 3) {
      if (bottom && inning >= 9 && bat.score > fld.score) return;  // the winning run ends the game
      // A steal of second with the base open.
      if (base[0].player >= 0 && base[1].player < 0) {
        const i32 speed = sk[static_cast<size_t>(base[0].player)].speed;
        if (g.Chance(speed * 0.0011)) {
          if (g.Chance(0.5 + speed / 300.0)) {
            ++t[static_cast<size_t>(base[0].player)].sb;
            base[1] = base[0];
          } else {
            ++t[static_cast<size_t>(base[0].player)].cs;
            Assist(fld, 2);
            Putout(fld, g.Chance(0.5) ? 4 : 6);
            out();
          }
          base[0] = Runner{};
          if (outs == 3) break;
        }
      }
      const i32 batter = bat.lineup[bat.next];
      bat.next = (bat.next + 1) % 9;
      const i32 pitcher = fld.Pitcher();
      Tally& b = t[static_cast<size_t>(batter)];
      Tally& p = t[static_cast<size_t>(pitcher)];
      const bool vsL = sk[static_cast<size_t>(pitcher)].throwsLeft;
      const bool risp = base[1].player >= 0 || base[2].player >= 0;
      const bool loaded = base[0].player >= 0 && base[1].player >= 0 && base[2].player >= 0;
      const Runner self{batter, pitcher, true};
      auto atBat = [&](bool hit) {
        ++b.ab;
        ++p.abAgainst;
        if (risp) ++b.abRisp, b.hitsRisp += hit;
        if (loaded) ++b.abLoaded, b.hitsLoaded += hit;
        if (vsL) ++b.abVsL, b.hitsVsL += hit;
        if (hit) ++b.hits, ++p.hitsAllowed;
      };
      const Result res = Draw(sk[static_cast<size_t>(batter)], sk[static_cast<size_t>(pitcher)], bottom);
      switch (res) {
        case R_SO:
          atBat(false);
          ++b.so;
          ++p.soPitched;
          Putout(fld, 2);
          out();
          break;
        case R_BB:
          ++b.walks;
          ++p.walksAllowed;
          force(self, batter);
          break;
        case R_HBP:
          ++b.hbp;
          ++p.battersHit;
          force(self, batter);
          break;
        case R_ERR:
          atBat(false);
          ++t[static_cast<size_t>(fld.fielder[PickPosition(ERROR_FIELDER)])].errors;
          force(Runner{batter, pitcher, false}, -1);
          break;
        case R_1B: {
          atBat(true);
          const Runner r1 = base[0], r2 = base[1], r3 = base[2];
          base[0] = base[1] = base[2] = Runner{};
          if (r3.player >= 0) score(r3, batter);
          if (r2.player >= 0) {
            if (g.Chance(0.45 + sk[static_cast<size_t>(r2.player)].speed / 400.0)) score(r2, batter);
            else base[2] = r2;
          }
          if (r1.player >= 0) {
            if (base[2].player < 0 && g.Chance(0.28)) base[2] = r1;
            else base[1] = r1;
          }
          base[0] = self;
          break;
        }
        case R_2B: {
          atBat(true);
          ++b.doubles;
          ++p.doublesAllowed;
          const Runner r1 = base[0], r2 = base[1], r3 = base[2];
          base[0] = base[1] = base[2] = Runner{};
          if (r3.player >= 0) score(r3, batter);
          if (r2.player >= 0) score(r2, batter);
          if (r1.player >= 0) {
            if (g.Chance(0.40)) score(r1, batter);
            else base[2] = r1;
          }
          base[1] = self;
          break;
        }
        case R_3B:
          atBat(true);
          ++b.triples;
          ++p.triplesAllowed;
          for (i32 i = 2; i >= 0; --i)
            if (base[i].player >= 0) score(base[i], batter);
          base[0] = base[1] = Runner{};
          base[2] = self;
          break;
        case R_HR:
          atBat(true);
          ++b.hr;
          ++p.hrAllowed;
          for (i32 i = 2; i >= 0; --i)
            if (base[i].player >= 0) score(base[i], batter);
          base[0] = base[1] = base[2] = Runner{};
          score(self, batter);
          break;
        case R_GROUND:
          atBat(false);
          if (base[0].player >= 0 && outs < 2 && g.Chance(0.45)) {  // double play
            const i32 from = g.Chance(0.5) ? 6 : 4;
            Assist(fld, from);
            Putout(fld, from == 6 ? 4 : 6);
            Assist(fld, from == 6 ? 4 : 6);
            Putout(fld, 3);
            base[0] = Runner{};
            out();
            out();
          } else {
            const i32 from = PickPosition(GROUND_FIELDER);
            if (from != 3) Assist(fld, from);
            Putout(fld, 3);
            out();
          }
          if (outs < 3) {
            if (base[2].player >= 0 && g.Chance(0.5)) {
              score(base[2], batter);
              base[2] = Runner{};
            }
            if (base[1].player >= 0 && base[2].player < 0 && g.Chance(0.5)) {
              base[2] = base[1];
              base[1] = Runner{};
            }
            if (base[0].player >= 0 && base[1].player < 0) {
              base[1] = base[0];
              base[0] = Runner{};
            }
          }
          break;
        case R_FLY:
        case R_COUNT:
          if (outs < 2 && base[2].player >= 0 && g.Chance(0.5)) {  // sacrifice fly
            ++b.sac;
            Putout(fld, g.Range(7, 9));
            out();
            score(base[2], batter);
            base[2] = Runner{};
          } else {
            atBat(false);
            Putout(fld, PickPosition(FLY_FIELDER));
            out();
            if (outs < 3 && base[1].player >= 0 && base[2].player < 0 && g.Chance(0.25)) {
              base[2] = base[1];
              base[1] = Runner{};
            }
          }
          break;
      }
      if (outs < 3 && !(bottom && inning >= 9 && bat.score > fld.score))
        InningTrouble(fld, inning, fld.score - bat.score, runsThisInning);
    }
  }

  // --- Lineups ---

  // The starters of the day; a regular sits now and then (a catcher more
  // often) and a bench player who can play the position takes his place.
  void SetLineup(Side& s) {
    const SimClub& c = *s.club;
    std::vector<bool> benchUsed(c.bench.size(), false);
    for (i32 pos = 0; pos < 10; ++pos) s.fielder[pos] = -1;
    for (i32 slot = 0; slot < 9; ++slot) {
      i32 player = static_cast<i32>(c.lineup[static_cast<size_t>(slot)]);
      const i32 pos = slot < 8 ? PR_GetI8(&players[static_cast<size_t>(player)], PR_POSITION) : 10;
      const double rest = pos == 2 ? 0.18 : pos == 10 ? 0.10 : 0.05;
      if (!c.bench.empty() && g.Chance(rest)) {
        i32 best = -1, bestFit = -1;
        for (size_t k = 0; k < c.bench.size(); ++k) {
          if (benchUsed[k]) continue;
          const PlayerRecord* r = &players[c.bench[k]];
          const i32 fit = pos == 10 ? 50 : PR_GetI8(r, PR_POSITION) == pos ? 100 : PR_GetI8(r, PR_PROFICIENCY + static_cast<u32>(pos - 2));
          if (fit > bestFit) best = static_cast<i32>(k), bestFit = fit;
        }
        if (best >= 0 && bestFit >= 40) {
          benchUsed[static_cast<size_t>(best)] = true;
          player = static_cast<i32>(c.bench[static_cast<size_t>(best)]);
        }
      }
      s.lineup[slot] = player;
      if (pos <= 9) s.fielder[pos] = player;
      ++t[static_cast<size_t>(player)].games;
    }
  }

  i32 RotationStarter(const SimClub& c) const {
    const i32 slot = day % 5 + 1;
    for (size_t i : c.staff)
      if (PR_GetI8(&players[i], PR_ROTATION_SLOT) == slot) return static_cast<i32>(i);
    return static_cast<i32>(c.staff.front());
  }

  // --- A game ---

  // -> false when the game does not end within MAX_INNINGS.
  bool Play(Side& away, Side& home) {
    SetLineup(away);
    SetLineup(home);
    Enter(away, RotationStarter(*away.club), 1, 0, true);
    Enter(home, RotationStarter(*home.club), 1, 0, true);
    i32 hitsBefore[2][9];
    for (i32 s = 0; s < 9; ++s) {
      hitsBefore[0][s] = t[static_cast<size_t>(away.lineup[s])].hits;
      hitsBefore[1][s] = t[static_cast<size_t>(home.lineup[s])].hits;
    }
    for (i32 inning = 1;; ++inning) {
      if (inning > MAX_INNINGS) return false;
      if (inning > 1) BetweenInnings(home, inning, home.score - away.score);
      Half(away, home, inning, false);
      if (inning >= 9 && home.score > away.score) break;
      if (inning > 1) BetweenInnings(away, inning, away.score - home.score);
      Half(home, away, inning, true);
      if (inning >= 9 && home.score != away.score) break;
    }
    Side& win = home.score > away.score ? home : away;
    Side& lose = home.score > away.score ? away : home;
    // The winning pitcher: the one pitching when his side took the lead
    // for good; a starter needs five innings, else the reliever who got
    // the most outs. The loser: the pitcher charged with that go-ahead run.
    i32 winner = win.takeWinner;
    if (winner == win.used.front().player && win.used.front().outs < 15 && win.used.size() > 1) {
      const Use* most = &win.used[1];
      for (const Use& u : win.used)
        if (u.player != win.used.front().player && u.outs > most->outs) most = &u;
      winner = most->player;
    }
    const i32 loser = win.takeLoser;
    ++t[static_cast<size_t>(winner)].wins;
    t[static_cast<size_t>(winner)].streak = std::max(0, t[static_cast<size_t>(winner)].streak) + 1;
    ++t[static_cast<size_t>(loser)].losses;
    t[static_cast<size_t>(loser)].streak = 0;
    const Use& finisher = win.used.back();
    if (finisher.player != winner && finisher.saveChance) {
      ++t[static_cast<size_t>(finisher.player)].saves;
      ++t[static_cast<size_t>(finisher.player)].saveOpps;
    }
    for (Side* s : {&win, &lose}) {
      if (s->used.size() == 1) {
        Tally& st = t[static_cast<size_t>(s->used.front().player)];
        ++st.cg;
        if ((s == &win ? lose.score : win.score) == 0) ++st.sho;
      }
    }
    for (i32 side = 0; side < 2; ++side) {
      const Side& s = side == 0 ? away : home;
      for (i32 k = 0; k < 9; ++k) {
        Tally& bt = t[static_cast<size_t>(s.lineup[k])];
        bt.streak = bt.hits > hitsBefore[side][k] ? bt.streak + 1 : 0;
      }
    }
    return true;
  }
};

// Writes a counter into a record field of `width` bytes; false when it
// does not fit the signed field.
bool Put(PlayerRecord& r, u32 at, i32 v, u32 width) {
  const i32 hi = width == 1 ? 127 : 32767;
  if (v < 0 || v > hi) return false;
  if (width == 1) PR_SetI8(&r, at, v);
  else PR_SetI16(&r, at, v);
  return true;
}

bool WriteBatting(PlayerRecord& r, const Tally& s) {
  const struct {
    u32 at;
    i32 v;
    u32 width;
  } f[] = {
      {PR_GAMES, s.games, 2},          {PR_AT_BATS, s.ab, 2},          {PR_RUNS, s.runs, 2},
      {PR_HITS, s.hits, 2},            {PR_DOUBLES, s.doubles, 2},     {PR_TRIPLES, s.triples, 1},
      {PR_HOME_RUNS, s.hr, 2},         {PR_RBI, s.rbi, 2},             {PR_WALKS, s.walks, 2},
      {PR_STRIKEOUTS, s.so, 2},        {PR_STOLEN_BASES, s.sb, 2},     {PR_CAUGHT_STEALING, s.cs, 1},
      {PR_HIT_BY_PITCH, s.hbp, 1},     {PR_SACRIFICES, s.sac, 1},      {PR_AB_RISP, s.abRisp, 2},
      {PR_HITS_RISP, s.hitsRisp, 1},   {PR_AB_BASES_LOADED, s.abLoaded, 1},
      {PR_HITS_BASES_LOADED, s.hitsLoaded, 1},                         {PR_AB_VS_L, s.abVsL, 2},
      {PR_HITS_VS_L, s.hitsVsL, 1},    {PR_PUTOUTS, s.putouts, 2},     {PR_ASSISTS, s.assists, 2},
      {PR_ERRORS, s.errors, 1},        {PR_AWARD_GAMES, s.games, 2},   {PR_STREAK, s.streak, 1},
  };
  for (const auto& x : f)
    if (!Put(r, x.at, x.v, x.width)) return false;
  return true;
}

bool WritePitching(PlayerRecord& r, const Tally& s) {
  const struct {
    u32 at;
    i32 v;
    u32 width;
  } f[] = {
      {PR_GAMES, s.gp, 2},                    {PR_GAMES_PITCHED, s.gp, 1},
      {PR_GAMES_STARTED, s.gs, 1},            {PR_INNINGS, s.outs / 3, 2},
      {PR_EXTRA_OUTS, s.outs % 3, 1},         {PR_HITS_ALLOWED, s.hitsAllowed, 2},
      {PR_DOUBLES_ALLOWED, s.doublesAllowed, 1}, {PR_TRIPLES_ALLOWED, s.triplesAllowed, 1},
      {PR_HOME_RUNS_ALLOWED, s.hrAllowed, 1}, {PR_WALKS_ALLOWED, s.walksAllowed, 2},
      {PR_STRIKEOUTS_PITCHED, s.soPitched, 2}, {PR_BATTERS_HIT, s.battersHit, 1},
      {PR_AB_AGAINST, s.abAgainst, 2},        {PR_RUNS_ALLOWED, s.runsAllowed, 2},
      {PR_EARNED_RUNS, s.earnedRuns, 2},      {PR_WINS, s.wins, 1},
      {PR_LOSSES, s.losses, 1},               {PR_SAVES, s.saves, 1},
      {PR_SAVE_OPPORTUNITIES, s.saveOpps, 1}, {PR_COMPLETE_GAMES, s.cg, 1},
      {PR_SHUTOUTS, s.sho, 1},                {PR_AWARD_GAMES, s.gp, 2},
      {PR_STREAK, s.streak, 1},
  };
  for (const auto& x : f)
    if (!Put(r, x.at, x.v, x.width)) return false;
  return true;
}

// Adds a player's counters into his team's season totals.
void AddToTeam(u8* team, const PlayerRecord& rec) {
  const PlayerRecord* r = &rec;
  auto add = [&](u32 at, i32 v) { WriteLE16(team + at, static_cast<u16>(static_cast<i16>(ReadLE16(team + at)) + v)); };
  add(TR_DOUBLES, PR_GetI16(r, PR_DOUBLES));
  add(TR_TRIPLES, PR_GetI8(r, PR_TRIPLES));
  add(TR_AT_BATS, PR_GetI16(r, PR_AT_BATS));
  add(TR_AB_BASES_LOADED, PR_GetI8(r, PR_AB_BASES_LOADED));
  add(TR_AB_RISP, PR_GetI16(r, PR_AB_RISP));
  add(TR_WALKS, PR_GetI16(r, PR_WALKS));
  add(TR_CAUGHT_STEALING, PR_GetI8(r, PR_CAUGHT_STEALING));
  add(TR_HIT_BY_PITCH, PR_GetI8(r, PR_HIT_BY_PITCH));
  add(TR_HITS_BASES_LOADED, PR_GetI8(r, PR_HITS_BASES_LOADED));
  add(TR_HITS_RISP, PR_GetI8(r, PR_HITS_RISP));
  add(TR_HITS_VS_L, PR_GetI8(r, PR_HITS_VS_L));
  add(TR_AB_VS_L, PR_GetI16(r, PR_AB_VS_L));
  add(TR_RBI, PR_GetI16(r, PR_RBI));
  add(TR_SACRIFICES, PR_GetI8(r, PR_SACRIFICES));
  add(TR_STOLEN_BASES, PR_GetI16(r, PR_STOLEN_BASES));
  add(TR_STRIKEOUTS, PR_GetI16(r, PR_STRIKEOUTS));
  add(TR_RUNS, PR_GetI16(r, PR_RUNS));
  add(TR_HITS, PR_GetI16(r, PR_HITS));
  add(TR_HOME_RUNS, PR_GetI16(r, PR_HOME_RUNS));
  add(TR_DOUBLES_ALLOWED, PR_GetI8(r, PR_DOUBLES_ALLOWED));
  add(TR_TRIPLES_ALLOWED, PR_GetI8(r, PR_TRIPLES_ALLOWED));
  add(TR_AB_AGAINST, PR_GetI16(r, PR_AB_AGAINST));
  add(TR_WALKS_ALLOWED, PR_GetI16(r, PR_WALKS_ALLOWED));
  add(TR_COMPLETE_GAMES, PR_GetI8(r, PR_COMPLETE_GAMES));
  add(TR_EARNED_RUNS, PR_GetI16(r, PR_EARNED_RUNS));
  add(TR_GAMES_PITCHED, PR_GetI8(r, PR_GAMES_PITCHED));
  add(TR_HITS_ALLOWED, PR_GetI16(r, PR_HITS_ALLOWED));
  add(TR_HOME_RUNS_ALLOWED, PR_GetI8(r, PR_HOME_RUNS_ALLOWED));
  add(TR_RUNS_ALLOWED, PR_GetI16(r, PR_RUNS_ALLOWED));
  add(TR_SHUTOUTS, PR_GetI8(r, PR_SHUTOUTS));
  add(TR_STRIKEOUTS_PITCHED, PR_GetI16(r, PR_STRIKEOUTS_PITCHED));
  add(TR_SAVES, PR_GetI8(r, PR_SAVES));
  add(TR_SAVE_OPPORTUNITIES, PR_GetI8(r, PR_SAVE_OPPORTUNITIES));
  add(TR_ASSISTS, PR_GetI16(r, PR_ASSISTS));
  add(TR_ERRORS, PR_GetI8(r, PR_ERRORS));
  add(TR_PUTOUTS, PR_GetI16(r, PR_PUTOUTS));
  const i32 outs = static_cast<i16>(ReadLE16(team + TR_INNINGS)) * 3 + team[TR_EXTRA_OUTS] +
                   PR_GetI16(r, PR_INNINGS) * 3 + PR_GetI8(r, PR_EXTRA_OUTS);
  WriteLE16(team + TR_INNINGS, static_cast<u16>(outs / 3));
  team[TR_EXTRA_OUTS] = static_cast<u8>(outs % 3);
}

// A club's results in order, the newest last.
struct Record {
  i32 wins = 0, losses = 0, homeWins = 0, homeLosses = 0, homeGames = 0;
  u32 recent = 0;
  i32 streak = 0;
  void Add(bool won, bool home) {
    (won ? wins : losses) += 1;
    if (home) (won ? homeWins : homeLosses) += 1;
    recent = (recent << 1) | (won ? 1u : 0u);
    streak = won ? std::max(0, streak) + 1 : std::min(0, streak) - 1;
  }
};

}  // namespace

bool LeagueSim_PlaySeason(Gen& g, i32 games, const std::vector<SimClub>& clubs, std::vector<PlayerRecord>& players,
                          u8* teams, std::string* error) {
  const i32 n = static_cast<i32>(clubs.size());
  if (n < 2 || n % 2 != 0) {
    *error = "the schedule needs an even number of clubs";
    return false;
  }
  Season season(g, players, clubs);
  std::vector<Record> records(static_cast<size_t>(n));
  // The circle method: club 0 stays, the others turn one place a day, so
  // each club meets every other once in n - 1 days and plays every day.
  std::vector<i32> ring(static_cast<size_t>(n));
  for (i32 i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = i;
  for (i32 day = 0; day < games; ++day) {
    season.day = day;
    const i32 turn = day % (n - 1);
    std::vector<i32> order(static_cast<size_t>(n));
    order[0] = 0;
    for (i32 i = 1; i < n; ++i) order[static_cast<size_t>(i)] = 1 + (i - 1 + turn) % (n - 1);
    for (i32 k = 0; k < n / 2; ++k) {
      i32 a = order[static_cast<size_t>(k)], b = order[static_cast<size_t>(n - 1 - k)];
      // The club with fewer home games so far is at home; a tie alternates.
      const i32 ha = records[static_cast<size_t>(a)].homeGames, hb = records[static_cast<size_t>(b)].homeGames;
      if (ha > hb || (ha == hb && (day + k) % 2 == 1)) std::swap(a, b);
      ++records[static_cast<size_t>(a)].homeGames;
      Side home, away;
      home.club = &clubs[static_cast<size_t>(a)];
      away.club = &clubs[static_cast<size_t>(b)];
      if (!season.Play(away, home)) {
        *error = "a game of the sample season did not end";
        return false;
      }
      const bool homeWon = home.score > away.score;
      records[static_cast<size_t>(a)].Add(homeWon, true);
      records[static_cast<size_t>(b)].Add(!homeWon, false);
    }
  }

  for (i32 c = 0; c < n; ++c) {
    const SimClub& club = clubs[static_cast<size_t>(c)];
    u8* team = teams + static_cast<u32>(club.index) * TEAM_RECORD_SIZE;
    auto write = [&](size_t i, bool pitcher) {
      const bool ok = pitcher ? WritePitching(players[i], season.t[i]) : WriteBatting(players[i], season.t[i]);
      if (ok) AddToTeam(team, players[i]);
      return ok;
    };
    for (size_t i : club.staff)
      if (!write(i, true)) {
        *error = "a pitcher's season does not fit his record";
        return false;
      }
    for (const std::vector<size_t>* list : {&club.lineup, &club.bench})
      for (size_t i : *list)
        if (!write(i, false)) {
          *error = "a batter's season does not fit his record";
          return false;
        }
    const Record& r = records[static_cast<size_t>(c)];
    WriteLE16(team + TR_GAMES, static_cast<u16>(games));
    WriteLE16(team + TR_WINS, static_cast<u16>(r.wins));
    WriteLE16(team + TR_LOSSES, static_cast<u16>(r.losses));
    WriteLE16(team + TR_HOME_WINS, static_cast<u16>(r.homeWins));
    WriteLE16(team + TR_HOME_LOSSES, static_cast<u16>(r.homeLosses));
    WriteLE32(team + TR_RECENT_RESULTS, r.recent);
    WriteLE16(team + TR_STREAK, static_cast<u16>(r.streak));
    team[TR_NEXT_ROTATION] = static_cast<u8>(games % 5 + 1);
  }
  return true;
}
