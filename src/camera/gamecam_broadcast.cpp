// Placeholder until the broadcast behaviours land on this branch.
#include "camera/gamecam_local.h"

void GameCam_UpdatePitch() {}
void GameCam_UpdateBattedBall() {}
void GameCam_UpdateHomeRun() {}
void GameCam_UpdateGroundBall() {}
void GameCam_UpdateFielding() {}
void GameCam_UpdateThrow() {}
void GameCam_UpdateBallArrival() {}
void GameCam_UpdatePlayAtFirst() {}
void GameCam_UpdateCatcherPlay() {}
void GameCam_UpdateSteal() {}
void GameCam_UpdatePickoff() {}
void GameCam_UpdatePlayOver() {}
void GameCam_UpdateFielderView() {}
void GameCam_BattingView() {}
void GameCam_ResetBroadcast() {}
int GameCam_IsFoulIntoStands() { return 0; }
