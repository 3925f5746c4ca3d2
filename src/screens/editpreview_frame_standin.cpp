// Stand-in for the player preview's frame step and drawing until the
// preview is built: nothing moves and nothing is drawn.
#include "screens/editplayer_local.h"

void EditPlayer_SetPreviewPlayer(const PlayerRecord*) {}
void EditPlayer_UpdatePreview() {}
void EditPlayer_FramePreview() {}
void EditPlayer_DrawPreview(FlashRtcObject*) {}
