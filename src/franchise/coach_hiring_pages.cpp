// The coach hiring's seven pages (coach_hiring.h): the round list, the
// offer page of the rounds, the user's offers, this round's hirings, the
// user's five posts, the free coaches of one post and the one-shot offer.
#include <cstdio>
#include <cstring>

#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/coach_hiring.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "screens/listview.h"

namespace {

// Must keep the order of the post numbers: dialog values, list rows and kAlreadyHave are all
// matched to posts through it.
constexpr char kPosts[] = "HBPMS";

i32 I8(const u8* c, u32 at) { return static_cast<i8>(c[at]); }
char Letter(const u8* c) { return static_cast<char>(c[COACH_ROLE]); }
i32 PostOf(const u8* c) {
  // Accepts a null coach and gives -1; a zero role byte, which strchr would find at the string's
  // end, gives -1 too.
  const char* p = c ? std::strchr(kPosts, Letter(c)) : nullptr;
  return p && *p ? static_cast<i32>(p - kPosts) : -1;
}
// The name is copied at its full fixed size, so the extra zeroed byte guarantees an end even when
// the name fills the field. A null coach gives an empty name.
void Name(char (&out)[COACH_NAME_SIZE + 1], const u8* coach) {
  std::memset(out, 0, sizeof out);
  if (coach) std::memcpy(out, coach, COACH_NAME_SIZE);
}
// The reply for a message the page has dealt with. The staff page uses it to hold the user back on
// Back and returns null when he may leave.
void* Handled() { return Screen_ReplyInt(-1); }
i32 User() { return Franchise_GetUserTeam(); }

// The coach under the list's cursor (null: none).
u8* CursorCoach() { return const_cast<u8*>(ListView_GetItem(0, ListView_GetCursorRow(0))); }

// The offer page's coach and its asking factor; the coach asked about on
// the round list and the post asked about on the staff page.
u8* sOfferCoach = nullptr;
// Set when the offer page starts and used again for the quoted demand, so the quote and the
// opening offer use the same factor.
f32 sFactor = 1.0f;
// Dialog answers receive just an event and a value, so the coach in question is remembered here
// when the dialog opens.
u8* sAsked = nullptr;
i32 sAskedPost = -1;

// ---- Answers ----

int RunRoundAnswer(int event, int, char*) {
  // Whichever choice is made, the round runs; the dialog opened with this answer tells the user
  // that his offers are used up.
  if (event == 3) CoachFA_RunRound();
  return 0;
}
int AutoRunAnswer(int event, int value, char*) {
  if (event != 3 || value != 1 || !CoachFA_GetRecord()) return 0;
  // Set before the call, because CoachFA_RunRound reads it to let the user's club bid and to go on
  // to the last round. It stays set until the next hiring starts with a cleared record.
  CoachFA_GetRecord()->autoRun = 1;
  GMCareer_SetStaffAutoHire(1);
  CoachFA_RunRound();
  return 0;
}
int PostChoiceAnswer(int event, int value, char*) {
  if (event != 3) return 0;
  // Values 0-4 are posts in the order of kPosts, so 2 selects 'P'; 5 runs the round instead.
  if (value >= 0 && value <= 4) {
    CoachFA_SetTypeFilter(kPosts[value]);
    // The new post may have fewer coaches, so the cursor and scroll position go back to the top.
    ListView_SetCursorRow(0, 0);
    ListView_SetTopRow(0, 0);
  } else if (value == 5) {
    CoachFA_RunRound();
  }
  return 0;
}
int FireAnswer(int event, int value, char*) {
  if (event != 3) return 0;
  // Here 2 fires the coach and 1 runs the round; other values change nothing.
  if (value == 2 && sAsked) CoachFA_FireCoach(sAsked);
  else if (value == 1) CoachFA_RunRound();
  return 0;
}
int AlreadyHaveAnswer(int event, int value, char*) {
  // With the post already filled no offer can follow from here, so a yes just runs the round.
  if (event == 3 && value == 1) CoachFA_RunRound();
  return 0;
}
int OfferChoiceAnswer(int event, int value, char*) {
  if (event != 3) return 0;
  if (value == 1) {
    CoachFA_RunRound();
  } else if (value == 0 && sAsked) {
    // Must be set before the page opens: FAOffer ignores its messages while there is no offer
    // coach.
    sOfferCoach = sAsked;
    Screen_GotoMenu(nullptr, SYM_Franchise_FACoachesOffer_Menu);
  }
  return 0;
}
int NegotiationsAnswer(int event, int value, char*) {
  if (event != 3) return 0;
  // An answer other than 1 returns to the round list, past the offer page that led here.
  if (value == 1) CoachFA_RunRound();
  else Screen_GotoMenu(nullptr, SYM_TwoPagesBack);
  return 0;
}

// Indexed by PostOf, so the entries follow the order of kPosts.
constexpr u16 kAlreadyHave[] = {SYM_Franchise_AlreadyHaveManager, SYM_Franchise_AlreadyHaveBattingCoach,
                                SYM_Franchise_AlreadyHavePitchingCoach, SYM_Franchise_AlreadyHaveMinorsCoach,
                                SYM_Franchise_AlreadyHaveScout};

// ---- Franchise_OffSeasonHireCoaches_Menu: the round list ----

void* RoundList(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: {
      Screen_ResetMenuStack();
      const CoachHiringRecord* h = CoachFA_GetRecord();
      // This page opens again between rounds, and a running hiring must survive that. A new one
      // begins when there is none or when the last has had its five rounds.
      if (!h || h->round >= COACH_HIRING_ROUNDS) CoachFA_Begin();
      ListView_Open(0, SYM_Franchise_OffSeasonHireCoaches_Menu, 0);
      ListView_SetPage(0, 0);
      // Clears the template, so an offer left from an earlier visit cannot be confirmed again.
      CoachFA_SetOfferTemplate(nullptr, 0, 0);
      ListView_InitScrollBars(0);
      return nullptr;
    }
    case SYM_startOfScreen:
      ListView_Open(0, SYM_Franchise_OffSeasonHireCoaches_Menu, 0);
      Shell_SetMenuSoundMask(4);
      return nullptr;
    case SYM_stringDataRequest:
      if (m.object == SYM_Day_Field && CoachFA_GetRecord()) {
        static char text[16];
        // Rounds are stored from 0 and shown from 1: stored round 0 reads "Round 1".
        Str_Format(text, sizeof text, "Round %d", CoachFA_GetRecord()->round + 1);
        return Screen_ReplyText(text);
      }
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      CoachFA_StepTypeFilter(m.kind == SYM_rightTrigger ? 1 : -1);
      // Reopened after the filter changed, since the filter decides which coaches are listed; the
      // cursor then returns to the first row.
      ListView_Open(0, SYM_Franchise_OffSeasonHireCoaches_Menu, 0);
      ListView_SetCursorRow(0, 0);
      ListView_SetTopRow(0, 0);
      return Handled();
    case SYM_leftButton: ListView_MoveColumnCursor(0, -1, 1); return Handled();
    case SYM_rightButton: ListView_MoveColumnCursor(0, 1, 1); return Handled();
    case SYM_advanceButton:
      // A yes here lets the computer finish the hiring through AutoRunAnswer.
      DMV_ShowDialog(SYM_Season_UserCoachDraftCheck_Menu, SYM_dialog_choice, AutoRunAnswer);
      return Handled();
    case SYM_actionButton: {
      u8* coach = CursorCoach();
      // Remembered, even as null, before a dialog opens, so an answer cannot act on the coach of
      // an earlier dialog.
      sAsked = coach;
      // An empty row offers the choice of a post. A coach of the user's club can be fired, a free
      // one can get an offer, and one who has joined another club opens no dialog.
      if (!coach) {
        DMV_ShowDialog(SYM_FreeAgentCoach_Dialog, SYM_dialog_choice, PostChoiceAnswer);
      } else if (I8(coach, COACH_TEAM) == User()) {
        DMV_ShowDialog(SYM_Franchise_FireCoaches, SYM_dialog_choice, FireAnswer);
      } else if (I8(coach, COACH_TEAM) == -1) {
        const CoachHiringRecord* h = CoachFA_GetRecord();
        const i32 post = PostOf(coach);
        // The limit comes first: with ten offers out this round, the user is told so whatever the
        // coach's post. The filled post is checked next, and the offer itself is the last case.
        if (h && h->roundOfferCount >= COACH_HIRING_ROUND_OFFERS)
          DMV_ShowDialog(SYM_FreeAgentMaxOffers_Dialog, SYM_dialog_choice, RunRoundAnswer);
        else if (post >= 0 && Staff_GetTeamCoach(User(), post))
          DMV_ShowDialog(kAlreadyHave[post], SYM_dialog_choice, AlreadyHaveAnswer);
        else
          DMV_ShowDialog(SYM_FreeAgentDraft_Dialog, SYM_dialog_choice, OfferChoiceAnswer);
      }
      return Handled();
    }
    // Taken without action, so the user leaves the round list by running the rounds.
    case SYM_BackButton: return Handled();
    default: return nullptr;
  }
}

// ---- Franchise_FACoachesOffer_Menu: an offer during the rounds ----

const char* PostName(const u8* coach) {
  // The minors manager's 'M' has no case of its own and falls to the default with every other
  // letter.
  switch (Letter(coach)) {
    case 'H': return "Manager";
    case 'B': return "Batting Coach";
    case 'P': return "Pitching Coach";
    case 'S': return "Scout";
    default: return "Minors Manager";
  }
}

// Row 0 is the BP and any lower row the years, so the result is 0 or 1 wherever the cursor stands.
i32 OfferRow() { return ListView_GetCursorRow(0) > 0 ? 1 : 0; }

// The offer's BP (row 0, 1-99) or years (row 1, 1-7) by a step -> changed.
bool StepOffer(i32* bp, i32* years, i32 delta) {
  // The cursor row decides which of the two values the step changes and which upper limit applies.
  i32* value = OfferRow() == 0 ? bp : years;
  const i32 high = OfferRow() == 0 ? 99 : 7;
  const i32 next = *value + delta;
  // A step past the limit is refused and the value stays: 99 BP plus 1 remains 99, and 1 year
  // minus 1 remains 1. The caller then plays no sound.
  if (next < 1 || next > high) return false;
  *value = next;
  return true;
}

void* FAOffer(const ScreenMessage& m) {
  CoachHiringRecord* h = CoachFA_GetRecord();
  if (!h || !sOfferCoach) return nullptr;
  // A reference into the hiring record: changes made here are what CoachFA_OfferAnswer reads when
  // the user confirms.
  CoachOffer& t = h->offerTemplate;
  switch (m.kind) {
    case SYM_startOfScreen: {
      // Both list slots show the same coach.
      for (i32 slot = 0; slot < 2; ++slot) {
        ListView_Open(slot, SYM_Franchise_CoachesOffer_Menu, 0);
        ListView_SetContextRecord(slot, sOfferCoach);
      }
      sFactor = Staff_GetYearlyFactor(sOfferCoach);
      // The opening offer is the demand times the yearly factor, with the fraction cut off: 9 BP
      // at a factor of 1.25 is 11.25 and becomes 11.
      CoachFA_SetOfferTemplate(sOfferCoach, static_cast<i32>(static_cast<f32>(Staff_GetSalaryDemand(sOfferCoach)) * sFactor),
                               Staff_GetYearsDemand(sOfferCoach));
      Shell_SetMenuSoundMask(10);
      return nullptr;
    }
    case SYM_stringDataRequest: {
      static char text[128];
      if (m.object == SYM_statRemainingBU_field) {
        // Shows the round's working budget, which already has the user's earlier offers of this
        // round taken off.
        Str_Format(text, sizeof text, " %d", CoachFA_GetUserBudget());
      } else if (m.object == SYM_PlayerName_Field) {
        char name[COACH_NAME_SIZE + 1];
        Name(name, sOfferCoach);
        Str_Format(text, sizeof text, "%s - %s", name, PostName(sOfferCoach));
      } else if (m.object == SYM_StatsTitle_Field) {
        Str_Format(text, sizeof text, "Batting: %s\nPitching: %s", StatTable_RatingGrade(I8(sOfferCoach, COACH_BATTING)),
                   StatTable_RatingGrade(I8(sOfferCoach, COACH_PITCHING)));
      } else if (m.object == SYM_StatsBotmB_Field) {
        Str_Format(text, sizeof text, "%d BP\n%d Years", t.bp, t.years);
      } else if (m.object == SYM_StatsBotmA_Field) {
        Str_Format(text, sizeof text, "\"I want a %d year contract at %d BP\"", sOfferCoach[COACH_YEARS_ASKED],
                   static_cast<i32>(static_cast<f32>(Staff_GetSalaryDemand(sOfferCoach)) * sFactor));
      } else {
        return nullptr;
      }
      return Screen_ReplyText(text);
    }
    case SYM_leftButton:
    case SYM_rightButton:
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      // StepOffer works on i32 values while the template stores i16, so copies are stepped and
      // written back on success. The limits of 99 and 7 fit easily.
      i32 bp = t.bp, years = t.years;
      const i32 delta = m.kind == SYM_leftButton || m.kind == SYM_leftTrigger ? -1 : 1;
      if (StepOffer(&bp, &years, delta)) {
        t.bp = static_cast<i16>(bp);
        t.years = static_cast<i16>(years);
        Shell_PlayMenuEffect(0);
      }
      return Handled();
    }
    case SYM_whiteButton: ListView_SetView(0, ListView_GetView(0) ? 0 : 1); return Handled();
    case SYM_advanceButton:
      // Checked before the question is asked; an offer equal to the whole remaining budget is
      // allowed.
      if (CoachFA_GetUserBudget() < t.bp)
        DMV_ShowCustomTextDialog("You don't have enough BP available to make this offer!");
      else
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, CoachFA_OfferAnswer);
      return Handled();
    default: return nullptr;
  }
}

// ---- Franchise_CoachOffersMade: the user's offers ----

constexpr ListLayout kOffersLayout = {5, -1, -1, 13, 0, {0, 150, 300, 400, 475},
                                      {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};

}  // namespace

// One row of the offers table (tests read it too).
void CoachFA_FormatOfferRow(char* out, i32 capacity, const CoachOffer& offer) {
  // Finds the coach's present state through the stored index, so the status shown reflects what
  // became of him since the offer.
  const u8* coach = Staff_GetCoach(offer.coach);
  const CoachHiringRecord* h = CoachFA_GetRecord();
  if (!coach || !h || capacity <= 0) {
    // The output becomes an empty string, so the caller can still append it; with no room at all
    // nothing is written.
    if (capacity > 0) out[0] = 0;
    return;
  }
  char name[COACH_NAME_SIZE + 1];
  Name(name, coach);
  const i32 team = I8(coach, COACH_TEAM);
  // The status strings carry their own leading tab, which is why the format below has none between
  // name and status.
  const char* status = "\tRejected";
  // Pending needs both a free coach and an offer from the current round: one made in round 1 reads
  // "Rejected" in round 2 even if he is still free. Accepted needs him in the user's club on
  // exactly the offered BP and years.
  if (team == -1 && offer.round == h->round) status = "\tPending";
  else if (team == User() && I8(coach, COACH_SALARY) == offer.bp && coach[COACH_CONTRACT_YEARS] == offer.years)
    status = "\tAccepted";
  // The dash remains for a free coach, whose team is -1, and for a team without a record.
  char abbrev[8] = "-";
  if (team >= 43) {
    std::snprintf(abbrev, sizeof abbrev, "FRE");
  } else if (team >= 0) {
    const u8* rec = TeamDB_GetTeam(team);
    // The precision stops at four characters, so the field needs no closing zero and the result
    // fits the eight bytes.
    if (rec) std::snprintf(abbrev, sizeof abbrev, "%.4s", reinterpret_cast<const char*>(rec + TR_ABBREVIATION));
  }
  std::snprintf(out, static_cast<size_t>(capacity), "%s%s\t%s\t%d\t%d\t", name, status, abbrev, offer.years, offer.bp);
}

namespace {

void* OffersMade(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(0, SYM_Franchise_CoachOffersMade, 0);
      Shell_SetMenuSoundMask(14);
      return nullptr;
    case SYM_stringDataRequest: {
      // Static so that the reply text still exists after the handler returns.
      static char text[4096];
      text[0] = 0;
      if (m.object == SYM_StatsTitle_Field) {
        StatTable_LayoutTabbedLine(text, sizeof text, "Name\tStatus\tTeam\tLength\tValue", &kOffersLayout);
      } else if (m.object == SYM_StatsDisp_Field) {
        char rows[2048] = "";
        i32 used = 0;
        // Starts at the list's scroll position and shows at most the layout's 13 rows; without an
        // open slot it starts at the first offer.
        const i32 first = ListView_GetSlot(0) ? ListView_GetSlot(0)->firstRow : 0;
        for (i32 i = first; i < CoachFA_GetOfferCount() && i < first + kOffersLayout.visibleRows; ++i) {
          char row[160];
          CoachFA_FormatOfferRow(row, sizeof row, *CoachFA_GetOffer(i));
          // snprintf returns the length it wanted to write, even when it had to cut the row short.
          used += std::snprintf(rows + used, sizeof rows - static_cast<size_t>(used), "%s\n", row);
          // Thirteen rows of up to 160 characters make 2080, more than the 2048 here. Without this
          // stop the remaining size would go below zero and turn into a huge unsigned number on
          // the next pass.
          if (used >= static_cast<i32>(sizeof rows)) break;
        }
        StatTable_LayoutTabbedText(text, sizeof text, rows, &kOffersLayout);
      } else if (m.object == SYM_statOfferedBU_field) {
        // The BP offered this round, as against the remaining budget in the next field.
        Str_Format(text, sizeof text, " %d", CoachFA_GetPendingOfferTotal());
      } else if (m.object == SYM_statRemainingBU_field) {
        Str_Format(text, sizeof text, " %d", CoachFA_GetUserBudget());
      } else {
        return nullptr;
      }
      return Screen_ReplyText(text);
    }
    case SYM_advanceButton:
      DMV_ShowDialog(SYM_FreeAgentNegotiations_Dialog, SYM_dialog_choice, NegotiationsAnswer);
      return Handled();
    // Back does nothing; the dialog on the advance button offers the ways on.
    case SYM_BackButton: return Handled();
    default: return nullptr;
  }
}

// ---- Franchise_CoachSigningsLog_Menu: this round's hirings ----

void* SigningsLog(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      Screen_ResetMenuStack();
      ListView_Open(0, SYM_Franchise_CoachSigningsLog_Menu, User());
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(6); return nullptr;
    case SYM_advanceButton: {
      const CoachHiringRecord* h = CoachFA_GetRecord();
      // CoachFA_RunRound has already counted the round just played, so 5 here means the hiring is
      // over. The record is then released and the off-season menu follows; otherwise the round
      // list opens again and keeps the running hiring.
      if (!h || h->round >= COACH_HIRING_ROUNDS) {
        CoachFA_End();
        ListView_ResetStateStack();
        Screen_GotoMenu(nullptr, SYM_Franchise_OffSeasonMain_Menu);
      } else {
        Screen_GotoMenu(nullptr, SYM_Franchise_OffSeasonHireCoaches_Menu);
      }
      return Handled();
    }
    default: return nullptr;
  }
}

// ---- Franchise_HireCoaches_Menu: the user's five posts ----

bool StaffComplete() {
  for (i32 post = STAFF_MANAGER; post <= STAFF_MINOR_MANAGER; ++post)
    if (!Staff_GetTeamCoach(User(), post)) return false;
  // The scout is required just while scouting is active; the four other posts are needed either
  // way.
  return !Scout_IsScoutingActive() || Staff_GetTeamCoach(User(), STAFF_SCOUT);
}

int StaffAnswer(int event, int value, char*) {
  if (event != 3 || !sAsked) return 0;
  // 1 fires the coach and 0 starts a re-signing.
  if (value == 1) {
    CoachFA_FireCoach(sAsked);
  } else if (value == 0) {
    // Refuses before any offer page opens, either because the coach's patience has run out or
    // because two or more years are left on his contract.
    if (const char* refusal = CoachFA_CheckResign(sAsked)) {
      DMV_ShowCustomTextDialog(refusal);
    } else {
      // Fills the record that StaffPage opened. It must come before the page change, because
      // OneShotOffer answers nothing without a coach in the record.
      CoachFA_SetNegotiationCoach(sAsked);
      Screen_GotoMenu(nullptr, SYM_Franchise_CoachesOffer_Menu);
    }
  }
  return 0;
}

int HireNewAnswer(int event, int value, char* text) {
  static constexpr const char* kAsk[] = {"Hire a new manager?", "Hire a new hitting coach?", "Hire a new pitching coach?",
                                         "Hire a new minor league manager?", "Hire a new scout?"};
  // Guards both the question table and kPosts, which are indexed with the remembered post.
  if (sAskedPost < 0 || sAskedPost > 4) return 0;
  // The same dialog also asks about offers, so the question has to be supplied by the answer
  // function.
  if (event == 4 && text) Str_Format(text, 256, "%s", kAsk[sAskedPost]);
  if (event == 3 && value == 1) {
    // Set before the page opens, so that its list shows coaches of the post asked about.
    CoachFA_SetTypeFilter(kPosts[sAskedPost]);
    Screen_GotoMenu(nullptr, SYM_Franchise_CoachSigning_Menu);
  }
  return 0;
}

void* StaffPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // This record stays open while the user is on the pages above; the hire page stacks its own
      // on it, and Back here releases it.
      CoachFA_OpenNegotiation(1);
      ListView_Open(0, SYM_Franchise_HireCoaches_Menu, User());
      return nullptr;
    case SYM_BackButton:
      // Back is refused while a required post is vacant, so firing a coach obliges the user to
      // hire another before he leaves.
      if (!StaffComplete()) {
        DMV_ShowCustomTextDialog("You must have a complete coaching staff before proceeding.");
        return Handled();
      }
      CoachFA_CloseNegotiation();
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: {
      // The rows stand in post order, so the cursor row is used directly as the post number.
      const i32 post = ListView_GetCursorRow(0);
      if (post < 0 || post > 4) return Handled();
      u8* coach = Staff_GetTeamCoach(User(), post);
      if (coach) {
        sAsked = coach;
        DMV_ShowDialog(SYM_Franchise_HireCoaches, SYM_dialog_choice, StaffAnswer);
      } else if (post != STAFF_SCOUT || Scout_IsScoutingActive()) {
        sAskedPost = post;
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, HireNewAnswer);
      }
      return Handled();
    }
    default: return nullptr;
  }
}

// ---- Franchise_CoachSigning_Menu: the free coaches of one post ----

void* SigningPage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Opened as a hire above the staff page's record, so the offer page now works on this one.
      CoachFA_OpenNegotiation(0);
      ListView_Open(0, SYM_Franchise_CoachSigning_Menu, 0);
      return nullptr;
    case SYM_advanceButton: {
      u8* coach = CursorCoach();
      if (!coach) return Handled();
      // Without payroll there is nothing to bargain over: the coach joins at once, and
      // CoachFA_HireCoach makes up a missing salary or contract length.
      if (!Payroll_IsActive()) {
        CoachFA_HireCoach(coach, User());
        static char text[64];
        char name[COACH_NAME_SIZE + 1];
        Name(name, coach);
        Str_Format(text, sizeof text, "%s accepts your offer!", name);
        DMV_ShowCustomTextDialog(text);
      } else if (const i32 post = PostOf(coach); post >= 0 && Staff_GetTeamCoach(User(), post)) {
        static char text[96];
        Str_Format(text, sizeof text, "You already have a %s.", PostName(coach));
        DMV_ShowCustomTextDialog(text);
      } else {
        // Stores coach and demand in the upper record before the offer page reads it.
        CoachFA_SetNegotiationCoach(coach);
        Screen_GotoMenu(nullptr, SYM_Franchise_CoachesOffer_Menu);
      }
      return Handled();
    }
    case SYM_whiteButton: ListView_SetView(0, ListView_GetView(0) ? 0 : 1); return Handled();
    // Releases just this page's record, which makes the staff page's re-signing record current
    // again.
    case SYM_BackButton: CoachFA_CloseNegotiation(); return nullptr;
    default: return nullptr;
  }
}

// ---- Franchise_CoachesOffer_Menu: the one-shot offer ----

void* OneShotOffer(const ScreenMessage& m) {
  CoachNegotiationRecord* n = CoachFA_GetNegotiation();
  // The coach comes from the record on top, so the same page serves re-signings and hires.
  u8* coach = n ? Staff_GetCoach(n->coach) : nullptr;
  if (!coach) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen:
      // Called again on entry, so the offer starts at the current demand and earlier changes are
      // gone.
      CoachFA_SetNegotiationCoach(coach);
      for (i32 slot = 0; slot < 2; ++slot) {
        ListView_Open(slot, SYM_Franchise_CoachesOffer_Menu, 0);
        ListView_SetContextRecord(slot, coach);
      }
      Shell_SetMenuSoundMask(42);
      return nullptr;
    case SYM_stringDataRequest: {
      static char text[96];
      if (m.object == SYM_StatsBotmA_Field)
        Str_Format(text, sizeof text, "\"I want a %d year contract at %d BP\"", n->desiredYears, n->demand);
      else if (m.object == SYM_StatsBotmB_Field)
        Str_Format(text, sizeof text, "%d BP\n%d Years", n->offerBP, n->offerYears);
      else
        return nullptr;
      // Both texts come straight from the negotiation record, so a changed offer shows the next
      // time the field is asked for.
      return Screen_ReplyText(text);
    }
    case SYM_leftButton:
    case SYM_rightButton:
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // Changes the record in place under the same limits as the offers during the rounds, 1-99 BP
      // and 1-7 years.
      if (StepOffer(&n->offerBP, &n->offerYears, m.kind == SYM_leftButton || m.kind == SYM_leftTrigger ? -1 : 1))
        Shell_PlayMenuEffect(0);
      return Handled();
    // Contract_CoachOfferAnswer takes the offer from the same record, so nothing has to be handed
    // over.
    case SYM_advanceButton: DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Contract_CoachOfferAnswer); return Handled();
    default: return nullptr;
  }
}

}  // namespace

void* CoachFA_MenuHandler(const ScreenMessage& m) {
  // Tested once here for the seven pages, so their handlers need not check for a career
  // themselves.
  if (!Franchise_GetCareerRecord()) return nullptr;
  switch (m.menu) {
    case SYM_Franchise_OffSeasonHireCoaches_Menu: return RoundList(m);
    case SYM_Franchise_FACoachesOffer_Menu: return FAOffer(m);
    case SYM_Franchise_CoachOffersMade: return OffersMade(m);
    case SYM_Franchise_CoachSigningsLog_Menu: return SigningsLog(m);
    case SYM_Franchise_HireCoaches_Menu: return StaffPage(m);
    case SYM_Franchise_CoachSigning_Menu: return SigningPage(m);
    case SYM_Franchise_CoachesOffer_Menu: return OneShotOffer(m);
    default: return nullptr;
  }
}
