// Catches, hit batsmen and brush-backs: the line for a catch by kind, the
// two lines when a pitch hits the batter, and the line when the batter
// dodges a pitch far inside, by pitch kind and height.
#include <initializer_list>

#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "sound/audio_route.h"

namespace {

// Turns a finished catch, a hit batter or a dodged pitch into comment ids and hands them to
// PlayComment, or to Comment_PlayClip for raw clips. Each selector reads the live game state
// (runners, inning, last pitch kind and cell), picks an id from a table or a priority chain, and
// may leave a mark in gCommentPitchNotes. Pitch kinds are matched as bit masks, so one table row
// can serve several kinds. Comment_ListCatchIds repeats the ids the selectors can play, so a new
// id must be added in both places.
constexpr CommentCategory kCategoryCatchOut = 6;
constexpr CommentCategory kCategoryCatch = 14;
constexpr CommentCategory kCategoryPitch = 24;

// ---- Catches ----
constexpr i32 kCatchSacrifice = 6, kCatchByCatcher = 3, kCatchSecond = 2, kCatchPlain = 1;
// Runners on third, or a pair with third, or the bases loaded.
constexpr u8 kRunnersWithThird = 8 | 32 | 64 | 128;
constexpr u8 kRunnersFirstAndSecond = 4;
constexpr u8 kRunnersOneOfFirstOrSecond = 2 | 16;
// Kind-1 catches by the outfielders in field slots 6, 7 and 8.
constexpr i32 kOutfieldCatchClips[3] = {12326, 12327, 12328};
constexpr i32 kInfieldCatchClip = 12337;

// ---- Brush-backs: by pitch kind, top / middle / bottom ----
struct BrushBackRow {
  u32 kinds;  // bit per pitch kind
  i16 ids[3];
};
// Builds a row's mask at compile time: Kinds({2, 11, 12, 15}) is 4 + 2048 + 4096 + 32768 = 0x9804.
// A kind must stay below 32 to fit the mask.
constexpr u32 Kinds(std::initializer_list<i32> kinds) {
  u32 mask = 0;
  for (i32 k : kinds) mask |= 1u << k;
  return mask;
}
// Rows cover kinds 0 to 9, 11, 12, 13 and 15, each in one row, so row order does not affect the
// result. Kinds 10, 14 and 16 fall through to the next table.
constexpr BrushBackRow kBrushBacks[] = {
    {Kinds({0, 9}), {9249, 9250, 9251}},          {Kinds({1}), {9255, 9256, 9257}},
    {Kinds({2, 11, 12, 15}), {9252, 9253, 9254}}, {Kinds({3, 13}), {9272, 9273, 9274}},
    {Kinds({4}), {9269, 9270, 9271}},             {Kinds({5}), {9261, 9262, 9263}},
    {Kinds({6}), {9263, 9264, 9265}},             {Kinds({7}), {9266, 9267, 9268}},
    {Kinds({8}), {9258, 9259, 9260}},
};
static_assert(sizeof kBrushBacks / sizeof kBrushBacks[0] == 9);
// The other kinds: {pitch kinds, height class mask, line}, first match.
struct BrushBackFallback {
  u32 kinds;
  u8 height;
  i16 id;
};
constexpr BrushBackFallback kBrushBackFallback[] = {
    {Kinds({10, 14, 16}), 1, 9275},
    {Kinds({10, 14, 16}), 2, 9276},
    {Kinds({10, 14, 16}), 1, 9277},
};
static_assert(sizeof kBrushBackFallback / sizeof kBrushBackFallback[0] == 3);

// ---- Hit batsmen: the second line by the last pitch's kind ----
struct KindLine {
  u32 kinds;
  i16 id;
};
// Kinds 0 to 16 each appear in exactly one row. The search that uses this table does not stop at a
// match, so a kind listed twice would take the later row.
constexpr KindLine kHitByKind[] = {
    {Kinds({0, 8, 9}), 6665},
    {Kinds({2, 11, 12, 15}), 6666},
    {Kinds({3, 13}), 6667},
    {Kinds({5}), 6669},
    {Kinds({1, 4, 6, 7, 10, 14, 16}), 6668},
};
static_assert(sizeof kHitByKind / sizeof kHitByKind[0] == 5);

// Shifting a 32-bit value by 32 or more is undefined, so such kinds give 0, which matches no table
// row.
u32 KindBit(u32 kind) { return kind < 32 ? 1u << kind : 0u; }
u32 LastPitchKind() { return Audio_GetRoutingState()->pitchA; }

i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }

// Bases loaded, the scheduled innings reached, the bottom half, tied.
bool LateTiedBottom() {
  // Extra innings count as late too, because the test is at or past the scheduled number. Base
  // occupancy is not looked at here; the callers combine this with their own bases-loaded test.
  return gGame.inning >= ScheduledInnings() && gGame.half == 1 && Comment_BattingTeamLead() == 0;
}

}  // namespace

// The classes 1, 2 and 4 are single bits so that they can be tested against a row's height mask.
// Any cell outside 0-4 and 20-24, negative ones included, counts as 2.
i32 Comment_PitchHeightClass(i32 cell) {
  if (cell >= 0 && cell <= 4) return 1;
  if (cell >= 20 && cell <= 24) return 4;
  return 2;
}

// The catcher of the ball is recorded before the switch, so a kind with no case still updates it
// while playing nothing.
void CommentSel_Catch(Player* fielder, u32 kind) {
  gCommentPitchNotes.catchingPlayer = fielder;
  CommentPitchNotes& n = gCommentPitchNotes;
  switch (static_cast<i32>(kind)) {
    case kCatchSacrifice: {
      const u8 runners = Comment_RunnersMask();
      i32 id = 9245;
      // The tests run from the most advanced runners down: a mask of 32 gives 9248, a mask of 4
      // gives 9247, and empty bases keep 9245.
      if (runners & kRunnersWithThird) id = 9248;
      else if (runners & kRunnersFirstAndSecond) id = 9247;
      else if (runners & kRunnersOneOfFirstOrSecond) id = 9246;
      n.playNote = 5;
      PlayComment(id, kCategoryCatchOut, 0.0f);
      break;
    }
    case kCatchByCatcher:
      PlayComment(7474, kCategoryCatch);
      n.catcherCatchNote = 1;
      break;
    case kCatchSecond:
      PlayComment(7456, kCategoryCatch);
      n.secondCatchNote = 3;
      break;
    case kCatchPlain: {
      // A null fielder becomes slot -1, which fails the outfield test and takes the infield clip.
      // Slot 7 indexes entry 7 - 6 = 1, clip 12327.
      const i32 slot = fielder ? fielder->fieldSlot : -1;
      const bool outfield = slot >= FIELDSLOT_LEFT_FIELD && slot <= FIELDSLOT_RIGHT_FIELD;
      Comment_PlayClip(outfield ? kOutfieldCatchClips[slot - FIELDSLOT_LEFT_FIELD] : kInfieldCatchClip, kCategoryCatch,
                       0.0f);
      n.secondCatchNote = outfield ? 1 : 3;
      break;
    }
    default: break;
  }
}

void CommentSel_PitchHitBatter() {
  // One draw serves both lines: its parity chooses between 809 and 813, its last two digits choose
  // how the second line is found. With n at 0, a draw of 64 plays 809 and then goes by pitch kind;
  // 7 plays 813 and then goes by cell.
  const i32 r = Lib_Rand();
  const Player* pitcher = gFieldSlots.slot[FIELDSLOT_PITCHER];
  // Without a pitcher or his team the count is 0, which leads to the same lines as a pitcher who
  // has hit nobody.
  const i32 n = pitcher && pitcher->team ? Comment_PlayerLineHitBatsmen(pitcher->team->side, pitcher->record) : 0;
  gCommentPitchNotes.hitByPitchNote = 1;
  const bool loaded = Comment_BasesLoaded();

  i32 first;
  if (loaded && LateTiedBottom()) first = 7088;
  else if (n == 0) first = r % 2 == 0 ? 809 : 813;
  else if (n <= 2) first = 811;
  else first = 812;
  PlayComment(first, kCategoryPitch);

  i32 second = -1;
  const GameStatsTeam* visitors = GStats_GetTeamBlock(0);
  // The order is the priority: no visitors' plate appearance in the first inning yet, then two
  // runners, then loaded bases, then the pitcher's count. Counts 0 and 1 have no line of their own
  // here and reach the random choice.
  if (visitors && visitors->innings[0].c[IL_PLATE_APPEARANCES] == 0) {
    second = 6678;
  } else if (Comment_CountRunners() == 2) {
    second = 6679;
  } else if (loaded) {
    second = LateTiedBottom() ? 6681 : 6680;
  } else if (n == 2) {
    second = 6673;
  } else if (n == 3) {
    second = 6674;
  } else if (n >= 4) {
    second = 6675;
  } else if (r % 100 < 50) {
    const i32 cell = gLastCalledPitch;
    // These bands differ from Comment_PitchHeightClass: cell 17 is class 2 there but takes 6672
    // here, as does a negative cell.
    second = cell >= 0 && cell <= 4 ? 6670 : (cell >= 5 && cell <= 14 ? 6671 : 6672);
  } else {
    for (const KindLine& k : kHitByKind)
      if (k.kinds & KindBit(LastPitchKind())) second = k.id;
  }
  // A kind above 16 matches no row and leaves -1, so only the first line is spoken.
  if (second >= 0) PlayComment(second, kCategoryPitch);
}

void CommentSel_BrushBack() {
  // Any nonzero steal call state keeps this line silent.
  if (gCommentPitchNotes.stealCallState != 0) return;
  const u32 kind = KindBit(LastPitchKind());
  const i32 height = Comment_PitchHeightClass(gLastCalledPitch);
  for (const BrushBackRow& row : kBrushBacks)
    if (row.kinds & kind) {
      // Classes 1, 2 and 4 map to columns 0, 1 and 2. Kind 11 in cell 22 finds the third row,
      // class 4, and so plays 9254.
      PlayComment(row.ids[height == 1 ? 0 : (height == 2 ? 1 : 2)], kCategoryPitch);
      return;
    }
  // The height class is what the fallback rows' masks are matched against.
  for (const BrushBackFallback& row : kBrushBackFallback)
    if ((row.kinds & kind) && (row.height & height)) {
      PlayComment(row.id, kCategoryPitch);
      return;
    }
}

void Comment_ListCatchIds(std::vector<i32>* lines, std::vector<i32>* clips) {
  for (const BrushBackRow& row : kBrushBacks)
    for (i16 id : row.ids) lines->push_back(id);
  for (const BrushBackFallback& row : kBrushBackFallback) lines->push_back(row.id);
  for (const KindLine& row : kHitByKind) lines->push_back(row.id);
  for (i32 id : {9245, 9246, 9247, 9248, 7474, 7456, 7088, 809, 813, 811, 812, 6678, 6679, 6680, 6681, 6673, 6674, 6675,
                 6670, 6671, 6672})
    lines->push_back(id);
  for (i32 clip : kOutfieldCatchClips) clips->push_back(clip);
  clips->push_back(kInfieldCatchClip);
}
