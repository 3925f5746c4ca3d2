// The ball, its shadow and the on-field markers: each world draw skin of
// the shared list gets a clump of its own whose atomic records where and
// how it was drawn, so a test reads which markers a picture drew.
#include "render/ballpass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/character.h"
#include "base/mem.h"
#include "camera/camera.h"
#include "camera/replay.h"
#include "camera/replay_script.h"
#include "camera_support.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "park_fixture.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "play/roles.h"
#include "pushbuf_support.h"
#include "render/databody.h"
#include "render/drawskin.h"
#include "render/render.h"
#include "render/stadium.h"
#include "resource/rendercam.h"

namespace {

// The tests run the ball, marker, catch marker and replay cursor draws against a stubbed scene and
// check what reached the renderer. Bind hangs the recording pipeline on each slot's atomic, so a
// draw call ends in RecordDraw, which appends to gDrawn; tests then read that list through Slots
// or Of. The game's state is global, so SetUp rewrites it before a test and the test changes just
// what it studies. gDrawn grows until someone clears it, so a test that checks several pictures
// clears it in between or counts the sum.
constexpr f32 kDeg = 0.017453292f;

struct Drawn {
  i32 slot;
  KitV3 position;  // the frame's translation, back in game space (ft, z up)
  f32 scale;       // the model's scale: the frame's x axis length, model to kit centimetres
};
// Filled in draw order, which the tests comparing Slots() with a list rely on. It is a global
// because the pipeline node is a plain function with no fixture to reach.
std::vector<Drawn> gDrawn;
// Maps each recording atomic back to the slot it was bound to. The keys are raw pointers, so an
// entry must not outlive its clump.
std::map<KitAtomic*, i32> gSlotOf;

// Recovers the drawn slot, place and size from the atomic's final frame matrix, so it measures the
// result of the whole placing rather than the values handed in. The lookup uses operator[], which
// yields slot 0 for an unknown atomic, so an atomic using this pipeline has to be entered in
// gSlotOf first.
int RecordDraw(KitPipelineNode*, const KitNodeParams* p) {
  const KitMatrix* m = Kit_FrameGetLTM(Kit_AtomicGetFrame(p->atomic));
  const f32 len = std::sqrt(m->right.x * m->right.x + m->right.y * m->right.y + m->right.z * m->right.z);
  // The kit's space is centimetres with y up: (x, y, z) ft stands at
  // (30.48 x, 30.48 z, -30.48 y).
  const KitV3 feet{m->pos.x / DRAWSKIN_FT_TO_KIT, -m->pos.z / DRAWSKIN_FT_TO_KIT, m->pos.y / DRAWSKIN_FT_TO_KIT};
  // The x axis length still holds the unit conversion from model centimetres to feet to kit units.
  // Dividing by both factors leaves the scale the game asked for, so an unenlarged ball records
  // 1.0.
  gDrawn.push_back(Drawn{gSlotOf[p->atomic], feet, len / (DRAWSKIN_CM_TO_FT * DRAWSKIN_FT_TO_KIT)});
  return 1;
}

// Slots the markers use, each with a recording clump.
constexpr i32 kSlots[] = {0, 3, 4, 5, 7, 8, 9, 12, 18};

// Owns the whole stand-alone scene: memory pool, engine, recording clumps, camera, two teams and
// the players a test puts on the field. Globals point into its members, so TearDown has to cut
// those links before the members die.
class BallPassTest : public PushBufTest {
 protected:
  // The park is built once for the suite, before any SetUp makes a test's pool current, so it does
  // not live in heap_ and survives from test to test. Tests borrow it through UseWorld and must
  // not destroy it.
  static void SetUpTestSuite() { sWorld = ParkFixture_MakeWorld("riverside"); }
  static void TearDownTestSuite() {
    Kit_WorldDestroy(sWorld);
    sWorld = nullptr;
  }

  // The order matters. The pool is current before the engine starts, the pipeline exists before
  // Bind attaches it to atomics, and the skin list exists before Bind asks it for slots. Game
  // state follows, and gDrawn is cleared last so nothing from the setup counts as drawn.
  void SetUp() override {
    heap_.assign(1u << 20, 0);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    ASSERT_TRUE(Kit_EngineInit(0));
    PushBufTest::SetUp();
    pipeline_ = Kit_PipelineCreate();
    Kit_PipelineLock(pipeline_);
    Kit_PipelineAddNode(pipeline_, "record", RecordDraw, nullptr, 0);
    Kit_PipelineUnlock(pipeline_);
    DataBody_CreateDrawSkinList();
    for (i32 slot : kSlots) Bind(slot);
    camera_ = Kit_CameraCreate();
    Kit_CameraSetFrame(camera_, Kit_FrameCreate());
    // The update stays open for the whole test, because the draws run inside it; TearDown closes
    // it. A test that places the camera anew has to open it again.
    Kit_CameraBeginUpdate(camera_);
    // With no camera held, the tests need not aim a view for a ball to be drawn. The test of the
    // view itself installs one.
    Render_SetCameraHolder(0, nullptr);

    gAppDirector.current = APPDIR_MODE_GAME;
    gAppDirector.previous = APPDIR_MODE_GAME;
    gGame = GameBlock{};
    gPlayState = PlayState{};
    gPlayState.ballFielder = -1;
    Ball_Reset(&gBall);
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gBallPath.count = 0;
    gBallPath.current = 0;
    for (GameTeam& t : teams_) t = GameTeam{};
    for (TeamControl& c : controls_) c = TeamControl{};
    // Team 0 bats and team 1 fields in all the tests, so controls_[0] holds the batter's settings
    // and controls_[1] the pitcher's.
    teams_[0].control = &controls_[0];
    teams_[1].control = &controls_[1];
    BattingTeam = &teams_[0];
    FieldingTeam = &teams_[1];
    Team_ResetControlState();
    for (Player*& p : gFieldSlots.slot) p = nullptr;
    CamTest_Reset();
    GameCam_SetMode(0);
    ActionReplay_GetScriptState()->playing = 0;
    gGame.paused = 0;
    gReplayPlayback.recordedCamera = 0;
    FieldMarkers_ResetState();
    // Tests start without a ballpark; those that need walls call UseWorld.
    Stadium_InitWorldFrom(nullptr);
    gDrawn.clear();
  }
  // Undoes SetUp from the outside in. The borrowed park is detached, the camera gives up its frame
  // before either is destroyed, and the clumps go before the pipeline their atomics use. The
  // engine ends while the test's pool is still current, and only then is the old pool restored.
  void TearDown() override {
    PushBufTest::TearDown();
    Stadium_InitWorldFrom(nullptr);
    Kit_CameraEndUpdate(camera_);
    KitFrame* f = Kit_CameraGetFrame(camera_);
    Kit_CameraSetFrame(camera_, nullptr);
    Kit_FrameDestroy(f);
    Kit_CameraDestroy(camera_);
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    clumps_.clear();
    Kit_PipelineDestroy(pipeline_);
    // A later clump may be allocated at the same address, and a stale entry would then name the
    // wrong slot.
    gSlotOf.clear();
    DataBody_Release();
    BattingTeam = FieldingTeam = nullptr;
    // The field slots name the test's own players, which die with it.
    for (Player*& p : gFieldSlots.slot) p = nullptr;
    gGame = GameBlock{};
    gAppDirector.current = APPDIR_MODE_NULL;
    Kit_EngineTerm();
    Mem_SetCurrentPool(saved_);
  }

  // A rigid draw skin with a one-atomic clump (one material) that records.
  void Bind(i32 slot) {
    DrawSkin* skin = DataBody_GetDrawSkin(slot);
    ASSERT_NE(skin, nullptr);
    *skin = DrawSkin{};
    DrawSkin_Init(skin, nullptr, nullptr, 1.0f, 1.0f);
    KitClump* c = Kit_ClumpCreate();
    KitFrame* f = Kit_FrameCreate();
    Kit_ClumpSetFrame(c, f);
    KitGeometry* g = Kit_GeometryCreate(3, 1, 1, KIT_GEOMETRY_NORMALS | KIT_GEOMETRY_LIT);
    Kit_GeometryAddMaterial(g, Kit_MaterialCreate());
    KitAtomic* a = Kit_AtomicCreate();
    Kit_AtomicSetGeometry(a, g);
    // The atomic keeps the geometry alive from here on; this gives up the creator's own hold on
    // it.
    Kit_GeometryDestroy(g);
    Kit_AtomicSetFrame(a, f);
    Kit_AtomicSetPipeline(a, pipeline_);
    Kit_ClumpAddAtomic(c, a);
    skin->clump = c;
    // Registered at once, so the first draw of this atomic already finds its slot.
    gSlotOf[a] = slot;
    clumps_.push_back(c);
  }
  static std::vector<i32> Slots() {
    std::vector<i32> out;
    for (const Drawn& d : gDrawn) out.push_back(d.slot);
    return out;
  }
  static std::vector<Drawn> Of(i32 slot) {
    std::vector<Drawn> out;
    for (const Drawn& d : gDrawn)
      if (d.slot == slot) out.push_back(d);
    return out;
  }
  // A player in a field slot with a character at the position.
  Player* Put(i32 slot, f32 x, f32 y, f32 z) {
    // The objects are held by unique_ptr so their addresses stay fixed when the vectors grow;
    // gFieldSlots and the player keep raw pointers to them. They live until the fixture dies, even
    // across a TearDown and SetUp inside one test.
    bodies_.push_back(std::make_unique<CharBody>());
    players_.push_back(std::make_unique<Player>());
    batters_.push_back(std::make_unique<PlayerBatter>());
    CharBody* b = bodies_.back().get();
    Player* p = players_.back().get();
    b->position[0] = x;
    b->position[1] = y;
    b->position[2] = z;
    b->active = 1;
    b->visible = 1;
    p->character = b;
    p->batter = batters_.back().get();
    p->fieldSlot = static_cast<i8>(slot);
    gFieldSlots.slot[slot] = p;
    return p;
  }
  // The control block is addressed by byte offset. One-byte settings go through here; four-byte
  // ones need SetWord, which stores them little-endian.
  static void SetByte(TeamControl* c, u32 at, u8 v) { c->bytes[at] = v; }
  static void SetWord(TeamControl* c, u32 at, i32 v) { WriteLE32(c->bytes + at, static_cast<u32>(v)); }

 public:
  void Options(i32 firstPerson, i32 thirdBatting) {
    // Starts from empty options, so a second call drops what the first one set. SetUp replaces
    // gGame and with it the options pointer, so a test has to call this after SetUp.
    options_ = GameOptions{};
    GameOptions_SetWord(&options_, GAMEOPTIONS_FIRST_PERSON, firstPerson);
    GameOptions_SetWord(&options_, GAMEOPTIONS_THIRD_BATTING, thirdBatting);
    gGame.options = &options_;
  }
  void UseWorld() {
    ASSERT_NE(sWorld, nullptr);
    Stadium_InitWorldFrom(sWorld);
  }

 protected:

  static KitWorld* sWorld;
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  KitPipeline* pipeline_ = nullptr;
  KitCamera* camera_ = nullptr;
  std::vector<KitClump*> clumps_;
  GameTeam teams_[2]{};
  TeamControl controls_[2]{};
  GameOptions options_{};
  std::vector<std::unique_ptr<CharBody>> bodies_;
  std::vector<std::unique_ptr<Player>> players_;
  std::vector<std::unique_ptr<PlayerBatter>> batters_;
};
KitWorld* BallPassTest::sWorld = nullptr;

// ---------------------------------------------------------------------------
// The ball
// ---------------------------------------------------------------------------

TEST_F(BallPassTest, BallScaleGrowsWithDistanceUnderTheViewAngle) {
  // Apart from the 5 degree case, which expects no growth, the live cases fit 1 + (min(distance /
  // 100, 3) - 1) x angle / 25. At 250 ft and 12.5 degrees that is 1 + 1.5 x 0.5 = 1.75; at 50
  // degrees it is 1 + 1.5 x 2 = 4. The cap of 3 therefore limits the distance part, not the final
  // scale. A held ball gets half the growth: 1 + 1.5 / 2 = 1.75.
  struct Case {
    const char* what;
    f32 distance, angleDegrees;
    bool held, replay;
    f32 want;
  } cases[] = {
      {"250 ft under 25 degrees", 250, 25, false, false, 2.5f},
      {"250 ft under 5 degrees", 250, 5, false, false, 1.0f},
      {"250 ft under 12.5 degrees", 250, 12.5f, false, false, 1.75f},
      {"100 ft is near", 100, 25, false, false, 1.0f},
      {"500 ft is capped at 3", 500, 25, false, false, 3.0f},
      {"a held ball half as much", 250, 25, true, false, 1.75f},
      {"a wide view enlarges more", 250, 50, false, false, 4.0f},
      {"no growth while a replay plays", 250, 25, false, true, 1.0f},
  };
  CamTest_SetEye(0.0f, 0.0f, 0.0f);
  for (const Case& c : cases) {
    gBall.position = Vec3{0.0f, c.distance, 0.0f};
    gBall.state = c.held ? BALL_STATE_HELD : BALL_STATE_IN_FLIGHT;
    CamTest_SetViewAngle(c.angleDegrees * kDeg);
    ActionReplay_GetScriptState()->playing = c.replay ? 1 : 0;
    EXPECT_NEAR(BallPass_GetScale(&gBall), c.want, 1e-4f) << c.what;
  }
}

TEST_F(BallPassTest, FarBallIsDrawnEnlargedAtItsPlaceAndTheSecondPassDrawsNothing) {
  CamTest_SetEye(0.0f, 0.0f, 0.0f);
  CamTest_SetViewAngle(25.0f * kDeg);
  gBall.position = Vec3{150.0f, 200.0f, 30.0f};  // 252 ft away
  gBall.state = BALL_STATE_IN_FLIGHT;
  // Pass 1 goes first so that an empty list proves it draws nothing by itself; pass 0 then has to
  // account for the one ball.
  BallPass_Draw(&gBall, 1);
  EXPECT_TRUE(gDrawn.empty());
  BallPass_Draw(&gBall, 0);
  ASSERT_EQ(Slots(), std::vector<i32>{DRAWSKIN_SLOT_BALL});
  EXPECT_NEAR(gDrawn[0].scale, BallPass_GetScale(&gBall), 1e-3f);
  // The distance is sqrt(150² + 200² + 30²), about 251.8 ft, so at 25 degrees the scale is about
  // 2.518.
  EXPECT_NEAR(gDrawn[0].scale, 2.52f, 0.01f);
  EXPECT_NEAR(gDrawn[0].position.x, 150.0f, 1e-3f);
  EXPECT_NEAR(gDrawn[0].position.z, 30.0f, 1e-3f);
}

TEST_F(BallPassTest, BallHeldByAnUnseenFigureDrawsNeitherBallNorShadow) {
  Player* holder = Put(FIELDSLOT_SHORTSTOP, 60.0f, 60.0f, 0.0f);
  gBall.state = BALL_STATE_HELD;
  gBall.holder = holder;
  gBall.position = Vec3{60.0f, 60.0f, 4.0f};
  holder->character->visible = 0;
  // Both passes and the field markers are run, since the ball and its shadow come from different
  // calls: BallPass_Draw gives the ball, FieldMarkers_Draw the shadow.
  BallPass_Draw(&gBall, 0);
  BallPass_Draw(&gBall, 1);
  FieldMarkers_Draw();
  EXPECT_TRUE(gDrawn.empty()) << "nothing of the ball";
  // A seen holder: the ball, still no shadow.
  holder->character->visible = 1;
  BallPass_Draw(&gBall, 0);
  FieldMarkers_Draw();
  EXPECT_EQ(Slots(), std::vector<i32>{DRAWSKIN_SLOT_BALL});
  // A ball in the air casts its shadow three times, on the ground.
  gDrawn.clear();
  gBall.state = BALL_STATE_IN_FLIGHT;
  FieldMarkers_Draw();
  const std::vector<Drawn> shadows = Of(DRAWSKIN_SLOT_BALL_SHADOW);
  ASSERT_EQ(shadows.size(), 3u);
  EXPECT_NEAR(shadows[0].position.z, 0.06f, 1e-4f);
  EXPECT_NEAR(shadows[0].scale, 1.5f * BallPass_GetScale(&gBall), 1e-3f);
}

TEST_F(BallPassTest, BallOutsideTheViewIsNotDrawn) {
  // The eye stands at y = -50, so a ball at y = 100 is ahead of it and one at y = -200 is behind.
  RenderCameraView view{{0.0f, -50.0f, 10.0f}, {0.0f, 100.0f, 0.0f}, 1.0f, 1.0f, 3000.0f};
  Resource_ApplyCameraView(camera_, &view);
  Render_SetCameraHolder(0, camera_);
  Kit_CameraBeginUpdate(camera_);  // the placing ended the update the fixture began
  gBall.state = BALL_STATE_IN_FLIGHT;
  gBall.position = Vec3{0.0f, 100.0f, 5.0f};
  BallPass_Draw(&gBall, 0);
  EXPECT_EQ(Slots(), std::vector<i32>{DRAWSKIN_SLOT_BALL});
  gDrawn.clear();
  gBall.position = Vec3{0.0f, -200.0f, 5.0f};  // behind the camera
  BallPass_Draw(&gBall, 0);
  EXPECT_TRUE(gDrawn.empty());
  // TearDown destroys camera_, so the holder must not keep it. The test uses no ASSERT, so this
  // line is reached even when a check fails.
  Render_SetCameraHolder(0, nullptr);
}

// ---------------------------------------------------------------------------
// The fielder circle
// ---------------------------------------------------------------------------

TEST_F(BallPassTest, FielderCircleTurnsTwoDegreesAFrameAtFadeZeroAndTwelveAtFadeOne) {
  Put(FIELDSLOT_CENTER_FIELD, 100.0f, 250.0f, 0.0f);
  gBall.state = BALL_STATE_HELD;  // no ball shadow in the way
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  gPlayState.ballFielder = FIELDSLOT_CENTER_FIELD;
  const KitMaterial* material =
      Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(DataBody_GetDrawSkin(8)->clump, 0)), 0);

  // The spin is compared with the frame before, so its starting angle does not matter. Each
  // FieldMarkers_Draw counts as one frame.
  f32 before = FieldMarkers_GetSpinAngle();
  for (int frame = 0; frame < 3; ++frame) {
    FieldMarkers_Draw();
    EXPECT_NEAR(FieldMarkers_GetSpinAngle() - before, 2.0f * kDeg, 1e-5f);
    before = FieldMarkers_GetSpinAngle();
  }
  EXPECT_EQ(FieldMarkers_GetRememberedFielder(), FIELDSLOT_CENTER_FIELD);
  std::vector<Drawn> circles = Of(DRAWSKIN_SLOT_FIELDER_CIRCLE);
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_NEAR(circles[0].scale, 6.0f, 1e-3f);
  EXPECT_NEAR(circles[0].position.y, 250.0f, 1e-3f);
  EXPECT_NEAR(circles[0].position.z, 0.1f, 1e-4f);
  // This points into the material itself. The later checks reuse it and see the colour painted by
  // the latest draw.
  const u8* c = Kit_MaterialGetColor(material);
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{255, 200, 45, 255})) << "base yellow";
  const u32 flags = Kit_GeometryGetFlags(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(DataBody_GetDrawSkin(8)->clump, 0)));
  EXPECT_EQ(flags & KIT_GEOMETRY_LIT, 0u) << "painted flat";
  EXPECT_NE(flags & KIT_GEOMETRY_MODULATE, 0u);

  FieldingTeam->circleFade = 1.0f;
  gDrawn.clear();
  for (int frame = 0; frame < 2; ++frame) {
    FieldMarkers_Draw();
    EXPECT_NEAR(FieldMarkers_GetSpinAngle() - before, 12.0f * kDeg, 1e-5f);
    before = FieldMarkers_GetSpinAngle();
  }
  circles = Of(DRAWSKIN_SLOT_FIELDER_CIRCLE);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[0].scale, 8.0f, 1e-3f);
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{255, 0, 0, 255})) << "red at full fade";

  // The fade keeps the remembered fielder's circle once nobody plays the
  // ball; half faded from a blue blend: alpha follows the fade.
  gPlayState.ballFielder = -1;
  FieldingTeam->circleFade = 0.5f;
  FieldingTeam->circleBlend = 1.0f;
  gDrawn.clear();
  FieldMarkers_Draw();
  ASSERT_EQ(Of(DRAWSKIN_SLOT_FIELDER_CIRCLE).size(), 1u);
  // Half of 255 is 127.5, cut to 127. The colour stands halfway between blue and red, and the
  // alpha is half as well.
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{127, 0, 127, 127}));
  // Without fade nothing is drawn and the circle stands still.
  FieldingTeam->circleFade = 0.0f;
  gDrawn.clear();
  before = FieldMarkers_GetSpinAngle();
  FieldMarkers_Draw();
  EXPECT_TRUE(Of(DRAWSKIN_SLOT_FIELDER_CIRCLE).empty());
  // Compared exactly, because a circle that is not drawn must not advance the angle at all.
  EXPECT_EQ(FieldMarkers_GetSpinAngle(), before);
}

// ---------------------------------------------------------------------------
// The catch marker
// ---------------------------------------------------------------------------

TEST_F(BallPassTest, LandingPointBeyondTheFenceIsPulledToThreeFeetInsideTheWall) {
  UseWorld();
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  gBall.state = BALL_STATE_IN_FLIGHT;
  gBall.position = Vec3{150.0f, 150.0f, 60.0f};
  // The path stands at sample 10, well before the events at 88 and 90, so the landing still lies
  // ahead.
  gBallPath.current = 10;
  const f32 heading = 40.0f * kDeg;
  const Vec3 beyond{600.0f * std::cos(heading), 600.0f * std::sin(heading), 3.0f};
  gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 90, Vec3{beyond.x, beyond.y, 0.0f}};
  // The target follows this event's point: further down it alone is moved, with the landing left
  // beyond the fence, and the target moves with it.
  gBallEvents[BALL_EVENT_BELOW_4FT] = BallEvent{BALL_EVENT_EXACT, 88, beyond};
  CatchMarker_Draw();
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  StadiumWallHit hit{};
  Stadium_CastWallRay(origin, &hit, heading);
  ASSERT_LT(hit.distance, 500.0f) << "the ray meets the fence";
  const Vec3 t = CatchMarker_GetTarget();
  // Pulling in shortens the distance along the same heading from the origin, hence one check on
  // length and one on angle. With the ball 60 ft up, the circle's scale is 5 + 6 = 11.
  EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y), hit.distance - 3.0f, 1e-2f);
  EXPECT_NEAR(std::atan2(t.y, t.x), heading, 1e-4f);
  const std::vector<Drawn> circles = Of(DRAWSKIN_SLOT_CATCH_CIRCLE);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].position.x, t.x, 1e-3f);
  EXPECT_NEAR(circles[0].scale, 11.0f, 1e-3f) << "5 + 0.1 x the ball's height";
  // A landing point inside the park stays where it is (the drift is
  // off-field: no wind).
  gBallEvents[BALL_EVENT_BELOW_4FT].point = Vec3{120.0f, 90.0f, 3.0f};
  CatchMarker_Draw();
  EXPECT_NEAR(CatchMarker_GetTarget().x, 120.0f, 1e-3f);
  EXPECT_NEAR(CatchMarker_GetTarget().y, 90.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Which markers a picture shows
// ---------------------------------------------------------------------------

TEST_F(BallPassTest, MarkerConditions) {
  UseWorld();
  const f32 heading = 45.0f * kDeg;
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  StadiumWallHit fence{};
  Stadium_CastWallRay(origin, &fence, heading);
  ASSERT_LT(fence.distance, 500.0f);

  // One row is one picture: setup changes the default scene and want lists the slots in the order
  // drawn. An empty list means neither marker call may draw anything.
  struct Case {
    const char* what;
    std::function<void(BallPassTest*)> setup;
    std::vector<i32> want;  // slots drawn, in order
  };
  // These point at fixture members, which SetUp resets in place, so they stay valid through the
  // loop's restarts. Byte 0 of a control block set to 1 marks that side as played by the computer.
  TeamControl* bat = &controls_[0];
  TeamControl* field = &controls_[1];
  auto pitch = [](u8 state, f32 time) {
    gGame.playState = state;
    gGame.timeInState = time;
  };
  // The point at (100, 100) is about 141 ft out and its events lie 60 and 58 samples ahead, so the
  // marker has a landing to show unless the row's own condition hides it.
  auto inAir = [](u8 state) {
    gGame.playState = state;
    gBallPath.current = 0;
    gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 60, Vec3{100.0f, 100.0f, 0.0f}};
    gBallEvents[BALL_EVENT_BELOW_4FT] = BallEvent{BALL_EVENT_EXACT, 58, Vec3{100.0f, 100.0f, 3.0f}};
  };
  const std::vector<Case> cases = {
      {"batting circle with the cursor aim", [&](BallPassTest*) { pitch(11, 1); SetByte(bat, TEAMCONTROL_BATTING_AIM, 1); }, {0}},
      {"batting circle: true aim", [&](BallPassTest*) { pitch(11, 1); SetByte(bat, TEAMCONTROL_BATTING_AIM, 0); }, {}},
      {"batting circle: timing only", [&](BallPassTest*) { pitch(13, 1); SetByte(bat, TEAMCONTROL_BATTING_AIM, 2); }, {}},
      {"batting circle: computer batting", [&](BallPassTest*) { pitch(14, 1); SetByte(bat, TEAMCONTROL_BATTING_AIM, 1); SetByte(bat, 0, 1); }, {}},
      {"batting circle: not during the pick-off", [&](BallPassTest*) { pitch(12, 1); SetByte(bat, TEAMCONTROL_BATTING_AIM, 1); }, {}},
      {"batting circle: only in GAME", [&](BallPassTest*) { pitch(11, 1); SetByte(bat, TEAMCONTROL_BATTING_AIM, 1); gAppDirector.current = APPDIR_MODE_SLOMO; }, {}},
      {"strike zone", [&](BallPassTest*) { pitch(12, 1); SetWord(bat, TEAMCONTROL_STRIKE_ZONE, 1); }, {3}},
      {"strike zone off", [&](BallPassTest*) { pitch(12, 1); }, {}},
      {"strike zone after the pitch", [&](BallPassTest*) { pitch(15, 1); SetWord(bat, TEAMCONTROL_STRIKE_ZONE, 1); }, {}},
      {"strike zone, first person, human pitching", [&](BallPassTest* t) { pitch(12, 1); SetWord(bat, TEAMCONTROL_STRIKE_ZONE, 1); t->Options(1, 1); }, {}},
      {"strike zone, first person, computer pitching, third-person batting",
       [&](BallPassTest* t) { pitch(12, 1); SetWord(bat, TEAMCONTROL_STRIKE_ZONE, 1); SetByte(field, 0, 1); t->Options(1, 1); }, {3}},
      {"strike zone, first person, computer pitching, first-person batting",
       [&](BallPassTest* t) { pitch(12, 1); SetWord(bat, TEAMCONTROL_STRIKE_ZONE, 1); SetByte(field, 0, 1); t->Options(1, 0); }, {}},
      {"pitch cursor of the pitcher", [&](BallPassTest*) { pitch(11, 0.3f); SetWord(field, TEAMCONTROL_PITCH_CURSOR, 1); }, {4}},
      {"pitch cursor: not yet", [&](BallPassTest*) { pitch(11, 0.2f); SetWord(field, TEAMCONTROL_PITCH_CURSOR, 1); }, {}},
      {"pitch cursor in the delivery", [&](BallPassTest*) { pitch(13, 0.0f); SetWord(field, TEAMCONTROL_PITCH_CURSOR, 1); }, {4}},
      {"pitch cursor: computer pitching", [&](BallPassTest*) { pitch(13, 0.0f); SetWord(field, TEAMCONTROL_PITCH_CURSOR, 1); SetByte(field, 0, 1); }, {}},
      {"pitch cursor of the batter's preview", [&](BallPassTest*) { pitch(13, 0.0f); SetWord(bat, TEAMCONTROL_PITCH_PREVIEW, 1); SetByte(field, 0, 1); }, {4}},
      {"pitch preview: not before the delivery", [&](BallPassTest*) { pitch(11, 1.0f); SetWord(bat, TEAMCONTROL_PITCH_PREVIEW, 1); }, {}},
      {"pitch cursor hidden in first person",
       [&](BallPassTest* t) { pitch(13, 0.0f); SetWord(field, TEAMCONTROL_PITCH_CURSOR, 1); t->Options(1, 0); FieldingTeam->cursorHidden = 1; }, {}},
      {"catch marker", [&](BallPassTest*) { inAir(17); }, {9}},
      {"catch marker: landed", [&](BallPassTest*) { inAir(18); }, {}},
      {"catch marker: landed, first person", [&](BallPassTest* t) { inAir(18); t->Options(1, 0); }, {9}},
      {"catch marker: paused", [&](BallPassTest*) { inAir(17); gGame.paused = 1; }, {}},
      {"catch marker: camera mode 4", [&](BallPassTest*) { inAir(17); GameCam_SetMode(4); }, {}},
      {"catch marker: action replay", [&](BallPassTest*) { inAir(17); ActionReplay_GetScriptState()->playing = 1; }, {}},
      {"wall marker where the ball meets the fence",
       [&](BallPassTest*) {
         gGame.playState = 17;
         const Vec3 at{fence.distance * std::cos(heading), fence.distance * std::sin(heading), 8.0f};
         gBallPath.count = 60;
         gBallPath.current = 0;
         // The sample before the wall lies about 1 ft back along the ray and 1 ft higher, so the
         // path runs outward and down into the fence. Both the landing circle and the wall mark
         // use slot 9, hence two entries.
         gBallPath.samples[49] = Ball_PackSample(Vec3{at.x - 0.7f, at.y - 0.7f, 9.0f});
         gBallPath.samples[50] = Ball_PackSample(at);
         gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 50, at};
       },
       {9, 9}},
      {"no wall marker after the landing",
       [&](BallPassTest*) {
         gGame.playState = 17;
         const Vec3 at{fence.distance * std::cos(heading), fence.distance * std::sin(heading), 8.0f};
         gBallPath.count = 60;
         gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 50, at};
         // The landing at sample 40 comes before the wall at 50, so the ball is down before it
         // reaches the fence and just the landing circle remains.
         gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 40, Vec3{at.x * 0.9f, at.y * 0.9f, 0.0f}};
       },
       {9}},
  };
  for (const Case& c : cases) {
    // Restarts the fixture so that no row inherits state from the one before. The pairs stay
    // balanced: this TearDown closes the SetUp before it, and the framework's own TearDown closes
    // the last one. The park has to be attached again, since SetUp removes it.
    TearDown();
    SetUp();
    UseWorld();
    Put(FIELDSLOT_BATTER, 0.0f, 0.0f, 0.0f);
    gBall.state = BALL_STATE_HELD;  // no ball shadow
    // Runs after the defaults, so a row can override any of them, such as the app mode or the
    // ball's state.
    c.setup(this);
    FieldMarkers_Draw();
    CatchMarker_Draw();
    EXPECT_EQ(Slots(), c.want) << c.what;
  }
}

TEST_F(BallPassTest, WallMarkerStandsOnTheFenceTurnedToItsNormal) {
  UseWorld();
  const f32 heading = 45.0f * kDeg;
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  StadiumWallHit fence{};
  Stadium_CastWallRay(origin, &fence, heading);
  gGame.playState = 17;
  const Vec3 at{fence.distance * std::cos(heading), fence.distance * std::sin(heading), 8.0f};
  gBallPath.count = 60;
  gBallPath.samples[49] = Ball_PackSample(Vec3{at.x - 1.0f, at.y - 1.0f, 9.0f});
  gBallPath.samples[50] = Ball_PackSample(at);
  gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 50, at};
  CatchMarker_Draw();
  const std::vector<Drawn> marks = Of(DRAWSKIN_SLOT_CATCH_CIRCLE);
  ASSERT_EQ(marks.size(), 2u);
  // The landing circle is drawn first and the wall mark second.
  const Drawn& wall = marks[1];
  EXPECT_NEAR(wall.scale, 5.0f, 1e-3f);
  const f32 flat = std::sqrt(wall.position.x * wall.position.x + wall.position.y * wall.position.y);
  EXPECT_NEAR(flat, fence.distance - 0.1f, 0.05f) << "0.1 ft in front of the fence";
  EXPECT_GE(wall.position.z, 4.0f);
  EXPECT_NEAR(wall.position.z, 8.0f, 0.2f) << "the path's height at the fence";
  // Both marks share one skin, which still holds the rotation of the last draw, the wall mark. The
  // 90 degrees about y stand the flat circle upright, and the turn about z faces it along the
  // fence's normal.
  const DrawSkin* skin = DataBody_GetDrawSkin(DRAWSKIN_SLOT_CATCH_CIRCLE);
  EXPECT_NEAR(skin->rotation.y, 90.0f * kDeg, 1e-5f);
  EXPECT_NEAR(skin->rotation.z, std::atan2(fence.normal[1], fence.normal[0]), 1e-5f);
}

// ---------------------------------------------------------------------------
// Traxa, replays and the flat paint
// ---------------------------------------------------------------------------

TEST_F(BallPassTest, TraxaViewsDrawThePitchTrailInsteadOfTheBall) {
  // A pitch that never reaches the plate line leaves no trail to draw.
  Traxa_ResetTrail(4.0f, 2.5f);
  const f32 angles[3] = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k < 10; ++k) {
    // With x = 1 and y falling from 50 to 5, x + y never drops below 6 and so stays short of the
    // plate line.
    const f32 far[3] = {1.0f, 50.0f - 5.0f * static_cast<f32>(k), 5.0f};
    Traxa_AddTrailSegment(far, angles);
  }
  Traxa_BuildTrail();
  Traxa_GetModeState()->timer = 10.0f;
  gAppDirector.current = APPDIR_MODE_TRAXA;
  BallPass_Draw(&gBall, 0);
  EXPECT_TRUE(Of(DRAWSKIN_SLOT_BALL).empty());
  gDrawn.clear();
  // Ten points with the eighth over the plate (x + y = 1.5): the timer of
  // 10 shows points 0-7 (k <= 7), the last of them about on the plate line.
  Traxa_ResetTrail(4.0f, 2.5f);
  for (int k = 0; k < 10; ++k) {
    // Point 7 alone leaves the even steps: 1 + 0.5 = 1.5 puts it on the plate line. The timer set
    // for the first trail serves this one too.
    const f32 at[3] = {1.0f, k == 7 ? 0.5f : 50.0f - 5.0f * static_cast<f32>(k), 5.0f};
    Traxa_AddTrailSegment(at, angles);
  }
  Traxa_BuildTrail();
  gBall.zoneTouched = 1;
  gBall.state = BALL_STATE_IN_FLIGHT;
  gAppDirector.current = APPDIR_MODE_TRAXA;
  BallPass_Draw(&gBall, 0);
  EXPECT_EQ(Of(DRAWSKIN_SLOT_BALL).size(), 8u);
  // Here BallPass_Draw lays the shadows itself, three for each of the eight trail balls.
  EXPECT_EQ(Of(DRAWSKIN_SLOT_BALL_SHADOW).size(), 24u);
  EXPECT_TRUE(Of(DRAWSKIN_SLOT_STRIKE_ZONE).empty());
  gDrawn.clear();
  // The second pass, empty for an ordinary ball, adds the strike zone and the zone ball over the
  // trail. The zone stands at 2.5 ft, the second value given to Traxa_ResetTrail.
  BallPass_Draw(&gBall, 1);
  EXPECT_TRUE(Of(DRAWSKIN_SLOT_BALL).empty());
  EXPECT_EQ(Of(DRAWSKIN_SLOT_BALL_ZONE).size(), 1u) << "the zone ball over the plate";
  ASSERT_EQ(Of(DRAWSKIN_SLOT_STRIKE_ZONE).size(), 1u);
  EXPECT_NEAR(Of(DRAWSKIN_SLOT_STRIKE_ZONE)[0].position.z, 2.5f, 1e-4f);
  // SWIPE entered from TRAXA is still a Traxa view; from GAME it is not.
  gAppDirector.current = APPDIR_MODE_SWIPE;
  gDrawn.clear();
  BallPass_Draw(&gBall, 0);
  EXPECT_EQ(Of(DRAWSKIN_SLOT_BALL).size(), 1u) << "previous mode GAME: the ball itself";
  // The current mode is still SWIPE; changing the previous mode alone brings the eight trail balls
  // back.
  gAppDirector.previous = APPDIR_MODE_TRAXA;
  gDrawn.clear();
  BallPass_Draw(&gBall, 0);
  EXPECT_EQ(Of(DRAWSKIN_SLOT_BALL).size(), 8u);
}

TEST_F(BallPassTest, ReplayCursorStandsAtTheLookAtPointUnlessHidden) {
  // A held ball casts no shadow, which leaves the cursor as the one thing to draw. The cursor
  // borrows the fielder circle's model and its yellow, at scale 3.
  gBall.state = BALL_STATE_HELD;
  ReplayMarkers_Draw();
  std::vector<Drawn> cursor = Of(DRAWSKIN_SLOT_FIELDER_CIRCLE);
  ASSERT_EQ(cursor.size(), 1u);
  f32 look[3];
  GameCam_GetTarget(look);
  EXPECT_NEAR(cursor[0].position.x, look[0], 1e-3f);
  EXPECT_NEAR(cursor[0].position.z, 0.025f, 1e-4f) << "flat ground without a ballpark";
  EXPECT_NEAR(cursor[0].scale, 3.0f, 1e-3f);
  const u8* c = Kit_MaterialGetColor(
      Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(DataBody_GetDrawSkin(8)->clump, 0)), 0));
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{255, 200, 45, 255}));
  gReplayPlayback.recordedCamera = 1;  // the recorded camera hides the cursor
  // Putting the ball in the air shows that the recorded camera hides the cursor alone:
  // ReplayMarkers_Draw still runs and lays the three shadows.
  gBall.state = BALL_STATE_IN_FLIGHT;
  gDrawn.clear();
  ReplayMarkers_Draw();
  EXPECT_EQ(Slots(), (std::vector<i32>{18, 18, 18})) << "only the ball's shadow";
}

}  // namespace
