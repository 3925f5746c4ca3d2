// The game set-up commit: the pregame record, checked field by field,
// becomes the in-game GameSettings record, and the two teams and their
// lineups are prepared.
#include <initializer_list>

#include "base/staticinit.h"
#include "core/testhooks.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "hud/hud_shell.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/specialteams.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "roster/lineup_game.h"
#include "season/allstar.h"
#include "screens/situation.h"

namespace {

// The in-game set-up record: cleared at program start, built by each
// commit, read by the game while it runs; never saved.
GameSettings sGameSettings = {};

void GameSettings_StaticInit() { sGameSettings = GameSettings{}; }
StaticInitRegistrar sGameSettingsInit(0, "game settings", GameSettings_StaticInit);

constexpr i32 DEFAULT_AWAY_TEAM = 12;
constexpr i32 DEFAULT_HOME_TEAM = 27;
constexpr i32 DEFAULT_INNINGS = 9;
constexpr i32 MAX_INNINGS = 9;
constexpr i32 DEFAULT_AWAY_UNIFORM = 1;
constexpr i32 DEFAULT_HOME_UNIFORM = 0;
constexpr i32 LAST_UNIFORM = 6;  // variants 0-2 and the named variants 3-6
constexpr i32 LAST_CONTROLLER = 5;
constexpr u16 MAX_SLIDER = 100;
constexpr i32 DH_ALWAYS = 1;
constexpr i32 DH_NEVER = 2;
// Reserved byte values that keep the ticker as it is.
constexpr u8 RESERVED_KEEP_TICKER_A = 4;
constexpr u8 RESERVED_KEEP_TICKER_B = 5;

i32 Word(const u8* record, u32 offset) { return static_cast<i32>(ReadLE32(record + offset)); }
void SetWord(u8* record, u32 offset, i32 value) { WriteLE32(record + offset, static_cast<u32>(value)); }

// Replaces a word outside lo..hi with the fallback.
void CheckWord(u8* record, u32 offset, i32 lo, i32 hi, i32 fallback) {
  const i32 value = Word(record, offset);
  if (value < lo || value > hi) SetWord(record, offset, fallback);
}

bool KnownGameMode(u8 mode) { return mode == PREGAME_GAME_MODE_NONE || (mode >= 2 && mode <= PREGAME_GAME_MODE_LAST); }

bool BallparkKnown(i32 ballpark) { return ballpark >= 0 && ballpark < Stadium_GetCount(); }

// The record may come from a memory card: every field the commit and the
// game index by is brought into its range before use.
void CheckRecord(u8* record) {
  if (!KnownGameMode(record[PREGAME_OFFSET_GAME_MODE])) record[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  CheckWord(record, PREGAME_OFFSET_AWAY_TEAM, 0, PREGAME_TEAM_COUNT - 1, DEFAULT_AWAY_TEAM);
  CheckWord(record, PREGAME_OFFSET_HOME_TEAM, 0, PREGAME_TEAM_COUNT - 1, DEFAULT_HOME_TEAM);
  CheckWord(record, PREGAME_OFFSET_AWAY_UNIFORM, 0, LAST_UNIFORM, DEFAULT_AWAY_UNIFORM);
  CheckWord(record, PREGAME_OFFSET_HOME_UNIFORM, 0, LAST_UNIFORM, DEFAULT_HOME_UNIFORM);
  CheckWord(record, PREGAME_OFFSET_INNINGS, 1, MAX_INNINGS, DEFAULT_INNINGS);
  CheckWord(record, PREGAME_OFFSET_AWAY_CONTROLLER, 0, LAST_CONTROLLER, PREGAME_NO_AWAY_CONTROLLER);
  CheckWord(record, PREGAME_OFFSET_HOME_CONTROLLER, 0, LAST_CONTROLLER, PREGAME_NO_HOME_CONTROLLER);
  // Without a ballpark database every row reads as none; with one, a row
  // outside it becomes the home team's (and row 0 when that is outside too).
  if (Stadium_GetCount() > 0) {
    i32 own = Stadium_GetTeamStadiumIndex(Word(record, PREGAME_OFFSET_HOME_TEAM));
    if (!BallparkKnown(own)) own = 0;
    for (u32 offset : {PREGAME_OFFSET_BALLPARK, PREGAME_OFFSET_HOME_BALLPARK})
      if (!BallparkKnown(Word(record, offset))) SetWord(record, offset, own);
  }
  for (u32 k = 0; k < PREGAME_SLIDER_COUNT; ++k) {
    u8* slider = record + PREGAME_OFFSET_SLIDERS + 2 * k;
    if (ReadLE16(slider) > MAX_SLIDER) WriteLE16(slider, MAX_SLIDER);
  }
}

// A situation game that brings its own teams (its record active).
bool SituationKeepsTeams(const u8* record) {
  if (Word(record, PREGAME_OFFSET_SITUATION) == 0) return false;
  const u8* situation = Settings_GetSituation();
  return situation && ReadLE32(situation + SITUATION_WORD_JOIN * 4) != 0;
}

bool Assembled(i32 team) { return team >= PREGAME_FIRST_ASSEMBLED_TEAM && team <= PREGAME_LAST_ASSEMBLED_TEAM; }
bool Special(i32 team) { return team >= PREGAME_FIRST_SPECIAL_TEAM && team <= PREGAME_LAST_SPECIAL_TEAM; }

void PutTeamEntry(GameSettings* settings, i32 entry, i32 team, i32 uniform) {
  u8* block = reinterpret_cast<u8*>(settings->word) + (entry == 0 ? GAMESETTINGS_OFFSET_TEAM0 : GAMESETTINGS_OFFSET_TEAM1);
  block[0] = static_cast<u8>(static_cast<i8>(team));
  block[1] = static_cast<u8>(uniform);
}

i32 DesignatedHitter(const u8* record, i32 home) {
  const i32 rule = Word(record, PREGAME_OFFSET_DH);
  if (rule == DH_NEVER) return 0;
  if (rule == DH_ALWAYS) return 1;
  const u8* team = TeamDB_GetTeam(home);
  return team && team[TR_LEAGUE] == 'A' ? 1 : 0;
}

}  // namespace

GameSettings* Shell_GetGameSettings() { return &sGameSettings; }

void Shell_CommitGameSetup(i32 skipTicker) {
  u8* record = Pregame_GetSettings();
  CheckRecord(record);
  const i32 away = Word(record, PREGAME_OFFSET_AWAY_TEAM);
  const i32 home = Word(record, PREGAME_OFFSET_HOME_TEAM);
  const u8 mode = record[PREGAME_OFFSET_GAME_MODE];
  const u8 reserved = record[PREGAME_OFFSET_RESERVED];

  // 1. The score ticker, which leaves the game's length as it was.
  if (!skipTicker && Word(record, PREGAME_OFFSET_SITUATION) == 0 && mode != GAME_MODE_ONLINE &&
      mode != PREGAME_GAME_MODE_ATTRACT && reserved != RESERVED_KEEP_TICKER_B && reserved != RESERVED_KEEP_TICKER_A) {
    const i32 innings = Word(record, PREGAME_OFFSET_INNINGS);
    Ticker_BuildEntries(away, home);
    SetWord(record, PREGAME_OFFSET_INNINGS, innings);
  }
  // 2-4. The game team database: emptied, then the assembled and the
  // special teams.
  StatsDB_ClearGTDB();
  if (!SituationKeepsTeams(record)) {
    if (Assembled(away)) AllStar_BuildTeam(0, away);
    if (Assembled(home)) AllStar_BuildTeam(1, home);
  }
  if (Special(away) || Special(home)) {
    // The table is disc data: read on first use, kept for later games.
    if (SpecialTeams_GetRowCount() == 0) SpecialTeams_Load();
    if (Special(away)) SpecialTeams_AddToGTDB(0, away);
    if (Special(home)) SpecialTeams_AddToGTDB(1, home);
  }
  // 5. The shared words.
  GameSettings* settings = Shell_GetGameSettings();
  settings->word[GAMESETTINGS_WORD_BALLPARK] = Word(record, PREGAME_OFFSET_BALLPARK);
  settings->word[GAMESETTINGS_WORD_CONDITIONS] = Word(record, PREGAME_OFFSET_CONDITIONS);
  settings->word[GAMESETTINGS_WORD_WIND] = Word(record, PREGAME_OFFSET_WIND);
  settings->word[GAMESETTINGS_WORD_MONTH] = Word(record, PREGAME_OFFSET_MONTH);
  settings->word[GAMESETTINGS_WORD_INNINGS] = Word(record, PREGAME_OFFSET_INNINGS);
  settings->word[GAMESETTINGS_WORD_MENU] = Word(record, PREGAME_OFFSET_MENU_WORD);
  // 6. Controllers and sides (the home entry is the second).
  Shell_AssignPadsToSides();
  // 7. The team entries.
  const i32 homeEntry = settings->word[GAMESETTINGS_WORD_HOME_INDEX] != 0 ? 1 : 0;
  PutTeamEntry(settings, homeEntry, home, Word(record, PREGAME_OFFSET_HOME_UNIFORM));
  PutTeamEntry(settings, 1 - homeEntry, away, Word(record, PREGAME_OFFSET_AWAY_UNIFORM));
  // 8. The designated-hitter rule.
  const i32 dh = DesignatedHitter(record, home);
  settings->word[GAMESETTINGS_WORD_DH] = dh;
  // 9. The league's clubs into the game team database, and the lineups.
  StatsDB_BuildGTDB(away, home);
  Lineup_PrepareForGame(away, home, dh);
  TestHooks_LogSetup("commit", settings);
}
