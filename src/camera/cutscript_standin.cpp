// Stand-in for the cut-scene actor scripts until they exist: every script
// ends at once, no actor is captured, and the camera answers what a
// script's start sets: spot 0 looking at (0, 0, 4) with 25 degrees.
#include "camera/cutscene.h"

void CutScript_Start(i16) {}
i32 CutScript_Run() { return CUTSCRIPT_END; }
CharBody* CutScript_GetActor(i32) { return nullptr; }
i32 Cutscene_PickMotion(i32) { return 0; }
void Cutscene_CameraSet(i32, i32, const Vec3&, f32) {}
void Cutscene_CameraMoveTarget(i32, const Vec3&, i32) {}
void Cutscene_CameraZoom(i32, f32) {}
void Cutscene_GetCamera(i32* spot, Vec3* target, f32* viewAngle) {
  *spot = 0;
  *target = Vec3{0.0f, 0.0f, 4.0f};
  *viewAngle = 25.0f * 0.017453292f;
}
