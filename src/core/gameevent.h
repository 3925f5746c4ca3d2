// The "Game Event" module: events posted a number of simulation steps
// later (the bus itself has no queue), the pair of events that announce a
// runner reaching a base, and the listener that keeps the teams on the
// field in step with lineup changes made during a game.
#pragma once

#include "base/event.h"
#include "platform/types.h"

struct Player;

inline constexpr int GAMEEVENT_MAX_DELAYED = 10;

// An event waiting a number of Game_Step calls.
struct DelayedEvent {
  i32 stepsLeft;
  u32 code;
  u32 a;
  u32 b;
};

// Registers "DynamicObjects", empties the delayed-event table and registers
// "Game Event" (codes 1, 2, 5, 6, 7). Called right after the bus is emptied.
void GameEvent_Init();
// Appends an event to post steps services later (0 and 1: at the next
// service). At most GAMEEVENT_MAX_DELAYED pending: a further one is
// refused with a message and dropped.
void GameEvent_PostDelayed(i32 steps, u32 code, u32 a, u32 b);
// Once per simulation step: counts every entry pending at its start down
// once and posts, in table order, those that fall below 1.
void GameEvent_ServiceDelayed();
// Removes one entry, moving the later ones down; out of range: nothing.
void GameEvent_RemoveDelayed(int index);
// Unless base is 5: EVT_RUNNER_BASE (lineup position, base) now and
// EVT_RUNNER_BASE_DELAYED three steps later.
void GameEvent_PostBaseReached(const Player* runner, i32 base);
// 1 for codes 6, 7, 8 and 11-18, else 0.
int GameEvent_IsPlayCode(u32 code);
// The listener's callback.
void GameEvent_OnEvent(const EventMessage* message);
// The pending entries (for tests and the debug display).
int GameEvent_GetDelayedCount();
