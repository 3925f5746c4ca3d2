// Stand-in for the computer fielding side's move order until the computer
// team's decisions exist: fielding command 1 with the gait and the point.
#include "game/onfield.h"
#include "play/catch_cover_neighbours.h"

void AI_OrderMoveTo(const Vec3& point, i32 gait) {
  if (!FieldingTeam) return;
  FieldingTeam->command = 1;
  FieldingTeam->commandDetail = static_cast<u8>(gait);
  FieldingTeam->commandPoint[0] = point.x;
  FieldingTeam->commandPoint[1] = point.y;
  FieldingTeam->commandPoint[2] = point.z;
}
