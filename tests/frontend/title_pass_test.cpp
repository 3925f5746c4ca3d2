// The title mode on the way back from a game: the start-up loads are not
// run again, so the persistent image the game left keeps every byte.
#include <gtest/gtest.h>

#include <vector>

#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/shell.h"
#include "resource/resource.h"
#include "save/stickyram.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

TEST(TitlePass, AReturnFromAGamePassesTheTitleWithTheImageUnchanged) {
  StickyRam_Init();
  // What a run leaves in the image by the end of a game: every byte set.
  u8* image = StickyRam_GetImage();
  for (u32 i = 0; i < STICKYRAM_IMAGE_SIZE; ++i) image[i] = static_cast<u8>(i * 7u + 3u);
  const std::vector<u8> before(image, image + STICKYRAM_IMAGE_SIZE);

  ResourceManager* resources = Main_GetResources();
  ASSERT_NE(resources, nullptr);
  const u8 attractWasLoaded = resources->attractSetLoaded;
  resources->attractSetLoaded = 1;  // the shell's resources are in already
  Title_SkipStartUpLoadsForTest();
  // No disc here: the quick simulation's data counts as loaded.
  SimData simData{};
  Sim_SetData(&simData);
  AppDir_Construct(&gAppDirector, gAppModes);
  Title_Enter(APPDIR_MODE_TITLE);
  int updates = 0;
  while (AppDir_GetRequestedMode(&gAppDirector) != APPDIR_MODE_SHELLDMV_ATTRACT && updates < 10) {
    Title_Update(1.0f / 60.0f);
    ++updates;
  }
  resources->attractSetLoaded = attractWasLoaded;
  Sim_SetData(nullptr);

  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_SHELLDMV_ATTRACT) << "on to the shell";
  EXPECT_EQ(updates, 1) << "nothing to load on this pass";
  EXPECT_TRUE(before == std::vector<u8>(image, image + STICKYRAM_IMAGE_SIZE))
      << "the image is neither cleared nor carved again";
  StickyRam_Init();
}

}  // namespace
