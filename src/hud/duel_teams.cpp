// Ziv Azuz's game: the computer's picks, the table of turns, the two
// assembled teams, each turn's pitcher, batting order and controllers, and
// the start of the game.
#include "base/rand.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_start.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/team_setup.h"
#include "hud/duel.h"
#include "hud/duel_local.h"
#include "league/gtdb.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "roster/lineup.h"

using namespace duel;

namespace {
// Turns the duel's record into a playable game. The picks draw random league players for the
// record's set-up; starting a game builds the table of turns, copies the chosen players into the
// two sides, fills the lineup slots and hands the settings to the shell. SetUpTurn works on the
// current turn: it rewrites the batting order and the pitcher in the slots and installs both
// lineups. It relies on Duel_BuildTeams having put player p in batting slot p + 1 and pointed the
// record at the copies.
constexpr i32 FIXED_CATCHER_ID = 1838;
constexpr i32 DUEL_TEAM_VALUE = 43;
constexpr i32 LEVEL_STEP = 10;
constexpr i32 PAD_NO_HITTER = 4, PAD_NO_PITCHER = 5;

template <typename Fn>
void ForEachInView(Fn&& fn) {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return;
  for (StatsSlot* s = v->first; s <= v->last; ++s)
    if (PlayerRecord* r = StatsDB_GetSlotRecord(v, s)) fn(r);
}

bool IsHitterCandidate(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM) >= -1 && !PR_IsPitcher(r); }
bool IsPitcherCandidate(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM) >= -1 && PR_IsPitcher(r); }

// A random candidate at or above the floor; an empty pool lowers the floor
// by ten at a time until it has one.
PlayerRecord* Pick(bool (*candidate)(const PlayerRecord*), i32 floor) {
  for (i32 level = floor;; level -= LEVEL_STEP) {
    if (level < 0) level = 0;
    i32 n = 0;
    ForEachInView([&](PlayerRecord* r) { n += candidate(r) && PR_GetI8(r, PR_OVERALL) >= level ? 1 : 0; });
    if (n > 0) {
      i32 k = Rand_Int(&gRandSecond) % n;
      PlayerRecord* chosen = nullptr;
      ForEachInView([&](PlayerRecord* r) {
        if (!chosen && candidate(r) && PR_GetI8(r, PR_OVERALL) >= level && k-- == 0) chosen = r;
      });
      return chosen;
    }
    if (level == 0) return nullptr;
  }
}

bool IsActiveMajor(const PlayerRecord* r) {
  return PR_GetI8(r, PR_MAJOR_ROSTER) > 0 && PR_GetI8(r, PR_DL_DAYS) == 0 && PR_GetI8(r, PR_TEAM) >= 0;
}

// A null copy leaves the slot at the zero Duel_BuildTeams wrote when it cleared both sides.
void PutOnSide(u32 at, PlayerRecord* copy, i32 team) {
  if (!copy) return;
  StatsDB_SetPlayerTeam(copy, team, 0);
  PR_SetI8(copy, PR_MAJOR_ROSTER, 1);
  Set(at, static_cast<i32>(Lineup_RefOf(copy)));
}

void ReadSlots(i32 side, LineupSlot* slots) {
  for (i32 p = 0; p < LINEUP_SLOTS; ++p) {
    slots[p].player = static_cast<u32>(Get(SlotAt(side, p, 0)));
    slots[p].battingOrder = static_cast<u32>(Get(SlotAt(side, p, 1)));
  }
}

void InstallLineups() {
  LineupSlot batting[LINEUP_SLOTS], fielding[LINEUP_SLOTS];
  ReadSlots(0, batting);
  ReadSlots(1, fielding);
  Lineup_InstallSlots(DUEL_BATTING_TEAM, batting, DUEL_FIELDING_TEAM, fielding);
}

bool IsComputer(i32 player) { return Duel_GetUser(player) == DUEL_USER_COMPUTER; }
}  // namespace

PlayerRecord* Duel_PickComputerHitter() { return Pick(IsHitterCandidate, Duel_GetBatterQualityMin()); }
PlayerRecord* Duel_PickComputerPitcher() { return Pick(IsPitcherCandidate, Duel_GetPitcherQualityMin()); }

namespace duel {

// Each ordered pair of different players meets once a round, grouped by pitcher: 3 players give
// 0-1, 0-2, 1-0, 1-2, 2-0, 2-1 as pitcher-hitter. SetUpTurn relies on this grouping, and
// Duel_IsStateValid and Duel_GetRound on the resulting count.
void BuildTurnTable() {
  Set(DUEL_OFF_CURRENT_TURN, 0);
  i32 n = 0;
  const i32 count = Count();
  for (i32 round = 0; round < Get(DUEL_OFF_ROUNDS); ++round)
    for (i32 p = 0; p < count; ++p)
      for (i32 h = 0; h < count; ++h) {
        if (h == p || n >= DUEL_MAX_TURNS) continue;
        Set(TurnAt(n, TURN_PITCHING), p);
        Set(TurnAt(n, TURN_HITTING), h);
        Set(TurnAt(n, TURN_PITCHER_POINTS), 0);
        Set(TurnAt(n, TURN_HITTER_POINTS), 0);
        ++n;
      }
  Set(DUEL_OFF_TURN_COUNT, n);
}

void SetUpTurn(int first) {
  if (BattingTeam) BattingTeam->battingOrderIndex = 0;
  for (i32 p = 1; p < LINEUP_SLOTS; ++p) Set(SlotAt(0, p, 1), 0);
  const i32 t = CurrentTurn(), pitching = Duel_GetPitchingPlayer();
  i32 order = 1;
  // Numbers the hitters this pitcher still has to face, in turn order. At turn 2 of a 3-player
  // duel pitcher 1 faces players 0 and 2, so slot 1 gets order 1 and slot 3 gets order 2.
  for (i32 k = t; k < TurnCount() && Get(TurnAt(k, TURN_PITCHING)) == pitching; ++k)
    Set(SlotAt(0, Get(TurnAt(k, TURN_HITTING)) + 1, 1), order++);
  // Must come before InstallLineups, which reads the slots back from the record.
  Set(SlotAt(1, LINEUP_POSITION_PITCHER, 0), Get(DUEL_OFF_PITCHER + 4u * static_cast<u32>(pitching)));
  InstallLineups();
  if (!first) {
    Replay_StopRecording();
    Replay_ClearAvailable();
  }
}

}  // namespace duel

void Duel_BuildTeams() {
  BuildTurnTable();
  StatsDB_EndGTDB(0);
  StatsDB_SortByFieldReverse(StatField::SCOUTED_OVERALL);
  StatsDB_ClearGTDB();
  const i32 count = Count();
  PlayerRecord* hitters[DUEL_MAX_PLAYERS] = {};
  PlayerRecord* pitchers[DUEL_MAX_PLAYERS] = {};
  for (i32 p = 0; p < count; ++p) {
    // Taken before the record is pointed at the copies: the filler searches below compare league
    // records with these pointers, and a copy would not match.
    hitters[p] = Duel_GetHitter(p);
    pitchers[p] = Duel_GetPitcher(p);
  }
  for (i32 s = 0; s < LINEUP_SLOTS; ++s)
    for (i32 side = 0; side < 2; ++side) {
      Set(SlotAt(side, s, 0), 0);
      Set(SlotAt(side, s, 1), 0);
    }
  // The batting side: the hitters, the pitchers, then fillers.
  i32 slot = 1;
  // The slot advances even when a hitter is missing, which keeps player p in slot p + 1 as
  // SetUpTurn expects.
  for (i32 p = 0; p < count; ++p, ++slot) {
    PlayerRecord* copy = hitters[p] ? StatsDB_AddToGTDB(0, hitters[p]) : nullptr;
    PutOnSide(SlotAt(0, slot, 0), copy, DUEL_BATTING_TEAM);
    Duel_SetHitter(p, copy);
  }
  for (i32 p = 0; p < count; ++p, ++slot)
    PutOnSide(SlotAt(0, slot, 0), pitchers[p] ? StatsDB_AddToGTDB(0, pitchers[p]) : nullptr, DUEL_BATTING_TEAM);
  const auto isPlayersHitter = [&](const PlayerRecord* r) {
    for (i32 p = 0; p < count; ++p)
      if (hitters[p] == r) return true;
    return false;
  };
  const auto isPlayersPitcher = [&](const PlayerRecord* r) {
    for (i32 p = 0; p < count; ++p)
      if (pitchers[p] == r) return true;
    return false;
  };
  // Collected first: adding copies does not disturb the league view's walk.
  PlayerRecord* fillers[LINEUP_SLOTS] = {};
  i32 nFillers = 0;
  ForEachInView([&](PlayerRecord* r) {
    // The limit includes the slots already used: with 3 players slot stands at 7 here, so fillers
    // start at slot 7 and stop at the last one.
    if (slot + nFillers < LINEUP_SLOTS && IsActiveMajor(r) && !PR_IsPitcher(r) && !isPlayersHitter(r))
      fillers[nFillers++] = r;
  });
  for (i32 k = 0; k < nFillers; ++k, ++slot)
    PutOnSide(SlotAt(0, slot, 0), StatsDB_AddToGTDB(0, fillers[k]), DUEL_BATTING_TEAM);
  // The fielding side: pitchers everywhere, the fixed catcher when he exists.
  PlayerRecord* catcher = StatsDB_FindLeaguePlayerById(FIXED_CATCHER_ID);
  PlayerRecord* arms[LINEUP_SLOTS] = {};
  i32 nArms = 0;
  ForEachInView([&](PlayerRecord* r) {
    // The catcher and the players' own pitchers are left out because they are added to this side
    // separately and would otherwise be copied twice.
    if (nArms < LINEUP_SLOTS && IsActiveMajor(r) && PR_IsPitcher(r) && !isPlayersPitcher(r) && r != catcher)
      arms[nArms++] = r;
  });
  i32 next = 0;
  for (i32 s = 1; s < LINEUP_SLOTS; ++s) {
    // Once the arms run out the slot stays empty. The pitcher's slot is filled like the others
    // here and then overwritten by SetUpTurn.
    PlayerRecord* r = s == LINEUP_POSITION_CATCHER && catcher ? catcher : (next < nArms ? arms[next++] : nullptr);
    if (r) PutOnSide(SlotAt(1, s, 0), StatsDB_AddToGTDB(1, r), DUEL_FIELDING_TEAM);
  }
  // The players' pitchers get a second copy, on the fielding side, but no slot yet. The record is
  // pointed at that copy so that SetUpTurn can place whoever pitches the turn.
  for (i32 p = 0; p < count; ++p) {
    PlayerRecord* copy = pitchers[p] ? StatsDB_AddToGTDB(1, pitchers[p]) : nullptr;
    if (copy) StatsDB_SetPlayerTeam(copy, DUEL_FIELDING_TEAM, 0);
    Duel_SetPitcher(p, copy);
  }
  StatsDB_BuildGTDB(-1, -1);
  SetUpTurn(1);
  Duel_AssignTurnControllers();
}

// The hitting side is the away team and team 0, the pitching side the home team and team 1. The
// same pads go into the pregame block and the shell's settings, and both are written before the
// pads are assigned. The result holds for the current turn's pair only, so a change of turn needs
// another call.
void Duel_AssignTurnControllers() {
  const i32 h = Duel_GetHittingPlayer(), p = Duel_GetPitchingPlayer();
  const i32 hitPad = IsComputer(h) ? PAD_NO_HITTER : Duel_GetController(h, 1);
  const i32 pitchPad = IsComputer(p) ? PAD_NO_PITCHER : Duel_GetController(p, 0);
  u8* pregame = Pregame_GetSettings();
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(hitPad));
  WriteLE32(pregame + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(pitchPad));
  GameSettings* settings = Shell_GetGameSettings();
  settings->word[GAMESETTINGS_WORD_TEAM0_CONTROL] = IsComputer(h) ? 1 : 0;
  settings->word[GAMESETTINGS_WORD_TEAM0_PAD] = hitPad;
  settings->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = IsComputer(p) ? 1 : 0;
  settings->word[GAMESETTINGS_WORD_TEAM1_PAD] = pitchPad;
  Shell_AssignPadsToSides();
  if (VisitorTeam && HomeTeam && VisitorTeam->control && HomeTeam->control)
    Team_ApplyControlSetup(reinterpret_cast<GameOptions*>(pregame + GAMEOPTIONS_PREGAME_OFFSET));
}

// Clearing the flag at the end applies a change once; later batters return at the first line until
// another change is pending.
void Duel_OnNewBatter() {
  if (!Duel_IsSideSwapPending()) return;
  if (FieldingTeam) Team_ApplySubstitution(FieldingTeam, LINEUP_POSITION_PITCHER);
  if (BattingTeam) BattingTeam->battingOrderIndex = 0;
  Set(DUEL_OFF_PITCHER_CHANGE, 0);
}

// The start request comes last, once the teams are built and the settings are complete. Teams and
// ballpark are written to both the pregame block and the shell's settings, so a change to one
// needs the same change in the other.
void Duel_StartGame() {
  Duel_BuildTeams();
  GameSettings* settings = Shell_GetGameSettings();
  settings->word[GAMESETTINGS_WORD_INNINGS] = Duel_GetRoundCount();
  u8* pregame = Pregame_GetSettings();
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, DUEL_TEAM_VALUE);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, DUEL_TEAM_VALUE);
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_UNIFORM, 1);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_UNIFORM, 0);
  WriteLE32(pregame + PREGAME_OFFSET_BALLPARK, static_cast<u32>(GetU8(DUEL_OFF_BALLPARK)));
  u8* words = reinterpret_cast<u8*>(settings->word);
  words[GAMESETTINGS_OFFSET_TEAM0] = DUEL_TEAM_VALUE;
  words[GAMESETTINGS_OFFSET_TEAM1] = DUEL_TEAM_VALUE;
  words[GAMESETTINGS_OFFSET_TEAM0 + 1] = 1;
  words[GAMESETTINGS_OFFSET_TEAM1 + 1] = 0;
  settings->word[GAMESETTINGS_WORD_BALLPARK] = GetU8(DUEL_OFF_BALLPARK);
  Shell_RequestGameStart(3);
}
