// Ball four: the walk line. Every fitting line is collected as a
// candidate; the one spoken is the first of the preference order that is
// among them (the plain walk line, always a candidate, ends the choice).
#include <algorithm>

#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/batter.h"

namespace {

constexpr CommentCategory kCategory = 6;
constexpr i32 kMaxCandidates = 128;

// Earlier ids win, so the position in this list decides between lines that fit together: a late
// tie with the bases loaded adds both 803 and 806, and 803 is spoken.
constexpr i32 kWalkPreference[] = {7087, 793, 9318, 790, 787, 784, 803, 806, 800, 798, 796, 827, 818,
                                   815,  821, 833,  835, 837, 824, 830, 849, 846, 843, 840, 858, 2330};
static_assert(sizeof kWalkPreference / sizeof kWalkPreference[0] == 26);

struct Candidates {
  i32 ids[kMaxCandidates];
  i32 count = 0;
  // An id past the limit is dropped and a repeated one is stored again. Neither repeats nor the
  // order of adding matter, because the list is only asked whether it holds an id.
  void Add(i32 id) {
    if (count < kMaxCandidates) ids[count++] = id;
  }
  bool Has(i32 id) const { return std::find(ids, ids + count, id) != ids + count; }
};

i32 SideOf(const Player* p) { return p && p->team ? p->team->side : 0; }

i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }

// Without a team block the zeroed sum is returned, so the tests for an untouched inning below read
// it as nothing having happened yet.
InningLine BattingInning() {
  InningLine sum{};
  const GameStatsTeam* block = GStats_GetTeamBlock(gGame.half == 1 ? 1 : 0);
  if (block) GStats_SumInningLines(&sum, block, gGame.inning);
  return sum;
}

i8 LineByte(const Player* p, u32 at) {
  const GamePlayerLine* line = p && p->record ? GStats_FindPlayerLine(SideOf(p), p->record) : nullptr;
  return line ? static_cast<i8>(line->b[at]) : 0;
}

}  // namespace

// A missing record or stat line counts as 0, so a threshold test on the result simply fails.
i32 Comment_PlayerLineWalks(i32 side, const PlayerRecord* record) {
  const GamePlayerLine* line = record ? GStats_FindPlayerLine(side, record) : nullptr;
  return line ? static_cast<i8>(line->b[GPL_WALKS]) : 0;
}

i32 Comment_PlayerLineEarnedRuns(i32 side, const PlayerRecord* record) {
  const GamePlayerLine* line = record ? GStats_FindPlayerLine(side, record) : nullptr;
  return line ? static_cast<i8>(line->b[GPL_EARNED_RUNS]) : 0;
}

i32 CommentSel_WalkLine() {
  const Player* pitcher = gFieldSlots.slot[FIELDSLOT_PITCHER];
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  const i32 lead = Comment_BattingTeamLead();  // B - F
  const i32 n = Comment_CountRunners();
  const i32 s = ScheduledInnings(), inning = gGame.inning;
  const bool bottom = gGame.half == 1;
  const bool first = Comment_RunnerOnFirst(), second = Comment_RunnerOnSecond(), third = Comment_RunnerOnThird();
  // With 9 scheduled innings this holds from the 7th on; in a 3-inning game the floor of 3 keeps
  // the first two innings out.
  const bool late = inning >= 3 && inning >= s - 2;
  Candidates c;
  const i32 record = Comment_GetBatterRecordLine(0, 1, 0);
  if (record != -1) c.Add(record);
  if (lead == 1 && inning >= s && bottom) c.Add(793);
  if (lead == 0 && Comment_BasesLoaded() && late) c.Add(803);
  // The winning run: who carries it once the tying run is in.
  if (lead + n >= 0 && lead <= 0 && inning >= s && bottom) {
    // v is the lead as the runners come in, from third back to first. In a tie with first and
    // second occupied, the runner on second lifts v from 0 to 1 and is marked, so 790 is added and
    // the runner on first stays unmarked.
    i32 v = lead;
    bool markFirst = false, markSecond = false;
    if (third) ++v;
    if (second && v <= 0) {
      markSecond = true;
      ++v;
    }
    if (first && v <= 0) {
      markFirst = true;
      ++v;
    }
    // Still level with every runner in, as in a tie with empty bases: the batter himself is the
    // winning run.
    if (v == 0) c.Add(784);
    if (markFirst) c.Add(787);
    if (markSecond && first) c.Add(790);
  }
  // The tying run.
  if (lead < 0 && lead + n + 1 >= 0 && late) {
    // The bound is one lower here, so a runner is marked only while his side is still behind. One
    // down with first and second occupied, the runner on second lifts v from -1 to 0 and 800 is
    // added; with empty bases v stays -1 and the batter is the tying run, 796.
    i32 v = lead;
    bool markFirst = false, markSecond = false;
    if (third) ++v;
    if (second && v < 0) {
      markSecond = true;
      ++v;
    }
    if (first && v < 0) {
      markFirst = true;
      ++v;
    }
    if (v == -1) c.Add(796);
    if (markFirst) c.Add(798);
    if (markSecond && first) c.Add(800);
  }
  if (Comment_BasesLoaded()) c.Add(806);
  if (pitcher && Comment_PlayerLineEarnedRuns(SideOf(pitcher), pitcher->record) >= 6) c.Add(815);
  if (batter && Comment_PlayerLineWalks(SideOf(batter), batter->record) >= 3) c.Add(818);
  if (batter && batter->lineupPosition == 1 && batter->record && PR_GetI8(batter->record, PR_POSITION) == 1)
    c.Add(821);
  if (BattingTeam && BattingTeam->battingOrderIndex == 8) c.Add(824);
  const InningLine now = BattingInning();
  if (inning == 1 && !bottom && n == 0 && gGame.outs == 0 && now.c[IL_RUNS] == 0 && now.c[IL_HITS] == 0) c.Add(827);
  if (gGame.outs == 0 && n == 0 && now.c[IL_PLATE_APPEARANCES] == 0) c.Add(830);
  const i8 walksInRow = LineByte(pitcher, GPL_WALKS_IN_ROW);
  // The matches are exact: a run of four or more adds neither line.
  if (walksInRow == 3) c.Add(833);
  if (walksInRow == 2) c.Add(835);
  if (first && second) c.Add(third ? 806 : 837);
  // A count of 3 gives p = 4, the fewest pitches a walk can take.
  const i32 p = Batter_GetPitchCount() + 1;
  if (p == 4) c.Add(840);
  if (p == 5) c.Add(843);
  if (p == 6 && gGame.strikes % 3 == 2) c.Add(846);
  if (p >= 7) c.Add(849);
  if (FieldingTeam && FieldingTeam->pitchOut) {
    c.Add(batter && batter->record && PR_GetI8(batter->record, PR_OVERALL) >= 86 ? 852 : 855);
  }
  c.Add(858);
  for (i32 id : kWalkPreference)
    if (c.Has(id)) return id;
  return 858;
}

void CommentSel_Walk() { PlayComment(CommentSel_WalkLine(), kCategory); }
