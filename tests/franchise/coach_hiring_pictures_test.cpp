// Coach hiring's pages drawn from the attract movie on a franchise of the
// sample league: the round list with its list, round and post filter, and
// the user's offers table. Each picture is written as a PNG in the build's test
// folder for review; two draws of a page draw the same.
#include <memory>
#include <string>
#include <vector>

#include "core/appdir.h"
#include "franchise/coach_hiring.h"
#include "franchise_world.h"
#include "frontend/dmv_host.h"
#include "frontend/drawlist.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie_pictures.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "moviebuild/moviebuild.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "season/info_pages.h"

namespace {

// The front end's answers the pages need: the host layer's, the list
// chain's, coach hiring's, and the list's cells.
void* HiringHost(const ScreenMessage& m) {
  if (void* reply = DMV_HostHandler(m)) return reply;
  if (void* reply = Info_ListHostHandler(m)) return reply;
  if (void* reply = CoachFA_MenuHandler(m)) return reply;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  static char cell[LIST_TEXT_BYTES];
  return ListView_FormatCell(cell, sizeof cell, 0, m.object) ? Screen_ReplyText(cell) : nullptr;
}

class CoachHiringPictures : public FranchiseWorld {
 protected:
  void SetUp() override {
    Create({}, 17, 5);
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    DrawPools_Init();
    std::string error;
    ASSERT_TRUE(MovieBuild_Compile(std::string(VARDLE_SOURCE_DIR) + "/data/movies/attract.movie.txt",
                                   MovieBuild_HostReader(), &movie_, &error))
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
    CoachFA_End();
    if (slot_) *slot_ = savedSlot_;
    if (dict_) Kit_TexDictDestroy(dict_);
    camera_.reset();
    gAppDirector.current = savedMode_;
    FranchiseWorld::TearDown();
  }
  // The movie loaded, then the menu entered and held.
  void Show(u16 menu) {
    if (!Screen_GetCurrent()) {
      Screen_RequestLoad(kSet.name, HiringHost, &kSet);
      for (int i = 0; i < 120 && !(Screen_GetCurrent() && !Screen_GetCurrent()->transitionBusy); ++i)
        Screen_Update(1.0f / 60.0f);
      ASSERT_NE(Screen_GetCurrent(), nullptr);
    }
    Screen_GotoMenu(nullptr, menu);
    for (int i = 0; i < 120 && !Held(menu); ++i) Screen_Update(1.0f / 60.0f);
    ASSERT_TRUE(Held(menu)) << Screen_GetCurrentMenu();
    Screen_Update(1.0f / 60.0f);
  }
  static bool Held(u16 menu) {
    const FlashScreen* s = Screen_GetCurrent();
    return s && !s->transitionBusy && Screen_GetCurrentMenu() == menu;
  }
  u64 Picture(const std::string& name) {
    EXPECT_TRUE(camera_->Draw());
    return camera_->Hash(name);
  }

  static constexpr ScreenSet kSet = {"ATTRACT", HiringHost, RESOURCE_MOVIE_ATTRACT, 0};
  std::unique_ptr<MovieTestCamera> camera_;
  MovieBuildOutput movie_;
  KitTexDictionary* dict_ = nullptr;
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot savedSlot_{};
  u8 savedMode_ = 0;
};

TEST_F(CoachHiringPictures, TheRoundListAndTheOffersTableDraw) {
  Show(SYM_Franchise_OffSeasonHireCoaches_Menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(CoachFA_GetRecord(), nullptr) << "the first frame began a hiring";
  const u64 own = Picture("coach_hiring_round_list");
  EXPECT_EQ(Picture(""), own) << "two draws, one picture";
  // The managers: another list under the same page.
  CoachFA_SetTypeFilter('H');
  ListView_Open(0, SYM_Franchise_OffSeasonHireCoaches_Menu, 0);
  Screen_Update(1.0f / 60.0f);
  const u64 managers = Picture("coach_hiring_managers");
  EXPECT_NE(managers, own);
  // An offer to the first free manager, then the offers table.
  u8* coach = nullptr;
  for (i32 i = 0; i < Staff_GetCoachCount() && !coach; ++i)
    if (static_cast<i8>(Staff_GetCoach(i)[COACH_TEAM]) == -1 && Staff_GetCoach(i)[COACH_ROLE] == 'H')
      coach = Staff_GetCoach(i);
  ASSERT_NE(coach, nullptr);
  CoachFA_SetOfferTemplate(coach, 9, 3);
  CoachFA_OfferAnswer(3, 1, nullptr);
  Show(SYM_Franchise_CoachOffersMade);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(Picture("coach_hiring_offers"), managers);
}

}  // namespace
