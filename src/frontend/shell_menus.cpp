// The front end's first menus: the title with its idle demo, the main
// selection, the game modes, the start of a game from them and the menu
// the movie starts on; and the check of every roster before a game.
#include "frontend/shell_menus.h"

#include <cstdio>

#include "core/appdir.h"
#include "frontend/credits.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "frontend/shell_pictures.h"
#include "frontend/shell_start.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/specialteams.h"
#include "league/teamdb.h"
#include "franchise/career_shell.h"
#include "hud/hud_shell.h"
#include "roster/roster_check.h"
#include "online/flow.h"
#include "save/card.h"
#include "save/memcard.h"
#include "screens/profile.h"

namespace {

constexpr f32 kIdleSeconds = 30.0f;
constexpr i32 kLeagueTeams = 30;
constexpr i32 kRosterChoiceFix = 1;
constexpr int kDialogEventText = 4;
constexpr int kDialogEventAnswer = 3;

struct ShellMenus {
  f32 idle = 10.0f;         // s to the demo (10 at program start)
  f32 advanceTimer = 0.0f;  // s from the title's advance to the main menu
  int advancePressed = 0;
  int firstStartMenu = 1;   // the movie's first start opens on the splash
  int cardStep = 0;         // 0 scan, 1 scan asked, 2 scan done, 3 check started, 4 checks done
  u16 lastMainSelection = 0;
  i32 rosterMenu = 0;       // the menu after the roster check
  i32 rosterTeam = 0;       // the team whose roster failed
  int cardScanDone = 0;
  int startMarkerAnswered = 0;  // the switch to SHELLDMV is owed
  i32 firstPersonChoice = 0;    // the button chosen on the first-person page
};
ShellMenus sMenus;

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

u8 GameMode() { return Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE]; }
void SetGameMode(u8 mode) { Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode; }

// The game modes whose blocks stay when the main menus come up: none,
// exhibition, Quorril and Ziv Azuz (and online, on the main selection).
bool KeepsModeBlocks(u8 mode, bool mainSelection) {
  return mode == PREGAME_GAME_MODE_NONE || mode == PREGAME_GAME_MODE_EXHIBITION || mode == 7 || mode == 8 ||
         (mainSelection && mode == GAME_MODE_ONLINE);
}

// The idle countdown of the title and the main menus: held at 30 s while a
// box is up; at 0 the title (or, on the title, the demo).
bool IdleRunsOut(f32 dt) {
  if (!DMV_IsNoDialogOpen()) {
    sMenus.idle = kIdleSeconds;
    return false;
  }
  sMenus.idle -= dt;
  return sMenus.idle <= 0.0f;
}

void* TitleScreen(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      sMenus.idle = kIdleSeconds;
      sMenus.advancePressed = 0;
      sMenus.advanceTimer = 0.0f;
      SetGameMode(PREGAME_GAME_MODE_NONE);
      Shell_SetMenuSoundMask(119);
      return nullptr;
    case SYM_startOfFrame:
      if (sMenus.advancePressed) {
        sMenus.advanceTimer -= m.frameTime;
        if (sMenus.advanceTimer <= 0.0f) {
          sMenus.advancePressed = 0;
          Screen_GotoMenu(nullptr, SYM_MainSel_Menu);
        }
      } else {
        sMenus.idle -= m.frameTime;
        if (sMenus.idle <= 0.0f) {
          sMenus.idle = kIdleSeconds;
          Shell_StartAttractDemo();
        }
      }
      return nullptr;
    case SYM_advanceButton:
      sMenus.advancePressed = 1;
      return Screen_ReplyInt(-1);
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_spriteInfoRequest:
      if (m.object == SYM_Title_floop) Shell_DrawTitlePicture(static_cast<FlashRtcObject*>(m.reply), 1);
      return nullptr;
    default: return nullptr;
  }
}

// The start-up card checks, one a frame with no box open: the scan, its
// end, the start-up check; then the idle countdown runs.
void MainSelFrame(f32 dt) {
  if (!DMV_IsNoDialogOpen()) return;
  switch (sMenus.cardStep) {
    case 0:
      sMenus.cardStep = 1;
      SaveGame_CountSavesAtStartup();
      return;
    case 1:
      if (Shell_IsCardScanDone()) sMenus.cardStep = 2;
      return;
    case 2:
      sMenus.cardStep = 3;
      return;
    case 3:
      SaveGame_StartupCardCheck();
      sMenus.cardStep = 4;
      return;
    default:
      if (IdleRunsOut(dt)) Screen_GotoMenu(nullptr, SYM_Title_Scrn);
      SaveGame_PeriodicCardCheck();
      return;
  }
}

// Quick game and the first-person games: the same two clubs in the home
// club's ballpark, an exhibition.
void SetQuickMatchup() {
  u8* pregame = Pregame_GetSettings();
  constexpr u32 kAway = 12, kHome = 27;
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, kAway);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, kHome);
  WriteLE32(pregame + PREGAME_OFFSET_BALLPARK, kHome);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_BALLPARK, kHome);
  SetGameMode(PREGAME_GAME_MODE_EXHIBITION);
}

void SetFirstPerson(u32 firstPerson, u32 thirdPerson) {
  u8* pregame = Pregame_GetSettings();
  WriteLE32(pregame + PREGAME_OFFSET_FIRST_PERSON, firstPerson);
  WriteLE32(pregame + PREGAME_OFFSET_THIRD_FIELDING, thirdPerson);
  WriteLE32(pregame + PREGAME_OFFSET_THIRD_BATTING, thirdPerson);
}

void* MainSelection(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      Screen_ResetMenuStack();
      HUD_SetResumedFromSave(0);
      Profile_EnsureDefaultUser();
      return nullptr;
    case SYM_startOfScreen: {
      const u8 mode = GameMode();
      if (mode >= 3 && mode <= 5) SaveGame_OfferAutosave();
      if (!KeepsModeBlocks(mode, true)) Shell_DropModeBlocks();
      SetGameMode(PREGAME_GAME_MODE_NONE);
      Shell_SetMenuSoundMask(39);
      sMenus.idle = kIdleSeconds;
      WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_FIRST_PERSON, 0);
      return nullptr;
    }
    case SYM_startOfFrame:
      MainSelFrame(m.frameTime);
      return nullptr;
    case SYM_YButton:
    case SYM_downButton:
    case SYM_upButton:
      sMenus.idle = kIdleSeconds;
      return nullptr;
    case SYM_intDataRequest:
      return m.object == SYM_MainSel_Menu ? Screen_ReplyInt(sMenus.lastMainSelection) : nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: {
      sMenus.lastMainSelection = static_cast<u16>(m.argument);
      if (m.argument == SYM_Main_Live_Btn) {
        SetGameMode(GAME_MODE_ONLINE);
        Online_FlowStart();
        return Screen_ReplyInt(-1);
      }
      if (m.argument == SYM_Main_QuickGame_Btn) {
        SetQuickMatchup();
        Shell_CheckRostersThenGoto(0, SYM_TeamSelect1_Menu);
      }
      return nullptr;
    }
    default: return nullptr;
  }
}

int FirstPersonAnswer(int event, int value, char* text) {
  if (event == kDialogEventText && text) {
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "Continuing will modify your user settings.  Do you wish to proceed?");
    return 0;
  }
  if (event != kDialogEventAnswer || value != 1) return 0;
  u8* pregame = Pregame_GetSettings();
  SetFirstPerson(1, sMenus.firstPersonChoice == SYM_FP_ActionCam_Btn ? 1 : 0);
  constexpr u8 kPitchSpeedSlow = 0;
  constexpr u32 kRookie = 0;
  for (u32 side = 0; side < 2; ++side) {
    u8* team = pregame + PREGAME_OFFSET_OPTIONS + side * TEAMCONTROL_SIZE;
    WriteLE32(team + TEAMCONTROL_DIFFICULTY, kRookie);
    WriteLE32(team + TEAMCONTROL_SMART_FIELDING, 1);
    WriteLE32(team + TEAMCONTROL_SMART_THROW, 1);
    team[TEAMCONTROL_PITCH_SPEED] = kPitchSpeedSlow;
  }
  SetQuickMatchup();
  Shell_CheckRostersThenGoto(0, SYM_TeamSelect1_Menu);
  return 0;
}

// The first-person page: its two games ask before they change the user's
// settings; Back turns the first- and third-person views off.
void* FirstPersonPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_BackButton:
      SetFirstPerson(0, 0);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument != SYM_FP_FirstPerson_Btn && m.argument != SYM_FP_ActionCam_Btn) break;
      sMenus.firstPersonChoice = m.argument;
      DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, FirstPersonAnswer);
      return nullptr;
    default: break;
  }
  if (void* reply = Shell_ControllerMenuHandler(m)) return reply;
  return Credits_MenuHandler(m);
}

void* GameModes(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      Shell_SetMenuSoundMask(35);
      if (!KeepsModeBlocks(GameMode(), false)) Shell_DropModeBlocks();
      return nullptr;
    case SYM_startOfFrame:
      if (IdleRunsOut(m.frameTime)) Screen_GotoMenu(nullptr, SYM_Title_Scrn);
      return nullptr;
    case SYM_YButton:
    case SYM_downButton:
    case SYM_upButton:
      sMenus.idle = kIdleSeconds;
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: {
      struct Start {
        i32 button;
        u8 mode;
        i32 menu;
      };
      static constexpr Start kStarts[] = {
          {SYM_Situation_Btn, PREGAME_GAME_MODE_EXHIBITION, SYM_Situation_Rules_Menu},
          {SYM_Main_Quorril_Btn, 7, SYM_TeamSelect1_Menu},
          {SYM_Main_Exhibition_Btn, PREGAME_GAME_MODE_EXHIBITION, SYM_TeamSelect1_Menu},
      };
      for (const Start& s : kStarts) {
        if (m.argument != s.button) continue;
        Shell_RandomMatchup();
        SetGameMode(s.mode);
        Shell_CheckRostersThenGoto(0, s.menu);
        return Screen_ReplyInt(-1);
      }
      if (m.argument == SYM_Main_FranchiseGM_Btn || m.argument == SYM_Main_Franchise_Btn) {
        GMCareer_SetCareerOff(m.argument == SYM_Main_Franchise_Btn ? 1 : 0);
        return Screen_ReplyInt(0);
      }
      return nullptr;
    }
    default: return nullptr;
  }
}

int RosterProblemAnswer(int event, int value, char* text) {
  if (event == kDialogEventText && text) {
    const u8* team = TeamDB_GetTeam(sMenus.rosterTeam);
    std::snprintf(text, DIALOG_CUSTOM_TEXT,
                  "There is a problem with the %.16s' roster.  Would you like it to be automatically fixed?",
                  team ? reinterpret_cast<const char*>(team + TR_NAME) : "");
    return 0;
  }
  if (event != kDialogEventAnswer) return 0;
  if (value == kRosterChoiceFix) {
    Roster_CheckAndFix(sMenus.rosterTeam, 0);
    Shell_CheckRostersThenGoto(0, sMenus.rosterMenu);
  } else if (value >= 2) {
    Shell_CheckRostersThenGoto(1, sMenus.rosterMenu);
  }
  return 0;
}

}  // namespace

int Shell_CheckRostersThenGoto(int autoFix, i32 menu) {
  sMenus.rosterMenu = menu;
  for (i32 team = 0; team < kLeagueTeams; ++team) {
    if (Roster_IsMajorRosterValid(team)) continue;
    if (!autoFix) {
      sMenus.rosterTeam = team;
      DMV_ShowDialog(SYM_Rosters_Validate_Dialog, SYM_dialog_choice, RosterProblemAnswer);
      return 0;
    }
    Roster_CheckAndFix(team, 0);
  }
  if (menu) Screen_GotoMenu(nullptr, menu);
  return 1;
}

void Shell_StartAttractDemo() {
  Shell_PrepareGameMode(PREGAME_GAME_MODE_ATTRACT);
  Shell_CommitGameSetup(0);
  Shell_RequestGameStart(0);
}

i32 Shell_GetStartMenu() {
  const u8 mode = GameMode();
  i32 menu;
  if (mode == PREGAME_GAME_MODE_NONE || mode == PREGAME_GAME_MODE_ATTRACT || sMenus.firstStartMenu) {
    // The first start follows no game, whatever mode the record holds.
    menu = sMenus.firstStartMenu ? SYM_Loading_Menu : SYM_Title_Scrn;
    sMenus.firstStartMenu = 0;
    // A demo's game copy goes without a trace.
    if (mode == PREGAME_GAME_MODE_ATTRACT) StatsDB_EndGTDB(0);
  } else {
    Shell_FinishGameResults();
    menu = GStats_IsGameOver() ? SYM_BoxScore2_Menu : Shell_AfterGameMenu(0);
  }
  SpecialTeams_Load();
  return menu;
}

void Shell_ResetMenusForTest() { sMenus = ShellMenus{}; }
f32 Shell_GetIdleCountdown() { return sMenus.idle; }
void Shell_RestartIdleCountdown() { sMenus.idle = kIdleSeconds; }
int Shell_TakeStartMarker() {
  const int answered = sMenus.startMarkerAnswered;
  sMenus.startMarkerAnswered = 0;
  return answered;
}
void Shell_SetCardScanDone(int done) { sMenus.cardScanDone = done; }
int Shell_IsCardScanDone() { return sMenus.cardScanDone; }

void* Shell_MainMenuHandler(const ScreenMessage& m) {
  if (m.menu == SYM_Credits_Menu) return Credits_MenuHandler(m);
  switch (m.menu) {
    case SYM_Title_Scrn: return TitleScreen(m);
    case SYM_MainSel_Menu: return MainSelection(m);
    case SYM_GameModes_Menu: return GameModes(m);
    case SYM_FirstPerson_Menu: return FirstPersonPage(m);
    case 0:
      if (Key(m.kind, m.object) == Key(SYM_markerDataRequest, SYM_startupMarker)) {
        // The movie can start inside the mode's enter, where a request is
        // not kept: the shell's update asks again (Shell_TakeStartMarker).
        AppDir_RequestMode(&gAppDirector, APPDIR_MODE_SHELLDMV);
        sMenus.startMarkerAnswered = 1;
        return Screen_ReplyInt(Shell_GetStartMenu());
      }
      return nullptr;
    default:
      // Only the controller pages go on to their handler and the credits';
      // any other menu (a list page's body field among them) is not ours.
      if (!Shell_IsControllerPage(m.menu)) return nullptr;
      if (void* reply = Shell_ControllerMenuHandler(m)) return reply;
      return Credits_MenuHandler(m);
  }
}
