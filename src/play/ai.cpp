// The computer players' shared record and the infielder planes that the
// ball's path prediction tests.
#include <cmath>

#include "anim/anim.h"
#include "game/game.h"
#include "play/ai.h"
#include "play/playbase_live.h"

AIState gAIState;

void AI_ClearState() {
  gAIState = AIState{};
  // Slot 0 is the pitcher, so a zeroed slot field would name him; the none value -1 has to be
  // written after the reset.
  gAIState.interceptingFielder = -1;
  gAIState.relayPlan = PlayBaseRelayPlan{-1, {0.0f, 0.0f, 0.0f}, AI_FAR_FRAMES, AI_FAR_FRAMES};
  PlayBase_ResetLivePlay();
  gAIState.chosenRunner = -1;
  gAIState.throwUrgency = 4;
}

i32 AI_GetThrowFrames(i32 base) { return base >= 1 && base <= AI_BASES ? gAIState.throwFrames[base - 1] : 0; }

void AI_BuildInfielderPlanes() {
  for (i32 slot = 0; slot < AI_PLANES; ++slot) {
    AIPlane& plane = gAIState.infielderPlanes[slot];
    // Zeroing first means the exits below leave no plane from an earlier prediction.
    plane = AIPlane{};
    if (slot == 1) continue;  // the catcher has no plane
    const CharBody* body = Player_GetCharacter(FieldSlot_GetPlayer(slot));
    if (!body) continue;
    plane.normal = Vec3{std::cos(body->facing), std::sin(body->facing), 0.0f};
    plane.point = Vec3{body->position[0], body->position[1], body->position[2]};
  }
}

bool AI_IsPastInfielder(i32 slot, const Vec3& p) {
  if (slot < 0 || slot >= AI_PLANES) return false;
  const AIPlane& plane = gAIState.infielderPlanes[slot];
  // A zero normal would give a product of 0 and count every point as past.
  if (plane.normal.x == 0.0f && plane.normal.y == 0.0f) return false;
  // With heading 0 and the fielder at x = 60, a ball at x = 59 gives -1 and is past; x = 61 gives
  // 1.
  return (p.x - plane.point.x) * plane.normal.x + (p.y - plane.point.y) * plane.normal.y +
             (p.z - plane.point.z) * plane.normal.z <=
         0.0f;
}
