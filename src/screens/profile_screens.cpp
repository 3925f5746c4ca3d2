// The user records' pages of the front end: the hub with the selected
// profile, the profiles list (create, rename, delete), the change-user
// list, the high-score tables and the batting and pitching tendency pages.
// One handler answers them all from the front end's chain; the trophy
// room's own handler has the first word on its menu.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "save/card.h"
#include "screens/profile.h"
#include "screens/profile_screens.h"
#include "screens/screen_handlers.h"
#include "screens/tendency.h"
#include "screens/trophy.h"

namespace {

constexpr i32 kMenuEffect = 5;
constexpr int kDialogEventAnswer = 3;
constexpr int kDialogEventText = 4;
// Includes the terminating zero, so a name has at most 11 characters, which the %.11s formats
// match.
constexpr i32 kNameBytes = 12;
// The name follows the two-byte id at the start of a record.
constexpr i32 kNameOffset = 2;
constexpr i32 kMaxProfiles = 10;
constexpr i32 kDescriptionWidth = 130;
constexpr i32 kHighScorePages = 6;
constexpr u16 kNameField = 321;
// Pitch kinds run from 0 to 16; -1 selects all pitches together.
constexpr i32 kLastPitchKind = 16;

constexpr char kBattingDescription[] =
    "Select a pitch on the left to view your batting tendencies against that pitch.  Select \"All\" to view your "
    "overall batting tendencies.";
constexpr char kPitchingDescription[] =
    "Select a pitch on the left to view your pitching tendencies against that pitch.  Select \"All\" to view your "
    "overall pitching tendencies.";

// The screen's state: the name the keyboard edits, whether it names a new
// profile, the profile being renamed or deleted, and whether anything was
// changed (leaving then offers the autosave).
struct ProfileScreens {
  // Filled before the keyboard opens and applied when the profiles page starts again; an empty
  // string means there is nothing to apply.
  char name[kNameBytes];
  i32 create;
  // Points into the user block, which stays in place, so it holds across the keyboard and the
  // dialog.
  u8* target;
  i32 changed;
};
ProfileScreens sScreens;

void* Consume() { return Screen_ReplyInt(-1); }
void Sound() { Shell_PlayMenuEffect(kMenuEffect); }

// The id is put together from little-endian bytes and read signed, so ids from 0x8000 up become
// negative and fail the tests for a value above 0.
i16 RecordId(const u8* record) { return static_cast<i16>(record[0] | record[1] << 8); }
char* RecordName(u8* record) { return reinterpret_cast<char*>(record + kNameOffset); }

// The destination must hold 12 bytes. Longer names are cut to 11 characters. Bytes behind the
// terminator keep their old content, which the strncmp in FindNamed does not reach.
void CopyName(char* out, const char* name) {
  const size_t n = strnlen(name, kNameBytes - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
}

// The profile records 1 to N that are in use, the target skipped when
// given: the first whose name is exactly `name`.
const u8* FindNamed(const char* name, const u8* skip) {
  const i32 count = UserRec_GetCount();
  for (i32 i = 1; i <= count; ++i) {
    const u8* r = Profile_GetUser(i);
    if (!r || r == skip || RecordId(r) <= 0) continue;
    // The comparison is case-sensitive, so "Ann" and "ANN" count as different names.
    if (std::strncmp(reinterpret_cast<const char*>(r + kNameOffset), name, kNameBytes) == 0) return r;
  }
  return nullptr;
}

// A selected-profile step with the computer left out -> 1 when it moved.
i32 StepSelected(i32 delta) {
  const i32 before = Profile_GetSelectedIndex();
  // Index 0 is a stop of the cycle, so the triggers can also select "NO USER". With no profile in
  // use the step from 0 comes back to 0, and the callers then skip the sound and any new analysis.
  Profile_SetSelectedIndex(Profile_StepUser(before, delta, 0));
  return Profile_GetSelectedIndex() != before;
}

const char* SelectedName() {
  u8* r = Profile_GetUser(Profile_GetSelectedIndex());
  return r ? RecordName(r) : "";
}

// Serves two dialog events: the text request, which names the target, and the answer, where only
// the value 1 deletes. Both read sScreens.target, so it must be set before the dialog is shown.
int DeleteAnswer(int event, int value, char* text) {
  if (event == kDialogEventText && text) {
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "Confirm delete user: %.11s?\n",
                  sScreens.target ? RecordName(sScreens.target) : "");
    return 0;
  }
  if (event == kDialogEventAnswer && value == 1 && sScreens.target) {
    sScreens.changed = 1;
    Profile_DeleteUser(sScreens.target);
  }
  return 0;
}

int NameExistsText(int event, int, char* text) {
  if (event == kDialogEventText && text) std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", PROFILE_NAME_EXISTS_TEXT);
  return 0;
}

int SelectedText(int event, int, char* text) {
  // The name is looked up when the dialog asks for its text, so the selection must be made before
  // the dialog is shown.
  if (event == kDialogEventText && text) std::snprintf(text, DIALOG_CUSTOM_TEXT, "%.11s is now selected.", SelectedName());
  return 0;
}

// The keyboard edits sScreens.name, not the record; the record changes only when Profiles copies
// the name on its next startOfScreen.
void OpenKeyboard(i32 replaceOnType) {
  Keyboard_Open(sScreens.name, kNameBytes, KEYBOARD_FILTER_ANY, Profile_ValidateNewName, replaceOnType,
                KEYBOARD_TITLE_USERNAME);
}

// ---- The hub ----

void* Hub(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: {
      const u8* first = Profile_GetUser(1);
      // Moves the selection from a built-in record to profile 1 if that one is in use; a selection
      // of 1 or more is left alone.
      if (Profile_GetSelectedIndex() < 1 && first && RecordId(first) > 0) Profile_SetSelectedIndex(1);
      return nullptr;
    }
    case SYM_startOfScreen: Shell_SetMenuSoundMask(2); return nullptr;
    case SYM_stringDataRequest: {
      if (m.object != SYM_UserName_Field) return nullptr;
      static char text[32];
      const u8* r = Profile_GetUser(Profile_GetSelectedIndex());
      text[0] = '\0';
      // Id 0 passes, so "NO USER" is shown by name, while a negative id leaves the text empty. The
      // longest text takes 15 + 11 characters and the terminator, 27 of the 32 bytes.
      if (r && RecordId(r) >= 0) std::snprintf(text, sizeof text, "Selected User: %.11s", RecordName(const_cast<u8*>(r)));
      return Screen_ReplyText(text);
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (StepSelected(m.kind == SYM_leftTrigger ? -1 : 1)) Sound();
      return nullptr;
    case SYM_advanceButton:
      if (m.argument != SYM_UserRecords_TrophyRoom_Btn) return nullptr;
      DMV_ShowDialog(SYM_Loading_Dialog, SYM_dialog_vmu, Shell_LoadingDialogAnswer);
      return Consume();
    default: return nullptr;
  }
}

// ---- Profiles: create, rename, delete ----

void* Profiles(const ScreenMessage& m) {
  switch (m.kind) {
    // Clears the typed name and the changed flag. It must not run on the way back from the
    // keyboard, or the name would be lost before startOfScreen applies it.
    case SYM_firstOfScreen: sScreens = ProfileScreens{}; return nullptr;
    case SYM_startOfScreen:
      // Coming back from the keyboard: the typed name goes to its profile.
      if (sScreens.name[0]) {
        if (sScreens.create) {
          // Cleared at once, so that a later return to the page does not create a second profile.
          // If no slot is free, the target becomes null and the typed name is dropped.
          sScreens.create = 0;
          sScreens.target = Profile_CreateUser();
        }
        if (sScreens.target) CopyName(RecordName(sScreens.target), sScreens.name);
        // Without this the next startOfScreen would write the name again.
        sScreens.name[0] = '\0';
      }
      ListView_Open(0, SYM_UR_Stats_Menu, 0);
      ListView_SetColumnHighlightSymbol(0, SYM_ColumnBack_Pix);
      Shell_SetMenuSoundMask(2);
      return nullptr;
    case SYM_advanceButton: {
      u8* item = const_cast<u8*>(ListView_GetItem(0, ListView_GetCursorRow(0)));
      if (!item) return Consume();
      if (RecordId(item) != 0) {
        CopyName(sScreens.name, RecordName(item));
        // Set before the keyboard opens, because Profile_ValidateNewName leaves the target out of
        // its search; otherwise keeping the old name would be refused as a duplicate.
        sScreens.target = item;
        sScreens.create = 0;
        OpenKeyboard(0);
        return Consume();
      }
      // The new-profile row: the first "USER%d" no profile has.
      for (i32 n = 0; n < kMaxProfiles; ++n) {
        char proposal[kNameBytes];
        std::snprintf(proposal, sizeof proposal, "USER%d", static_cast<int>(n));
        // With USER0 and USER1 taken, the proposal is USER2. When USER0 to USER9 all exist, no
        // keyboard opens.
        if (Profile_NameExists(proposal)) continue;
        CopyName(sScreens.name, proposal);
        // With no target, the typed name is compared with every profile in use.
        sScreens.target = nullptr;
        sScreens.create = 1;
        OpenKeyboard(1);
        break;
      }
      return Consume();
    }
    case SYM_XButton: {
      u8* item = const_cast<u8*>(ListView_GetItem(0, ListView_GetCursorRow(0)));
      // The new-profile row has id 0 and cannot be deleted.
      if (!item || RecordId(item) == 0) return nullptr;
      sScreens.target = item;
      DMV_ShowDialog(SYM_Custom_DeleteUserRec_Dialog, SYM_dialog_choice, DeleteAnswer);
      return nullptr;
    }
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(0, m.kind == SYM_leftButton ? -1 : 1, 1); return nullptr;
    // The offer is made only after a change. Back is consumed when SaveGame_OfferAutosave returns
    // non-zero; the startOfFrame case can then leave the page.
    case SYM_BackButton: return sScreens.changed && SaveGame_OfferAutosave() ? Consume() : nullptr;
    case SYM_startOfFrame:
      if (SaveGame_IsAutosaveOn() && SaveGame_AutosaveOffered()) Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return nullptr;
    default: return nullptr;
  }
}

// ---- Change user ----

void* ChangeUser(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      // Sorts the shared user view before the list opens, so that the rows come in name order.
      UserRec_SortAscending(kNameField);
      ListView_Open(0, SYM_Change_User_Menu, 0);
      return nullptr;
    case SYM_advanceButton: {
      const u8* item = ListView_GetItem(0, ListView_GetCursorRow(0));
      // For a profile of the file the id equals the profile index, a rule UserRec_ValidateBlock
      // enforces, so it can be stored as the selection. Without an item the selection stays as it
      // was.
      if (item) Profile_SetSelectedIndex(RecordId(item));
      DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, SelectedText);
      return Consume();
    }
    default: return nullptr;
  }
}

// ---- High scores ----

constexpr const char* kHighScorePageNames[kHighScorePages] = {
    "Most Wins", "Most Losses", "Best Winning Percentage", "Batting Champions", "Most Runs", "Home Run Leaders"};

void* HighScores(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_stringDataRequest: {
      if (m.object != SYM_StatName_Field) return nullptr;
      const i32 page = ListView_GetPage(0);
      // The names must stand in the order of the list's pages; a page outside 0 to 5 gives an
      // empty title.
      return Screen_ReplyText(page >= 0 && page < kHighScorePages ? kHighScorePageNames[page] : "");
    }
    case SYM_startOfScreen:
      ListView_Open(0, SYM_UR_Highscores_Menu, 0);
      Shell_SetMenuSoundMask(42);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: {
      // Each page sorts the profiles by its own field, largest first.
      Sound();
      ListView_StepPageInRange(0, m.kind == SYM_leftButton ? -1 : 1, kHighScorePages);
      return nullptr;
    }
    default: return nullptr;
  }
}

// ---- Tendencies ----

bool BattingPage(u16 menu) { return menu == SYM_UR_BatTendencies1_Menu || menu == SYM_UR_BatTendencies2_Menu; }

// Renews the stored analysis that the zone texts and colours read. It must follow each change of
// the selected profile or pitch kind, or the page would show the previous figures.
void Analyze(u16 menu) { Tendency_Analyze(BattingPage(menu) ? 1 : 0); }

i32 ZoneOf(u16 object, u16 first) {
  // Relies on the symbols of the zone objects being consecutive: first + 3 is zone 3. The
  // subtraction is done in 32 bits, so a symbol below first gives a negative number and -1 rather
  // than wrapping around.
  const i32 zone = static_cast<i32>(object) - first;
  return zone >= 0 && zone < PITCH_LOG_ZONES ? zone : -1;
}

const char* ZoneAverageText(i32 zone) {
  static char text[16];
  if (Tendency_GetAnalysis()->zonePlateAppearances[zone] <= 0) return "---";
  const i32 average = Tendency_GetAnalysis()->zoneAverage[zone];
  // The text always has three digits: 85 becomes "085", and a perfect 1000 is shown as "999".
  std::snprintf(text, sizeof text, "%03d", static_cast<int>(average >= 1000 ? 999 : average < 0 ? 0 : average));
  return text;
}

void* TendencyFirst(const ScreenMessage& m, u16 menu) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Stepping up from 0 selects the first profile in use, or 0 if there is none, whatever was
      // selected before. The profile and the pitch kind are set before Analyze so that the first
      // figures belong to them.
      Profile_SetSelectedIndex(Profile_StepUser(0, 1, 0));
      Tendency_SetPitchKind(-1);
      Analyze(menu);
      ListView_Open(0, menu, 0);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(10); return nullptr;
    case SYM_upButton:
    case SYM_downButton: {
      const i32 kind = Tendency_GetPitchKind();
      const bool up = m.kind == SYM_upButton;
      // The choice stops at both ends instead of wrapping: up does nothing at -1 and down does
      // nothing at 16, and neither plays the sound.
      if (up ? kind == -1 : kind >= kLastPitchKind) return nullptr;
      Tendency_SetPitchKind(kind + (up ? -1 : 1));
      Analyze(menu);
      Sound();
      return nullptr;
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (StepSelected(m.kind == SYM_leftTrigger ? -1 : 1)) {
        Analyze(menu);
        Sound();
      }
      return nullptr;
    case SYM_XButton:
      // This page is popped before its partner is entered, so the pop applies to this page and not
      // to the new one.
      Screen_PopMenuStack(nullptr);
      Screen_GotoMenu(nullptr, BattingPage(menu) ? SYM_UR_BatTendencies2_Menu : SYM_UR_PitchTendencies2_Menu);
      Sound();
      return nullptr;
    case SYM_intDataRequest:
      // Shifts -1 to 16 into 0 to 17: all pitches give 0 and kind 4 gives 5.
      return m.object == SYM_StatLineBackrnd_Pix ? Screen_ReplyInt(Tendency_GetPitchKind() + 1) : nullptr;
    case SYM_spriteInfoRequest: return m.object == SYM_PitchSelect_Highlight ? Screen_ReplyInt(0) : nullptr;
    case SYM_stringDataRequest: {
      if (m.object == SYM_User_Field) return Screen_ReplyText(SelectedName());
      if (m.object == SYM_Description_Field) {
        static char wrapped[512];
        wrapped[0] = '\0';
        StatTable_WrapText(wrapped, sizeof wrapped, BattingPage(menu) ? kBattingDescription : kPitchingDescription,
                           kDescriptionWidth);
        return Screen_ReplyText(wrapped);
      }
      const i32 zone = ZoneOf(m.object, SYM_Q1_AVG);
      return zone >= 0 ? Screen_ReplyText(ZoneAverageText(zone)) : nullptr;
    }
    case SYM_filmLoopInfoRequest: {
      const i32 zone = ZoneOf(m.object, SYM_HZ_Q1);
      if (zone < 0 || !m.reply) return nullptr;
      u8 rgba[4];
      Profile_ZoneColour(Tendency_GetAnalysis()->zonePlateAppearances[zone], Tendency_GetAnalysis()->zoneAverage[zone],
                         Tendency_GetAnalysis()->average, BattingPage(menu) ? 1 : 0, rgba);
      Flash_SetObjectColor(static_cast<FlashObjectRef*>(m.reply), rgba[0], rgba[1], rgba[2], rgba[3]);
      return m.reply;
    }
    default: return nullptr;
  }
}

void* TendencySecond(const ScreenMessage& m, u16 menu) {
  switch (m.kind) {
    // No analysis is run here: the page shows the one made by the first page, with its pitch kind,
    // until a trigger changes the profile.
    case SYM_startOfScreen:
      ListView_Open(0, SYM_UR_BatTendencies2_Menu, 0);
      ListView_Open(1, SYM_UR_BatTendencies2a_Menu, 0);
      Shell_SetMenuSoundMask(10);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      if (StepSelected(m.kind == SYM_leftTrigger ? -1 : 1)) {
        Analyze(menu);
        Sound();
      }
      return nullptr;
    case SYM_XButton:
      Screen_PopMenuStack(nullptr);
      Screen_GotoMenu(nullptr, BattingPage(menu) ? SYM_UR_BatTendencies1_Menu : SYM_UR_PitchTendencies1_Menu);
      Sound();
      return nullptr;
    case SYM_stringDataRequest: {
      if (m.object == SYM_User_Field) return Screen_ReplyText(SelectedName());
      if (m.object != SYM_StatsTopA_Field) return nullptr;
      static char cell[256];
      // The text comes from list 1, which startOfScreen opened beside list 0.
      ListView_FormatCell(cell, sizeof cell, 1, m.object);
      return Screen_ReplyText(cell);
    }
    default: return nullptr;
  }
}

}  // namespace

// No record is left out, so a profile's own current name also counts as existing.
i32 Profile_NameExists(const char* name) { return name && FindNamed(name, nullptr) ? 1 : 0; }

// Returns 1 to accept the text and 0 to refuse it after showing the message. The profile being
// renamed is left out of the search.
i32 Profile_ValidateNewName(char* text, i32) {
  if (text && FindNamed(text, sScreens.target)) {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, NameExistsText);
    DMV_PushDialogKey(SYM_AButton);
    DMV_PushDialogKey(SYM_SButton);
    return 0;
  }
  // Set for each accepted name, even one equal to the old name.
  sScreens.changed = 1;
  return 1;
}

void Profile_ZoneColour(i32 plateAppearances, i32 zoneAverage, i32 overallAverage, i32 batting, u8 rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = 66;
  rgba[3] = 60;
  if (plateAppearances <= 0) return;
  // The overall average is held within 100 to 350, so an extreme value does not push every zone to
  // one colour.
  const i32 overall = overallAverage < 100 ? 100 : overallAverage > 350 ? 350 : overallAverage;
  i32 d = zoneAverage - overall;
  // For a pitcher a low average is the good result, so the sign is turned: red marks zones that
  // are good for the user and blue the bad ones, on both pages.
  if (!batting) d = -d;
  // More plate appearances make the zone more opaque: 4 give 120, and from 13 on the value is 255.
  const i32 alpha = 60 + 15 * plateAppearances;
  rgba[3] = static_cast<u8>(alpha > 255 ? 255 : alpha);
  if (d == 0) return;
  // The colour reaches full strength at a difference of 25 points. Batting 290 in a zone against
  // 280 overall gives 10 * 255 / 25 = 102, so red is 102 and blue 0. A difference of 0 has already
  // returned with the grey.
  const i32 strength = (d > 0 ? d : -d) * 255 / 25;
  const u8 c = static_cast<u8>(strength > 255 ? 255 : strength);
  rgba[0] = d > 0 ? c : 0;
  rgba[1] = 0;
  rgba[2] = d > 0 ? 0 : c;
}

const char* Profile_GetNameBuffer() { return sScreens.name; }
// The flag stays set until the profiles page gets its next firstOfScreen.
i32 Profile_HasUnsavedChanges() { return sScreens.changed; }

// Sends the message to the handler of its menu. The batting and pitching pages share two handlers,
// which get the menu symbol to tell them apart; other menus give null.
void* Profile_ScreenHandler(const ScreenMessage& m) {
  const u16 menu = m.menu;
  switch (menu) {
    case SYM_User_Stats: return Hub(m);
    case SYM_UR_Stats_Menu: return Profiles(m);
    case SYM_Change_User_Menu: return ChangeUser(m);
    case SYM_UR_Highscores_Menu: return HighScores(m);
    case SYM_UR_BatTendencies1_Menu:
    case SYM_UR_PitchTendencies1_Menu: return TendencyFirst(m, menu);
    case SYM_UR_BatTendencies2_Menu:
    case SYM_UR_PitchTendencies2_Menu: return TendencySecond(m, menu);
    case SYM_UR_TrophyRoom_Menu: return TrophyRoom_MenuHandler(m);
    default: return nullptr;
  }
}
