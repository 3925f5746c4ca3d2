// The operations over all base runners (field slots 9-12): who is on which
// base, who is running, the forces of a batted ball, the bases awarded on
// a walk, a hit batsman, a ground-rule double and a home run, the moving
// of runners to their awarded bases, the settle test of a play and the
// re-filing of runners into slots 10-12 after it.
#include <initializer_list>

#include "base/event.h"
#include "core/gameevent.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/onfield_neighbours.h"
#include "play/baserunner_local.h"
#include "play/batter.h"
#include "play/play.h"

using namespace baserunner;

namespace {
// The slots run batter, first, second, third without a gap, and the code below leans on that: slot
// - BATTER is the base a runner is filed under, so slot 10 gives 1 and slot 12 gives 3.
// Renumbering them breaks these sums.
constexpr i32 FIRST = FIELDSLOT_RUNNER_FIRST;
constexpr i32 THIRD = FIELDSLOT_RUNNER_THIRD;
constexpr i32 BATTER = FIELDSLOT_BATTER;

// Null and a missing runner part both fail the test, so a caller may read p->runner once it has
// passed.
bool NotOut(const Player* p) { return p && p->runner && !p->runner->out; }
}  // namespace

// The batter's slot is left out, so a batter on his way to first does not change the answers of
// the empty and loaded tests built on this count.
i32 BaseRunner_CountRunners() {
  i32 n = 0;
  for (i32 slot = FIRST; slot <= THIRD; ++slot) n += Active(Slot(slot)) ? 1 : 0;
  return n;
}
i32 BaseRunner_CountRunnersInScoringPosition() {
  return (Active(Slot(FIELDSLOT_RUNNER_SECOND)) ? 1 : 0) + (Active(Slot(THIRD)) ? 1 : 0);
}
int BaseRunner_IsRunnerOnFirst() { return Active(Slot(FIRST)) ? 1 : 0; }
int BaseRunner_IsRunnerOnSecond() { return Active(Slot(FIELDSLOT_RUNNER_SECOND)) ? 1 : 0; }
int BaseRunner_IsRunnerOnThird() { return Active(Slot(THIRD)) ? 1 : 0; }
int BaseRunner_AreBasesEmpty() { return BaseRunner_CountRunners() == 0 ? 1 : 0; }
int BaseRunner_AreBasesLoaded() { return BaseRunner_CountRunners() == 3 ? 1 : 0; }

// Unlike BaseRunner_CountRunners this takes in the batter, once he counts as a live runner. With
// runners not out in slots 10 and 12 and the ball in flight, a batter who is not out makes the
// result 3.
i32 BaseRunner_CountLiveRunners() {
  i32 n = 0;
  for (i32 slot = THIRD; slot >= BATTER; --slot) {
    const Player* p = Slot(slot);
    if (!NotOut(p)) continue;
    if (slot == BATTER && !BaseRunner_IsBatterRunnerLive()) continue;
    ++n;
  }
  return n;
}

// A progress of 4 or more is passed over, so a runner who has come home does not hide the one
// behind him: 4.0, 2.5 and 1.0 give 2.5. With nobody to count the result is 0.
f32 BaseRunner_GetLeadProgress() {
  f32 lead = 0.0f;
  for (i32 slot = THIRD; slot >= BATTER; --slot) {
    const Player* p = Slot(slot);
    if (NotOut(p) && p->runner->progress < 4.0f && p->runner->progress > lead) lead = p->runner->progress;
  }
  return lead;
}

// The first match from third down is returned, so slot order decides and progress values are not
// compared. With beforeThird set, a runner at exactly 3.0 still counts and one at 3.2 does not.
// Without a match the holder of the batter slot is returned untested, and he may be null.
Player* BaseRunner_FindLeadRunnerBefore(int beforeThird) {
  for (i32 slot = THIRD; slot >= FIRST; --slot) {
    Player* p = Slot(slot);
    if (!NotOut(p)) continue;
    const f32 progress = p->runner->progress;
    if (progress < 4.0f && (!beforeThird || progress <= 3.0f)) return p;
  }
  return FieldSlot_GetPlayer(BATTER);
}

// The batter's slot is not looked at, and empty runner slots give 1 as well.
int BaseRunner_NoRunnerStandingWhileRunning() {
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    const Player* p = Slot(slot);
    if (p && Running(p) && p->runner->baseOn != 0) return 0;
  }
  return 1;
}

// The batter is searched too, so he is found on first once he has reached it. A base of 0 would
// match a runner between bases, since baseOn is 0 there.
int BaseRunner_IsRunnerStandingOn(i32 base) {
  for (i32 slot = BATTER; slot <= THIRD; ++slot) {
    const Player* p = Slot(slot);
    if (p && Running(p) && p->runner->baseOn == base) return 1;
  }
  return 0;
}

// A runner whose runningTo is 0, as BaseRunner_Stop leaves it, does not count here even when he is
// off his base.
int BaseRunner_IsAnyoneRunning() {
  for (i32 slot = BATTER; slot <= THIRD; ++slot) {
    const Player* p = Slot(slot);
    if (!p || !Running(p)) continue;
    const PlayerBaserunner* r = p->runner;
    if (r->baseOn == 0 && !r->out && r->runningTo != 0 && ActionOf(p) != 21) return 1;
  }
  return 0;
}

// With stealFlags[0] set, 2 is taken off the stored level unless raw is asked for: a stored 3
// reads as 1, and as 3 when raw.
i32 BaseRunner_GetStealLevel(const Player* runner, int raw) {
  if (!runner || !runner->runner) return 0;
  const i32 level = runner->runner->stealLevel;
  return !raw && runner->runner->stealFlags[0] ? level - 2 : level;
}

// Returns a slot number, and 0 for nobody or for a base outside 1 to 4. The two cannot be
// confused, because the search starts at the batter's slot.
i32 BaseRunner_FindRunnerHeadingTo(i32 base) {
  if (base < 1 || base > 4) return 0;
  // Base 1 looks at the batter only, base 2 at the batter and first, ...
  for (i32 slot = BATTER; slot < BATTER + base; ++slot) {
    const Player* p = Slot(slot);
    if (!p) continue;
    const PlayerBaserunner* r = p->runner;
    // The lastBase test keeps out a runner going back: one returning to first has lastBase 1,
    // which is not below 1.
    if (r->baseOn == 0 && r->runningTo == base && r->lastBase < base) return slot;
  }
  return 0;
}

// Wider than the search above: standing on the base, running to it or being committed to it each
// suffices, and the direction of the run is not asked.
int BaseRunner_IsBaseTargeted(i32 base) {
  for (i32 slot = THIRD; slot >= BATTER; --slot) {
    const Player* p = Slot(slot);
    if (!p) continue;
    const PlayerBaserunner* r = p->runner;
    if (r->runningTo == base || r->committedBase == base || r->baseOn == base) return 1;
  }
  return 0;
}

// Searching from third down returns the runner furthest ahead when two are stealing. This reads
// stealFlags[0] while BaseRunner_IsAnyRunnerStealing reads stealFlags[1], so the two can give
// different answers.
Player* BaseRunner_FindStealer() {
  for (i32 slot = THIRD; slot >= FIRST; --slot) {
    Player* p = Slot(slot);
    if (Active(p) && p->runner->stealFlags[0]) return p;
  }
  return nullptr;
}

int BaseRunner_IsAnyRunnerStealing() {
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    const Player* p = Slot(slot);
    if (Active(p) && p->runner->stealFlags[1]) return 1;
  }
  return 0;
}

// The play state alone can make the batter live: with the ball in flight or landed fair he counts
// even before his character has entered a running state.
int BaseRunner_IsBatterRunnerLive() {
  const u8 state = StateOf(FieldSlot_GetPlayer(BATTER));
  if (state == ST_RUN || state == ST_START) return 1;
  return In(PlayStateNow(), {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR}) ? 1 : 0;
}

i32 BaseRunner_GetLeadLevel(const Player* player, i32 raw) {
  const PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  return r->leadBoosted && !raw ? r->leadLevel - 2 : r->leadLevel;
}

// Gives the base the slot stands for, not where the runner is: slot 11 gives 2 even when he is
// nearly at third. The batter gives 0, which BaseRunner_IsForced uses as his starting base.
i32 BaseRunner_GetBaseOfSlot(const Player* player) {
  const i32 slot = SlotOf(player);
  return slot >= FIRST && slot <= THIRD ? slot - BATTER : 0;
}

int BaseRunner_IsForced(const Player* player) {
  const i32 own = SlotOf(player);
  if (own >= 0 && own < BATTER) return 1;
  if (own < BATTER || own > THIRD) return 0;
  const i32 base = BaseRunner_GetBaseOfSlot(player);
  // The chain runs from the player's own slot back to the batter, and one gap ends the force. A
  // runner in slot 11 is forced while slot 10 is filled and not out and the batter is a live
  // runner; with slot 10 empty he may stay.
  for (i32 slot = own; slot >= BATTER; --slot) {
    const Player* p = Slot(slot);
    if (!NotOut(p)) return 0;
    if (slot == BATTER && !BaseRunner_IsBatterRunnerLive()) return 0;
    // Touching the next base ends the force: a runner from second with lastBase 3 fails because 3
    // > 2, and the batter fails once he has touched first.
    if (p->runner->lastBase > base) return 0;
  }
  return 1;
}

// Two runners on one base: the runner ahead in the order (the later slot)
// is entitled to it unless the one behind is forced there. The one behind
// is crowded off and has to make way.
int BaseRunner_IsCrowdedOffBase(const Player* player) {
  if (!NotOut(player) || !Running(player)) return 0;
  const i32 own = SlotOf(player);
  const i32 base = player->runner->baseOn;
  if (own < BATTER || own > THIRD || base < 1 || base > 3 || BaseRunner_IsForced(player)) return 0;
  // With runners from slots 10 and 11 both on second, the one in 10 finds the other above him and
  // is crowded off; the one in 11 finds nobody.
  for (i32 slot = own + 1; slot <= THIRD; ++slot) {
    const Player* p = Slot(slot);
    if (NotOut(p) && Running(p) && p->runner->baseOn == base) return 1;
  }
  return 0;
}

int BaseRunner_IsActiveRunner(Player* player) {
  return Active(player) && StateOf(player) != ST_LEAVE && !player->runner->out ? 1 : 0;
}

// ---- Orders ----
void BaseRunner_OrderBackToBase(Player* player, i32 base) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  // A new back order drops the hold and the sent word, just as BaseRunner_Hold drops the ordered
  // base, so the runner does not carry contradicting orders.
  r->orderedBase = static_cast<u8>(base);
  r->holdFlag = 0;
  r->decision[BASERUNNER_WORD_SENT] = 0;
}
void BaseRunner_Hold(Player* player, int keep) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  r->holdFlag = 1;
  r->orderedBase = 0;
  if (!keep) r->decision[BASERUNNER_WORD_SENT] = 0;
}
void BaseRunner_Stop(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  r->stopFlag = 1;
  // With runningTo at 0 he also drops out of BaseRunner_IsAnyoneRunning and
  // BaseRunner_FindRunnerHeadingTo.
  r->runningTo = 0;
}
void BaseRunner_SetOrderedBase(Player* player, i32 base) {
  PlayerBaserunner* r = Part(player);
  // Repeating a standing order changes nothing. After BaseRunner_Hold the ordered base is 0, so
  // the same base counts as a new order again and lifts the hold.
  if (!r || r->orderedBase == base) return;
  r->orderedBase = static_cast<u8>(base);
  r->holdFlag = 0;
}
void BaseRunner_OrderAdvance(Player* player) {
  // A runner who has touched home has no base left to take: sent on, he
  // would run past the plate and turn back across it, touching it again.
  if (const PlayerBaserunner* r = Part(player); r && r->lastBase < 4)
    BaseRunner_SetOrderedBase(player, r->lastBase + 1);
}
void BaseRunner_OrderReturn(Player* player) {
  if (const PlayerBaserunner* r = Part(player)) BaseRunner_SetOrderedBase(player, r->lastBase);
}
// The base comes from the slot and not from lastBase: a runner from first who has already touched
// second is ordered to 1.
void BaseRunner_OrderAllBack() {
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!Active(p)) continue;
    const i32 base = slot - BATTER;
    p->runner->runTarget = static_cast<u8>(base);
    BaseRunner_OrderBackToBase(p, base);
  }
}
void BaseRunner_ClearStealFlags() {
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (Active(p)) p->runner->stealFlags[0] = p->runner->stealFlags[1] = 0;
  }
}

// ---- Forces ----
void BaseRunner_SetForces() {
  if (Player* batter = Slot(BATTER)) batter->runner->forcedBase = 1;
  // Slot 10 gets 2, slot 11 gets 3 and slot 12 gets 4. With first and third filled, the empty slot
  // 11 ends the loop and the runner on third gets no force.
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!p) break;  // a chain: each only when the slots before it are filled
    p->runner->forcedBase = static_cast<u8>(slot - BATTER + 1);
  }
}
// Gaps do not stop this loop, so a force is cleared even if a slot behind it has been emptied
// since BaseRunner_SetForces.
void BaseRunner_ClearForces() {
  for (i32 slot = BATTER; slot <= THIRD; ++slot)
    if (Player* p = Slot(slot)) p->runner->forcedBase = 0;
}
void BaseRunner_MarkForcedRunners() {
  const Player* batter = Slot(BATTER);
  if (!Active(batter) || batter->runner->out) return;
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    const i32 next = slot - BATTER + 1;
    // A runner already at his next base ends the marking for those ahead of him too. For the
    // runner from first next is 2: progress 1.4 gets him runTarget 2, progress 2.0 stops here.
    if (!p || !Running(p) || p->runner->out || p->runner->progress >= static_cast<f32>(next)) return;
    p->runner->runTarget = static_cast<u8>(next);
  }
}
void BaseRunner_ClearForcesAhead(Player* player) {
  const i32 own = SlotOf(player);
  if (own < BATTER || own > THIRD) return;
  for (i32 slot = own + 1; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    const i32 forced = slot - BATTER + 1;
    // Drops just the target BaseRunner_MarkForcedRunners would have given. A runner from first
    // with runTarget 2 loses it, one with runTarget 3 keeps it.
    if (p && Running(p) && p->runner->runTarget == forced) p->runner->runTarget = 0;
  }
}

// ---- Awards and moves ----
void BaseRunner_AwardBases(i32 eventCode) {
  if (Player* batter = Slot(BATTER)) {
    batter->runner->destinationBase = 1;
    batter->runner->runTarget = 0;
    // BaseRunner_RefileRunners reads this so that an awarded batter is not kept at the plate, even
    // where his destination has been zeroed by then.
    batter->runner->awarded = 1;
  }
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!Active(p)) break;  // only the runners forced by the ones behind them
    p->runner->destinationBase = static_cast<u8>(slot - BATTER + 1);
    p->runner->runTarget = 0;
  }
  Fielder_SetBallFielder(-1);
  // The event carries the batting order index, so it has to be posted before
  // Batter_AdvanceBattingOrder moves that index on.
  Event_Post(static_cast<u8>(eventCode), BattingTeam ? static_cast<u32>(BattingTeam->battingOrderIndex) : 0u, 0);
  Ump_SignalWalk();
  Batter_AdvanceBattingOrder();
}

void BaseRunner_AwardTwoBases() {
  if (Player* batter = Slot(BATTER)) {
    batter->runner->destinationBase = 2;
    batter->runner->runTarget = 0;
  }
  // Indexed from the runner on first: he goes to third, the other two go home. An empty slot does
  // not end the loop, since this award does not depend on a force.
  static constexpr u8 kTo[3] = {3, 4, 4};
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!Active(p)) continue;
    p->runner->destinationBase = kTo[slot - FIRST];
    p->runner->runTarget = 0;
  }
  Fielder_SetBallFielder(-1);
}

void BaseRunner_AwardHomeRun() {
  for (i32 slot = BATTER; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!p || (slot != BATTER && !Active(p))) continue;
    p->runner->destinationBase = 4;
    p->runner->runTarget = 0;
  }
}

void BaseRunner_PlaceRunnersOnBases() {
  for (i32 slot = FIRST; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    // A runner with a destination is left alone; putting him back on the base of his slot would
    // undo his award.
    if (!p || p->runner->destinationBase != 0) continue;
    const i32 base = slot - BATTER;
    p->runner->lastBase = static_cast<u8>(base);
    p->runner->baseOn = static_cast<u8>(base);
    PlaceOnBase(p, base);
  }
}

void BaseRunner_MoveRunnersToDestinations() {
  // Only runners with a destination move: one without would otherwise be
  // walked back toward home. Third is stepped first in each pass; a pass
  // moves every runner at most one base, so four passes reach any award.
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (i32 slot = THIRD; slot >= BATTER; --slot) {
      Player* p = Slot(slot);
      if (!Active(p) || p->runner->out) continue;
      PlayerBaserunner* r = p->runner;
      // A base on the way that the collision pass found him touching in this
      // step is reported already (the runners' update credits it only on
      // the next step): he is not reported there twice.
      if (r->baseOn > r->lastBase && r->baseOn <= r->destinationBase) r->lastBase = r->baseOn;
      if (r->destinationBase == 0 || r->destinationBase == r->lastBase) continue;
      // One base at a time, in either direction, so that each base on the way gets its own event:
      // lastBase 1 with destination 4 posts 2, 3 and 4 over three passes.
      const i32 base = r->lastBase + (r->destinationBase > r->lastBase ? 1 : -1);
      r->lastBase = static_cast<u8>(base);
      r->baseOn = static_cast<u8>(base);
      PlaceOnBase(p, base);
      GameEvent_PostBaseReached(p, base);
      moved = true;
    }
    if (!moved) break;
  }
}

int BaseRunner_IsPlaySettled() {
  if (gGame.outs >= 3) return 1;
  i32 count[5] = {};
  const u8 play = PlayStateNow();
  for (i32 slot = THIRD; slot >= BATTER; --slot) {
    const Player* p = Slot(slot);
    if (!p) continue;
    const u8 state = StateOf(p);
    if (state == ST_START) return 0;
    const PlayerBaserunner* r = p->runner;
    const f32 x = p->character ? p->character->position[0] : 0.0f;
    // A batter who has run through first is off the bag with baseOn 0. Counting him as on first
    // keeps his overrun from holding the play open.
    if (slot == BATTER && r->baseOn == 0 && x > kBaseRunnerBasePoints[1][0] && r->destinationBase == 1 &&
        r->orderedBase < 2) {
      ++count[1];
      continue;
    }
    // With the ball in flight or landed fair the batter is tested whatever his state, so the play
    // cannot settle before he has begun to run.
    if (state == ST_RUN || (slot == BATTER && In(play, {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR}))) {
      if (r->lastBase < r->destinationBase || r->lastBase < r->runTarget || r->lastBase < r->orderedBase) return 0;
      if (r->baseOn == 0) return 0;
      // The array ends at index 4, so a larger baseOn must not be counted.
      if (r->baseOn < 5) ++count[r->baseOn];
    }
  }
  // Two runners on one base keep the play open, because one of them still has to make way.
  for (i32 base = 1; base <= 4; ++base)
    if (count[base] >= 2) return 0;
  return 1;
}

void BaseRunner_RefileRunners() {
  // Read before the loop below, which may empty the batter's slot.
  Player* batterNow = FieldSlot_GetPlayer(BATTER);
  if (BattingTeam) BattingTeam->lastBatter = batterNow;
  Player* next[4] = {};  // new runners on first, second, third
  const bool hitByPitch = gBall.hitByPitch && PlayStateNow() != PLAYSTATE_PITCH_SETUP &&
                          gGame.previousPlayState != PLAYSTATE_CATCHER_BALL;
  for (i32 slot = BATTER; slot <= THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!p) continue;
    PlayerBaserunner* r = p->runner;
    // After a foul the destinations no longer stand. Clearing the batter's lets him pass the next
    // test and keep his slot.
    if (gGame.previousPlayState == PLAYSTATE_FOUL) r->destinationBase = 0;
    if (slot == BATTER && !r->out && r->destinationBase == 0 && !r->awarded) {
      const CharBody* c = p->character;
      u8 state = StateOf(p);
      // A scripted character hides what the batter was doing, so the state before the script
      // decides whether he stays.
      if (state == CHAR_STATE_SCRIPT && c) state = c->previousActionState;
      const bool stays = In(state, {29, 34, 2, 25, 26, 6, 7, 8, 9, 10, 37}) ||
                         (state == 38 && BaseRunner_IsAnyRunnerStealing()) || r->secondTarget == 4;
      if (stays) {
        BaseRunner_ResetPart(p, 1);
        continue;
      }
    }
    if (Active(p) && !r->out) {
      i32 base;
      if (slot != BATTER && r->secondTarget != 0) {
        base = slot - BATTER;
      } else if (hitByPitch && slot != BATTER) {
        // Slots are filed upward, which makes the forced moves work: with 10 and 11 filled, 10
        // takes second, then 11 finds second taken and goes to third. A runner from third then
        // finds no place and leaves the slots.
        if (slot == FIRST) {
          base = 2;
        } else {
          base = slot - BATTER;
          if (next[base]) base = 3;
        }
      } else {
        base = r->lastBase;
      }
      // A lastBase of 0 or 4 gets no new slot, and the first runner to claim a base keeps it.
      if (base >= 1 && base <= 3 && !next[base]) next[base] = p;
    }
    // The old slots are emptied here and filled in a second loop. Filing at once would let a
    // runner moving from slot 10 to 11 overwrite one not yet read.
    FieldSlot_SetPlayer(slot, nullptr);
    p->fieldSlot = static_cast<i8>(FIELDSLOT_NONE);
    if (p->character) Char_SetState(p->character, 0);
  }
  for (i32 base = 1; base <= 3; ++base) {
    Player* p = next[base];
    if (!p) continue;
    FieldSlot_SetPlayer(BATTER + base, p);
    BaseRunner_ResetPart(p, 1);
    // Set after the reset, so the new base stands whatever the reset does to the field.
    p->runner->lastBase = static_cast<u8>(base);
    if (CharBody* c = p->character) {
      c->active = 1;  // the character's moving word
      Char_PlaceAt(c, kBaseRunnerBasePoints[base][0], kBaseRunnerBasePoints[base][1], 0.0f,
                   BaseRunner_GetBaseFacing(base, c->facing));
      Char_PlayAction(c, 20, 0, p->runner->speedFactor);
      Char_SetState(c, ST_LEAD);
      Look_ApplyPlayer(c->model, p);
    }
  }
}

// ---- The game state's reads of a runner ----
int BaseRunner_IsActive(const Player* runner) { return Active(runner) ? 1 : 0; }
// A null runner reads as not out here and as 0 in the getters below, so a 0 can mean nobody as
// well as no base.
int BaseRunner_IsOut(const Player* runner) { return runner && runner->runner && runner->runner->out ? 1 : 0; }
f32 BaseRunner_GetProgress(const Player* runner) { return runner && runner->runner ? runner->runner->progress : 0.0f; }
i32 BaseRunner_GetDestinationBase(const Player* runner) {
  return runner && runner->runner ? runner->runner->destinationBase : 0;
}
i32 BaseRunner_GetOrderedBackBase(const Player* runner) {
  return runner && runner->runner ? runner->runner->orderedBase : 0;
}
i32 BaseRunner_GetLastBase(const Player* runner) { return runner && runner->runner ? runner->runner->lastBase : 0; }
// The whole runner part is copied, so the new player takes over bases, orders and flags together;
// the old player's part stays as it was.
void BaseRunner_HandOver(Player* from, Player* to) {
  if (from && to && from->runner && to->runner) *to->runner = *from->runner;
}
