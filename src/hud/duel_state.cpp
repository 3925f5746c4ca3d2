// Ziv Azuz's state record: set-up from the rules page, the checked adoption
// of a saved block, and the read-only questions the rest of the game asks.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "hud/duel.h"
#include "hud/duel_local.h"
#include "platform/sys.h"
#include "roster/lineup.h"

namespace {
// Keeps the duel's record as a flat byte block supplied by the caller and answers the game's
// questions by reading fields at fixed offsets. A block is either filled from the stored rules by
// Duel_Init, so these must be set beforehand, or checked and taken over by Duel_AdoptSavedState.
// Both leave sState pointing into the caller's memory, which must outlive its use. The counts and
// the turn index are clamped as they are read, and the turn, standings and margin queries build on
// those clamped values.
DuelState* sState = nullptr;
DuelState sScratch;  // read while no state exists; never written
DuelRules sRules;

// Lowest overall rating for each quality setting: setting 3 asks for 70 or better. The lookups
// clamp the stored byte first, since an adopted block may hold one outside 0-5.
constexpr i32 QUALITY_FLOOR[6] = {0, 50, 60, 70, 80, 90};
constexpr i32 LOPSIDED_POINTS = 40;

bool ValidPlayer(i32 player) { return player >= 0 && player < duel::Count(); }
// Players are stored as 32-bit references, not pointers, so the record is looked up again on each
// call.
PlayerRecord* Resolve(u32 at) { return Lineup_ResolveRef(ReadLE32(duel::Block() + at)); }
i32 TurnField(i32 turn, u32 field) { return duel::Get(duel::TurnAt(turn, field)); }
i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The standings key: score plus the longest hit in thousandths.
f64 Key(i32 p) { return duel::Get(DUEL_OFF_SCORE + 4u * p) + duel::Get(DUEL_OFF_LONGEST_HIT + 4u * p) / 1000.0; }
// The current turn's field, or the last turn's once all are played.
i32 ThisTurnField(u32 field) {
  const i32 n = duel::TurnCount();
  // An empty table makes both the hitting and the pitching player read as 0. Below, the index past
  // the end is pulled back: with 6 turns, index 6 becomes 5.
  if (n == 0) return 0;
  i32 t = duel::CurrentTurn();
  if (t >= n) t = n - 1;
  return TurnField(t, field);
}
}  // namespace

namespace duel {
u8* Block() { return sState ? sState->bytes : sScratch.bytes; }
bool HasState() { return sState != nullptr; }
i32 Count() { return Clamp(Get(DUEL_OFF_PLAYER_COUNT), 0, DUEL_MAX_PLAYERS); }
i32 CurrentTurn() { return Clamp(Get(DUEL_OFF_CURRENT_TURN), 0, DUEL_MAX_TURNS); }
i32 TurnCount() { return Clamp(Get(DUEL_OFF_TURN_COUNT), 0, DUEL_MAX_TURNS); }
}  // namespace duel

using namespace duel;

void Duel_SetRules(const DuelRules& rules) { sRules = rules; }
const DuelRules& Duel_GetRules() { return sRules; }

// The player count and the two quality bytes must be written before the picks: the pick loop runs
// to Count(), and the pickers read their rating floor from the record. A null block just detaches
// the current one.
void Duel_Init(u8* block) {
  sState = reinterpret_cast<DuelState*>(block);
  if (!block) return;
  std::memset(block, 0, DUEL_STATE_SIZE);
  // The rules count players from two: a setting of 1 gives 3 players, and the variant stored below
  // turns that back into 1.
  Set(DUEL_OFF_PLAYER_COUNT, Clamp(sRules.players + 2, 2, DUEL_MAX_PLAYERS));
  Set(DUEL_OFF_ROUNDS, Clamp(sRules.rounds, 1, 3));
  Set(DUEL_OFF_OUTS_PER_BAT, Clamp(sRules.outs, 1, 5));
  SetU8(DUEL_OFF_PITCHER_QUALITY, Clamp(sRules.pitcherQuality, 0, 5));
  SetU8(DUEL_OFF_BATTER_QUALITY, Clamp(sRules.batterQuality, 0, 5));
  Set(DUEL_OFF_BALL_PENALTY, sRules.ballPenalty ? 1 : 0);
  SetU8(DUEL_OFF_BALLPARK, sRules.ballpark);
  for (i32 p = 0; p < DUEL_MAX_PLAYERS; ++p) {
    Set(DUEL_OFF_TEAM_FILTER + 4u * p, DUEL_ALL_TEAMS);
    SetU8(DUEL_OFF_USER + p, p == 0 ? 0 : DUEL_USER_COMPUTER);
  }
  for (i32 p = 0; p < Count(); ++p) {
    Duel_SetHitter(p, Duel_PickComputerHitter());
    Duel_SetPitcher(p, Duel_PickComputerPitcher());
    SetU8(DUEL_OFF_PICK_MODE + p, p == 0 ? DUEL_PICK_FOCUS : DUEL_PICK_IDLE);
  }
  Set(DUEL_OFF_VARIANT, Count() - 2);
  Duel_ResetTurnCounters();
}

DuelState* Duel_GetState() { return sState; }

// Reads the candidate block directly, so the attached record plays no part in the check. Scores
// and points are not examined, which is why later arithmetic on them widens or saturates.
int Duel_IsStateValid(const u8* b) {
  if (!b) return 0;
  const auto get = [b](u32 at) { return static_cast<i32>(ReadLE32(b + at)); };
  const i32 count = get(DUEL_OFF_PLAYER_COUNT), rounds = get(DUEL_OFF_ROUNDS), outs = get(DUEL_OFF_OUTS_PER_BAT);
  if (count < 2 || count > DUEL_MAX_PLAYERS || rounds < 1 || rounds > 3 || outs < 1 || outs > 5) return 0;
  const i32 turns = get(DUEL_OFF_TURN_COUNT), current = get(DUEL_OFF_CURRENT_TURN);
  // Zero means no table has been built; otherwise each ordered pair of different players meets
  // once per round, so 3 players over 2 rounds need 2 * 3 * 2 = 12. The range checks above keep
  // this product small and so bound the loop below.
  if (turns != 0 && turns != rounds * count * (count - 1)) return 0;
  // Equality is accepted because it is the state after the last turn.
  if (current < 0 || current > turns) return 0;
  for (i32 t = 0; t < turns; ++t) {
    const i32 p = get(DUEL_OFF_TURNS + DUEL_TURN_SIZE * t), h = get(DUEL_OFF_TURNS + DUEL_TURN_SIZE * t + 4);
    if (p < 0 || p >= count || h < 0 || h >= count || p == h) return 0;
  }
  return 1;
}

// On failure a record attached earlier is dropped as well, so the game goes on with no state
// rather than the old one. On success the block is used in place, not copied.
int Duel_AdoptSavedState(u8* block) {
  if (!Duel_IsStateValid(block)) {
    Sys_Trace("Ziv Azuz: the saved state fails its checks and is not used");
    sState = nullptr;
    return 0;
  }
  sState = reinterpret_cast<DuelState*>(block);
  return 1;
}

void Duel_ResetTurnCounters() {
  Set(DUEL_OFF_BALLS, 0);
  SetF(DUEL_OFF_MULTIPLIER, 1.0f);
  Set(DUEL_OFF_STRIKE_RUN, 0);
}

// Asking for the size also detaches the current record, so a block has to be initialised or
// adopted after this call.
i32 Duel_GetStateSize() {
  sState = nullptr;
  return static_cast<i32>(DUEL_STATE_SIZE);
}

void Duel_SetUser(i32 player, i32 user) {
  if (player >= 0 && player < DUEL_MAX_PLAYERS) SetU8(DUEL_OFF_USER + player, user);
}
void Duel_SetControllers(i32 player, i32 hitting, i32 pitching) {
  if (player < 0 || player >= DUEL_MAX_PLAYERS) return;
  Set(DUEL_OFF_HIT_PAD + 4u * player, hitting);
  Set(DUEL_OFF_PITCH_PAD + 4u * player, pitching);
}
void Duel_SetHitter(i32 player, PlayerRecord* record) {
  if (player >= 0 && player < DUEL_MAX_PLAYERS) Set(DUEL_OFF_HITTER + 4u * player, static_cast<i32>(Lineup_RefOf(record)));
}
void Duel_SetPitcher(i32 player, PlayerRecord* record) {
  if (player >= 0 && player < DUEL_MAX_PLAYERS) Set(DUEL_OFF_PITCHER + 4u * player, static_cast<i32>(Lineup_RefOf(record)));
}

int Duel_IsGameOver() { return Get(DUEL_OFF_GAME_OVER) != 0; }
int Duel_IsNewTurn() { return Get(DUEL_OFF_NEW_TURN) != 0; }
int Duel_IsSideSwapPending() { return Get(DUEL_OFF_PITCHER_CHANGE) != 0; }

i32 Duel_GetPlayerCount() { return Count(); }
i32 Duel_GetRoundCount() { return Get(DUEL_OFF_ROUNDS); }
i32 Duel_GetOutsPerAtBat() { return Get(DUEL_OFF_OUTS_PER_BAT); }
i32 Duel_GetOuts() { return Get(DUEL_OFF_OUTS); }
// Counts from 1. With 3 players a round is 3 * 2 = 6 turns, so index 5 is still round 1 and index
// 6 opens round 2. After the last turn of a full table the result is one more than the number of
// rounds.
i32 Duel_GetRound() {
  const i32 perRound = Count() * (Count() - 1);
  return perRound > 0 ? CurrentTurn() / perRound + 1 : 1;
}
// Falls as the duel goes on: with three rounds, round 1 gives 9 - 1 - 3 = 5 and round 3 gives 3.
i32 Duel_GetInningEquivalent() {
  const i64 inning = 9 - static_cast<i64>(Duel_GetRound()) - Duel_GetRoundCount();
  return static_cast<i32>(std::clamp<i64>(inning, 1, 9));
}
i32 Duel_GetHittingPlayer() { return ThisTurnField(TURN_HITTING); }
i32 Duel_GetPitchingPlayer() { return ThisTurnField(TURN_PITCHING); }
PlayerRecord* Duel_GetHitter(i32 p) { return ValidPlayer(p) ? Resolve(DUEL_OFF_HITTER + 4u * p) : nullptr; }
PlayerRecord* Duel_GetPitcher(i32 p) { return ValidPlayer(p) ? Resolve(DUEL_OFF_PITCHER + 4u * p) : nullptr; }
PlayerRecord* Duel_GetTurnHitter() { return Duel_GetHitter(Duel_GetHittingPlayer()); }
PlayerRecord* Duel_GetTurnPitcher() { return Duel_GetPitcher(Duel_GetPitchingPlayer()); }
i32 Duel_GetUser(i32 p) { return p >= 0 && p < DUEL_MAX_PLAYERS ? GetI8(DUEL_OFF_USER + p) : DUEL_USER_COMPUTER; }
i32 Duel_GetController(i32 p, i32 hitting) {
  if (p < 0 || p >= DUEL_MAX_PLAYERS) return 0;
  return Get((hitting ? DUEL_OFF_HIT_PAD : DUEL_OFF_PITCH_PAD) + 4u * p);
}
i32 Duel_GetPlayerPickMode(i32 p) { return p >= 0 && p < DUEL_MAX_PLAYERS ? GetU8(DUEL_OFF_PICK_MODE + p) : 0; }
i32 Duel_GetTeamFilter(i32 p) { return p >= 0 && p < DUEL_MAX_PLAYERS ? Get(DUEL_OFF_TEAM_FILTER + 4u * p) : DUEL_ALL_TEAMS; }
i32 Duel_GetPitcherQualityMin() { return QUALITY_FLOOR[Clamp(GetU8(DUEL_OFF_PITCHER_QUALITY), 0, 5)]; }
i32 Duel_GetBatterQualityMin() { return QUALITY_FLOOR[Clamp(GetU8(DUEL_OFF_BATTER_QUALITY), 0, 5)]; }
i32 Duel_GetScore(i32 p) { return ValidPlayer(p) ? Get(DUEL_OFF_SCORE + 4u * p) : 0; }
i32 Duel_GetHomeRuns(i32 p) { return ValidPlayer(p) ? Get(DUEL_OFF_HOME_RUNS + 4u * p) : 0; }
i32 Duel_GetLongestHomeRun(i32 p) { return ValidPlayer(p) ? Get(DUEL_OFF_LONGEST_HR + 4u * p) : 0; }
i32 Duel_GetLongestHit(i32 p) { return ValidPlayer(p) ? Get(DUEL_OFF_LONGEST_HIT + 4u * p) : 0; }

// The strict comparison leaves a full tie with the lowest index. Equal scores are split by
// distance: 12 points with a longest hit of 430 make 12.43 and beat 12 points with 410.
i32 Duel_GetLeader() {
  if (Count() < 2) return 0;
  i32 leader = 0;
  for (i32 p = 1; p < Count(); ++p)
    if (Key(p) > Key(leader)) leader = p;
  return leader;
}
i32 Duel_GetLeadingScore() { return Count() < 1 ? 0 : Duel_GetScore(Duel_GetLeader()); }
i32 Duel_GetLeadMargin() {
  const i32 leader = Duel_GetLeader();
  // The flag, not the -1000, marks the first rival, so a rival's score below -1000 still counts.
  // With scores 30, 45 and 20 the leader is player 1, best ends at 30 and the margin is 15.
  i32 best = -1000;
  bool any = false;
  for (i32 p = 0; p < Count(); ++p) {
    if (p == leader) continue;
    const i32 s = Duel_GetScore(p);
    if (!any || s > best) best = s;
    any = true;
  }
  // Scores of a restored state are not bounded: the margin saturates.
  const i64 margin = static_cast<i64>(Duel_GetLeadingScore()) - best;
  return static_cast<i32>(std::clamp<i64>(margin, INT32_MIN, INT32_MAX));
}
PlayerRecord* Duel_GetLeaderHitter() { return Duel_GetHitter(Duel_GetLeader()); }
PlayerRecord* Duel_GetLeaderPitcher() { return Duel_GetPitcher(Duel_GetLeader()); }

i32 Duel_GetPlayerAtPlace(i32 place) {
  if (place < 1 || place > Count()) return 0;
  for (i32 p = 0; p < Count(); ++p) {
    // The index term keeps equal keys apart, so that each place finds a player: if players 0 and 2
    // both hold 12.43, player 2 compares as 12.43002 and is placed ahead.
    const f64 key = Key(p) + p / 100000.0;
    i32 above = 0;
    for (i32 q = 0; q < Count(); ++q)
      if (q != p && Key(q) + q / 100000.0 > key) ++above;
    if (above + 1 == place) return p;
  }
  return 0;
}

// Reading clears the flag, so a second call returns 0 until it is set again.
int Duel_TakeNewRoundFlag() {
  const int flag = Get(DUEL_OFF_NEW_ROUND) != 0;
  Set(DUEL_OFF_NEW_ROUND, 0);
  return flag;
}
int Duel_IsLastTurn() { return CurrentTurn() >= TurnCount() - 1; }
int Duel_AllTurnsPlayed() { return CurrentTurn() == TurnCount(); }
// With 3 players this holds at turns 0, 6 and 12, and also at the index reached after the last
// turn of a full table.
int Duel_IsRoundStart() {
  const i32 perRound = Count() * (Count() - 1);
  return perRound > 0 && CurrentTurn() % perRound == 0;
}
i32 Duel_GetCurrentTurn() { return CurrentTurn(); }
i32 Duel_GetTurnCount() { return TurnCount(); }
void Duel_GetTurn(i32 turn, i32* pitching, i32* hitting, i32* pitcherPoints, i32* hitterPoints) {
  const bool ok = turn >= 0 && turn < DUEL_MAX_TURNS;
  if (pitching) *pitching = ok ? TurnField(turn, TURN_PITCHING) : 0;
  if (hitting) *hitting = ok ? TurnField(turn, TURN_HITTING) : 0;
  if (pitcherPoints) *pitcherPoints = ok ? TurnField(turn, TURN_PITCHER_POINTS) : 0;
  if (hitterPoints) *hitterPoints = ok ? TurnField(turn, TURN_HITTER_POINTS) : 0;
}
i32 Duel_LastTurnPitcherPoints() { return CurrentTurn() > 0 ? TurnField(CurrentTurn() - 1, TURN_PITCHER_POINTS) : 0; }
i32 Duel_LastTurnHitterPoints() { return CurrentTurn() > 0 ? TurnField(CurrentTurn() - 1, TURN_HITTER_POINTS) : 0; }
// A tie goes to the pitcher, so 0 against 0 before the first turn is finished also returns 1.
int Duel_LastTurnPitcherWon() { return Duel_LastTurnPitcherPoints() >= Duel_LastTurnHitterPoints(); }
int Duel_LastTurnWasLopsided() {
  const i64 d = static_cast<i64>(Duel_LastTurnPitcherPoints()) - Duel_LastTurnHitterPoints();
  return d >= LOPSIDED_POINTS || d <= -LOPSIDED_POINTS;
}

// With any at 0 the next turn counts only while the same pitcher stays on. With 3 players, pitcher
// 0 faces 1 and then 2: turn 0 yields player 2, but turn 1 yields none because pitcher 1 comes on
// next, where a non-zero any yields player 0. The bound is tested before the turns are read, so an
// index past the last turn is not looked up.
PlayerRecord* Duel_GetNextHitter(i32* player, i32 any) {
  const i32 t = CurrentTurn(), n = TurnCount();
  i32 turn = -1;
  if (t + 1 < n && (any || TurnField(t + 1, TURN_PITCHING) == TurnField(t, TURN_PITCHING))) {
    turn = t + 1;
  } else if (any && t + 1 >= n) {
    turn = t - 1;  // none follows: the previous turn (none before the first)
  }
  if (turn < 0) {
    if (player) *player = DUEL_NO_PLAYER;
    return nullptr;
  }
  const i32 h = TurnField(turn, TURN_HITTING);
  if (player) *player = h;
  return Duel_GetHitter(h);
}
// With 4 players pitcher 0 faces 1, 2 and 3, so turn 0 yields player 3, while turn 1 yields none
// because turn 3 belongs to pitcher 1.
PlayerRecord* Duel_GetSecondNextHitter(i32* player) {
  const i32 t = CurrentTurn();
  if (t + 2 < TurnCount() && TurnField(t + 2, TURN_PITCHING) == TurnField(t, TURN_PITCHING)) {
    const i32 h = TurnField(t + 2, TURN_HITTING);
    if (player) *player = h;
    return Duel_GetHitter(h);
  }
  if (player) *player = DUEL_NO_PLAYER;
  return nullptr;
}

int Duel_HadHittingResult() { return GetU8(DUEL_OFF_LAST_HIT_RESULT) != 0; }
int Duel_HadPitchingResult() { return GetU8(DUEL_OFF_LAST_PITCH_RESULT) != 0; }
void Duel_ClearLastResult() {
  Set(DUEL_OFF_LAST_HITTER_POINTS, 0);
  Set(DUEL_OFF_LAST_PITCHER_POINTS, 0);
  SetU8(DUEL_OFF_LAST_HIT_RESULT, 0);
  SetU8(DUEL_OFF_LAST_PITCH_RESULT, 0);
}
// A restored run is not bounded: widen before adding.
f32 Duel_GetStreakFactor() { return static_cast<f32>(static_cast<i64>(Get(DUEL_OFF_HIT_RUN)) + 1) / 2.0f; }
i32 Duel_GetLastPitchSpeed() { return Get(DUEL_OFF_PITCH_SPEED); }
i32 Duel_GetLastPitchType() { return Get(DUEL_OFF_PITCH_TYPE); }
i32 Duel_GetScreenVariant() { return Get(DUEL_OFF_VARIANT); }

// The mode has no presentation of its own for a batter waiting to step in.
int Duel_OnBatterWaiting() { return 0; }
