// Stand-ins for the base runners until they exist: the play is settled and
// nobody steals unless a test says so; runner records come from a small
// table that tests fill (a player without one is inactive, at home, not
// out, with no destination). Actions are logged; a hand-over moves the
// runner part's bases to the substitute.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/play.h"
#include "play/roles.h"

namespace {
constexpr int RUNNERS = 13;
struct RunnerRecord {
  const Player* player;
  int active, out;
  f32 progress;
  i32 destination, orderedBack, lastBase;
};
// Set by tests only; never saved.
struct RunnerStandIn {
  int settled = 1;
  int stealing = 0;
  RunnerRecord runners[RUNNERS] = {};
  int count = 0;
};
RunnerStandIn s;

const RunnerRecord* Find(const Player* player) {
  for (int i = 0; i < s.count; ++i)
    if (s.runners[i].player == player) return &s.runners[i];
  return nullptr;
}
}  // namespace

void BaseRunner_Init(Player*) {}
void BaseRunner_Update(Player*) { StandIn_Log("BaseRunner_Update"); }
void BaseRunner_ClearForcesAhead(Player*) { StandIn_Log("BaseRunner_ClearForcesAhead"); }
void BaseRunner_OrderAllBack() { StandIn_Log("BaseRunner_OrderAllBack"); }
void BaseRunner_AwardBases(i32 event) { StandIn_Log("BaseRunner_AwardBases", event); }
void BaseRunner_HandOver(Player* from, Player* to) {
  StandIn_Log("BaseRunner_HandOver");
  if (from && to && from->runner && to->runner) *to->runner = *from->runner;
}

int BaseRunner_IsPlaySettled() { return s.settled; }
int BaseRunner_IsAnyRunnerStealing() { return s.stealing; }
void BaseRunner_ClearForces() { StandIn_Log("BaseRunner_ClearForces"); }
void BaseRunner_MoveRunnersToDestinations() { StandIn_Log("BaseRunner_MoveRunnersToDestinations"); }
void BaseRunner_PlaceRunnersOnBases() { StandIn_Log("BaseRunner_PlaceRunnersOnBases"); }
void BaseRunner_OrderBackToBase(Player*, i32 base) { StandIn_Log("BaseRunner_OrderBackToBase", base); }
int BaseRunner_IsActive(const Player* runner) {
  const RunnerRecord* r = Find(runner);
  return r ? r->active : 0;
}
int BaseRunner_IsOut(const Player* runner) {
  const RunnerRecord* r = Find(runner);
  return r ? r->out : 0;
}
f32 BaseRunner_GetProgress(const Player* runner) {
  const RunnerRecord* r = Find(runner);
  return r ? r->progress : 0.0f;
}
i32 BaseRunner_GetDestinationBase(const Player* runner) {
  const RunnerRecord* r = Find(runner);
  return r ? r->destination : 0;
}
i32 BaseRunner_GetOrderedBackBase(const Player* runner) {
  const RunnerRecord* r = Find(runner);
  return r ? r->orderedBack : 0;
}
i32 BaseRunner_GetLastBase(const Player* runner) {
  const RunnerRecord* r = Find(runner);
  return r ? r->lastBase : 0;
}

void BaseRunner_StandInSetSettled(int settled) { s.settled = settled; }
void BaseRunner_StandInSetStealing(int stealing) { s.stealing = stealing; }
void BaseRunner_StandInSetRunner(const Player* runner, int active, int out, f32 progress, i32 destination,
                                 i32 orderedBack, i32 lastBase) {
  RunnerRecord record{runner, active, out, progress, destination, orderedBack, lastBase};
  for (int i = 0; i < s.count; ++i) {
    if (s.runners[i].player == runner) {
      s.runners[i] = record;
      return;
    }
  }
  if (s.count < RUNNERS) s.runners[s.count++] = record;
}
void BaseRunner_StandInResetAll() { s = RunnerStandIn{}; }
