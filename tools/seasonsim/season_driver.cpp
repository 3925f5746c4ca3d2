// The headless season driver (season_driver.h).
#include "season_driver.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "../../tests/support/sha256.h"
#include "base/mem.h"
#include "base/rand.h"
#include "disc/skyfs.h"
#include "disc/skyfs_local.h"
#include "discbuild/discbuild.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "roster/lineup_variant.h"
#include "leaguegen.h"
#include "platform/cdvd.h"
#include "platform/clock.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "schedulegen.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_new.h"
#include "season/season_prompts.h"
#include "season/season_record.h"
#include "season/sim_local.h"
#include "season/sim_records.h"
#include "season/season_calendar.h"
#include "simtablegen.h"

namespace {

// The driver's world: built once per process.
struct World {
  bool ready = false;
  std::vector<u8> heap = std::vector<u8>(24u << 20);
  MemPool pool{};
  LeagueTables league;
  std::vector<SimTableFile> simTables;
  SimData simData{};
  u8 pregame[PREGAME_SIZE] = {};
  std::vector<u8> season = std::vector<u8>(SEASON_RECORD_SIZE);
  std::string discPath;
};
World& TheWorld() {
  static World w;
  return w;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "seasonsim: %s\n", why.c_str());
  std::exit(2);
}

// A frame of the clock for every game: clock-seeded rules see time pass as
// they would in the simulation screen, one game a frame.
constexpr u64 kFrameMicroseconds = 16667;

i32 I16(const u8* t, u32 at) { return static_cast<i16>(ReadLE16(t + at)); }

// Who was available for his club's next game, his games so far and his
// marks in the four stored lineups (0 where he does not start); the
// pitchers' starts, to find who started against his club.
struct Availability {
  struct Player {
    PlayerRecord* record;
    i32 id, team, games;
    i32 marks[2][2];  // [designated hitter][opposing starter right-handed]
    bool fit;
  };
  struct Pitcher {
    PlayerRecord* record;
    i32 team, starts;
  };
  std::vector<Player> players;
  std::vector<Pitcher> pitchers;
  i32 teamGames[30] = {};

  void Take() {
    static const StatQuery kAll[] = {{QUERY_END, 0}};
    players.clear();
    pitchers.clear();
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0)) {
      PlayerRecord* r = StatsDB_SlotRecord(s);
      const i32 team = PR_GetI8(r, PR_TEAM);
      if (team < 0 || team >= 30) continue;
      if (PR_IsPitcher(r)) {
        pitchers.push_back({r, team, PR_GetI8(r, PR_GAMES_STARTED)});
        continue;
      }
      const bool fit = PR_GetI8(r, PR_MAJOR_ROSTER) >= 1 && PR_GetI8(r, PR_INJURY_DAYS) <= 0 &&
                       PR_GetI8(r, PR_DL_DAYS) <= 0;
      Player p{r, PR_GetI16(r, PR_PLAYER_ID), team, PR_GetI16(r, PR_GAMES), {}, fit};
      for (const int dh : {0, 1})
        for (const int right : {0, 1})
          p.marks[dh][right] = LineupVariant_GetOrder(r, dh, right) >= 1 ? LineupVariant_GetShare(r, dh, right) : 0;
      players.push_back(p);
    }
    for (i32 t = 0; t < 30; ++t) teamGames[t] = I16(TeamDB_GetTeam(t), TR_GAMES);
  }
  // The hand of the pitcher who started against the club in the frame's
  // game: 1 right, 0 left, -1 not found.
  i32 OpposingStarterRight(i32 team, i32 opponent) const {
    for (const Pitcher& p : pitchers)
      if (p.team == opponent && PR_GetI8(p.record, PR_GAMES_STARTED) > p.starts)
        return PR_GetChar(p.record, PR_THROWS) == 'L' ? 0 : 1;
    (void)team;
    return -1;
  }
  // After a frame that played a game: every fit player of its two clubs
  // still with his club was available, with the mark of the lineup the
  // game called for (designated hitter in an American League park, the
  // opposing starter's hand); he played when his games grew.
  void Count(const u8* entry, SeasonStartShares* shares) const {
    if (!entry || entry[SCHEDULE_VISITOR_TEAM] >= 30 || entry[SCHEDULE_HOME_TEAM] >= 30) return;
    const i32 visitors = entry[SCHEDULE_VISITOR_TEAM], home = entry[SCHEDULE_HOME_TEAM];
    const int dh = home >= 16 ? 1 : 0;
    for (const Player& p : players) {
      if (!p.fit || p.id < 0 || PR_GetI8(p.record, PR_TEAM) != p.team) continue;
      if (p.team != visitors && p.team != home) continue;
      if (I16(TeamDB_GetTeam(p.team), TR_GAMES) == teamGames[p.team]) continue;
      const i32 right = OpposingStarterRight(p.team, p.team == home ? visitors : home);
      if (right < 0) continue;
      if (static_cast<size_t>(p.id) >= shares->available.size()) {
        shares->available.resize(p.id + 1);
        shares->played.resize(p.id + 1);
        shares->marks.resize(p.id + 1);
      }
      ++shares->available[p.id];
      shares->marks[p.id] += p.marks[dh][right];
      if (PR_GetI16(p.record, PR_GAMES) > p.games) ++shares->played[p.id];
    }
  }
};

}  // namespace

void SeasonDriver_Init() {
  World& w = TheWorld();
  if (w.ready) return;
  Sys_SetTraceEnabled(false);
  const std::string data = std::string(VARDLE_SOURCE_DIR) + "/data/league";
  LeagueSources sources;
  std::string error;
  if (!LeagueGen_ReadSources(data, &sources, &error) || !LeagueGen_Build(sources, &w.league, &error))
    Fail("the sample league cannot be built: " + error);
  std::vector<ScheduleFile> schedules;
  if (!ScheduleGen_BuildAll(ReadFile(data + "/schedules.txt"), ReadFile(data + "/clubs.txt"), &schedules, &error))
    Fail("the schedules cannot be built: " + error);
  if (!SimTableGen_Build(ReadFile(data + "/simtables.txt"), &w.simTables, &error))
    Fail("the simulation tables cannot be built: " + error);
  std::vector<DirArchiveEntry> entries;
  for (const ScheduleFile& f : schedules) entries.push_back({f.name, f.bytes});
  std::vector<u8> image;
  if (!DiscBuild_WriteIso({{"STATS\\SCHEDULE.DIR", DiscBuild_MakeDirArchive(entries)}}, "SEASONSIM", &image, &error))
    Fail("the disc cannot be written: " + error);
  w.discPath = "/tmp/vardle_seasonsim_" + std::to_string(getpid()) + ".iso";
  std::FILE* f = std::fopen(w.discPath.c_str(), "wb");
  if (!f || std::fwrite(image.data(), 1, image.size(), f) != image.size()) Fail("cannot write " + w.discPath);
  std::fclose(f);
  if (!Cdvd_OpenImage(w.discPath.c_str())) Fail("cannot open " + w.discPath);
  std::remove(w.discPath.c_str());  // the drive keeps it open
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  w.ready = true;
}

u8* SeasonDriver_NewSeason(u32 seed, i32 seasonLength) {
  SeasonDriver_Init();
  World& w = TheWorld();

  // Program start: the heap, the persistent image, the league and the
  // tables; the set-up record in season mode.
  Mem_InitPool(&w.pool, "DRAM", w.heap.data(), static_cast<u32>(w.heap.size()), 128, 0);
  Mem_SetCurrentPool(&w.pool);
  StickyRam_Init();
  TeamDB_Forget();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  std::memset(w.pregame, 0, sizeof w.pregame);
  Pregame_SetRecord(w.pregame);
  gSeasonDay = SeasonDayState{};
  Season_InitRecordSlot();
  Playoffs_InitRecordSlot();
  TeamDB_LoadFromMemory(w.league.teams.data(), static_cast<u32>(w.league.teams.size()));
  StatsDB_LoadLeagueFromMemory(w.league.players.data(), static_cast<u32>(w.league.players.size()));
  for (u32 t = 0; t < w.simTables.size(); ++t) Sim_InstallTable(t, w.simTables[t].bytes.data());
  w.simData = SimData{};
  Sim_SetData(&w.simData);
  // A person starting at another moment: the clock starts at seed x 7919 ms.
  Clock_SetVirtual(true);
  const u64 start = static_cast<u64>(seed) * 7919000u;
  const u64 now = Clock_VirtualMicroseconds();
  if (start > now) Clock_AdvanceVirtual(start - now);
  Rand_Seed(&gRandSecond, static_cast<i32>(seed));
  // The fresh seeds that follow a repeatable draw (the regulars' rest days)
  // come from the same seed, so a season replays.
  Rand_SeedFresh(seed);

  // The season, as the main menu's first visit leaves it: one user slot,
  // team 0, shown on side 0; stopping at other user teams' games finds none.
  // The trading-deadline notice is a dialog box, off in a run without a
  // screen.
  SeasonSettings settings{1, static_cast<u8>(seasonLength), 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  u8* record = w.season.data();
  Season_New(record, &settings);
  StatsDB_ResetSeasonStats();
  w.pregame[PREGAME_OFFSET_GAME_MODE] = 4;
  gSeasonDay.sideTeam[0] = 0;
  return record;
}

SeasonDriverResult SeasonDriver_RunSeason(u32 seed, i32 seasonLength) {
  SeasonDriverResult out;
  SeasonDriver_Init();
  const auto t0 = std::chrono::steady_clock::now();
  u8* record = SeasonDriver_NewSeason(seed, seasonLength);
  const auto t1 = std::chrono::steady_clock::now();
  out.newSeasonSeconds = std::chrono::duration<double>(t1 - t0).count();

  out.entries = Season_EntryCount(record);
  const u8* opening = record + SEASON_OPENING_DAY;
  const u8* lastDay = record + SEASON_LAST_REGULAR_DAY;
  // The loop as the schedule screen's "simulate to date" up to the last
  // regular-season day and the simulation screen's start leave it; then the
  // simulation screen's frame step once a frame. Its box after the stretch
  // ("Season_DoneSim_Play_Menu") has no screen here: it is answered "Stop".
  WriteLE32(record + SEASON_SELECTED_GAME, 0);
  std::memcpy(gSeasonDay.targetDate, lastDay, sizeof gSeasonDay.targetDate);
  gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
  Season_SetSimContinue(1);
  i32 left = Schedule_CountUnplayedInWindow(opening, lastDay, nullptr);
  Availability availability;
  while (gSeasonDay.simContinue) {
    const u32 overBefore = gSeasonDay.seasonOverPending;
    const u8 stateBefore = gSeasonDay.loopState;
    availability.Take();
    Season_SimulationFrameStep();
    availability.Count(Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SIMULATED_GAME)), &out.starts);
    Clock_AdvanceVirtual(kFrameMicroseconds);
    if (!overBefore && gSeasonDay.seasonOverPending) ++out.seasonEnds;
    const i32 now_left = Schedule_CountUnplayedInWindow(opening, lastDay, nullptr);
    if (now_left != left) {
      const u8* game = Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SIMULATED_GAME));
      if (game && game[SCHEDULE_VISITOR_TEAM] < 30 && GStats_GetInning() > 9) ++out.totals.extraInningGames;
    } else if (gSeasonDay.loopState == stateBefore && gSeasonDay.simContinue) {
      // A game the quick simulation left unfinished stays unplayed: the
      // day loop would find it again for ever.
      out.failure = "a game was left unfinished";
      out.simulationMissing = 1;
      break;
    }
    left = now_left;
  }
  if (gSeasonDay.loopState == DAYLOOP_ASK_AFTER_STRETCH) Season_DoneSimPlayCallback(3, 1, nullptr);
  if (!out.failure && gSeasonDay.loopState != DAYLOOP_IDLE) out.failure = "the day loop did not come to rest";
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();

  // What the season left.
  for (i32 k = 0; k < out.entries; ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    if (!ScheduleEntry_IsPlayed(e)) continue;
    ++out.played;
    std::memcpy(out.lastGameDate, e, 6);
    if (e[SCHEDULE_VISITOR_TEAM] >= 30) continue;
    ++out.totals.games;
    if (static_cast<i8>(e[SCHEDULE_HOME_RUNS]) > static_cast<i8>(e[SCHEDULE_VISITOR_RUNS])) ++out.totals.homeWins;
  }
  std::memcpy(out.today, record + SEASON_TODAY, 6);
  for (i32 t = 0; t < 30; ++t) {
    const u8* team = TeamDB_GetTeam(t);
    SeasonDriverClub& c = out.clubs[t];
    c.team = t;
    std::memcpy(c.name, team + TR_NAME, 16);
    c.league = static_cast<char>(team[TR_LEAGUE]);
    c.division = static_cast<char>(team[TR_DIVISION]);
    c.wins = I16(team, TR_WINS);
    c.losses = I16(team, TR_LOSSES);
    c.runsScored = I16(team, TR_RUNS);
    c.runsAllowed = I16(team, TR_RUNS_ALLOWED);
    c.mark = team[TR_STANDINGS_MARK];
    SeasonDriverTotals& s = out.totals;
    s.teamGames += c.wins + c.losses;
    s.atBats += I16(team, TR_AT_BATS);
    s.runs += c.runsScored;
    s.hits += I16(team, TR_HITS);
    s.doubles += I16(team, TR_DOUBLES);
    s.triples += I16(team, TR_TRIPLES);
    s.homeRuns += I16(team, TR_HOME_RUNS);
    s.strikeouts += I16(team, TR_STRIKEOUTS);
    s.walks += I16(team, TR_WALKS);
    s.hitByPitch += I16(team, TR_HIT_BY_PITCH);
    s.stolenBases += I16(team, TR_STOLEN_BASES);
    s.errors += I16(team, TR_ERRORS);
    s.sacrifices += I16(team, TR_SACRIFICES);
  }
  out.totals.plateAppearances = out.totals.atBats + out.totals.walks + out.totals.hitByPitch + out.totals.sacrifices;
  // The seeds as the postseason record keeps them (bytes 12-107).
  std::memcpy(out.seeds, record + SEASON_PLAYOFFS + 12, sizeof out.seeds);
  for (u32 at = SEASON_GOLD_GLOVE; at < SEASON_RECORDS_BOOK; at += 2) out.awards.push_back(ReadLE16(record + at));

  std::vector<uint8_t> bytes(record, record + SEASON_RECORD_SIZE);
  bytes.insert(bytes.end(), StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetBlockSize());
  const u8* teams = TeamDB_GetTeam(0);
  bytes.insert(bytes.end(), teams, teams + TeamDB_GetCount() * TEAM_RECORD_SIZE);
  bytes.insert(bytes.end(), Season_GetNewsBuffer(), Season_GetNewsBuffer() + NEWS_BUFFER_SIZE);
  out.digest = Sha256Hex(bytes);

  Sim_SetData(nullptr);
  Pregame_SetRecord(nullptr);
  return out;
}

std::string SeasonDriver_FormatStartShares(const SeasonDriverResult& result, i32* regularsOut, i32* withinOut) {
  std::string out = "club player                mark  games of available  share\n";
  char line[160];
  i32 regulars = 0, within = 0;
  double distance = 0.0;
  const SeasonStartShares& s = result.starts;
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  for (StatsSlot* slot = StatsDB_NextMatch(nullptr, kAll, 0); slot; slot = StatsDB_NextMatch(slot, kAll, 0)) {
    const PlayerRecord* r = StatsDB_SlotRecord(slot);
    const i32 id = PR_GetI16(r, PR_PLAYER_ID);
    if (id < 0 || static_cast<size_t>(id) >= s.available.size()) continue;
    const i32 available = s.available[id], games = s.played[id];
    // Too few games to measure a share (a late call-up or trade).
    if (available < 40) continue;
    const double mark = static_cast<double>(s.marks[id]) / available;
    if (mark < 50.0 || mark > 98.0) continue;
    const double share = 100.0 * games / available;
    const bool close = std::fabs(share - mark) <= 10.0;
    ++regulars;
    if (close) ++within;
    distance += std::fabs(share - mark);
    char name[25] = {};
    std::memcpy(name, PR_GetText(r, PR_NAME), 24);
    std::snprintf(line, sizeof line, "%4d %-20.20s %5.1f %6d of %6d %8.1f%s\n", static_cast<int>(PR_GetI8(r, PR_TEAM)),
                  name, mark, static_cast<int>(games), static_cast<int>(available), share,
                  close ? "" : "  more than 10 points off");
    out += line;
  }
  std::snprintf(line, sizeof line,
                "%d regulars with a mark of 50-98 (40 games available or more), %d within 10 points of it, "
                "mean distance %.1f\n",
                static_cast<int>(regulars), static_cast<int>(within), regulars ? distance / regulars : 0.0);
  out += line;
  if (regularsOut) *regularsOut = regulars;
  if (withinOut) *withinOut = within;
  return out;
}

double SeasonDriver_WinPctSpread(const SeasonDriverResult& r) {
  double sum = 0.0, squares = 0.0;
  i32 n = 0;
  for (const SeasonDriverClub& c : r.clubs) {
    if (c.wins + c.losses == 0) continue;
    const double pct = static_cast<double>(c.wins) / (c.wins + c.losses);
    sum += pct;
    squares += pct * pct;
    ++n;
  }
  if (n == 0) return 0.0;
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

std::string SeasonDriver_FormatStandings(const SeasonDriverResult& r) {
  std::string out;
  char line[160];
  for (const char league : {'N', 'A'})
    for (const char division : {'W', 'C', 'E'}) {
      std::snprintf(line, sizeof line, "%c%c %-16s   W   L   RS   RA\n", league, division, "club");
      out += line;
      for (const SeasonDriverClub& c : r.clubs) {
        if (c.league != league || c.division != division) continue;
        std::snprintf(line, sizeof line, "   %-16.16s %3d %3d %4d %4d %c\n", c.name, c.wins, c.losses, c.runsScored,
                      c.runsAllowed, c.mark ? c.mark : ' ');
        out += line;
      }
    }
  return out;
}

std::string SeasonDriver_FormatFigures(const SeasonDriverTotals& s, bool* inside) {
  struct Figure {
    const char* name;
    double value, real, low, high;
    bool reported;
  };
  const double tg = s.teamGames > 0 ? static_cast<double>(s.teamGames) : 1.0;
  const double ab = s.atBats > 0 ? static_cast<double>(s.atBats) : 1.0;
  const double obpDen = static_cast<double>(s.atBats + s.walks + s.hitByPitch + s.sacrifices);
  const double games = s.games > 0 ? static_cast<double>(s.games) : 1.0;
  const double tb = static_cast<double>(s.hits + s.doubles + 2 * s.triples + 3 * s.homeRuns);
  // The real league's figures and the simulated games' bands, per team and
  // game unless a rate.
  const Figure figures[] = {
      {"runs", s.runs / tg, 4.5, 3.9, 5.2, false},
      {"hits", s.hits / tg, 8.5, 7.8, 9.3, false},
      {"doubles", s.doubles / tg, 1.7, 1.3, 2.1, false},
      {"triples", s.triples / tg, 0.15, 0.05, 0.35, false},
      {"home runs", s.homeRuns / tg, 1.1, 0.8, 1.5, false},
      {"strikeouts", s.strikeouts / tg, 8.5, 6.5, 9.5, false},
      {"walks", s.walks / tg, 3.2, 2.6, 3.8, false},
      {"hit batsmen", s.hitByPitch / tg, 0.4, 0.2, 0.6, false},
      {"stolen bases", s.stolenBases / tg, 0.55, 0.25, 1.0, false},
      {"errors", s.errors / tg, 0.55, 0.3, 0.8, false},
      {"AVG", s.hits / ab, 0.248, 0.235, 0.265, false},
      {"OBP", obpDen > 0 ? (s.hits + s.walks + s.hitByPitch) / obpDen : 0.0, 0.318, 0.300, 0.335, false},
      {"SLG", tb / ab, 0.405, 0.370, 0.440, false},
      {"home share of wins", s.homeWins / games, 0.535, 0.49, 0.57, false},
      {"extra-inning games", s.extraInningGames / games, 0.08, 0.04, 0.13, false},
  };
  std::string out = "figure                 simulated   real   band\n";
  char line[160];
  bool all = true;
  for (const Figure& f : figures) {
    const bool ok = f.reported || (f.value >= f.low && f.value <= f.high);
    all = all && ok;
    std::snprintf(line, sizeof line, "%-22s %9.3f %7.3f  %.3f-%.3f%s\n", f.name, f.value, f.real, f.low, f.high,
                  ok ? "" : "  OUT OF BAND");
    out += line;
  }
  if (inside) *inside = all;
  return out;
}
