// Shared helpers of the base-runner files (not for other modules).
#pragma once

#include <initializer_list>

#include "anim/anim.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/baserunner.h"
#include "play/roles.h"

namespace baserunner {

// Character action states a runner passes through.
inline constexpr u8 ST_START = 11;
inline constexpr u8 ST_LEAD = 18;
inline constexpr u8 ST_RUN = 19;
inline constexpr u8 ST_LEAVE = 31;
inline constexpr u8 ST_RESET = 34;

inline PlayerBaserunner* Part(Player* p) { return p ? p->runner : nullptr; }
inline const PlayerBaserunner* Part(const Player* p) { return p ? p->runner : nullptr; }
inline u8 StateOf(const Player* p) { return p && p->character ? p->character->actionState : 0; }
inline u16 ActionOf(const Player* p) { return p && p->character ? p->character->actionId : 0; }
// A slot holding a player with a runner part, null otherwise.
inline Player* Slot(i32 slot) {
  Player* p = FieldSlot_GetPlayer(slot);
  return p && p->runner ? p : nullptr;
}
inline bool Active(const Player* p) { return p && p->runner && StateOf(p) != 0; }
inline bool Running(const Player* p) { return StateOf(p) == ST_RUN; }
inline i32 SlotOf(const Player* p) { return p ? static_cast<i32>(p->fieldSlot) : -1; }
inline u8 PlayStateNow() { return gGame.playState; }
inline bool In(u8 v, std::initializer_list<u8> set) {
  for (u8 s : set)
    if (v == s) return true;
  return false;
}
// Reach and ball frames of base 1-4 (the AI dispatcher's tables).
i32 ReachFrames(const Player* p, i32 base);
i32 BallFrames(i32 base);
f32 DistanceTo(const Player* p, i32 base);
f32 BallDistanceTo(i32 base);
// The character placed on the base point, keeping its facing unless given.
void PlaceOnBase(Player* p, i32 base);
void PlaySpeed(Player* p, i32 action, f32 speed);
void PlayMotionAt(Player* p, i32 motion, f32 speed);
bool AnimDoneWithin(const Player* p, i32 frames);
f32 AnimFraction(const Player* p);
bool IsHumanSide(const GameTeam* team);

}  // namespace baserunner
