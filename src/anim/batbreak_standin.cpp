// Stand-in for the bat's break until the bats exist: the bat is marked
// broken (kind 2 or 3); no pieces fly. Logged.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/coll_neighbours.h"

void Bat_Break(BatObject* bat, i32 kind) {
  StandIn_Log("Bat_Break", kind);
  if (bat && !bat->broken) bat->broken = 1;
}
