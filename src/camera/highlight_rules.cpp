// The searches over the highlight log: plain searches for the next entry of
// one kind, and pair searches that match each primary entry from the
// cursor with a partner anywhere in the log.
#include <cstdlib>

#include "camera/highlight.h"
#include "game/game.h"

namespace {

enum Relation : u8 { WITHIN_240, LATER, WITHIN_90, FEWER_THAN_16, EARLIER, ANY };

struct PairSearch {
  u8 primary;
  u8 partner;
  Relation relation;
};

// By HighlightSearch.
constexpr PairSearch kPairs[] = {
    {HL_ANIM_PICK_UP, HL_OUT_AT_HOME, WITHIN_240},   {HL_ANIM_PICK_UP, HL_OUT_AT_THIRD, WITHIN_240},
    {HL_ANIM_PICK_UP, HL_OUT_AT_SECOND, WITHIN_240}, {HL_ANIM_PICK_UP, HL_OUT_AT_FIRST, WITHIN_240},
    {HL_OUT_AT_SECOND, HL_OUT_AT_FIRST, LATER},      {HL_OUT_AT_HOME, HL_OUT_AT_FIRST, LATER},
    {HL_OUT_AT_HOME, HL_ANIM_SLIDE, WITHIN_90},      {HL_OUT_AT_THIRD, HL_ANIM_SLIDE, WITHIN_90},
    {HL_OUT_AT_SECOND, HL_ANIM_SLIDE, WITHIN_90},    {HL_OUT_AT_FIRST, HL_ANIM_STRETCH, FEWER_THAN_16},
    {HL_BAT_CONTACT, HL_ANIM_LEAD_IN, EARLIER},      {HL_BAT_CONTACT, HL_HOME_RUN_CALL, LATER},
    {HL_BAT_CONTACT, HL_REMARKABLE, ANY},
};
static_assert(sizeof kPairs / sizeof kPairs[0] == HS_REMARKABLE_HIT + 1);

constexpr i32 kRemarkableLine = 1998;
constexpr i32 kRemarkableSkipBelow = 35;

bool Related(Relation relation, i32 primary, i32 partner) {
  switch (relation) {
    case WITHIN_240:
      return std::abs(partner - primary) <= 240;
    case LATER:
      return partner > primary;
    case WITHIN_90:
      return std::abs(partner - primary) <= 90;
    case FEWER_THAN_16:
      return std::abs(partner - primary) < 16;
    case EARLIER:
      return partner < primary;
    case ANY:
      return true;
  }
  return false;
}

}  // namespace

i32 Highlight_FindKind(const HighlightLog& log, u8 kind, i32* cursor, const HighlightLogEntry** found) {
  for (i32 i = *cursor < 0 ? 0 : *cursor; i < log.count; ++i) {
    if (log.entries[i].kind != kind) continue;
    *cursor = i + 1;
    if (found) *found = &log.entries[i];
    return log.entries[i].frame;
  }
  *cursor = log.count;
  return -1;
}

i32 Highlight_FindPair(const HighlightLog& log, HighlightSearch search, bool partner, i32* cursor,
                       const HighlightLogEntry** found) {
  if (search == HS_REMARKABLE_HIT &&
      Game_RandomInt("ActionReplayCutscenes", kRemarkableLine) % 100 < kRemarkableSkipBelow)
    return -1;
  const PairSearch& p = kPairs[search];
  for (i32 i = *cursor < 0 ? 0 : *cursor; i < log.count; ++i) {
    const HighlightLogEntry& primary = log.entries[i];
    if (primary.kind != p.primary) continue;
    for (i32 j = 0; j < log.count; ++j) {
      const HighlightLogEntry& other = log.entries[j];
      if (other.kind != p.partner || !Related(p.relation, primary.frame, other.frame)) continue;
      const i32 index = partner ? j : i;
      // A partner before its primary moves the cursor past the primary, so
      // a repeated search never answers the same match twice.
      *cursor = (index < i ? i : index) + 1;
      if (found) *found = &log.entries[index];
      return log.entries[index].frame;
    }
  }
  *cursor = log.count;
  return -1;
}
