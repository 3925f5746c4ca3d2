// The general manager's office pages: the goals page with the retire and
// quit buttons, the new goal, the goal list, the failed and completed goal
// pages, the season summary with the employment history, and the owner.
// Texts come from the career record, the user's owner and the goals; a
// value that is missing prints as a single space.
#include "franchise/office_pages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/freeagent.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "frontend/text.h"
#include "league/franchise_state.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/season_record.h"

// Whether a free-agency period is open (franchise/freeagent.h, free agency).
int FreeAgent_IsPeriodOpen();

namespace {

constexpr i32 kLines = 5;            // goal lines and bullets of a page
constexpr i32 kGoalWidth = 350;      // pixels of a wrapped goal text
constexpr i32 kOtherGoalWidth = 325;
constexpr i32 kOtherGoalChars = 127;
constexpr i32 kNameWidth = 160;
// A score of exactly 500 already earns the hall of fame, since the test in GotoGameOver is "less
// than".
constexpr i32 kHallOfFameScore = 500;
// The limit for writing into a dialog's text buffer. The buffer handed to the dialog callbacks
// must hold at least this many bytes.
constexpr u32 kDialogText = 256;
constexpr i32 kHistoryFont = 64;

constexpr const char* kRetireQuestion =
    "Are you sure you want to retire?  Unless you've acquired enough funds to buy a team, your game will be over!";
constexpr const char* kQuitQuestion =
    "Are you sure you want to quit your job as GM of the %s?  Your reputation may suffer, and you may not be able "
    "to find another job.";
constexpr const char* kNoOffers = "There aren't any teams willing to make you an offer.  Game over.";
constexpr const char* kNoRetire = "You can not retire during the free agent period.";
constexpr const char* kNoQuit = "You can not quit your job during the free agent period.";

// Only the pointer is kept, so it must refer to text that outlives the dialog, as the constants
// above do. Set it before opening a dialog, because ShowText reads it when the dialog asks for its
// text.
const char* sDialogText = "";
char sHistory[GM_HISTORY_BYTES];  // the summary's text (the page's block)
char* sHistoryBlock = nullptr;    // under the summary page's mark
u8* sOutcomeGoal = nullptr;       // the failed or completed page's goal
// Set once the rewards or penalties have been given, and cleared at the end of the screen. It
// keeps a repeated first frame from applying them twice.
i32 sOutcomeApplied = 0;

u8* Record() { return GMCareer_GetRecord(); }
// Without a career record this and Float read as zero, so the pages print zeros instead of reading
// through a null pointer.
i32 Word(u32 at) { return Record() ? static_cast<i32>(ReadLE32(Record() + at)) : 0; }
f32 Float(u32 at) { return Record() ? ReadLEF32(Record() + at) : 0.0f; }
i32 UserTeam() { return Franchise_GetUserTeam(); }

void* Handled() { return Screen_ReplyInt(-1); }
// Null and empty texts both become a single space, so callers can pass a missing value straight
// in.
void* Text(const char* text) { return Screen_ReplyText(text && text[0] ? text : " "); }

// Results longer than 127 characters are cut. The arguments are not checked against the format, so
// each caller must match them by hand.
template <class... A>
void* Format(const char* format, A... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return Screen_ReplyText(text);
}

void LogPage(const char* name) { Franchise_Log("franchise office page=%s", name); }

// Month + 1, day and year; a space without a date.
void* DateText(const char* prefix, i32 month, i32 day, i32 year) {
  // Months are stored from 0, so month 3, day 15 and year 2006 print as "4/15/2006".
  char text[64];
  std::snprintf(text, sizeof text, "%s%d/%d/%d", prefix, month + 1, day, year);
  return Screen_ReplyText(text);
}

// Only the month and day come from the date bytes; the year is taken from the franchise.
void* TodayText() {
  const u8* today = Franchise_GetCurrentDate();
  if (!today) return Text(nullptr);
  return DateText("Today's date: ", static_cast<i8>(today[DATE_MONTH]), static_cast<i8>(today[DATE_DAY]),
                  Franchise_GetYear());
}

void* DueText(const u8* goal) {
  if (!goal) return Text(nullptr);
  return DateText("", OwnerGoal_GetDueMonth(goal), OwnerGoal_GetDueDay(goal), OwnerGoal_GetDueYear(goal));
}

// The wrapped text gets a buffer twice the size of the plain one, leaving room for what the
// wrapping adds.
void* WrappedGoal(const u8* goal) {
  if (!goal) return Text(nullptr);
  char plain[256], text[512] = "";
  OwnerGoal_Describe(goal, plain, sizeof plain);
  StatTable_WrapText(text, sizeof text, plain, kGoalWidth);
  return Text(text);
}

// Another active goal's text, cut to 127 characters and fitted to a line.
void* FittedGoal(const u8* goal) {
  if (!goal) return Text(nullptr);
  char plain[256];
  OwnerGoal_Describe(goal, plain, sizeof plain);
  // The cut comes before the fitting, which then works on at most 127 characters. A shorter text
  // is unaffected, since its own terminator comes first.
  plain[kOtherGoalChars] = 0;
  return Text(StatTable_FitText(plain, kOtherGoalWidth));
}

// Bullet k (0-4) is shown while k is below the page's line count.
void* Bullet(const ScreenMessage& m, i32 lines) {
  // With two lines, SYM_Bullet2 (k = 1) returns its sprite and SYM_Bullet3 (k = 2) returns null.
  const i32 k = m.object - SYM_Bullet1;
  return k < lines ? m.reply : nullptr;
}

// Relies on the five bullet symbols having consecutive ids, as does the subtraction in Bullet.
bool IsBullet(u16 object) { return object >= SYM_Bullet1 && object <= SYM_Bullet5; }

// The fields every goal page answers.
void* CommonField(const ScreenMessage& m, i32 lines) {
  // Null means either "not a common field" or "bullet hidden". Callers may go on in both cases,
  // because their later tests accept other kinds of message and so ignore a hidden bullet.
  if (m.kind == SYM_stringDataRequest && m.object == SYM_CurrentDate_Field) return TodayText();
  if (m.kind == SYM_spriteInfoRequest && IsBullet(m.object)) return Bullet(m, lines);
  return nullptr;
}

void GotoGameOver() {
  Screen_GotoMenu(nullptr, Word(GMC_GM_SCORE) < kHallOfFameScore ? SYM_GM_GameOver : SYM_GM_HallofFame);
}

// Shared by the dialog callbacks: event 4 asks for the text to show. The callbacks that act on the
// player's choice do so on event 3.
int ShowText(int event, char* text) {
  if (event == 4 && text) std::snprintf(text, kDialogText, "%s", sDialogText);
  return 0;
}

int RefusalAnswer(int event, int, char* text) { return ShowText(event, text); }

// Whatever the player answers, the game ends here, so the value is ignored.
int NoOffersAnswer(int event, int, char* text) {
  ShowText(event, text);
  if (event == 3) GotoGameOver();
  return 0;
}

// Only answer 1 retires; any other answer closes the question without effect.
int RetireAnswer(int event, int value, char* text) {
  ShowText(event, text);
  if (event == 3 && value == 1) GotoGameOver();
  return 0;
}

// Builds its own question instead of using sDialogText, because the text needs the name of the
// user's team at the time it is shown.
int QuitAnswer(int event, int value, char* text) {
  if (event == 4 && text) {
    char name[40];
    std::snprintf(text, kDialogText, kQuitQuestion, InfoText_TeamName(name, sizeof name, UserTeam()));
  }
  if (event != 3 || value != 1) return 0;
  // The job ends before the next step is chosen. A result of 0 leads to the "no offers" dialog,
  // whose text must be set before it opens; any other result leads to the job market.
  if (GMCareer_EndJob(GMJOB_QUIT) == 0) {
    sDialogText = kNoOffers;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, NoOffersAnswer);
  } else {
    Screen_GotoMenu(nullptr, SYM_Franchise_FindJob_Menu);
  }
  return 0;
}

// An open free-agency period refuses both requests with a dialog that has no further effect.
// Otherwise the callback of the question carries out the choice, so nothing has changed yet when
// this returns.
void* RetireOrQuit(bool retire) {
  if (FreeAgent_IsPeriodOpen()) {
    sDialogText = retire ? kNoRetire : kNoQuit;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, RefusalAnswer);
  } else if (retire) {
    sDialogText = kRetireQuestion;
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, RetireAnswer);
  } else {
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, QuitAnswer);
  }
  return Handled();
}

// The first active goal that has failed (the failed prompt's when it
// still is).
u8* FailedGoal() {
  u8* shown = OwnerGoal_GetShownFailed();
  if (shown && OwnerGoal_IsActive(shown)) return shown;
  // The lowest slot wins when several goals have failed. Null means there is no failed goal to
  // show.
  for (i32 slot = 0; slot < OWNER_GOAL_SLOTS; ++slot) {
    u8* g = OwnerGoal_GetSlot(slot);
    if (g && OwnerGoal_IsActive(g) && OwnerGoal_IsFailed(g)) return g;
  }
  return nullptr;
}

// The failed and completed pages: the outcome once on the first frame,
// the goal closed once at the end.
void* OutcomePage(const ScreenMessage& m, bool completed) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      LogPage(completed ? "Franchise_Goal_Completed_Menu" : "Franchise_Goal_Failed_Menu");
      // If the first frame comes again before the screen has ended, the goal and its outcome stay
      // as they are.
      if (sOutcomeApplied) return nullptr;
      sOutcomeGoal = completed ? OwnerGoal_GetShownCompleted() : FailedGoal();
      if (!sOutcomeGoal) return nullptr;
      // With no goal found the flag stays 0, so the end of the screen has nothing to close. It is
      // set only once there is a goal to act on.
      sOutcomeApplied = 1;
      if (completed) {
        OwnerGoal_ApplyRewards(sOutcomeGoal);
        GMCareer_OnOwnerEvent(sOutcomeGoal[OG_KIND], sOutcomeGoal);
      } else {
        OwnerGoal_ApplyPenalties(sOutcomeGoal);
        const i32 kind = sOutcomeGoal[OG_KIND];
        // A completed goal reports its kind as the event number. A failed one adds its kind to
        // OWNER_EVENT_GOAL_FAILED, except for GOAL_SERIES, which has the separate number 15.
        GMCareer_OnOwnerEvent(kind == GOAL_SERIES ? 15 : OWNER_EVENT_GOAL_FAILED + kind, sOutcomeGoal);
      }
      return nullptr;
    case SYM_endOfScreen:
      // The goal is closed only now because the page's texts read it on every request until the
      // screen ends. Clearing both variables afterwards readies the page for the next outcome.
      if (sOutcomeApplied && sOutcomeGoal) OwnerGoal_Close(sOutcomeGoal, completed ? 1 : 0);
      sOutcomeApplied = 0;
      sOutcomeGoal = nullptr;
      return nullptr;
    default: break;
  }
  // Before the first frame has stored a goal, and after the end has cleared it, the goal is looked
  // up afresh, so early or late requests can still be answered.
  const u8* goal = sOutcomeGoal ? sOutcomeGoal : completed ? OwnerGoal_GetShownCompleted() : FailedGoal();
  const i32 lines = !goal ? 0 : completed ? OwnerGoal_CountRewards(goal) : OwnerGoal_CountPenalties(goal);
  if (void* r = CommonField(m, lines)) return r;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (m.object == SYM_StatsGoal1_Field) return WrappedGoal(goal);
  const u16 first = completed ? SYM_StatsReward1_Field : SYM_StatsPenalty1_Field;
  if (m.object < first || m.object > first + 3) return nullptr;
  const i32 line = m.object - first;
  char text[256] = "";
  if (goal && line < lines) {
    if (completed) OwnerGoal_DescribeReward(goal, line, text, sizeof text);
    else OwnerGoal_DescribePenalty(goal, line, text, sizeof text);
  }
  return Text(text);
}

// The goal pages' lines n (0-4) of the goal list.
void* GoalLine(u16 object, u16 dueFirst, u16 goalFirst, const u8* const* goals) {
  // The field's distance from the first id is the index into the goals, which must hold kLines
  // entries. An entry may be null; it prints as a space.
  if (object >= dueFirst && object < dueFirst + kLines) return DueText(goals[object - dueFirst]);
  if (object >= goalFirst && object < goalFirst + kLines) return WrappedGoal(goals[object - goalFirst]);
  return nullptr;
}

constexpr ListLayout kSummaryLayout = {2, -1, -1, 12, 0, {0, 250}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};

// Each line is a label and a value separated by a tab, which the layout then turns into columns.
// The labels are spelled out in the format, so adding a line means extending the format and the
// argument list in the same place.
void SummaryLines(char* out, i32 capacity) {
  char name[40], fitted[64], text[1024];
  std::snprintf(name, sizeof name, "%.16s %.16s", Record() ? reinterpret_cast<const char*>(Record() + GMC_GM_FIRST_NAME) : "",
                Record() ? reinterpret_cast<const char*>(Record() + GMC_GM_LAST_NAME) : "");
  std::snprintf(fitted, sizeof fitted, "%s", StatTable_FitText(name, kNameWidth));
  // Years of experience are counted from 2004, so the 2006 franchise year prints 2. The goal and
  // win counts are the career totals, not those of the current job.
  std::snprintf(text, sizeof text,
                "Name:\t%s\nSavings:\t%d\nSalary:\t%d\nContract Years Remaining:\t%d\nReputation:\t%s\nScore:\t%d\n"
                "Years With Team:\t%d\nYears Experience:\t%d\nGoals Pending:\t%d\nGoals Completed:\t%d\n"
                "Goals Failed:\t%d\nRecord:\t%d-%d\n",
                fitted, static_cast<i32>(Float(GMC_GM_SAVINGS)), Word(GMC_GM_SALARY), Word(GMC_GM_CONTRACT_YEARS),
                GMCareer_GetReputationGrade(Word(GMC_GM_REPUTATION)), Word(GMC_GM_SCORE), Word(GMC_YEARS_WITH_CLUB),
                Franchise_GetYear() - 2004, OwnerGoal_CountActive(), Word(GMC_CAREER_GOALS_DONE),
                Word(GMC_CAREER_GOALS_FAILED), Word(GMC_CAREER_WINS), Word(GMC_CAREER_LOSSES));
  StatTable_LayoutTabbedText(out, capacity, text, &kSummaryLayout);
}

// The pointer also records whether a memory mark is open, so a second call does nothing. The mark
// is popped only when this page pushed one, which keeps pushes and pops paired.
void ReleaseHistory() {
  if (!sHistoryBlock) return;
  sHistoryBlock = nullptr;
  Mem_PopMark(0);
}

// Appends within the buffer: a text that does not fit is cut, never run
// past the end.
void Append(char* out, i32 capacity, i32* at, const char* format, ...) __attribute__((format(printf, 4, 5)));
// The position never passes capacity - 1, where the terminator sits. With capacity 100 and
// position 90, a 25-character text writes 9 characters and sets the position to 99, after which
// further calls return at once.
void Append(char* out, i32 capacity, i32* at, const char* format, ...) {
  if (*at >= capacity - 1) return;
  va_list args;
  va_start(args, format);
  const i32 n = std::vsnprintf(out + *at, static_cast<size_t>(capacity - *at), format, args);
  va_end(args);
  if (n > 0) *at = *at + n < capacity - 1 ? *at + n : capacity - 1;
}

}  // namespace

// The status is used as an index from 0 to 3; any other value gives an empty string, never null,
// so the result can go straight into a format.
const char* GMCareer_GetJobStatusName(i32 status) {
  static constexpr const char* kNames[4] = {"Currently Employed", "Fired", "Quit", "Contract Expired"};
  return status >= 0 && status < 4 ? kNames[status] : "";
}

void GMCareer_BuildJobHistory(char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  Screen_SelectFont(kHistoryFont);
  i32 at = 0;
  Append(out, capacity, &at, "Teams I've worked for:\n\n");
  i32 jobs = Word(GMC_JOB_COUNT);
  // The stored count is held to the range of the table, so a bad value cannot make the loop read
  // past the last job entry.
  jobs = jobs < 0 ? 0 : jobs > GMJOB_ENTRIES ? GMJOB_ENTRIES : jobs;
  for (i32 k = 0; k < jobs && Record(); ++k) {
    // An entry starts with four 32-bit words, the team, month, day and year, followed by the
    // status byte at 16. The month is stored from 0 and printed one higher.
    const u8* job = Record() + GMC_JOBS + static_cast<u32>(k) * GMJOB_SIZE;
    const i32 team = static_cast<i32>(ReadLE32(job));
    char club[40], owner[28] = "";
    InfoText_TeamName(club, sizeof club, team);
    // The owner is looked up by team now, so an old job shows the club's present owner. If there
    // is no record, the name stays empty.
    if (const u8* o = Owner_GetRecord(team))
      PosText_CleanName(owner, sizeof owner, reinterpret_cast<const char*>(o + OWNER_NAME), 24);
    Append(out, capacity, &at, "%d) %s\nOwner: %s\nStart Date: %d\\%d\\%d\nStatus: %s\n\n", k + 1, club, owner,
           static_cast<i32>(ReadLE32(job + 4)) + 1, static_cast<i32>(ReadLE32(job + 8)),
           static_cast<i32>(ReadLE32(job + 12)), GMCareer_GetJobStatusName(job[16]));
  }
  // The totals come after all the jobs, so they are what gets cut first when the buffer runs
  // short.
  Append(out, capacity, &at,
         "%d Raises Earned\n\n%d Players Traded Away\n\n%d Players Acquired By Trade\n\n%d Free Agents Signed\n\n"
         "%d Players Re-signed\n\n%d Players Released\n\n%d Players Lost to Free\nAgency\n\n"
         "%d Playoff Appearances\n\n%d World Series Victories",
         Word(GMC_RAISES), Word(GMC_TRADED_AWAY), Word(GMC_ACQUIRED), Word(GMC_FREE_AGENTS_SIGNED),
         Word(GMC_RESIGNED), Word(GMC_RELEASED), Word(GMC_LOST_TO_FREE_AGENCY), Word(GMC_GM_PLAYOFFS),
         Word(GMC_GM_TITLES));
}

// The number of active goals decides how many bullets show. The buttons are recognised by the
// message's argument, for both the advance and the action kind.
void* GMOffice_GoalsPage(const ScreenMessage& m) {
  if (m.kind == SYM_startOfScreen) LogPage("Franchise_Goals_Menu");
  if (void* r = CommonField(m, OwnerGoal_CountActive())) return r;
  if (m.kind != SYM_advanceButton && m.kind != SYM_actionButton) return nullptr;
  if (m.argument == SYM_FranchiseRetire_Owner_Btn) return RetireOrQuit(true);
  if (m.argument == SYM_FranchiseQuit_Job_Btn) return RetireOrQuit(false);
  return nullptr;
}

void* GMOffice_AssignGoalPage(const ScreenMessage& m) {
  if (m.kind == SYM_startOfScreen) LogPage("Franchise_Goal_Assign_Menu");
  const u8* created = OwnerGoal_GetLastCreated();
  // Without a newly created goal the page answers nothing, not even the date.
  if (!created) return nullptr;
  if (void* r = CommonField(m, OwnerGoal_CountActive())) return r;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (m.object == SYM_DueDate1_Field) return DueText(created);
  if (m.object == SYM_StatsGoal1_Field) return WrappedGoal(created);
  // The first line belongs to the new goal, so the others count the remaining active goals from 0
  // with the new one left out: SYM_DueDate2_Field asks for number 0 and SYM_DueDate3_Field for
  // number 1.
  if (m.object > SYM_DueDate1_Field && m.object < SYM_DueDate1_Field + kLines)
    return DueText(OwnerGoal_GetNthActive(m.object - SYM_DueDate1_Field - 1, created));
  // Older goals are fitted to one line each; only the new goal is wrapped over several.
  if (m.object > SYM_StatsGoal1_Field && m.object < SYM_StatsGoal1_Field + kLines)
    return FittedGoal(OwnerGoal_GetNthActive(m.object - SYM_StatsGoal1_Field - 1, created));
  return nullptr;
}

void* GMOffice_GoalListPage(const ScreenMessage& m) {
  if (m.kind == SYM_startOfScreen) LogPage("Franchise_ViewGoals_Menu");
  if (void* r = CommonField(m, OwnerGoal_CountActive())) return r;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  const u8* goals[kLines];
  // The list is rebuilt for each text request, so it stays right when a goal opens or closes. No
  // goal is excluded here, unlike on the page for a new goal.
  for (i32 n = 0; n < kLines; ++n) goals[n] = OwnerGoal_GetNthActive(n, nullptr);
  return GoalLine(m.object, SYM_DueDate1_Field, SYM_StatsGoal1_Field, goals);
}

void* GMOffice_FailedGoalPage(const ScreenMessage& m) { return OutcomePage(m, false); }
void* GMOffice_CompletedGoalPage(const ScreenMessage& m) { return OutcomePage(m, true); }

void* GMOffice_SummaryPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      LogPage("gm_SeasonSummary_Menu");
      // Releases a block left from an earlier first frame before a new mark is pushed; otherwise
      // that older mark would stay open.
      ReleaseHistory();
      Mem_PushMark();
      sHistoryBlock = static_cast<char*>(Mem_Alloc("Team summary text", GM_HISTORY_BYTES, 0));
      sHistoryBlock[0] = 0;
      GMCareer_BuildJobHistory(sHistoryBlock, GM_HISTORY_BYTES);
      // Keeps a second copy of the whole history, from which the text box is restarted after it
      // has scrolled through. Both buffers have GM_HISTORY_BYTES bytes.
      std::memcpy(sHistory, sHistoryBlock, sizeof sHistory);
      TextBox_Init(0, 224, 40.0f);
      TextBox_SetText(sHistoryBlock);
      return nullptr;
    case SYM_startOfFrame: TextBox_Scroll(m.frameTime); return nullptr;
    case SYM_endOfScreen: ReleaseHistory(); return nullptr;
    case SYM_stringDataRequest:
      if (m.object == SYM_GMInfoDisp_Field) {
        char text[2048] = "";
        SummaryLines(text, sizeof text);
        return Screen_ReplyText(text);
      }
      if (m.object == SYM_StatsTopA_Field) {
        const char* shown = TextBox_Draw(m.frameTime);
        if (!shown) {
          // Scrolled through: the history starts over.
          TextBox_SetText(sHistory);
          // The request that finds the end of the scroll shows an empty text; drawing begins again
          // with the next one.
          shown = "";
        }
        return Screen_ReplyText(shown);
      }
      return nullptr;
    default: return nullptr;
  }
}

void* GMOffice_OwnerPage(const ScreenMessage& m) {
  if (m.kind == SYM_startOfScreen) {
    LogPage("Franchise_Owner_Menu");
    ListView_Open(0, m.object, 0);
    return nullptr;
  }
  const u8* owner = GMCareer_GetUserOwner();
  if (m.kind == SYM_intDataRequest && m.object == SYM_AngerMeter_Movie) {
    // The mood is cut to a whole number and moved up by 50, so a neutral 0 sits mid-scale. A mood
    // of -12.7 becomes -12 and shows 38; a mood of 60 gives 110 and is held at 100.
    const i32 v = static_cast<i32>(Float(GMC_OWNER_MOOD)) + 50;
    return Screen_ReplyInt(v < 0 ? 0 : v > 100 ? 100 : v);
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  // Stays empty when there is no owner, which Text then turns into a space.
  char name[28] = "";
  switch (m.object) {
    case SYM_OwnerName_Field:
      if (owner) PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(owner + OWNER_NAME), 24);
      return Text(name);
    case SYM_OwnerPersonality_Field: return Text(owner ? Owner_GetPersonalityName(owner[OWNER_PERSONALITY]) : nullptr);
    case SYM_OwnerFocus_Field: return Text(owner ? Owner_GetFocusName(owner) : nullptr);
    case SYM_GMRecord_Field: return Format("%d-%d", Word(GMC_CAREER_WINS), Word(GMC_CAREER_LOSSES));
    case SYM_GMBank_Field: return Format("%d BP", static_cast<i32>(Float(GMC_GM_SAVINGS)));
    case SYM_GMReputation_Field: return Text(GMCareer_GetReputationGrade(Word(GMC_GM_REPUTATION)));
    case SYM_GMSalary_Field: return Format("%d BP", Word(GMC_GM_SALARY));
    case SYM_GMContract_Field: {
      const i32 years = Word(GMC_GM_CONTRACT_YEARS);
      // Everything below 2, including 0, reads "1 Year", so the singular form also covers a
      // contract with no years left.
      return years < 2 ? Text("1 Year") : Format("%d Years", years);
    }
    case SYM_GMYears_Field: return Format("%d Years", Word(GMC_YEARS_WITH_CLUB));
    case SYM_GMScore_Field: return Format("%d", Word(GMC_GM_SCORE));
    case SYM_Goals_Pending_Field: return Format("%d", OwnerGoal_CountActive());
    // The completed and failed counts here belong to the current job, while the summary page
    // prints career totals, so the two pages can differ after a change of club. The win-loss
    // record above is the career's on both.
    case SYM_Goals_Completed_Field: return Format("%d", Word(GMC_JOB_GOALS_DONE));
    case SYM_Goals_Failed_Field: return Format("%d", Word(GMC_JOB_GOALS_FAILED));
    default: return nullptr;
  }
}
