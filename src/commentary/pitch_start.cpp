// The start of a pitch: the per-play listeners re-attached, the speech
// queue thinned, the talk topic drawn, the pitch notes reset, and the line
// a pitcher coming set may bring.
#include "commentary/pitch_start.h"

#include <algorithm>

#include "base/rand.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"
#include "sound/playstats.h"

namespace {

constexpr CommentCategory kCategoryPitcherSet = 8;
constexpr f32 kRoomForTalk = 5.0f;  // s of silence before a situation line

// ---- The announcer cue table ----
struct AnnouncerCueRule {
  // Picks what the rule looks up, tested in this order: a bit of 0x7 the batter's player id, a bit
  // of 0x31B the first byte of team block 1's team, a bit of 0x1F00 a random entry. Flags 1 and 2
  // lie in both of the first two masks and so go by the batter.
  u16 flags;
  u32 inningHalves;
  i8 low, high;  // the batting side's lead
  u8 runners;
  CueList* list;
};

// One placeholder entry per rule; since its cue is -1 as well, even a matching key reads as
// nothing found.
CueEntry sCueEntries[4][1] = {{{-1, -1}}, {{-1, -1}}, {{-1, -1}}, {{-1, -1}}};
CueList sCueLists[4] = {};
// Bits 12-31: the sixth inning and later; bits 17 and 19: the bottom of
// the eighth and of the ninth.
AnnouncerCueRule sCueRules[4] = {
    {1, 0xFFFFF000u, 0, 0, 0xFC, nullptr},
    {2, 0xFFFFF000u, 0, 0, 0xFC, nullptr},
    {8, 0xFFFFF000u, 0, 0, 0xFC, nullptr},
    {16, (1u << 17) | (1u << 19), 0, 0, 0xFC, nullptr},
};
bool sCueRulesReady = false;

// Fills in the lead range and list pointers that the table leaves at 0 and null, once only; the
// chooser calls it before reading a rule.
void PrepareCueRules() {
  if (sCueRulesReady) return;
  sCueRulesReady = true;
  for (i32 i = 0; i < 4; ++i) {
    sCueRules[i].low = -4;
    sCueRules[i].high = 3;
    sCueLists[i] = {sCueEntries[i], 1};
    // CueList_Find halves the range by key, so a list must be sorted before its first lookup.
    std::sort(sCueLists[i].entries, sCueLists[i].entries + sCueLists[i].count,
              [](const CueEntry& a, const CueEntry& b) { return CueList_CompareKeys(&a, &b) < 0; });
    sCueRules[i].list = &sCueLists[i];
  }
}

i32 BattingSide() { return gGame.half == 1 ? 1 : 0; }

// ---- The pitcher-set lines ----
constexpr i32 kCountLines[3][3] = {{4204, 4207, 4210}, {4213, 4216, 4219}, {4222, 4225, 4228}};

// Table B: -1 says nothing.
i32 SituationLine(i32 b, i32 s, bool runners, bool strike) {
  // Must come first: the tables below are indexed by b - 1.
  if (b == 0) return -1;
  if (s == 0) {
    constexpr i32 kNone[3] = {3132, 3137, 3142}, kWith[3] = {3135, 3139, 3145};
    return runners ? kWith[b - 1] : kNone[b - 1];
  }
  if (s == 1) {
    constexpr i32 kLines[3][4] = {{3148, 3151, 3153, 3154}, {3156, 3159, 3162, 3165}, {3168, 3171, 3173, 3175}};
    // Runners add 2 and a last called strike adds 1: at 2-1 with runners on after a ball,
    // kLines[1][2] gives 3162.
    return kLines[b - 1][(runners ? 2 : 0) + (strike ? 1 : 0)];
  }
  // Two strikes from here on.
  if (b == 1) return 4222;
  if (b == 2) {
    if (!runners) return strike ? 3184 : 3181;
    return strike ? -1 : 3187;
  }
  // Full count: the last call matters only with the bases empty, the outs and bases only with
  // runners on.
  if (!runners) return strike ? 3193 : 3190;
  if (gGame.outs < 2) return 3199;
  if (Comment_RunnerOnFirstOnly()) return 3202;
  if (Comment_RunnerOnSecondOnly()) return 3199;
  return 3205;
}

}  // namespace

// ---- Cue lists ----

const CueEntry* CueList_At(const CueList* list, i32 index) {
  return list && index >= 0 && index < list->count ? &list->entries[index] : nullptr;
}
// A null list counts as empty, which also keeps CueList_Find from touching its entries.
i32 CueList_Count(const CueList* list) { return list ? list->count : 0; }
// Compares rather than subtracts, so keys far apart cannot overflow.
i32 CueList_CompareKeys(const CueEntry* a, const CueEntry* b) { return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0); }
i32 CueList_Find(const CueList* list, i32 key) {
  i32 lo = 0, hi = CueList_Count(list) - 1;
  while (lo <= hi) {
    const i32 mid = lo + (hi - lo) / 2;
    const i32 k = list->entries[mid].key;
    if (k == key) return list->entries[mid].cue;
    if (k < key) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

// Takes the first rule that both fits the situation and yields a cue; a rule that fits but finds
// nothing lets the next one try.
i32 Comment_ChooseAnnouncerCue() {
  PrepareCueRules();
  const u32 halves = Comment_CurrentInningHalfMask();
  // Positive when the batting side leads: 3 runs against 5 gives -2, inside the -4 to 3 range,
  // while a lead of 4 falls outside it.
  const i32 diff = Comment_Clamp(GStats_GetTeamRuns(BattingSide()) - GStats_GetTeamRuns(1 - BattingSide()), -128, 127);
  const u8 runners = Comment_RunnersMask();
  i32 cue = -1;
  for (const AnnouncerCueRule& rule : sCueRules) {
    if (cue != -1) break;
    if (rule.flags == 0 || !(rule.inningHalves & halves) || !Comment_RangesOverlap(rule.low, rule.high, diff, diff) ||
        !(rule.runners & runners))
      continue;
    if (rule.flags & 0x7) {
      const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
      if (batter && batter->record && rule.list) cue = CueList_Find(rule.list, PR_GetI16(batter->record, PR_PLAYER_ID));
    } else if (rule.flags & 0x31B) {
      const u8* team = GStats_GetBlockTeam(GStats_GetTeamBlock(1));
      if (team && rule.list) cue = CueList_Find(rule.list, team[0]);
    } else if ((rule.flags & 0x1F00) && rule.list && rule.list->count > 0) {
      // Hands back the entry's key, not its cue; the count test above keeps the modulo from
      // dividing by zero.
      cue = rule.list->entries[Lib_Rand() % rule.list->count].key;
    }
  }
  return cue;
}

i32 Comment_GetBaseState() {
  const bool f = Comment_RunnerOnFirst(), s = Comment_RunnerOnSecond(), t = Comment_RunnerOnThird();
  if (!f && !s && !t) return 0;
  if (f && !s && !t) return 1;
  if (!f && s && !t) return 2;
  if (!f && !s && t) return 3;
  if (f && s && !t) return 4;
  if (f && !s && t) return 5;
  if (!f && s && t) return 6;
  return 7;
}

void Comment_StartPlay() {
  if (Comment_GetQueueCount() >= 2 && !(Comment_InningBattersMask() & 1)) Comment_KeepNewestQueueEntry();
  CrowdCheerListener_Instance();
  // A found cue would go to the organ's cue hook, which has nothing to do
  // with it; the shipped lists never find one.
  (void)Comment_ChooseAnnouncerCue();
  Audio_AddListener(Audio_GetListenerList(), PlayStats_Instance());
  Audio_AddListener(Audio_GetListenerList(), TagOutEventListener_Instance());
  Comment_NextTalkTopic();
}

void Comment_OnPitchStart() {
  // Has to precede the snapshot below, which writes into the notes.
  Comment_ResetPitchNotes();
  // The runner marks of a play end with it: a later runner going to the
  // same base is watched afresh.
  Comment_ClearRunnerMarks();
  CommentPitchNotes& n = gCommentPitchNotes;
  // Zeroed so that a missing team block leaves 0 runs at the start.
  InningLine sum{};
  const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide());
  if (block) GStats_SumInningLines(&sum, block, gGame.inning);
  n.runsAtStart = sum.c[IL_RUNS];
  n.baseStateAtStart = static_cast<u8>(Comment_GetBaseState());
  n.outsAtStart = gGame.outs;
  const bool occupied[3] = {Comment_RunnerOnFirst(), Comment_RunnerOnSecond(), Comment_RunnerOnThird()};
  // Relies on the three runner slots following one another in base order; an empty base is stored
  // as null.
  for (i32 b = 0; b < 3; ++b) n.runnersAtStart[b] = occupied[b] ? gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST + b] : nullptr;
  const u8 topic = gTalkTopic;
  if ((topic == 1 || topic == 4 || topic == 6 || topic == 10) && gSilenceClock > kRoomForTalk) {
    PlayCmts* cmts = PlayCmts_Instance();
    // A nonzero state[0] means a situation line has already been started, so no second one is
    // spoken until it returns to 0.
    if (cmts->state[0] == 0) {
      CommentSel_OutsSituationLine();
      Audio_AddListener(Audio_GetListenerList(), cmts);
      cmts->state[0] = 1;
    }
  }
}

void CommentSel_OnPitcherSet() {
  // Noted before the topic test, so it is set even when no line follows.
  gCommentPitchNotes.pitcherSetNote = 1;
  const u8 topic = gTalkTopic;
  if (topic != 7 && topic != 9 && topic != 11 && topic != 12) return;
  // The double modulo also brings a negative count into range: -1 balls becomes 3, and 4 balls
  // becomes 0.
  const i32 b = ((gGame.balls % 4) + 4) % 4, s = ((gGame.strikes % 3) + 3) % 3;
  if (b == 0 && s == 0) {
    PlayComment(3129, kCategoryPitcherSet);
    return;
  }
  i32 line;
  if (Lib_Rand() % 3 == 2) {
    // Indexed by strikes, then balls less one: 2-1 gives kCountLines[1][1], 4216. With no balls
    // both branches give -1, so 0-1 and 0-2 stay silent.
    line = b == 0 ? -1 : kCountLines[s][b - 1];
  } else {
    line = SituationLine(b, s, Comment_CountRunners() > 0, gLastCallWasStrike != 0);
  }
  if (line >= 0) PlayComment(line, kCategoryPitcherSet);
}
