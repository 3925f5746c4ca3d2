// Injury rolls: the listener "InjuryInit" of played games, which rolls the
// players of a risky moment of play against the table's odds, and the roll
// of a simulated batter before each plate appearance.
#include <cstdio>
#include <cstring>

#include "base/event.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "play/tuning.h"
#include "roster/injury.h"
#include "roster/lineup.h"
#include "roster/lineup_checks.h"
#include "roster/progress.h"
#include "roster/roster_local.h"
#include "screens/listview.h"
#include "season/playoffs.h"
#include "season/season_record.h"
#include "season/sim.h"
#include "season/sim_records.h"

namespace {

// The played game's injury state: cleared by every game start
// (Injury_RegisterListener); never saved.
struct GameInjuries {
  i32 count;           // injuries so far in this game
  Player* lastInjured; // kept until the next injury
  i32 pendingSide;     // side whose replacement is not handed over yet, -1 none
};
// No side waits for a replacement at the start; 0 would be a real side, hence -1.
GameInjuries sGame{0, nullptr, -1};
EventListener sListener;

// The closing 0 ends the list. A code has to stand both here and in the switch of Injury_OnEvent
// to lead to a roll.
constexpr u8 LISTENER_CODES[] = {EVT_FIELDER_DIVE,  EVT_FIELDER_JUMP, EVT_FIELDER_WALL_LEAP, EVT_BALL_FIELDED,
                                 EVT_COLLISION_INFO, EVT_RUNNER_SLIDES, EVT_BAT_HIT,         EVT_HIT_BY_PITCH,
                                 EVT_PITCH_RELEASED, EVT_RUNNER_BASE,  EVT_BALL_DEFLECTED,   0};

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;            // GameSettings word 0
constexpr i32 TUNING_INJURY_CHANCE = 39;
constexpr i32 DEVELOPMENT_LOSS_MIN_DAYS = 61;     // a used maximum from which the injury costs development
constexpr i32 MAX_GAME_INJURIES_NO_SEASON = 3;
constexpr i32 MAX_GAME_INJURIES_SEASON = 1;
constexpr i32 NOTICE_NAME_WIDTH = 175;            // pixels
constexpr u32 NOTICE_TEXT_SIZE = 128;

bool SeasonLoaded() { return Franchise_GetSeasonRecord() != nullptr; }

// The host's test switch overrides the set-up and turns injuries off; without set-up data they are
// off as well.
i32 SetupInjuries() {
  if (Host_TestInjuriesOff()) return 0;
  const u8* pregame = Pregame_GetSettings();
  return pregame ? static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_INJURIES)) : 0;
}

// The table may hold more than 100 days. Capping here gives the development-loss check the same
// maximum the day draw uses.
i32 UsedMaxDays(const u8* row) {
  const i32 maxDays = static_cast<i16>(ReadLE16(row + INJURY_OFFSET_MAX_DAYS));
  return maxDays > INJURY_MAX_DAYS_USED ? INJURY_MAX_DAYS_USED : maxDays;
}

// Gates of a played game's rolls, in their order; true when a roll may go on.
bool GatesOpen() {
  const bool season = SeasonLoaded();
  if (!season && sGame.count >= MAX_GAME_INJURIES_NO_SEASON) return false;
  // In a season both switches count: the option in force here and the game set-up's value on the
  // next line.
  if (season && (sGame.count >= MAX_GAME_INJURIES_SEASON || !Injury_IsEnabled())) return false;
  if (SetupInjuries() == 0) return false;
  if (Playoffs_GetTeamCount() > 0) return false;
  // While a notice is still waiting to be shown no new injury may happen.
  if (GStats_IsActive() && HUD_IsInjuryNoticePending()) return false;
  if (gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ) return false;
  return true;
}

// A replacement on the side's bench: on the major roster, healthy, not in
// the lineup, not yet in the box score; a pitcher for a pitcher (a
// starter does not count), a position player for a position player.
bool HasReplacement(const PlayerRecord* hurt, i32 side) {
  // Keeps an injury from leaving a hole: Injury_GameRoll gives up before drawing when this returns
  // false.
  const bool pitcher = PR_IsPitcher(hurt);
  for (i32 n = 0;; ++n) {
    const PlayerRecord* r = StatsDB_GetNthGamePlayer(side, n);
    // The first null marks the end of the side's players and is the only way the search fails.
    if (!r) return false;
    if (r == hurt || Roster_IsHurt(r) || PR_IsPitcher(r) != pitcher) continue;
    if (pitcher && Roster_IsStarter(r)) continue;
    if (Lineup_GetPositionOfPlayer(side, r) != 0 || GStats_FindPlayerLine(side, r)) continue;
    return true;
  }
}

// Two straight lines that meet at 1.0 on the knee: 0 gives 0.1, the knee 1.0 and 100 gives 10.
// With a knee of 20, a value of 10 gives 0.55 and 60 gives 1 + 9 x 40 / 80 = 5.5.
f32 AttributeFactor(i32 a, i32 knee) {
  if (a < knee + 1) return 0.1f + 0.9f * static_cast<f32>(a) / static_cast<f32>(knee);
  return 1.0f + 9.0f * static_cast<f32>(a - knee) / static_cast<f32>(100 - knee);
}

// Days, development loss, the row and the season's count: the part both
// kinds of game share.
void ApplyCommon(PlayerRecord* record, const u8* row, i32 index, bool lossNeedsSeason) {
  // The two callers differ only in lossNeedsSeason: a played game costs development just with a
  // season loaded, a simulated one in either case.
  const bool season = SeasonLoaded();
  PR_SetI8(record, PR_INJURY_DAYS, Injury_DaysFromDraw(row, Rand_Float(&gRandSecond)));
  // The loss depends on the row's capped maximum, not on the days drawn, so a short draw from a
  // row with a maximum of 61 or more still costs development.
  if (UsedMaxDays(row) >= DEVELOPMENT_LOSS_MIN_DAYS && (season || !lossNeedsSeason))
    Progress_InjuryDevelopmentLoss(record);
  PR_SetI8(record, PR_INJURY_KIND, index);
  if (season) {
    if (u8* team = TeamDB_GetTeam(PR_GetI8(record, PR_TEAM)))
      WriteLE16(team + TR_INJURIES, static_cast<u16>(static_cast<i16>(ReadLE16(team + TR_INJURIES)) + 1));
  }
}

// The slot comes unsigned from the event, so one check against the count also refuses a negative
// number, which would arrive as a huge one.
void RollSlot(u32 slot, i32 situation) {
  if (slot >= FIELDSLOT_COUNT) return;
  Injury_GameRoll(FieldSlot_GetPlayer(static_cast<i32>(slot)), situation);
}

// For events that name a position instead of a field slot. Values outside 1 to 10 and a missing
// team are dropped without a roll.
void RollAtPosition(GameTeam* team, u32 position, i32 situation) {
  if (!team || position < 1 || position > 10) return;
  Injury_GameRoll(Team_GetPlayerAtPosition(team, static_cast<i32>(position)), situation);
}

}  // namespace

// ---- Options ----

i32 Injury_IsEnabled() {
  const u8* pregame = Pregame_GetSettings();
  const u8 mode = pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
  if (mode == 2 || mode == 3 || mode == 7) return SetupInjuries();
  const u8* season = Franchise_GetSeasonRecord();
  return season ? Season_Settings(season)->injuries : 0;
}

// Stored as one byte in the season record; without a season the call has no effect.
void Injury_SetSeasonOption(i32 value) {
  if (u8* season = Franchise_GetSeasonRecord())
    season[SEASON_SETTINGS + offsetof(SeasonSettings, injuries)] = static_cast<u8>(value);
}

// ---- Played games ----

void Injury_RegisterListener() {
  // Count and pending side restart before the listener is attached, so the first event of the new
  // game already meets clean gates.
  sGame.count = 0;
  sGame.pendingSide = -1;
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "InjuryInit", Injury_OnEvent, LISTENER_CODES);
}

// Turns an event into a situation number, the column key of the table's odds, and rolls for the
// player or players involved.
void Injury_OnEvent(const EventMessage* m) {
  if (!m || !GatesOpen()) return;
  const u8 state = Game_GetPlayState();
  switch (m->code) {
    case EVT_FIELDER_DIVE: RollSlot(m->a, 0); break;
    case EVT_FIELDER_JUMP: RollSlot(m->a, 1); break;
    case EVT_FIELDER_WALL_LEAP: RollSlot(m->a, 2); break;
    case EVT_BALL_FIELDED:
      // A fielded ball carries a position, not a slot, and counts as a risk only in these two play
      // states.
      if (state == 17 || state == 18) RollAtPosition(FieldingTeam, m->a, 3);
      break;
    case EVT_COLLISION_INFO:
      RollSlot(m->a, 4);
      // With a season loaded, an injury to the first player has already used up the game's limit,
      // so the second must not be rolled.
      if (GatesOpen()) RollSlot(m->b, 4);
      break;
    case EVT_RUNNER_SLIDES:
      // The two players of a slide face different risks: the first is rolled on situation 6, the
      // second on 5.
      RollSlot(m->a, 6);
      if (GatesOpen()) RollSlot(m->b, 5);
      break;
    case EVT_RUNNER_BASE:
      if (state == 18 || (state >= 22 && state <= 24)) RollAtPosition(BattingTeam, m->a, 7);
      break;
    case EVT_BAT_HIT: RollSlot(m->a, 8); break;
    case EVT_HIT_BY_PITCH: RollSlot(FIELDSLOT_BATTER, 9); break;
    case EVT_BALL_DEFLECTED: RollSlot(m->a, 10); break;
    case EVT_PITCH_RELEASED: RollSlot(FIELDSLOT_PITCHER, 11); break;
    default: break;
  }
}

// Draws one number and walks the table once, adding up the rows' chances until the sum passes it.
// The chance of any injury is thus the sum of the row chances, and the row where the sum passes
// the number becomes the injury. The checks before the draws use up no random numbers.
void Injury_GameRoll(Player* player, i32 situation) {
  const InjuryTable& table = Injury_GetTable();
  if (!player || !player->record || !player->team || table.count <= 0) return;
  if (situation < 0 || situation >= INJURY_SITUATIONS) return;
  const PlayerRecord* record = player->record;
  if (SeasonLoaded() && Injury_TeamHasThreeHurt(PR_GetI8(record, PR_TEAM))) return;
  if (!HasReplacement(record, player->team->side)) return;
  const f32 r = Game_RandomFloat("Injury", 596);
  // The walk starts at a random row and wraps round, so rows at the front of the table are not
  // favoured when the chances add up to more than 1.
  const i32 start = Game_RandomInt("Injury", 597) % table.count;
  f32 acc = 0.0f;
  for (i32 k = 0; k < table.count; ++k) {
    const i32 index = (start + k) % table.count;
    const u8* row = Injury_GetRow(index);
    if (row[INJURY_OFFSET_NOT_PLAYED] != 0) continue;
    acc += Injury_RowChance(record, row, situation);
    // With r = 0.004 and row chances of 0.002 and 0.003, the sum is 0.002 after the first row and
    // 0.005 after the second, so the second is taken. A row with chance 0 leaves the sum alone and
    // cannot be picked.
    if (r < acc) {
      Injury_ApplyGame(player, index);
      return;
    }
  }
}

// Multiplies one in N by a proneness factor, a tiredness factor and the tuning value. With N =
// 1000, a first proneness of 15 (factor 1.0) and energy 80 (factor 1.0) the result is 0.001 times
// the tuning value.
f32 Injury_RowChance(const PlayerRecord* player, const u8* row, i32 situation) {
  if (!player || !row || situation < 0 || situation >= INJURY_SITUATIONS) return 0.0f;
  const i32 odds =
      static_cast<i32>(ReadLE32(row + INJURY_OFFSET_ODDS + 4 * static_cast<u32>(INJURY_ODDS_COLUMN[situation])));
  // Odds below 1 mean the injury cannot come from this situation; the test also guards the
  // division.
  if (odds < 1) return 0.0f;
  const f32 p = 1.0f / static_cast<f32>(odds);
  // A row that carries weight in the second simulation roll uses the second proneness value here
  // too, with its own knee, so both kinds of game read the same attribute for it.
  const bool second = static_cast<i8>(row[INJURY_OFFSET_HITTER_W2]) > 0 || row[INJURY_OFFSET_PITCHER_W2] != 0;
  const f32 m = second ? AttributeFactor(PR_GetI8(player, PR_INJURY_PRONE_1), 20)
                       : AttributeFactor(PR_GetI8(player, PR_INJURY_PRONE_0), 15);
  const f32 energy = static_cast<f32>(PR_GetI8(player, PR_ENERGY));
  // Tiredness raises the risk: the factor is 0.75 at energy 100 and 2.0 at energy 0.
  return p * m * (2.0f - 1.25f * energy / 100.0f) * Tuning_GetValue(TUNING_INJURY_CHANCE);
}

// Writes the injury to the record first, then the game's state, then the notice, whose log line
// reads the days just stored.
void Injury_ApplyGame(Player* player, i32 index) {
  const u8* row = Injury_GetRow(index);
  if (!player || !player->record || !row) return;
  PlayerRecord* record = player->record;
  ApplyCommon(record, row, index, true);
  ++sGame.count;
  sGame.lastInjured = player;
  const u8 side = static_cast<u8>(player->team ? player->team->side : PR_GetI8(record, PR_GAME_SIDE));
  // Only marks the side; the replacement is made by whoever collects the mark through
  // Lineup_GetPendingSubstitution.
  sGame.pendingSide = side;

  char name[25] = {};  // the name's 24 bytes may lack a terminator
  std::memcpy(name, PR_GetText(record, PR_NAME), 24);
  char injury[INJURY_NAME_BYTES + 1];
  Injury_GetRowName(row, injury);
  char body[NOTICE_TEXT_SIZE];
  std::snprintf(body, sizeof body, "%s is out of the game with %s.", StatTable_FitText(name, NOTICE_NAME_WIDTH), injury);
  HUD_PostInjuryNotice("Injured", body, player, side, static_cast<u8>(Injury_GetBodyPartCode(row)));

  char line[96];
  std::snprintf(line, sizeof line, "injury: side %d player %d kind %d days %d step %d", side, Roster_Id(record), index,
                PR_GetI8(record, PR_INJURY_DAYS), gGame.stepCounter);
  Host_TestGameLogLine(line);
}

Player* Injury_GetLastGameInjured() { return sGame.lastInjured; }
i32 Injury_GetGameCount() { return sGame.count; }

// Reading clears the mark, so an injury is handed over once and a second call returns -1.
i32 Lineup_GetPendingSubstitution() {
  const i32 side = sGame.pendingSide;
  sGame.pendingSide = -1;
  return side;
}

int Injury_TeamHasThreeHurt(i32 team) {
  // Asked before every simulated plate appearance: one plain pass over the
  // current view (the club's query, without the query machinery), ended by
  // the third hurt player. A slot is its record's index in the view's table.
  const StatsView* view = StatsDB_GetCurrentView();
  if (!view || !view->first) return 0;
  const u8* records = view->header + STATS_FILE_HEADER_SIZE;
  i32 hurt = 0;
  // The last slot belongs to the view, hence <= in the loop.
  for (const StatsSlot* s = view->first; s <= view->last; ++s) {
    const auto* r = reinterpret_cast<const PlayerRecord*>(records + *s * PLAYER_RECORD_SIZE);
    // A player both hurt and on the list counts once, and the counter moves only after the team
    // has matched.
    if ((Roster_IsHurt(r) || Roster_IsOnDL(r)) && PR_GetI8(r, PR_TEAM) == team && ++hurt >= 3) return 1;
  }
  return 0;
}

// ---- Simulated games ----

void Injury_SimRoll(PlayerRecord* batter, i32 side, f32 divisor) {
  const InjuryTable& table = Injury_GetTable();
  if (!batter || table.count <= 0) return;
  if (divisor <= 0.0f || !Injury_IsEnabled()) return;
  // The gates draw nothing, so their order changes no result: the club's
  // walk comes last.
  const u32 limit = SeasonLoaded() ? 1u : 3u;
  if (Lineup_GetSubstitutionCount(side) >= limit || Playoffs_GetTeamCount() > 0) return;
  if (Injury_TeamHasThreeHurt(PR_GetI8(batter, PR_TEAM))) return;
  const bool pitcher = PR_IsPitcher(batter);
  struct Roll {
    f32 rate;
    i32 attribute;
    i32 total;
    u32 weight;
  };
  const Roll rolls[2] = {
      {0.0005f, PR_GetI8(batter, PR_INJURY_PRONE_0), pitcher ? table.totalPitcher1 : table.totalHitter1,
       pitcher ? INJURY_OFFSET_PITCHER_W1 : INJURY_OFFSET_HITTER_W1},
      {0.00009f, PR_GetI8(batter, PR_INJURY_PRONE_1), pitcher ? table.totalPitcher2 : table.totalHitter2,
       pitcher ? INJURY_OFFSET_PITCHER_W2 : INJURY_OFFSET_HITTER_W2},
  };
  for (const Roll& roll : rolls) {
    // With a proneness of 50 and a divisor of 5 the first roll hits at 0.0005 x 50 / 5 = 0.005,
    // the second at 0.0009. A larger divisor lowers both.
    if (!(Rand_Float(&gRandSecond) < roll.rate * static_cast<f32>(roll.attribute) / divisor)) continue;
    // A total of 0 or less picks nothing: the walk would take the first
    // row whatever its weight.
    if (roll.total <= 0) return;
    // The draw is worn down by each row's weight until it falls below 1. With weights 2, 0, 3 and
    // a draw of 0.7 it starts at 3, goes to 1, stays at 1 and ends at -2, so the third row is
    // taken.
    i32 r = static_cast<i32>(Rand_Float(&gRandSecond) * static_cast<f32>(roll.total));
    for (i32 i = 0; i < table.count; ++i) {
      r -= static_cast<i8>(Injury_GetRow(i)[roll.weight]);
      if (r < 1) {
        Injury_ApplySim(batter, i, side);
        return;
      }
    }
    return;
  }
}

void Injury_ApplySim(PlayerRecord* player, i32 index, i32 side) {
  const u8* row = Injury_GetRow(index);
  if (!player || !row) return;
  const i32 team = PR_GetI8(player, PR_TEAM);
  // An injury that would leave the club short is dropped without a trace. This check comes before
  // the days are written, so the player himself is still healthy and can be part of the count.
  if (PR_IsPitcher(player)) {
    const i32 gameSide = PR_GetI8(player, PR_GAME_SIDE);
    // Counts healthy pitchers on the major roster with the same game side whose role is neither
    // 'S' nor 'C'; fewer than three block the injury.
    const i32 relievers = Roster_CountOfClub(team, [&](const PlayerRecord* r) {
      const char role = PR_GetChar(r, PR_STAFF_ROLE);
      return PR_IsPitcher(r) && role != 'S' && role != 'C' && Roster_IsActiveMajor(r) && !Roster_IsHurt(r) &&
             PR_GetI8(r, PR_GAME_SIDE) == gameSide;
    });
    if (relievers < 3) return;
  } else {
    const i32 fielders = Roster_CountOfClub(
        team, [](const PlayerRecord* r) { return !PR_IsPitcher(r) && Roster_IsActiveMajor(r) && !Roster_IsHurt(r); });
    // Ten healthy position players are needed, so that nine remain once this one is out.
    if (fielders < 10) return;
  }
  ApplyCommon(player, row, index, false);
  if (Sim_IsPlayByPlayActive()) SimLog_Add(SIMLOG_INJURY, player, nullptr, 0);
  const i32 position = Lineup_GetPositionOfPlayer(side, player);
  // The replacement goes in at once, unlike in a played game, where the side is only marked. A
  // player without a lineup position needs none.
  if (position >= 1) Lineup_ReplaceInjuredPlayer(side, position);
}
