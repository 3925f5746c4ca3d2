// The simulated league measured (seasonsim.h).
#include "seasonsim.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/mem.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "frontend/shell_menus.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/playerrecord.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "leaguegen.h"
#include "platform/sys.h"
#include "render/stadium.h"
#include "save/stickyram.h"
#include "schedulegen.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"
#include "simtablegen.h"

namespace {

// Club numbers run 0-29, and this bound guards the indexes into clubPlayers and keeps entries for
// teams 30 and 31 out of the pairings.
constexpr i32 CLUBS = 30;

// The loaded league and its tables: built once per process, kept for its
// life (the databases point into them).
struct Loaded {
  // 8 MiB, handed to Mem_InitPool as raw memory. The vector must not be resized while the pool is
  // current, since that would move the block from under it.
  std::vector<u8> heap = std::vector<u8>(8u << 20);
  MemPool pool{};
  LeagueTables tables;
  std::vector<u8> stadiums;
  std::vector<SimTableFile> simTables;
  SimData data{};
  // Pointers to each club's player records, grouped by PR_TEAM at load time so that Rest needs no
  // walk over the whole league after a game. They go stale when the league is loaded again, so the
  // loader clears and refills them.
  std::vector<PlayerRecord*> clubPlayers[CLUBS];
};
Loaded* sLoaded = nullptr;

// Reads the whole file unchanged, line ends included. An empty file is a success with empty text;
// on failure *out keeps its former value and *error names the path.
bool ReadText(const std::string& path, std::string* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

// A tally pools both sides, so each game counts as two team games: 21,870 runs in 2,430 games is
// 21,870 / 4,860 = 4.5. With games 0, as SeasonSim_TallySide leaves it, the result is 0.
double PerTeamGame(const SeasonSimTally& t, i64 v) {
  return t.games > 0 ? static_cast<double>(v) / static_cast<double>(2 * t.games) : 0.0;
}
double Ratio(i64 a, i64 b) { return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0; }

i32 Byte(const GamePlayerLine* line, u32 at) { return line->b[at]; }

// Adds one side's box-score lines: its batting, and the errors its
// fielders made and the pitches its pitchers threw.
void AddSide(i32 side, SeasonSimTally* t) {
  // Without a block for the side the tally stays as it was. Runs are not summed here: the callers
  // take them from GStats_GetTeamRuns, and adding them here too would count them twice.
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  if (!block) return;
  for (const GamePlayerLine& line : block->lines) {
    // A line with no player behind it is an unused slot and is skipped.
    if (!GStats_GetLinePlayer(&line)) continue;
    t->hits += Byte(&line, GPL_HITS);
    t->doubles += Byte(&line, GPL_DOUBLES);
    t->triples += Byte(&line, GPL_TRIPLES);
    t->homeRuns += Byte(&line, GPL_HOME_RUNS);
    t->strikeouts += Byte(&line, GPL_STRIKEOUTS);
    t->walks += Byte(&line, GPL_WALKS);
    t->hitBatsmen += Byte(&line, GPL_HIT_BY_PITCH);
    t->stolenBases += Byte(&line, GPL_STOLEN_BASES);
    t->caughtStealing += Byte(&line, GPL_CAUGHT_STEALING);
    t->atBats += Byte(&line, GPL_AT_BATS);
    t->sacrifices += Byte(&line, GPL_SACRIFICES);
    t->plateAppearances += Byte(&line, GPL_PLATE_APPEARANCES);
    t->errors += Byte(&line, GPL_ERRORS);
    // Pitches are read as a 16-bit figure, unlike the byte counters above.
    t->pitches += GStats_GetLineI16(&line, GPL_PITCHES);
  }
}

// Puts the club back to full energy and moves its rotation on, so that every game of a long run
// starts from the same condition instead of from tired players. Does nothing for a team outside
// 0-29 or before a league is loaded.
void Rest(i32 team) {
  if (team < 0 || team >= CLUBS || !sLoaded) return;
  for (PlayerRecord* r : sLoaded->clubPlayers[team]) PR_SetI8(r, PR_ENERGY, 100);
  u8* t = TeamDB_GetTeam(team);
  if (!t) return;
  // A rotation size of zero or less counts as five.
  const i32 size = static_cast<i8>(t[TR_ROTATION_SIZE]) > 0 ? static_cast<i8>(t[TR_ROTATION_SIZE]) : 5;
  const i32 next = static_cast<i8>(t[TR_NEXT_ROTATION]);
  // Slots run from 1 to size. With size 5, slot 4 becomes 5, slot 5 wraps to 1, and a stored 0 or
  // negative slot also becomes 1.
  t[TR_NEXT_ROTATION] = static_cast<u8>(next >= size || next < 1 ? 1 : next + 1);
}

}  // namespace

SeasonSimTally SeasonSim_TallySide(i32 side) {
  // Because games stays 0, adding this to another tally does not raise its game count. The rates
  // over at bats or plate appearances work on it, while the per-game figures come out as 0.
  SeasonSimTally t;
  t.runs = GStats_GetTeamRuns(side);
  AddSide(side, &t);
  return t;
}

// Sums every counter but longestGame, which takes the larger of the two. A counter added to the
// struct must be added here as well, or it is lost whenever tallies are pooled.
void SeasonSimTally::Add(const SeasonSimTally& o) {
  games += o.games;
  runs += o.runs, hits += o.hits, doubles += o.doubles, triples += o.triples, homeRuns += o.homeRuns;
  strikeouts += o.strikeouts, walks += o.walks, hitBatsmen += o.hitBatsmen, stolenBases += o.stolenBases;
  caughtStealing += o.caughtStealing, errors += o.errors, atBats += o.atBats, sacrifices += o.sacrifices;
  pitches += o.pitches, plateAppearances += o.plateAppearances, homeWins += o.homeWins;
  extraInnings += o.extraInnings;
  if (o.longestGame > longestGame) longestGame = o.longestGame;
}

double SeasonSim_Figure(const SeasonSimTally& t, const std::string& name) {
  const i64 onBase = t.hits + t.walks + t.hitBatsmen;
  // Hits already count one base for each hit, so only the extra bases are added. A single, a
  // double and a home run give 3 + 1 + 3 = 7, the same as 1 + 2 + 4.
  const i64 totalBases = t.hits + t.doubles + 2 * t.triples + 3 * t.homeRuns;
  if (name == "runs") return PerTeamGame(t, t.runs);
  if (name == "hits") return PerTeamGame(t, t.hits);
  if (name == "doubles") return PerTeamGame(t, t.doubles);
  if (name == "triples") return PerTeamGame(t, t.triples);
  if (name == "home runs") return PerTeamGame(t, t.homeRuns);
  if (name == "strikeouts") return PerTeamGame(t, t.strikeouts);
  if (name == "walks") return PerTeamGame(t, t.walks);
  if (name == "hit batsmen") return PerTeamGame(t, t.hitBatsmen);
  if (name == "stolen bases") return PerTeamGame(t, t.stolenBases);
  if (name == "errors") return PerTeamGame(t, t.errors);
  if (name == "avg") return Ratio(t.hits, t.atBats);
  // The denominator is at bats, walks, hit batsmen and sacrifices, not the plate appearance
  // counter.
  if (name == "obp") return Ratio(onBase, t.atBats + t.walks + t.hitBatsmen + t.sacrifices);
  if (name == "slg") return Ratio(totalBases, t.atBats);
  // Home wins and extra innings are shares of games, not of team games, so they are not halved as
  // the per-team figures are.
  if (name == "home wins") return Ratio(t.homeWins, t.games);
  if (name == "extra innings") return Ratio(t.extraInnings, t.games);
  if (name == "pitches per pa") return Ratio(t.pitches, t.plateAppearances);
  // An unknown name gives 0 instead of an error, so a misspelt row in the table shows up in the
  // report as a simulated 0.000.
  return 0.0;
}

bool SeasonSim_ReadRealLeague(const std::string& path, std::vector<SeasonSimFigure>* out, std::string* error) {
  std::string text;
  if (!ReadText(path, &text, error)) return false;
  // Cleared once the file has been read, so an unreadable file leaves the caller's list alone. A
  // bad line further down leaves the rows before it in the list.
  out->clear();
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::string field;
    std::istringstream fields(line);
    while (std::getline(fields, field, '|')) f.push_back(field);
    // Four fields are a figure with its band, as in "runs|4.5|4.2|4.8"; three are accepted when
    // the last one is the word "reported".
    if (f.size() != 4 && !(f.size() == 3 && f[2] == "reported")) {
      *error = path + ": bad line \"" + line + "\"";
      return false;
    }
    SeasonSimFigure fig;
    fig.name = f[0];
    // atof gives 0 for text that is no number, so a mistyped value is not refused at this point.
    fig.real = std::atof(f[1].c_str());
    if (f.size() == 3) {
      fig.reported = true;
    } else {
      fig.low = std::atof(f[2].c_str());
      fig.high = std::atof(f[3].c_str());
      // Written as a negated test so that a NaN in any of the three values fails it too. It also
      // catches a band whose ends are swapped.
      if (!(fig.low <= fig.real && fig.real <= fig.high)) {
        *error = path + ": the band of \"" + fig.name + "\" does not hold its real value";
        return false;
      }
    }
    out->push_back(fig);
  }
  // A file of nothing but comments is refused, since a report without figures would otherwise
  // count none outside and look like a pass.
  if (out->empty()) {
    *error = path + ": no figures";
    return false;
  }
  return true;
}

std::string SeasonSim_Report(const SeasonSimTally& t, const std::vector<SeasonSimFigure>& real, const char* what,
                             i32* outside) {
  std::string s;
  // Each row is built here and cut at 159 characters by snprintf, so a long heading or name is
  // shortened, not overrun.
  char line[160];
  std::snprintf(line, sizeof line, "%s: %lld games, longest %d innings\n", what, static_cast<long long>(t.games),
                t.longestGame);
  s += line;
  std::snprintf(line, sizeof line, "  %-16s %9s %9s  %s\n", "figure", "simulated", "real", "band");
  s += line;
  i32 out = 0;
  for (const SeasonSimFigure& f : real) {
    const double v = SeasonSim_Figure(t, f.name);
    // Both ends of a band belong to it, so 4.2 is inside 4.2-4.8. Reported figures count as inside
    // whatever they show.
    const bool inside = f.reported || (v >= f.low && v <= f.high);
    if (!inside) ++out;
    if (f.reported)
      std::snprintf(line, sizeof line, "  %-16s %9.3f %9.3f  reported\n", f.name.c_str(), v, f.real);
    else
      std::snprintf(line, sizeof line, "  %-16s %9.3f %9.3f  %.3f-%.3f%s\n", f.name.c_str(), v, f.real, f.low, f.high,
                    inside ? "" : "  OUTSIDE");
    s += line;
  }
  // The count is optional: pass null when just the text is wanted.
  if (outside) *outside = out;
  return s;
}

bool SeasonSim_LoadSampleLeague(std::string* error) {
  // Created on the first call and never freed. A later call reuses the object but does all the
  // work below again, so it gives a fresh league, not the one left by earlier games.
  if (!sLoaded) sLoaded = new Loaded;
  Loaded& l = *sLoaded;
  Sys_SetTraceEnabled(false);
  // Starting the pool over on the same heap drops whatever an earlier load had allocated there.
  // This has to come before the databases are reset and loaded, which follow with this pool
  // current.
  Mem_InitPool(&l.pool, "DRAM", l.heap.data(), static_cast<u32>(l.heap.size()), 128, 0);
  Mem_SetCurrentPool(&l.pool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  Pregame_SetRecord(nullptr);
  LeagueSources sources;
  std::string parkTable, simText;
  l.tables = LeagueTables{};
  // The steps run in order and stop at the first failure, whose reason is then in *error. Nothing
  // is installed in the game's databases until all sources have been read and built.
  if (!LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, error) ||
      !LeagueGen_Build(sources, &l.tables, error) ||
      !ReadText(VARDLE_SOURCE_DIR "/data/ballpark/stadiums.txt", &parkTable, error) ||
      !LeagueGen_BuildStadiumDB(parkTable, VARDLE_SOURCE_DIR "/data/ballpark", &l.stadiums, error) ||
      !ReadText(VARDLE_SOURCE_DIR "/data/league/simtables.txt", &simText, error) ||
      !SimTableGen_Build(simText, &l.simTables, error))
    return false;
  TeamDB_LoadFromMemory(l.tables.teams.data(), static_cast<u32>(l.tables.teams.size()));
  StatsDB_LoadLeagueFromMemory(l.tables.players.data(), static_cast<u32>(l.tables.players.size()));
  if (!Stadium_LoadDBFromMemory(l.stadiums.data(), static_cast<u32>(l.stadiums.size()))) {
    *error = "the ballpark database was refused";
    return false;
  }
  // Bounded both by the tables built and by SIM_TABLE_COUNT. The bytes stay in Loaded, so they
  // outlive this call.
  for (u32 t = 0; t < l.simTables.size() && t < SIM_TABLE_COUNT; ++t)
    Sim_InstallTable(t, l.simTables[t].bytes.data());
  l.data = SimData{};
  Sim_SetData(&l.data);
  // A second load would otherwise keep the pointers of the former league beside the new ones.
  for (auto& v : l.clubPlayers) v.clear();
  const u32 count = StatsFile_GetCount(gStatsDB.league.header);
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord* r = StatsDB_ViewRecord(&gStatsDB.league, i);
    const i32 team = PR_GetI8(r, PR_TEAM);
    // Players whose team is not one of the 30 clubs are left out and are therefore not rested
    // between games.
    if (team >= 0 && team < CLUBS) l.clubPlayers[team].push_back(r);
  }
  return true;
}

bool SeasonSim_SchedulePairings(std::vector<std::pair<i32, i32>>* out, std::string* error) {
  std::string source, clubs;
  std::vector<ScheduleFile> files;
  if (!ReadText(VARDLE_SOURCE_DIR "/data/league/schedules.txt", &source, error) ||
      !ReadText(VARDLE_SOURCE_DIR "/data/league/clubs.txt", &clubs, error) ||
      !ScheduleGen_BuildAll(source, clubs, &files, error))
    return false;
  // Takes the last schedule built as the 162-game one, so this depends on the order in which
  // ScheduleGen_BuildAll returns them.
  const std::vector<u8>& s162 = files.back().bytes;
  const u32 n = ReadLE32(s162.data() + 4);
  out->clear();
  for (u32 i = 0; i < n; ++i) {
    // Bytes 8 and 9 of an entry are the visitor and the home club. Entries keep the schedule's
    // order in the list.
    const u8* e = s162.data() + SCHEDULE_FILE_HEADER_SIZE + i * SCHEDULE_FILE_ENTRY_SIZE;
    // The All-Star game (teams 30 and 31) is no pairing of the clubs.
    if (e[8] < CLUBS && e[9] < CLUBS) out->emplace_back(e[8], e[9]);
  }
  return true;
}

void SeasonSim_PlayGame(i32 visitor, i32 home, SeasonSimTally* tally) {
  // The game team database is emptied and filled with these two clubs before the simulation runs,
  // so nothing of the previous pairing remains in it.
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(visitor, home);
  Sim_PlayGame(visitor, home);
  SeasonSimTally t;
  t.games = 1;
  // Side 0 is the visitor and side 1 the home club. The box score is read here, before
  // Shell_FinishGameResults commits it.
  const i32 away = GStats_GetTeamRuns(0), homeRuns = GStats_GetTeamRuns(1);
  t.runs = away + homeRuns;
  if (homeRuns > away) t.homeWins = 1;
  t.longestGame = GStats_GetInning();
  // The inning reached at the end is the game's length, so a game that ends in the 9th or earlier
  // is no extra-inning game.
  if (t.longestGame > 9) t.extraInnings = 1;
  AddSide(0, &t);
  AddSide(1, &t);
  Shell_FinishGameResults();
  // Resting comes after the results are committed, so it sets the condition the clubs take into
  // their next game.
  Rest(visitor);
  Rest(home);
  if (tally) tally->Add(t);
}

std::vector<SeasonSimTally> SeasonSim_PlayGames(const std::vector<std::pair<i32, i32>>& pairings, i64 count, u32 seed,
                                                i64 block) {
  std::vector<SeasonSimTally> blocks;
  if (pairings.empty() || count <= 0) return blocks;
  // A block size of zero or less puts all the games in one tally.
  if (block <= 0) block = count;
  // Seeds gRandSecond once for the whole run, not for each block, so a later block's games depend
  // on those played before it.
  Rand_Seed(&gRandSecond, seed);
  u8* pregame = Pregame_GetSettings();
  pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  // Users and controllers of both sides are set to -1, so that none left from an earlier setup
  // takes part in these games.
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_USER, static_cast<u32>(-1));
  WriteLE32(pregame + PREGAME_OFFSET_HOME_USER, static_cast<u32>(-1));
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(-1));
  WriteLE32(pregame + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(-1));
  for (i64 g = 0; g < count; ++g) {
    // With 5,000 games in blocks of 2,430, new tallies start at games 0, 2,430 and 4,860, and the
    // last holds 140 games. Game 0 opens the first, so blocks.back() below is valid.
    if (g % block == 0) blocks.emplace_back();
    const auto& p = pairings[static_cast<size_t>(g % static_cast<i64>(pairings.size()))];
    SeasonSim_PlayGame(p.first, p.second, &blocks.back());
  }
  return blocks;
}
