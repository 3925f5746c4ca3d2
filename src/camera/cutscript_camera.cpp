// The cut-scene camera: what the scripts' camera opcodes set and what
// game-camera mode 25 reads once per update. A camera spot of the ballpark,
// a target that follows an actor (or sits on a point) through a damped
// spring, eased target moves and eased zooms of the view angle.
#include "anim/character.h"
#include "camera/camera.h"
#include "camera/cutscene.h"

namespace {

// The cut-scene camera: set by CutScript_Start and the camera opcodes,
// advanced by Cutscene_GetCamera; never saved. Until a script first sets
// it, it is the camera a script's start sets: spot 0 at (0, 0, 4), 25
// degrees.
struct CutsceneCamera {
  Vec3 target;         // ft
  u8 spot;             // 0-9
  f32 angleGoal;       // view angle (rad)
  i8 actor;            // followed actor, -1 none
  Vec3 point;          // the fixed point, or (0, 0, height above the actor)
  i32 zoomTotal;       // update counts of the running zoom
  i32 zoomRemaining;
  f32 angleBefore;     // the view angle the zoom starts from
  i32 moveTotal;       // update counts of the running target move
  i32 moveRemaining;
  Vec3 moveStart;      // the target when the move began
  u32 cut;             // the next update puts the target on its goal
  Vec3 velocity;       // the spring's, ft per update
};
CutsceneCamera sCam{Vec3{0.0f, 0.0f, 4.0f}, 0, 25.0f * 0.017453292f, -1, Vec3{0.0f, 0.0f, 4.0f}, 0, 0, 0.0f, 0, 0,
                    Vec3{0.0f, 0.0f, 0.0f}, 0, Vec3{0.0f, 0.0f, 0.0f}};

// The ease of moves and zooms: how far along after (total - remaining) of
// total updates.
f32 Progress(i32 total, i32 remaining) {
  return Curve_EaseInOut(static_cast<f32>(total - remaining) / static_cast<f32>(total), 1.5f);
}

}  // namespace

void Cutscene_CameraSet(i32 spot, i32 actor, const Vec3& point, f32 viewAngle) {
  GameCam_SetMode(GAMECAM_CUTSCENE);
  sCam.spot = static_cast<u8>(spot);
  sCam.actor = static_cast<i8>(actor);
  sCam.point = point;
  sCam.angleGoal = viewAngle;
  sCam.cut = 1;
  sCam.zoomTotal = sCam.zoomRemaining = 0;
  sCam.moveTotal = sCam.moveRemaining = 0;
  sCam.velocity = Vec3{0.0f, 0.0f, 0.0f};
}

void Cutscene_CameraMoveTarget(i32 actor, const Vec3& point, i32 frames) {
  GameCam_SetMode(GAMECAM_CUTSCENE);
  sCam.actor = static_cast<i8>(actor);
  sCam.point = point;
  sCam.moveStart = sCam.target;
  sCam.moveTotal = sCam.moveRemaining = frames;
}

void Cutscene_CameraZoom(i32 frames, f32 viewAngle) {
  GameCam_SetMode(GAMECAM_CUTSCENE);
  sCam.zoomTotal = sCam.zoomRemaining = frames;
  sCam.angleBefore = sCam.angleGoal;
  sCam.angleGoal = viewAngle;
}

void Cutscene_GetCamera(i32* spot, Vec3* target, f32* viewAngle) {
  // The goal: the actor raised by the height (scaled with his body) and
  // led by 0.3 s of his velocity, or the point.
  Vec3 goal = sCam.point;
  if (const CharBody* body = sCam.actor >= 0 ? CutScript_GetActor(sCam.actor) : nullptr) {
    goal.x = body->position[0] + 0.3f * body->velocity[0];
    goal.y = body->position[1] + 0.3f * body->velocity[1];
    goal.z = body->position[2] + sCam.point.z * body->scale + 0.3f * body->velocity[2];
  }
  if (sCam.moveTotal > 0 && sCam.moveRemaining > 0) {
    const f32 u = Progress(sCam.moveTotal, sCam.moveRemaining);
    goal.x = sCam.moveStart.x + (goal.x - sCam.moveStart.x) * u;
    goal.y = sCam.moveStart.y + (goal.y - sCam.moveStart.y) * u;
    goal.z = sCam.moveStart.z + (goal.z - sCam.moveStart.z) * u;
    sCam.moveRemaining -= 1;
  }
  if (sCam.cut) {
    sCam.target = goal;
    sCam.velocity = Vec3{0.0f, 0.0f, 0.0f};
    sCam.cut = 0;
  } else {
    sCam.velocity.x += 0.01f * (goal.x - sCam.target.x);
    sCam.velocity.y += 0.01f * (goal.y - sCam.target.y);
    sCam.velocity.z += 0.01f * (goal.z - sCam.target.z);
    sCam.target.x += sCam.velocity.x;
    sCam.target.y += sCam.velocity.y;
    sCam.target.z += sCam.velocity.z;
    sCam.velocity.x *= 0.8f;
    sCam.velocity.y *= 0.8f;
    sCam.velocity.z *= 0.8f;
  }
  f32 angle = sCam.angleGoal;
  if (sCam.zoomTotal > 0 && sCam.zoomRemaining > 0) {
    angle = sCam.angleBefore + (sCam.angleGoal - sCam.angleBefore) * Progress(sCam.zoomTotal, sCam.zoomRemaining);
    sCam.zoomRemaining -= 1;
  }
  *spot = sCam.spot;
  *target = sCam.target;
  *viewAngle = angle;
}
