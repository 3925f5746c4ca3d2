// The bullpen screens: sending relievers to warm up and changing pitchers
// during a game, with the dialogs that ask what to do with the reliever
// chosen and the pitcher's figures beside the lists.
#include "screens/subscreen_bullpen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "game/bullpen.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_pause.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "play/pitcher.h"
#include "roster/lineup.h"
#include "screens/ingame_pages.h"
#include "screens/listview.h"
#include "screens/stattable.h"
#include "screens/subscreen.h"
#include "season/sim.h"

namespace {

// Runs the three bullpen menus: it opens the lists, asks what to do with the reliever under the
// cursor, and carries out the answer. SubScreen_BullpenHandler passes each message on; Choose
// picks a dialog, Ask records the question in sQuestion, and QuestionAnswer later checks it
// against the lineup before warming, pulling or substituting anyone. sState holds the side and the
// pitcher to be replaced, so SubScreen_BullpenOpen has to run before the menus are used. sForced
// is set apart from it and holds the user in the menus until the pitcher has been replaced.
constexpr i32 POSITION_PITCHER = 1;
constexpr i32 POSITION_CATCHER = 2;
constexpr u32 SOUND_MASK = 2;
constexpr int DIALOG_EVENT_ANSWER = 3;
constexpr int DIALOG_EVENT_TEXT = 4;
// The dialog callbacks fill up to this many bytes of the buffer they are handed, so the dialog's
// own buffer must be at least this large.
constexpr i32 DIALOG_TEXT_BYTES = 256;
constexpr i32 CAUSE_CANNOT_GO_ON = 2;
constexpr i32 PITCH_TYPES = 17;

// ---- Texts ----
constexpr char TEXT_COLD_OR_WARM[] =
    "Cold substitute %s for %s? Or do you want to send him to the bullpen to warm up first?";
constexpr char TEXT_FULL_COLD[] = "The Bullpen is full. Cold substitute %s for %s?";
constexpr char TEXT_SUBSTITUTE[] = "Substitute %s for %s?";
constexpr char TEXT_REPLACE[] = "Replace %s for %s?";
constexpr char TEXT_FROM_WARMUP[] = "Substitute %s for %s? Or do you want to remove him from the bullpen?";
// The question formats receive the incoming name first and the outgoing name second. A format with
// a single %s, like this one, leaves the second argument unused, which printf allows.
constexpr char TEXT_PULL[] = "Pull %s from the Bullpen?";
constexpr char TEXT_SEND[] = "Send %s to the Bullpen?";
constexpr char TEXT_BULLPEN_FULL[] = "Your Bullpen is full.";
constexpr char TEXT_USE_PINCH_HIT[] = "Use the Pinch Hit menu to sub your pitcher.";
constexpr char TEXT_OUT_OF_GAME[] = "%s is out of the game. You need to replace him.";
constexpr char TEXT_NOT_A_PITCHER[] = "%s is not normally a pitcher. You should replace him.";

// ---- The dialogs and what their answer lines do ----
enum class Answer : u8 { NONE, WARM, STOP_WARMING, SUBSTITUTE, DOUBLE_SWITCH };

struct BullpenDialog {
  u16 dialog;
  Answer lines[4];  // line 0 always leaves everything as it was
};
constexpr BullpenDialog kDialogs[] = {
    {SYM_PitchPullFromBullpen_Dialog, {Answer::NONE, Answer::STOP_WARMING}},
    {SYM_PitchBullpenOnlyVerify_Dialog, {Answer::NONE, Answer::WARM}},
    {SYM_PitchBullpenVerify_Dialog, {Answer::NONE, Answer::WARM, Answer::SUBSTITUTE, Answer::DOUBLE_SWITCH}},
    {SYM_PitchBullpenVerifyDH_Dialog, {Answer::NONE, Answer::WARM, Answer::SUBSTITUTE}},
    {SYM_PitchSubBullpenFull_Dialog, {Answer::NONE, Answer::SUBSTITUTE, Answer::DOUBLE_SWITCH}},
    {SYM_PitchSubBullpenFullDH_Dialog, {Answer::NONE, Answer::SUBSTITUTE}},
    {SYM_PitchSubBullpenFromWarmup_Dialog,
     {Answer::NONE, Answer::SUBSTITUTE, Answer::DOUBLE_SWITCH, Answer::STOP_WARMING}},
    {SYM_PitchSubBullpenFromWarmupDH_Dialog, {Answer::NONE, Answer::SUBSTITUTE, Answer::STOP_WARMING}},
};

// The bullpen's substitution state and forced change: zeroed by the
// opening (the forced change excepted); in memory only.
BullpenSubState sState{};
// Kept through SubScreen_BullpenOpen, so a change demanded before the menus open is still in force
// when they do.
BullpenForcedChange sForced{};
// Holds Back or Advance from the press until EndOfScreen, which uses it to decide about the pause
// and then clears it.
u16 sLastButton = 0;

// The question on screen: its dialog, its text format, the menu it was
// asked on and the players it names, checked again when it is answered.
struct Question {
  const BullpenDialog* dialog;
  const char* format;
  u16 menu;
  PlayerRecord* outgoing;
  PlayerRecord* incoming;
  // Noted when the question is asked; the substitution goes to this position, and the check before
  // it expects the outgoing player still there.
  i32 outgoingPosition;
};
// A null dialog means that no question is open, and QuestionAnswer then ignores whatever event
// arrives.
Question sQuestion{};
// Outlives ShowNotice because the dialog fetches the text through NoticeAnswer, not through an
// argument.
char sNoticeText[DIALOG_TEXT_BYTES];

// Marks a button as dealt with. Returning null instead lets the menu take its own action, which
// Back relies on for going back.
void* Consume() { return Screen_ReplyInt(-1); }

// The simulation flag is inverted here: no active play-by-play simulation means that the game is
// being played.
bool PlayedGame() { return Sim_IsPlayByPlayActive() == 0; }
i32 Side() { return sState.side; }
bool SideIsBatting() { return HUD_GetBattingSide() == Side(); }
i32 IdOf(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : 0; }

const char* NameOf(const PlayerRecord* r, char* out, i32 capacity) {
  out[0] = 0;
  if (r) PosText_CleanName(out, capacity, PR_GetText(r, PR_NAME), 24);
  return out;
}

// The cursor list: list 1 on BullPen2_Menu, else list 0.
i32 CursorList(u16 menu) { return menu == SYM_BullPen2_Menu ? 1 : 0; }
// The lists hand out read-only bytes that are really player records. The result can be null, so
// Choose tests it before asking anything.
PlayerRecord* CursorItem(u16 menu) {
  const i32 list = CursorList(menu);
  return reinterpret_cast<PlayerRecord*>(const_cast<u8*>(ListView_GetItem(list, ListView_GetCursorRow(list))));
}

// ---- Notices ----
int NoticeAnswer(int event, int, char* text) {
  if (event == DIALOG_EVENT_TEXT && text) {
    std::memcpy(text, sNoticeText, DIALOG_TEXT_BYTES);
    text[DIALOG_TEXT_BYTES - 1] = 0;
  }
  return 0;
}
// The text has to be complete before the dialog is shown, since the callback only copies it.
void ShowNotice(u16 dialog, const char* format, const PlayerRecord* player) {
  char name[32];
  // The name goes in as an argument: a '%' in it is shown, not read.
  std::snprintf(sNoticeText, sizeof sNoticeText, format, NameOf(player, name, sizeof name));
  DMV_ShowDialog(dialog, SYM_dialog_choice, NoticeAnswer);
}
void ShowCustom(const char* text) { DMV_ShowCustomTextDialog(text); }
void RefuseForced() { ShowNotice(SYM_ForceSub_Dialog, TEXT_OUT_OF_GAME, sForced.pitcher); }

// ---- The lists ----
void OpenLists(u16 menu) {
  // Both lists are opened whichever menu is entered, so SwitchList can count the rows of list 1
  // before going there. Only BullPen3_Menu gives list 0 a different kind.
  const u16 kind0 = menu == SYM_BullPen3_Menu ? SYM_BullPen3_Menu : SYM_BullPen_Menu;
  ListView_OpenStatList(0, kind0, 1);
  ListView_SetTeam(0, sState.team);
  ListView_SetContextRecord(0, sState.outgoing);
  ListView_SetView(0, Side());
  ListView_OpenStatList(1, SYM_BullPen2_Menu, 1);
  ListView_SetTeam(1, sState.team);
  ListView_SetView(1, Side());
  sState.bullpenList = CursorList(menu);
}

// Both lists counted again after a reliever moved between them; list 0
// back at its first row.
void RefreshLists() {
  ListView_SetView(0, Side());
  ListView_SetView(1, Side());
  ListView_SetTopRow(0, 0);
  ListView_SetCursorRow(0, 0);
  // The cursor of list 1 moves only if its row has gone: with the cursor on row 1 of two, pulling
  // one pitcher leaves one row, and the cursor returns to 0.
  if (ListView_GetCursorRow(1) >= ListView_GetRowCount(1)) ListView_SetCursorRow(1, 0);
}

// ---- Answers ----
// The players the question named are still where they were: the outgoing
// one at his position, the incoming one out of the lineup.
bool QuestionStillHolds() {
  // The lineup can change between question and answer, so both players are looked up again. A
  // question without an outgoing player fails here as well, and its answer then does nothing.
  const i32 side = Side();
  if (!sQuestion.incoming || Lineup_GetPositionOfPlayer(side, sQuestion.incoming) != 0) return false;
  return sQuestion.outgoing && Lineup_GetPlayerFromPosition(side, sQuestion.outgoingPosition) == sQuestion.outgoing;
}

void StartWarming(PlayerRecord* reliever) {
  Bullpen_StartWarmup(Side(), IdOf(reliever));
  RefreshLists();
}

void StopWarming(PlayerRecord* reliever) {
  // Takes the id first and the side second, the reverse of Bullpen_StartWarmup. Both are plain
  // integers, so a mix-up would compile.
  Bullpen_StopWarmup(IdOf(reliever), Side());
  RefreshLists();
}

// The reliever takes the pitcher's place; the pair goes in the side's
// substitution log when the pitcher could not go on.
void SubstituteNow() {
  const i32 side = Side();
  PlayerRecord* incoming = sQuestion.incoming;
  Lineup_SetPlayerAtPosition(side, sQuestion.outgoingPosition, incoming);
  // Has to come before SubScreen_ForcedPitcherReplaced, which ends the forced change that this
  // test reads.
  if (sForced.pitcher && sForced.cause == CAUSE_CANNOT_GO_ON) Lineup_LogSubstitution(side, sQuestion.outgoing, incoming);
  ListView_ClearMarks(0);
  ListView_ClearMarks(1);
  SubScreen_ForcedPitcherReplaced();  // both records of the pitcher to replace
  sState.incoming = nullptr;
  // Read back from the lineup rather than assumed to be the incoming player, because the position
  // filled above is the one the outgoing player held.
  PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, POSITION_PITCHER);
  sState.outgoing = sState.chosen = pitcher;
  ListView_SetContextRecord(0, pitcher);
  RefreshLists();
}

void ClosePause() {
  // The test lets Back, Advance, EndOfScreen and a finished replacement all call this without
  // knowing whether the pause is still open.
  if (HUD_IsGamePaused()) HUD_ClosePauseMenu();
}

// BullPen3_Menu's replacement finishes the substitution: an incoming
// pitcher who had to come in counts as warm; the pause closes (the
// simulated game goes back).
void FinishReplacement(bool hadToReplace, const PlayerRecord* incoming) {
  // The flag is passed in because the forced change has already been cleared by the time this
  // runs.
  if (hadToReplace) Bullpen_SetWarmedUp(IdOf(incoming), Side());
  sState.incoming = nullptr;
  if (PlayedGame()) {
    ClosePause();
  } else {
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
}

int QuestionAnswer(int event, int value, char* text) {
  // Once a question has been answered, further events for it stop here.
  if (!sQuestion.dialog) return 0;
  if (event == DIALOG_EVENT_TEXT && text) {
    char in[32], out[32];
    std::snprintf(text, DIALOG_TEXT_BYTES, sQuestion.format, NameOf(sQuestion.incoming, in, sizeof in),
                  NameOf(sQuestion.outgoing, out, sizeof out));
    return 0;
  }
  if (event != DIALOG_EVENT_ANSWER) return 0;
  // An answer outside the four lines counts as NONE, which also keeps the index within the array.
  const Answer answer = value >= 0 && value < 4 ? sQuestion.dialog->lines[value] : Answer::NONE;
  const u16 menu = sQuestion.menu;
  // Closed before anything is carried out, so a repeated answer cannot substitute twice. The
  // players and the position stay in sQuestion, since the steps below still need them.
  sQuestion.dialog = nullptr;
  if (answer == Answer::NONE) {
    if (menu == SYM_BullPen3_Menu) sState.incoming = nullptr;
    return 0;
  }
  // An outdated question is dropped without a notice, and the lineup and the bullpen stay as they
  // are.
  if (!QuestionStillHolds()) return 0;
  switch (answer) {
    case Answer::WARM: StartWarming(sQuestion.incoming); break;
    case Answer::STOP_WARMING:
      StopWarming(sQuestion.incoming);
      if (menu != SYM_BullPen_Menu) Screen_GotoMenu(nullptr, SYM_BullPen_Menu);
      break;
    case Answer::SUBSTITUTE: {
      // Must be read before SubstituteNow, which clears the forced change; FinishReplacement needs
      // to know whether there was one.
      const bool hadToReplace = sForced.pitcher != nullptr;
      PlayerRecord* incoming = sQuestion.incoming;
      SubstituteNow();
      if (menu == SYM_BullPen3_Menu) {
        FinishReplacement(hadToReplace, incoming);
      } else if (menu == SYM_BullPen2_Menu) {
        Screen_GotoMenu(nullptr, SYM_BullPen_Menu);
      }
      break;
    }
    case Answer::DOUBLE_SWITCH:
      // The double switch places the reliever chosen here.
      sState.incoming = sQuestion.incoming;
      SubScreen_StartDoubleSwitch(sQuestion.incoming);
      break;
    // Already handled by the early return above; the case is here so that the switch names each
    // Answer.
    case Answer::NONE: break;
  }
  return 0;
}

const BullpenDialog* DialogOf(u16 symbol, bool designatedHitterVariant) {
  // The DH variant of a dialog follows it in the table, except for the two
  // dialogs that have none.
  for (const BullpenDialog& d : kDialogs) {
    if (d.dialog != symbol) continue;
    const bool hasVariant = symbol != SYM_PitchPullFromBullpen_Dialog && symbol != SYM_PitchBullpenOnlyVerify_Dialog;
    // Stepping to the next entry stays inside the table because each base dialog with a variant is
    // directly followed by it.
    return designatedHitterVariant && hasVariant ? &d + 1 : &d;
  }
  return nullptr;
}

void Ask(u16 menu, u16 symbol, const char* format, PlayerRecord* incoming) {
  // The symbol must be a base dialog listed in kDialogs, because the entry found is used directly
  // below. The variant without a double switch is chosen whenever that move is impossible, so a
  // short bench leads to it as well as a designated hitter.
  sQuestion.dialog = DialogOf(symbol, SubScreen_CanDoubleSwitch() == 0);
  sQuestion.format = format;
  sQuestion.menu = menu;
  sQuestion.incoming = incoming;
  sQuestion.outgoing = sState.outgoing;
  // The question is filled in completely before the dialog is shown, as the callback builds its
  // text and its answer from it.
  sQuestion.outgoingPosition = Lineup_GetPositionOfPlayer(Side(), sState.outgoing);
  DMV_ShowDialog(sQuestion.dialog->dialog, SYM_dialog_choice, QuestionAnswer);
}

// The branches go by urgency: a forced change comes first, then a played game with the side at
// bat, and only then the ordinary choice by menu. The lineup is not touched here; that waits for
// the answer.
void* Choose(u16 menu) {
  PlayerRecord* incoming = CursorItem(menu);
  if (!incoming) return Consume();
  sState.incoming = incoming;
  const i32 side = Side();
  const bool mustReplace = sForced.pitcher != nullptr;
  // A forced change uses the dialog without a warm-up line, even when the bullpen has room, so the
  // only ways on are to substitute, to double switch or to decline.
  if (mustReplace) {
    Ask(menu, SYM_PitchSubBullpenFull_Dialog, TEXT_SUBSTITUTE, incoming);
  } else if (PlayedGame() && SideIsBatting()) {
    // Warming up during the side's own turn at bat; no change of pitcher.
    if (menu == SYM_BullPen2_Menu) {
      Ask(menu, SYM_PitchPullFromBullpen_Dialog, TEXT_PULL, incoming);
    } else if (menu == SYM_BullPen_Menu) {
      // Warming needs a free slot. When there is none, a plain notice replaces the question and
      // nothing is recorded for an answer.
      if (Bullpen_HasFreeWarmingSlot(side))
        Ask(menu, SYM_PitchBullpenOnlyVerify_Dialog, TEXT_SEND, incoming);
      else
        ShowCustom(TEXT_BULLPEN_FULL);
    } else {
      ShowCustom(TEXT_USE_PINCH_HIT);
    }
  } else if (menu == SYM_BullPen_Menu) {
    // With no free slot the question changes to the form without the warming answer, so a cold
    // substitution can still be chosen.
    if (Bullpen_HasFreeWarmingSlot(side))
      Ask(menu, SYM_PitchBullpenVerify_Dialog, TEXT_COLD_OR_WARM, incoming);
    else
      Ask(menu, SYM_PitchSubBullpenFull_Dialog, TEXT_FULL_COLD, incoming);
  } else if (menu == SYM_BullPen3_Menu) {
    Ask(menu, SYM_PitchSubBullpenFull_Dialog, TEXT_REPLACE, incoming);
  } else {
    // Only BullPen2_Menu gets this far, so the reliever is already warming and the dialog can also
    // offer to pull him.
    Ask(menu, SYM_PitchSubBullpenFromWarmup_Dialog, TEXT_FROM_WARMUP, incoming);
  }
  return Consume();
}

// ---- Entering and leaving ----
void Enter(u16 menu) {
  PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(Side(), POSITION_PITCHER);
  // Read again at each entry, so a change made on another screen is picked up before a new
  // question names the outgoing pitcher.
  sState.outgoing = sState.chosen = pitcher;
  OpenLists(menu);
  // This notice is only advice and takes the place of the forced-change one when both apply. It is
  // held back while the side bats.
  if (pitcher && !PR_IsPitcher(pitcher) && !SideIsBatting()) {
    ShowNotice(SYM_ForceSub_Dialog, TEXT_NOT_A_PITCHER, pitcher);
  } else if (sForced.pitcher) {
    RefuseForced();
  }
  Shell_SetMenuSoundMask(SOUND_MASK);
}

bool IsHudMenu(i32 menu) {
  return menu == SYM_HUD_Menu || menu == SYM_HUD_MenuR || menu == SYM_HUD_MenuL || menu == SYM_HUD_BannerL;
}

void* Back() {
  sLastButton = SYM_BackButton;
  // A pending forced change comes before every other way out: the notice is shown again and the
  // button is used up, so the menu stays.
  if (sForced.pitcher) {
    RefuseForced();
    return Consume();
  }
  if (HUD_CloseIfRequested()) return Consume();
  // In a simulated game there is no pause to close: the menu goes back.
  if (SubScreen_IsLineupChanged() && PlayedGame()) {
    ClosePause();
    return Consume();
  }
  return nullptr;  // the menu goes back
}

void* Advance() {
  sLastButton = SYM_advanceButton;
  // In a simulated game this button is used up without doing anything, as there is no pause to
  // close.
  if (!PlayedGame()) return Consume();
  if (sForced.pitcher) {
    RefuseForced();
    return Consume();
  }
  ClosePause();
  return Consume();
}

void* SwitchList(u16 menu) {
  if (menu == SYM_BullPen2_Menu) {
    sState.bullpenList = 0;
    Screen_GotoMenu(nullptr, SYM_BullPen_Menu);
  } else if (menu == SYM_BullPen_Menu && ListView_GetRowCount(1) > 0) {
    sState.bullpenList = 1;
    Screen_GotoMenu(nullptr, SYM_BullPen2_Menu);
  }
  return Consume();
}

void EndOfScreen() {
  // The pause closes when the menu stack leads back to a HUD menu. Otherwise it takes a played
  // game and either the advance button or a changed lineup, so plain browsing leaves the pause
  // open.
  if (IsHudMenu(Screen_GetMenuStackEntry(-1))) {
    ClosePause();
  } else if (PlayedGame() && (sLastButton == SYM_advanceButton || SubScreen_IsLineupChanged())) {
    ClosePause();
  }
  // Cleared so that a button from this visit does not close the pause at the end of the next one.
  sLastButton = 0;
}

// ---- Displays ----
char sFieldText[LIST_TEXT_BYTES];

// The floor of 1 applies to both the bar and the printed figure, so a pitcher without stamina
// shows 1 in both.
i32 Stamina(const PlayerRecord* r) { return std::max(1, StatsDB_GetPlayerField(r, StatField::STAMINA)); }

void PitchName(i32 type, char* out, i32 capacity) {
  const PitchType* p = Pitcher_GetPitchType(type);
  PosText_CleanName(out, capacity, p->name, static_cast<i32>(sizeof p->name));
}

// A bar's value; -1 for an object that is no bar of these menus.
i32 BarValue(u16 object, const PlayerRecord* r) {
  // The difference between 0 and -1 matters to Display: 0 is drawn as an empty bar, while -1 means
  // the object is not ours and gets no reply.
  if (object == SYM_TeamB_Bar1) return HUD_BullpenBar(Side(), 0);
  if (object == SYM_TeamB_Bar2) return HUD_BullpenBar(Side(), 1);
  if (object == SYM_TeamA_Bar1) return r ? Stamina(r) : 0;
  constexpr u16 kPitchBars[BULLPEN_LISTED_PITCHES] = {SYM_TeamA_Bar2, SYM_TeamA_Bar3, SYM_TeamA_Bar4, SYM_TeamA_Bar5,
                                                      SYM_TeamA_Bar6};
  for (i32 k = 0; k < BULLPEN_LISTED_PITCHES; ++k) {
    if (object != kPitchBars[k]) continue;
    i32 types[BULLPEN_LISTED_PITCHES], ratings[BULLPEN_LISTED_PITCHES];
    const i32 n = r ? SubScreen_ListPitchRatings(r, types, ratings) : 0;
    // Bars follow the listed pitches, not the pitch type numbers. With three pitches listed, index
    // 3 and above show 0.
    return k < n ? ratings[k] : 0;
  }
  return -1;
}

// A figure field's text (empty without a pitcher); null for another object.
const char* FieldText(u16 object, const PlayerRecord* r) {
  if (object != SYM_StatsBotmA_Field && object != SYM_StatsBotmB_Field && object != SYM_StatsTopA_Field) return nullptr;
  // ListText writes to the same buffer, so a returned text lasts only until the next field is
  // asked for.
  sFieldText[0] = 0;
  i32 types[BULLPEN_LISTED_PITCHES], ratings[BULLPEN_LISTED_PITCHES];
  const i32 n = r ? SubScreen_ListPitchRatings(r, types, ratings) : 0;
  i32 used = 0;
  auto put = [&](const char* format, auto value) {
    const int w = std::snprintf(sFieldText + used, sizeof sFieldText - static_cast<size_t>(used), format, value);
    // snprintf reports the length it wanted, not what fitted. Holding the count at the last byte
    // keeps the remaining size from wrapping around in the next call.
    if (w > 0) used = std::min(used + w, static_cast<i32>(sizeof sFieldText) - 1);
  };
  if (!r) return sFieldText;
  switch (object) {
    case SYM_StatsBotmA_Field:
      // Stamina first, then the pitches with a blank line between them. The name field below uses
      // the same order and spacing, so each figure stands beside its name.
      put("%d", Stamina(r));
      for (i32 k = 0; k < n; ++k) put("\n\n%d", ratings[k]);
      break;
    case SYM_StatsBotmB_Field:
      put("%s", "Stamina");
      for (i32 k = 0; k < n; ++k) {
        char name[20];
        PitchName(types[k], name, sizeof name);
        put("\n\n%s", name);
      }
      break;
    case SYM_StatsTopA_Field:
      put("%1.2f", static_cast<double>(StatsDB_GetPlayerFieldFloat(r, StatField::ERA)));
      put("\n%d", PR_GetU8(r, PR_WINS));
      put("\n%d", PR_GetU8(r, PR_LOSSES));
      break;
    default: break;
  }
  return sFieldText;
}

// The lists' own edit texts: list 0's relievers, list 1's warming
// pitchers and the pitcher on the mound.
void* ListText(u16 object) {
  i32 slot = -1;
  if (object == SYM_BullPenDisp_Field || object == SYM_PitcherDisp_Field) slot = 0;
  if (object == SYM_WarmupDisp_Field) slot = 1;
  // Null tells Display that the object belongs to neither list, and it then tries the figure
  // fields.
  if (slot < 0) return nullptr;
  sFieldText[0] = 0;
  StatTable_BullpenText(sFieldText, sizeof sFieldText, ListView_GetSlot(slot), object);
  return Screen_ReplyText(sFieldText);
}

void* Display(const ScreenMessage& m) {
  // The portrait, the bars and the figures all follow the cursor of the list that belongs to the
  // menu. With no row there it is null, and the bars read 0 and the figures stay empty.
  const PlayerRecord* r = CursorItem(m.menu);
  switch (m.kind) {
    case SYM_spriteInfoRequest:
      if (m.object != SYM_PlayerPicture1_Rect) return nullptr;
      Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
      return nullptr;
    case SYM_intDataRequest: {
      const i32 value = BarValue(m.object, r);
      return value >= 0 ? Screen_ReplyInt(value) : nullptr;
    }
    case SYM_stringDataRequest: {
      if (void* list = ListText(m.object)) return list;
      const char* text = FieldText(m.object, r);
      return text ? Screen_ReplyText(text) : nullptr;
    }
    default: return nullptr;
  }
}

// One available player of the side's pool counted, up to `enough`.
i32 CountAvailable(bool pitchers, i32 enough) {
  const i32 side = Side();
  // The longest query, for position players, fills seven of the eight entries including the end
  // mark.
  StatQuery q[8];
  i32 n = 0;
  q[n++] = {StatField_Id(StatField::GAME_SIDE), side};
  q[n++] = {QUERY_NOT_YET_USED, side};
  q[n++] = {StatField_Id(StatField::INJURY_DAYS), 0};
  q[n++] = {StatField_Id(StatField::ROSTER_STATUS), 0};
  if (pitchers) {
    q[n++] = {StatField_Id(StatField::POSITION), POSITION_PITCHER};
  } else {
    q[n++] = {QUERY_POSITION_NOT, POSITION_PITCHER};
    q[n++] = {QUERY_POSITION_NOT, POSITION_CATCHER};
  }
  q[n] = {QUERY_END, 0};
  i32 count = 0;
  // Stops as soon as the wanted number is reached, so the result says whether there are enough
  // players and not how many there are.
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s && count < enough; s = StatsDB_NextMatch(s, q, 0)) ++count;
  return count;
}

}  // namespace

void SubScreen_BullpenOpen(i32 side, i32 designatedHitter, i32 extra) {
  sState = BullpenSubState{};
  // Any value other than 1 becomes side 0, so the rest of the code can rely on 0 or 1.
  sState.side = static_cast<u8>(side == 1 ? 1 : 0);
  sState.team = Lineup_GetTeam(sState.side);
  sState.designatedHitter = designatedHitter;
  sState.extra = extra;
  // Drops a question left from an earlier visit, so a late answer to it has no effect.
  sQuestion = Question{};
}

void SubScreen_SetPitcherToReplace(PlayerRecord* pitcher, i32 cause) {
  sForced.pitcher = pitcher;
  // A null pitcher ends the forced change and sets the cause to 0 whatever was passed, so the two
  // fields agree.
  sForced.cause = static_cast<u8>(pitcher ? cause : 0);
}

const BullpenSubState* SubScreen_GetBullpenState() { return &sState; }
const BullpenForcedChange* SubScreen_GetForcedPitcherChange() { return &sForced; }

int SubScreen_IsBullpenMenu(u16 menu) {
  return menu == SYM_BullPen_Menu || menu == SYM_BullPen2_Menu || menu == SYM_BullPen3_Menu ? 1 : 0;
}

int SubScreen_CanDoubleSwitch() {
  if (sState.designatedHitter != 0 || sState.extra != 0) return 0;
  // Asks for one unused healthy position player who is no catcher and for two such pitchers; with
  // a single pitcher left the move is not offered.
  return CountAvailable(false, 1) >= 1 && CountAvailable(true, 2) >= 2 ? 1 : 0;
}

i32 SubScreen_PitchRating(const PlayerRecord* pitcher, i32 type) {
  if (!pitcher || type < 0 || type >= PITCH_TYPES) return 0;
  const f32 a1 = StatsDB_GetPitchAttributeScaled(pitcher, type, 1, 0);
  const f32 a3 = StatsDB_GetPitchAttributeScaled(pitcher, type, 3, 0);
  f32 q;
  if (type == 0) {
    const f32 a4 = StatsDB_GetPitchAttributeScaled(pitcher, type, 4, 0);
    // Attribute 4 is divided by 100 before it joins the other two: 0.8, 0.7 and 90 give (0.8 + 0.7
    // + 0.9) / 3 = 0.8, a rating of 80.
    q = (a1 + a3 + a4 / 100.0f) / 3.0f;
  } else {
    q = (a1 + a3) / 2.0f;
  }
  // Rounds to the nearest whole number with halves going up: 0.5 and 0.75 average 0.625, and 62.5
  // becomes 63. The clamp keeps the result usable as a percentage bar.
  const i32 rating = static_cast<i32>(std::floor(0.5f + 100.0f * q));
  return std::clamp(rating, 0, 100);
}

i32 SubScreen_ListPitchRatings(const PlayerRecord* pitcher, i32 types[BULLPEN_LISTED_PITCHES],
                               i32 ratings[BULLPEN_LISTED_PITCHES]) {
  i32 n = 0;
  for (i32 type = 0; pitcher && type < PITCH_TYPES && n < BULLPEN_LISTED_PITCHES; ++type) {
    const i32 rating = SubScreen_PitchRating(pitcher, type);
    // Pitches rated 0 take up no entry, so the list has no gaps and runs in order of type. Entries
    // from the returned count on are not written, so callers must stop there.
    if (rating <= 0) continue;
    types[n] = type;
    ratings[n] = rating;
    ++n;
  }
  return n;
}

void* SubScreen_BullpenHandler(const ScreenMessage& m) {
  // Messages from other menus get null, which leaves them to someone else.
  if (!SubScreen_IsBullpenMenu(m.menu)) return nullptr;
  switch (m.kind) {
    // Clears the mark at the start of a visit, since Back and EndOfScreen close the pause if the
    // lineup has changed since then.
    case SYM_firstOfScreen: SubScreen_ClearLineupChanged(); return nullptr;
    case SYM_startOfScreen: Enter(m.menu); return nullptr;
    case SYM_actionButton: return Choose(m.menu);
    case SYM_XButton: return SwitchList(m.menu);
    case SYM_BackButton: return Back();
    case SYM_advanceButton: return Advance();
    case SYM_endOfScreen: EndOfScreen(); return nullptr;
    default: return Display(m);
  }
}
