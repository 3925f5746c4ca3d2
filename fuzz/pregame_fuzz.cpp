// Fuzz target of the game set-up commit: the input is a pregame record as a
// memory card may hand it back (the first 500 bytes, zero-filled when
// shorter), committed over a small league with a ballpark database and a
// special-teams table. Every GameSettings field the game indexes by must
// come out in range, and the record's checked fields with it. Before the
// commit the team select opens on the record and takes the button messages
// that the bytes after the record name (controller and button a byte each);
// after it the settings pages are opened on the same record and stepped.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <memory>

#include "base/mem.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "game/gameblock.h"
#include "league/gtdb.h"
#include "league/specialteams.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "render/stadium.h"
#include "roster/lineup.h"
#include "save/stickyram.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"
#include "screens/teamselect.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
u8 gRecord[PREGAME_SIZE];
constexpr u32 PARKS = 21;  // the least a ballpark database holds (row 20 is the default)
constexpr i32 PER_TEAM = 25;  // 12 pitchers, 13 position players

std::vector<u8> Table(u32 recordSize, u32 count) {
  std::vector<u8> t(STATS_FILE_HEADER_SIZE + count * recordSize, 0);
  WriteLE32(t.data() + STATS_FILE_COUNT_OFFSET, count);
  return t;
}

void LoadLeague() {
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  SpecialTeams_Forget();
  std::vector<u8> teams = Table(TEAM_RECORD_SIZE, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = teams.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    t[TR_LEAGUE] = i < 16 ? 'N' : 'A';
    t[TR_BALLPARK] = static_cast<u8>(i % PARKS);
    t[TR_ROTATION_SIZE] = 5;
    t[TR_NEXT_ROTATION] = 1;
  }
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  // Two clubs with whole rosters (3 and 20); the others are empty.
  const i32 clubs[2] = {3, 20};
  std::vector<u8> players = Table(PLAYER_RECORD_SIZE, 2 * PER_TEAM);
  for (i32 c = 0; c < 2; ++c)
    for (i32 k = 0; k < PER_TEAM; ++k) {
      const i32 i = c * PER_TEAM + k;
      auto* r = reinterpret_cast<PlayerRecord*>(players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
      PR_SetI16(r, PR_PLAYER_ID, i + 1);
      PR_SetI8(r, PR_POSITION, k < 12 ? 1 : 2 + (k - 12) % 8);
      PR_SetI8(r, PR_TEAM, clubs[c]);
      PR_SetI8(r, PR_MAJOR_ROSTER, 1);
      PR_SetI8(r, PR_ROTATION_SLOT, k < 5 ? k + 1 : 0);
    }
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
  static std::vector<u8> parks;
  parks = Table(STADIUM_RECORD_SIZE, PARKS);
  Stadium_LoadDBFromMemory(parks.data(), static_cast<u32>(parks.size()));
  // Special teams 33-42: one player each.
  std::vector<u8> special = Table(SPECIAL_TEAM_ROW_SIZE, 10);
  for (u32 i = 0; i < 10; ++i) {
    u8* row = special.data() + STATS_FILE_HEADER_SIZE + i * SPECIAL_TEAM_ROW_SIZE;
    WriteLE16(row, static_cast<u16>(1 + i));
    row[2] = static_cast<u8>(SPECIAL_TEAM_FIRST + static_cast<i32>(i));
  }
  SpecialTeams_LoadFromMemory(special.data(), static_cast<u32>(special.size()));
}

// A broken promise names itself before it stops the run.
#define Check(ok)                                                     \
  do {                                                                \
    if (!(ok)) {                                                      \
      std::fprintf(stderr, "pregame_fuzz: %s fails\n", #ok);           \
      __builtin_trap();                                               \
    }                                                                 \
  } while (0)

ScreenMessage Message(u16 kind, u16 menu) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = menu;
  return m;
}

// The option list steps first, then the set-up screens, as in the chain.
void Send(u16 menu, u16 kind) {
  const ScreenMessage m = Message(kind, menu);
  OptList_MenuHandler(m);
  SetupScreens_MenuHandler(m);
}

// The value of the cursor row's option, once stepped, lies among its values
// (a disabled row is not stepped and keeps what the record held).
void CheckCursorRow() {
  const OptionRow* rows = OptList_GetRowTable();
  const i32 row = OptList_GetCursorRow();
  if (!rows || row < 0 || rows[row].locked) return;
  const OptionDef* d = rows[row].definition;
  i32 count = d->values->rangeCount;
  if (count == 0)
    while (d->values->names[count]) ++count;
  if (d->current < d->first || d->current >= d->first + count)
    std::fprintf(stderr, "pregame_fuzz: \"%s\" holds %d\n", d->values->title, d->current);
  Check(d->current >= d->first && d->current < d->first + count);
}

// The settings pages opened on the fuzzed record (and the backup holding
// it too): every page of each variant, each row stepped both ways, the
// exhibition's sides switched, the slider, camera and audio pages; the
// screens' state stays in range and what they write back is a value of its
// option.
void OpenSettingsPages() {
  std::memcpy(Shell_GetBackupSettings(), gRecord, PREGAME_SIZE);
  Options_GetScreenState() = OptionsScreenState{};
  const u16 kMenus[] = {SYM_Options_GameOptions_Menu, SYM_Exhibition_Rules_Menu, SYM_Season_GameOptions_Menu,
                        SYM_GameplaySliders_Menu, SYM_CameraOptions_Menu, SYM_AudioOptions_Menu};
  for (u16 menu : kMenus) {
    Send(menu, SYM_firstOfScreen);
    Send(menu, SYM_startOfScreen);
    for (i32 page = 0; page < 8; ++page) {
      for (i32 line = 0; line < 12; ++line) {
        Send(menu, SYM_rightButton);
        CheckCursorRow();
        Send(menu, SYM_leftButton);
        CheckCursorRow();
        Send(menu, SYM_downButton);
      }
      char text[2048];
      OptList_FormatVisibleRows(text, sizeof text);
      SetupScreens_MenuHandler(Message(SYM_stringDataRequest, menu));
      Send(menu, SYM_XButton);
      Send(menu, SYM_rightTrigger);
    }
    Send(menu, SYM_BackButton);
    const OptionsScreenState& state = Options_GetScreenState();
    Check(state.settingsPage >= 0 && state.settingsPage < OPTIONS_SETTINGS_PAGES);
    Check(state.sliderPage >= 0 && state.sliderPage < OPTIONS_SLIDER_PAGES);
    Check(state.editSide <= 2);
    Send(menu, SYM_endOfScreen);
  }
  // Every stepped slider went back as 1-100.
  for (u32 k = 0; k < PREGAME_SLIDER_COUNT; ++k) {
    if (k >= 3 && k <= 8) continue;
    const u16 v = ReadLE16(Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS + 2 * k);
    Check(v >= 1 && v <= 100);
  }
}

// One message to the team select.
void SendTeamSelect(u16 kind, i32 argument, u16 object = SYM_TeamSelect1_Menu) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = SYM_TeamSelect1_Menu;
  m.object = object;
  m.argument = argument;
  TeamSelect_MenuHandler(m);
}

// The team select on the fuzzed record: its opening, a frame, the buttons
// the extra bytes name (never the advance: the commit follows), and the
// requests that read the record. Its words and the fields it writes stay
// in range.
void OpenTeamSelect(const uint8_t* extra, size_t count) {
  static const u16 kButtons[] = {SYM_upButton,    SYM_downButton,   SYM_leftButton,  SYM_rightButton,
                                 SYM_leftTrigger, SYM_rightTrigger, SYM_whiteButton, SYM_blackButton,
                                 SYM_BackButton,  SYM_actionButton};
  static const u16 kRequests[] = {SYM_TeamAName_Field,   SYM_TeamBName_Field,      SYM_TeamASelected_Field,
                                  SYM_TeamBSelected_Field, SYM_StadiumSelected_Field, SYM_TeamAUniform_Field,
                                  SYM_TeamBUniform_Field, SYM_UserName1_Field};
  auto screen = std::make_unique<FlashScreen>();
  Screen_SetCurrent(screen.get());
  SendTeamSelect(SYM_firstOfScreen, 0);
  SendTeamSelect(SYM_startOfScreen, 0);
  for (size_t k = 0; k + 1 < count && k < 64; k += 2) {
    const i32 controller = extra[k] % 6;  // 4 and 5: no controller
    SendTeamSelect(kButtons[extra[k + 1] % (sizeof kButtons / sizeof kButtons[0])], controller + 1);
    SendTeamSelect(SYM_startOfFrame, 0);
  }
  for (u16 object : kRequests) SendTeamSelect(SYM_stringDataRequest, 0, object);
  const TeamSelectState* s = TeamSelect_GetState();
  i32 holders[2] = {0, 0};
  for (i32 c = 0; c < TEAMSELECT_CONTROLLERS; ++c) {
    Check(s->column[c] >= TEAMSELECT_COLUMN_AWAY && s->column[c] <= TEAMSELECT_COLUMN_HOME);
    if (s->column[c] != TEAMSELECT_COLUMN_CENTRE) ++holders[s->column[c] == TEAMSELECT_COLUMN_HOME];
  }
  Check(holders[0] <= 1 && holders[1] <= 1);
  for (i32 side = 0; side < 2; ++side) {
    Check(s->editRow[side] >= TEAMSELECT_ROW_TEAM && s->editRow[side] <= TEAMSELECT_ROW_BALLPARK);
    Check(s->hittingMeter[side] >= -128 && s->hittingMeter[side] <= 127);
  }
  const i32 ballpark = static_cast<i32>(ReadLE32(gRecord + PREGAME_OFFSET_BALLPARK));
  Check(ballpark >= 0 && ballpark < static_cast<i32>(PARKS));
  Screen_SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (Sys_SetTraceEnabled(false), true);
  (void)quiet;
  LoadLeague();
  Lineup_Clear();
  std::memset(gRecord, 0, sizeof gRecord);
  if (data) std::memcpy(gRecord, data, size < PREGAME_SIZE ? size : PREGAME_SIZE);
  Pregame_SetRecord(gRecord);
  GameSettings* settings = Shell_GetGameSettings();
  *settings = GameSettings{};

  if (size > PREGAME_SIZE) OpenTeamSelect(data + PREGAME_SIZE, size - PREGAME_SIZE);
  Shell_CommitGameSetup(0);

  const i32 home = settings->word[GAMESETTINGS_WORD_HOME_INDEX];
  Check(home == 0 || home == 1);
  for (i32 entry = 0; entry < 2; ++entry) {
    Check(GameSettings_GetTeamId(settings, entry) >= 0 && GameSettings_GetTeamId(settings, entry) < PREGAME_TEAM_COUNT);
    Check(GameSettings_GetUniform(settings, entry) >= 0 && GameSettings_GetUniform(settings, entry) <= 6);
    const i32 pad = settings->word[entry == 0 ? GAMESETTINGS_WORD_TEAM0_PAD : GAMESETTINGS_WORD_TEAM1_PAD];
    const i32 control = settings->word[entry == 0 ? GAMESETTINGS_WORD_TEAM0_CONTROL : GAMESETTINGS_WORD_TEAM1_CONTROL];
    Check(pad >= 0 && pad <= 5);
    Check(control == (pad >= 4 ? 1 : 0));
  }
  const i32 innings = settings->word[GAMESETTINGS_WORD_INNINGS];
  Check(innings >= 1 && innings <= 9);
  Check(settings->word[GAMESETTINGS_WORD_DH] == 0 || settings->word[GAMESETTINGS_WORD_DH] == 1);
  const i32 ballpark = settings->word[GAMESETTINGS_WORD_BALLPARK];
  Check(ballpark >= 0 && ballpark < static_cast<i32>(PARKS));
  const u8 mode = gRecord[PREGAME_OFFSET_GAME_MODE];
  Check(mode == 0 || (mode >= 2 && mode <= 9));
  for (u32 k = 0; k < PREGAME_SLIDER_COUNT; ++k) Check(ReadLE16(gRecord + PREGAME_OFFSET_SLIDERS + 2 * k) <= 100);
  Check(StatsDB_GetGTDBCount() <= GTDB_MAX_COPIES);

  OpenSettingsPages();

  StatsDB_EndGTDB(0);
  Pregame_SetRecord(nullptr);
  return 0;
}
