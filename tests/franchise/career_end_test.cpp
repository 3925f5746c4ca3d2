// The career-end pages: the game-over and Hall of Fame pages' texts and
// steps (the career over, the clubs for sale, back refused), the way on
// after them (the high scores, the buy-a-club question or the main menu),
// and the high-score page's list and autosave step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "franchise/gm_career_end.h"
#include "franchise/gm_highscore.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "money_fixture.h"
#include "moviebuild/moviebuild.h"
#include "save/card.h"
#include "save/stickyram.h"
#include "season/season_record.h"

namespace career_end_test {

constexpr i32 USER = 5;

class CareerEndTest : public MoneyTest {
 public:
  void SetUp() override {
    MoneyTest::SetUp();
    PlayerTable players;
    for (i32 t = 0; t < 30; ++t) Paid(players, t + 1, t, 40);  // every club priced at 48
    Load(players);
    GMCareer_Detach();
    career_ = StickyRam_GetGameModeRam();
    std::memcpy(career_, record_.data(), GMCAREER_RECORD_SIZE);
    career_[GMC_OPTIONS + FOPT_CAREER_OFF] = 0;
    GMCareer_Attach(career_);
    std::memcpy(career_ + GMC_GM_FIRST_NAME, "Pat", 4);
    std::memcpy(career_ + GMC_GM_LAST_NAME, "Manager", 8);
    std::memcpy(Team(USER) + TR_NAME, "Foghorns", 9);
    std::memcpy(Team(7) + TR_NAME, "Herons", 7);
    WriteLE16(career_ + GMC_YEAR, 2010);
    GMHighScore_Reset();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("end.dlg.txt",
                                   "dialog TradeVerify_Dialog dialog_choice\n  F\n  Z \"Yes\"\n  Z \"No\"\nend\n"
                                   "dialog Season_Custom_Dialog dialog_choice\n  F\n  Z \"OK\"\nend\n",
                                   &dialogBytes_, &error))
        << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    screen_ = std::make_unique<FlashScreen>();
    Screen_SetCurrent(screen_.get());
    sGotos.clear();
    Screen_SetLogSink([](const char* line) {
      const std::string l = line;
      if (l.rfind("goto ", 0) == 0) sGotos.push_back(l.substr(5));
    });
  }
  void TearDown() override {
    Screen_SetLogSink(nullptr);
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
    GMCareer_Detach();
    GMHighScore_Reset();
    MoneyTest::TearDown();
  }
  // A message of the page on `menu` to its page function.
  void* Send(u16 menu, u16 kind, u16 object = 0) {
    screen_->currentMenu = menu;
    screen_->transitionBusy = 0;
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object ? object : menu;
    if (menu == SYM_GM_GameOver) return GMOffice_GameOverPage(m);
    if (menu == SYM_GM_HallofFame) return GMOffice_HallOfFamePage(m);
    return GMOffice_HighScorePage(m);
  }
  std::string Text(u16 menu, u16 field) {
    char out[1024];
    GMCareer_FormatCareerEndText(menu, field, out, sizeof out);
    return out;
  }
  std::string Took() {
    const std::string last = sGotos.empty() ? "" : sGotos.back();
    sGotos.clear();
    return last;
  }
  static std::string DialogText() {
    char text[256] = {};
    if (!DMV_GetDialogCallback()) return "(no dialog)";
    DMV_GetDialogCallback()(4, 0, text);
    return text;
  }
  void SetW(u32 at, i32 v) { WriteLE32(career_ + at, static_cast<u32>(v)); }
  i32 W(u32 at) const { return static_cast<i32>(ReadLE32(career_ + at)); }

  static inline std::vector<std::string> sGotos;
  u8* career_ = nullptr;
  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

// The story's words without the wrap's line breaks.
std::string Unwrapped(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

TEST_F(CareerEndTest, ThePagesTexts) {
  GMCareer_AddJob(USER);
  SetW(GMC_JOB_WINS, 812);
  SetW(GMC_JOB_LOSSES, 650);
  SetW(GMC_GM_TITLES, 2);
  const std::string over = Text(SYM_GM_GameOver, SYM_StatsDisp_Field);
  EXPECT_NE(over.find('\n'), std::string::npos) << "wrapped to 300 pixels";
  EXPECT_NE(Unwrapped(over).find("After struggling through 6+ years as a general manager, you decide to"),
            std::string::npos)
      << over;
  EXPECT_NE(Unwrapped(Text(SYM_GM_HallofFame, SYM_StatsDisp_Field))
                .find("After a successful 6+ year career as a general manager, you retire"),
            std::string::npos);
  EXPECT_EQ(Text(SYM_GM_HallofFame, SYM_StatsDisp2_Field), "Pat Manager, Career Record: 812-650, 2 World Series Won");
  EXPECT_EQ(Text(SYM_GM_HallofFame, SYM_HallofFame_Field), "Foghorns");
  EXPECT_EQ(Text(SYM_GM_GameOver, SYM_StatsDisp2_Field), "") << "the game-over page has no record line";
  const std::string scores = Text(SYM_GM_HighScore, SYM_StatsDisp_Field);
  // The ten entries in their order, each with its score.
  size_t at = 0;
  for (i32 e = 0; e < 10; ++e) {
    at = scores.find(GMHighScore_GetName(e), at);
    ASSERT_NE(at, std::string::npos) << e << "\n" << scores;
    at = scores.find(std::to_string(250 - 20 * e), at);
    ASSERT_NE(at, std::string::npos) << e;
  }
}

// A career that ends with no offer goes by the score to the Hall of Fame
// or the game-over page.
TEST_F(CareerEndTest, TheScoreChoosesTheLastPage) {
  // score -> page
  const struct {
    i32 score;
    const char* page;
  } cases[] = {{600, "GM_HallofFame"}, {500, "GM_HallofFame"}, {499, "GM_GameOver"}, {400, "GM_GameOver"}};
  for (const auto& c : cases) {
    SetW(GMC_GM_SCORE, c.score);
    SetW(GMC_GM_REPUTATION, -100);  // nobody offers a job
    for (i32 t = 0; t < 30; ++t) WriteLE32(Owner_GetRecord(t) + OWNER_FORMER_EMPLOYER, 1);
    ASSERT_EQ(GMCareer_EndJob(GMJOB_EXPIRED), 0);
    screen_->currentMenu = SYM_Franchise_EndOfSeasonMain_Menu;
    screen_->transitionBusy = 0;
    GMCareer_ContractExpiredAnswer(3, 0, nullptr);
    EXPECT_EQ(Took(), c.page) << c.score;
  }
}

TEST_F(CareerEndTest, OpeningAPageEndsTheCareerAndListsTheClubsForSale) {
  for (const u16 page : {SYM_GM_GameOver, SYM_GM_HallofFame}) {
    SetW(GMC_CAREER_OVER, 0);
    for (i32 t = 0; t < 30; ++t) WriteLE32(Owner_GetRecord(t) + OWNER_LISTED, 0);
    Send(page, SYM_firstOfScreen);
    EXPECT_EQ(W(GMC_CAREER_OVER), 1);
    for (i32 t = 0; t < 30; ++t) {
      EXPECT_EQ(ReadLE32(Owner_GetRecord(t) + OWNER_LISTED), 1u) << t;
      EXPECT_EQ(ReadLE32(Owner_GetRecord(t) + OWNER_PRICE), 48u) << t;
    }
    EXPECT_NE(Send(page, SYM_BackButton), nullptr) << "back is refused";
    Send(page, SYM_endOfScreen);
  }
}

// Advance from either page: the high scores when the score enters them,
// else the buy question when the savings reach a club's price, else the
// main menu; the question's answers.
TEST_F(CareerEndTest, AdvanceGoesOnByScoreAndSavings) {
  // page, score, savings, answer (-1 none) -> menu
  const struct {
    u16 page;
    i32 score;
    f32 savings;
    i32 answer;
    const char* menu;
  } cases[] = {
      {SYM_GM_GameOver, 240, 0.0f, -1, "GM_HighScore"},    {SYM_GM_HallofFame, 900, 500.0f, -1, "GM_HighScore"},
      {SYM_GM_GameOver, 70, 47.9f, -1, "MainSel_Menu"},    {SYM_GM_HallofFame, 70, 48.0f, 1, "gm_BuyA_Team_Menu"},
      {SYM_GM_GameOver, 10, 100.0f, 0, "MainSel_Menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " " + std::to_string(c.savings));
    GMHighScore_Reset();
    *Dialog_GetBox() = DialogBox{};
    SetW(GMC_GM_SCORE, c.score);
    WriteLEF32(career_ + GMC_GM_SAVINGS, c.savings);
    Send(c.page, SYM_firstOfScreen);
    Took();
    Send(c.page, SYM_advanceButton);
    if (c.answer < 0) {
      EXPECT_EQ(DMV_GetDialogCallback(), nullptr);
      EXPECT_EQ(Took(), c.menu);
      continue;
    }
    ASSERT_EQ(DMV_GetDialogCallback(), &GMCareer_BuyTeamAnswer);
    EXPECT_EQ(DialogText(),
              "You have accumulated enough funds to buy a major league baseball team.  Would you like to shop for one?");
    EXPECT_EQ(Took(), "") << "nothing until the answer";
    GMCareer_BuyTeamAnswer(3, c.answer, nullptr);
    EXPECT_EQ(Took(), c.menu);
  }
}

// The high-score page after the career: advance offers the autosave; with
// no card to take it the page goes on at once, and an autosave that is
// still out holds it.
TEST_F(CareerEndTest, TheHighScorePagesAutosaveStep) {
  SetW(GMC_CAREER_OVER, 1);
  WriteLEF32(career_ + GMC_GM_SAVINGS, -1.0f);
  Send(SYM_GM_HighScore, SYM_firstOfScreen);
  EXPECT_NE(Send(SYM_GM_HighScore, SYM_BackButton), nullptr) << "back is refused";
  SaveGame_SetAutosaveOn(1);
  Send(SYM_GM_HighScore, SYM_startOfFrame);
  EXPECT_EQ(Took(), "") << "the autosave is still out";
  SaveGame_SetAutosaveOn(0);
  Send(SYM_GM_HighScore, SYM_advanceButton);
  EXPECT_EQ(Took(), "MainSel_Menu") << "no card: nothing asked, on at once";
  // Before the career is over the page is a plain list.
  SetW(GMC_CAREER_OVER, 0);
  EXPECT_EQ(Send(SYM_GM_HighScore, SYM_advanceButton), nullptr);
  EXPECT_EQ(Send(SYM_GM_HighScore, SYM_BackButton), nullptr);
  EXPECT_EQ(Took(), "");
}

}  // namespace career_end_test
