// Positional sound: the environment with its listener at the game camera
// and its 24 source records, the four event listeners that start field
// sounds, and the queue of sounds delayed by game time.
#include "sound/audio3d.h"

#include <cmath>

#include "anim/character.h"
#include "base/event.h"
#include "camera/camera.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "sound/audio_listener.h"
#include "sound/sfx.h"

namespace {

constexpr i32 GROUP_B = 0;

// The environment, made on first use. Lives for the program.
Ps2AudioEnv* sEnv = nullptr;

f32 Distance(const Vec3& a, const Vec3& b) {
  const f32 dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A source's sound has ended: its record may be taken again once released.
void OnSourceDone(i32 voice) {
  if (!sEnv) return;
  for (Ps2AudioSrc& s : sEnv->sources)
    if (s.voice == voice) s.voice = -1;
}

Vec3 ToVec(const f32 v[3]) { return Vec3{v[0], v[1], v[2]}; }

// One field sound: a source set up by `setup`, played, then released so
// the record is free again when its sound ends.
template <typename Setup>
void PlaySource(Setup setup) {
  Ps2AudioSrc* src = Audio3d_GetEnv()->CreateSource();
  if (!src) return;
  setup(src);
  Audio3d_GetEnv()->ReleaseSource(src);
}

// The umpire's calls, from near home plate, 4 ft up.
class Audio3dUmp final : public AudioEventListener {
 public:
  Audio3dUmp() : AudioEventListener("Audio3dUmp") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    i32 effect = -1;
    if (m->code == EVT_STRIKE) effect = 54;
    if (m->code == EVT_BALL) effect = 53;
    if (m->code == EVT_BALL_CALL && m->a == 1) effect = 52;
    if (effect >= 0) {
      PlaySource([effect](Ps2AudioSrc* s) {
        s->Play(effect, GROUP_B);
        s->SetPosition(Vec3{0.0f, -3.0f, 4.0f});
        s->SetMinDistance(10.0f);
      });
    }
    return current;
  }
  i32 priority() override { return 0; }
};

// Slow motion's whoosh, once per entry into slow motion.
class Audio3dSlomo final : public AudioEventListener {
 public:
  Audio3dSlomo() : AudioEventListener("Audio3dSlomo") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    if (m->code == EVT_SLOMO_END) playing = 0;
    if (m->code == EVT_SLOMO_START && !playing) {
      PlaySource([](Ps2AudioSrc* s) {
        s->SetMinDistance(1000.0f);
        s->Play(51, GROUP_B);
      });
      playing = 1;
    }
    return current;
  }
  i32 priority() override { return 0; }
  u32 playing = 0;
};

// The ball off the wall.
class Audio3dBall final : public AudioEventListener {
 public:
  Audio3dBall() : AudioEventListener("Audio3dBall") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    if (m->code == EVT_BALL_AT_WALL) {
      PlaySource([](Ps2AudioSrc* s) {
        s->SetPosition(gBall.position);
        s->SetVelocity(gBall.velocity);
        s->SetMinDistance(15.0f);
        s->Play(55, GROUP_B);
      });
    }
    return current;
  }
  i32 priority() override { return 0; }
};

// The pitcher's release, the batter's offer and the bat at contact, from
// the player's body.
class PlayerEventListener final : public AudioEventListener {
 public:
  PlayerEventListener() : AudioEventListener("PlayerEventListener") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    if (m->code == EVT_PLAY_STATE && m->a == 14) AtPlayer(48, FIELDSLOT_PITCHER);
    if (m->code == EVT_BATTER_OFFERS) AtPlayer(23, FIELDSLOT_BATTER);
    if (m->code == EVT_BAT_CONTACT) AtPlayer(46, FIELDSLOT_BATTER);
    return current;
  }
  i32 priority() override { return 0; }

 private:
  static void AtPlayer(i32 effect, i32 slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->character) return;
    const CharBody* body = p->character;
    PlaySource([effect, body](Ps2AudioSrc* s) {
      s->SetPosition(ToVec(body->position));
      s->SetVelocity(ToVec(body->velocity));
      s->SetMinDistance(30.0f);
      s->Play(effect, GROUP_B);
    });
  }
};

struct Module {
  EventListener bus;
  AudioListenerList list;
  bool listReady;
  Audio3dUmp ump;
  Audio3dSlomo slomo;
  Audio3dBall ball;
  PlayerEventListener player;
  struct Delayed {
    i32 effect;
    f32 due;  // game clock, s
  } queue[AUDIO3D_QUEUE];
  i32 queued;
  i32 dropped;
};
Module sModule = {};

// The module's codes, in its registration order (zero-terminated).
constexpr u8 kCodes[] = {45, 2,  4,  26, 24, 29, 10, 27, 28, 21, 39, 23, 37, 22, 3,  34, 35, 38,
                         40, 41, 42, 15, 44, 9,  61, 19, 12, 13, 48, 5,  18, 17, 20, 11, 46, 47,
                         54, 53, 59, 57, 58, 63, 36, 1,  71, 81, 82, 83, 84, 85, 86, 0};
static_assert(sizeof(kCodes) == 51 + 1);

void OnEvent(const EventMessage* m) {
  if (!sModule.listReady) {
    sModule.listReady = true;
    sModule.list.count = 0;
  }
  Audio_AddListener(&sModule.list, &sModule.ump);
  Audio_AddListener(&sModule.list, &sModule.slomo);
  Audio_AddListener(&sModule.list, &sModule.ball);
  Audio_AddListener(&sModule.list, &sModule.player);
  Audio_DispatchToListeners(&sModule.list, m, AudioEventResult{});
}

}  // namespace

void Ps2AudioSrc::SetPosition(const Vec3& p) {
  position = p;
  if (voice >= 0) ApplyGain(Audio3d_Attenuation(this, p));
}

int Ps2AudioSrc::Play(i32 sound, i32 group) {
  voice = Sfx_Play(sound % 256, group, OnSourceDone, 2);
  appliedGain = appliedMaster = -1.0f;
  return voice >= 0 ? 1 : 0;
}

void Ps2AudioSrc::SetVolume(f32 v) {
  Sfx_SetVolume(voice, 0, v);
  appliedGain = v;
  appliedMaster = Sfx_GetMasterVolume();
}

void Ps2AudioSrc::ApplyGain(f32 gain) {
  const f32 master = Sfx_GetMasterVolume();
  if (voice < 0 || (gain == appliedGain && master == appliedMaster)) return;
  SetVolume(gain);
}
void Ps2AudioSrc::SetPitch(f32 f) { Sfx_SetPitch(voice, f); }

void Ps2AudioEnv::Update() {
  f32 eye[3], target[3];
  GameCam_GetEye(eye);
  GameCam_GetTarget(target);
  listener.position = ToVec(eye);
  Vec3 f = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  const f32 len = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
  if (len > 0.0f) listener.forward = Vec3{f.x / len, f.y / len, f.z / len};
  listener.up = Vec3{0.0f, 0.0f, 1.0f};
  // The effects player has equal sides and no play buffers, so only the
  // volume follows the distance (no Doppler pitch, no left/right split).
  for (i32 i = 0; i < handedOut; ++i) {
    Ps2AudioSrc& s = sources[i];
    if (s.voice >= 0) s.ApplyGain(Audio3d_Attenuation(&s, s.position));
  }
}

Ps2AudioSrc* Ps2AudioEnv::CreateSource() {
  Ps2AudioSrc* src = nullptr;
  if (handedOut < AUDIO3D_SOURCES) {
    src = &sources[handedOut++];
  } else {
    for (Ps2AudioSrc& s : sources) {
      if (s.voice == -1 && s.useCount == 0) {
        src = &s;
        break;
      }
    }
  }
  if (!src) return nullptr;
  *src = Ps2AudioSrc{};
  src->env = this;
  src->useCount = 1;
  return src;
}

int Ps2AudioEnv::ReleaseSource(Ps2AudioSrc* source) {
  if (source < sources || source >= sources + AUDIO3D_SOURCES) return 0;
  if (source->useCount > 0) --source->useCount;
  return 1;
}

int Ps2AudioEnv::PlayAt(i32 sound, const Vec3& p, const Vec3& v) {
  Ps2AudioSrc* src = CreateSource();
  if (!src) return 0;
  src->SetPosition(p);
  src->SetVelocity(v);
  src->Play(sound, GROUP_B);
  ReleaseSource(src);
  return 1;
}

Ps2AudioEnv* Audio3d_GetEnv() {
  static Ps2AudioEnv env;
  sEnv = &env;
  return sEnv;
}

f32 Audio3d_Attenuation(const Ps2AudioSrc* source, const Vec3& p) {
  f32 r = Distance(Audio3d_GetEnv()->listener.position, p);
  const f32 minD = source->minDistance;
  if (r < minD) return 1.0f;
  if (r > source->maxDistance) r = source->maxDistance;
  return std::pow(2.0f, -(r - minD) / minD);
}

void Audio3d_Register() {
  Event_RegisterListener(&sModule.bus, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sModule.bus, "Audio", OnEvent, kCodes);
}

void Audio3d_Update() {
  for (i32 i = 0; i < sModule.queued; ++i) {
    if (!(sModule.queue[i].due < gGame.clock)) continue;
    Sfx_Play(sModule.queue[i].effect, GROUP_B, nullptr, 2);
    for (i32 j = i + 1; j < sModule.queued; ++j) sModule.queue[j - 1] = sModule.queue[j];
    --sModule.queued;
    // The entry that moved into this place waits for the next update.
  }
  Audio3d_GetEnv()->Update();
}

void Audio3d_QueueSound(i32 id, f32 delay) {
  if (sModule.queued >= AUDIO3D_QUEUE) {
    for (i32 j = 1; j < sModule.queued; ++j) sModule.queue[j - 1] = sModule.queue[j];
    --sModule.queued;
    ++sModule.dropped;
  }
  sModule.queue[sModule.queued++] = {id, gGame.clock + delay};
}

i32 Audio3d_GetDroppedCount() { return sModule.dropped; }

void Audio3d_TestReset() {
  Event_RegisterListener(&sModule.bus, nullptr, nullptr, nullptr);
  sModule.listReady = false;
  sModule.list.count = 0;
  sModule.slomo.playing = 0;
  sModule.queued = 0;
  sModule.dropped = 0;
  *Audio3d_GetEnv() = Ps2AudioEnv{};
}
