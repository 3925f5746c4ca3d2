// Two clubs on the field for the cut-scene player's tests (the top of the
// first: the visitors bat, the home club fields by position), the default
// ballpark markers (the visitors' dugout steps on the third-base side, the
// home club's on the first-base side), the player cleared and the scene
// events recorded. The actor scripts are their stand-in's: every scene that
// starts ends on its first update.
#pragma once

#include <vector>

#include "camera/camera.h"
#include "camera/cutscene.h"
#include "camera/cutscene_player.h"
#include "game/team_fixture.h"
#include "render/stadium.h"

class CutsceneTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    Stadium_InitWorldFrom(nullptr);
    Game_ChangeHalfInning();
    Cutscene_Init();
    gGame.stepInProgress = 1;  // the player runs inside the game's step, where its draws belong
    scenes().clear();
    static const u8 kCodes[] = {EVT_CUTSCENE_END,      EVT_CUTSCENE_START,   EVT_CUTSCENE_CUE,
                                EVT_CUTSCENE_LATE_CUE, EVT_CUTSCENE_SKIPPED, 0};
    Event_RegisterListener(&sceneListener(), nullptr, nullptr, nullptr);
    Event_RegisterListener(&sceneListener(), "Scenes", RecordScene, kCodes);
    events().clear();
    StandIn_ClearLog();
  }

  static CutscenePlayer& Player_() { return *Cutscene_GetPlayer(); }
  static CutscenePlayRecord& Play_() { return Cutscene_GetPlayer()->play; }

  // One update of the CUTSCENE2 step's cut-scene stages: the pending scene
  // is asked for and the update runs.
  static void Update() {
    gAppDirector.current = APPDIR_MODE_CUTSCENE2;
    Cutscene_StartPending();
    Cutscene_Update();
  }
  // Updates until the scene that starts finishes (its script runs to its
  // end: a few seconds of updates). -> the updates run.
  static int UpdateToEnd() {
    int updates = 0;
    do {
      Update();
      ++updates;
    } while (Cutscene_IsPlaying() && updates < 2000);
    return updates;
  }
  // The script index a + (draw mod (b - a + 1)) that the next game draw of
  // a generator seeded with the seed gives; the generator is seeded so.
  static i32 Drawn(i32 a, i32 b, i32 seed) {
    Game_SeedRandom(seed);
    const i32 draw = Game_RandomInt("CutsceneTest", 1);
    Game_SeedRandom(seed);
    return a + draw % (b - a + 1);
  }
  // The home club's player at a position (1-9 field, 10 the designated hitter).
  static Player* Home(i32 position) { return Team_GetPlayerAtPosition(HomeTeam, position); }
  static Player* Visitor(i32 position) { return Team_GetPlayerAtPosition(VisitorTeam, position); }
  // The visitor at the position bats (slot 9), left-handed or not.
  static Player* AtBat(i32 position, bool left) {
    Player* batter = Visitor(position);
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, batter);
    batter->batter->batsLeftNow = left ? 1 : 0;
    return batter;
  }
  static void MakeGeneric(Player* player) { PR_SetI8(player->record, PR_SELECTABLE_HEAD, 'Y'); }

  static std::vector<Posted>& scenes() {
    static std::vector<Posted> s;
    return s;
  }

 private:
  static EventListener& sceneListener() {
    static EventListener l;
    return l;
  }
  static void RecordScene(const EventMessage* m) { scenes().push_back(Posted{m->code, m->a, m->b}); }
};
