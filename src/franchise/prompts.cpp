// The career's prompts: the name entry with its two keyboards, the job
// market's welcome, the owner's offer, the purchase of a club, the warnings
// before leaving or going on, and the season start's progress box.
#include "franchise/prompts.h"

#include <cstdio>
#include <cstring>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/career_menus_local.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/names.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/roster_check.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_record.h"

namespace {

constexpr int kEventOpened = 0, kEventShown = 2, kEventAnswer = 3, kEventText = 4;
constexpr i32 kTextBytes = 256;
constexpr i32 kNameBytes = 16;  // 15 characters and the terminator
constexpr i32 kTitleFirstName = 1, kTitleLastName = 2;
constexpr i32 kTeams = 30;
constexpr i32 kNewsJobTaken = 117;
constexpr i32 kEffectDone = 6;

// The season start's club counter: from the box's opening to its close.
i32 sSeasonStartClub = 0;

i32 Word(const u8* r, u32 at) { return static_cast<i32>(ReadLE32(r + at)); }

// The message goes through "%s" so that a percent sign in it is never read as a format. Text
// beyond 255 characters is cut and the result stays terminated.
void Put(char* text, const char* value) {
  if (text) std::snprintf(text, kTextBytes, "%s", value);
}

void Answered(const char* name, int value) { Franchise_Log("franchise prompt %s answer=%d", name, value); }

// Takes the team of the first user slot in the season record. Without a record, or with a value
// outside 0 to 29, it gives -1, which callers have to handle before using it as a club.
i32 HighlightedClub() {
  const u8* r = Season_GetRecord();
  if (!r) return -1;
  const i32 team = Word(r + SEASON_USER_SLOTS, USER_SLOT_TEAM);
  return team >= 0 && team < kTeams ? team : -1;
}

// A text prompt with no answer of its own.
int Notice(const char* name, const char* message, int event, int value, char* text) {
  if (event == kEventText) Put(text, message);
  if (event == kEventAnswer) Answered(name, value);
  return 0;
}

// A question whose yes goes to a menu.
int YesGoes(const char* name, const char* message, u16 menu, int event, int value, char* text) {
  if (event == kEventText) Put(text, message);
  if (event != kEventAnswer) return 0;
  Answered(name, value);
  // Only an answer of exactly 1 moves on; any other answer is logged and leaves the current menu
  // as it is.
  if (value == 1) Screen_GotoMenu(nullptr, menu);
  return 0;
}

// Each call takes one draw from the second random stream, so every random name advances that
// stream by one.
f32 NameFraction() { return static_cast<f32>(Rand_Int(&gRandSecond)) / static_cast<f32>(RAND_INT_MAX); }

// A random name from the name lists into a 16-byte field; the lists are
// read for the draw unless they are in memory already.
void RandomName(char* field, bool first) {
  char name[kNameBytes] = {};
  // The lists are loaded here only when both are empty, and the same flag decides whether they are
  // freed below. Lists that somebody else loaded therefore stay in memory.
  const bool load = NameDB_GetCount(0) == 0 && NameDB_GetCount(1) == 0;
  if (load) NameDB_Load();
  if (first)
    NameDB_PickFirstName(name, sizeof name, NameFraction());
  else
    NameDB_PickLastName(name, sizeof name, NameFraction());
  if (load) NameDB_Free();
  // Clearing all 16 bytes first removes the tail of a longer earlier name and supplies the
  // terminator, since the copy leaves it out. A 15-character name fills bytes 0 to 14 and byte 15
  // stays 0.
  std::memset(field, 0, kNameBytes);
  std::memcpy(field, name, std::strlen(name));
}

// Points into the career record itself, so whatever is written through it changes the stored name.
// Null when there is no career record.
char* NameField(u32 at) {
  u8* r = GMCareer_GetRecord();
  return r ? reinterpret_cast<char*>(r + at) : nullptr;
}

// The checks run in order and stop at the first that reports something: completed goals skip the
// failure check, and either one skips the new goals. The shown word is read twice, first to leave
// when it is already set, then to raise the prompt only if OwnerGoal_SetSeasonGoals has set it.
void ShowGoalsUnlessReported(int force) {
  u8* r = GMCareer_GetRecord();
  if (!GMCareer_IsActive() || !r) return;
  if (OwnerGoal_CheckCompleted(force) || OwnerGoal_CheckFailed(force)) return;
  if (Word(r, GMC_GOALS_SHOWN) != 0) return;
  OwnerGoal_SetSeasonGoals();
  if (Word(r, GMC_GOALS_SHOWN) != 0) CareerMenus_Say(Prompt_ShowGoals);
}

}  // namespace

int Prompt_SeasonStart(int event, int value, char* text) {
  switch (event) {
    // Without this reset the counter would still be 30 from the previous season, and the box would
    // close at once with no roster checked.
    case kEventOpened: sSeasonStartClub = 0; break;
    case kEventShown:
      // One club is handled per shown event, which spreads the roster work over the box's life
      // instead of doing it in one go. Events 1 to 30 check clubs 0 to 29, and the 31st closes the
      // box.
      if (sSeasonStartClub < kTeams) {
        Roster_CheckAndFix(sSeasonStartClub, 0);
        ++sSeasonStartClub;
      } else {
        DMV_CloseDialog();
      }
      break;
    case kEventAnswer:
      Answered("Prompt_SeasonStart", value);
      // The goals wait for the answer event and follow whatever its value is.
      ShowGoalsUnlessReported(1);
      break;
    case kEventText:
      if (text) std::snprintf(text, kTextBytes, "Preparing for the %d season!", Franchise_GetYear());
      break;
    default: break;
  }
  return 0;
}

// The answer's value is not tested, so any answer starts the name entry. The steps then chain:
// first-name keyboard, Prompt_FirstNameDone, last-name keyboard, Prompt_LastNameDone, job market
// menu. Without a career record the chain ends here.
int Prompt_EnterName(int event, int value, char* text) {
  if (event == kEventText) Put(text, "Welcome to ZORV's GM Career Mode.  Please enter your first and last name.");
  if (event != kEventAnswer) return 0;
  Answered("Prompt_EnterName", value);
  char* first = NameField(GMC_GM_FIRST_NAME);
  if (!first) return 0;
  // The random name has to be in the field before the keyboard opens on that same field, so the
  // entry starts from a filled name.
  RandomName(first, true);
  Keyboard_Open(first, kNameBytes, KEYBOARD_FILTER_LETTERS, Prompt_FirstNameDone, 1, kTitleFirstName);
  return 0;
}

// Ignores both arguments and works on the career record. The first keyboard is finished before the
// second is opened, and 1 is returned even when there is no record to hold a last name.
i32 Prompt_FirstNameDone(char*, i32) {
  CareerMenus_Sound(kEffectDone);
  Keyboard_Finish();
  char* last = NameField(GMC_GM_LAST_NAME);
  if (!last) return 1;
  RandomName(last, false);
  Keyboard_Open(last, kNameBytes, KEYBOARD_FILTER_LETTERS, Prompt_LastNameDone, 1, kTitleLastName);
  Keyboard_CursorToEnd();
  // The keyboard's page is still the current menu while the finish goes
  // back a page: it is entered again once that step is over.
  if (FlashScreen* screen = Screen_GetCurrent())
    if (screen->transitionBusy) Screen_QueueMenu(screen, SYM_TypeWriter_Menu);
  return 1;
}

i32 Prompt_LastNameDone(char*, i32) {
  CareerMenus_Sound(kEffectDone);
  Keyboard_Finish();
  Screen_GotoMenu(nullptr, SYM_Franchise_FindJob_Menu);
  return 1;
}

int Prompt_WelcomeJobMarket(int event, int value, char* text) {
  if (event == kEventText && text) {
    const char* last = NameField(GMC_GM_LAST_NAME);
    // The precision of 16 keeps the read inside the 16-byte name field even if it held no
    // terminator.
    std::snprintf(text, kTextBytes,
                  "Welcome to the business, Mr. %.16s.  These are the teams that are interested in hiring you. Each "
                  "owner has his own agenda, so choose a team that fits your skill set best.",
                  last ? last : "");
  }
  if (event != kEventAnswer) return 0;
  Answered("Prompt_WelcomeJobMarket", value);
  // The second half of the welcome is a prompt of its own, raised once this one is answered.
  CareerMenus_Say(Prompt_JobMarketHint);
  return 0;
}

int Prompt_JobMarketHint(int event, int value, char* text) {
  return Notice("Prompt_JobMarketHint",
                "If you ever find yourself out of a job, you'll be able to find a new one here, but you may not have "
                "as many choices as you do now.  Good luck!",
                event, value, text);
}

int Prompt_NotEnoughBP(int event, int value, char* text) {
  return Notice("Prompt_NotEnoughBP", "You don't have enough BP in your bank to buy this team.", event, value, text);
}

int Prompt_FinishFreeAgency(int event, int value, char* text) {
  return Notice("Prompt_FinishFreeAgency",
                "You must complete the free agency period before progressing to the regular season.", event, value,
                text);
}

// This is a notice and not a choice: any answer leads on to the draft.
int Prompt_StaffIncomplete(int event, int value, char* text) {
  if (event == kEventText)
    Put(text,
        "You must have a complete coaching staff before proceeding to the rookie draft.  The CPU will now hire "
        "coaches for you.");
  if (event != kEventAnswer) return 0;
  Answered("Prompt_StaffIncomplete", value);
  CareerMenus_GotoDraft(1);
  return 0;
}

int Prompt_LoseChanges(int event, int value, char* text) {
  return YesGoes("Prompt_LoseChanges", "You will lose all changes. Continue?", SYM_MainSel_Menu, event, value, text);
}

int Prompt_ScoutingOff(int event, int value, char* text) {
  return Notice("Prompt_ScoutingOff", "With scouting off, this screen has been disabled.", event, value, text);
}

int Prompt_ClearRecordBook(int event, int value, char* text) {
  if (event == kEventText) Put(text, "Would you like to clear out the record book?");
  if (event != kEventAnswer) return 0;
  Answered("Prompt_ClearRecordBook", value);
  if (value == 1) Records_ResetSeasonBook();
  return 0;
}

// Salary and years are worked out afresh on every event, so the terms shown and the terms stored
// come from the same two calls on the highlighted club's owner. Without an owner or a career
// record nothing is written, not even the log line.
int Prompt_OwnerOffer(int event, int value, char* text) {
  const i32 club = HighlightedClub();
  const u8* owner = Owner_GetRecord(club);
  u8* r = GMCareer_GetRecord();
  if (!owner || !r) return 0;
  const i32 salary = Owner_OfferSalary(owner), years = Owner_OfferYears(owner);
  if (event == kEventText && text)
    std::snprintf(text, kTextBytes, "Owner %.24s offers you a %d year contract at %d BP.  Do you accept?",
                  reinterpret_cast<const char*>(owner + OWNER_NAME), years, salary);
  if (event != kEventAnswer) return 0;
  Answered("Prompt_OwnerOffer", value);
  // A refusal leaves the career record untouched. Past this point the contract terms and the mood
  // are stored first, then the club, the job entry and the news, and the finishing step comes
  // last.
  if (value != 1) return 0;
  WriteLE32(r + GMC_GM_SALARY, static_cast<u32>(salary));
  WriteLE32(r + GMC_GM_CONTRACT_YEARS, static_cast<u32>(years));
  // The mood is kept as a float in the record, so its bit pattern is copied into a word and
  // written little-endian. A new job starts it at 0.0.
  const f32 calm = 0.0f;
  u32 bits;
  std::memcpy(&bits, &calm, sizeof bits);
  WriteLE32(r + GMC_OWNER_MOOD, bits);
  Season_SetSideTeam(0, club);
  GMCareer_AddJob(club);
  const u8* season = Season_GetRecord();
  // The news entry is dated with the season's current day, or gets a null date when there is no
  // season record.
  Franchise_AddNewsEntry(kNewsJobTaken, season ? season + SEASON_TODAY : nullptr, static_cast<const void*>(nullptr),
                         club);
  // Both conditions must hold for the team pick ending: the first franchise year and the
  // new-season flag. A job taken later in that first year, with the flag clear, ends through
  // GMCareer_FinishJobPick.
  if (Franchise_GetYear() == FRANCHISE_FIRST_YEAR && Season_GetNewSeasonFlag())
    GMCareer_FinishTeamPick();
  else
    GMCareer_FinishJobPick();
  return 0;
}

int Prompt_BuyTeam(int event, int value, char* text) {
  const i32 club = HighlightedClub();
  if (event == kEventText && text) {
    const u8* team = TeamDB_GetTeam(club);
    std::snprintf(text, kTextBytes, "Are you sure you want to buy the %.16s?",
                  team ? reinterpret_cast<const char*>(team + TR_NAME) : "");
  }
  if (event != kEventAnswer) return 0;
  Answered("Prompt_BuyTeam", value);
  u8* r = GMCareer_GetRecord();
  // The answer is logged before these guards, so refusals show in the log too. A highlighted club
  // of -1 stops here, before any record is changed.
  if (value != 1 || !r || club < 0) return 0;
  // Buying sets the career-off option before the club is assigned and the pick finished. Unlike
  // Prompt_OwnerOffer it stores no salary, years or mood, and adds neither a job entry nor news.
  r[GMC_OPTIONS + FOPT_CAREER_OFF] = 1;
  Season_SetSideTeam(0, club);
  GMCareer_FinishJobPick();
  return 0;
}

// The question is put in the negative, so yes means leaving for the main menu without a club, and
// no stays on the current menu.
int Prompt_DontBuyTeam(int event, int value, char* text) {
  return YesGoes("Prompt_DontBuyTeam", "Are you sure you don't want to buy a team?", SYM_MainSel_Menu, event, value,
                 text);
}

// Any answer opens the goals menu, since the value is only logged. A missing owner leaves the name
// blank in the text.
int Prompt_ShowGoals(int event, int value, char* text) {
  if (event == kEventText && text) {
    const u8* owner = GMCareer_GetUserOwner();
    std::snprintf(text, kTextBytes, "Owner %.24s would like to show you his goals for the team.",
                  owner ? reinterpret_cast<const char*>(owner + OWNER_NAME) : "");
  }
  if (event != kEventAnswer) return 0;
  Answered("Prompt_ShowGoals", value);
  Screen_GotoMenu(nullptr, SYM_Franchise_ViewGoals_Menu);
  return 0;
}
