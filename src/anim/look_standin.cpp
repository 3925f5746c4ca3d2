// Stand-ins for player appearance, until the look system exists: looks are
// not built; a sequencer release is logged.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/onfield_neighbours.h"

const char* Look_GetDefaultPartSet() { return "halcdef"; }
void Look_RestoreUniformTextures() {}
void CharModel_SetPlayer(CharModel*, const PlayerRecord*, int) {}
void Look_ApplyPlayer(CharModel*, const Player*) {}
void Look_Build(CharModel*, i32, i32) {}
void CharModel_ReleaseSequencer(CharModel*) { StandIn_Log("CharModel_ReleaseSequencer"); }
