// The computer's in-game substitutions (see subscreen_ai.h).
#include "screens/subscreen_ai.h"

#include "base/rand.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "play/ai.h"
#include "play/ai_team_neighbours.h"
#include "roster/lineup.h"

// Picks and places the computer's substitutes while a game runs, working from the lineup, the box
// score and the ratings as they stand. A candidate search walks the shared stats view through
// FirstCandidate, and where a sort comes first, the sort order decides who is found. A pitching
// change goes from the pitcher's game line to a first chance, then to a trouble score and a second
// roll, and ends in a search by role order. The batting side tries a pinch hitter before a pinch
// runner. Nothing is remembered between calls here, but the view stays sorted as the last search
// left it.
const char SUBSCREEN_PINCH_RUN_SOURCE[] = "Substitution";

namespace {

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 ROLE_STARTER = 0;
constexpr i32 ROLE_CLOSER = 4;
constexpr i32 POSITION_PITCHER = 1;
constexpr i32 POSITION_CATCHER = 2;
constexpr i32 ALL_STAR_TEAM_A = 30;
constexpr i32 ALL_STAR_TEAM_B = 31;
constexpr i32 LATE_CONTACT_FLOOR = 35;  // adjusted contact below this is hit for late
constexpr f32 FIELDING_MARGIN = 1.1f;   // a replacement must rate 10 % better
constexpr f32 SPEED_MARGIN = 1.1f;

// Field ids the candidate sorts use.
constexpr StatField FIELD_SPEED = static_cast<StatField>(54);
constexpr StatField FIELD_ENERGY = static_cast<StatField>(260);
constexpr u16 FIELD_RATING_AT_CATCHER = 150;  // 150 catcher .. 157 right field

constexpr u16 Q_SIDE = StatField_Id(StatField::GAME_SIDE);
constexpr u16 Q_HEALTHY = StatField_Id(StatField::INJURY_DAYS);    // value 0: no injury days
constexpr u16 Q_ACTIVE = StatField_Id(StatField::ROSTER_STATUS);   // value 0: majors, off the DL
constexpr u16 Q_POSITION = StatField_Id(StatField::POSITION);

// Trouble score -> percent chance of the second roll.
constexpr i32 TROUBLE_CHANCE[26] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  10, 15,
                                    20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 95, 95, 100};
// Pinch-run base chance by outs 0-3.
constexpr i32 PINCH_RUN_BASE[4] = {60, 70, 40, 0};

enum class Pool { Pitchers, PositionPlayers, PinchHitters, BenchHitters };

// The candidate query of a pool with the side's number in its side terms.
struct PoolQuery {
  // Sized for the longest query: PinchHitters uses six terms and the end mark takes the seventh,
  // so a further term needs a larger array.
  StatQuery terms[7];
};
// The BenchHitters pool leaves out the health and roster terms and keeps catchers, so it is wider
// than PinchHitters. Finding someone in it does not promise that SubScreen_AiPinchHit will find a
// hitter.
PoolQuery MakeQuery(Pool pool, i32 side) {
  PoolQuery q{};
  i32 n = 0;
  q.terms[n++] = {Q_SIDE, side};
  q.terms[n++] = {QUERY_NOT_YET_USED, side};
  if (pool != Pool::BenchHitters) {
    q.terms[n++] = {Q_HEALTHY, 0};
    q.terms[n++] = {Q_ACTIVE, 0};
  }
  if (pool == Pool::Pitchers) {
    q.terms[n++] = {Q_POSITION, POSITION_PITCHER};
  } else {
    q.terms[n++] = {QUERY_POSITION_NOT, POSITION_PITCHER};
    if (pool == Pool::PinchHitters) q.terms[n++] = {QUERY_POSITION_NOT, POSITION_CATCHER};
  }
  q.terms[n] = {QUERY_END, 0};
  return q;
}

// Calls f(record) for each candidate of the pool in current-view order
// until f answers true; -> that record, or none.
template <class F>
PlayerRecord* FirstCandidate(Pool pool, i32 side, F f) {
  // One query serves the whole walk, and each step resumes from the slot before it. The callback
  // must therefore not sort the view while the walk is under way.
  const PoolQuery q = MakeQuery(pool, side);
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, q.terms, 0); s; s = StatsDB_NextMatch(s, q.terms, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    if (r && f(r)) return r;
  }
  return nullptr;
}

// Without settings this answers false, so the computer's decisions stay switched on.
bool InDuel() {
  return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ;
}

// The scheduled innings of the pregame record; a value outside 1-9 (the
// record comes from the memory card) counts as the default nine.
i32 ScheduledInnings() {
  const u8* pregame = Pregame_GetSettings();
  const i32 innings = pregame ? static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_INNINGS)) : 9;
  return innings >= 1 && innings <= 9 ? innings : 9;
}

i32 Other(i32 side) { return side == 0 ? 1 : 0; }

bool IsPitcherByPosition(const PlayerRecord* r) { return PR_GetI8(r, PR_POSITION) == POSITION_PITCHER; }

// A player without a box-score line reads as 0 in each figure, so the callers need no separate
// null test.
i32 LineByte(const GamePlayerLine* line, u32 at) { return line ? line->b[at] : 0; }

// 1 when the side's opposing pitcher throws right-handed (also when there
// is none).
i32 FacingRightHander(i32 side) {
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(Other(side), POSITION_PITCHER);
  return pitcher ? (Lineup_IsLeftHanded(Other(side), 0, pitcher) == 0 ? 1 : 0) : 1;
}

// Puts the incoming player at the outgoing one's position; false when the
// outgoing player holds none.
bool TakePlace(i32 side, const PlayerRecord* outgoing, PlayerRecord* incoming) {
  // The position is read from the lineup, not from the player's record, and before the change,
  // since the outgoing player holds it only until then.
  const i32 position = Lineup_GetPositionOfPlayer(side, outgoing);
  // Accepting a null incoming player here lets callers pass a search result on without testing it
  // first.
  if (position == 0 || !incoming) return false;
  Lineup_SetPlayerAtPosition(side, position, incoming);
  return true;
}

// The pitcher for the side by class and role order from the energy sort;
// with the floor, only pitchers of energy 0.25 or more.
PlayerRecord* PickPitcher(const PlayerRecord* outgoing, i32 side, i32 countedInning, i32 lead, bool floor) {
  StatsDB_SortByField(FIELD_ENERGY);
  i32 roles[4];
  // With no outgoing pitcher the team is -1, which matches neither All-Star team, so the ordinary
  // role orders apply.
  const i32 team = outgoing ? PR_GetI8(outgoing, PR_TEAM) : -1;
  const i32 n = SubScreen_AiRoleOrder(SubScreen_AiSituationClass(lead, countedInning), team, roles);
  // Role outranks energy: all candidates of the first role are tried before the second role is
  // looked at, and the energy sort only decides between pitchers of the same role. With a lead of
  // 2 in the ninth the class is 4, so role 4 is searched first, then 3, 2 and 1.
  for (i32 k = 0; k < n; ++k) {
    PlayerRecord* r = FirstCandidate(Pool::Pitchers, side, [&](const PlayerRecord* c) {
      return StatsDB_GetPitcherRoleIndex(c) == roles[k] &&
             (!floor || StatsDB_GetEnergy(c) >= SUBSCREEN_RELIEVER_ENERGY_FLOOR);
    });
    if (r) return r;
  }
  return nullptr;
}

// The pitcher branch of the pending changes and of the unfit player: the
// fielding side gets a pitcher by the normalized inning and its own lead,
// without the energy floor.
PlayerRecord* ReplacePitcher(i32 fieldingSide, const PlayerRecord* outgoing) {
  // Dropping the floor lets a tired pitcher come in when the change has to be made. The result is
  // still none when no candidate has one of the listed roles, and then the lineup stays as it was.
  PlayerRecord* r =
      PickPitcher(outgoing, fieldingSide, AI_GetNormalizedInning(), GStats_GetRunDifference(fieldingSide), false);
  if (r) Lineup_SetPlayerAtPosition(fieldingSide, POSITION_PITCHER, r);
  return r;
}

// The pitching-change draws come from the play generator (see the mends:
// the franchise generator would let presentation draws change the game).
i32 PlayDrawPercent() { return static_cast<i32>(100.0f * Game_PlayRandomFloat()); }

// The values follow the field order of SubScreenPitcherLine. All five are i32, so a swapped pair
// would compile and quietly change the trouble score.
SubScreenPitcherLine ReadLine(const GamePlayerLine* line) {
  return {LineByte(line, GPL_EARNED_RUNS), LineByte(line, GPL_HITS_ALLOWED), LineByte(line, GPL_HOME_RUNS_ALLOWED),
          LineByte(line, GPL_INNINGS), LineByte(line, GPL_WALKS_ALLOWED)};
}

// The first chance of a pitching change; -1: leave him in without a roll.
i32 FirstChance(const PlayerRecord* pitcher, const GamePlayerLine* line, i32 role, i32 countedInning, i32 lead,
                i32 opponentRuns, i32 opponentLatestRuns, f32 energy) {
  // A result of 0 still leaves the trouble roll to come, while -1 ends the matter without either
  // roll. The tests run in order, so an earlier one hides those below it.
  const i32 I = countedInning, D = lead, R = opponentRuns;
  // A position player on the mound is tested before the pitch count, so he is due to come out even
  // if he has not thrown yet.
  if (!IsPitcherByPosition(pitcher)) return 100;
  // A pitcher who has not thrown stays in, which keeps a reliever from being changed again before
  // his first pitch.
  if (!line || GStats_GetLineI16(line, GPL_PITCHES) == 0) return -1;
  if (role == ROLE_CLOSER) return 0;
  const SubScreenPitcherLine l = ReadLine(line);
  if (role == ROLE_STARTER) {
    if (l.hits == 0) return -1;
    if (I < 4 && l.earnedRuns < 5) return -1;
    // A starter with a lead is given more room. In the fifth with 5 earned runs he stays without a
    // roll when ahead (5 < 7), but when tied he goes on to the tests below (5 >= 4).
    if (I < 6 && l.earnedRuns < (D >= 1 ? 7 : 4)) return -1;
    if (I >= 10) return 100;
    // A lead of one to three in the ninth usually brings a new pitcher, but a starter who has kept
    // the opponent scoreless has an even chance of staying.
    if (I == 9 && D >= 1 && D <= 3) return R > 0 ? 95 : 50;
    if (I >= 7) {
      // Runs in the opponent's latest inning weigh more than the total: one gives 50, two or more
      // give 100. The total of 6 counts only when that inning was scoreless.
      const i32 r = opponentLatestRuns;
      if (r == 1) return 50;
      if (r >= 2) return 100;
      if (r == 0 && R >= 6) return I == 7 ? 70 : 100;
    }
    if (R >= 10) return 100;
    // Trailing from the sixth on, the chance grows with the runs allowed: 3 runs give 60, 4 give
    // 80, and 5 or more reach 100.
    if (D < 0 && I >= 6 && R >= 3) return 20 * R;
    return 0;
  }
  if (I >= 9 && D >= 1 && D <= 3 && l.innings >= 1) return 100;
  return energy < 0.05f ? 100 : 0;
}

}  // namespace

// ---- Tables ----
i32 SubScreen_AiSituationClass(i32 lead, i32 countedInning) {
  // The size of the margin counts in both directions, so a lead of 6 in the ninth is class 1 just
  // as a deficit of 6 is. From the ninth on, a tie or a smaller lead is class 4 and a deficit
  // falls back to class 1.
  const i32 margin = lead < 0 ? -lead : lead;
  if (margin >= 6 || countedInning < 6) return 1;
  if (countedInning <= 7) return 2;
  if (countedInning == 8) return 3;
  return lead < 0 ? 1 : 4;
}

// The caller's array needs room for four entries even though an All-Star team may fill only two.
// Role 0 appears in the All-Star order alone; the four ordinary orders leave starters out.
i32 SubScreen_AiRoleOrder(i32 situationClass, i32 outgoingTeam, i32* roles) {
  static constexpr i32 ORDERS[4][4] = {{1, 2, 3, 4}, {2, 1, 3, 4}, {3, 4, 2, 1}, {4, 3, 2, 1}};
  if ((outgoingTeam == ALL_STAR_TEAM_A || outgoingTeam == ALL_STAR_TEAM_B) && situationClass != 4) {
    roles[0] = ROLE_STARTER;
    roles[1] = ROLE_CLOSER;
    return 2;
  }
  const i32 c = situationClass < 1 ? 1 : situationClass > 4 ? 4 : situationClass;
  for (i32 k = 0; k < 4; ++k) roles[k] = ORDERS[c - 1][k];
  return 4;
}

i32 SubScreen_AiTroubleScore(const SubScreenPitcherLine& l, i32 I, int starter, f32 energy) {
  // Later innings weigh earned runs more heavily, 2, then 3, then 4 points each. A reliever in the
  // eighth with 1 inning, 1 earned run, 2 hits, 1 walk and energy of at least 0.5 scores 2 + 4 + 4
  // + 1 = 11, which is a 10 percent chance.
  i32 t;
  if (I >= 1 && I <= 3) {
    t = 2 * l.earnedRuns + l.hits + l.homeRuns;
  } else if (I >= 4 && I <= 5) {
    t = 3 * l.earnedRuns + l.hits + l.homeRuns;
  } else if (I == 6) {
    // Integer division makes a starter's innings count in steps: up to 3 innings add nothing here
    // and 4 to 7 add one point.
    t = (starter ? l.innings / 4 : 2 * l.innings) + 3 * l.earnedRuns + 2 * l.hits + l.homeRuns;
  } else if (I == 7) {
    t = (starter ? l.innings / 2 : 2 * l.innings) + 4 * l.earnedRuns + 2 * l.hits + 2 * l.homeRuns;
  } else if (I == 8) {
    t = (starter ? l.innings : 2 * l.innings) + 4 * l.earnedRuns + 2 * l.hits + 2 * l.homeRuns;
  } else {
    const i32 ip = starter ? l.innings : (I == 9 ? 3 : 2) * l.innings;
    t = ip + 4 * l.earnedRuns + 2 * l.hits + l.homeRuns;
  }
  t += l.walks;
  // Tiredness adds whole points below half energy: 0.25 gives 2.5, cut to 2, and an empty pitcher
  // gets 5. From the tenth on it adds nothing.
  if (I < 10 && energy < 0.5f) t += static_cast<i32>(10.0f * (0.5f - energy));
  // The discount for a starter without earned runs can take the score below zero, so the clamp has
  // to come after it.
  if (starter && l.earnedRuns == 0) t -= 4;
  return t < 0 ? 0 : t > 25 ? 25 : t;
}

i32 SubScreen_AiTroubleChance(i32 troubleScore, int starter) {
  const i32 t = troubleScore < 0 ? 0 : troubleScore > 25 ? 25 : troubleScore;
  const i32 c = TROUBLE_CHANCE[t];
  // The cut to a whole number leaves little at the low end: a table value of 10 becomes 1.5 and
  // then 1 for a starter.
  return starter ? static_cast<i32>(0.15f * static_cast<f32>(c)) : c;
}

i32 SubScreen_AiPinchRunChance(f32 r, f32 f, i32 outs, i32 countedInning) {
  // Written as a negated comparison so that a speed that is not a number also ends in 0. With a
  // runner at 0.5 the bench player needs about 0.55.
  if (!(SPEED_MARGIN * r <= f)) return 0;
  const i32 base = outs >= 0 && outs <= 3 ? PINCH_RUN_BASE[outs] : 0;
  // Runner 0.5 and bench player 0.75 with one out give 70 + 25 = 95, halved to 47 in the eighth.
  // The result may pass 100, which simply makes the roll certain.
  i32 chance = base + static_cast<i32>(100.0f * (f - r));
  if (countedInning == 8) chance /= 2;
  return chance;
}

// ---- Pitching ----
PlayerRecord* SubScreen_AiChooseReliever(const PlayerRecord* outgoing, i32 side, i32 countedInning, i32 lead) {
  return PickPitcher(outgoing, side, countedInning, lead, true);
}

void SubScreen_AiChangePitcher(const PlayerRecord* outgoing, i32 side, i32 countedInning, i32 lead) {
  PlayerRecord* reliever = SubScreen_AiChooseReliever(outgoing, side, countedInning, lead);
  // With nobody to bring in, the pitcher stays and no presentation is requested.
  if (!reliever) return;
  Lineup_SetPlayerAtPosition(side, POSITION_PITCHER, reliever);
  gGame.presentationRequests |= GAME_PRESENT_PITCHING_CHANGE;
}

int SubScreen_AiConsiderPitchingChange(i32 side) {
  if (InDuel()) return 0;
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, POSITION_PITCHER);
  if (!pitcher) return 0;
  const GamePlayerLine* line = GStats_FindPlayerLine(side, pitcher);
  const f32 energy = StatsDB_GetEnergy(pitcher);
  InningLine own, opponent;
  GStats_SumInningLines(&own, GStats_GetTeamBlock(side), 0);
  GameStatsTeam* opponentBlock = GStats_GetTeamBlock(Other(side));
  GStats_SumInningLines(&opponent, opponentBlock, 0);
  const i32 lead = own.c[IL_RUNS] - opponent.c[IL_RUNS];
  const i32 opponentRuns = opponent.c[IL_RUNS];
  // Shifts shorter games so that the inning thresholds fit them: in a game of seven innings, the
  // fifth counts as 7 and the seventh as 9.
  const i32 countedInning = opponent.c[IL_INNING] + 9 - ScheduledInnings();
  // An opponent who has not batted yet has inning 0 and no inning line to read, so his latest runs
  // count as 0.
  const i32 latest = opponentBlock->inning >= 1 ? GStats_GetInningLine(opponentBlock, opponentBlock->inning)->c[IL_RUNS] : 0;
  const i32 role = StatsDB_GetPitcherRoleIndex(pitcher);
  const int starter = role == ROLE_STARTER ? 1 : 0;

  const i32 first = FirstChance(pitcher, line, role, countedInning, lead, opponentRuns, latest, energy);
  if (first < 0) return 0;
  // This roll takes a draw even when the chance is 0. Skipping it would shift the later draws of
  // the play generator and so change the game that follows.
  if (PlayDrawPercent() < first) {
    SubScreen_AiChangePitcher(pitcher, side, countedInning, lead);
    return 1;
  }
  const i32 trouble = SubScreen_AiTroubleScore(ReadLine(line), countedInning, starter, energy);
  if (PlayDrawPercent() < SubScreen_AiTroubleChance(trouble, starter)) {
    SubScreen_AiChangePitcher(pitcher, side, countedInning, lead);
    return 1;
  }
  return 0;
}

// ---- Batting ----
PlayerRecord* SubScreen_AiPinchHit(i32 side, const PlayerRecord* batter, i32 lead, i32 outs, i32 facingRightHander) {
  const i32 runners = GStats_CountRunnersOnBase();
  // When behind, power is wanted only if a home run would tie the game or put the side one ahead.
  // Down 3 with two on gives -3 + 2 + 1 = 0, so power; down 3 with one on gives -1, so contact.
  const bool power = lead < 0 ? (lead + runners + 1 == 0 || lead + runners + 1 == 1)
                              : (GStats_GetRunnerOnBase(1) != nullptr || (runners == 0 && outs == 2));
  const i32 kind = power ? 1 : 0;
  // Starting from 0 with a strict comparison means that a rating of 0 is not chosen and that the
  // first of equal hitters wins. The callback answers false each time so that the whole pool is
  // compared.
  i32 best = 0;
  PlayerRecord* chosen = nullptr;
  FirstCandidate(Pool::PinchHitters, side, [&](PlayerRecord* c) {
    const i32 rating = StatsDB_GetAdjustedRating(c, kind, facingRightHander, 1, 1);
    if (rating > best) {
      best = rating;
      chosen = c;
    }
    return false;
  });
  if (!chosen || !TakePlace(side, batter, chosen)) return nullptr;
  return chosen;
}

void SubScreen_AiConsiderPinchHitter(i32 side, i32 battingIndex, i32 lead, i32 countedInning, i32 outs) {
  const i32 V = FacingRightHander(side);
  const PlayerRecord* batter = Lineup_GetPlayerAtBattingOrder(side, battingIndex);
  if (!batter) return;
  // Urgency rises with the inning, the deficit and every second runner: the eighth, two behind and
  // two on gives 8 + 2 + 1 = 11.
  const i32 Q = countedInning - lead + GStats_CountRunnersOnBase() / 2;
  if (batter == Lineup_GetPlayerFromPosition(side, POSITION_PITCHER) && IsPitcherByPosition(batter)) {
    const i32 stamina = PR_GetI8(batter, PR_STAMINA);
    const f32 energy = StatsDB_GetEnergy(batter);
    const i32 earned = LineByte(GStats_FindPlayerLine(side, batter), GPL_EARNED_RUNS);
    const bool starter = StatsDB_GetPitcherRoleIndex(batter) == ROLE_STARTER;
    // The stamina-0 test comes first, so the division never sees 0.
    const bool hitFor = stamina == 0 || energy - static_cast<f32>(20 / stamina) < 0.0f ||
                        (side == 1 && countedInning == 8 && earned >= 2) || earned >= 6 || (starter && Q >= 8) ||
                        (!starter && Q >= 5);
    // The search only proves that a successor exists before the pitcher gives up his place; it
    // puts nobody in. Without one he bats for himself.
    if (hitFor && SubScreen_AiChooseReliever(batter, side, countedInning, lead))
      SubScreen_AiPinchHit(side, batter, lead, outs, V);
    return;
  }
  if (StatsDB_GetAdjustedRating(batter, 0, V, 1, 1) < LATE_CONTACT_FLOOR && Q >= 11)
    SubScreen_AiPinchHit(side, batter, lead, outs, V);
}

PlayerRecord* SubScreen_AiFastestBenchPlayer(i32 side) {
  // Any match is accepted below, so the answer depends entirely on this sort.
  StatsDB_SortByField(FIELD_SPEED);
  return FirstCandidate(Pool::PositionPlayers, side, [](const PlayerRecord*) { return true; });
}

void SubScreen_AiConsiderPinchRunner(i32 side, i32 lead, i32 countedInning, i32 outs) {
  const i32 runners = GStats_CountRunnersOnBase();
  // Goes on only from the eighth, when tied or behind, with enough men on base to tie. One behind
  // with one on gives 0 and passes; two behind with one on gives -1 and stops.
  if (countedInning < 8 || lead > 0 || lead + runners < 0) return;
  const GamePlayerLine* line = nullptr;
  // The runner on second is chosen when third is open, and the runner on first only when second is
  // empty. With second and third both taken, nobody is replaced.
  if (!GStats_GetRunnerOnBase(2)) {
    line = GStats_GetRunnerOnBase(1);
  } else if (!GStats_GetRunnerOnBase(3)) {
    line = GStats_GetRunnerOnBase(2);
  }
  PlayerRecord* runner = line ? GStats_GetLinePlayer(line) : nullptr;
  if (!runner) return;
  PlayerRecord* fast = SubScreen_AiFastestBenchPlayer(side);
  if (!fast) return;
  const i32 chance = SubScreen_AiPinchRunChance(StatsDB_GetNormalizedRating(runner, 2, 1, 1, 1),
                                                StatsDB_GetNormalizedRating(fast, 2, 1, 1, 1), outs, countedInning);
  // Leaving before the roll keeps a hopeless case from spending a logged game draw.
  if (chance <= 0) return;
  if (Game_RandomInt(SUBSCREEN_PINCH_RUN_SOURCE, SUBSCREEN_PINCH_RUN_LINE) % 100 >= chance) return;
  if (TakePlace(side, runner, fast)) HUD_SetSubstitutionPlayers(runner, fast);
}

void SubScreen_AiCheckSubstitutions(i32 side, i32 battingIndex, i32 flag) {
  if (InDuel()) return;
  const i32 lead = GStats_GetRunDifference(side);
  i32 inning = 0, outs = 0;
  GStats_GetInningAndOuts(&inning, &outs);
  const i32 countedInning = inning + 9 - ScheduledInnings();
  // The hitter comes first, so a bench player used here is no longer unused when the runner search
  // starts.
  SubScreen_AiConsiderPinchHitter(side, battingIndex, lead, countedInning, outs);
  if (flag) SubScreen_AiConsiderPinchRunner(side, lead, countedInning, outs);
}

// ---- Breaks in play, unfit players, defence ----
void SubScreen_AiApplyPendingChanges(i32 battingSide, PlayerRecord* batter, PlayerRecord* pitcher) {
  if (InDuel()) return;
  if (batter) {
    PlayerRecord* fast = SubScreen_AiFastestBenchPlayer(battingSide);
    if (TakePlace(battingSide, batter, fast)) HUD_SetSubstitutionPlayers(batter, fast);
  }
  if (pitcher) ReplacePitcher(Other(battingSide), pitcher);
}

PlayerRecord* SubScreen_AiReplaceUnfitPlayer(i32 battingSide, const Player* player) {
  if (InDuel() || !player || !player->record) return nullptr;
  // The slot decides which side is changed: the pitcher and field slots belong to the fielding
  // side, the batter and runner slots to the side at bat.
  const i32 slot = player->fieldSlot;
  const i32 fielding = Other(battingSide);
  if (slot == FIELDSLOT_PITCHER) return ReplacePitcher(fielding, player->record);
  if (slot >= FIELDSLOT_CATCHER && slot <= FIELDSLOT_RIGHT_FIELD) {
    // The slot's distance from the catcher selects the rating field, 150 for the catcher up to 157
    // for right field, so both numberings must keep the same order.
    StatsDB_SortByField(static_cast<StatField>(FIELD_RATING_AT_CATCHER + slot - FIELDSLOT_CATCHER));
    PlayerRecord* r = FirstCandidate(Pool::PositionPlayers, fielding, [](const PlayerRecord*) { return true; });
    return TakePlace(fielding, player->record, r) ? r : nullptr;
  }
  if (slot == FIELDSLOT_BATTER) {
    return SubScreen_AiPinchHit(battingSide, player->record, GStats_GetRunDifference(battingSide), gGame.outs,
                                FacingRightHander(battingSide));
  }
  if (slot >= FIELDSLOT_RUNNER_FIRST && slot <= FIELDSLOT_RUNNER_THIRD) {
    PlayerRecord* fast = SubScreen_AiFastestBenchPlayer(battingSide);
    return TakePlace(battingSide, player->record, fast) ? fast : nullptr;
  }
  return nullptr;
}

int SubScreen_AiDefensiveReplacement(i32 side, PlayerRecord* fielder) {
  if (InDuel() || !fielder) return 0;
  const i32 position = PR_GetI8(fielder, PR_POSITION);
  // A fielder rated 60 sets the bar at 66, and a candidate must beat it, so 67 is the lowest
  // rating that gets in.
  const f32 needed = FIELDING_MARGIN * static_cast<f32>(StatsDB_GetFieldingRating(fielder, 3, position, 1, 0));
  // Takes the first player above the bar in the view's present order, not the best one, as no sort
  // is made here.
  PlayerRecord* better = FirstCandidate(Pool::PositionPlayers, side, [&](const PlayerRecord* c) {
    return static_cast<f32>(StatsDB_GetFieldingRating(c, 3, position, 1, 0)) > needed;
  });
  if (!better || !TakePlace(side, fielder, better)) return 0;
  HUD_SetSubstitutionPlayers(fielder, better);
  return 1;
}

int SubScreen_HasBenchHitter(i32 side) {
  return FirstCandidate(Pool::BenchHitters, side, [](const PlayerRecord*) { return true; }) ? 1 : 0;
}
