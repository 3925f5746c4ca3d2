// The news, listing and roster-file downloads against our web server: the
// listing parser's cases, the news kept until the reset, the file's
// announced length and abort, and a downloaded roster taken only at the
// player image's exact size.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "../../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "http_support.h"
#include "league/statsdb.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "online/http/download.h"
#include "platform/http.h"
#include "save/stickyram.h"

namespace {

// Zero calls with result and status at -1 means nothing has completed since ResetDl, since the
// completions checked here deliver 0 or 1. The values are atomic because the waits poll them while
// a transfer may finish elsewhere.
std::atomic<int> gDlCalls{0};
std::atomic<int> gDlResult{-1};
std::atomic<int> gDlStatus{-1};
// The result is stored before the count rises, so a wait that has seen the count can read the
// result at once. OnDlNews keeps the same order by storing the status first.
void OnDlDone(int result) {
  gDlResult.store(result);
  gDlCalls.fetch_add(1);
}
void OnDlNews(int result, int status) {
  gDlStatus.store(status);
  OnDlDone(result);
}
void ResetDl() {
  gDlCalls.store(0);
  gDlResult.store(-1);
  gDlStatus.store(-1);
}
// Demands exactly one completion: a second one arriving before the poll makes the wait fail. Up to
// one client may remain, because a finished news transfer keeps its client until the reset.
bool DlDone() {
  return HttpTest_WaitFor([] { return gDlCalls.load() == 1; }) &&
         HttpTest_WaitFor([] { return Http_TestClientCount() <= 1; });
}

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (int i = 0; i < Download_GetListingCount(); ++i) names.push_back(Download_GetListingName(i));
  return names;
}

// The length goes along explicitly and no terminator is counted, so a text can end in the middle
// of a line.
int ParseText(const std::string& text) {
  return Download_ParseListing(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()));
}

TEST(DownloadListing, ParserCases) {
  // Each entry takes 10 bytes plus its digits, so 300 entries make 3000 + 790 = 3790 bytes. That
  // stays under the byte limit, and the entry limit alone cuts the list.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "T\r\nf" + std::to_string(i) + ".ros\r\n";
  ASSERT_LE(many.size(), 4096u);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> titles;
  };
  // A CR ends a line, and a pair of lines gives the title and then the file name. Control bytes
  // turn into spaces and the ends are trimmed. A refused name takes its title with it, so in the
  // bad-name case E and F become entries 0 and 1; 64 characters pass and 65 do not.
  const Case cases[] = {
      {"CR LF, last CR alone", "Opening\r\nopen.ros\r\nTraded\r\ntraded.ros\r", {"open.ros", "traded.ros"},
       {"Opening", "Traded"}},
      {"last file without CR", "Opening\r\nopen.ros\r\nTraded\r\ntraded.ros", {"open.ros"}, {"Opening"}},
      {"blank lines between", "Opening\r\n\r\n  \r\n\r\nopen.ros\r\n", {"open.ros"}, {"Opening"}},
      {"title without its file", "Opening\r\nopen.ros\r\nLonely\r\n", {"open.ros"}, {"Opening"}},
      {"control bytes inside", "Open\x01ing\tday \r\n\x02 open.ros\x03\r", {"open.ros"}, {"Open ing day"}},
      {"bad names skipped",
       "A\r\n../x\r\nB\r\n.hidden\r\nC\r\na/b\r\nD\r\n" + std::string(65, 'n') + "\r\nE\r\nok-1_2.ros\r\nF\r\n" +
           std::string(64, 'n') + "\r\nG\r\nsp ace\r\n",
       {"ok-1_2.ros", std::string(64, 'n')}, {"E", "F"}},
      {"LF alone ends nothing", "Opening\nopen.ros\n", {}, {}},
      {"empty", "", {}, {}},
  };
  // The cases share one listing. The last two expect no entries after fuller ones, so a parse must
  // also clear what the previous one left.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseText(c.text), static_cast<int>(c.names.size())) << c.what;
    EXPECT_EQ(ListedNames(), c.names) << c.what;
    for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_STREQ(Download_GetListingTitle(static_cast<int>(i)), c.titles[i].c_str()) << c.what;
  }
  // Of the 300 pairs the first 256 are kept, numbered 0 to 255. An index on either side of that
  // range gives an empty string, not a null pointer.
  EXPECT_EQ(ParseText(many), DOWNLOAD_LISTING_MAX) << "entries stop at 256";
  EXPECT_STREQ(Download_GetListingName(255), "f255.ros");
  EXPECT_STREQ(Download_GetListingName(256), "");
  EXPECT_STREQ(Download_GetListingName(-1), "");
  EXPECT_EQ(ParseText(std::string(4096, 'a') + "\r"), 0) << "over 4096 bytes";
}

// The sample league loaded into a game heap of the test's own.
class Downloads : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pool lives in this buffer and must be current before the databases load. A failed ASSERT
    // further down skips the test's body, but TearDown still runs.
    heap_.resize(1u << 20);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    StickyRam_Init();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    LeagueSources sources;
    std::string error;
    ASSERT_TRUE(LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error)) << error;
    ASSERT_TRUE(LeagueGen_Build(sources, &tables_, &error)) << error;
    TeamDB_LoadFromMemory(tables_.teams.data(), static_cast<u32>(tables_.teams.size()));
    StatsDB_LoadLeagueFromMemory(tables_.players.data(), static_cast<u32>(tables_.players.size()));
    traded_ = LeagueGen_TradedImage(tables_.players, 5);
    // One byte more than the player image, the smallest excess that has to be refused.
    std::string longer = std::string(tables_.players.begin(), tables_.players.end()) + "x";
    data_.Write("news.txt", "Hello from the league.");
    // The index has the file name first and the title after the tab, the reverse of the parser's
    // pairs. Its order fixes the entry numbers the tests fetch by: 0 opening, 1 traded, 2 too
    // long.
    data_.Write("rosters.txt", "opening.ros\tOpening\ntraded.ros\tTraded\nlonger.ros\tOne byte too long\n");
    data_.Write("opening.ros", std::string(tables_.players.begin(), tables_.players.end()));
    data_.Write("traded.ros", std::string(traded_.begin(), traded_.end()));
    data_.Write("longer.ros", longer);
    ResetDl();
  }
  // The transfers are closed and their clients awaited first, so none reaches into the next test.
  // The database forgets its data before the old pool returns and heap_ is freed with the fixture.
  void TearDown() override {
    Download_Reset();
    Download_CloseFile();
    Download_CloseListing();
    EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; }));
    StatsDB_ForgetForTests();
    Mem_SetCurrentPool(saved_);
  }
  WebServerConfig Config(WebServerFault fault = WEBFAULT_NONE, int status = 500) const {
    WebServerConfig c;
    c.data_dir = data_.Folder();
    c.fault = fault;
    c.fault_status = status;
    return c;
  }
  // Copies the bytes with their length, zeros included, so a snapshot stays comparable after a
  // later download has changed the block.
  std::string Image() const {
    const u8* block = StatsDB_GetBlock();
    return std::string(reinterpret_cast<const char*>(block), StatsDB_GetImageSize());
  }
  // Lists the server's rosters -> the listing's result.
  int List() {
    // The counters are cleared before the start, because DlDone waits for a count of exactly 1 and
    // an earlier completion would spoil it.
    ResetDl();
    EXPECT_EQ(Download_StartListing(OnDlDone), 1);
    EXPECT_TRUE(DlDone());
    return gDlResult.load();
  }
  // The entry is an index into the current listing, so List or ParseText has to come first.
  // Returns 1 for a roster taken and 0 for one refused.
  int Fetch(int entry) {
    ResetDl();
    EXPECT_EQ(Download_StartFile(OnDlDone, entry), 1);
    EXPECT_TRUE(DlDone());
    return gDlResult.load();
  }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  LeagueTables tables_;
  std::vector<u8> traded_;
  HttpDataDir data_;
};

TEST_F(Downloads, NewsIsKeptUntilTheReset) {
  HttpServerRun server(Config());
  ASSERT_EQ(Download_StartNews(OnDlNews), 1);
  ASSERT_TRUE(DlDone());
  EXPECT_EQ(gDlResult.load(), 1);
  EXPECT_EQ(gDlStatus.load(), 200);
  // The text is 22 characters long; the length leaves out the terminator that the string
  // comparison relies on.
  EXPECT_EQ(Download_GetNewsLength(), 22u);
  EXPECT_STREQ(Download_GetNewsText(), "Hello from the league.");
  EXPECT_EQ(Http_TestClientCount(), 1) << "the news client stays";
  Download_Reset();
  EXPECT_EQ(Download_GetNewsLength(), 0u);
  EXPECT_STREQ(Download_GetNewsText(), "");
  EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; }));
}

TEST_F(Downloads, NewsFailures) {
  {
    HttpServerRun server(Config(WEBFAULT_STATUS, 404));
    ResetDl();
    ASSERT_EQ(Download_StartNews(OnDlNews), 1);
    ASSERT_TRUE(DlDone());
    EXPECT_EQ(gDlResult.load(), 0);
    EXPECT_EQ(gDlStatus.load(), 404) << "the completion gets the status";
    EXPECT_EQ(Download_GetNewsLength(), 0u);
    Download_Reset();
  }
  {
    HttpServerRun server(Config(WEBFAULT_TRUNCATE));
    ResetDl();
    ASSERT_EQ(Download_StartNews(OnDlNews), 1);
    // DlDone would accept a remaining client. Here the count must fall to 0, because a transfer
    // error releases the news client without a call to Download_Reset.
    ASSERT_TRUE(HttpTest_WaitFor([] { return gDlCalls.load() == 1 && Http_TestClientCount() == 0; }));
    EXPECT_EQ(gDlResult.load(), 0) << "a transfer error resets the news";
  }
  // When no client can be created the start itself returns 0 and no completion follows, so a
  // caller must not wait for one. The switch is global and is turned back before the test ends.
  Http_TestFailCreate(true);
  ResetDl();
  EXPECT_EQ(Download_StartNews(OnDlNews), 0);
  Http_TestFailCreate(false);
  EXPECT_EQ(gDlCalls.load(), 0);
}

TEST_F(Downloads, ASecondStartEndsTheFirstWithoutItsCompletion) {
  HttpServerRun server(Config(WEBFAULT_SLOW));
  ASSERT_EQ(Download_StartNews(OnDlNews), 1);
  ASSERT_EQ(Download_StartNews(OnDlNews), 1);
  // Waits for at least one call, so that a surplus completion shows up in the exact check at the
  // end, made once the first client has gone.
  ASSERT_TRUE(HttpTest_WaitFor([] { return gDlCalls.load() >= 1; }));
  EXPECT_EQ(gDlResult.load(), 1);
  EXPECT_STREQ(Download_GetNewsText(), "Hello from the league.");
  EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 1; })) << "the first client is gone";
  EXPECT_EQ(gDlCalls.load(), 1) << "one completion";
}

TEST_F(Downloads, ListingOfOurServerAndItsFailures) {
  {
    HttpServerRun server(Config());
    EXPECT_EQ(List(), 1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"opening.ros", "traded.ros", "longer.ros"}));
    EXPECT_STREQ(Download_GetListingTitle(1), "Traded");
  }
  {
    // Result 1 says the transfer finished, not that there are entries: with status 404 the listing
    // is empty. Callers have to look at the count as well.
    HttpServerRun server(Config(WEBFAULT_STATUS, 404));
    EXPECT_EQ(List(), 1) << "a body without status 200";
    EXPECT_EQ(Download_GetListingCount(), 0);
  }
  {
    data_.Write("rosters.txt", "");
    HttpServerRun server(Config());
    EXPECT_EQ(List(), 0) << "empty";
  }
  {
    // The 200 lines come to 7890 bytes, well over the limit, while 200 entries would still fit
    // under 256. The size is what fails here.
    std::string index;
    for (int i = 0; i < 200; ++i) index += "file" + std::to_string(i) + ".ros\tA title long enough to fill\n";
    data_.Write("rosters.txt", index);
    HttpServerRun server(Config());
    EXPECT_EQ(List(), 0) << "over 4096 bytes";
    EXPECT_EQ(Download_GetListingCount(), 0);
  }
}

TEST_F(Downloads, FileLengthIsAnnouncedAndTheTransferAborted) {
  EXPECT_EQ(Download_GetFileLength(), 0u) << "no transfer";
  EXPECT_EQ(Download_GetFileReceived(), 0u);
  HttpServerRun server(Config(WEBFAULT_SLOW));
  // Parsing a text directly fills the listing without a request, leaving the slow server to the
  // file transfer alone.
  ASSERT_EQ(ParseText("Opening\r\nopening.ros\r\n"), 1);
  const std::string before = Image();
  ASSERT_EQ(Download_StartFile(OnDlDone, 0), 1);
  ASSERT_TRUE(HttpTest_WaitFor([] { return Download_GetFileLength() != 0; }));
  EXPECT_EQ(Download_GetFileLength(), tables_.players.size());
  // The slow server leaves time to abort between the announced length and the end of the body.
  // Unlike a transfer replaced by a second start, an aborted one still calls its completion, with
  // 0.
  Download_AbortFile();
  ASSERT_TRUE(DlDone());
  EXPECT_EQ(gDlResult.load(), 0);
  EXPECT_EQ(Download_GetFileLength(), 0u) << "closed";
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(Download_StartFile(OnDlDone, 5), 0) << "no such entry";
}

TEST_F(Downloads, RosterTakenOnlyAtTheImageSize) {
  HttpServerRun server(Config());
  ASSERT_EQ(List(), 1);
  const std::string opening = Image();
  ASSERT_EQ(opening, std::string(tables_.players.begin(), tables_.players.end()));
  // The refused file is tried first, while the image is still the opening one, so any partial
  // write would show. Entries 1 and 0 then change the image and bring it back.
  EXPECT_EQ(Fetch(2), 0) << "one byte too long";
  EXPECT_EQ(Image(), opening) << "unchanged";
  EXPECT_EQ(Fetch(1), 1);
  EXPECT_EQ(Image(), std::string(traded_.begin(), traded_.end()));
  EXPECT_NE(Image(), opening);
  EXPECT_EQ(Fetch(0), 1);
  EXPECT_EQ(Image(), opening);
}

// The build's data folder: the sample league's roster files are the player
// image as the disc has it, and the traded one differs only in the places
// of ten players.
TEST_F(Downloads, BuildDataFolderRosterFiles) {
  const std::string folder = VARDLE_BINARY_DIR "/online";
  const std::string opening = HttpTest_ReadFile(folder + "/sample_opening.ros");
  const std::string traded = HttpTest_ReadFile(folder + "/sample_traded.ros");
  EXPECT_EQ(opening, std::string(tables_.players.begin(), tables_.players.end()));
  ASSERT_EQ(traded.size(), opening.size());
  std::vector<u32> changed;
  // Turns a differing byte's offset into a player's index: byte 344 gives (344 - 12) / 332 = 1. A
  // difference in the first 12 bytes would wrap around to a huge index and spoil the count of ten.
  for (u32 i = 0; i < opening.size(); ++i)
    if (opening[i] != traded[i]) changed.push_back((i - 12) / 332);
  // unique removes only neighbouring repeats, which is enough because the offsets rise and a
  // player's bytes lie together.
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  EXPECT_EQ(changed.size(), 10u);
  EXPECT_NE(HttpTest_ReadFile(folder + "/rosters.txt").find("sample_traded.ros\t"), std::string::npos);
  EXPECT_LE(HttpTest_ReadFile(folder + "/news.txt").size(), 500u);
}

}  // namespace
