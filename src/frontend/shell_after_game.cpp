// The shell's side of a game's end: its results handed to the league and
// the users, the menu that follows by game mode, and the way back to the
// main menu that lets go of the game modes' blocks.
#include "base/mem.h"
#include "franchise/career_shell.h"
#include "franchise/coach_hiring.h"
#include "franchise/draft.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "hud/duel.h"
#include "hud/hud.h"
#include "hud/ticker.h"
#include "league/gstats.h"
#include "league/franchise_state.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "league/transfer.h"
#include "save/card.h"
#include "screens/screen_handlers.h"
#include "season/career_season_standin.h"
#include "season/season_shell.h"

namespace {

constexpr i32 kAllStarFirst = 30;
constexpr i32 kAllStarSecond = 31;
constexpr int kDialogEventAnswer = 3;
constexpr int kNoUser = 0;  // profile ids below 1 name nobody

u8* Pregame() { return Pregame_GetSettings(); }
u8 GameMode() { return Pregame()[PREGAME_OFFSET_GAME_MODE]; }
i32 Word(u32 offset) { return static_cast<i32>(ReadLE32(Pregame() + offset)); }

}  // namespace

void Shell_FinishGameResults() {
  const u8 mode = GameMode();
  bool commit = false;
  bool over = GStats_IsGameOver() != 0;
  // A finished game already booked is not booked again (a movie that starts
  // over asks for its start menu once more).
  if (over && GStats_AreResultsCommitted()) return;
  switch (mode) {
    case 2:
    case 6:
    case 7: commit = true; break;
    case 3:
      commit = true;
      if (over) Playoffs_RecordGameStats();
      break;
    case 4:
    case 5: {
      commit = true;
      const i32 away = Word(PREGAME_OFFSET_AWAY_TEAM);
      if (away == kAllStarFirst || away == kAllStarSecond) over = false;
      if (over && Franchise_HasReachedDateMark()) Playoffs_RecordGameStats();
      Ticker_AddPlayedGame();
      break;
    }
    default: break;
  }
  if (over) {
    GStats_CommitTeamSeason(0);
    GStats_CommitTeamSeason(1);
    GStats_MarkResultsCommitted();
  }
  if (!commit) return;
  const i32 away = Word(PREGAME_OFFSET_AWAY_USER), home = Word(PREGAME_OFFSET_HOME_USER);
  GStats_CommitUserTotals(away, home);
  if (away > kNoUser || home > kNoUser) {
    if (mode != GAME_MODE_ONLINE) SaveGame_OfferAutosave();
  }
  StatsDB_EndGTDB(over ? 1 : 0);
}

i32 Shell_AfterGameMenu(int played) {
  const u8 mode = GameMode();
  // The pause menu's save-and-quit leads to the main menu (online games
  // keep their own way back).
  if (HUD_TakeSaveAndQuitFlag(1) && mode != GAME_MODE_ONLINE) return SYM_MainSel_Menu;
  switch (mode) {
    case 2:
    case 7: return Exhibition_AfterGame();
    case 3: return Playoffs_RecordGame(played);
    case 4: return Season_AfterGameMenu(played);
    case 5: return GMCareer_AfterGameMenu(played);
    case 6: return SYM_PS2_Online_Menu;
    case 8: return Duel_AllTurnsPlayed() ? SYM_Duel_Score_Menu : SYM_MainSel_Menu;
    default: return SYM_MainSel_Menu;
  }
}

void Shell_RefreshLeagueData() {
  if (const int archive = StatsDB_OpenArchive()) {
    TeamDB_Load(archive);
    StatsDB_LoadLeague(archive);
    StatsDB_CloseArchive();
  }
  Season_SetPendingRefresh(1);
}

void Shell_DropModeBlocks() {
  Shell_RestoreKeepAudio();
  Shell_RefreshLeagueData();
  Playoffs_Detach();
  Season_Detach();
  GMCareer_Detach();
  GMCareer_DetachScreens();
  CoachFA_Detach();
  Draft_Detach();
  Pregame()[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_NONE;
  SaveGame_ClearDirty();
}

void Shell_ReturnToMainMenu(int go) {
  Shell_ResetKeepAudio();
  Shell_RestoreKeepAudio();
  Shell_RefreshLeagueData();
  Playoffs_Detach();
  Season_Detach();
  GMCareer_Detach();
  if (go) Screen_GotoMenu(nullptr, SYM_MainSel_Menu);
}

int Shell_KillGameAnswer(int event, int value, char*) {
  if (event != kDialogEventAnswer || value != 1) return 0;
  Mem_PopMark(0);
  Shell_ReturnToMainMenu(1);
  return 0;
}
