/*
 * Checks how the application director changes modes and runs their handlers, first on a made-up
 * mode table and then on the real one. The handlers and a listener for the mode change event
 * append to one shared log, so a single comparison covers the order of both. A request is only
 * noted when it is made; AppDir_SwitchPending carries it out. The last two tests do without the
 * fixture and check the real table and the quit update, which keeps state of its own between
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/event.h"
#include "core/appdir.h"
#include "core/skeleton.h"
#include "platform/sys.h"

namespace {

// A mode table whose handlers log what ran, with the director's updating
// flag at the time.
std::vector<std::string> gLog;
// Global because the handlers are plain functions that receive no director, yet Log has to read
// its updating flag.
AppDirector gDir;
// The mode that Update asks for while it runs; 0 means no request.
u8 gRequestFromUpdate = 0;

void Log(const std::string& what, u8 mode) {
  // Mode 1 logs "update1u" while the director is updating and "update1" otherwise.
  gLog.push_back(what + std::to_string(mode) + (AppDir_IsUpdating(&gDir) ? "u" : ""));
}
void Enter(u8 mode) { Log("enter", mode); }
void Exit(u8 mode) { Log("exit", mode); }
void Input(u32, u8 mode, f32) { Log("input", mode); }
int Update(u32, u8 mode, f32) {
  Log("update", mode);
  if (gRequestFromUpdate) AppDir_RequestMode(&gDir, gRequestFromUpdate);
  return 1;
}
void Render(u32, u32, u8 mode, f32) { Log("render", mode); }

AppMode MakeMode(const char* name) {
  AppMode m{};
  // The name is copied into the mode, cut to fit if too long, so SetUp may pass the text of a
  // temporary string.
  std::snprintf(m.name, sizeof(m.name), "%s", name);
  m.enter = Enter;
  m.input = Input;
  m.update = Update;
  m.render = Render;
  m.exit = Exit;
  return m;
}

AppMode gTable[APPDIR_MODE_COUNT];

EventListener gModeListener;
void OnModeChanged(const EventMessage* m) {
  gLog.push_back("event87:" + std::to_string(m->a) + ">" + std::to_string(m->b));
}

class AppDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    for (int i = 0; i < APPDIR_MODE_COUNT; ++i) gTable[i] = MakeMode(("MODE" + std::to_string(i)).c_str());
    AppDir_Construct(&gDir, gTable);
    gLog.clear();
    gRequestFromUpdate = 0;
    // Empties the bus before the same listener object is registered again for the next test.
    Event_Init();
    // The code list ends at the 0.
    static const u8 codes[] = {EVT_APPMODE_CHANGED, 0};
    Event_RegisterListener(&gModeListener, "Audio", OnModeChanged, codes);
  }
};

TEST_F(AppDirTest, ConstructedState) {
  EXPECT_EQ(gDir.marker, 0xDEADBEEFu);
  EXPECT_EQ(AppDir_GetMode(&gDir), APPDIR_MODE_NULL);
  EXPECT_EQ(AppDir_GetRequestedMode(&gDir), 0);
  EXPECT_EQ(AppDir_IsUpdating(&gDir), 0u);
}

TEST_F(AppDirTest, LastRequestWinsAndEvent87ComesBeforeExitAndEnter) {
  AppDir_RequestMode(&gDir, 2);
  AppDir_RequestMode(&gDir, 3);
  AppDir_SwitchPending(&gDir);
  // The second request replaced the first, so mode 2 leaves no trace in the log. Mode 0 is left
  // through its exit handler like any other.
  EXPECT_EQ(gLog, (std::vector<std::string>{"event87:0>3", "exit0", "enter3"}));
  EXPECT_EQ(AppDir_GetMode(&gDir), 3);
  EXPECT_EQ(AppDir_GetPreviousMode(&gDir), 0);
  EXPECT_EQ(AppDir_GetRequestedMode(&gDir), 0);
}

TEST_F(AppDirTest, RequestForCurrentModeIsDropped) {
  AppDir_RequestMode(&gDir, 4);
  AppDir_SwitchPending(&gDir);
  gLog.clear();
  AppDir_RequestMode(&gDir, 4);
  AppDir_SwitchPending(&gDir);
  EXPECT_TRUE(gLog.empty());
  EXPECT_EQ(AppDir_GetRequestedMode(&gDir), 0);
  // Had the second request gone through as a switch, the previous mode would now be 4 instead of
  // 0.
  EXPECT_EQ(AppDir_GetPreviousMode(&gDir), 0);
}

TEST_F(AppDirTest, UpdatingOnlyInsideUpdateAndRequestsWaitForTheNextSwitch) {
  AppDir_RequestMode(&gDir, 1);
  AppDir_SwitchPending(&gDir);
  gLog.clear();
  gRequestFromUpdate = 2;
  AppDir_Input(&gDir, 0);
  AppDir_Update(&gDir, 0);
  AppDir_Render(&gDir, 1, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"input1", "update1u", "render1"}));
  EXPECT_EQ(AppDir_GetMode(&gDir), 1);  // not switched inside the handler
  EXPECT_EQ(AppDir_GetRequestedMode(&gDir), 2);
  AppDir_SwitchPending(&gDir);
  EXPECT_EQ(AppDir_GetMode(&gDir), 2);
}

TEST_F(AppDirTest, OutOfRangeRequestIsRefused) {
  // The names listed below run from 0 to 18, so 19 is the first number past the end.
  AppDir_RequestMode(&gDir, 19);
  EXPECT_EQ(AppDir_GetRequestedMode(&gDir), 0);
}

TEST(AppDirTable, NamesMatchTheirNumbers) {
  const char* kNames[APPDIR_MODE_COUNT] = {
      "APPDIR_MODE_NULL",         "APPDIR_MODE_LOADINGMOVIE", "APPDIR_MODE_TITLE",        "APPDIR_MODE_SHELLDMV_ATTRACT",
      "APPDIR_MODE_SHELLDMV",     "APPDIR_MODE_PRE_GAMEINIT", "APPDIR_MODE_GAMEINIT",     "APPDIR_MODE_GAME",
      "APPDIR_MODE_SLOMO",        "APPDIR_MODE_CUTSCENE2",    "APPDIR_MODE_ACTIONREPLAY", "APPDIR_MODE_PAUSE",
      "APPDIR_MODE_INSTANTREPLAY2", "APPDIR_MODE_SWIPE",      "APPDIR_MODE_LASTPITCH",    "APPDIR_MODE_TRAXA",
      "APPDIR_MODE_GAMETOSHELL",  "APPDIR_MODE_CUTSCENE_EDITOR", "APPDIR_MODE_QUIT"};
  for (int i = 0; i < APPDIR_MODE_COUNT; ++i) {
    EXPECT_STREQ(gAppModes[i].name, kNames[i]) << i;
    EXPECT_NE(gAppModes[i].render, nullptr) << i;  // every mode renders (at least flips)
    // Checks both directions: modes 1 to 17 must have an input handler, while 0 and 18 must have
    // none.
    EXPECT_EQ(gAppModes[i].input != nullptr, i >= 1 && i <= 17) << i;
  }
}

// The quit update sends skeleton event 21 once, however often it runs.
TEST(AppDirQuit, QuitUpdateSendsEvent21Once) {
  Sys_SetTraceEnabled(false);
  AppDir_ResetQuit();
  RsSettingsReset();  // no quit asked for yet
  EXPECT_EQ(RsGetQuitFlag(), 0);
  AppDir_QuitUpdate(0, APPDIR_MODE_QUIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(RsGetQuitFlag(), 1);
  // Clears the flag but not the quit update's own memory of having sent the event. The second call
  // therefore leaves the flag at 0; a repeated event would raise it to 1 again.
  RsSettingsReset();  // clears the quit flag
  AppDir_QuitUpdate(0, APPDIR_MODE_QUIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(RsGetQuitFlag(), 0);
  // That memory outlives the test, so it is reset for whatever runs next.
  AppDir_ResetQuit();
}

}  // namespace
