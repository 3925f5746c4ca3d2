// The routing's own sounds: the bat at contact and after it, the glove on
// a fielded ball (recorded for the action replay as event 60), and the two
// field measures the commentary asks of the routing.
#include <cmath>

#include "anim/bat.h"
#include "anim/character.h"
#include "base/rand.h"
#include "camera/camera.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "sound/audio_route.h"
#include "sound/sound.h"

namespace {

// Chooses the effect and volume for the bat and the glove and hands both to
// Audio_PlayRoutedEffect. The contact's choice stays in the routing record's batState, and the
// later call with second set reads it, so the contact has to come first. The glove's choice is
// posted as an event, and those same two words come back when Audio_PlayCatchSound runs with
// replay set. The fielder's distance from the camera feeds the glove's volume.
constexpr u8 EVT_CATCH_SOUND = 60;  // (effect, int(100 x volume)) for the replay
constexpr i32 HALF_CHANCE = (1 << 30) - 1;
constexpr i32 FIFTH_CHANCE = 429496729;  // one fifth of 2^31

f32 Fx() { return Audio_GetLevel(PREGAME_LEVEL_EFFECTS); }

// The contact's sound by its kind: effect, volume (negative: none) and the
// bat state that event 63 plays again.
void ContactSound(u32 kind, i32 r) {
  AudioRoutingState* s = Audio_GetRoutingState();
  // The 0.05 is added after the scaling, so a level of 0 still asks for 0.05. At a level of 0.8,
  // full is 0.85 and soft is 0.73.
  const f32 full = Fx() + 0.05f, soft = 0.85f * Fx() + 0.05f;
  switch (kind) {
    case 0: Audio_PlayRoutedEffect(25, full); s->batState = 0; break;
    case 3: Audio_PlayRoutedEffect(47, soft); s->batState = 1; break;
    case 4: Audio_PlayRoutedEffect(47, soft); s->batState = 2; break;
    case 5: Audio_PlayRoutedEffect(45, soft); s->batState = 3; break;
    case 6: Audio_PlayRoutedEffect(45, soft); s->batState = 4; break;
    case 11:
      Audio_PlayRoutedEffect(45, full);
      // States 5 and 9 fall in the same 5-9 range in Audio_PlayBatSound, so both play effect 45 at
      // full volume later.
      s->batState = r < FIFTH_CHANCE ? 5 : 9;
      break;
    case 12:
      // The negative volume leaves both effects at the volume they start with. State 10 later
      // plays 47 alone, at full.
      Audio_PlayRoutedEffect(47, -1.0f);
      Audio_PlayRoutedEffect(45, -1.0f);
      s->batState = 10;
      break;
    default: break;
  }
}

}  // namespace

i32 Audio_PlayBatSound(const EventMessage* message, i32 second) {
  const i32 r = Lib_Rand();  // drawn before anything is looked at
  const f32 full = Fx() + 0.05f, soft = 0.85f * Fx() + 0.05f;
  // A broken bat overrides both the contact and the second sound, and leaves batState as it was.
  if (Bat_IsBroken(&gGameBats[0])) {
    Audio_PlayRoutedEffect(26, full);
    return 1;
  }
  if (!second) {
    const u32 kind = message->a;
    const bool known = kind == 0 || (kind >= 3 && kind <= 6) || kind == 11 || kind == 12;
    // Kinds 1, 2, 7 to 10 and those above 12 play nothing and keep the earlier batState.
    if (!known) return 0;
    ContactSound(kind, r);
    return 1;
  }
  const u32 state = Audio_GetRoutingState()->batState;
  if (state == 0) {
    Audio_PlayRoutedEffect(25, full);
  } else if (state == 1 || state == 2) {
    Audio_PlayRoutedEffect(47, soft);
  } else if (state == 3 || state == 4) {
    Audio_PlayRoutedEffect(45, soft);
  } else if (state >= 5 && state <= 9) {
    Audio_PlayRoutedEffect(45, full);
  } else if (state == 10) {
    Audio_PlayRoutedEffect(47, full);
  } else {
    return 0;
  }
  return 1;
}

i32 Audio_PlayCatchSound(const EventMessage* message, i32 replay) {
  if (replay) {
    // The volume was recorded before the effects level was applied, so the level at replay time
    // counts: 75 at a level of 0.8 gives 0.05 + 0.75 x 0.8 = 0.65.
    const f32 v = static_cast<f32>(static_cast<i32>(message->b)) / 100.0f;
    Audio_PlayRoutedEffect(static_cast<i32>(message->a), 0.05f + v * Fx());
    return 1;
  }
  const i32 r = Lib_Rand();
  const i32 position = static_cast<i32>(message->a);
  const Player* fielder = FieldingTeam ? Team_GetPlayerAtPosition(FieldingTeam, position) : nullptr;
  const f32 d = Audio_DistanceToFielder(fielder);
  // Without a fielder the distance is 0, which takes the nearest and loudest step.
  f32 v = d < 30.0f ? 0.8f : (d < 200.0f ? 0.75f : 0.6f);
  const f32 speed = std::fabs(gBall.speed);
  i32 effect;
  if (position == 2) {
    v = 0.8f;
    if (speed > 85.0f) {
      effect = r < HALF_CHANCE ? 29 : 30;
    } else {
      effect = r < HALF_CHANCE ? 27 : 28;
    }
  } else if (speed > 30.0f) {
    effect = 12;
  } else {
    effect = r < HALF_CHANCE ? 31 : 32;
  }
  // This comes last so that a slow ball replaces the effect chosen above, for position 2 as well:
  // its 0.8 drops to 0.4.
  if (speed < 5.0f) {
    effect = 33;
    v -= 0.4f;
  }
  Audio_PlayRoutedEffect(effect, 0.05f + v * Fx());
  Event_Post(EVT_CATCH_SOUND, static_cast<u32>(effect), static_cast<u32>(static_cast<i32>(100.0f * v)));
  return 1;
}

f32 Audio_DistanceToFielder(const Player* fielder) {
  if (!fielder || !fielder->character) return 0.0f;
  f32 eye[3];
  GameCam_GetEye(eye);
  const f32* p = fielder->character->position;
  const f32 dx = p[0] - eye[0], dy = p[1] - eye[1], dz = p[2] - eye[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The cast drops the fraction: 87.9 gives 87.
i32 Audio_GetPeakHeight() { return static_cast<i32>(gBallEvents[BALL_EVENT_APEX].point.z); }
