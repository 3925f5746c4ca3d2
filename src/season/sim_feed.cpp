// Runners, pitches and the box-score feed of the quick simulation: every
// decision leaves the events a played game would post, most of them handed
// straight to the box score, the new batter and the pitches through the bus
// so that the simulation's own listener hears them too.
#include "base/event.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "roster/lineup.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// Where the direct events go: the box score's handler unless a test reads
// them.
SimEventSink sSink = nullptr;

}  // namespace

void Sim_SetEventSink(SimEventSink sink) { sSink = sink; }

void Sim_SendEvent(u8 code, u32 a, u32 b) {
  const EventMessage message = {code, a, b};
  if (sSink) sSink(&message);
  else GStats_OnGameEvent(&message);
}

void Sim_SetStrikeoutKind(i32 kind) {
  // The box score knows a swing (1) and a check swing or take (2).
  GStats_SetSwingKind(kind == 1 ? 1 : 2);
}

void Sim_MoveRunner(i32 side, PlayerRecord* player, i32 base, i32 forcedOnly) {
  SimData* d = Sim_GetData();
  if (!d || base < 1 || base > 4) return;
  if (base < 4 && (d->bases[base] != nullptr || forcedOnly == 0))
    Sim_MoveRunner(side, d->bases[base], base + 1, forcedOnly);
  if (base < 4) d->bases[base] = player;
  d->bases[base - 1] = nullptr;
  if (player)
    Sim_SendEvent(EVT_RUNNER_BASE, static_cast<u32>(Lineup_GetPositionOfPlayer(side, player)),
                  static_cast<u32>(base));
}

void Sim_AdvanceRunner(i32 side, i32 base, i32 forcedOnly) {
  SimData* d = Sim_GetData();
  if (!d || base < 0 || base > 3) return;
  Sim_MoveRunner(side, d->bases[base], base + 1, forcedOnly);
}

void Sim_ThrowPitches(i32 side, i32 pitches, i32 walk) {
  SimData* d = Sim_GetData();
  const i32 fieldSide = side == 0 ? 1 : 0;
  PlayerRecord* p = Lineup_GetPlayerFromPosition(fieldSide, 1);
  i32 control = 0;
  if (p) {
    f32 energy = d ? d->side[fieldSide].pitcher.energy : StatsDB_GetEnergy(p);
    const i32 stamina = StatsDB_GetPitcherStamina(p);
    // A position player on the mound (stamina 0) is spent at once.
    energy = stamina > 0 ? energy - 0.6666f * static_cast<f32>(pitches) / static_cast<f32>(stamina) : 0.0f;
    if (d) d->side[fieldSide].pitcher.energy = energy;
    StatsDB_SetEnergy(p, energy);
    control = PR_GetI8(p, PR_WALK_FACTOR);
  }
  i32 strikes;
  if (walk) {
    strikes = pitches - 4;
  } else {
    const i32 cap = control + 15 < 80 ? control + 15 : 80;
    strikes = pitches * (100 - cap) / 100;
  }
  Event_Post(EVT_PITCH_RELEASED, static_cast<u32>(pitches), static_cast<u32>(strikes));
}
