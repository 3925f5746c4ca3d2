// Stand-in for the pitcher's resident motions until the pitcher's delivery
// exists: the preload is logged with the side.
#include "anim/motion.h"
#include "base/standin_log.h"
#include "game/onfield.h"

void Pitcher_PreloadMotions(GameTeam* team) { StandIn_Log("Pitcher_PreloadMotions", team ? team->side : -1); }
