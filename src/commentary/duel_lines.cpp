// Ziv Azuz's commentary: the opening, the turns, the round summaries and
// the final word at the duel's cut-scene cues, and one line for each pitch
// and batted ball. Everything is read from the duel's state; the lines keep
// no state of their own.
#include "base/rand.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "hud/duel.h"

namespace {

constexpr CommentCategory kOpeningCategory = 36;
constexpr CommentCategory kTurnStartCategory = 37;
constexpr CommentCategory kTurnOverCategory = 38;
constexpr CommentCategory kRoundCategory = 39;
constexpr CommentCategory kStandingCategory = 40;
constexpr CommentCategory kShortHitCategory = 41;
constexpr CommentCategory kBallCategory = 42;
constexpr CommentCategory kHitByPitchCategory = 43;
constexpr CommentCategory kFieldedCategory = 44;
constexpr CommentCategory kFoulCategory = 45;
constexpr CommentCategory kLongHitCategory = 46;
constexpr CommentCategory kHomeRunCategory = 47;
constexpr CommentCategory kStrikeCategory = 48;
constexpr CommentCategory kFinalCategory = 49;
constexpr CommentCategory kSignOffCategory = 50;

constexpr i32 kLongHitFeet = 150;
constexpr i32 kHomeRunBankChance = 25;  // in 100: the general home-run line
constexpr i32 kHomeRunGeneral = 9714;
constexpr i32 kLongestAgain = 9728;     // a new longest, from the third on
constexpr i32 kCloseFinish = 151;       // a final margin below this is close
constexpr i32 kSignOff = 9741;
constexpr i32 kTiedAtTheTop = 9705;

// The home-run count's own lines (0 none: the general line).
constexpr i32 kHomeRunCountLines[] = {0, 9715, 9716, 9717, 9718, 9719, 0, 9721, 9722, 9723, 9724, 9725,
                                      0, 0,    0,    9726, 0,    0,    0, 0,    9727};
static_assert(sizeof kHomeRunCountLines / sizeof kHomeRunCountLines[0] == 21);

// The final result by leader 0-3: a close finish, a clear one.
constexpr i32 kFinalLines[4][2] = {{9733, 9734}, {9735, 9736}, {9737, 9738}, {9739, 9740}};
// The standing after a round by leader 0-3: 300 or more ahead, 150-299,
// below 150.
constexpr i32 kStandingLines[4][3] = {{9693, 9694, 9695}, {9696, 9697, 9698}, {9699, 9700, 9701}, {9702, 9703, 9704}};

// The turn's hitter by player 0-3: the first round's line, then one line
// per standing band 1-5. Player 0 has no first-round line of his own.
constexpr i32 kTurnStartLines[4][6] = {{0, 9649, 9650, 9651, 9652, 9653},
                                       {9660, 9661, 9662, 9663, 9664, 9665},
                                       {9666, 9667, 9668, 9669, 9670, 9671},
                                       {9684, 9685, 9686, 9687, 9688, 9689}};
// The turn passing, by the turn's other player 1-3 (3 and above): the
// first round's line, then the band lines' first id.
constexpr i32 kTurnOverLines[4][2] = {{9638, 0}, {9654, 9655}, {9666, 9667}, {9678, 9679}};
constexpr i32 kTurnOverPlayer0Middle = 9639;  // the second of three rounds
constexpr i32 kTurnOverPlayer0Last = 9644;    // the last round

void Say(i32 id, CommentCategory category) { PlayComment(id, category); }

// A player's standing against the best score, 1 (far ahead) to 5 (far
// behind). The best score includes his own, so his difference is never
// above 0 and the leader stands in band 3.
i32 StandingBand(i32 player) {
  const i64 d = static_cast<i64>(Duel_GetPlayerScore(player)) - Duel_GetBestScore();
  if (d >= 200) return 1;
  if (d >= 100) return 2;
  if (d >= 0) return 3;
  if (d >= -150) return 4;
  return 5;
}

i32 LeaderRow() {
  const i32 leader = Duel_GetLeader();
  return leader < 0 ? 0 : (leader > 3 ? 3 : leader);
}

}  // namespace

void CommentSel_DuelOpening() {
  const i32 n = Duel_GetPlayerCount();
  Say(n == 4 ? 9635 : n == 3 ? 9636 : 9637, kOpeningCategory);
}

void CommentSel_DuelStrike(u32 /*a*/, u32 kind) {
  if (kind == 2) Say(9706, kStrikeCategory);
  if (kind == 1) Say(9707, kStrikeCategory);
}

void CommentSel_DuelBall() { Say(9710, kBallCategory); }
void CommentSel_DuelHitByPitch() { Say(9711, kHitByPitchCategory); }
void CommentSel_DuelFielded() { Say(9712, kFieldedCategory); }
void CommentSel_DuelFoul() { Say(9713, kFoulCategory); }
void CommentSel_DuelShortHit() { Say(9708, kShortHitCategory); }

void CommentSel_DuelLongHit() {
  // From 100 to 149 feet the ball in play goes by without a word.
  if (Duel_GetHitDistance() >= kLongHitFeet) Say(9709, kLongHitCategory);
}

void CommentSel_DuelHomeRun() {
  const i32 p = Duel_GetTurnPlayer();
  const i32 h = Duel_GetHomeRunCount(p);
  if (Duel_GetHitDistance() >= Duel_GetLongestHomeRun(p) && h >= 3) {
    Say(kLongestAgain, kHomeRunCategory);
    return;
  }
  i32 id = kHomeRunGeneral;
  if (Lib_Rand() % 100 >= kHomeRunBankChance && h >= 1 && h <= 20 && kHomeRunCountLines[h] != 0)
    id = kHomeRunCountLines[h];
  Say(id, kHomeRunCategory);
}

void CommentSel_DuelFinal() {
  Say(kFinalLines[LeaderRow()][Duel_GetLeadMargin() < kCloseFinish ? 0 : 1], kFinalCategory);
  Say(kSignOff, kSignOffCategory);
}

void CommentSel_DuelRoundSummary() {
  const i32 done = Duel_GetRound() - 1;
  const i32 rounds = Duel_GetRoundCount();
  i32 first = 0;
  if (done == 1 && rounds == 2) first = 9690;
  if (done == 1 && rounds == 3) first = 9691;
  if (done == 2 && rounds == 3) first = 9692;
  if (first == 0) return;
  const i32 margin = Duel_GetLeadMargin();
  const i32 second = margin == 0 ? kTiedAtTheTop
                                 : kStandingLines[LeaderRow()][margin >= 300 ? 0 : margin >= 150 ? 1 : 2];
  Say(first, kRoundCategory);
  Say(second, kStandingCategory);
}

void CommentSel_DuelTurnStart() {
  const i32 p = Duel_GetTurnPlayer();
  if (p < 0 || p > 3) return;
  const i32 column = Duel_GetRound() == 1 && p != 0 ? 0 : StandingBand(p);
  Say(kTurnStartLines[p][column], kTurnStartCategory);
}

void CommentSel_DuelTurnOver() {
  const i32 q = Duel_GetTurnSide();
  if (q < 0) return;
  const i32 round = Duel_GetRound();
  const i32 row = q > 3 ? 3 : q;
  if (round == 1) {
    Say(kTurnOverLines[row][0], kTurnOverCategory);
    return;
  }
  const i32 band = StandingBand(q);
  if (row != 0) {
    Say(kTurnOverLines[row][1] + band - 1, kTurnOverCategory);
    return;
  }
  const i32 rounds = Duel_GetRoundCount();
  if (round == 2 && rounds == 3) {
    Say(kTurnOverPlayer0Middle + band - 1, kTurnOverCategory);
  } else if (round == rounds) {
    Say(kTurnOverPlayer0Last + band - 1, kTurnOverCategory);
  }
}
