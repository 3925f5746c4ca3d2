// The player preview: starting and stopping, the framing of the rows with
// the camera's glide, the hand a pose is shown with, the motion cycle and
// the loading dialog's texts. The figure here has no animation data, so
// every motion lasts one second, as the character body plays it without a
// sequencer.
#include "screens/editpreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "anim/motion.h"
#include "base/mem.h"
#include "core/skeleton.h"
#include "frontend/optlist.h"
#include "league/playerrecord.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/sys.h"
#include "render/pushbuf.h"
#include "resource/resource.h"

namespace {

class EditPreviewTest : public ::testing::Test {
 protected:
  static constexpr u32 kHeap = 4u << 20;
  void SetUp() override {
    static std::vector<u8> arena(kHeap);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&heap_, "DRAM", arena.data(), kHeap, 128, 0);
    Mem_SetCurrentPool(&heap_);
    Sys_SetTraceEnabled(false);
    record_ = PlayerRecord{};
    Set(5, 'R', 'R');
    EditPlayer_PreviewInit();
    EditPlayer_SetPreviewPlayer(&record_);
  }
  void TearDown() override {
    OptList_Close();
    EditPlayer_StopPreview(0);
    EditPlayer_PreviewShutdown();
    EditPlayer_SetPreviewPlayer(nullptr);
    Mem_SetCurrentPool(previous_);
    Sys_SetTraceEnabled(true);
  }
  void Set(i32 position, char throws, char bats) {
    record_.bytes[PR_POSITION] = static_cast<u8>(position);
    record_.bytes[PR_THROWS] = static_cast<u8>(throws);
    record_.bytes[PR_BATS] = static_cast<u8>(bats);
    record_.bytes[PR_BATTING_STANCE] = 0;
  }
  // An appearance page's option list of 13 rows, the cursor on the row.
  void OpenRows(i32 cursorRow) {
    for (i32 i = 0; i < PREVIEW_FRAMING_ROWS; ++i) rows_[i] = OptionRow{&def_, 0, 0, 0, {}};
    rows_[PREVIEW_FRAMING_ROWS] = OptionRow{};
    OptList_Open(rows_, &layout_);
    OptList_MoveCursor(cursorRow);
    ASSERT_EQ(OptList_GetCursorRow(), cursorRow);
  }
  static void Frame() {
    EditPlayer_UpdatePreview();
    EditPlayer_FramePreview();
  }
  static const PreviewStatus& St() { return *EditPlayer_GetPreviewStatus(); }

  PlayerRecord record_{};
  MemPool heap_{};
  MemPool* previous_ = nullptr;
  OptionValueTable values_{"Row", 3, nullptr};
  OptionDef def_{&values_, 0, 0, 0, -1, -1, 0, 0, nullptr, 0};
  OptionRow rows_[PREVIEW_FRAMING_ROWS + 1]{};
  OptListLayout layout_ = WholePage();
  static OptListLayout WholePage() {
    OptListLayout l = *OptList_DefaultLayout();
    l.visibleLines = PREVIEW_FRAMING_ROWS + 1;
    return l;
  }
};

TEST_F(EditPreviewTest, StartingTwiceOrStoppingTwiceDoesNothing) {
  const u32 freeBefore = Mem_GetFreeSize();
  EditPlayer_StartPreview(0);
  ASSERT_EQ(St().started, 1);
  const i32 mark = St().heapMark;
  const u32 freeStarted = Mem_GetFreeSize();
  EXPECT_LT(freeStarted, freeBefore) << "the preview's records come from its heap mark";
  for (int i = 0; i < 30; ++i) Frame();
  const i32 motion = St().motion;
  EditPlayer_StartPreview(1);
  EXPECT_EQ(St().heapMark, mark);
  EXPECT_EQ(St().motion, motion);
  EXPECT_EQ(Mem_GetFreeSize(), freeStarted) << "a second start takes nothing";
  EditPlayer_StopPreview(0);
  EXPECT_EQ(St().started, 0);
  EXPECT_EQ(St().heapMark, -1);
  EXPECT_EQ(Mem_GetFreeSize(), freeBefore) << "the stop pops the mark whole";
  EditPlayer_StopPreview(0);
  EXPECT_EQ(Mem_GetFreeSize(), freeBefore);
  // A stopped preview neither moves nor frames.
  Frame();
  EXPECT_EQ(St().motion, -1);
}

TEST_F(EditPreviewTest, FromBattingStanceToHeadThePoseDropsAndTheCameraGlides) {
  EditPlayer_StartPreview(0);
  OpenRows(0);  // "Batting Stance"
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(St().pose[PREVIEW_POSE_BATTING], 1);
  const i32 stance = Motion_GetStanceMotion(0);
  EXPECT_EQ(St().motion, stance) << "the stance of index 0";
  OptList_MoveCursor(1);  // "Head"
  PreviewCamera before = St().camera;
  f32 largest = 0.0f;
  int moved = 0;
  for (int frame = 0; frame < 400; ++frame) {
    Frame();
    EXPECT_EQ(St().pose[PREVIEW_POSE_BATTING], 0);
    const PreviewCamera& now = St().camera;
    for (int k = 0; k < 3; ++k) {
      const f32 d[2] = {std::fabs(now.eye[k] - before.eye[k]), std::fabs(now.target[k] - before.target[k])};
      for (f32 v : d) {
        EXPECT_LE(v, PREVIEW_GLIDE_MAX_STEP + 1e-6f) << "frame " << frame << " coordinate " << k;
        largest = std::max(largest, v);
        moved += v > 0.0f;
      }
    }
    before = now;
  }
  EXPECT_GT(moved, 0);
  EXPECT_NEAR(largest, PREVIEW_GLIDE_MAX_STEP, 1e-6f) << "a long way is covered at the cap";
  EXPECT_NE(St().motion, stance) << "the stance gave way to the cycle";
  // Gliding on, the camera settles on the head's framing: the target's
  // height no longer changes.
  for (int frame = 0; frame < 2000; ++frame) Frame();
  const f32 settled = St().camera.target[2];
  Frame();
  EXPECT_NEAR(St().camera.target[2], settled, 1e-3f);
}

TEST_F(EditPreviewTest, GlideStepsAThirtySecondCappedAtTheLimit) {
  struct Case {
    f32 current, wanted, next;
  };
  const Case cases[] = {
      // current wanted next
      {0.0f, 0.64f, 0.02f},  // 1/32 of the gap
      {0.0f, 1.60f, 0.05f},  // exactly at the cap
      {0.0f, 10.0f, 0.05f},  // capped
      {2.0f, -8.0f, 1.95f},  // capped the other way
      {1.0f, 1.0f, 1.0f},    // there
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EditPlayer_GlideStep(c.current, c.wanted), c.next, 1e-6f) << c.current << " -> " << c.wanted;
}

TEST_F(EditPreviewTest, FramingRecordsBySetAndRow) {
  struct Case {
    i32 position, row;
    i8 pose;
    u8 focus;
  };
  const Case cases[] = {
      // position row pose focus
      {5, 0, 1, 12},  {5, 1, -1, 13}, {5, 4, -1, 20}, {5, 12, 1, 3},
      {3, 4, 1, 18},  // a first baseman's row 4 reads row 3
      {2, 1, -1, 13}, {2, 2, -1, 13}, {2, 3, 0, 13}, {2, 4, 1, 18},
      {1, 0, 1, 12},  {1, 1, 2, 12},  {1, 2, 3, 12}, {1, 3, -1, 13}, {1, 6, -1, 20}, {1, 9, 1, 20},
  };
  for (const Case& c : cases) {
    const PreviewFraming* f = EditPlayer_GetPreviewFraming(c.position, c.row);
    ASSERT_NE(f, nullptr) << c.position << "/" << c.row;
    EXPECT_EQ(f->pose, c.pose) << c.position << "/" << c.row;
    EXPECT_EQ(f->focus, c.focus) << c.position << "/" << c.row;
  }
  EXPECT_EQ(EditPlayer_GetPreviewFraming(5, -1), nullptr);
  EXPECT_EQ(EditPlayer_GetPreviewFraming(5, PREVIEW_FRAMING_ROWS), nullptr);
}

TEST_F(EditPreviewTest, WithoutAnOptionListOnlyTheBattingPoseIsCleared) {
  Set(1, 'R', 'R');
  EditPlayer_StartPreview(0);
  OpenRows(1);  // a pitcher's "Windup"
  Frame();
  EXPECT_EQ(St().pose[PREVIEW_POSE_WINDUP], 1);
  OptList_Close();
  const PreviewCamera camera = St().camera;
  Frame();
  EXPECT_EQ(St().pose[PREVIEW_POSE_WINDUP], 1) << "the windup stays";
  EXPECT_EQ(St().pose[PREVIEW_POSE_BATTING], 0);
  EXPECT_EQ(std::memcmp(&camera, &St().camera, sizeof camera), 0) << "the camera stays";
}

TEST_F(EditPreviewTest, TheHandOfThePose) {
  struct Case {
    char throws, bats;
    i32 row;  // 0 the batting stance, 1 back to the cycle
    i32 mirrored;
  };
  const Case cases[] = {
      // throws bats row mirrored
      {'L', 'S', 0, 0},  // a switch hitter bats right-handed in the preview
      {'R', 'L', 0, 1},  // a left-handed batter
      {'L', 'R', 0, 0},  // the batting hand decides in the stance
      {'L', 'S', 1, 1},  // the throwing hand outside it
      {'R', 'L', 1, 0},
  };
  for (const Case& c : cases) {
    Set(5, c.throws, c.bats);
    EditPlayer_StartPreview(0);
    OpenRows(c.row);
    for (int i = 0; i < 90; ++i) Frame();  // the first motion gives way
    EXPECT_EQ(St().pose[PREVIEW_POSE_BATTING], c.row == 0 ? 1 : 0);
    EXPECT_EQ(St().mirrored, c.mirrored) << c.throws << c.bats << " row " << c.row;
    OptList_Close();
    EditPlayer_StopPreview(0);
  }
}

TEST_F(EditPreviewTest, TheMotionCycleRunsInOrder) {
  EditPlayer_StartPreview(0);
  std::vector<i32> played{St().motion};
  for (int frame = 0; frame < 61 * (PREVIEW_CYCLE_MOTIONS + 1); ++frame) {
    Frame();
    if (St().motion != played.back()) played.push_back(St().motion);
  }
  const std::vector<i32> expected{1216, 1193, 1194, 1195, 1197, 1196, 1198, 1199, 1212, 1214, 1216};
  ASSERT_GE(played.size(), expected.size());
  EXPECT_EQ(std::vector<i32>(played.begin(), played.begin() + static_cast<long>(expected.size())), expected);
}

TEST_F(EditPreviewTest, TheNextMotionComesAfterTheEndElevenLoopsOrAChange) {
  struct Case {
    int ended;
    i32 loops;
    int poses, hand;
    int next;
  };
  const Case cases[] = {
      // ended loops poses hand next
      {0, 0, 0, 0, 0},  {0, 10, 0, 0, 0}, {0, 11, 0, 0, 1}, {1, 0, 0, 0, 1},
      {0, 3, 1, 0, 1},  {0, 3, 0, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditPlayer_PreviewWantsNextMotion(c.ended, c.loops, c.poses, c.hand), c.next)
        << c.ended << " " << c.loops << " " << c.poses << " " << c.hand;
}

TEST_F(EditPreviewTest, TheLoadingTextFollowsItsCounter) {
  const std::string colour = "\x03\x04";
  struct Case {
    i32 counter;
    std::string text;
  };
  const Case cases[] = {
      {40, "Loading" + colour + "..."}, {31, "Loading" + colour + "..."}, {30, "Loading." + colour + ".."},
      {21, "Loading." + colour + ".."}, {20, "Loading.." + colour + "."}, {11, "Loading.." + colour + "."},
      {10, "Loading..."},               {1, "Loading..."},                {0, "Loading..."},
  };
  for (const Case& c : cases) {
    char text[64];
    EditPlayer_FormatLoadingText(c.counter, text, sizeof text);
    EXPECT_EQ(std::string(text), c.text) << c.counter;
  }
}

TEST_F(EditPreviewTest, TheLoadingDialogCountsDownAndStartsThePreviewWhenItCloses) {
  ResourceManager* resources = Main_GetResources();
  const u8 saved = resources->headsLoaded;
  resources->headsLoaded = 0;
  char text[256];
  EditPlayer_LoadingDialog(1, 0, nullptr);
  EXPECT_EQ(St().loadingCounter, PREVIEW_LOADING_FRAMES);
  EditPlayer_LoadingDialog(4, 0, text);
  EXPECT_EQ(std::string(text), "Loading\x03\x04...");
  resources->headsLoaded = 1;  // the models are in: the box closes
  EditPlayer_LoadingDialog(2, 0, nullptr);
  EXPECT_EQ(St().loadingCounter, PREVIEW_LOADING_FRAMES - 1);
  EXPECT_EQ(St().started, 0);
  EditPlayer_LoadingDialog(3, 0, nullptr);
  EXPECT_EQ(St().started, 1) << "closing the box starts the preview";
  resources->headsLoaded = saved;
}

}  // namespace

namespace {

// The preview drawn in the middle of a page's movie: the page's camera is
// open before the figure's draw and must be open after it, or nothing the
// page draws after the preview's window reaches the picture.
class EditPreviewDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::vector<u8> arena(16u << 20);
    static MemPool pool{};
    Mem_InitPool(&pool, "DRAM", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    Mem_SetCurrentPool(&pool);
    Sys_SetTraceEnabled(false);
    Kit_EngineInit(64 * 1024);
    Main_AttachPlugins();
    Kit_EngineOpen(nullptr);
    Kit_EngineStart();
    PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
    RsSetWindowSize(640, 448);
    Main_InitWorld();
    Main_CreateCameras();
  }
};

TEST_F(EditPreviewDrawTest, ThePagesCameraStaysOpenAcrossTheFiguresDraw) {
  PlayerRecord record{};
  record.bytes[PR_POSITION] = 1;
  record.bytes[PR_THROWS] = 'R';
  record.bytes[PR_BATS] = 'R';
  EditPlayer_PreviewInit();
  EditPlayer_SetPreviewPlayer(&record);
  EditPlayer_StartPreview(0);
  ASSERT_EQ(EditPlayer_GetPreviewStatus()->started, 1);
  KitCamera* page = Main_GetCamera();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Kit_CameraBeginUpdate(page), 1);
  // Twice: the first draw makes the preview's camera, the second reuses it.
  for (int frame = 0; frame < 2; ++frame) {
    EditPlayer_DrawPreviewWindow(428, 76, PREVIEW_WINDOW_WIDTH, PREVIEW_WINDOW_HEIGHT);
    EXPECT_EQ(Kit_CameraGetCurrent(), page) << "frame " << frame;
  }
  Kit_CameraEndUpdate(page);
  // Without an open camera the preview leaves none open.
  EditPlayer_DrawPreviewWindow(428, 76, PREVIEW_WINDOW_WIDTH, PREVIEW_WINDOW_HEIGHT);
  EXPECT_EQ(Kit_CameraGetCurrent(), nullptr);
  EditPlayer_StopPreview(0);
  EditPlayer_PreviewShutdown();
  EditPlayer_SetPreviewPlayer(nullptr);
}

}  // namespace
