// What the fielder's files share: small queries on the player, his team
// and the play.
#pragma once

#include <cmath>

#include "anim/anim.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/fielder.h"
#include "play/roles.h"

namespace fielder_detail {

inline constexpr f32 PI = 3.14159265358979f;
inline constexpr f32 DEG = PI / 180.0f;
inline constexpr f32 STEP = 1.0f / 60.0f;
inline constexpr u8 COMPUTER_CONTROL = 1;

inline CharBody* Body(const Player* p) { return p ? p->character : nullptr; }
inline PlayerFielder* Part(const Player* p) { return p ? p->fielder : nullptr; }

// A team whose control byte says computer (1); no control: computer.
inline bool IsComputerTeam(const GameTeam* team) {
  const TeamControl* c = team ? Team_GetControl(team) : nullptr;
  return !c || c->bytes[TEAMCONTROL_CONTROL] == COMPUTER_CONTROL;
}
inline bool IsComputer(const Player* p) { return IsComputerTeam(p ? p->team : nullptr); }
inline bool IsBallFielder(const Player* p) { return p && gPlayState.ballFielder >= 0 && p->fieldSlot == gPlayState.ballFielder; }
inline u8 FieldingCommand() { return FieldingTeam ? static_cast<u8>(Team_GetControlCommand(FieldingTeam)) : 0; }
inline bool HoldsBall(const Player* p) { return p && p->ball != nullptr; }
inline bool PlayStateIs(u8 s) { return gGame.playState == s; }
inline bool FirstFrameOfPlayState() { return gGame.framesInState == 0; }
inline bool FirstFrameOfState(const CharBody* b) { return b->framesInState == 0; }
inline i32 Mirror(const Player* p) { return p && p->fielder && p->fielder->throwsLeft ? 1 : 0; }
inline i32 Draw(i32 line) { return Game_RandomInt("Fielder", line); }

inline f32 Heading(const f32 from[3], const f32 to[3]) { return std::atan2(to[1] - from[1], to[0] - from[0]); }
inline f32 Distance2D(const f32 a[3], const f32 b[3]) {
  const f32 dx = a[0] - b[0], dy = a[1] - b[1];
  return std::sqrt(dx * dx + dy * dy);
}
inline f32 Speed2D(const CharBody* b) {
  return std::sqrt(b->velocity[0] * b->velocity[0] + b->velocity[1] * b->velocity[1]);
}
// Share of the current motion played, 0..1.
inline f32 AnimFraction(const CharBody* b) { return Char_GetAnimTime(b); }
inline bool AnimEnded(const CharBody* b) { return Char_IsAnimDone(b) != 0; }
// An event of the kind "within the next 1/60 s": an answer of -1
// (nothing ahead) never counts.
inline bool EventWithinStep(const CharBody* b, i32 kind) {
  const f32 t = Char_GetTimeToAnimEvent(b, kind, STEP);
  return t >= 0.0f && t <= STEP;
}
inline Vec3 BallVelocity() { return gBall.velocity; }
inline f32 BallHorizontalSpeed() {
  return std::sqrt(gBall.velocity.x * gBall.velocity.x + gBall.velocity.y * gBall.velocity.y);
}

}  // namespace fielder_detail

// The movement layer's pieces the catching uses too.
i32 Fielder_PlayRunCycle(Player* player, u8 gait);
// The drift cycle after a drift start motion.
i32 Fielder_DriftCycleAfter(i32 driftStart);
bool Fielder_MotionLoops(const CharBody* b);
// The rate of the motion playing now.
void Fielder_SetAnimRate(CharBody* b, f32 rate);
