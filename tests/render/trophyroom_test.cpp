// The trophy room: which models a picture draws and where, with recording
// clumps in the resource manager's model slots; and the room, cursor and
// trophy models of the sample disc compiled from their sources and drawn
// through the push buffer.
#include "render/trophyroom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "pushbuf_support.h"
#include "render/drawcalls.h"
#include "render/meshblob.h"
#include "camera/camera.h"
#include "resource/resource.h"
#include "screens/profile.h"
#include "frontend/flash_symbol_ids.h"
#include "screens/trophy.h"
#include "user_block.h"

namespace {

constexpr f32 kDeg = 0.017453292f;

struct Drawn {
  i32 model;
  KitMatrix ltm;
};
std::vector<Drawn> gDrawn;
std::map<KitAtomic*, i32> gModelOf;

int RecordDraw(KitPipelineNode*, const KitNodeParams* p) {
  gDrawn.push_back(Drawn{gModelOf[p->atomic], *Kit_FrameGetLTM(Kit_AtomicGetFrame(p->atomic))});
  return 1;
}

class TrophyRoomTest : public PushBufTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Kit_EngineInit(0));
    PushBufTest::SetUp();
    pipeline_ = Kit_PipelineCreate();
    Kit_PipelineLock(pipeline_);
    Kit_PipelineAddNode(pipeline_, "record", RecordDraw, nullptr, 0);
    Kit_PipelineUnlock(pipeline_);
    for (i32 id = TROPHYROOM_MODEL_ROOM; id <= 65; ++id) Main_GetResources()->models[id] = Make(id);
    camera_ = Kit_CameraCreate();
    Kit_CameraSetFrame(camera_, Kit_FrameCreate());
    Kit_CameraBeginUpdate(camera_);
    UserBlockFixture_Load();
    Profile_SetSelectedIndex(0);
    Room(SYM_startOfScreen);  // shelf 0, the cursor on kind 26
    gDrawn.clear();
  }
  void TearDown() override {
    PushBufTest::TearDown();
    Kit_CameraEndUpdate(camera_);
    KitFrame* f = Kit_CameraGetFrame(camera_);
    Kit_CameraSetFrame(camera_, nullptr);
    Kit_FrameDestroy(f);
    Kit_CameraDestroy(camera_);
    for (i32 id = TROPHYROOM_MODEL_ROOM; id <= 65; ++id) Resource_ReleaseModel(Main_GetResources(), id);
    Kit_PipelineDestroy(pipeline_);
    gModelOf.clear();
    UserBlockFixture_Load();
    Room(SYM_endOfScreen);
    Kit_EngineTerm();
  }
  // A clump of one lit atomic that records its draws as the model id.
  KitClump* Make(i32 id) {
    KitClump* c = Kit_ClumpCreate();
    KitFrame* f = Kit_FrameCreate();
    Kit_ClumpSetFrame(c, f);
    KitGeometry* g = Kit_GeometryCreate(3, 1, 1, KIT_GEOMETRY_NORMALS | KIT_GEOMETRY_LIT);
    KitAtomic* a = Kit_AtomicCreate();
    Kit_AtomicSetGeometry(a, g);
    Kit_GeometryDestroy(g);
    Kit_AtomicSetFrame(a, f);
    Kit_AtomicSetPipeline(a, pipeline_);
    Kit_ClumpAddAtomic(c, a);
    gModelOf[a] = id;
    return c;
  }
  static std::vector<i32> Models() {
    std::vector<i32> out;
    for (const Drawn& d : gDrawn) out.push_back(d.model);
    return out;
  }
  // Where a room point (feet, z up) is drawn: the kit's centimetres, y up.
  static void ExpectAt(const KitMatrix& m, const f32 p[3], const char* what) {
    EXPECT_NEAR(m.pos.x, p[0] * 30.48f, 0.03f) << what;
    EXPECT_NEAR(m.pos.y, p[2] * 30.48f, 0.03f) << what;
    EXPECT_NEAR(m.pos.z, -p[1] * 30.48f, 0.03f) << what;
  }
  // The turn about the room's up axis (the kit's y; room y is kit -z).
  static f32 Heading(const KitMatrix& m) { return std::atan2(-m.right.z, m.right.x); }
  // The heading equals the turn in degrees, whole turns aside.
  static void ExpectTurn(const KitMatrix& m, f32 degrees, const char* what) {
    const f32 d = std::remainder(Heading(m) - degrees * kDeg, 6.2831853f);
    EXPECT_NEAR(d, 0.0f, 1e-4f) << what << ": heading " << Heading(m) / kDeg << ", turn " << degrees;
  }
  static f32 Scale(const KitMatrix& m) {
    return std::sqrt(m.right.x * m.right.x + m.right.y * m.right.y + m.right.z * m.right.z);
  }
  static void Earn(i32 trophy) { Profile_GetUser(0)[gAchievementKinds[trophy].levelOffset] = 1; }
  static const f32* Shelf(i32 trophy) { return gAchievementKinds[trophy].shelf; }
  // The trophy room's page as the player works it.
  static void Room(u16 kind, f32 frameTime = 0.0f) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_UR_TrophyRoom_Menu;
    m.frameTime = frameTime;
    TrophyRoom_MenuHandler(m);
  }

  KitPipeline* pipeline_ = nullptr;
  KitCamera* camera_ = nullptr;
};

TEST_F(TrophyRoomTest, ProfileWithoutTrophiesDrawsTheRoomAndTheCursorOfASelectedCell) {
  Room(SYM_leftTrigger);  // the overview shelf: no cursor
  ASSERT_EQ(TrophyRoom_GetSelectedKind(), ACHIEVEMENT_NONE);
  TrophyRoom_Draw();
  EXPECT_EQ(Models(), std::vector<i32>{TROPHYROOM_MODEL_ROOM});
  const KitGeometry* room = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(Main_GetResources()->models[30], 0));
  EXPECT_EQ(Kit_GeometryGetFlags(room) & KIT_GEOMETRY_LIT, 0u) << "the room is drawn without scene lighting";
  EXPECT_NEAR(Scale(gDrawn[0].ltm), 30.48f, 1e-4f) << "room feet in the kit's centimetres";
  const KitV3 drawn = Kit_MatrixTransformPoint(&gDrawn[0].ltm, KitV3{1.0f, 2.0f, 3.0f});
  EXPECT_NEAR(drawn.x, 30.48f, 1e-3f);
  EXPECT_NEAR(drawn.y, 91.44f, 1e-3f) << "room z is up";
  EXPECT_NEAR(drawn.z, -60.96f, 1e-3f);

  // A cell on a shelf selected: the cursor stands at its shelf place,
  // although that trophy is not earned.
  gDrawn.clear();
  Room(SYM_leftTrigger);  // shelf 4: the cursor on kind 35
  ASSERT_EQ(TrophyRoom_GetSelectedKind(), 35);
  TrophyRoom_Draw();
  ASSERT_EQ(Models(), (std::vector<i32>{TROPHYROOM_MODEL_ROOM, TROPHYROOM_MODEL_CURSOR}));
  ExpectAt(gDrawn[1].ltm, Shelf(35), "cursor");
  EXPECT_NEAR(Scale(gDrawn[1].ltm), 1.0f, 1e-5f) << "the model's centimetres";
}

TEST_F(TrophyRoomTest, EarnedTrophiesStandOnTheirShelvesTurnedByTheirRows) {
  Earn(0);
  Earn(25);
  Earn(34);  // the team's hits mark shares the player's model
  Room(SYM_leftTrigger);  // the overview: no cursor among them
  TrophyRoom_Draw();
  ASSERT_EQ(Models(), (std::vector<i32>{30, 32, 57, 57}));
  ExpectAt(gDrawn[1].ltm, Shelf(0), "trophy 0");
  const f32 batting[3] = {-3.5f, -11.1f, 7.7f};
  ExpectAt(gDrawn[1].ltm, batting, "the batting title's place");
  ExpectTurn(gDrawn[1].ltm, 56.97f, "turn");
  EXPECT_NEAR(Scale(gDrawn[1].ltm), 1.0f, 1e-5f);
  ExpectAt(gDrawn[2].ltm, Shelf(25), "trophy 25");
  ExpectAt(gDrawn[3].ltm, Shelf(34), "trophy 34");
  // Another profile's trophies are not this one's.
  gDrawn.clear();
  ASSERT_TRUE(UserBlockFixture_Create("OTHER"));
  Profile_SetSelectedIndex(1);
  TrophyRoom_Draw();
  EXPECT_EQ(Models(), std::vector<i32>{TROPHYROOM_MODEL_ROOM});
}

TEST_F(TrophyRoomTest, SelectedTrophyMovesTowardTheViewPointTurningByTheSpin) {
  Earn(3);
  // Shelf 1, row 1, column 0: the stolen-base title.
  Room(SYM_rightTrigger);
  Room(SYM_downButton);
  Room(SYM_leftButton);
  ASSERT_EQ(TrophyRoom_GetSelectedKind(), 3);
  Room(SYM_advanceButton);
  Room(SYM_startOfFrame, 0.125f);  // a quarter of the half-second way, 11.25 degrees
  TrophyRoom_Draw();
  ASSERT_EQ(Models(), (std::vector<i32>{30, 35, 31}));
  const f32* shelf = Shelf(3);
  const Vec3 v = TrophyRoom_GetShelfView();
  const f32 view[3] = {v.x, v.y, v.z};
  auto between = [](const f32* a, const f32* b, f32 t, f32 out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  };
  f32 quarter[3];
  between(shelf, view, 0.25f, quarter);
  ExpectAt(gDrawn[1].ltm, quarter, "a quarter of the way out");
  ExpectTurn(gDrawn[1].ltm, gAchievementKinds[3].rotation[2] + 11.25f, "turn");
  ExpectAt(gDrawn[2].ltm, shelf, "the cursor stays at the shelf");
  // At the camera, then on the way back the ends swap: a quarter of the way
  // home, still turning.
  Room(SYM_startOfFrame, 0.5f);
  Room(SYM_advanceButton);
  Room(SYM_startOfFrame, 0.125f);
  gDrawn.clear();
  TrophyRoom_Draw();
  f32 back[3];
  between(view, shelf, 0.25f, back);
  ExpectAt(gDrawn[1].ltm, back, "a quarter of the way home");
  ExpectTurn(gDrawn[1].ltm, gAchievementKinds[3].rotation[2] + 67.5f, "turn");
  // Home again: at the shelf with its own rotation.
  Room(SYM_startOfFrame, 0.5f);
  Room(SYM_startOfFrame, 0.02f);
  gDrawn.clear();
  TrophyRoom_Draw();
  ExpectAt(gDrawn[1].ltm, shelf, "at rest");
  ExpectTurn(gDrawn[1].ltm, gAchievementKinds[3].rotation[2], "turn");
}

TEST(TrophyTableTest, RowsFollowTheProfileLayoutAndTheShelves) {
  for (i32 i = 0; i < ACHIEVEMENT_KIND_COUNT; ++i) {
    const AchievementKind& r = gAchievementKinds[i];
    EXPECT_EQ(r.modelSlot, i < 34 ? 32 + i : 57 + (i - 34)) << i;
    const i32 offset = i < 9 ? 36 + 20 * i : i < 25 ? 216 + 8 * (i - 9) : i < 34 ? 344 + 20 * (i - 25) : 524 + 8 * (i - 34);
    EXPECT_EQ(r.levelOffset, offset) << i;
    EXPECT_TRUE(r.shelf[2] == 7.7f || r.shelf[2] == 5.2f || r.shelf[2] == 2.7f) << i << " on a board";
  }
  // Each shelf's trophies stand on the wall the showcase camera turns to
  // for that shelf: 11.6 ft from the eye along the point's direction, on
  // boards 1.2 ft deep, within the camera's view of it.
  for (i32 shelf = 0; shelf < TROPHYROOM_OVERVIEW; ++shelf) {
    const Vec3* p = GameCam_GetPresetPoint(shelf);
    ASSERT_NE(p, nullptr);
    const f32 a = std::atan2(p->y, p->x);
    for (const auto& row : kTrophyShelves[shelf])
      for (i8 kind : row) {
        if (kind < 0) continue;
        const f32* at = gAchievementKinds[kind].shelf;
        const f32 reach = at[0] * std::cos(a) + at[1] * std::sin(a);
        const f32 across = at[0] * std::sin(a) - at[1] * std::cos(a);
        EXPECT_LT(reach, 11.6f) << int{kind} << " inside the wall of shelf " << shelf;
        EXPECT_GT(reach, 10.4f) << int{kind} << " on the boards";
        EXPECT_LT(std::fabs(across), 5.0f) << int{kind} << " before the camera";
      }
  }
}

// ---------------------------------------------------------------------------
// The sample disc's models
// ---------------------------------------------------------------------------

class TrophyModelTest : public PushBufTest {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    ASSERT_TRUE(Kit_EngineInit(0));
    ASSERT_EQ(Skin_RegisterPlugin(), 1);
    ASSERT_GE(RegisterMaterialIdPlugin(), 0);
    ASSERT_TRUE(Kit_EngineOpen(nullptr));
    ASSERT_TRUE(Kit_EngineStart());
    PushBufTest::SetUp();
    PushBuf_SetAccessoryPool(nullptr, 0, 0);
    RpSkinSetHierarchyMatrices(nullptr, nullptr);
  }
  void TearDown() override {
    PushBufTest::TearDown();
    Kit_EngineStop();
    Kit_EngineClose();
    Kit_EngineTerm();
  }
};

TEST_F(TrophyModelTest, RoomCursorAndTrophySourcesCompileAndDrawThroughThePushBuffer) {
  for (const char* name : {"trophy_room", "trophy_cursor", "trophy_cup", "trophy_plaque", "trophy_ball"}) {
    std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/assets/models/" + name + ".mesh.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(KitBuild_MeshModel(text.str(), &bytes, &error)) << name << ": " << error;
    KitStream s;
    Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
    u32 length;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr)) << name;
    KitClump* clump = Kit_ClumpStreamRead(&s, length);
    ASSERT_NE(clump, nullptr) << name;
    KitAtomic* atomic = Kit_ClumpGetAtomic(clump, 0);
    const MeshTableHeader* table = GeomBlob_GetMeshTable(Kit_AtomicGetGeometry(atomic), nullptr);
    ASSERT_NE(table, nullptr) << name;
    PushBuf_BeginBatch();
    PushBuf_DrawAtomic(atomic);
    PushBuf_EndBatch();
    int draws = 0;
    for (const PbCommand& c : PbSplit(gPbStream)) draws += c.number == PS2CMD_DRAWMESH || c.number == PS2CMD_DRAWMESHCLIP;
    EXPECT_EQ(static_cast<u32>(draws), table->meshCount) << name << ": every mesh drawn";
    Kit_ClumpDestroy(clump);
  }
}

}  // namespace
