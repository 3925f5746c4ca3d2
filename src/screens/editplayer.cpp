// The player editor's chain entry, its stats and appearance pages and the
// commit. The stats and appearance pages are option lists whose rows are
// loaded from the working copy and stored back into it as they change;
// nothing reaches the record being edited before a commit. The created
// players' list and the add-to-league screens are answered through here
// too (screens/createdplayers.h).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "anim/motion.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/settings_options.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_scene.h"
#include "league/playerrecord.h"
#include "resource/resource.h"
#include "save/savegame.h"
#include "screens/createdplayers.h"
#include "screens/editplayer.h"
#include "screens/editplayer_local.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"

namespace {

constexpr int kDialogEventAnswer = 3;
constexpr int kDialogEventText = 4;
constexpr int kDialogYes = 1;

constexpr u32 STATS_SOUND_MASK = 10;
constexpr u32 APPEARANCE_SOUND_MASK = 2;
constexpr i32 EFFECT_KEYBOARD = 6;
constexpr i32 FIRST_NAME_WIDTH = 150;  // pixels of the first-name row's text
constexpr i32 NAME_FIELD = 24;         // the record's name field, terminator included
constexpr u32 NAME_CHANGED = 318;      // set when a league player's name is edited
constexpr u32 POTENTIAL_GRADE = 246;   // 1-12, D- .. A+
constexpr u32 SELECTABLE_HEAD = 205;   // 'Y': the head row applies

// The pages' option lists: eight lines, titles at the left and values
// centred 270 pixels in, clear of the preview beside them.
constexpr OptListLayout kEditorLayout = {8, 0, 0, 0, {0, 0}, 0, 270, 1, 0};

// ---- Stats page ----

enum StatsRow : i32 {
  ROW_FIRST_NAME,
  ROW_LAST_NAME,
  ROW_POSITION,
  ROW_UNIFORM,
  ROW_THROWS,
  ROW_BATS,
  ROW_HEIGHT,
  ROW_WEIGHT,
  ROW_BUILD,
  ROW_AGE,
  ROW_POTENTIAL,
  STATS_ROWS,
};
constexpr i32 kStatsOptions[STATS_ROWS] = {
    SETOPT_EDIT_FIRST_NAME, SETOPT_EDIT_LAST_NAME, SETOPT_EDIT_POSITION, SETOPT_EDIT_UNIFORM,
    SETOPT_EDIT_THROWS,     SETOPT_EDIT_BATS,      SETOPT_EDIT_HEIGHT,   SETOPT_EDIT_WEIGHT,
    SETOPT_EDIT_BUILD,      SETOPT_EDIT_AGE,       SETOPT_EDIT_POTENTIAL,
};

constexpr char kThrowCodes[] = "LR";
constexpr char kBatCodes[] = "LRS";
constexpr char kBuildCodes[] = "SBHM";
constexpr i32 HEIGHT_BASE = 60;  // inches of the first height choice
constexpr i32 HEIGHT_CHOICES = 24;

// ---- Appearance page ----

constexpr i32 APPEARANCE_ROWS = 13;
// clang-format off
constexpr i32 kPitcherRows[APPEARANCE_ROWS] = {
    SETOPT_EDIT_STANCE, SETOPT_EDIT_WINDUP, SETOPT_EDIT_STRETCH, SETOPT_EDIT_HEAD, SETOPT_EDIT_UNDERSHIRT,
    SETOPT_EDIT_ELBOW, SETOPT_EDIT_GLOVE_STYLE, SETOPT_EDIT_BATTING_GLOVES, SETOPT_EDIT_BATTING_GLOVE_COLOR,
    SETOPT_EDIT_BAT_COLOR, SETOPT_EDIT_SOCKS, SETOPT_EDIT_HIGH_TOPS, SETOPT_EDIT_SHIN_GUARD};
constexpr i32 kCatcherRows[APPEARANCE_ROWS] = {
    SETOPT_EDIT_STANCE, SETOPT_EDIT_CATCHER_MASK, SETOPT_EDIT_HEAD, SETOPT_EDIT_UNDERSHIRT, SETOPT_EDIT_ELBOW,
    SETOPT_EDIT_BATTING_GLOVES, SETOPT_EDIT_BATTING_GLOVE_COLOR, SETOPT_EDIT_WRISTBAND_STYLE,
    SETOPT_EDIT_WRISTBAND_COLOR, SETOPT_EDIT_BAT_COLOR, SETOPT_EDIT_SOCKS, SETOPT_EDIT_HIGH_TOPS,
    SETOPT_EDIT_SHIN_GUARD};
constexpr i32 kFirstBaseRows[APPEARANCE_ROWS] = {
    SETOPT_EDIT_STANCE, SETOPT_EDIT_HEAD, SETOPT_EDIT_UNDERSHIRT, SETOPT_EDIT_BLANK, SETOPT_EDIT_ELBOW,
    SETOPT_EDIT_BATTING_GLOVES, SETOPT_EDIT_BATTING_GLOVE_COLOR, SETOPT_EDIT_WRISTBAND_STYLE,
    SETOPT_EDIT_WRISTBAND_COLOR, SETOPT_EDIT_BAT_COLOR, SETOPT_EDIT_SOCKS, SETOPT_EDIT_HIGH_TOPS,
    SETOPT_EDIT_SHIN_GUARD};
constexpr i32 kFielderRows[APPEARANCE_ROWS] = {
    SETOPT_EDIT_STANCE, SETOPT_EDIT_HEAD, SETOPT_EDIT_UNDERSHIRT, SETOPT_EDIT_ELBOW, SETOPT_EDIT_GLOVE_STYLE,
    SETOPT_EDIT_BATTING_GLOVES, SETOPT_EDIT_BATTING_GLOVE_COLOR, SETOPT_EDIT_WRISTBAND_STYLE,
    SETOPT_EDIT_WRISTBAND_COLOR, SETOPT_EDIT_BAT_COLOR, SETOPT_EDIT_SOCKS, SETOPT_EDIT_HIGH_TOPS,
    SETOPT_EDIT_SHIN_GUARD};
// clang-format on

// The appearance options stored as a letter of a code string.
struct CodedOption {
  i32 option;
  u16 offset;
  const char* codes;
};
constexpr CodedOption kCoded[] = {
    {SETOPT_EDIT_UNDERSHIRT, 140, "AB"},
    {SETOPT_EDIT_ELBOW, 93, "NY"},
    {SETOPT_EDIT_GLOVE_STYLE, 89, "ABCDEFGHIJMN"},
    {SETOPT_EDIT_BATTING_GLOVES, 91, "XLRB"},
    {SETOPT_EDIT_BATTING_GLOVE_COLOR, 92, "ABC"},
    {SETOPT_EDIT_WRISTBAND_STYLE, 154, "XBLR"},
    {SETOPT_EDIT_WRISTBAND_COLOR, 90, "ABC"},
    {SETOPT_EDIT_BAT_COLOR, 88, "ABCDEFGHIJ"},
    {SETOPT_EDIT_SOCKS, 153, "ABCD"},
    {SETOPT_EDIT_HIGH_TOPS, 94, "NY"},
    {SETOPT_EDIT_SHIN_GUARD, 189, "XY"},
    {SETOPT_EDIT_CATCHER_MASK, 95, "NY"},
};
// The style options stored as their index.
struct StyleOption {
  i32 option;
  u16 offset;
  i32 table;  // EditPlayer_ShownStyleIndex's table
  i32 count;
};
constexpr StyleOption kStyles[] = {
    {SETOPT_EDIT_STANCE, 60, 0, 124},
    {SETOPT_EDIT_WINDUP, 66, 1, 60},
    {SETOPT_EDIT_STRETCH, 139, 2, 71},
};
constexpr i32 HEAD_COUNT = RESOURCE_SELECTABLE_HEADS;

// The page rows of the two option pages: a row table ends with a row
// without a definition.
struct EditorPages {
  OptionRow stats[STATS_ROWS + 1];
  OptionRow appearance[APPEARANCE_ROWS + 1];
  const i32* appearanceOptions;  // the options of the appearance rows shown
  u16 statsMenu;                 // the stats page last started
};
// Rebuilt as each page starts; never saved.
EditorPages sPages;

EditPlayerState& State() { return *EditPlayer_GetState(); }
PlayerRecord& Work() { return State().work; }
u8* W() { return Work().bytes; }
i32 Value(i32 option) { return Options_GetValue(option); }
void Set(i32 option, i32 value) { Options_SetValue(option, static_cast<i16>(value)); }

i32 CodeIndex(const char* codes, char c) {
  const char* at = c ? std::strchr(codes, c) : nullptr;
  return at ? static_cast<i32>(at - codes) : 0;
}

bool IsEditStatsPage(u16 menu) { return menu == SYM_Rosters_EPStats_Menu; }
bool IsStatsPage(u16 menu) { return menu == SYM_Rosters_CPStats_Menu || IsEditStatsPage(menu); }
bool IsAppearancePage(u16 menu) {
  return menu == SYM_Rosters_CPAppearance_Menu || menu == SYM_Rosters_EPAppearance_Menu;
}
bool IsEditPage(u16 menu) {
  return menu == SYM_Rosters_EPStats_Menu || menu == SYM_Rosters_EPAppearance_Menu ||
         menu == SYM_Rosters_EPPitching2_Menu || menu == SYM_Rosters_EPPitching3_Menu;
}

// ---- Names ----

// At most size - 1 characters and the terminator.
void CopyName(char* out, i32 size, const char* text) {
  if (size <= 0) return;
  const std::size_t length = strnlen(text, static_cast<std::size_t>(size - 1));
  std::memcpy(out, text, length);
  out[length] = 0;
}

// The record's name split at its first blank into the two name buffers;
// an empty name reads as "New Player".
void SplitName() {
  EditPlayerState& s = State();
  char name[NAME_FIELD + 1] = {};
  std::memcpy(name, PR_GetText(&s.work, PR_NAME), NAME_FIELD);
  if (!name[0]) std::snprintf(name, sizeof name, "%s", "New Player");
  const char* blank = std::strchr(name, ' ');
  const std::size_t firstLength = blank ? static_cast<std::size_t>(blank - name) : std::strlen(name);
  name[firstLength] = 0;
  CopyName(s.firstName, EDITPLAYER_NAME_SIZE, name);
  CopyName(s.lastName, EDITPLAYER_NAME_SIZE, blank ? blank + 1 : "");
}

// The keyboard's size for one name: the name field holds both names, a
// blank and the terminator.
i32 NameLimit(const char* other) {
  return std::min<i32>(EDITPLAYER_NAME_KEYBOARD_MAX, EDITPLAYER_NAME_SIZE - static_cast<i32>(std::strlen(other)));
}

void ShowNames() {
  Options_SetNameText(SETOPT_EDIT_FIRST_NAME, StatTable_FitText(State().firstName, FIRST_NAME_WIDTH));
  Options_SetNameText(SETOPT_EDIT_LAST_NAME, State().lastName);
}

// A typed name becomes the first or the last name, held again to its limit
// (the other name may have changed since the keyboard opened), and the
// record's name is rebuilt from the two.
void ApplyTypedName(u16 menu) {
  EditPlayerState& s = State();
  const bool first = s.keyboardMode == EDITPLAYER_KEYBOARD_FIRST;
  if (!first && s.keyboardMode != EDITPLAYER_KEYBOARD_LAST) return;
  s.keyboardMode = EDITPLAYER_KEYBOARD_PENDING;
  s.keyboard[sizeof s.keyboard - 1] = 0;
  if (!s.keyboard[0]) return;
  char* target = first ? s.firstName : s.lastName;
  const i32 limit = NameLimit(first ? s.lastName : s.firstName);
  CopyName(target, limit, s.keyboard);
  char joined[NAME_FIELD] = {};
  const std::size_t firstLength = strnlen(s.firstName, NAME_FIELD - 2);
  std::memcpy(joined, s.firstName, firstLength);
  joined[firstLength] = ' ';
  CopyName(joined + firstLength + 1, static_cast<i32>(NAME_FIELD - firstLength - 1), s.lastName);
  PR_SetText(&s.work, PR_NAME, NAME_FIELD, joined);
  if (IsEditStatsPage(menu)) PR_SetI8(&s.work, NAME_CHANGED, 1);
}

void OpenNameKeyboard(i32 row) {
  EditPlayerState& s = State();
  const bool first = row == ROW_FIRST_NAME;
  const i32 limit = NameLimit(first ? s.lastName : s.firstName);
  CopyName(s.keyboard, limit, first ? s.firstName : s.lastName);
  s.keyboardMode = first ? EDITPLAYER_KEYBOARD_FIRST : EDITPLAYER_KEYBOARD_LAST;
  i32& replace = first ? s.replaceFirst : s.replaceLast;
  const i32 replaceOnType = replace;
  replace = 0;
  Keyboard_Open(s.keyboard, limit, KEYBOARD_FILTER_LETTERS, nullptr, replaceOnType, first ? 1 : 2);
  Shell_PlayMenuEffect(EFFECT_KEYBOARD);
}

// ---- Stats page rows ----

i32 ReadUniform() {
  const u8* w = W();
  const auto digit = [](u8 c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  const i32 tens = digit(w[1]);
  const i32 units = digit(w[2]);
  if (tens < 0) return 0;
  return units < 0 ? tens : tens * 10 + units;
}

void WriteUniform(i32 number) {
  u8* w = W();
  number = std::clamp(number, 0, 99);
  if (number < 10) {
    w[1] = static_cast<u8>('0' + number);
    w[2] = 0;
  } else {
    w[1] = static_cast<u8>('0' + number / 10);
    w[2] = static_cast<u8>('0' + number % 10);
  }
}

void LoadStatsRows() {
  const u8* w = W();
  ShowNames();
  Set(SETOPT_EDIT_FIRST_NAME, 0);
  Set(SETOPT_EDIT_LAST_NAME, 0);
  const i32 position = static_cast<i8>(w[PR_POSITION]);
  Set(SETOPT_EDIT_POSITION, position >= 1 && position <= 9 ? position : 2);
  Set(SETOPT_EDIT_UNIFORM, ReadUniform());
  Set(SETOPT_EDIT_THROWS, CodeIndex(kThrowCodes, static_cast<char>(w[PR_THROWS])));
  Set(SETOPT_EDIT_BATS, CodeIndex(kBatCodes, static_cast<char>(w[PR_BATS])));
  Set(SETOPT_EDIT_HEIGHT, std::clamp(static_cast<i8>(w[PR_HEIGHT]) - HEIGHT_BASE, 0, HEIGHT_CHOICES - 1));
  Set(SETOPT_EDIT_WEIGHT, std::clamp(PR_GetI16(&Work(), PR_PHYSICAL_MEASURE), 140, 300));
  Set(SETOPT_EDIT_BUILD, w[PR_BODY_TYPE] ? CodeIndex(kBuildCodes, static_cast<char>(w[PR_BODY_TYPE])) : 3);
  Set(SETOPT_EDIT_AGE, std::clamp<i32>(static_cast<i8>(w[PR_AGE]), 18, 45));
  Set(SETOPT_EDIT_POTENTIAL, std::clamp<i32>(static_cast<i8>(w[POTENTIAL_GRADE]), 1, 12));
}

// What a left or right press stores at once.
void StoreSteppedRows() {
  u8* w = W();
  WriteUniform(Value(SETOPT_EDIT_UNIFORM));
  w[PR_HEIGHT] = static_cast<u8>(HEIGHT_BASE + Value(SETOPT_EDIT_HEIGHT));
  PR_SetI16(&Work(), PR_PHYSICAL_MEASURE, Value(SETOPT_EDIT_WEIGHT));
  w[PR_BODY_TYPE] = static_cast<u8>(kBuildCodes[std::clamp<i32>(Value(SETOPT_EDIT_BUILD), 0, 3)]);
  w[PR_POSITION] = static_cast<u8>(Value(SETOPT_EDIT_POSITION));
  w[PR_THROWS] = static_cast<u8>(kThrowCodes[std::clamp<i32>(Value(SETOPT_EDIT_THROWS), 0, 1)]);
  w[PR_BATS] = static_cast<u8>(kBatCodes[std::clamp<i32>(Value(SETOPT_EDIT_BATS), 0, 2)]);
}

void StoreStatsRows() {
  StoreSteppedRows();
  W()[PR_AGE] = static_cast<u8>(Value(SETOPT_EDIT_AGE));
  W()[POTENTIAL_GRADE] = static_cast<u8>(Value(SETOPT_EDIT_POTENTIAL));
}

void OpenStatsPage() {
  for (i32 r = 0; r < STATS_ROWS; ++r) {
    sPages.stats[r] = OptionRow{};
    sPages.stats[r].definition = Options_GetDefinition(kStatsOptions[r]);
  }
  sPages.stats[STATS_ROWS] = OptionRow{};
  LoadStatsRows();
  OptList_Open(sPages.stats, &kEditorLayout);
}

// On the edit page a pitcher stays a pitcher and a position player never
// becomes one: a step onto "Pitcher" goes on past it.
void HoldPitcherRole(i32 delta) {
  const i32 before = static_cast<i8>(W()[PR_POSITION]);
  const i32 now = Value(SETOPT_EDIT_POSITION);
  if (before == 1 && now != 1) {
    Set(SETOPT_EDIT_POSITION, 1);
  } else if (before != 1 && now == 1) {
    OptList_StepValue(delta);
  }
}

int LoseChangesAnswer(int event, int value, char* text) {
  if (event == kDialogEventText && text) {
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", EDITPLAYER_LOSE_CHANGES_TEXT);
    return 0;
  }
  if (event == kDialogEventAnswer && value == kDialogYes) {
    // The edit flow's preview belongs to its stats page; the create flow's
    // to the list it returns to.
    if (IsEditStatsPage(sPages.statsMenu)) {
      State().release = 1;
      EditPlayer_StopPreview(1);
    }
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

bool WorkDiffers() {
  const EditPlayerState& s = State();
  return s.source && std::memcmp(s.source->bytes, s.work.bytes, PLAYER_RECORD_SIZE) != 0;
}

void* StatsMessage(const ScreenMessage& m) {
  EditPlayerState& s = State();
  const bool edit = IsEditStatsPage(m.menu);
  switch (m.kind) {
    case SYM_firstOfScreen:
      SplitName();
      s.keyboardMode = edit ? EDITPLAYER_KEYBOARD_NONE : EDITPLAYER_KEYBOARD_PENDING;
      return nullptr;
    case SYM_startOfScreen:
      sPages.statsMenu = m.menu;
      Shell_SetBackgroundSceneOn(0);
      ApplyTypedName(m.menu);
      OpenStatsPage();
      Shell_SetMenuSoundMask(STATS_SOUND_MASK);  // after the list, which sets its own
      if (edit) EditPlayer_StartPreview(1);
      return nullptr;
    case SYM_actionButton:
    case SYM_XButton: {  // the movie's pages hand Square on as it is
      const i32 row = OptList_GetCursorRow();
      if (row == ROW_FIRST_NAME || row == ROW_LAST_NAME) OpenNameKeyboard(row);
      return Screen_ReplyInt(-1);
    }
    case SYM_leftButton:
    case SYM_rightButton:
      if (edit && OptList_GetCursorRow() == ROW_POSITION) HoldPitcherRole(m.kind == SYM_rightButton ? +1 : -1);
      StoreSteppedRows();
      return Screen_ReplyInt(-1);
    case SYM_advanceButton: {
      ApplyTypedName(m.menu);
      StoreStatsRows();
      if (!edit && s.source) {
        const i32 oldPosition = PR_GetI8(s.source, PR_POSITION);
        const i32 newPosition = PR_GetI8(&s.work, PR_POSITION);
        if (PR_GetI8(s.source, PR_TEAM) == CREATED_TEAM_EMPTY || oldPosition != newPosition)
          EditPlayer_RandomizeProficiency(&s.work);
        PR_SetI8(&s.work, PR_TEAM, CREATED_TEAM_IN_USE);
        EditPlayer_ApplyGloveForPosition(&s.work, oldPosition, newPosition);
      }
      return nullptr;
    }
    case SYM_BackButton:
      if (WorkDiffers()) {
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, LoseChangesAnswer);
        return Screen_ReplyInt(-1);
      }
      s.release = 1;
      return nullptr;
    case SYM_endOfScreen:
      if (edit && s.release) {
        EditPlayer_StopPreview(1);
        s.release = 0;
      }
      return nullptr;
    default: return nullptr;
  }
}

// ---- Appearance page ----

const i32* AppearanceOptions() {
  switch (PR_GetI8(&Work(), PR_POSITION)) {
    case 1: return kPitcherRows;
    case 2: return kCatcherRows;
    case 3: return kFirstBaseRows;
    default: return kFielderRows;
  }
}

i32 ChoiceCount(i32 option) {
  const OptionDef* d = Options_GetDefinition(option);
  i32 n = 0;
  if (d && d->values && d->values->names)
    while (d->values->names[n]) ++n;
  return n;
}

void LoadAppearanceRow(i32 option) {
  const u8* w = W();
  for (const StyleOption& o : kStyles)
    if (o.option == option) {
      Set(option, EditPlayer_ShownStyleIndex(o.table, std::min<i32>(w[o.offset], o.count - 1)));
      return;
    }
  for (const CodedOption& o : kCoded)
    if (o.option == option) {
      // A letter the list does not offer (a catcher's or first baseman's
      // glove on another player) shows as the first choice.
      const i32 index = EditPlayer_ReadCode(o.codes, static_cast<char>(w[o.offset]));
      Set(option, index >= 0 && index < ChoiceCount(option) ? index : 0);
      return;
    }
  if (option == SETOPT_EDIT_HEAD) Set(option, std::clamp(PR_GetI16(&Work(), PR_HEAD_INDEX), 0, HEAD_COUNT - 1));
}

void StoreAppearanceRow(i32 option) {
  u8* w = W();
  for (const StyleOption& o : kStyles)
    if (o.option == option) {
      w[o.offset] = static_cast<u8>(Value(option));
      return;
    }
  for (const CodedOption& o : kCoded)
    if (o.option == option) {
      const i32 index = Value(option);
      if (index >= 0 && index < static_cast<i32>(std::strlen(o.codes))) w[o.offset] = static_cast<u8>(o.codes[index]);
      return;
    }
  if (option == SETOPT_EDIT_HEAD && w[SELECTABLE_HEAD] == 'Y') {
    // The chosen head brings its own skin letter.
    PR_SetI16(&Work(), PR_HEAD_INDEX, Value(option));
    if (const SelectableHead* head = Resource_GetSelectableHead(Value(option)))
      w[PR_APPEARANCE_GROUP] = static_cast<u8>(head->group);
  }
}

void OpenAppearancePage(u16 menu) {
  const i32* options = AppearanceOptions();
  sPages.appearanceOptions = options;
  const bool edit = menu == SYM_Rosters_EPAppearance_Menu;
  for (i32 r = 0; r < APPEARANCE_ROWS; ++r) {
    const i32 option = edit && options[r] == SETOPT_EDIT_HEAD ? SETOPT_EDIT_BLANK : options[r];
    sPages.appearance[r] = OptionRow{};
    sPages.appearance[r].definition = Options_GetDefinition(option);
    LoadAppearanceRow(option);
  }
  sPages.appearance[APPEARANCE_ROWS] = OptionRow{};
  OptList_Open(sPages.appearance, &kEditorLayout);
}

void StoreAppearanceRows() {
  for (const OptionRow* r = sPages.appearance; r->definition; ++r)
    StoreAppearanceRow(Options_OptionOfDefinition(r->definition));
}

void* AppearanceMessage(const ScreenMessage& m) {
  const bool edit = m.menu == SYM_Rosters_EPAppearance_Menu;
  switch (m.kind) {
    case SYM_firstOfScreen: EditPlayer_GetState()->pageDepth = 2; return nullptr;
    case SYM_startOfScreen:
      EditPlayer_CountPageStart();
      OpenAppearancePage(m.menu);
      Shell_SetMenuSoundMask(APPEARANCE_SOUND_MASK);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: StoreAppearanceRows(); return Screen_ReplyInt(-1);
    case SYM_advanceButton:
      if (!edit) return nullptr;
      if (PR_IsPitcher(&Work())) {
        Screen_GotoMenu(nullptr, SYM_Rosters_EPPitching2_Menu);
      } else {
        EditPlayer_Commit(m.menu, false, true);
      }
      return Screen_ReplyInt(-1);
    case SYM_endOfScreen:
      if (edit && State().release) {
        EditPlayer_StopPreview(1);
        State().release = 0;
      }
      return nullptr;
    default: return nullptr;
  }
}

// ---- Summary page ----

// Four ratings, and for pitchers the pitch rows, which show whatever their
// options hold; nothing here can be changed.
constexpr i32 SUMMARY_ROWS = 4 + (SETOPT_COUNT - SETOPT_EDIT_PITCH_FIRST);
OptionRow sSummary[SUMMARY_ROWS + 1];

void OpenSummaryPage() {
  const bool pitcher = PR_IsPitcher(&Work());
  constexpr struct {
    i32 option;
    u16 offset;
  } kRatings[] = {{SETOPT_EDIT_HITTING, 98}, {SETOPT_EDIT_POWER, 57}, {SETOPT_EDIT_SPEED, 58}, {SETOPT_EDIT_ARM_STRENGTH, 188}};
  i32 row = 0;
  for (const auto& r : kRatings) {
    if (pitcher && r.option == SETOPT_EDIT_ARM_STRENGTH) continue;
    Set(r.option, std::clamp<i32>(static_cast<i8>(W()[r.offset]), 1, 100));
    sSummary[row] = OptionRow{};
    sSummary[row].definition = Options_GetDefinition(r.option);
    sSummary[row++].locked = 1;
  }
  for (i32 p = 0; pitcher && p < SETOPT_COUNT - SETOPT_EDIT_PITCH_FIRST; ++p) {
    sSummary[row] = OptionRow{};
    sSummary[row].definition = Options_GetDefinition(SETOPT_EDIT_PITCH_FIRST + p);
    sSummary[row++].locked = 1;
  }
  sSummary[row] = OptionRow{};
  OptList_Open(sSummary, &kEditorLayout);
}

bool IsEditorPage(u16 menu) {
  return IsStatsPage(menu) || IsAppearancePage(menu) || EditPlayer_IsRatingPage(menu) ||
         menu == SYM_CreatePlayerAttributes_Menu;
}

}  // namespace

// ---- Shared with the rating pages ----

bool EditPlayer_IsCreatePage(u16 menu) { return menu >= SYM_Rosters_CPStats_Menu && menu <= SYM_Rosters_CPPitching3_Menu; }

bool EditPlayer_IsRatingPage(u16 menu) {
  return (menu >= SYM_Rosters_CPHitting_Menu && menu <= SYM_Rosters_CPPitching3_Menu) ||
         menu == SYM_Rosters_EPPitching2_Menu || menu == SYM_Rosters_EPPitching3_Menu;
}

void EditPlayer_CountPageFirst(i32 pages) { State().pageDepth += pages; }
void EditPlayer_CountPageStart() { State().pageDepth -= 1; }

void EditPlayer_PreviewFrame() {
  EditPlayer_UpdatePreview();
  EditPlayer_FramePreview();
}

void EditPlayer_Commit(u16 menu, bool extras, bool markDirty) {
  EditPlayerState& s = State();
  const bool edit = IsEditPage(menu);
  EditPlayer_ComputeDerived(&s.work);
  if (extras) EditPlayer_RandomizeNewPlayer(&s.work);
  if (s.source) std::memcpy(s.source->bytes, s.work.bytes, PLAYER_RECORD_SIZE);
  s.changed = 1;
  if (markDirty) SaveGame_MarkDirty();
  if (edit) s.release = 1;
  // The appearance page of the edit flow goes straight back two pages; the
  // others pop the pages counted since the appearance page and go back
  // once more to the list.
  if (menu == SYM_Rosters_EPAppearance_Menu) {
    Screen_Log("editor commit pops 0");
    Screen_GotoMenu(nullptr, SYM_TwoPagesBack);
  } else {
    const i32 pops = std::max(s.pageDepth, 0);
    Screen_Log("editor commit pops %d", pops);
    for (i32 i = 0; i < pops; ++i) Screen_PopMenuStack(nullptr);
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  s.pageDepth = 0;
}

i32 EditPlayer_ReadCode(const char* codes, i32 letter) {
  if (!codes || letter <= 0) return -1;
  const char* at = std::strchr(codes, letter);
  return at ? static_cast<i32>(at - codes) : -1;
}

i32 EditPlayer_ShownStyleIndex(i32 table, i32 index) {
  const auto motion = [table](i32 i) {
    return table == 0 ? Motion_GetStanceMotion(i)
           : table == 1 ? Motion_GetWindupStyleMotion(i)
                        : Motion_GetStretchStyleMotion2(i);
  };
  if (index < 0) return 0;
  const i32 wanted = motion(index);
  for (i32 i = 0; i < index; ++i)
    if (motion(i) == wanted) return i;
  return index;
}

// ---- The chain entry ----

void* EditPlayer_MenuHandler(const ScreenMessage& m) {
  if (m.menu == SYM_Rosters_CreatePlayer_Menu) return EditPlayer_CreatePlayerMenuHandler(m);
  if (m.menu == SYM_Rosters_PlayerImport_Menu || m.menu == SYM_Season_PlayerImport_Menu ||
      m.menu == SYM_Franchise_PlayerImport_Menu)
    return EditPlayer_ImportMenuHandler(m);
  if (!IsEditorPage(m.menu)) return nullptr;
  // Every page shows the working copy as it is edited.
  if (m.kind == SYM_startOfScreen) EditPlayer_SetPreviewPlayer(&Work());
  if (m.kind == SYM_startOfFrame) EditPlayer_PreviewFrame();
  if (m.kind == SYM_spriteInfoRequest && m.object == SYM_DrawPlayer_Sprite) {
    EditPlayer_DrawPreview(static_cast<FlashRtcObject*>(m.reply));
    return nullptr;
  }
  if (IsStatsPage(m.menu)) return StatsMessage(m);
  if (IsAppearancePage(m.menu)) return AppearanceMessage(m);
  if (m.menu == SYM_CreatePlayerAttributes_Menu) {
    if (m.kind == SYM_startOfScreen) OpenSummaryPage();
    return nullptr;
  }
  return EditPlayer_RatingPagesHandler(m);
}
