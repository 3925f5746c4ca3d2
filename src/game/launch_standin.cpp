// Stand-ins for the batted launch and the hit classifiers until they
// exist. The launch does the least that lets a batted ball fly: the ball
// leaves the contact point along the direction with its spin and lift,
// in flight, the launch recorded and its path predicted; the landing zone
// is 0 and the hit type is left as it was. Every call is logged.
#include "base/standin_log.h"
#include "game/ball.h"
#include "game/coll_neighbours.h"
#include "game/gameblock.h"

void Ball_LaunchBatted(Ball* ball, const Vec3& contactPoint, const Vec3& direction, const Vec3& spinAxis, f32 speed,
                       f32 heading, f32 elevation, f32 spin) {
  StandIn_Log("Ball_LaunchBatted", static_cast<i32>(speed));
  ball->timeScale = 1.0f;
  ball->launchTime = gGame.clock;
  ball->exitSpeed = speed;
  ball->launchHeading = heading;
  ball->launchElevation = elevation;
  ball->contactPoint = contactPoint;
  Ball_SetPosition(ball, contactPoint);
  Ball_SetVelocity(ball, Vec3{direction.x * speed, direction.y * speed, direction.z * speed}, 0);
  ball->spin = spin;
  ball->spinRate = ball->spinRateChange = 0.0f;
  ball->liftFactor = 1.0f;
  ball->spinAxis = spinAxis;
  Ball_ResetFlight(ball, 0);
  Ball_SetState(ball, BALL_STATE_IN_FLIGHT);
  Ball_PredictPath(ball, 1);
  ball->homeRunDistance = 0.0f;
  ball->fielderTouched = 0;
  ball->landedFair = 0;
}

u8 Coll_GetLandingZone() {
  StandIn_Log("Coll_GetLandingZone");
  return 0;
}

void Coll_ClassifyHitType(f32 elevation, f32 exitSpeed) {
  StandIn_Log("Coll_ClassifyHitType", static_cast<i32>(elevation * 1000.0f), static_cast<i32>(exitSpeed));
}
