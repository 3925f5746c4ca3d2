// The desk's pages drawn from the front end's movie over a franchise of the
// sample league, answered by the desk's handlers and the list views: the
// pie's slices in their colours, the comparison bars in the club's colour.
// Each picture is also written as gmdesk_NAME.png in the build's test
// folder for review.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "desk_fixture.h"
#include "franchise/budget_pages.h"
#include "franchise/coach_reports.h"
#include "franchise/office_pages.h"
#include "franchise/staff_pages.h"
#include "franchise_world.h"
#include "frontend/movie_pictures.h"
#include "frontend/screen_host.h"
#include "platform/kit/gs.h"
#include "season/info_pages.h"

namespace {

class DeskPictures : public FranchiseWorld {
 protected:
  void SetUp() override {
    Create({}, 7, 0);
    MovieBuildOutput out;
    std::string error;
    ASSERT_TRUE(MovieBuild_Compile(std::string(VARDLE_SOURCE_DIR) + "/data/movies/attract.movie.txt",
                                   MovieBuild_HostReader(), &out, &error))
        << error;
    movie_ = out.data;
  }
  // The page drawn after it settles; its picture written for review.
  void Show(u16 menu, const std::string& name) {
    TestHost host;
    host.data = movie_;
    host.answer = [menu](const ScreenMessage& m) -> void* {
      if (m.kind == SYM_markerDataRequest && m.object == SYM_startupMarker) return Screen_ReplyInt(menu);
      if (void* r = Info_ListHostHandler(m)) return r;
      for (auto* page : {Budget_MenuHandler, Staff_FocusPageHandler, GMOffice_OwnerPage})
        if (void* r = page(m)) return r;
      if (m.menu == SYM_gm_SeasonSummary_Menu || m.object == SYM_gm_SeasonSummary_Menu) return GMOffice_SummaryPage(m);
      return nullptr;
    };
    host.Request("");
    for (i32 step = 0; step < 120; ++step) host.Step();
    ASSERT_EQ(Screen_GetCurrentMenu(), menu);
    // The camera of the front-end tests, its raster read here.
    constexpr i32 kW = MovieTestCamera::kW, kH = MovieTestCamera::kH;
    KitStatesKept states;
    Gs_Reset();
    Kit_RenderStateSetFn(nullptr);
    KitRaster* raster = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_CAMERA);
    KitRaster* zraster = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_ZBUFFER);
    KitCamera* camera = Kit_CameraCreate();
    KitFrame* frame = Kit_FrameCreate();
    Kit_CameraSetFrame(camera, frame);
    Kit_CameraSetRaster(camera, raster);
    Kit_CameraSetZRaster(camera, zraster);
    const u8 black[4] = {0, 0, 0, 0};
    ASSERT_EQ(Kit_CameraBeginUpdate(camera), 1);
    Kit_CameraClear(camera, black, 3);
    Screen_Render(0);
    Kit_CameraEndUpdate(camera);
    MovieTest_PictureHash(raster, kW, kH, "gmdesk_" + name);
    const u32 base = static_cast<u32>(Kit_RasterGetVramAddress(raster) / 64);
    raster_.assign(static_cast<size_t>(kW) * kH, 0);
    for (i32 y = 0; y < kH; ++y)
      for (i32 x = 0; x < kW; ++x)
        raster_[static_cast<size_t>(y) * kW + x] = Gs_ReadPixel(base, kW / 64, GS_PSMCT32, x, y) & 0xFFFFFF;
    Kit_CameraDestroy(camera);
    Kit_FrameDestroy(frame);
    Kit_RasterDestroy(zraster);
    Kit_RasterDestroy(raster);
  }
  // Pixels of the colour (within a few steps) in a rectangle.
  i32 Count(i32 x0, i32 y0, i32 x1, i32 y1, u32 rgb) const {
    i32 n = 0;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x) {
        const u32 v = raster_[static_cast<size_t>(y) * MovieTestCamera::kW + x];
        bool near = true;
        for (int c = 0; c < 3; ++c) {
          const i32 d = static_cast<i32>((v >> (8 * c)) & 0xFF) - static_cast<i32>((rgb >> (8 * c)) & 0xFF);
          near = near && d > -8 && d < 8;
        }
        n += near;
      }
    return n;
  }
  static u32 Rgb(u8 r, u8 g, u8 b) { return static_cast<u32>(r) | static_cast<u32>(g) << 8 | static_cast<u32>(b) << 16; }
  std::vector<u8> movie_;
  std::vector<u32> raster_;
};

TEST_F(DeskPictures, ThePieShowsItsSlicesInTheirColours) {
  Show(SYM_Franchise_TeamBudget1_Menu, "budget1");
  const BudgetBreakdown& b = Budget_GetBreakdown();
  ASSERT_GT(b.words[BUDGET_TOTAL], 0);
  // The pie around (380, 250), radius 90: each slice in use has its colour.
  const u32 colours[3] = {Rgb(166, 24, 24), Rgb(194, 121, 28), Rgb(194, 188, 28)};
  for (i32 s = 0; s < 3; ++s)
    if (b.words[s] * 360 / b.words[BUDGET_TOTAL] >= 2) {
      EXPECT_GT(Count(280, 150, 480, 350, colours[s]), 50) << "slice " << s;
    }
}

TEST_F(DeskPictures, TheOtherPagesForReview) {
  Show(SYM_Franchise_TeamBudget2_Menu, "budget2");
  Show(SYM_Franchise_PitchingCoach_Menu, "pitching_coach");
  Show(SYM_Franchise_Owner_Menu, "owner");
  Show(SYM_gm_SeasonSummary_Menu, "summary");
}

}  // namespace
