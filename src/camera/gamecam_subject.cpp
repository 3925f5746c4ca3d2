// Placeholder until the first-person and close-play views land on this branch.
#include "camera/gamecam_local.h"

void GameCam_SubjectUpdate() {}
void GameCam_FirstPersonPitching() {}
void GameCam_FirstPersonBatting() {}
void GameCam_FirstPersonFielding() {}
int GameCam_IsSlowMotionPitchKind(i32) { return 0; }
void GameCam_ResetSubject() {}
