// The list page through the movie runtime: the shared list-page movie
// compiled into a small movie (movies/listpage.movie.txt beside this file)
// and entered through the host layer with the list chain answering. On
// the sample league it shows every player sorted by AVG, the column bar on
// AVG and the cursor's bar on the fourth row. The picture is pinned by its
// hash in movies/listpage.hash.txt (VARDLE_UPDATE_GOLDEN=1 rewrites it; the
// PNG of a picture that differs is written to the build's test folder),
// and two runs draw the same bytes.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "core/appdir.h"
#include "frontend/dmv_host.h"
#include "frontend/drawlist.h"
#include "frontend/menus.h"
#include "frontend/movie_pictures.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "moviebuild/moviebuild.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "screens/screen_handlers.h"
#include "season/season_menus.h"

namespace {

// The front end's answers the page needs: the host layer's (the load, the
// heap), the list chain's (the scroll bars' thumbs, the cursor's and the
// column's bars, the arrows) and the texts of slot 0's fields.
void* ListPageHost(const ScreenMessage& m) {
  if (void* reply = DMV_HostHandler(m)) return reply;
  if (void* reply = Info_ListHostHandler(m)) return reply;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  static char cell[LIST_TEXT_BYTES];
  return ListView_FormatCell(cell, sizeof cell, 0, m.object) ? Screen_ReplyText(cell) : nullptr;
}

const std::string kFixtureDir = std::string(VARDLE_SOURCE_DIR) + "/tests/screens/movies/";

class ListPageTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    // The sample league and the movie want more than the league tests' heap.
    bigHeap_.resize(16u << 20);
    Mem_InitPool(&bigPool_, "DRAM", bigHeap_.data(), static_cast<u32>(bigHeap_.size()), 128, 0);
    Mem_SetCurrentPool(&bigPool_);
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    ListView_ResetStateStack();
    LoadTables(SampleLeague());
    DrawPools_Init();
    std::string error;
    ASSERT_TRUE(MovieBuild_Compile(kFixtureDir + "listpage.movie.txt", MovieBuild_HostReader(), &movie_, &error))
        << error;
    camera_ = std::make_unique<MovieTestCamera>();
    KitStream s;
    Kit_StreamInitMemory(&s, movie_.txd.data(), static_cast<u32>(movie_.txd.size()));
    u32 length = 0;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr));
    dict_ = Kit_TexDictStreamRead(&s, length);
    ASSERT_NE(dict_, nullptr);
    slot_ = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_ATTRACT);
    ASSERT_NE(slot_, nullptr);
    savedSlot_ = *slot_;
    slot_->data = movie_.data.data();
    slot_->size = static_cast<u32>(movie_.data.size());
    slot_->texDict = dict_;
  }
  void TearDown() override {
    Screen_Shutdown();
    if (slot_) *slot_ = savedSlot_;
    if (dict_) Kit_TexDictDestroy(dict_);
    camera_.reset();
    gAppDirector.current = savedMode_;
    LeagueTest::TearDown();
  }

  // The all-players list in slot 0, sorted by the AVG column with the
  // column cursor on it, the cursor on the fourth row; the page loaded
  // and held.
  void ShowThePage() {
    // The finder with nothing typed finds every player of the league.
    RosterEdit_GetSearchText()[0] = '\0';
    RosterEdit_CountFoundPlayers();
    ListView_Open(0, SYM_PlayerFinder_Menu, 0);
    ListSlot* s = ListView_GetSlot(0);
    ListView_Scroll(0, 0, 0);  // counts the rows and sets the bar up, as the pages do
    ListView_MoveColumnCursor(0, 1, 0);
    ListView_MoveColumnCursor(0, 1, 0);
    ListView_SortByVisibleColumn(0, ListView_GetColumnCursor(0));
    ListView_MoveCursor(0, 3, 0);
    Screen_Shutdown();
    Screen_RequestLoad(kSet.name, ListPageHost, &kSet);
    for (int i = 0; i < 60 && !Held(); ++i) Screen_Update(1.0f / 60.0f);
    ASSERT_TRUE(Held());
    // The arrows are the page's own names, bound as the movie loaded.
    s->leftArrow = Flash_LookupSymbolId("ListLeft_Arrow");
    s->rightArrow = Flash_LookupSymbolId("ListRight_Arrow");
    ASSERT_NE(s->rightArrow, 0);
    Screen_Update(1.0f / 60.0f);
  }
  static bool Held() {
    const FlashScreen* s = Screen_GetCurrent();
    return s && !s->transitionBusy && Screen_GetCurrentMenu() == SYM_PlayerFinder_Menu;
  }
  static i32 HighlightFrame() {
    FlashObjectRef ref;
    return Flash_FindObjectById(&ref, SYM_StatLineBackrnd_Pix) ? ref.place->child->currentFrame : -1;
  }

  static constexpr ScreenSet kSet = {"ATTRACT", ListPageHost, RESOURCE_MOVIE_ATTRACT, 0};
  // Made after the compile and before the dictionary is read: the device
  // is reset before the dictionary's pages go up.
  std::unique_ptr<MovieTestCamera> camera_;
  std::vector<u8> bigHeap_;
  MemPool bigPool_{};
  MovieBuildOutput movie_;
  KitTexDictionary* dict_ = nullptr;
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot savedSlot_{};
  u8 savedMode_ = 0;
};

u64 ReadGoldenHash(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  in >> word;
  return word.empty() ? 0 : std::strtoull(word.c_str(), nullptr, 16);
}

TEST_F(ListPageTest, ThePlayersSortedByAverageMatchTheGoldenPicture) {
  std::vector<u64> runs;
  for (int run = 0; run < 2; ++run) {
    ShowThePage();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(HighlightFrame(), 4) << "the bar stands on cursor row 3";
    // The list set its bars up: every player against 13 rows, the columns
    // against the 8 shown.
    const ScrollBarState* rows = Shell_GetScrollBar(SYM_scrollV1_floop);
    const ScrollBarState* columns = Shell_GetScrollBar(SYM_scrollH1_floop);
    EXPECT_EQ(rows->total, ListView_GetRowCount(0));
    EXPECT_EQ(rows->page, 13);
    EXPECT_EQ(columns->page, 8);
    EXPECT_GT(columns->total, 8);
    ASSERT_TRUE(camera_->Draw());
    runs.push_back(camera_->Hash());
    if (run == 0) {
      // The bar follows the cursor.
      ListView_MoveCursor(0, 2, 0);
      Screen_Update(1.0f / 60.0f);
      EXPECT_EQ(HighlightFrame(), 6);
    }
  }
  EXPECT_EQ(runs[0], runs[1]) << "two runs draw the same picture";
  const std::string goldenPath = kFixtureDir + "listpage.hash.txt";
  char hex[32];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, runs[0]);
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(goldenPath) << hex << "\n";
  if (ReadGoldenHash(goldenPath) != runs[0]) {
    ShowThePage();
    camera_->Draw();
    camera_->Hash("list_page");
    ADD_FAILURE() << "the list page hashes " << hex << ", not as " << goldenPath
                  << "; the picture is list_page.png in the build's test folder"
                  << " (VARDLE_UPDATE_GOLDEN=1 rewrites the hash)";
  }
}

}  // namespace
