// Stand-in for the player editor's 3-D preview until it is built: starting
// and stopping are logged, and the loading dialog has no text.
#include "base/standin_log.h"
#include "screens/createdplayers.h"

void EditPlayer_StartPreview(i32 reload) { StandIn_Log("EditPlayer_StartPreview", reload); }
void EditPlayer_StopPreview(i32 release) { StandIn_Log("EditPlayer_StopPreview", release); }
int EditPlayer_LoadingDialog(int, int, char*) { return 0; }
