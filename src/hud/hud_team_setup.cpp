// The team set-up page of the pause menu: three pages of one side's
// options ("Setup", "Gameplay", "Controls"), the side switch that keeps
// each side's options, and the copies between the pregame record and the
// options.
#include <cstring>
#include <iterator>

#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "frontend/shell.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "sound/sfx.h"

namespace {

// Packs the message kind into the upper 16 bits and the object into the lower 16, so one switch
// can match both at once. It is constexpr because the case labels are built with it too.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr u32 SIDE_BLOCK = PREGAME_OFFSET_OPTIONS;  // B = 148 + 84 x side
constexpr u32 SIDE_STRIDE = PREGAME_TEAMCONTROL_SIZE;
constexpr i32 AIM_CURSOR = 1;
constexpr i32 AIM_TIMING_ONLY = 2;
constexpr i32 CURSOR_VERY_SMALL = 0;
constexpr i32 CURSOR_MEDIUM = 2;
constexpr i32 CURSOR_LARGE = 3;
// Held by the size option while the aim is anything but AIM_CURSOR; FollowOptionChange keeps the
// two in step.
constexpr i32 CURSOR_NA = 4;
constexpr i32 PAGE_COUNT = 3;
constexpr i32 SIDE_SWITCH_SOUND = 5;
constexpr i32 REPLY_ROOM = 2032;  // the reply buffer's room after its 16-byte head

// One copied setting: its option, its place (side-relative or absolute), its
// width (1 byte or 4 a word), and whether a store writes it into both side
// blocks.
struct Copied {
  i32 option;
  // Counted from the side's block when perSide is set, otherwise from the start of the pregame
  // record. The two batting cameras lie inside the side blocks but use absolute places, so both
  // are copied whichever side is loaded or stored.
  u32 offset;
  u8 width;
  bool perSide;
  // Set for pitcher fatigue alone, which therefore has the same value for both sides after a
  // store.
  bool bothBlocks;
};
// The view words come first so the batting aim can follow them.
const Copied kCopied[] = {
    {SETOPT_THIRD_PERSON_FIELDING, PREGAME_OFFSET_THIRD_FIELDING, 4, false, false},
    {SETOPT_THIRD_PERSON_BATTING, PREGAME_OFFSET_THIRD_BATTING, 4, false, false},
    {SETOPT_FIRST_PERSON, PREGAME_OFFSET_FIRST_PERSON, 4, false, false},
    {SETOPT_GAME_DIFFICULTY, 8, 4, true, false},
    {SETOPT_PITCHER_FATIGUE, 36, 4, true, true},
    {SETOPT_STRIKE_ZONE, 28, 4, true, false},
    {SETOPT_PITCH_CURSOR, 16, 4, true, false},
    {SETOPT_BATTING_AIM, 60, 1, true, false},
    {SETOPT_BATTING_SWING, 61, 1, true, false},
    {SETOPT_BATTING_CURSOR_SIZE, 15, 1, true, false},
    {SETOPT_PITCH_SPEED, 14, 1, true, false},
    {SETOPT_SWING_FEEDBACK, PREGAME_OFFSET_SWING_FEEDBACK, 4, false, false},
    {SETOPT_PITCH_PREVIEW, 20, 4, true, false},
    {SETOPT_POWER_PITCHING, 40, 1, true, false},
    {SETOPT_POP_FLY_LOCK, 48, 4, true, false},
    {SETOPT_SPORTS_TICKER, PREGAME_OFFSET_TICKER, 4, false, false},
    {SETOPT_SMART_FIELDING, 64, 4, true, false},
    {SETOPT_SMART_THROW, 68, 4, true, false},
    {SETOPT_ASSISTED_BASERUNNING, 72, 4, true, false},
    {SETOPT_AUTO_RESELECT, 76, 4, true, false},
    {SETOPT_AUTO_ROUND_BASES, 80, 4, true, false},
    {SETOPT_AWAY_BATTING_CAMERA, SIDE_BLOCK + 13, 1, false, false},
    {SETOPT_HOME_BATTING_CAMERA, SIDE_BLOCK + SIDE_STRIDE + 13, 1, false, false},
    {SETOPT_EJECTIONS, PREGAME_OFFSET_EJECTIONS, 4, false, false},
    {SETOPT_INJURIES, PREGAME_OFFSET_INJURIES, 4, false, false},
    {SETOPT_ACTIVE_BULLPEN, PREGAME_OFFSET_ACTIVE_BULLPEN, 4, false, false},
    {SETOPT_SPEED_BOOSTS, PREGAME_OFFSET_SPEED_BOOSTS, 4, false, false},
    {SETOPT_CONFIDENCE, PREGAME_OFFSET_CONFIDENCE, 4, false, false},
    {SETOPT_CUSTOM_SLIDER, PREGAME_OFFSET_CUSTOM_SLIDER, 4, false, false},
};

// Any nonzero side counts as 1. The difficulty at offset 8 is thus at 148 + 8 = 156 for side 0 and
// at 148 + 84 + 8 = 240 for side 1.
u32 PlaceOf(const Copied& c, i32 side) {
  return c.perSide ? SIDE_BLOCK + SIDE_STRIDE * static_cast<u32>(side ? 1 : 0) + c.offset : c.offset;
}
i32 Read(const Copied& c, u32 place) {
  const u8* record = Pregame_GetSettings();
  return c.width == 1 ? record[place] : static_cast<i32>(ReadLE32(record + place));
}
// The width matters because settings are packed closely: pitch speed is the byte at 14, the cursor
// size the byte at 15 and the pitch cursor the word at 16. A word written for either byte would
// overwrite its neighbours.
void Write(const Copied& c, u32 place, i32 value) {
  u8* record = Pregame_GetSettings();
  if (c.width == 1)
    record[place] = static_cast<u8>(value);
  else
    WriteLE32(record + place, static_cast<u32>(value));
}

// Looks at the record, not at the options, so during a store the answer depends on whether the
// view words have been written yet.
bool AimFollowsView() {
  const u8* record = Pregame_GetSettings();
  return ReadLE32(record + PREGAME_OFFSET_FIRST_PERSON) != 0 && ReadLE32(record + PREGAME_OFFSET_THIRD_BATTING) == 0;
}

// The pages' options, in row order.
const i32 kSetupRows[] = {SETOPT_GAME_DIFFICULTY, SETOPT_EJECTIONS, SETOPT_INJURIES,
                          SETOPT_CUSTOM_SLIDER,   SETOPT_CONFIDENCE, SETOPT_SPEED_BOOSTS};
const i32 kGameplayRows[] = {SETOPT_PITCH_SPEED, SETOPT_SWING_FEEDBACK, SETOPT_STRIKE_ZONE, SETOPT_PITCH_PREVIEW,
                             SETOPT_POP_FLY_LOCK};
const i32 kControlRows[] = {SETOPT_BATTING_AIM,     SETOPT_BATTING_SWING, SETOPT_BATTING_CURSOR_SIZE,
                            SETOPT_POWER_PITCHING,  SETOPT_PITCH_CURSOR,  SETOPT_SMART_FIELDING,
                            SETOPT_SMART_THROW,     SETOPT_ASSISTED_BASERUNNING, SETOPT_AUTO_RESELECT,
                            SETOPT_AUTO_ROUND_BASES};
// Must come from the longest of the three row lists, now ten rows against six and five, because
// sRows is sized by it and filled without a further check.
constexpr std::size_t MAX_ROWS = std::size(kControlRows);

// The open page's row table (ended by a row without a definition).
OptionRow sRows[MAX_ROWS + 1];

// In the same order as the cases of HUD_OpenTeamSetupPage, since setupPage indexes both.
const char* const kPageNames[PAGE_COUNT] = {"Setup", "Gameplay", "Controls"};

i32 CursorSize() { return Options_GetValue(SETOPT_BATTING_CURSOR_SIZE); }
i32 Aim() { return Options_GetValue(SETOPT_BATTING_AIM); }

// An option changed: the cursor size follows the aim; the difficulty's
// preset is applied once per change. -> 1 when the size was changed here.
int FollowOptionChange() {
  int changed = 0;
  // The size reads N/A although the aim uses a cursor. Coming from large (3) it goes on to very
  // small (0), and from very small to large, so N/A is skipped as the sizes go round. Any other
  // last size, such as N/A itself after the aim has just returned to the cursor, gives medium.
  if (CursorSize() == CURSOR_NA && Aim() == AIM_CURSOR) {
    const i32 last = gHudPause.lastCursorSize;
    const i32 size = last == CURSOR_VERY_SMALL ? CURSOR_LARGE : last == CURSOR_LARGE ? CURSOR_VERY_SMALL : CURSOR_MEDIUM;
    Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, static_cast<i16>(size));
    changed = 1;
  } else if (Aim() != AIM_CURSOR && CursorSize() != CURSOR_NA) {
    Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, CURSOR_NA);
    changed = 1;
  }
  // Noted after the correction above, so the next call compares with the size that was settled on.
  gHudPause.lastCursorSize = CursorSize();
  const i32 difficulty = Options_GetValue(SETOPT_GAME_DIFFICULTY);
  // Without this test a change on any row would apply the preset again.
  if (difficulty != gHudPause.lastDifficulty) {
    Options_ApplyDifficultyPreset(difficulty);
    gHudPause.lastDifficulty = difficulty;
  }
  return changed;
}

void* ReplyTeamName() {
  if (ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_FIRST_PERSON) != 0) return Screen_ReplyText("Both Teams");
  char name[17] = {};  // the record's 16 characters need not end
  // Copying 16 characters into the zeroed 17 leaves the last byte as the end. Without a team the
  // name stays empty.
  if (const u8* team = TeamDB_GetTeam(Lineup_GetTeam(gHud.settingsSide ? 1 : 0))) std::memcpy(name, team + TR_NAME, 16);
  return Screen_ReplyText(name);
}

}  // namespace

// Copies from the pregame record to the options. The aim is replaced by timing only when the view
// demands it, whatever the side's block holds.
void HUD_LoadSideOptions(i32 side) {
  const bool timingOnly = AimFollowsView();
  for (const Copied& c : kCopied) {
    i32 value = Read(c, PlaceOf(c, side));
    if (c.option == SETOPT_BATTING_AIM && timingOnly) value = AIM_TIMING_ONLY;
    Options_SetValue(c.option, static_cast<i16>(value));
  }
}

void HUD_StoreSideOptions(i32 side) {
  for (const Copied& c : kCopied) {
    i32 value = Options_GetValue(c.option);
    // Asked inside the loop because the three view words, first in kCopied, have just been
    // written. Were the aim's row moved above them, it would be judged by the view before this
    // store.
    if (c.option == SETOPT_BATTING_AIM && AimFollowsView()) value = AIM_TIMING_ONLY;
    Write(c, PlaceOf(c, side), value);
    if (c.bothBlocks) Write(c, PlaceOf(c, side ? 0 : 1), value);
  }
}

void HUD_OpenTeamSetupPage() {
  const i32* options = nullptr;
  std::size_t count = 0;
  switch (gHudPause.setupPage) {
    case 0: options = kSetupRows; count = std::size(kSetupRows); break;
    case 1: options = kGameplayRows; count = std::size(kGameplayRows); break;
    case 2: options = kControlRows; count = std::size(kControlRows); break;
    default: return;
  }
  std::size_t rows = 0;
  // Rows are counted apart from the list index, so an option without a definition leaves no gap;
  // an empty row in the middle would end the table early.
  for (std::size_t i = 0; i < count; ++i)
    if (OptionDef* definition = Options_GetDefinition(options[i])) {
      sRows[rows] = OptionRow{};
      sRows[rows].definition = definition;
      sRows[rows].stored = Options_GetValue(options[i]);
      ++rows;
    }
  // The end mark. The ten rows of the Controls page fill indices 0 to 9 and it takes index 10, the
  // extra place in sRows.
  sRows[rows] = OptionRow{};
  OptList_Open(sRows, OptList_DefaultLayout());
  ListView_OpenStatList(0, SYM_RULES_SCREEN, 1);
}

const char* HUD_TeamSetupPageName() {
  // A page number out of range is named as the first page.
  return kPageNames[gHudPause.setupPage >= 0 && gHudPause.setupPage < PAGE_COUNT ? gHudPause.setupPage : 0];
}

// Text requests are matched first by kind and object together; everything else is then handled by
// its kind alone. The options hold one side at a time, gHud.settingsSide, so whatever leaves a
// side must store it first.
void* HUD_TeamSetupHandler(const ScreenMessage& m) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_TeamSetupOption_Field):
      return Screen_ReplyText(HUD_TeamSetupPageName());
    case Key(SYM_stringDataRequest, SYM_TeamName_Field): return ReplyTeamName();
    case Key(SYM_stringDataRequest, SYM_StatsTopA_Field): {
      u8* buffer = Screen_GetReplyBuffer(nullptr);
      if (!buffer) return nullptr;
      // The text goes behind the buffer's 16-byte head, and the room passed leaves that head out.
      ListView_FormatCell(reinterpret_cast<char*>(buffer + 16), REPLY_ROOM, 0, m.object);
      return buffer;
    }
    default: break;
  }
  switch (m.kind) {
    case SYM_firstOfScreen:
      HUD_OpenTeamSetupPage();
      gHud.settingsSide = gHud.pauseSide;
      HUD_LoadSideOptions(gHud.settingsSide);
      // The side's block may hold a real size beside an aim without a cursor.
      if (Aim() != AIM_CURSOR) Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, CURSOR_NA);
      // Taken after the load, so the first option change is not mistaken for a change of
      // difficulty and does not apply the preset.
      gHudPause.lastDifficulty = Options_GetValue(SETOPT_GAME_DIFFICULTY);
      return nullptr;
    case SYM_XButton:
      // The order matters: the store needs the old side and the load the new one. The page is
      // opened last so that its rows take their stored values from the side just loaded.
      HUD_StoreSideOptions(gHud.settingsSide);
      gHud.settingsSide = gHud.settingsSide ? 0 : 1;
      HUD_LoadSideOptions(gHud.settingsSide);
      HUD_OpenTeamSetupPage();
      Sfx_SetVolume(Sfx_Play(SIDE_SWITCH_SOUND, 0, nullptr, 2), 0, 1.0f);
      return Screen_ReplyInt(-1);
    case SYM_endOfScreen:
      gHudPause.setupPage = 0;
      // Advance closed the pause already; it is not closed twice.
      if (gHudPause.lastSetupButton == SYM_advanceButton && HUD_IsGamePaused()) HUD_ClosePauseMenu();
      gHudPause.lastSetupButton = 0;
      return nullptr;
    case SYM_BackButton:
      gHudPause.lastSetupButton = SYM_BackButton;
      HUD_StoreSideOptions(gHud.settingsSide);
      return nullptr;
    case SYM_advanceButton:
      gHudPause.lastSetupButton = SYM_advanceButton;
      // Stored before the pause menu closes, so the record already has the changes by then.
      HUD_StoreSideOptions(gHud.settingsSide);
      HUD_ClosePauseMenu();
      return nullptr;
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_rightTrigger:
      Shell_BackupGameSettings();
      gHudPause.setupPage = (gHudPause.setupPage + 1) % PAGE_COUNT;
      HUD_OpenTeamSetupPage();
      return nullptr;
    case SYM_leftTrigger:
      // Adding PAGE_COUNT keeps the remainder from going negative: page 0 gives (0 + 3 - 1) % 3 =
      // 2, the last page.
      gHudPause.setupPage = (gHudPause.setupPage + PAGE_COUNT - 1) % PAGE_COUNT;
      HUD_OpenTeamSetupPage();
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: return FollowOptionChange() ? Screen_ReplyInt(-1) : nullptr;
    default: return nullptr;
  }
}
