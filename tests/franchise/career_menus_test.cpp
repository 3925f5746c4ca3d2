// The franchise's menu handler and the career's prompts, driven with
// synthesized screen messages through the dialog and menu runtime on a
// franchise of the sample league.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "franchise/career_create.h"
#include "franchise/career_menus.h"
#include "franchise/franchise_log.h"
#include "franchise/freeagent.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "franchise/payroll.h"
#include "franchise/prompts.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "franchise_world.h"
#include "../league/league_support.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/names.h"
#include "league/records.h"
#include "moviebuild/moviebuild.h"
#include "roster/roster_check.h"
#include "roster/team_rating.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "season/season_new.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

// Puts a franchise into a known state, sends one message at a time and checks what comes out: the
// handler's answer, the callback in the dialog box, the menu waiting in the queue and the bytes of
// the record. The box and the queue outlive a message, so a test has to empty them between steps,
// the box with CloseBox and the queue by reading it with Asked. Prompts are also called directly
// as functions, with 4 to write their text, 3 to deliver an answer and 2 for a frame. Franchise
// log lines collect in this list from SetUp on.
std::vector<std::string> gLog;

// Adds a current screen, one bound dialog file and a log sink to the franchise world. The screen,
// the file and its bytes belong to the fixture but are reached through raw pointers, so they must
// stay in place until TearDown has withdrawn them.
class CareerMenus : public FranchiseWorld {
 protected:
  void SetUp() override {
    Create();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("helpscreen.dlg.txt", CoachFixture_Read("../dialogs/helpscreen.dlg.txt"),
                                   &dialogBytes_, &error))
        << error;
    // The file is bound over the bytes in dialogBytes_, so that vector must not be resized or
    // freed while the dialogs are installed.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    CloseBox();
    screen_ = std::make_unique<FlashScreen>();
    screen_->transitionBusy = 1;  // a menu asked for waits in the queue
    Screen_SetCurrent(screen_.get());
    gLog.clear();
    // A lambda without captures converts to a plain function pointer but cannot reach the fixture,
    // which is why the log is kept at file level.
    Franchise_SetLogSink([](const char* line) { gLog.emplace_back(line); });
  }
  void TearDown() override {
    // Free agency is state outside the fixture. Ending it here keeps a period that a test opened,
    // or left open at a failed assertion, from reaching the next test.
    FreeAgent_EndPeriod();
    Franchise_SetLogSink(nullptr);
    Keyboard_Reset();
    CloseBox();
    Dialog_InstallFiles(nullptr, nullptr);
    // The current screen is cleared before the unique_ptr deletes the object.
    Screen_SetCurrent(nullptr);
    FranchiseWorld::TearDown();
  }
  // Overwrites the whole box with an empty one. The prompt's callback is not called, so closing
  // this way never counts as an answer.
  static void CloseBox() { *Dialog_GetBox() = DialogBox{}; }
  // Takes the menu first, although the message stores kind and object before it. For a pressed
  // button the button's symbol goes into the argument and the object stays 0; for data requests
  // the object names the field. A null result means that the handler gave no answer.
  static void* Send(u16 menu, u16 kind, u16 object = 0, i32 argument = 0, void* reply = nullptr) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, argument, reply};
    return GMCareer_MenuHandler(m);
  }
  // A number comes back as a pointer to a pointer, hence the two dereferences. 12345 marks a
  // missing answer, so it cannot be mistaken for the -1 that many tests expect.
  static i32 Int(void* answer) { return answer ? **static_cast<i32**>(answer) : 12345; }
  // A missing text becomes "(none)", because building a std::string from a null pointer is
  // undefined.
  static std::string Str(void* answer) {
    const char* t = Screen_ReadTextReply(answer, nullptr);
    return t ? t : "(none)";
  }
  // Null after CloseBox, so comparing it with a prompt shows both whether a box opened and which
  // one.
  static DialogAnswerFn Box() { return DMV_GetDialogCallback(); }
  // The buffer starts zeroed, so a prompt that writes nothing gives an empty string. A prompt's
  // text has to fit in 256 bytes with its terminator.
  static std::string TextOf(DialogAnswerFn fn) {
    char text[256] = {};
    fn(4, 0, text);
    return text;
  }
  // Reading empties the queue: a second call without a new request gives 0, the value for no menu.
  // Without this a later check could see an earlier step's menu.
  u16 Asked() {
    const u16 m = screen_->queuedMenu;
    screen_->queuedMenu = 0;
    return m;
  }
  u8* Season() { return Season_GetRecord(); }
  // A view into the season record and not a copy, so a write through it changes the record at
  // once.
  SeasonSettings* Settings() { return reinterpret_cast<SeasonSettings*>(Season() + SEASON_SETTINGS); }
  i32 User() const { return Franchise_GetUserTeam(); }
  // Searches for a part of a line in everything logged since SetUp; the list is not emptied
  // between the steps of a test.
  bool Logged(const std::string& what) const {
    for (const std::string& l : gLog)
      if (l.find(what) != std::string::npos) return true;
    return false;
  }
  // The first user slot's team: the club the pick pages highlight.
  void Highlight(i32 team) { WriteLE32(Season() + SEASON_USER_SLOTS + USER_SLOT_TEAM, static_cast<u32>(team)); }

  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

// ---- The routing ----

TEST_F(CareerMenus, PagesThatNeedACareerRecordPassWithoutOne) {
  // menu, message, object/argument, answered with a record, answered without
  const struct {
    u16 menu, kind;
    i32 argument;
    bool withRecord, without;
  } cases[] = {
      {SYM_Franchise_FindJob_Menu, SYM_advanceButton, 0, true, false},
      {SYM_gm_BuyA_Team_Menu, SYM_BackButton, 0, true, false},
      {SYM_Franchise_Main_Menu, SYM_advanceButton, SYM_FranchiseMain_Quit_Btn, true, false},
      {SYM_Franchise_Management_Menu, SYM_BackButton, 0, true, false},
      {SYM_Franchise_PLVRecords_Menu, SYM_advanceButton, 0, true, true},
      {SYM_Franchise_EndOfSeasonMain_Menu, SYM_BackButton, 0, true, true},
      {SYM_Franchise_OffSeasonMain2_Menu, SYM_BackButton, 0, true, true},
      {SYM_Season_Main_Menu, SYM_BackButton, 0, false, false},  // not a menu of this handler
  };
  // Kept so that each case can take the record away and put the same one back.
  u8* record = GMCareer_GetRecord();
  for (const auto& c : cases) {
    CloseBox();
    EXPECT_EQ(Send(c.menu, c.kind, 0, c.argument) != nullptr, c.withRecord) << c.menu;
    GMCareer_SetRecord(nullptr);
    CloseBox();
    EXPECT_EQ(Send(c.menu, c.kind, 0, c.argument) != nullptr, c.without) << c.menu;
    // Only pages that pass without a record are held to this; the record, end-of-season and
    // off-season pages answer either way.
    EXPECT_TRUE(c.without || !Box()) << "no box without a record: " << c.menu;
    GMCareer_SetRecord(record);
  }
}

// ---- The set-up and option pages ----

TEST_F(CareerMenus, TheRulesRowsStartFromTheirStoredValuesAndTheCareerHasNoSeasonLength) {
  // Both tables end at a row whose definition is null, which is what the counting loops stop at.
  OptionRow* franchise = GMCareer_GetRulesRows(SYM_Franchise_Rules_Menu);
  OptionRow* career = GMCareer_GetRulesRows(SYM_GMCareer_Rules_Menu);
  i32 nf = 0, nc = 0;
  while (franchise[nf].definition) ++nf;
  while (career[nc].definition) ++nc;
  EXPECT_EQ(nf, 16);
  EXPECT_EQ(nc, 15);
  EXPECT_STREQ(franchise[0].definition->values->title, "Season Length");
  for (i32 k = 0; k < nc; ++k) EXPECT_STRNE(career[k].definition->values->title, "Season Length");
  // With a record attached the values stay; without one they are reset.
  for (i32 k = 0; k < nf; ++k) franchise[k].definition->current = 0;
  Send(SYM_Franchise_Rules_Menu, SYM_firstOfScreen);
  // The loop above set this row to 0, and it is still 0 after the page's first message, so an
  // attached record kept the reset away.
  EXPECT_EQ(franchise[11].definition->current, 0);
  GMCareer_Detach();
  Send(SYM_Franchise_Rules_Menu, SYM_firstOfScreen);
  SeasonSettings s{};
  // The defaults are read back through the same conversion that turns menu rows into settings, so
  // this checks the rows and the conversion together.
  SeasonSettings_FromMenuOptions(&s);
  EXPECT_EQ(s.seasonLength, 5);
  EXPECT_EQ(s.playoffFormat, 9) << "5-7-7";
  EXPECT_EQ(s.injuryManagement, 0);
  EXPECT_EQ(s.cpuTrading, 1);
  // The league budgets and the management draft are not read from the season settings here; they
  // come from the rows by this separate call.
  GMCareer_ChoicesFromRulesRows();
  EXPECT_EQ(GMCareer_GetSetupChoices().leagueBudgets, LEAGUE_BUDGETS_STANDARD);
  EXPECT_EQ(GMCareer_GetSetupChoices().managementDraft, 0);
}

TEST_F(CareerMenus, TheRulesPageCreatesTheCareerOrGeneratesAFictionalLeagueAndAsksBeforeLeaving) {
  // SetUp has already created a franchise. It is detached so that a record found later must come
  // from this page.
  GMCareer_Detach();
  Send(SYM_GMCareer_Rules_Menu, SYM_firstOfScreen);
  // All fictional players: the generating box; nothing created yet.
  OptionRow* season = SeasonSettings_GetOptionRows();
  season[13].definition->current = 1;
  EXPECT_EQ(Int(Send(SYM_GMCareer_Rules_Menu, SYM_advanceButton)), -1);
  EXPECT_EQ(Box(), &Season_GeneratePlayersTask);
  // The advance opened the generating task and stopped there, leaving the record still to be
  // created.
  EXPECT_EQ(GMCareer_GetRecord(), nullptr);
  season[13].definition->current = 0;
  CloseBox();
  // Back asks the quit question in franchise mode only.
  EXPECT_EQ(Int(Send(SYM_GMCareer_Rules_Menu, SYM_BackButton)), -1);
  EXPECT_EQ(Box(), &RosterEdit_QuitAnswer);
  CloseBox();
  // With any mode other than franchise in place, here 4, back is still answered with -1 but opens
  // no box.
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 4;
  EXPECT_EQ(Int(Send(SYM_GMCareer_Rules_Menu, SYM_BackButton)), -1);
  EXPECT_EQ(Box(), nullptr);
  // The career: the record, then the name entry.
  GMCareer_SetCareerOff(0);
  EXPECT_EQ(Int(Send(SYM_GMCareer_Rules_Menu, SYM_advanceButton)), -1);
  ASSERT_NE(GMCareer_GetRecord(), nullptr);
  EXPECT_TRUE(GMCareer_IsActive());
  // The record has to exist before this prompt, because the name is typed straight into its
  // fields.
  EXPECT_EQ(Box(), &Prompt_EnterName);
  EXPECT_TRUE(Logged("franchise create year=2004"));
  EXPECT_EQ(ReadLE32(Season() + SEASON_GAMES_PER_TEAM), 162u);
}

TEST_F(CareerMenus, TheInSeasonOptionsRoundTripTheSeasonSettings) {
  // Two different values, 1 and 2, so that rows mixed up with each other would show.
  Settings()->lineupManagement = 1;
  Settings()->injuryManagement = 2;
  Send(SYM_Franchise_MngOptions_Menu, SYM_startOfScreen);
  OptionRow* rows = GMCareer_GetInSeasonRows();
  EXPECT_EQ(OptList_GetRowTable(), rows);
  EXPECT_EQ(rows[0].definition->current, 2) << "Injury Management";
  EXPECT_EQ(rows[1].definition->current, 1) << "Lineup Management";
  // Only the rows change here. The settings take the new values when the back button is handled.
  rows[1].definition->current = 0;
  rows[4].definition->current = 0;  // "CPU Trade Proposals"
  // Season length is not touched by this test, so it shows that writing the rows back leaves other
  // settings alone.
  const u8 length = Settings()->seasonLength;
  screen_->menuDepth = 4;
  EXPECT_EQ(Int(Send(SYM_Franchise_MngOptions_Menu, SYM_BackButton)), -1);
  EXPECT_EQ(Settings()->lineupManagement, 0);
  EXPECT_EQ(Settings()->cpuTradeProposals, 0);
  EXPECT_EQ(Settings()->injuryManagement, 2);
  EXPECT_EQ(Settings()->seasonLength, length);
  // The list must let go of the rows on leaving, or the next page would still find this table
  // installed.
  EXPECT_EQ(OptList_GetRowTable(), nullptr);
  EXPECT_EQ(Asked(), SYM_PreviousPage);
}

// ---- The club and job pick ----

TEST_F(CareerMenus, ThePickPagesShowTheHighlightedClubItsOwnerAndTheManager) {
  Highlight(4);
  u8* team = TeamDB_GetTeam(4);
  WriteLE16(team + TR_WINS, 7);
  WriteLE16(team + TR_LOSSES, 3);
  // Field 14 is expected as the second line of the club's text, right under the wins and losses.
  const std::string points = std::to_string(TeamDB_GetField(team, 14));
  // Before the season's end: wins and losses; "n/a" payroll in a new fantasy-draft season.
  Season_SetNewSeasonFlag(0);
  // rfind with start position 0 can only match at the very beginning, so a result of 0 means that
  // the text starts with this string.
  EXPECT_EQ(Str(Send(SYM_Franchise_FindJob_Menu, SYM_stringDataRequest, SYM_StatsADisp_Field)).rfind("7-3\n" + points + "\n", 0), 0u);
  Settings()->fantasyDraft = 1;
  Season_SetNewSeasonFlag(1);
  EXPECT_NE(Str(Send(SYM_Franchise_FindJob_Menu, SYM_stringDataRequest, SYM_StatsADisp_Field)).find("\nn/a\n"),
            std::string::npos);
  Settings()->fantasyDraft = 0;
  // After the regular season: the stored wins and the games left over.
  WriteLE32(GMCareer_GetRecord() + GMC_SEASON_WINS + 16, 90);
  std::memcpy(Season() + SEASON_TODAY, Season() + SEASON_LAST_REGULAR_DAY, SEASON_DATE_SIZE);
  // The byte offset 16 is entry 4 of the four-byte win counts, the highlighted club. Its 90 wins
  // out of 162 games leave 72 losses; the 7-3 in the team row is no longer used.
  EXPECT_EQ(Str(Send(SYM_Franchise_FindJob_Menu, SYM_stringDataRequest, SYM_StatsADisp_Field)).rfind("90-72\n", 0), 0u);

  u8* owner = Owner_GetRecord(4);
  ASSERT_NE(owner, nullptr);
  owner[OWNER_PERSONALITY] = OWNER_DICTATOR;
  WriteLE32(owner + OWNER_PRICE, 1234);
  // Lists the even clubs 0, 2, 4 up to 28, which makes 15. Club 4 is the third of them, hence "3
  // of 15" in both counts below.
  for (i32 t = 0; t < 30; ++t) WriteLE32(Owner_GetRecord(t) + OWNER_LISTED, t % 2 == 0 ? 1 : 0);
  std::memcpy(GMCareer_GetRecord() + GMC_GM_FIRST_NAME, "Ada\0", 4);
  std::memcpy(GMCareer_GetRecord() + GMC_GM_LAST_NAME, "Stone\0", 6);
  // The fraction shows that the savings are cut and not rounded: 1500.75 must appear as 1500,
  // where rounding would give 1501.
  const f32 savings = 1500.75f;
  std::memcpy(GMCareer_GetRecord() + GMC_GM_SAVINGS, &savings, 4);
  // object, text
  const struct {
    u16 object;
    std::string text;
  } texts[] = {
      {SYM_StatsBDisp_Field, reinterpret_cast<const char*>(owner + OWNER_NAME)},
      {SYM_StatsCDisp_Field, "Dictator"},
      {SYM_StatsDDisp_Field, Owner_GetFocusName(owner)},
      {SYM_TeamCount_Field, "3 of 15 teams"},
      {SYM_JobCount_Field, "3 of 15 jobs"},
      {SYM_BuyPrice_Field, "1234 BP"},
      {SYM_GMName_Field, "Ada Stone"},
      {SYM_GMSavings_Field, "1500 BP"},
      {SYM_TeamBSelected_Field, std::string(reinterpret_cast<const char*>(team + TR_NAME), strnlen(reinterpret_cast<const char*>(team + TR_NAME), 16))},
  };
  for (const auto& t : texts)
    EXPECT_EQ(Str(Send(SYM_gm_BuyA_Team_Menu, SYM_stringDataRequest, t.object)), t.text) << t.object;
  EXPECT_EQ(Int(Send(SYM_gm_BuyA_Team_Menu, SYM_intDataRequest, SYM_HomeTeamLogo)), 4);
  // The ratings' two columns: 3 and 8 lines.
  const std::string top = Str(Send(SYM_Franchise_PickTeam_Menu, SYM_stringDataRequest, SYM_StatsTopA_Field));
  const std::string bottom = Str(Send(SYM_Franchise_PickTeam_Menu, SYM_stringDataRequest, SYM_StatsBotmA_Field));
  // The last line has no line break after it, so 3 lines hold 2 breaks and 8 lines hold 7.
  EXPECT_EQ(std::count(top.begin(), top.end(), '\n'), 2);
  EXPECT_EQ(std::count(bottom.begin(), bottom.end(), '\n'), 7);
}

TEST_F(CareerMenus, ThePickPagesAdvanceAndBackByTheirPrompts) {
  Highlight(5);
  u8* owner = Owner_GetRecord(5);
  // The price is 500, so 10 is too little and 100000 is enough. On the job page the poor savings
  // change nothing, since the owner's offer opens all the same.
  const f32 poor = 10.0f, rich = 100000.0f;
  WriteLE32(owner + OWNER_PRICE, 500);
  // menu, message, savings, the box expected
  const struct {
    u16 menu, kind;
    f32 savings;
    DialogAnswerFn box;
  } cases[] = {
      {SYM_Franchise_FindJob_Menu, SYM_advanceButton, poor, Prompt_OwnerOffer},
      {SYM_Franchise_FindJob_Menu, SYM_BackButton, poor, Prompt_LoseChanges},
      {SYM_gm_BuyA_Team_Menu, SYM_advanceButton, poor, Prompt_NotEnoughBP},
      {SYM_gm_BuyA_Team_Menu, SYM_advanceButton, rich, Prompt_BuyTeam},
      {SYM_gm_BuyA_Team_Menu, SYM_BackButton, rich, Prompt_DontBuyTeam},
  };
  for (const auto& c : cases) {
    CloseBox();
    // Savings are a four-byte float inside a byte record, so they are copied in as bytes.
    std::memcpy(GMCareer_GetRecord() + GMC_GM_SAVINGS, &c.savings, 4);
    EXPECT_EQ(Int(Send(c.menu, c.kind)), -1) << c.menu;
    EXPECT_EQ(Box(), c.box) << c.menu << " " << c.kind;
  }
  // The plain pick finishes the pick at once.
  CloseBox();
  EXPECT_EQ(Int(Send(SYM_Franchise_PickTeam_Menu, SYM_advanceButton)), -1);
  // No prompt stands in between here: the highlighted club is already the user's team when the
  // message returns.
  EXPECT_EQ(ReadLE32(GMCareer_GetRecord() + GMC_USER_TEAM), 5u);
  EXPECT_EQ(Send(SYM_Franchise_PickTeam_Menu, SYM_BackButton), nullptr);
}

TEST_F(CareerMenus, TheMetersAreTheClubsRatingsWithinOneToAHundred) {
  Highlight(2);
  const u16 meters[] = {SYM_Home_Overall_Meter, SYM_Home_Pitching_Meter, SYM_Home_Hitting_Meter, SYM_Home_Minors_Meter,
                        SYM_Home_Average_Meter, SYM_Home_Power_Meter,    SYM_Home_Speed_Meter,   SYM_Home_Defense_Meter};
  for (u16 meter : meters) {
    FlashObjectRef clip{};
    // The handler answers a clip request with the caller's own reply pointer, so equality shows
    // that it took the meter.
    EXPECT_EQ(Send(SYM_Franchise_PickTeam_Menu, SYM_filmLoopInfoRequest, meter, 0, &clip), &clip) << meter;
  }
  FlashObjectRef clip{};
  EXPECT_EQ(Send(SYM_Franchise_PickTeam_Menu, SYM_filmLoopInfoRequest, SYM_Hitting_Meter, 0, &clip), nullptr)
      << "the season's meters are the season's";
}

TEST_F(CareerMenus, TheJobMarketWelcomesOnlyRightAfterACreationIn2004) {
  // The flag decides here. Set, the page's first message opens the welcome; cleared, the same
  // message opens nothing.
  Season_SetNewSeasonFlag(1);
  Send(SYM_Franchise_FindJob_Menu, SYM_firstOfScreen);
  EXPECT_EQ(Box(), &Prompt_WelcomeJobMarket);
  CloseBox();
  Season_SetNewSeasonFlag(0);  // as a loaded franchise leaves it
  Send(SYM_Franchise_FindJob_Menu, SYM_firstOfScreen);
  EXPECT_EQ(Box(), nullptr);
}

// ---- The main menus ----

TEST_F(CareerMenus, TheMainMenuShowsTheGoalsOnceASeasonAndTheDate) {
  // Zero means that the goals are still owed for this season.
  WriteLE32(GMCareer_GetRecord() + GMC_GOALS_SHOWN, 0);
  // Not over an open box, and not in a plain franchise.
  ASSERT_EQ(DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Prompt_ScoutingOff), 1);
  Send(SYM_Franchise_GMMain_Menu, SYM_startOfScreen);
  // The entry message and the frame message are both sent, so neither can put the goals over the
  // open box.
  Send(SYM_Franchise_GMMain_Menu, SYM_startOfFrame);
  EXPECT_EQ(Box(), &Prompt_ScoutingOff);
  // The goals must not be marked as shown while another box kept them away, or the user would miss
  // them for the season.
  EXPECT_EQ(Word(record_, GMC_GOALS_SHOWN), 0);
  CloseBox();
  record_[GMC_OPTIONS + FOPT_CAREER_OFF] = 1;
  Send(SYM_Franchise_Main_Menu, SYM_startOfScreen);
  EXPECT_EQ(Box(), nullptr);
  record_[GMC_OPTIONS + FOPT_CAREER_OFF] = 0;
  Send(SYM_Franchise_GMMain_Menu, SYM_startOfScreen);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 39u);
  EXPECT_EQ(Box(), &Prompt_ShowGoals);
  EXPECT_NE(TextOf(Box()).find("would like to show you his goals"), std::string::npos);
  // The callback is called as the dialog would call it on an answer, and it queues the goals page.
  Box()(3, 0, nullptr);
  EXPECT_EQ(Asked(), SYM_Franchise_ViewGoals_Menu);
  CloseBox();
  WriteLE32(GMCareer_GetRecord() + GMC_GOALS_SHOWN, 1);
  Send(SYM_Franchise_GMMain_Menu, SYM_startOfScreen);
  Send(SYM_Franchise_GMMain_Menu, SYM_startOfFrame);
  EXPECT_EQ(Box(), nullptr) << "shown once a season";
  // The month is stored from zero and the day from one: 3 and 9 read as April 9.
  Season()[SEASON_TODAY + 1] = 3;
  Season()[SEASON_TODAY + 2] = 9;
  EXPECT_EQ(Str(Send(SYM_Franchise_GMMain_Menu, SYM_stringDataRequest, SYM_Date_Field)), "April 9, 2004");
}

TEST_F(CareerMenus, EnteringTheScheduleAsksOnlyForTheFirstFailingCheck) {
  // With an average below 17 the button would start the rebuilding of the computer's rosters
  // instead, so the average is checked before anything else.
  ASSERT_GE(Season_AverageActivePlayersPerTeam(), 17);
  // Everything valid: the schedule.
  EXPECT_EQ(Int(Send(SYM_Franchise_GMMain_Menu, SYM_advanceButton, 0, SYM_Franchise_Schedule_Btn)), -1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Asked(), SYM_Franchise_Schedule_Menu);
  // A major roster one short: exactly its question, nothing else fixed.
  const i32 user = User();
  // The first major-roster player of the user's club is taken out by setting his team to -1, which
  // is enough to make the roster invalid.
  PlayerRecord* dropped = nullptr;
  for (i32 i = 0; i < Players() && !dropped; ++i)
    if (PR_GetI8(Player(i), PR_TEAM) == user && PR_GetI8(Player(i), PR_MAJOR_ROSTER) > 0) dropped = Player(i);
  ASSERT_NE(dropped, nullptr);
  PR_SetI8(dropped, PR_TEAM, -1);
  ASSERT_FALSE(Roster_IsMajorRosterValid(user));
  EXPECT_EQ(Int(Send(SYM_Franchise_Main_Menu, SYM_advanceButton, 0, SYM_FranchiseMain_Schedule_Btn)), -1);
  EXPECT_EQ(Box(), &RosterPrompt_FixThenSchedule);
  // While the question is open no menu is queued, so the schedule cannot appear behind it.
  EXPECT_EQ(Asked(), 0);
  EXPECT_FALSE(Roster_IsMajorRosterValid(user)) << "the user's club is asked, not fixed";
}

TEST_F(CareerMenus, ManyShortRostersRebuildTheComputersRostersFirst) {
  // Takes the club away from major-roster players at every third index, across all clubs. The
  // assertion below confirms that this brings the average under 17.
  for (i32 i = 0; i < Players(); ++i)
    if (PR_GetI8(Player(i), PR_MAJOR_ROSTER) > 0 && i % 3 == 0) PR_SetI8(Player(i), PR_TEAM, -1);
  ASSERT_LT(Season_AverageActivePlayersPerTeam(), 17);
  EXPECT_EQ(Int(Send(SYM_Franchise_Main_Menu, SYM_advanceButton, 0, SYM_FranchiseMain_Schedule_Btn)), -1);
  EXPECT_EQ(Box(), &Season_FixCpuRostersTask);
}

// ---- The end of the season and the off-season ----

TEST_F(CareerMenus, TheEndOfSeasonMenuRunsTheContractStepOnceAYearAndRefusesBack) {
  u8* r = GMCareer_GetRecord();
  // A stored year of 0 differs from 2004, so the contract step is due. Running it stamps the
  // current year, and that stamp is what stops a second run.
  WriteLE32(r + GMC_CONTRACT_REVIEW_YEAR, 0);
  WriteLE32(r + GMC_GM_CONTRACT_YEARS, 3);
  Send(SYM_Franchise_EndOfSeasonMain_Menu, SYM_startOfScreen);
  EXPECT_EQ(ReadLE32(r + GMC_CONTRACT_REVIEW_YEAR), 2004u);
  EXPECT_EQ(std::memcmp(Season() + SEASON_TODAY, GMCareer_GetNewsDate(), SEASON_DATE_SIZE), 0);
  // Read after the first visit, because the step itself may change the contract. Only the second
  // visit has to leave it alone.
  const u32 years = ReadLE32(r + GMC_GM_CONTRACT_YEARS);
  Send(SYM_Franchise_EndOfSeasonMain_Menu, SYM_startOfScreen);
  EXPECT_EQ(ReadLE32(r + GMC_GM_CONTRACT_YEARS), years) << "once a year";
  EXPECT_EQ(Int(Send(SYM_Franchise_EndOfSeasonMain_Menu, SYM_BackButton)), -1);
  EXPECT_EQ(Int(Send(SYM_Franchise_EndOfSeasonMain_Menu, SYM_advanceButton, 0, SYM_Franchise_Save_Btn)), -1);
  EXPECT_EQ(Asked(), SYM_GM_Save_Menu);
}

TEST_F(CareerMenus, TheDraftButtonFillsTheStaffOrAsksForIt) {
  const i32 user = User();
  // vacant post, auto-hire, the box expected, the menu asked
  const struct {
    bool vacant, autoHire;
    DialogAnswerFn box;
    u16 menu;
  } cases[] = {
      {false, false, nullptr, SYM_Franchise_Draft_Summary_Menu},
      {true, true, nullptr, SYM_Franchise_Draft_Summary_Menu},
      {true, false, Prompt_StaffIncomplete, 0},
  };
  // The order matters: the second case empties the post and auto-hire fills it again, so the third
  // case finds a coach to remove.
  for (const auto& c : cases) {
    CloseBox();
    if (c.vacant) {
      u8* coach = Staff_GetTeamCoach(user, 2);
      ASSERT_NE(coach, nullptr);
      // The team is a single signed byte; -1 means no club, so the lookup for the user's club no
      // longer finds this coach.
      coach[COACH_TEAM] = static_cast<u8>(-1);
    }
    GMCareer_SetStaffAutoHire(c.autoHire ? 1 : 0);
    EXPECT_EQ(Int(Send(SYM_Franchise_OffSeasonMain_Menu, SYM_advanceButton, 0, SYM_Franchise_GotoDraft_Btn)), -1);
    EXPECT_EQ(Box(), c.box);
    EXPECT_EQ(Asked(), c.menu);
    // The post stays empty in just one combination, vacant with auto-hire off.
    EXPECT_EQ(Staff_GetTeamCoach(user, 2) != nullptr, !c.vacant || c.autoHire);
  }
  // The prompt's answer hires for the user too.
  Box()(3, 0, nullptr);
  // The box left open by the last case was answered, and the hiring took place although auto-hire
  // was still off.
  EXPECT_NE(Staff_GetTeamCoach(user, 2), nullptr);
  EXPECT_EQ(Asked(), SYM_Franchise_Draft_Summary_Menu);
}

TEST_F(CareerMenus, FreeAgencyLeadsByTheCareerAndTheSeasonBeginsOnlyAfterIt) {
  EXPECT_EQ(Int(Send(SYM_Franchise_OffSeasonMain2_Menu, SYM_advanceButton, 0, SYM_Franchise_FreeAgent_Btn)), -1);
  EXPECT_EQ(Asked(), SYM_GM_FreeAgentMain_Menu);
  GMCareer_GetRecord()[GMC_OPTIONS + FOPT_CAREER_OFF] = 1;
  Send(SYM_Franchise_OffSeasonMain2_Menu, SYM_advanceButton, 0, SYM_Franchise_FreeAgent_Btn);
  EXPECT_EQ(Asked(), SYM_Franchise_FreeAgentDraft_Menu);

  FreeAgent_BeginPeriod();  // open, its first day not run
  EXPECT_EQ(Int(Send(SYM_Franchise_FreeAgentMain_Menu, SYM_advanceButton, 0, SYM_Franchise_Begin_Btn)), -1);
  EXPECT_EQ(Box(), &Prompt_FinishFreeAgency);
  EXPECT_EQ(Asked(), 0);
  CloseBox();
  // Ten runs bring the period to its end, which the assertion confirms before the begin button is
  // tried again.
  for (int day = 0; day < 10; ++day) FreeAgent_RunDay();
  ASSERT_EQ(FreeAgent_IsPeriodOver(), 1);
  // The action button is used this time and has to lead on just as the advance button would.
  Send(SYM_Franchise_FreeAgentMain_Menu, SYM_actionButton, 0, SYM_Franchise_Begin_Btn);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Asked(), SYM_Franchise_TrainingResults_Menu);
  EXPECT_EQ(Int(Send(SYM_Franchise_FreeAgentMain_Menu, SYM_BackButton)), -1);
  // The training results end the period and prepare the season.
  EXPECT_EQ(Int(Send(SYM_Franchise_TrainingResults_Menu, SYM_advanceButton)), -1);
  // Being over and being closed are separate states: after the tenth day the period was over, but
  // it is closed only by leaving the training results.
  EXPECT_EQ(FreeAgent_IsPeriodOpen(), 0) << "the period ended";
  EXPECT_EQ(Box(), &Prompt_SeasonStart);
  EXPECT_EQ(Asked(), SYM_Franchise_Main_Menu);
}

// The function maps a number to a frame, so no franchise is needed and this is a plain TEST. The
// bands are uneven: a gain of 3 still gives frame 1, while a loss of 2 already gives the last
// frame, 4.
TEST(CareerMenusArrows, TheArrowFollowsTheOverallChange) {
  // change -> frame
  const struct {
    i32 change, frame;
  } cases[] = {{9, 0}, {4, 0}, {3, 1}, {1, 1}, {0, 2}, {-1, 3}, {-2, 4}, {-7, 4}};
  for (const auto& c : cases) EXPECT_EQ(GMCareer_ArrowFrameOfChange(c.change), c.frame) << c.change;
  EXPECT_EQ(GMCareer_ProgressArrowFrame(nullptr), -1) << "an empty row";
}

// ---- The league pages ----

TEST_F(CareerMenus, TheRecordPagesWrapAndAskBeforeClearingTheBook) {
  Send(SYM_Franchise_PLVRecords_Menu, SYM_startOfScreen);
  EXPECT_EQ(ListView_GetUserWord(0, 0), 0);
  Send(SYM_Franchise_PLVRecords_Menu, SYM_leftTrigger);
  // One step left from page 0 lands on page 4, so the pages run from 0 to 4 and wrap both ways.
  EXPECT_EQ(ListView_GetUserWord(0, 0), 4);
  Send(SYM_Franchise_PLVRecords_Menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetUserWord(0, 0), 0);
  EXPECT_EQ(Int(Send(SYM_Franchise_PLVRecords_Menu, SYM_actionButton)), -1);
  ASSERT_EQ(Box(), &Prompt_ClearRecordBook);
  Records_SetCategoryAEntry(0, "Somebody", 2003, 77);
  // Answer 0 is no and answer 1 is yes. Calling the callback directly leaves the box in place, so
  // the same question can be answered twice.
  Box()(3, 0, nullptr);
  EXPECT_EQ(ReadLE32(Records_GetCategoryAEntry(0)->value), 77u) << "no keeps the book";
  Box()(3, 1, nullptr);
  EXPECT_STREQ(Records_GetCategoryAEntry(0)->holder, "-");
}

TEST_F(CareerMenus, PowerRankingsRefreshTheRatingsAndNameTheVisibleClubs) {
  // Zeroed first, so that a rating left from before cannot pass for a refreshed one.
  for (i32 t = 0; t < 30; ++t) TeamDB_GetTeam(t)[TR_HITTING_RATING] = 0;
  Send(SYM_Franchise_PowerAlley_Menu, SYM_firstOfScreen);
  for (i32 t = 0; t < 30; ++t)
    EXPECT_EQ(TeamDB_GetTeam(t)[TR_HITTING_RATING], static_cast<u8>(Rating_GetTeamRating(20, t, 0))) << t;
  const u16 loops[] = {SYM_Rank01_Floop, SYM_Rank02_Floop, SYM_Rank03_Floop,
                       SYM_Rank04_Floop, SYM_Rank05_Floop, SYM_Rank06_Floop};
  std::vector<i32> clubs;
  for (u16 loop : loops) {
    FlashRtcObject object{};
    // -5 is no club, so an object that the handler left unfilled fails the range check below.
    object.image = -5;
    EXPECT_EQ(Send(SYM_Franchise_PowerAlley_Menu, SYM_spriteInfoRequest, loop, 0, &object), &object);
    clubs.push_back(object.image);
  }
  // Six different clubs, in the list's order from its first row.
  for (u32 k = 0; k < clubs.size(); ++k) {
    EXPECT_GE(clubs[k], 0);
    EXPECT_LT(clubs[k], 30);
    EXPECT_EQ(ListView_GetItem(0, static_cast<i32>(k)), TeamDB_GetTeam(clubs[k])) << k;
  }
  // unique drops only neighbouring duplicates, so the clubs are sorted first. Getting end() back
  // means that no club appeared twice.
  std::sort(clubs.begin(), clubs.end());
  EXPECT_EQ(std::unique(clubs.begin(), clubs.end()), clubs.end());
}

TEST_F(CareerMenus, TheCareerProfileCursorCyclesThroughTheHistory) {
  u8* r = GMCareer_GetRecord();
  // An index of 2 makes entries 0, 1 and 2 reachable. The cursor value -1 stands before them for
  // the totals.
  WriteLE32(r + GMC_HISTORY_INDEX, 2);
  Send(SYM_Franchise_CareerProfile1_Menu, SYM_firstOfScreen);
  EXPECT_EQ(GMCareer_GetHistoryCursor(), -1);
  EXPECT_EQ(Str(Send(SYM_Franchise_CareerProfile1_Menu, SYM_stringDataRequest, SYM_TeamName_Field)), "TOTALS");
  std::vector<i32> seen;
  // Four steps from -1 go through the three entries and back to the totals; one step left from
  // there wraps to the last entry, 2.
  for (i32 k = 0; k < 4; ++k) {
    Send(SYM_Franchise_CareerProfile1_Menu, SYM_rightTrigger);
    seen.push_back(GMCareer_GetHistoryCursor());
  }
  EXPECT_EQ(seen, (std::vector<i32>{0, 1, 2, -1}));
  Send(SYM_Franchise_CareerProfile1_Menu, SYM_leftTrigger);
  EXPECT_EQ(GMCareer_GetHistoryCursor(), 2);
  // Entry 2 starts two entry sizes into the history. Its year then serves as the heading in place
  // of "TOTALS".
  WriteLE32(r + GMC_HISTORY + 2 * HISTORY_ENTRY_SIZE + HIST_YEAR, 2006);
  EXPECT_EQ(Str(Send(SYM_Franchise_CareerProfile1_Menu, SYM_stringDataRequest, SYM_TeamName_Field)), "2006");
}

TEST_F(CareerMenus, CustomBudgetsStayWithinTheirRange) {
  Send(SYM_Franchise_CustomBudgets_Menu, SYM_startOfScreen);
  // The left and right buttons change the club under the cursor, so its row is looked up once and
  // watched through both loops.
  const u8* team = ListView_GetItem(0, ListView_GetCursorRow(0));
  ASSERT_NE(team, nullptr);
  // Sixty presses are more than the range needs. The limit is checked after every press, so a
  // value that overshoots and is pulled back later would still fail.
  for (i32 k = 0; k < 60; ++k) {
    Send(SYM_Franchise_CustomBudgets_Menu, SYM_rightButton);
    ASSERT_LE(TeamDB_GetField(team, 14), 950);
  }
  EXPECT_EQ(TeamDB_GetField(team, 14), 950);
  for (i32 k = 0; k < 60; ++k) {
    Send(SYM_Franchise_CustomBudgets_Menu, SYM_leftButton);
    ASSERT_GE(TeamDB_GetField(team, 14), 200);
  }
  // The career goes on to the name; a plain franchise to the club pick.
  EXPECT_EQ(Int(Send(SYM_Franchise_CustomBudgets_Menu, SYM_advanceButton)), -1);
  EXPECT_EQ(Box(), &Prompt_EnterName);
  CloseBox();
  GMCareer_GetRecord()[GMC_OPTIONS + FOPT_CAREER_OFF] = 1;
  // The plain franchise queues its menu and still answers null, unlike the career, which answers
  // -1 with a box.
  EXPECT_EQ(Send(SYM_Franchise_CustomBudgets_Menu, SYM_advanceButton), nullptr);
  EXPECT_EQ(Asked(), SYM_Franchise_PickTeam_Menu);
}

TEST_F(CareerMenus, TheScoutButtonIsRefusedWithScoutingOff) {
  GMCareer_GetRecord()[GMC_OPTIONS + FOPT_SCOUTING] = 0;
  Scout_SetScoutingOption(0);
  // Switching the option off may not be enough to make scouting inactive, and in that case the
  // refusal cannot be tested.
  if (Scout_IsScoutingActive()) GTEST_SKIP() << "scouting cannot be switched off here";
  EXPECT_EQ(Int(Send(SYM_Franchise_Coaches_Menu, SYM_advanceButton, 0, SYM_Franchise_Scout_Btn)), -1);
  EXPECT_EQ(Box(), &Prompt_ScoutingOff);
  Scout_SetScoutingOption(1);
  CloseBox();
  // With scouting on, the handler answers null and so does not take the button itself.
  EXPECT_EQ(Send(SYM_Franchise_Coaches_Menu, SYM_advanceButton, 0, SYM_Franchise_Scout_Btn), nullptr);
}

// ---- The prompts ----

TEST_F(CareerMenus, EveryPromptWritesItsTextAndNothingWithoutABuffer) {
  // The welcome text addresses the manager by last name, and the offer and the purchase speak of
  // the highlighted club, so both are set before any text is asked for.
  std::memcpy(GMCareer_GetRecord() + GMC_GM_LAST_NAME, "Stone\0", 6);
  Highlight(3);
  // prompt, a part of its text
  const struct {
    DialogAnswerFn prompt;
    const char* text;
  } cases[] = {
      {Prompt_SeasonStart, "Preparing for the 2004 season!"},
      {Prompt_EnterName, "Welcome to ZORV's GM Career Mode.  Please enter your first and last name."},
      {Prompt_WelcomeJobMarket, "Welcome to the business, Mr. Stone.  These are the teams"},
      {Prompt_JobMarketHint, "If you ever find yourself out of a job"},
      {Prompt_NotEnoughBP, "You don't have enough BP in your bank to buy this team."},
      {Prompt_FinishFreeAgency, "You must complete the free agency period before progressing to the regular season."},
      {Prompt_StaffIncomplete, "The CPU will now hire coaches for you."},
      {Prompt_LoseChanges, "You will lose all changes. Continue?"},
      {Prompt_ScoutingOff, "With scouting off, this screen has been disabled."},
      {Prompt_ClearRecordBook, "Would you like to clear out the record book?"},
      {Prompt_OwnerOffer, " year contract at "},
      {Prompt_BuyTeam, "Are you sure you want to buy the "},
      {Prompt_DontBuyTeam, "Are you sure you don't want to buy a team?"},
      {Prompt_ShowGoals, " would like to show you his goals for the team."},
  };
  for (const auto& c : cases) {
    EXPECT_NE(TextOf(c.prompt).find(c.text), std::string::npos) << c.text;
    // A text request without a buffer must return 0 and write nowhere.
    EXPECT_EQ(c.prompt(4, 0, nullptr), 0);
  }
}

TEST_F(CareerMenus, TheOwnersOfferTakesTheJobOnlyWhenAccepted) {
  Highlight(7);
  // Taken before the offer's text is produced, so the comparison covers writing the text twice as
  // well as declining.
  const std::string before = Digest();
  const std::string text = TextOf(Prompt_OwnerOffer);
  EXPECT_EQ(TextOf(Prompt_OwnerOffer), text) << "the same offer each time";
  Prompt_OwnerOffer(3, 0, nullptr);
  EXPECT_EQ(Digest(), before) << "declining changes nothing";
  EXPECT_TRUE(Logged("franchise prompt Prompt_OwnerOffer answer=0"));

  const u8* owner = Owner_GetRecord(7);
  // The terms are worked out before accepting and must turn up unchanged in the record afterwards.
  const i32 salary = Owner_OfferSalary(owner), years = Owner_OfferYears(owner);
  const i32 news = CountNews(117);
  const i32 jobs = Word(record_, GMC_JOB_COUNT);
  // A mood other than zero, so that its reset on taking the job can be seen.
  f32 mood = 25.0f;
  std::memcpy(record_ + GMC_OWNER_MOOD, &mood, 4);
  Season_SetNewSeasonFlag(0);
  Prompt_OwnerOffer(3, 1, nullptr);
  EXPECT_EQ(Word(record_, GMC_GM_SALARY), salary);
  EXPECT_EQ(Word(record_, GMC_GM_CONTRACT_YEARS), years);
  std::memcpy(&mood, record_ + GMC_OWNER_MOOD, 4);
  EXPECT_EQ(mood, 0.0f);
  EXPECT_EQ(Season_GetSideTeam(0), 7);
  EXPECT_EQ(Word(record_, GMC_JOB_COUNT), jobs + 1);
  EXPECT_EQ(CountNews(117), news + 1);
  EXPECT_EQ(Word(record_, GMC_USER_TEAM), 7) << "the job pick finished";
}

TEST_F(CareerMenus, TheNameEntryKeepsAConfirmedRandomFirstNameThenAsksTheLastName) {
  // The sample league's name lists, as the disc's archive holds them.
  const LeagueTables tables = SampleLeague();
  // The mark is set before the name lists are loaded. At the end the lists are freed first and the
  // memory is returned to the mark after that.
  Mem_PushMark();
  NameDB_LoadListsFromMemory(tables.firstNames.data(), static_cast<u32>(tables.firstNames.size()),
                             tables.lastNames.data(), static_cast<u32>(tables.lastNames.size()));
  char* first = reinterpret_cast<char*>(record_ + GMC_GM_FIRST_NAME);
  char* last = reinterpret_cast<char*>(record_ + GMC_GM_LAST_NAME);
  // An empty first name makes the prompt draw one from the loaded list.
  std::memset(first, 0, 32);
  Prompt_EnterName(3, 0, nullptr);
  const std::string drawn = first;
  EXPECT_FALSE(drawn.empty());
  EXPECT_LE(drawn.size(), 15u);
  const KeyboardState* kb = Keyboard_GetState();
  // The keyboard edits the record's own field and has no copy, so whatever it holds is already the
  // manager's name.
  EXPECT_EQ(kb->text, first);
  // 16 counts the terminator, which agrees with the limit of 15 characters on the drawn name.
  EXPECT_EQ(kb->maxSize, 16);
  EXPECT_EQ(kb->filter, 2);
  EXPECT_EQ(kb->title, 1);
  // Done at once: the drawn name stays; the last name's keyboard opens.
  EXPECT_EQ(Prompt_FirstNameDone(first, first[0]), 1);
  // The callback gets the text and its first character, as if the user had confirmed at once, so
  // the drawn name has to survive.
  EXPECT_EQ(std::string(first), drawn);
  EXPECT_FALSE(std::string(last).empty());
  EXPECT_EQ(kb->text, last);
  EXPECT_EQ(kb->title, 2);
  EXPECT_EQ(kb->insertion, static_cast<i32>(std::strlen(last)) - 1) << "the cursor behind the last character";
  EXPECT_EQ(Prompt_LastNameDone(last, last[0]), 1);
  // A null text shows that the keyboard has closed, and the job market is queued only after both
  // names are done.
  EXPECT_EQ(kb->text, nullptr);
  EXPECT_EQ(Asked(), SYM_Franchise_FindJob_Menu);
  NameDB_Free();
  Mem_PopMark(0);
}

TEST_F(CareerMenus, TheSeasonStartFixesOneClubAFrameThenShowsTheGoals) {
  WriteLE32(record_ + GMC_GOALS_SHOWN, 0);
  // The prompt is shown as a real box, because the loop watches its state for the request to
  // close.
  ASSERT_EQ(DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, Prompt_SeasonStart), 1);
  Prompt_SeasonStart(0, 0, nullptr);
  // Thirty frames take the thirty clubs one by one and the box stays up after each. The
  // thirty-first call finds no club left and asks for the close.
  for (i32 frame = 0; frame < 30; ++frame) {
    Prompt_SeasonStart(2, 0, nullptr);
    ASSERT_NE(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED) << "still up after frame " << frame;
  }
  Prompt_SeasonStart(2, 0, nullptr);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED) << "closed after the thirtieth club";
  CloseBox();
  // The box was emptied first, as the goals do not open over another one. With the goals still
  // owed, the closing answer opens them.
  Prompt_SeasonStart(3, 0, nullptr);
  EXPECT_EQ(Box(), &Prompt_ShowGoals);
  EXPECT_TRUE(Logged("franchise prompt Prompt_SeasonStart answer=0"));
}

}  // namespace
