// The replay modes: entering and leaving the instant replay puts the live
// scene back; an action replay of a play with runners leaves the field
// slots as they were; Ziv Azuz keeps its fielders hidden; the action
// replay's steps, skips, events and finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/cutscene_player.h"
#include "camera/replay_fixture.h"
#include "camera/replay_view.h"
#include "frontend/filmloop.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "platform/sndlib.h"
#include "sound/sfx.h"
#include "sound/sound.h"

namespace {

// Drives the replay modes without the application loop: the tests lay out frames and figures, call
// the enter, update, exit or finish functions themselves, and compare the scene with a snapshot or
// the director's next requests with the expected ones. Entering puts the recorded people into the
// field slots, updating moves the playback position, and exiting or finishing brings the live
// slots back. The playback record, the script state and the field slots are shared globals, so the
// table tests call SetUp for each case. Start and end events are collected in a static list.
constexpr u8 kInstant = APPDIR_MODE_INSTANTREPLAY2;
constexpr u8 kAction = APPDIR_MODE_ACTIONREPLAY;

class ReplayModesTest : public ReplayTest {
 protected:
  struct Posted {
    u8 code;
    u32 a, b;
    bool operator==(const Posted&) const = default;
  };
  void SetUp() override {
    ReplayTest::SetUp();
    // The list outlives the fixture and the single table case, so without this the events of a
    // former case would be counted again.
    posted().clear();
    static const u8 kCodes[] = {EVT_REPLAY_START, EVT_REPLAY_END, 0};
    static EventListener listener;
    Event_RegisterListener(&listener, "ReplayModesTest", [](const EventMessage* m) {
      posted().push_back(Posted{m->code, m->a, m->b});
    }, kCodes);
  }
  // Static, because the listener is a lambda without captures and has no fixture object to write
  // to.
  static std::vector<Posted>& posted() {
    static std::vector<Posted> p;
    return p;
  }

  // Fielders 0-8, the batter and a runner on first when the pitch is
  // delivered; recording starts then and runs a few frames.
  void RecordAPlayWithARunner() {
    for (i32 slot = 0; slot <= FIELDSLOT_BATTER; ++slot) Place(slot, 5.0f * static_cast<f32>(slot), 100, 10);
    Place(FIELDSLOT_RUNNER_FIRST, 88.0f, 101, 20);
    // Comes after the figures are placed, because the slot tracks of the recording hold who stood
    // where. PlayOn changes the slots later, which makes the recorded and the live line-up differ.
    Replay_StartRecording();
    for (int i = 0; i < 30; ++i) Replay_RecordFrame();
    Replay_StopRecording();
  }
  // The play's end: the batter reached first, the runner second; the slots'
  // figures moved on and play other motions.
  void PlayOn() {
    // Both pointers are fetched before a slot is written; setting first base to the batter would
    // otherwise lose the runner.
    Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    Player* runner = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST);
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, nullptr);
    FieldSlot_SetPlayer(FIELDSLOT_RUNNER_FIRST, batter);
    FieldSlot_SetPlayer(FIELDSLOT_RUNNER_SECOND, runner);
    // Place, facing, motion, time and look all change, and motion and look depend on the slot (203
    // and 53 for slot 3), so a value not put back, or put into the wrong slot, shows up in the
    // comparison.
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      CharBody* c = Player_GetCharacter(FieldSlot_GetPlayer(slot));
      if (!c) continue;
      const f32 at[3] = {c->position[0] + 7.0f, c->position[1] - 3.0f, 0.0f};
      Char_Teleport(c, at);
      Char_SetFacing(c, c->facing + 0.5f);
      Char_PlayMotion(c, 200 + slot, 1, 1.0f);
      Char_SetAnimTime(c, 0.6f);
      c->modelData.look.cellOffsets[0][0] = static_cast<u8>(50 + slot);
    }
  }
  // What leaving a replay puts back, per field slot.
  struct SlotView {
    Player* player;
    u8 look;
    u16 motion;
    u8 mirrored;
    f32 time, x, y, facing;
    // Compares the floats exactly, so the exit has to restore the saved values and not arrive at
    // something close.
    bool operator==(const SlotView&) const = default;
  };
  static std::vector<SlotView> Slots() {
    std::vector<SlotView> v;
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      Player* p = FieldSlot_GetPlayer(slot);
      const CharBody* c = Player_GetCharacter(p);
      v.push_back(c ? SlotView{p, c->modelData.look.cellOffsets[0][0], c->motionId, c->mirrored, Char_GetAnimTime(c),
                               c->position[0], c->position[1], c->facing}
                    : SlotView{p, 0, 0, 0, 0, 0, 0, 0});
    }
    return v;
  }
};

TEST_F(ReplayModesTest, LeavingTheInstantReplayPutsTheLiveSceneBack) {
  RecordAPlayWithARunner();
  PlayOn();
  const std::vector<SlotView> live = Slots();
  Replay_EnterMode(kInstant);
  // The recorded people stand in their slots again.
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER), buffer_->slotTracks[FIELDSLOT_BATTER].player);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND), nullptr);
  EXPECT_EQ(Player_GetCharacter(FieldSlot_GetPlayer(FIELDSLOT_BATTER))->actionState, REPLAY_STATE_INSTANT);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_REPLAY_FREE);
  for (int i = 0; i < 3; ++i) {
    gReplayPlayback.autoPlay = 1;
    Replay_UpdateMode(0, kInstant, APPDIR_STEP_SECONDS);
  }
  EXPECT_FLOAT_EQ(gReplayPlayback.position, 3.0f) << "auto-play, a frame a step";
  Replay_ExitMode(kInstant);
  EXPECT_EQ(Slots(), live);
  // The action state is not put back: the figures keep the replay's state after the exit, so it is
  // checked here and is no part of SlotView.
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    if (const CharBody* c = Player_GetCharacter(FieldSlot_GetPlayer(slot))) {
      EXPECT_EQ(c->actionState, REPLAY_STATE_INSTANT) << slot;
    }
  }
}

TEST_F(ReplayModesTest, AfterAnActionReplayOfAPlayWithRunnersTheSlotsHoldTheirPlayers) {
  RecordAPlayWithARunner();
  PlayOn();
  std::vector<Player*> live;
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) live.push_back(FieldSlot_GetPlayer(slot));
  ActionReplay_SetTestPending();
  // The swipe in, the first step, the end asked for (as a skip does), the
  // swipe back into the mode, the finish.
  Replay_EnterMode(kAction);
  ActionReplay_UpdateMode(0, kAction, APPDIR_STEP_SECONDS);
  EXPECT_EQ(ActionReplay_GetScriptState()->playing, 1);
  ActionReplay_RequestEnd();
  EXPECT_EQ(ActionReplay_GetScriptState()->endRequested, 1);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_SWIPE);
  // This second entry comes without an exit, while the recorded people stand in the slots. If it
  // saved the slots again, the finish would restore the recorded line-up, with second base empty.
  Replay_EnterMode(kAction);
  // Asking for the end only marks it and requests the swipe; this update is the one that finishes
  // and clears the playing flag.
  ActionReplay_UpdateMode(0, kAction, APPDIR_STEP_SECONDS);
  EXPECT_EQ(ActionReplay_GetScriptState()->playing, 0);
  std::vector<Player*> after;
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) after.push_back(FieldSlot_GetPlayer(slot));
  EXPECT_EQ(after, live);
  EXPECT_EQ(Player_GetCharacter(live[FIELDSLOT_RUNNER_SECOND])->actionState, REPLAY_STATE_ACTION);
}

TEST_F(ReplayModesTest, EnteringAgainFixesTheBallPathOnce) {
  // A fly hit at frame 10 and caught at frame 30; the pitch's release is
  // not in the ring, so the contact fix leaves the path and the swing
  // frame is the contact's.
  RecordAPlayWithARunner();
  // Replaces the frames just recorded but leaves the figures in their slots.
  FillRing(60);
  for (i32 k = 0; k < 60; ++k) {
    ReplayFrame& f = Frame(k);
    f.play.playState = k < 11 ? PLAYSTATE_DELIVERY : k <= 30 ? PLAYSTATE_BALL_IN_FLIGHT : PLAYSTATE_BALL_HELD;
    SetBall(f, Vec3{k < 30 ? 2.0f * static_cast<f32>(k) : 64.0f, 10.0f, 40.0f});
  }
  std::vector<f32> first, again;
  // Both passes read the path after the exit, when the fix is still in it. Fixing it again on the
  // second entry would blend an already blended path, and the two lists would differ.
  for (std::vector<f32>* path : {&first, &again}) {
    Replay_EnterMode(kInstant);
    Replay_ExitMode(kInstant);
    for (i32 k = 0; k < 60; ++k) path->push_back(Replay_GetBallPosition(k).x);
  }
  EXPECT_EQ(Replay_GetSwingFrame(), 10);
  // The raw x at frame 29 is 2 * 29 = 58 and the catch at frame 30 is at 64, a jump of 6 where the
  // flight moves 2 a frame. More than 60 at frame 29 means that part of the jump was moved ahead
  // of the catch.
  EXPECT_GT(first[29], 58.0f + 2.0f) << "blended toward the glove";
  EXPECT_EQ(again, first);
}

TEST_F(ReplayModesTest, InZivAzuzTheFieldersOtherThanPitcherAndCatcherStayHidden) {
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  RecordAPlayWithARunner();
  Replay_EnterMode(kInstant);
  // Two steps are run, since a step that poses the slots could bring the hidden fielders back
  // after the entry.
  for (int i = 0; i < 2; ++i) {
    gReplayPlayback.autoPlay = 1;
    Replay_UpdateMode(0, kInstant, APPDIR_STEP_SECONDS);
  }
  for (i32 slot = 0; slot <= FIELDSLOT_RUNNER_FIRST; ++slot) {
    const CharBody* c = Player_GetCharacter(FieldSlot_GetPlayer(slot));
    ASSERT_NE(c, nullptr) << slot;
    const bool hidden = slot >= FIELDSLOT_FIRST_BASE && slot <= FIELDSLOT_RIGHT_FIELD;
    EXPECT_EQ(c->actionState, hidden ? 0 : REPLAY_STATE_INSTANT) << slot;
    EXPECT_EQ(c->active, hidden ? 0 : 1) << slot;
  }
}

TEST_F(ReplayModesTest, AnActionReplayStepFollowsTheKeyWindow) {
  FillRing(200);
  ReplayScriptState* s = ActionReplay_GetScriptState();
  s->playing = 1;
  s->keyStartFrame = 0;
  s->keyEndFrame = 10;
  // Window frames 0 to 10 map evenly to positions 100 to 120, so each step moves the playback two
  // frames. The ring of 200 frames covers them all.
  s->keyStartPos = 100.0f;
  s->keyEndPos = 120.0f;
  const i32 step = gGame.stepCounter;
  for (int i = 0; i < 3; ++i) ActionReplay_UpdateMode(0, kAction, APPDIR_STEP_SECONDS);
  // Steps 0, 1 and 2 of the window showed 100, 102 and 104.
  EXPECT_FLOAT_EQ(gReplayPlayback.position, 104.0f);
  EXPECT_EQ(s->currentFrame, 3);
  EXPECT_EQ(s->elapsed, 3);
  // No length was set, so the countdown starts at 0 and goes below it.
  EXPECT_EQ(s->remaining, -3);
  EXPECT_EQ(gGame.stepCounter, step + 3) << "action-replay steps are game steps";
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_REPLAY_SCRIPT);
  EXPECT_EQ(s->endRequested, 0);
  // At the window's end (the script has no more keys) the replay ends.
  s->currentFrame = 10;
  ActionReplay_UpdateMode(0, kAction, APPDIR_STEP_SECONDS);
  EXPECT_FLOAT_EQ(gReplayPlayback.position, 120.0f);
  EXPECT_EQ(s->endRequested, 1);
  EXPECT_TRUE(posted().empty()) << "no skip";
}

TEST_F(ReplayModesTest, TheBeginningPostsItsKindAndTheEndRestoresTheFlags) {
  // A fresh effects player shows the menu sounds' block.
  struct SoundGuard {
    SoundGuard() {
      Audio_TestReset();
      SOUND_Init();
      Sfx_CreatePlayer();
    }
    // Runs also when an ASSERT leaves the test early, so the audio state does not leak into the
    // next test.
    ~SoundGuard() { Audio_TestReset(); }
  } sound;
  FillRing(50);
  Replay_SetAvailable();
  // The overlay's ticker runs and a film loop is asked for: the replay's
  // frame stops the one and clears the other.
  HUD_InstallFilmLoops();
  gHud.tickerWinner = 7;
  FilmLoop_RequestState(3, 2);
  ASSERT_EQ(FilmLoop_GetRequest(3), 2);
  ActionReplay_Start(5, 12);
  ASSERT_NE(ActionReplay_GetPending(), nullptr);
  ActionReplay_UpdateMode(0, kAction, APPDIR_STEP_SECONDS);
  // The second argument of Start, the kind 12, travels as the event's first value; the replay id 5
  // does not appear in it.
  EXPECT_EQ(posted(), (std::vector<Posted>{{EVT_REPLAY_START, 12, 0}}));
  EXPECT_EQ(ActionReplay_GetPending(), nullptr);
  EXPECT_EQ(ActionReplay_IsPlaying(), 1);
  EXPECT_EQ(Sfx_Play(1, 0, nullptr, 2), -1) << "menu sounds blocked";
  // Sound 5 still plays, so the block is on the menu sounds and not on the player as a whole.
  EXPECT_GE(Sfx_Play(5, 0, nullptr, 2), 0);
  EXPECT_EQ(gHud.tickerWinner, -1) << "the ticker stopped";
  EXPECT_EQ(FilmLoop_GetRequest(3), 0) << "the overlay's film loops cleared";
  ActionReplay_RequestEnd();
  ActionReplay_UpdateMode(0, kAction, APPDIR_STEP_SECONDS);
  EXPECT_EQ(ActionReplay_IsPlaying(), 0);
  EXPECT_GE(Sfx_Play(1, 0, nullptr, 2), 0) << "menu sounds let through again";
}

TEST_F(ReplayModesTest, ASkipCountsOnlyOnATeamsController) {
  struct Case {
    const char* what;
    i32 visitors, home;  // controller indexes
    int pad, button;
    bool skip;
  };
  // A pad normally has to be one of the two indexes. Visitors 4 together with home 5 let pad 3
  // skip although it is neither, while visitors 1 with home 5 do not. The button has to be right
  // as well: the home pad's square does nothing.
  const Case cases[] = {
      {"the home pad's 9", 1, 0, 0, PAD_BUTTON_CROSS, true},
      {"the visitors' pad's 0", 1, 0, 1, PAD_BUTTON_START, true},
      {"a pad of neither team", 1, 0, 2, PAD_BUTTON_CROSS, false},
      {"any pad with home 5 and visitors 4", 4, 5, 3, PAD_BUTTON_START, true},
      {"home 5 alone is not the pair", 1, 5, 3, PAD_BUTTON_START, false},
      {"another button", 1, 0, 0, PAD_BUTTON_SQUARE, false},
  };
  for (const Case& c : cases) {
    SetUp();
    FillRing(50);
    SetControllers(options, c.visitors, c.home);
    ReplayScriptState* s = ActionReplay_GetScriptState();
    s->playing = 1;
    s->keyEndFrame = 100;  // a window still open
    Pad_GetSlot(c.pad)->latched.pressed[c.button] = 1;
    ActionReplay_Step();
    const std::vector<Posted> want = c.skip ? std::vector<Posted>{{EVT_REPLAY_END, 0, 0}} : std::vector<Posted>{};
    EXPECT_EQ(posted(), want) << c.what;
    EXPECT_EQ(s->endRequested, c.skip ? 1 : 0) << c.what;
    // Released by hand so that the press cannot count in the next case.
    Pad_GetSlot(c.pad)->latched.pressed[c.button] = 0;
  }
}

TEST_F(ReplayModesTest, TheFinishHandsOverToTheRightScene) {
  struct Case {
    const char* what;
    int homeRun, gameOver, bottom, injury, duel;
  };
  const Case cases[] = {
      {"home-run replay, game over", 1, 1, 0, 0, 0}, {"home-run replay, bottom half", 1, 0, 1, 0, 0},
      {"injury notice pending", 0, 0, 0, 1, 0},      {"anything else", 0, 0, 0, 0, 0},
      {"Ziv Azuz", 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    ReplayScriptState* s = ActionReplay_GetScriptState();
    s->playing = 1;
    s->homeRunReplay = c.homeRun;
    if (c.gameOver) gGame.requestedPlayState = PLAYSTATE_GAME_OVER;
    gGame.half = c.bottom;
    if (c.duel) settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
    Player* hurt = Place(FIELDSLOT_SHORTSTOP, 30.0f, 100, 0);
    // Posted in each row, with a null player where no injury is wanted.
    HUD_PostInjuryNotice("Injured", "", c.injury ? hurt : nullptr, 0, 1);
    ActionReplay_Finish();
    const CutscenePlayer& player = *Cutscene_GetPlayer();
    const std::string what = c.what;
    if (what == "home-run replay, game over") {
      EXPECT_EQ(Cutscene_GetPending(), SCENE_GAME_OVER);
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_CUTSCENE2);
    } else if (what == "home-run replay, bottom half") {
      EXPECT_EQ(Cutscene_GetPending(), SCENE_HOME_RUN);
    } else if (what == "injury notice pending") {
      EXPECT_EQ(player.injuryScene, 1u);
      EXPECT_EQ(player.injuredPlayer, hurt);
    } else if (what == "anything else") {
      // The after-play choice after a replay: the next batter's scene.
      EXPECT_EQ(Cutscene_GetPending(), SCENE_BATTER_INTRO);
      EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_PITCHER_SCENE);
      EXPECT_EQ(player.injuryScene, 0u);
    } else {
      // Game mode 3 gets no scene: play goes straight to a reset in the game mode.
      EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_RESET);
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME);
      EXPECT_EQ(Cutscene_GetPending(), 0);
    }
    EXPECT_EQ(s->playing, 0) << c.what;
    EXPECT_EQ(s->homeRunReplay, c.duel ? c.homeRun : 0) << c.what;
  }
}

}  // namespace
