// Stand-ins for player appearance as the resource manager's load sets use
// it, until the look system exists.
#include "anim/anim.h"

const char* Look_GetDefaultPartSet() { return "halcdef"; }
void Look_RestoreUniformTextures() {}
void CharModel_SetPlayer(CharModel*, const PlayerRecord*, int) {}
