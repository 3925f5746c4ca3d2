#include "core/gameevent.h"

#include "base/str_format.h"
#include "game/game.h"
#include "platform/sys.h"
#include "render/render.h"
#include "roster/lineup.h"

namespace {

// The delayed events, packed at the front in posting order. Emptied by
// GameEvent_Init at each in-game initialisation; survives mode changes;
// never saved.
DelayedEvent sDelayed[GAMEEVENT_MAX_DELAYED];
int sDelayedCount = 0;

EventListener sListener;
const u8 kListenerCodes[] = {EVT_PLAY_STATE, 2, EVT_LINEUP_SET, EVT_POSITION_SWAP_FROM, EVT_POSITION_SWAP_TO, 0};

GameTeam* TeamOfSide(u32 side) { return side == 1 ? HomeTeam : VisitorTeam; }

}  // namespace

void GameEvent_Init() {
  DynamicObj_Init();
  sDelayedCount = 0;
  Event_RegisterListener(&sListener, "Game Event", GameEvent_OnEvent, kListenerCodes);
}

void GameEvent_PostDelayed(i32 steps, u32 code, u32 a, u32 b) {
  if (sDelayedCount >= GAMEEVENT_MAX_DELAYED) {
    char line[96];
    Str_Format(line, sizeof line, "GameEvent: delayed event table full, event %u dropped\n", code);
    Sys_Print(line);
    return;
  }
  sDelayed[sDelayedCount++] = DelayedEvent{steps, code, a, b};
}

void GameEvent_ServiceDelayed() {
  // Only the entries pending now take part: a listener called below may
  // append more, which wait for the next service.
  int pending = sDelayedCount;
  int index = 0;
  for (int n = 0; n < pending && index < sDelayedCount; ++n) {
    DelayedEvent& entry = sDelayed[index];
    entry.stepsLeft -= 1;
    if (entry.stepsLeft >= 1) {
      ++index;
      continue;
    }
    DelayedEvent due = entry;
    // Removed before posting, so a listener that posts again finds room.
    GameEvent_RemoveDelayed(index);
    Event_Post(static_cast<u8>(due.code & 0xFF), due.a, due.b);
  }
}

void GameEvent_RemoveDelayed(int index) {
  if (index < 0 || index >= sDelayedCount) return;
  for (int i = index; i + 1 < sDelayedCount; ++i) sDelayed[i] = sDelayed[i + 1];
  --sDelayedCount;
}

void GameEvent_PostBaseReached(const Player* runner, i32 base) {
  if (base == 5) return;
  u32 position = static_cast<u32>(Player_GetLineupPosition(runner));
  Event_Post(EVT_RUNNER_BASE, position, static_cast<u32>(base));
  GameEvent_PostDelayed(3, EVT_RUNNER_BASE_DELAYED, position, static_cast<u32>(base));
}

int GameEvent_IsPlayCode(u32 code) { return code == 6 || code == 7 || code == 8 || (code >= 11 && code <= 18); }

void GameEvent_OnEvent(const EventMessage* message) {
  switch (message->code) {
    case EVT_LINEUP_SET: {
      GameTeam* team = TeamOfSide(message->a);
      i32 position = static_cast<i32>(message->b);
      Team_ApplySubstitution(team, position);
      // A pinch hitter for the batter at the plate takes over his count.
      if (team == BattingTeam &&
          Lineup_GetBattingOrderOfPosition(static_cast<i32>(message->a), position) == Team_GetBattingOrderIndex(team))
        Game_SetKeepCount(1);
      break;
    }
    case EVT_POSITION_SWAP_FROM:
    case EVT_POSITION_SWAP_TO:
      Team_ApplySwap(message->code, TeamOfSide(message->a), static_cast<i32>(message->b));
      break;
    default:  // 1 and 2 need nothing; the mask keeps other codes away
      break;
  }
}

int GameEvent_GetDelayedCount() { return sDelayedCount; }
