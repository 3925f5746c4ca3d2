// The roster rules and their checks, the checklist of the requirements
// page, the entry every flow that moves players ends with, and the fix
// questions put to the user.
#include <cstring>

#include "base/str_format.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/teamdb.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "season/season.h"
#include "season/season_lineup.h"
#include "season/season_record.h"

namespace {

// The last failed check: kept for the whole run, never saved.
RosterCheckResult sResult = {0, 0, 0, 0};

// Indexed by the reason code, so the texts must stay in the order of the codes.
constexpr const char* REASON_TEXTS[ROSTER_REASON_COUNT] = {
    "You have too few pitchers on your roster.",              // ROSTER_REASON_FEW_PITCHERS
    "You have too few healthy batters on your roster.",       // ROSTER_REASON_FEW_HEALTHY_BATTERS
    "Your roster doesn't have 25 players on it.",             // ROSTER_REASON_NOT_25
    "You don't have enough starting pitchers (You need 5).",  // ROSTER_REASON_FEW_STARTERS
};
static_assert(sizeof(REASON_TEXTS) / sizeof(REASON_TEXTS[0]) == ROSTER_REASON_COUNT);

// Event codes the dialog passes to its answer function: one delivers the user's choice, the other
// asks for the text to be filled in.
constexpr int DIALOG_ANSWER = 3;
constexpr int DIALOG_FILL_TEXT = 4;

// Hurt pitchers count too, because the difference from the target is about places on the roster,
// not fitness.
i32 ActiveMajorPitchers(i32 club) {
  return Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && PR_IsPitcher(r); });
}
i32 ActiveMajorHitters(i32 club) {
  return Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && !PR_IsPitcher(r); });
}
i32 HealthyMajorHitters(i32 club) {
  return Roster_CountOfClub(
      club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && !PR_IsPitcher(r) && !Roster_IsHurt(r); });
}
i32 HealthyMajorStarters(i32 club) {
  return Roster_CountOfClub(club,
                            [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && Roster_IsStarter(r) && !Roster_IsHurt(r); });
}
// There is no roster test here, so major- and minor-leaguers of the club both count. A player who
// is both hurt and on the disabled list counts once.
i32 InjuredOfKind(i32 club, bool pitchers) {
  return Roster_CountOfClub(club, [pitchers](const PlayerRecord* r) {
    return PR_IsPitcher(r) == pitchers && (Roster_IsHurt(r) || Roster_IsOnDL(r));
  });
}

// Without a season the option reads as 0, the same as switched off.
u8 SeasonOption(u32 index) {
  const u8* season = Season_GetRecord();
  return season ? season[SEASON_SETTINGS + index] : 0;
}

bool IsFranchise() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && pregame[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_FRANCHISE;
}

void GotoMenu(u16 menu) { Screen_GotoMenu(nullptr, menu); }

// The prompts share this one dialog; the function passed in supplies the wording and acts on the
// answer.
void ShowPrompt(DialogAnswerFn fn) { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, fn); }

// The texts: the club's name (16 bytes that may lack a terminator, read
// with that bound) where the text has two "%s", the reason alone in the
// trade-advice text, the name alone in the minors' text.
enum class Fill { NameAndReason, Reason, Name };

void FillText(char* text, const char* format, Fill fill) {
  // Seventeen zeroed bytes with at most 16 copied in leave a terminator even when the stored name
  // fills its field. An unknown club gives an empty name.
  char name[17] = {};
  if (const u8* t = TeamDB_GetTeam(static_cast<i32>(sResult.team))) std::memcpy(name, t + TR_NAME, 16);
  const char* reason = Roster_GetReasonText(sResult.reason);
  switch (fill) {
    case Fill::NameAndReason:
      Str_Format(text, ROSTER_PROMPT_TEXT_SIZE, format, static_cast<const char*>(name), reason);
      break;
    case Fill::Reason: Str_Format(text, ROSTER_PROMPT_TEXT_SIZE, format, reason); break;
    case Fill::Name: Str_Format(text, ROSTER_PROMPT_TEXT_SIZE, format, static_cast<const char*>(name)); break;
  }
}

// Works from the counts stored by the last failed check, not from a new count, so that check must
// belong to the club being fixed. With 10 pitchers and 15 hitters stored, the targets of 12 and 13
// give +2 and -2: two pitchers to add, two hitters to remove.
void FixFromResult() {
  Roster_AutoAdjust(static_cast<i32>(sResult.team), ROSTER_MAJOR_PITCHERS - static_cast<i32>(sResult.pitchers),
                    ROSTER_MAJOR_HITTERS - static_cast<i32>(sResult.hitters));
}

// One question: its text, and what yes and no do after the fix.
int Prompt(int event, int value, char* text, const char* format, Fill fill, void (*yes)(), void (*no)(),
           void (*fix)() = FixFromResult) {
  if (event == DIALOG_FILL_TEXT && text) FillText(text, format, fill);
  if (event == DIALOG_ANSWER) {
    // The fix runs before the follow-up, so a menu opened by yes already meets the changed roster.
    // No runs only its own follow-up, and any other value does nothing.
    if (value == 1) {
      fix();
      if (yes) yes();
    } else if (value == 0 && no) {
      no();
    }
  }
  return 0;
}

constexpr const char* NEEDS_TEXT =
    "%s:  Your roster needs adjustment.  %s  Would you like to have the AI automatically fix your roster?";
constexpr const char* TRADE_ADVICE_TEXT =
    "Before your manager can suggest trades for you, you must have a valid roster.  %s  Would you like to have the AI "
    "automatically fix your roster?";
constexpr const char* MINORS_TEXT =
    "%s: Your minor league roster is invalid.  You must have at least 3 batters and 3 pitchers in the minors.  Would "
    "you like the AI to fix this for you?";
constexpr const char* BEFORE_PROCEEDING_TEXT =
    "%s:  Your roster needs adjustment before proceeding.  %s  Would you like to have the AI automatically fix your "
    "roster?";
constexpr const char* BEFORE_SEASON_TEXT =
    "%s:  Before progressing to the regular season, you must fix the following problem:  %s  Would you like to have "
    "the AI automatically fix your roster?";

}  // namespace

// Hands out the live record, not a copy; a later failed check overwrites what the pointer shows.
RosterCheckResult* Roster_GetCheckResult() { return &sResult; }

// A code outside the table gives an empty text instead of reading past its end.
const char* Roster_GetReasonText(u32 reason) { return reason < ROSTER_REASON_COUNT ? REASON_TEXTS[reason] : ""; }

int Roster_IsMajorRosterValid(i32 club) {
  // One walk over the club counts all four.
  i32 p = 0, h = 0, healthyHitters = 0, healthyStarters = 0;
  Roster_ForEachOfClub(club, [&](const PlayerRecord* r) {
    if (!Roster_IsActiveMajor(r)) return;
    if (PR_IsPitcher(r)) {
      ++p;
      // Only starters need to be healthy here; the pitcher total includes the hurt.
      healthyStarters += Roster_IsStarter(r) && !Roster_IsHurt(r) ? 1 : 0;
    } else {
      ++h;
      healthyHitters += Roster_IsHurt(r) ? 0 : 1;
    }
  });
  u8 reason;
  // The first failing test names the reason, so the order matters: 8 pitchers and 17 hitters make
  // 25 players but are reported as too few pitchers. Exactly 25 is required, so 26 fails as well
  // as 24.
  if (p < 9)
    reason = ROSTER_REASON_FEW_PITCHERS;
  else if (healthyHitters < 12)
    reason = ROSTER_REASON_FEW_HEALTHY_BATTERS;
  else if (p + h != 25)
    reason = ROSTER_REASON_NOT_25;
  else if (healthyStarters < 5)
    reason = ROSTER_REASON_FEW_STARTERS;
  else
    return 1;
  // Written only on failure; a valid roster leaves the previous result standing. The prompts take
  // their club, text and fix from here, so one should be shown right after the check that failed.
  sResult = {static_cast<u32>(club), static_cast<u32>(p), static_cast<u32>(h), reason};
  return 0;
}

int Roster_IsMinorRosterValid(i32 club) {
  // Stores the club even when the minors turn out valid, but leaves counts and reason from an
  // earlier check. The minors' prompt needs only the club.
  sResult.team = static_cast<u32>(club);
  return RosterRule_MinorHitters(club) && RosterRule_MinorPitchers(club);
}

i32 Roster_HasFewInjuredHitters(i32 club) { return InjuredOfKind(club, false) < ROSTER_MAX_INJURED ? 1 : 0; }
i32 Roster_HasFewInjuredPitchers(i32 club) { return InjuredOfKind(club, true) < ROSTER_MAX_INJURED ? 1 : 0; }

// Hurt pitchers are left out, so nine active pitchers with one of them hurt do not meet this rule.
i32 RosterRule_MajorPitchers(i32 club) {
  return Roster_CountOfClub(club, [](const PlayerRecord* r) {
           return Roster_IsActiveMajor(r) && PR_IsPitcher(r) && !Roster_IsHurt(r);
         }) >= 9;
}
i32 RosterRule_MajorStarters(i32 club) { return HealthyMajorStarters(club) >= 5; }
i32 RosterRule_MajorHitters(i32 club) { return HealthyMajorHitters(club) >= 12; }
// An exact match that includes hurt players: one too many fails just like one too few.
i32 RosterRule_MajorTotal(i32 club) { return Roster_CountOfClub(club, Roster_IsActiveMajor) == 25; }
i32 RosterRule_MinorPitchers(i32 club) {
  return Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMinor(r) && PR_IsPitcher(r); }) >= 3;
}
i32 RosterRule_MinorHitters(i32 club) {
  return Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMinor(r) && !PR_IsPitcher(r); }) >= 3;
}
// An upper limit only: 18 passes and 19 fails, while the lower limits are the two rules per kind.
i32 RosterRule_MinorTotal(i32 club) { return Roster_CountOfClub(club, Roster_IsActiveMinor) < 19; }

// Heading rows carry a text in the first column and no rule; rule rows leave the first column
// empty. The row of nulls closes the list. The numbers in the labels are repeated in the rule
// functions, so change both together.
const RosterRuleRow ROSTER_RULE_ROWS[] = {
    {"MAJORS", nullptr, nullptr},
    {"", "9 Pitchers", RosterRule_MajorPitchers},
    {"", "5 Starting Pitchers", RosterRule_MajorStarters},
    {"", "12 Hitters", RosterRule_MajorHitters},
    {"", "25 Total Players", RosterRule_MajorTotal},
    {"MINORS", nullptr, nullptr},
    {"", "3 Pitchers", RosterRule_MinorPitchers},
    {"", "3 Hitters", RosterRule_MinorHitters},
    {"", "Less than 19 Total", RosterRule_MinorTotal},
    {nullptr, nullptr, nullptr},
};

void Roster_CheckAndFix(i32 club, int ask) {
  // Moves made during a fix can end up here again; returning at once keeps a second fix from
  // starting inside the first.
  if (Roster_IsFixRunning(club)) return;
  // Positive means missing, negative surplus. Both are needed even for a valid roster: 11 pitchers
  // and 14 hitters pass the check, yet give +1 and -1.
  const i32 dp = ROSTER_MAJOR_PITCHERS - ActiveMajorPitchers(club);
  const i32 dh = ROSTER_MAJOR_HITTERS - ActiveMajorHitters(club);
  // For a user's club the roster, lineup and rotation are tested in that order and only the first
  // failure is handled, so one call puts up at most one question.
  if (ask && Season_GetUserSlotOfTeam(club) >= 0) {
    if (!Roster_IsMajorRosterValid(club)) {
      // With its option set, a failure is repaired without asking; otherwise the dialog is shown
      // and this function returns before any answer has been acted on. The lineup and rotation
      // below follow the same pattern with their own options.
      if (!SeasonOption(12)) {
        ShowPrompt(RosterPrompt_FixOrPause);
        return;
      }
      Roster_AutoAdjust(club, dp, dh);
      return;
    }
    if (!Lineup_IsValid(club)) {
      if (!SeasonOption(10)) {
        ShowPrompt(Prompt_FixLineupDuringSim);
        return;
      }
      Roster_AutoAdjust(club, dp, dh);
      return;
    }
    if (!Roster_IsRotationValid(club)) {
      if (!SeasonOption(11)) {
        ShowPrompt(Prompt_FixRotationDuringSim);
        return;
      }
      Roster_AutoAdjust(club, dp, dh);
    }
    // Reached when all is valid or the rotation was just fixed; a valid user's club is not
    // rearranged.
    return;
  }
  // No validity test here: a computer club, or a call that does not ask, gets the full adjustment
  // even when both differences are 0.
  Roster_AutoAdjust(club, dp, dh);
}

// Yes only fixes the roster. No leaves it as it is, so the simulation is told not to continue and
// the day loop is paused.
int RosterPrompt_FixOrPause(int event, int value, char* text) {
  return Prompt(event, value, text, NEEDS_TEXT, Fill::NameAndReason, nullptr, [] {
    Season_SetSimContinue(0);
    Season_PauseDayLoop();
  });
}
// Only yes leads on to the schedule, which depends on the game mode; no has no follow-up and
// changes no menu.
int RosterPrompt_FixThenSchedule(int event, int value, char* text) {
  return Prompt(event, value, text, NEEDS_TEXT, Fill::NameAndReason,
                [] { GotoMenu(IsFranchise() ? SYM_Franchise_Schedule_Menu : SYM_Season_Schedule_Menu); }, nullptr);
}
int RosterPrompt_FixForTradeAdvice(int event, int value, char* text) {
  return Prompt(event, value, text, TRADE_ADVICE_TEXT, Fill::Reason, [] { GotoMenu(SYM_Franchise_TradeOptions_Menu); },
                nullptr);
}
// Replaces the usual fix, because the stored major-league counts say nothing about the minors;
// only the stored club is used.
int RosterPrompt_FixMinors(int event, int value, char* text) {
  return Prompt(event, value, text, MINORS_TEXT, Fill::Name, nullptr, nullptr,
                [] { Roster_BalanceMinors(static_cast<i32>(sResult.team)); });
}
int RosterPrompt_FixThenLadder(int event, int value, char* text) {
  return Prompt(event, value, text, NEEDS_TEXT, Fill::NameAndReason, [] { GotoMenu(SYM_Trny_Ladder3_Menu); }, nullptr);
}
int RosterPrompt_FixBeforeProceeding(int event, int value, char* text) {
  return Prompt(event, value, text, BEFORE_PROCEEDING_TEXT, Fill::NameAndReason, [] { GotoMenu(SYM_PreviousPage); },
                [] {
                  // Declining outside a franchise always leads to the season's manager menu. In a
                  // franchise the menu stack decides: with the simulation menu at entry -4 it goes
                  // to the franchise manager menu, otherwise one page back.
                  if (!IsFranchise()) {
                    GotoMenu(SYM_Season_GenManager_Menu);
                    return;
                  }
                  const bool fromSimulation = Screen_GetMenuStackEntry(-4) == SYM_Franchise_Simulation_Menu;
                  GotoMenu(fromSimulation ? SYM_Franchise_GenManager_Menu : u16{SYM_PreviousPage});
                });
}
// Both answers go back a page; the difference is only whether the roster was fixed first.
int RosterPrompt_FixThenBack(int event, int value, char* text) {
  return Prompt(event, value, text, NEEDS_TEXT, Fill::NameAndReason, [] { GotoMenu(SYM_PreviousPage); },
                [] { GotoMenu(SYM_PreviousPage); });
}
// Declining opens nothing, so this prompt moves on to the training results only after a fix.
int RosterPrompt_FixBeforeRegularSeason(int event, int value, char* text) {
  return Prompt(event, value, text, BEFORE_SEASON_TEXT, Fill::NameAndReason,
                [] { GotoMenu(SYM_Franchise_TrainingResults_Menu); }, nullptr);
}
