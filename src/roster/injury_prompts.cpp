// The questions about hurt and healed players: their texts and answers,
// and the check that keeps a hurt player out of a lineup.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/injury_local.h"
#include "roster/lineup_builder.h"
#include "roster/roster_moves.h"
#include "season/season.h"
#include "season/season_lineup.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

// The open question's player: set with each question, kept until the next
// replaces it; never saved.
PlayerRecord* sPromptPlayer = nullptr;
int sPromptFromPlayedGame = 0;

constexpr int DIALOG_ANSWER = 3;
constexpr int DIALOG_FILL_TEXT = 4;
constexpr u32 TEXT_SIZE = 256;  // the dialogs' text buffer

// Each array is one byte longer than the text copied into it, and NamesOf clears the whole struct
// first, so a name that fills its field completely still ends in a zero.
struct Names {
  char team[17];
  char player[25];
  char injury[INJURY_NAME_BYTES + 1];
};

// Copies the texts out of the records for one formatting call. Without a player all three stay
// empty, so the dialogs can still be filled.
Names NamesOf(const PlayerRecord* p) {
  Names n{};
  if (!p) return n;
  if (const u8* t = TeamDB_GetTeam(PR_GetI8(p, PR_TEAM))) std::memcpy(n.team, t + TR_NAME, 16);
  std::memcpy(n.player, PR_GetText(p, PR_NAME), 24);
  Injury_GetRowName(Injury_GetRecordOfPlayer(p), n.injury);
  return n;
}

// The days of a question: taken as 1 when 0.
i32 QuestionDays(const PlayerRecord* p) {
  // The 1 keeps the texts from speaking of 0 days. A missing player counts as 1 day too.
  const i32 d = p ? PR_GetI8(p, PR_INJURY_DAYS) : 0;
  return d == 0 ? 1 : d;
}

bool IsFranchise() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && pregame[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_FRANCHISE;
}

u8* SeasonOptions() { return Franchise_GetSeasonRecord(); }

// Writes a single byte straight into the settings inside the season record; without a season
// nothing is stored.
void SetOption(u32 offset, u8 value) {
  if (u8* season = SeasonOptions()) season[SEASON_SETTINGS + offset] = value;
}

void PlaceOnList(i32 days) {
  if (sPromptPlayer) Roster_PlaceOnDisabledList(sPromptPlayer, days, Franchise_GetCurrentDate());
}

// Franchise and season have separate menus for the same job, so callers pass both and the game
// mode picks one.
void GotoMenu(u16 franchiseMenu, u16 seasonMenu) { Screen_GotoMenu(nullptr, IsFranchise() ? franchiseMenu : seasonMenu); }

// The season menus show the prompt player's team, with two or more user
// teams to choose from.
void SwitchSideTeam() {
  const u8* season = SeasonOptions();
  if (!sPromptPlayer || !season || Season_Settings(season)->numberOfPlayers < 2) return;
  Season_SetSideTeam(0, PR_GetI8(sPromptPlayer, PR_TEAM));
}

// Puts the schedule back on screen with its progress callback and lets the day simulation run on.
// The answers that send the user to a lineup or rotation menu skip this, since the days must wait
// for him.
void Resume() {
  DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
  Season_SetSimContinue(1);
}

// Answers 4, 3 and 2 of the injury questions: the AI decides from now on,
// or the 60-day or the 15-day list.
bool ListAnswer(int value) {
  switch (value) {
    case 4: {
      // From here on Injury_AfterGameSide and Injury_DailyTick no longer ask, as 2 matches none of
      // their conditions for a question.
      SetOption(offsetof(SeasonSettings, injuryManagement), 2);
      const i32 d = QuestionDays(sPromptPlayer);
      // These borders are not those of Injury_HandleAutomatically: 40 days give the 15-day list
      // here but the 60-day list there, and 10 days give no list here but the 15-day list there.
      if (d >= 51) PlaceOnList(60);
      else if (d >= 11) PlaceOnList(15);
      return true;
    }
    case 3: PlaceOnList(60); return true;
    case 2: PlaceOnList(15); return true;
    default: return false;
  }
}

// Lets the computer rearrange only the part the player belongs to: the rotation for a pitcher, the
// lineups for anyone else.
void Rebuild(bool pitcher) {
  if (!sPromptPlayer) return;
  const i32 team = PR_GetI8(sPromptPlayer, PR_TEAM);
  if (pitcher)
    RosterAI_BuildRotation(0, team, team);
  else
    RosterAI_AutoLineups(team, 1);
}

// The day loop is paused before the menu opens, so no further day is played while the user makes
// his changes.
void GotoLineupOrRotation(bool pitcher) {
  Season_PauseDayLoop();
  if (pitcher)
    GotoMenu(SYM_Franchise_PitcherRotation_Menu, SYM_Season_PitcherRotation_Menu);
  else
    GotoMenu(SYM_Franchise_Sub1_Menu, SYM_Season_Sub1_Menu);
  SwitchSideTeam();
}

// Shared by hitters and pitchers who leave the list healed. Answer 1 opens the menu and returns
// without resuming, 2 rebuilds and resumes, and any other answer just resumes.
int BackFromList(int event, int value, char* text, bool pitcher) {
  if (event == DIALOG_FILL_TEXT && text) {
    const Names n = NamesOf(sPromptPlayer);
    std::snprintf(text, TEXT_SIZE, "%s: %s has come off the DL and he is no longer hurt!  Do you want to make roster changes?",
                  n.team, n.player);
  }
  if (event != DIALOG_ANSWER) return 0;
  if (value == 1) {
    GotoLineupOrRotation(pitcher);
    return 0;
  }
  if (value == 2) Rebuild(pitcher);
  Resume();
  return 0;
}

// Works like BackFromList with one more answer: 3 rebuilds as 2 does and also hands the lineup or
// rotation to the computer for good.
int Healed(int event, int value, char* text, bool pitcher) {
  if (event == DIALOG_FILL_TEXT && text) {
    const Names n = NamesOf(sPromptPlayer);
    std::snprintf(text, TEXT_SIZE,
                  "%s: %s has fully recovered from his injury!  He is placed on the bench.  Would you like to make any "
                  "changes?",
                  n.team, n.player);
  }
  if (event != DIALOG_ANSWER) return 0;
  if (value == 1) {
    GotoLineupOrRotation(pitcher);
    return 0;
  }
  // This is the option Injury_DailyTick reads before asking, so later recoveries of the same kind
  // bring up no dialog.
  if (value == 3)
    SetOption(pitcher ? offsetof(SeasonSettings, rotationManagement) : offsetof(SeasonSettings, lineupManagement), 1);
  if (value == 2 || value == 3) Rebuild(pitcher);
  Resume();
  return 0;
}

}  // namespace

// Sets player and origin together. The origin decides in Injury_ManageCallback whether the
// schedule is brought back after the answer.
void Injury_SetPrompt(PlayerRecord* player, int fromPlayedGame) {
  sPromptPlayer = player;
  sPromptFromPlayedGame = fromPlayedGame ? 1 : 0;
}

// Changes the player only; the origin flag keeps the value of the last Injury_SetPrompt.
void Injury_SetPromptPlayer(PlayerRecord* player) { sPromptPlayer = player; }
PlayerRecord* Injury_GetPromptPlayer() { return sPromptPlayer; }
int Injury_GetPromptFromPlayedGame() { return sPromptFromPlayedGame; }

// A null player counts as usable. Otherwise the player becomes the prompt before the dialog opens,
// because the callback reads his name from there when it fills the text. This replaces the player
// of an earlier question.
i32 Injury_CheckPlayerUsable(const PlayerRecord* player) {
  if (!player || PR_GetI8(player, PR_INJURY_DAYS) < 1) return 0;
  sPromptPlayer = const_cast<PlayerRecord*>(player);
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Injury_NotUsableTextCallback);
  return 1;
}

// Purely a message: it fills the text and ignores the answer.
int Injury_NotUsableTextCallback(int event, int, char* text) {
  if (event == DIALOG_FILL_TEXT && text)
    std::snprintf(text, TEXT_SIZE, "%s is injured and may not be put in the game.", NamesOf(sPromptPlayer).player);
  return 0;
}

int Injury_ManageCallback(int event, int value, char* text) {
  if (event == DIALOG_FILL_TEXT && text) {
    const Names n = NamesOf(sPromptPlayer);
    const i32 d = QuestionDays(sPromptPlayer);
    if (d == 1)
      std::snprintf(text, TEXT_SIZE, "INJURY!\n%s - %s\n%s - 1 day\nNote: Holes in the lineup have been filled.\n  ",
                    n.team, n.player, n.injury);
    else
      std::snprintf(text, TEXT_SIZE, "INJURY!\n%s - %s\n%s - %d days\nNote: Holes in the lineup have been filled.\n  ",
                    n.team, n.player, n.injury, d);
  }
  if (event != DIALOG_ANSWER) return 0;
  // ListAnswer has to run first, since it carries out answers 2 to 4 itself; only answer 1, which
  // it refuses, opens the injured reserve menu.
  if (!ListAnswer(value) && value == 1) {
    GotoMenu(SYM_Franchise_InjuredReserve_Menu, SYM_Season_InjuredReserve_Menu);
    Season_SetSimContinue(0);
    Season_PauseDayLoop();
    SwitchSideTeam();
  }
  // After a game the user played there was no day simulation under way to return to, so the
  // schedule is not shown again.
  if (!sPromptFromPlayedGame) Resume();
  return 0;
}

int Injury_StillHurtCallback(int event, int value, char* text) {
  if (event == DIALOG_FILL_TEXT && text) {
    const Names n = NamesOf(sPromptPlayer);
    const i32 d = QuestionDays(sPromptPlayer);
    // Both texts take the same three arguments in the same order, so one call serves singular and
    // plural.
    std::snprintf(text, TEXT_SIZE,
                  d == 1 ? "%s: %s is still hurt for %d more day. Do you want to place him back on the DL?"
                         : "%s: %s is still hurt for %d more days. Do you want to place him back on the DL?",
                  n.team, n.player, d);
  }
  if (event != DIALOG_ANSWER) return 0;
  if (!ListAnswer(value) && value == 1) {
    GotoMenu(SYM_Franchise_InjuredReserve_Menu, SYM_Season_InjuredReserve_Menu);
    SwitchSideTeam();
  }
  Resume();
  return 0;
}

// Unlike the other questions it shows the stored days as they are, so 0 is not turned into 1, and
// it neither changes menus nor resumes the simulation.
int Injury_SelfManageCallback(int event, int value, char* text) {
  if (event == DIALOG_FILL_TEXT && text) {
    const Names n = NamesOf(sPromptPlayer);
    const i32 d = sPromptPlayer ? PR_GetI8(sPromptPlayer, PR_INJURY_DAYS) : 0;
    std::snprintf(text, TEXT_SIZE,
                  d == 1 ? "%s is out for %d more day with %s. What do you want to do with him?"
                         : "%s is out for %d more days with %s. What do you want to do with him?",
                  n.player, d, n.injury);
  }
  // Answer 0 leaves the player where he is, 1 is the 15-day list, and any other value the 60-day
  // list.
  if (event == DIALOG_ANSWER && value != 0) PlaceOnList(value == 1 ? 15 : 60);
  return 0;
}

int Injury_OffDlHitterCallback(int event, int value, char* text) { return BackFromList(event, value, text, false); }
int Injury_OffDlPitcherCallback(int event, int value, char* text) { return BackFromList(event, value, text, true); }
int Injury_HealedHitterCallback(int event, int value, char* text) { return Healed(event, value, text, false); }
int Injury_HealedPitcherCallback(int event, int value, char* text) { return Healed(event, value, text, true); }
