// The collision pass's and the bat contact's tests: a game in progress
// with the events they post recorded, fielders and a batter of the test's
// own, and the game ball set in flight by hand.
#pragma once

#include <cmath>

#include "core/gameevent.h"
#include "game/coll.h"
#include "game/coll_neighbours.h"
#include "game_fixture.h"
#include "play/ai.h"
#include "play/tuning.h"

class CollTest : public GameTest {
 protected:
  static constexpr f32 kDeg = 3.14159265358979f / 180.0f;

  void SetUp() override {
    GameTest::SetUp();
    posted().clear();
    static const u8 kCodes[] = {EVT_PLAY_OVER,  EVT_BAT_CONTACT,    EVT_BALL_CALL,   EVT_BALL_ON_GROUND,
                                EVT_PITCH_HIT_BATTER, EVT_RUNNER_BASE, EVT_BAT_HIT, EVT_BALL_DEFLECTED, 0};
    Event_RegisterListener(&collListener(), "CollTest", RecordColl, kCodes);
    GameEvent_Init();
    gAIState.cutoff = false;
    gGame.stepLength = 1.0f / 60.0f;
    gGame.fullStep = 1;
  }

  // A fielder (slot 0-8) standing at a point, facing +x, ready to catch.
  static Player* Fielder(i32 slot, f32 x, f32 y, u8 actionState = 4, u16 action = 0) {
    Player* p = PlaceInSlot(slot, CharTest_Create(actionState, action, 0));
    const f32 at[3] = {x, y, 0.0f};
    Char_Teleport(p->character, at);
    p->fieldSlot = static_cast<i8>(slot);
    p->fielder->readyToCatch = 1;
    return p;
  }
  // The batter in slot 9 with the standard zone (middle 2.875 ft, half
  // height 1.042 ft).
  static Player* Batter(u8 actionState, u16 action, i32 frames) {
    Player* p = PlaceInSlot(FIELDSLOT_BATTER, CharTest_Create(actionState, action, frames));
    p->fieldSlot = FIELDSLOT_BATTER;
    p->batter->zoneTop = BATTER_ZONE_TOP;
    p->batter->zoneBottom = BATTER_ZONE_BOTTOM;
    p->batter->contactSize = 1.0f;
    p->batter->swingKind = 2;
    const f32 away[3] = {-3.0f, 3.0f, 0.0f};  // in the right-handed box
    Char_Teleport(p->character, away);
    return p;
  }
  // Empties the delayed-event table (registering its listener again
  // would link the listener list into a loop).
  static void ClearDelayed() {
    while (GameEvent_GetDelayedCount() > 0) GameEvent_RemoveDelayed(0);
  }
  // The batter's power ratings that make the swing power the given one
  // with the computer batting.
  static void SetSwingPower(Player* b, f32 power) {
    const f32 r = (power / Tuning_GetValue(22) - 115.0f) / 35.0f;
    b->batter->ratingsVsRight[1] = b->batter->ratingsVsLeft[1] = r;
  }
  static f32 ZoneMiddle() { return 0.5f * (BATTER_ZONE_TOP + BATTER_ZONE_BOTTOM); }
  // The game ball in flight at a point with a velocity.
  static void Fly(Vec3 at, Vec3 velocity) {
    gBall = Ball{};
    Ball_Reset(&gBall);
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
    gBall.position = at;
    gBall.previousPosition = at;
    Ball_SetVelocity(&gBall, velocity, 0);
  }
  static void Hand(const Player* p, i32 bone, f32 out[3]) { Char_GetBonePosition(p->character, bone, out); }

  struct Event {
    u8 code;
    u32 a, b;
    bool operator==(const Event&) const = default;
  };
  static std::vector<Event>& posted() {
    static std::vector<Event> e;
    return e;
  }
  static int Posted(u8 code) {
    int n = 0;
    for (const Event& e : posted()) n += e.code == code;
    return n;
  }
  static const Event* Find(u8 code) {
    for (const Event& e : posted())
      if (e.code == code) return &e;
    return nullptr;
  }

 private:
  static EventListener& collListener() {
    static EventListener l;
    return l;
  }
  static void RecordColl(const EventMessage* m) { posted().push_back(Event{m->code, m->a, m->b}); }
};
