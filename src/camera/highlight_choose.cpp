// The automatic choice of the action replay: after a play, the first of the
// ordered situation rules whose moments the recording holds with enough
// frames around them; after a home run, the lead-in, the last contact and
// the call.
#include "camera/camera.h"
#include "camera/highlight.h"
#include "camera/replay.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "play/roles.h"

namespace {

// Matches the log against the rule table and turns a match into script marks and one start
// request. FirstPassing steps through a search with a cursor and keeps a moment only if the
// recorder's frame range covers the roll frames its tests ask for. Mark then copies the entry into
// the script state shared with highlight.cpp, where the pending replay is also kept. The home run
// path skips the table and walks the pair searches itself.
constexpr u32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 KIND_HOME_RUN = 12;
constexpr i32 NONE = -1;

// Bit flags: PRE asks for enough recording before the moment, POST for enough after it.
enum Tests : u8 { PRE = 1, POST = 2, BOTH = 3 };

// A search of the log: the next entry of a kind, or a pair search's
// primary or partner.
struct Search {
  bool pair;
  u8 what;  // kind, or HighlightSearch
  bool partner;
  u8 tests;
};

struct Rule {
  Search a;
  Search b;  // tests 0: the rule has one search
  i8 markA, anchorA;
  // Passes on the entry's character as well; in the log only HL_ANIM_PICK_UP entries set one.
  bool followA;
  i8 markB;
  u8 idLo, idHi;
  // The replay kind, which selects the roll lengths, not the HL_ kind searched for: the first rule
  // looks for HL_ANIM_BLOCK, 7, but carries 6 and so needs 30 frames before and 100 after.
  u8 kind;
};

constexpr Search Kind(u8 kind, u8 tests) { return Search{false, kind, false, tests}; }
constexpr Search Primary(HighlightSearch s, u8 tests) { return Search{true, s, false, tests}; }
constexpr Search Partner(HighlightSearch s, u8 tests) { return Search{true, s, true, tests}; }
constexpr Search kNoSearch{false, 0, false, 0};

// Tried in order; the first that succeeds makes its replay pending.
constexpr Rule kRules[] = {
    {Kind(HL_ANIM_BLOCK, BOTH), kNoSearch, 5, NONE, false, NONE, 12, 12, 6},
    {Primary(HS_DOUBLE_PLAY_HOME, PRE), Partner(HS_DOUBLE_PLAY_HOME, POST), 4, NONE, false, 1, 13, 13, 1},
    {Primary(HS_PICKUP_OUT_HOME, PRE), Partner(HS_PICKUP_OUT_HOME, POST), 7, 5, true, 4, 10, 10, 11},
    {Primary(HS_DOUBLE_PLAY_SECOND, PRE), Partner(HS_DOUBLE_PLAY_SECOND, POST), 2, 14, false, 1, 14, 14, 0},
    {Primary(HS_PICKUP_OUT_FIRST, PRE), Partner(HS_PICKUP_OUT_FIRST, POST), 7, 5, true, 1, 7, 7, 8},
    {Primary(HS_CLOSE_HOME, BOTH), kNoSearch, 4, NONE, false, NONE, 6, 6, 5},
    {Primary(HS_BANG_BANG_FIRST, BOTH), kNoSearch, 1, NONE, false, NONE, 3, 5, 2},
    {Kind(HL_CATCH, BOTH), kNoSearch, 0, 6, false, NONE, 24, 26, 7},
    {Primary(HS_PICKUP_OUT_SECOND, PRE), Partner(HS_PICKUP_OUT_SECOND, POST), 7, 5, true, 2, 9, 9, 10},
    {Primary(HS_CLOSE_SECOND, BOTH), kNoSearch, 2, 14, false, NONE, 2, 2, 3},
    {Primary(HS_PICKUP_OUT_THIRD, PRE), Partner(HS_PICKUP_OUT_THIRD, POST), 7, 5, true, 3, 9, 9, 10},
    {Primary(HS_CLOSE_THIRD, BOTH), kNoSearch, 3, 15, false, NONE, 1, 1, 4},
    {Kind(HL_CATCH_177, BOTH), kNoSearch, 13, 9, false, NONE, 32, 32, 17},
    {Kind(HL_CATCH_WALL, BOTH), kNoSearch, 12, 10, false, NONE, 29, 29, 16},
    {Kind(HL_CATCH_147, BOTH), kNoSearch, 14, 11, false, NONE, 31, 31, 18},
    {Kind(HL_ANIM_REACTION, BOTH), kNoSearch, 17, NONE, false, NONE, 33, 33, 19},
    {Primary(HS_REMARKABLE_HIT, PRE), kNoSearch, 10, NONE, false, NONE, 27, 28, 15},
    {Kind(HL_BAT_BROKE, PRE), kNoSearch, 10, NONE, false, NONE, 43, 44, 21},
    {Kind(HL_ANIM_WALL_LEAP, BOTH), kNoSearch, 6, 4, false, NONE, 11, 11, 14},
};

// Strict: with a recording that starts at frame 100 and a pre-roll of 30, frame 131 passes and 130
// fails.
bool PassesPre(i32 frame, i32 kind) { return Replay_GetFirstFrame() < frame - ActionReplay_GetPreRoll(kind); }
bool PassesPost(i32 frame, i32 kind) { return frame + ActionReplay_GetPostRoll(kind) < Replay_GetLastFrame(); }

bool Passes(i32 frame, u8 tests, i32 kind) {
  if ((tests & PRE) && !PassesPre(frame, kind)) return false;
  if ((tests & POST) && !PassesPost(frame, kind)) return false;
  return true;
}

i32 Next(const HighlightLog& log, const Search& search, i32* cursor, const HighlightLogEntry** found) {
  if (search.pair) return Highlight_FindPair(log, static_cast<HighlightSearch>(search.what), search.partner, cursor, found);
  return Highlight_FindKind(log, search.what, cursor, found);
}

// The first match of the search that passes its tests (null: none).
const HighlightLogEntry* FirstPassing(const HighlightLog& log, const Search& search, i32 kind) {
  i32 cursor = 0;
  const HighlightLogEntry* found = nullptr;
  // A moment too close to an end of the recording is skipped and a later match may still win; the
  // cursor carries the place in the log from call to call.
  for (i32 frame = Next(log, search, &cursor, &found); frame != -1; frame = Next(log, search, &cursor, &found))
    if (Passes(frame, search.tests, kind)) return found;
  return nullptr;
}

void Mark(ReplayScriptState* state, i32 mark, i32 anchor, bool follow, const HighlightLogEntry& e) {
  // A mark or anchor of -1 is skipped, so nothing is written for it.
  if (mark >= 0) state->marks[mark] = e.frame;
  if (anchor >= 0)
    for (int i = 0; i < 3; ++i) state->anchors[anchor][i] = e.position[i];
  if (follow) state->followed = e.character;
}

bool IsZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }

}  // namespace

void ActionReplay_ChooseReplayAfterPlay() {
  if (Game_ShouldSkipPresentation() == 1 || IsZivAzuz()) return;
  // A replay already pending is kept; the home run choice below has no such check and can replace
  // it.
  if (ActionReplay_IsPending()) return;
  const HighlightLog& log = *ActionReplay_GetLog();
  ReplayScriptState* state = ActionReplay_GetScriptState();
  for (size_t n = 0; n < sizeof kRules / sizeof kRules[0]; ++n) {
    const Rule& rule = kRules[n];
    const HighlightLogEntry* a = FirstPassing(log, rule.a, rule.kind);
    if (!a) continue;
    const HighlightLogEntry* b = nullptr;
    if (rule.b.tests != 0) {
      b = FirstPassing(log, rule.b, rule.kind);
      // Both searches must succeed before a mark is written, so a rule that fails leaves the
      // script state untouched.
      if (!b) continue;
    }
    Mark(state, rule.markA, rule.anchorA, rule.followA, *a);
    if (b) Mark(state, rule.markB, NONE, false, *b);
    const i32 id = rule.idLo == rule.idHi ? rule.idLo : ActionReplay_RandomInRange(rule.idLo, rule.idHi);
    ActionReplay_SetRule(static_cast<i32>(n) + 1);
    ActionReplay_Start(static_cast<u8>(id), rule.kind);
    // No later rule is tried, even if the start drops the request.
    return;
  }
}

void ActionReplay_ChooseHomeRunReplay() {
  if (Game_ShouldSkipPresentation() == 1) return;
  if (HUD_IsInjuryNoticePending()) return;
  const HighlightLog& log = *ActionReplay_GetLog();
  ReplayScriptState* state = ActionReplay_GetScriptState();
  i32 cursor = 0;
  const i32 leadIn = Highlight_FindPair(log, HS_HOME_RUN_LEAD_IN, true, &cursor, nullptr);
  // Only the first lead-in found is tested, and the replay can go ahead without one.
  if (leadIn != -1 && PassesPre(leadIn, KIND_HOME_RUN)) state->marks[11] = leadIn;
  bool contact = false;
  cursor = 0;
  // There is no break: each match overwrites the mark, so the last contact wins.
  for (i32 f = Highlight_FindPair(log, HS_HOME_RUN_CONTACT, false, &cursor, nullptr); f != -1;
       f = Highlight_FindPair(log, HS_HOME_RUN_CONTACT, false, &cursor, nullptr)) {
    state->marks[10] = f;
    contact = true;
  }
  bool call = false;
  cursor = 0;
  for (i32 f = Highlight_FindPair(log, HS_HOME_RUN_CONTACT, true, &cursor, nullptr); f != -1;
       f = Highlight_FindPair(log, HS_HOME_RUN_CONTACT, true, &cursor, nullptr)) {
    // Kind 12 needs 50 frames after the call: with a last frame of 600, a call at 549 passes and
    // one at 550 is skipped. The last call that passes sets the mark.
    if (!PassesPost(f, KIND_HOME_RUN)) continue;
    state->marks[9] = f;
    call = true;
  }
  if (!(contact && call)) {
    state->homeRunReplay = 0;
    return;
  }
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  PlayerBaserunner* runner = batter ? batter->runner : nullptr;
  const bool trot = runner && runner->homeRunTrot != 0;
  // Read first, then cleared, so one trot affects one choice. The early returns above leave the
  // flag as it was.
  if (runner) runner->homeRunTrot = 0;
  const i32 id = trot ? ActionReplay_RandomInRange(16, 23) : ActionReplay_RandomInRange(35, 42);
  ActionReplay_SetRule(0);
  ActionReplay_Start(static_cast<u8>(id), KIND_HOME_RUN);
  state->homeRunReplay = 1;
}
