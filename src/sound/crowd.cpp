// The crowd reaction's loops, cheers, excitement and beds, and its start
// and stop with the game.
#include "sound/crowd.h"

#include "base/event.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "league/gstats.h"
#include "play/baserunner.h"
#include "sound/ballpark.h"
#include "sound/crowd_local.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "sound/sound.h"

namespace {

// Plays the crowd's reaction samples, keeps background beds running and works out how excited the
// crowd is. Crowd_PlayLoop picks a sample from the requested strength, raises the boost and starts
// a cheer scaled by the latest bias. Crowd_Update rebuilds that bias from the score, inning, boost
// and runners, then settles a waiting reaction and moves the beds. Crowd_Start opens the beds
// silent and ties each to a cheer record. All of it shares sCrowd, so a cheer uses the bias left
// by the last update.
inline constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
inline constexpr u8 EVT_CHEER_STARTED = 72;
inline constexpr f32 BOOST_MAX = 0.5f;
// A full boost of 0.5 takes about 715 updates to fade out.
inline constexpr f32 BOOST_DECAY = 0.0007f;  // per update
inline constexpr f32 BED_LEVEL_CAP = 5.0f;

// A cheer's envelope: pairs of stage duration (s) and level, ended by a
// duration <= 0. The ballpark's cheers have no stages: a cheer only posts
// its kind.
struct EnvelopeStage {
  f32 duration;
  f32 level;
};
// The zero duration ends the envelope at once, so CheerRecord_Start sets no target or rate.
constexpr EnvelopeStage kNoStages[] = {{0.0f, 0.0f}};
const EnvelopeStage* const kEnvelopes[CROWD_CHEER_KINDS] = {kNoStages, kNoStages, kNoStages, kNoStages, kNoStages,
                                                            kNoStages, kNoStages, kNoStages, kNoStages};

// The beds: effect and the cheer each follows (0 main, 1 kind 5).
struct BedSpec {
  i32 effect;
  i32 cheer;
};
// A bed's place in this table is also its bit in the cheer's beds mask: the main cheer gets bits 0
// and 2 (value 5), kind 5 gets bit 1 (value 2).
constexpr BedSpec kBeds[CROWD_BEDS] = {{40, 0}, {41, 1}, {39, 0}};

// The -1 fields mean none. Zero would not do, because Crowd_PlayLoop takes any voice from 0 up as
// a real one.
CrowdState Fresh() {
  CrowdState s{};
  s.stealRunner = -1;
  s.voice = -1;
  s.sample = -1;
  s.main.kind = -1;
  s.kind5.kind = -1;
  for (CrowdBed& bed : s.beds) bed.voice = -1;
  return s;
}

CrowdState sCrowd = Fresh();

f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

void ReactionEnded(i32 voice) {
  // A voice that has since been replaced may end late; only the current one clears the sample,
  // which lets the same sample start again.
  if (voice == sCrowd.voice) sCrowd.sample = -1;
}

CheerRecord& CheerOf(i32 index) { return index == 1 ? sCrowd.kind5 : sCrowd.main; }

void UpdateBeds() {
  const int paused = HUD_IsGamePaused();
  const f32 crowdLevel = Audio_GetLevel(PREGAME_LEVEL_CROWD);
  for (CrowdBed& bed : sCrowd.beds) {
    if (!bed.active) continue;
    if (paused) {
      bed.level = bed.level - 0.02f > 0.01f ? bed.level - 0.02f : 0.01f;
      continue;
    }
    if (bed.level > BED_LEVEL_CAP) bed.level = BED_LEVEL_CAP;
    const f32 gap = bed.target - bed.level;
    // The band of 0.01 is wider than the step of 0.005, so a bed settles near its target and does
    // not swing around it.
    if (gap >= 0.01f || gap <= -0.01f) {
      bed.level += gap > 0.0f ? 0.005f : -0.005f;
      Sfx_SetVolume(bed.voice, 0, crowdLevel * bed.level);
    }
  }
}

}  // namespace

CrowdState& Crowd_State() { return sCrowd; }
const CrowdState* Crowd_GetState() { return &sCrowd; }
void Crowd_TestReset() { sCrowd = Fresh(); }

bool Crowd_Bottom() { return gGame.half == 1; }
bool Crowd_Duel() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }
// The bases add up: runners on first and third give 0.04, bases loaded 0.06.
f32 Crowd_RunnersTerm() {
  return 0.01f * static_cast<f32>(BaseRunner_IsRunnerOnFirst() != 0) +
         0.02f * static_cast<f32>(BaseRunner_IsRunnerOnSecond() != 0) +
         0.03f * static_cast<f32>(BaseRunner_IsRunnerOnThird() != 0);
}
// Positive when team 1 leads.
i32 Crowd_RunDifference() { return GStats_GetTeamRuns(1) - GStats_GetTeamRuns(0); }
// True from the last scheduled inning on, extra innings included; false without settings.
bool Crowd_Late() { return gGame.settings && gGame.inning >= gGame.settings->word[GAMESETTINGS_WORD_INNINGS]; }

void CheerRecord_Start(CheerRecord* record, i32 kind, f32 intensity) {
  // Asking again for the running kind changes nothing, not even its intensity.
  if (record->kind == kind) return;
  record->kind = static_cast<i8>(kind);
  record->stage = 0;
  record->intensity = intensity;
  const EnvelopeStage* stages = kind >= 0 && kind < CROWD_CHEER_KINDS ? kEnvelopes[kind] : kNoStages;
  if (stages[0].duration > 0.0f) {
    record->duration = stages[0].duration;
    record->target = intensity * stages[0].level;
    record->rate = (record->target - record->level) / record->duration;
  }
}

void Crowd_StartCheer(i32 kind, f32 intensity) {
  // Kind 5 has a record of its own, so it does not replace the main cheer.
  CheerRecord_Start(kind == 5 ? &sCrowd.kind5 : &sCrowd.main, kind, intensity);
  Event_Post(EVT_CHEER_STARTED, static_cast<u32>(static_cast<i32>(sCrowd.main.kind)), 0);
}

void Crowd_PlayLoop(i32 id, f32 x) {
  x = x < 1.0f ? x : 1.0f;
  i32 sample = id;
  f32 volume = x;
  if (id == 36) {
    sample = 44;
    // Below 0.3 the sample still starts, at volume 0, and its cheer with it. From there the volume
    // runs from 0.4 at 0.3 to about 1 at 1.
    volume = x < 0.3f ? 0.0f : 0.4f + 0.857f * (x - 0.3f);
  } else if (id == 34 || id == 35) {
    // The strength picks one of three samples, each with its own volume curve: 0.5 plays 43 at
    // about 0.87, 0.7 plays 42 at about 0.76, and 0.9 plays 34 at 0.81.
    if (x <= 0.61f) {
      sample = 43;
      volume = 0.2f + 0.8f * (x / 0.6f);
    } else if (x <= 0.85f) {
      sample = 42;
      volume = 0.6f + 0.4f * ((x - 0.61f) / 0.23f);
    } else {
      sample = 34;
      volume = 0.9f * x < 1.0f ? 0.9f * x : 1.0f;
    }
  }
  // Raised before the check for the same sample, so repeated requests still excite the crowd. Two
  // requests for sample 34 would add 0.8 but stop at the cap of 0.5.
  sCrowd.boost = Clamp(sCrowd.boost + (sample == 34 ? 0.4f : 0.1f), 0.0f, BOOST_MAX);
  if (sCrowd.sample == sample) return;  // it keeps playing
  const i32 voice = Sfx_Play(sample, 0, ReactionEnded, 1);
  Sfx_SetVolume(voice, 1, Audio_GetLevel(PREGAME_LEVEL_CROWD) * volume);
  sCrowd.voice = voice;
  // If no voice was available the sample is forgotten, so the next request for it tries again.
  sCrowd.sample = voice >= 0 ? sample : -1;
  sCrowd.volume = volume;
  i32 kind = -1;
  switch (sample) {
    case 41: kind = 5; break;
    case 44: kind = 4; break;
    case 34: kind = 1; break;
    case 42: kind = 2; break;
    case 43: kind = 3; break;
    default: break;
  }
  // With a bias of 0.4 the cheer's intensity is 1.4. Samples without a kind start no cheer.
  if (kind >= 0) Crowd_StartCheer(kind, 1.0f + sCrowd.bias);
}

void Crowd_Start() {
  // A repeated start is ignored until Crowd_Stop clears the flag, so the beds are not opened
  // twice.
  if (sCrowd.started) return;
  sCrowd.started = 1;
  Music_StartTrackSet(MUSIC_SET_CROWD, 0);
  Music_SetVolume(Audio_GetLevel(PREGAME_LEVEL_CROWD));
  for (i32 i = 0; i < CROWD_BEDS; ++i) {
    CrowdBed& bed = sCrowd.beds[i];
    if (bed.active) continue;
    bed.voice = Sfx_Play(kBeds[i].effect, 1, nullptr, 1);
    // Beds start silent; UpdateBeds brings them up in small steps as their level moves toward the
    // target.
    Sfx_SetVolume(bed.voice, 0, 0.0f);
    bed.active = 1;
    CheerOf(kBeds[i].cheer).beds |= 1u << i;
  }
}

void Crowd_Stop() {
  sCrowd.started = 0;
  for (i32 i = 0; i < CROWD_BEDS; ++i) {
    sCrowd.beds[i].active = 0;
    CheerOf(kBeds[i].cheer).beds &= ~(1u << i);
  }
}

void Crowd_Update(f32 dt) {
  // The timer, boost and bias all hold still during a pause.
  if (HUD_IsGamePaused()) return;
  i32 column = gGame.inning < 10 ? gGame.inning - 1 : CROWD_EXCITEMENT_COLUMNS - 1;
  if (Crowd_Duel()) column = Duel_GetInningEquivalent() - 1;
  // The clamp keeps the table index valid when the inning, or the duel's equivalent, is 0 or past
  // the last column.
  column = column < 0 ? 0 : (column >= CROWD_EXCITEMENT_COLUMNS ? CROWD_EXCITEMENT_COLUMNS - 1 : column);
  i32 d = Crowd_RunDifference();
  // The lead is limited to the table's rows: -10 is row 0, a tie row 10 and +20 row 30. A tie in
  // the third inning reads row 10, column 2.
  d = d < -10 ? -10 : (d > 20 ? 20 : d);
  f32 bias = kCrowdExcitement[d + 10][column] / 100.0f;
  if (sCrowd.boost > 0.0f) {
    bias += sCrowd.boost;
    sCrowd.boost = Clamp(sCrowd.boost - BOOST_DECAY, 0.0f, BOOST_MAX);
  }
  // A duel takes the entry for no runners. In other games runners count only in the bottom half.
  if (Crowd_Duel()) {
    bias += 0.01f * kCrowdRunnersFactor[0];
  } else if (Crowd_Bottom()) {
    i32 runners = GStats_CountRunnersOnBase();
    runners = runners < 0 ? 0 : (runners > 4 ? 4 : runners);
    bias += 0.01f * kCrowdRunnersFactor[runners];
  }
  sCrowd.bias = bias;
  Crowd_CheckLongFly();
  sCrowd.timer -= dt;
  if (sCrowd.timer < 0.0f && sCrowd.timerArmed) {
    sCrowd.timer = 0.0f;
    // Disarmed before the handler runs, so the reaction settles once and a handler that arms the
    // timer again is not undone.
    sCrowd.timerArmed = 0;
    if (sCrowd.situation == CROWD_SITUATION_FIELDED) {
      Crowd_OnFieldedResolved();
    } else if (sCrowd.situation == CROWD_SITUATION_BALL_HIT) {
      Crowd_OnContactResolved();
    }
  }
  UpdateBeds();
}
