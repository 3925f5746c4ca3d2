// seasonsim seasons N [--seed S]: N headless seasons of the sample league
// from seed S (default 1) on, each to the end of its regular season. Prints
// the first season's per-club standings and the simulated games' figures,
// pooled and per season, beside the real league's; exits 1 when a
// season's invariants fail, 77 when no game can be finished (the quick
// simulation is not there), and with --strict also when a figure lies
// outside its band.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "season_driver.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: seasonsim seasons N [--seed S] [--strict]\n");
  return 2;
}

void Add(SeasonDriverTotals* into, const SeasonDriverTotals& t) {
  into->teamGames += t.teamGames;
  into->plateAppearances += t.plateAppearances;
  into->atBats += t.atBats;
  into->runs += t.runs;
  into->hits += t.hits;
  into->doubles += t.doubles;
  into->triples += t.triples;
  into->homeRuns += t.homeRuns;
  into->strikeouts += t.strikeouts;
  into->walks += t.walks;
  into->hitByPitch += t.hitByPitch;
  into->stolenBases += t.stolenBases;
  into->errors += t.errors;
  into->sacrifices += t.sacrifices;
  into->games += t.games;
  into->homeWins += t.homeWins;
  into->extraInningGames += t.extraInningGames;
}

// The season's own invariants: every game played, every club 162
// decisions, wins = losses and runs scored = runs allowed over the league,
// the season ended once.
const char* Check(const SeasonDriverResult& r) {
  if (r.failure) return r.failure;
  if (r.played != r.entries) return "an entry was left unplayed";
  i64 wins = 0, losses = 0, scored = 0, allowed = 0;
  for (const SeasonDriverClub& c : r.clubs) {
    if (c.wins + c.losses != 162) return "a club did not decide 162 games";
    wins += c.wins;
    losses += c.losses;
    scored += c.runsScored;
    allowed += c.runsAllowed;
  }
  if (wins != 2430 || losses != 2430) return "league wins and losses are not 2,430 each";
  if (scored != allowed) return "runs scored and allowed differ";
  if (r.seasonEnds != 1) return "the regular season did not end once";
  if (std::memcmp(r.today + 1, r.lastGameDate + 1, 3) != 0) return "today is not the last game's date";
  return nullptr;
}

}  // namespace

int SeasonSim_SeasonsMain(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "seasons") != 0) return Usage();
  const int n = std::atoi(argv[2]);
  u32 seed = 1;
  bool strict = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) seed = static_cast<u32>(std::strtoul(argv[++i], nullptr, 10));
    else if (std::strcmp(argv[i], "--strict") == 0) strict = true;
    else return Usage();
  }
  if (n < 1) return Usage();
  SeasonDriverTotals pooled{};
  bool inside = true;
  int status = 0;
  double spreadSum = 0.0;
  for (int k = 0; k < n; ++k) {
    const SeasonDriverResult r = SeasonDriver_RunSeason(seed + static_cast<u32>(k));
    if (r.simulationMissing) {
      std::printf("season %u: %s; no season can be played\n", seed + k, r.failure);
      return 77;
    }
    if (k == 0) {
      std::printf("Season of seed %u\n%s", seed, SeasonDriver_FormatStandings(r).c_str());
      // The regulars' rest days ("Depth Chart Subs" on): each one's share
      // of his club's games beside his mark.
      std::printf("Starts of the regulars who share a position\n%s", SeasonDriver_FormatStartShares(r).c_str());
    }
    const char* fault = Check(r);
    const double spread = SeasonDriver_WinPctSpread(r);
    spreadSum += spread;
    bool seasonInside = true;
    const std::string figures = SeasonDriver_FormatFigures(r.totals, &seasonInside);
    const bool spreadInside = spread >= 0.045 && spread <= 0.095;
    std::printf("season %u: %s, digest %s, games %.3f s (new season %.3f s), spread of winning percentages %.4f%s\n",
                seed + k, fault ? fault : "whole", r.digest.c_str(), r.seconds, r.newSeasonSeconds, spread,
                spreadInside ? "" : "  OUT OF BAND (0.045-0.095)");
    if (!seasonInside) std::printf("%s", figures.c_str());
    inside = inside && seasonInside && spreadInside;
    if (fault) status = 1;
    Add(&pooled, r.totals);
  }
  bool pooledInside = true;
  std::printf("Pooled over %d season(s):\n%s", n, SeasonDriver_FormatFigures(pooled, &pooledInside).c_str());
  std::printf("mean spread of winning percentages %.4f (a real league's about 0.07)\n", spreadSum / n);
  inside = inside && pooledInside;
  std::printf("%s\n", inside ? "every figure inside its band" : "some figures outside their bands");
  if (strict && !inside && status == 0) status = 1;
  return status;
}
