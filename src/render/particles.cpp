// Particles: dust from the ball and from players' feet on the dirt, and the
// sprite emitters of the ballpark's dynamic objects. Simulated in the
// kit's units (centimetres, y up: kit x = game x, kit y = game z, kit z =
// -game y) and drawn as camera-facing sprites through one particle tank
// per emitter.
#include <cmath>
#include <cstring>

#include "anim/character.h"
#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "game/ball.h"
#include "game/onfield.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/scene.h"
#include "resource/resource.h"

namespace {

constexpr f32 kSpinToRadians = 3.14f / 180.0f;  // the spin's own constant, not pi
constexpr f32 kRadiansToDegrees = 57.29578f;    // the tank's rotation channel is in degrees
constexpr f32 kGhostFrame = 0.01667f;

// The registry of live emitters: emptied at each game's initialisation,
// filled by Emitter_Init; never saved.
ParticleEmitter* sRegistry[PARTICLE_REGISTRY_SIZE];
// Entries 0 to sRegistryCount - 1 are kept without gaps, and each emitter holds its own slot
// number in registryIndex.
i32 sRegistryCount = 0;

// The two built-in emitters, made by the set-up step, destroyed at the
// game's release.
ParticleEmitter* sBuiltIn[2] = {nullptr, nullptr};
ParticleEmitterData sBuiltInData[2];
KitTexture* sTexture = nullptr;
// Seconds left before the ball may raise dust again. Particles_Update counts it down and stops it
// at zero.
f32 sDustPause = 0.0f;
// An emitter of -1 means there is no burst to report; the other fields may then still hold old
// values.
ParticleBurst sLastBurst = {-1, 0, 0.0f, 0.0f, 0};

// An event waits here until the next Particles_Update. The character is stored with it because it
// is looked up when the event arrives, not when it is handled.
struct QueuedEvent {
  CharBody* character;
  i32 code;
  u32 a, b;
};
QueuedEvent sQueue[PARTICLE_EVENT_QUEUE];
i32 sQueueCount = 0;
EventListener sListener;

// Emitter seeds: a generator of our own, seeded at start-up (and again by
// Particles_RestartSeeds), so a run's emitters get the same seeds every run.
RandGen sSeeds;
bool sSeedsStarted = false;
// Seeds itself on first use, so an emitter's seed depends on how many emitters were initialised
// before it since the last restart.
RandGen* SeedGenerator() {
  if (!sSeedsStarted) {
    Rand_Construct(&sSeeds, 0x5EED5EEDu);
    sSeedsStarted = true;
  }
  return &sSeeds;
}

// Stretches a draw to both sides of zero: 0.25 becomes -0.5 and 0.75 becomes 0.5.
f32 Signed(RandGen* g) { return 2.0f * Rand_Float(g) - 1.0f; }

// With the registry full the emitter keeps index -1. It can still be spawned into and destroyed,
// but Particles_Update and Particles_Render, which walk the registry, do not reach it.
void Register(ParticleEmitter* e) {
  e->registryIndex = -1;
  if (sRegistryCount >= PARTICLE_REGISTRY_SIZE) return;
  e->registryIndex = sRegistryCount;
  sRegistry[sRegistryCount++] = e;
}

// Fills the hole with the last entry, so the order of the registry can change. The check that the
// slot really holds this emitter makes a stale index, left after Particles_ClearRegistry, do
// nothing.
void Unregister(ParticleEmitter* e) {
  const i32 i = e->registryIndex;
  if (i < 0 || i >= sRegistryCount || sRegistry[i] != e) return;
  ParticleEmitter* last = sRegistry[--sRegistryCount];
  sRegistry[i] = last;
  last->registryIndex = i;
  sRegistry[sRegistryCount] = nullptr;
  // Must come after the last entry gets its new index: when the emitter is itself the last one,
  // that line has just written i back into it.
  e->registryIndex = -1;
}

// Moves a live particle by dt (ghosts only age).
void Advance(const ParticleEmitterData* d, Particle* p, f32 dt) {
  // A ghost does not turn, so its spin field holds the rate at which it ages instead.
  p->age += p->ghost ? dt * p->spin : dt;
  if (p->ghost || p->age > p->life) return;
  // The speed is taken once, before the loop changes the velocity, so all three axes use the same
  // drag factor.
  const f32 s = std::sqrt(p->velocity[0] * p->velocity[0] + p->velocity[1] * p->velocity[1] +
                          p->velocity[2] * p->velocity[2]);
  for (int k = 0; k < 3; ++k) {
    const f32 dv = dt * (d->accel[k] - 0.5f * d->drag * s * p->velocity[k]);
    // Moves by the mean of the old and new velocity. With velocity 10, acceleration -10, no drag
    // and dt 0.1, dv is -1, the particle moves 0.95 and its velocity becomes 9.
    p->position[k] += dt * (p->velocity[k] + 0.5f * dv);
    p->velocity[k] += dv;
  }
}

// The particle taken by the next slot: counted, unless a pre-advance kills
// it at once.
Particle* Commit(ParticleEmitter* e, Particle* p, f32 pre) {
  // A particle that dies in the pre-advance is not counted, so its slot is simply written over by
  // the next spawn.
  if (pre > 0.0f) {
    Advance(e->data, p, pre);
    if (p->age > p->life) return nullptr;
  }
  ++e->liveCount;
  return p;
}

// Turns a game position in feet into kit centimetres, swapping the height axis and negating game
// y. Only the position changes; the emitter keeps its orientation.
void PlaceAt(ParticleEmitter* e, f32 xFeet, f32 yFeet, f32 zFeet) {
  e->matrix.pos = {PARTICLE_CM_PER_FOOT * xFeet, PARTICLE_CM_PER_FOOT * zFeet, -PARTICLE_CM_PER_FOOT * yFeet};
}

// A whole burst at once, each particle aged by the same pre. When the storage fills up, the
// remaining spawns return null and are lost.
void SpawnCount(ParticleEmitter* e, f32 pre) {
  for (i32 i = 0; i < e->data->count; ++i) Emitter_Spawn(e, pre);
}

void Record(i32 emitter, i32 count, f32 x, f32 y) { sLastBurst = {emitter, count, x, y, 0}; }

}  // namespace

// Zero switches most options off: no spread, offset, drag, trail or timed emission. The grid must
// be at least 1, and the colours start as opaque white.
void EmitterData_Init(ParticleEmitterData* d) {
  std::memset(static_cast<void*>(d), 0, sizeof *d);
  d->gridSize = 1;
  for (int k = 0; k < 4; ++k) d->startColour[k] = d->endColour[k] = 255;
}

// The emitter keeps the data pointer and reads it on every spawn, update and draw, so the data
// must outlive it. Storage given by the caller must hold capacity particles and stays the
// caller's. Old contents are wiped without being released, so a live emitter must be destroyed
// before it is initialised again.
void Emitter_Init(ParticleEmitter* e, i32 capacity, const ParticleEmitterData* data, Particle* storage) {
  std::memset(static_cast<void*>(e), 0, sizeof *e);
  if (capacity < 0) capacity = 0;
  e->data = data;
  e->capacity = capacity;
  // Decided once, because the tank's channels are fixed when it is created; Emitter_Draw asks for
  // the rotation channel only when this is set.
  e->spinning = data->spinRandom != 0.0f;
  u32 channels = KIT_PTANK_POSITION | KIT_PTANK_COLOR | KIT_PTANK_SIZE | KIT_PTANK_UV2;
  if (e->spinning) channels |= KIT_PTANK_ROTATION;
  e->tank = capacity > 0 ? Kit_PTankCreate(capacity, channels) : nullptr;
  if (storage) {
    e->particles = storage;
  } else {
    e->particles = capacity > 0 ? new Particle[static_cast<size_t>(capacity)] : nullptr;
    e->ownsStorage = 1;
  }
  Register(e);
  e->frame = Kit_FrameCreate();
  if (e->tank) Kit_AtomicSetFrame(e->tank, e->frame);
  Kit_MatrixIdentity(&e->matrix);
  if (data->texture && e->tank) Kit_PTankSetTexture(e->tank, data->texture);
  // The seed is kept in the emitter so that every later Emitter_Reset starts from the same draws.
  e->seed = Rand_Next(SeedGenerator());
  Emitter_Reset(e);
  e->active = 1;
}

// Releases what the emitter holds but not the emitter structure itself. The pointers are cleared,
// so a second call finds nothing left to release.
void Emitter_Destroy(ParticleEmitter* e) {
  if (!e) return;
  Unregister(e);
  if (e->tank) Kit_PTankDestroy(e->tank);
  if (e->frame) Kit_FrameDestroy(e->frame);
  if (e->ownsStorage) delete[] e->particles;
  e->tank = nullptr;
  e->frame = nullptr;
  e->particles = nullptr;
  e->liveCount = 0;
  e->capacity = 0;
}

// Restarts the generator that all emitters share, so the draws of other emitters after this call
// also follow from this seed. Particles vanish just by the count going to zero; the active flag is
// left alone.
void Emitter_Reset(ParticleEmitter* e) {
  Rand_Seed(&gRandParticle, e->seed);
  e->time = 0.0f;
  e->liveCount = 0;
  e->accumulator = 0.0f;
}

Particle* Emitter_Spawn(ParticleEmitter* e, f32 pre) {
  // A full emitter returns before any draw is taken, so being full changes the random sequence for
  // later particles.
  if (e->liveCount >= e->capacity || !e->particles) return nullptr;
  const ParticleEmitterData* d = e->data;
  RandGen* g = &gRandParticle;
  // The draws, always in this order: spin, the offset, the two spread
  // turns, speed, life.
  const f32 spinDraw = Signed(g);
  f32 x = 0.0f, y = 0.0f;
  if (d->positionRandom != 0.0f) {
    const f32 r = d->positionRandom;
    // At most a few rounds are expected; the cap only guards odd values.
    int tries = 0;
    // Points are drawn in a square and rejected outside the circle of radius r, which spreads them
    // evenly over the disc.
    do {
      x = r * Signed(g);
      y = r * Signed(g);
    } while (x * x + y * y > r * r && ++tries < 64);
  }
  f32 turnRight = 0.0f, turnUp = 0.0f;
  if (d->spread != 0.0f) {
    turnRight = d->spread * Signed(g);
    turnUp = d->spread * Signed(g);
  }
  f32 speed = d->speed;
  // The random part may exceed the base. The ball's dust has 4.572 plus or minus 10.0584, so its
  // speed runs from about -5.49 to 14.63, and a negative speed sends the particle backwards along
  // the emission axis.
  if (d->speedRandom != 0.0f) speed += d->speedRandom * Signed(g);
  f32 life = d->life;
  if (d->lifeRandom != 0.0f) life += d->lifeRandom * Signed(g);
  // Born older than its life (a replay's old burst): never shown, so its
  // place and path are not worked out; its draws were taken all the same,
  // and the particles after it come out as they would.
  if (pre > 0.0f && pre > life) return nullptr;
  // The first slot past the live ones; it does not count as live until Commit accepts it.
  Particle* p = &e->particles[e->liveCount];
  p->age = 0.0f;
  p->ghost = 0;
  p->emitter = e;
  // Base and random part are in degrees per second. For the ball's dust, 20 plus or minus 20 gives
  // 0 to 40 degrees, or 0 to about 0.70 radians per second.
  p->spin = (d->spinBase + d->spinRandom * spinDraw) * kSpinToRadians;
  KitV3 at = e->matrix.pos;
  // The local z is 0, so the disc of offsets lies in the plane of the emitter's right and up axes.
  if (d->positionRandom != 0.0f) at = Kit_MatrixTransformPoint(&e->matrix, KitV3{x, y, 0.0f});
  p->position[0] = at.x;
  p->position[1] = at.y;
  p->position[2] = at.z;
  // The turns are applied to a copy, or the emitter's own direction would drift with each
  // particle.
  KitMatrix m = e->matrix;
  if (d->spread != 0.0f) {
    KitMatrix r;
    KitV3 axis = m.right;
    Kit_MatrixRotation(&r, &axis, turnRight);
    Kit_MatrixMultiply(&m, &m, &r);
    // The second turn uses the up axis as the first turn left it, so the order of the two matters.
    axis = m.up;
    Kit_MatrixRotation(&r, &axis, turnUp);
    Kit_MatrixMultiply(&m, &m, &r);
  }
  p->velocity[0] = m.at.x * speed;
  p->velocity[1] = m.at.y * speed;
  p->velocity[2] = m.at.z * speed;
  p->life = life;
  return Commit(e, p, pre);
}

// Leaves a copy of a particle standing where it was, ageing fast enough to be gone after about
// data->trail frames. The source must be a live particle of an emitter whose trail is not zero,
// since the rate is divided by it.
Particle* Emitter_SpawnGhost(ParticleEmitter* e, const Particle* src, f32 pre) {
  if (e->liveCount >= e->capacity) return nullptr;
  Particle* p = &e->particles[e->liveCount];
  *p = *src;
  // With life 2, age 0.5 and trail 5, the rate is 1.5 / 0.08335, about 18: five frames then use up
  // the remaining 1.5 seconds.
  f32 rate = (p->life - p->age) / (kGhostFrame * static_cast<f32>(e->data->trail));
  // A ghost never ages slower than an ordinary particle. Written as a negation, the test also
  // replaces a rate that is not a number.
  if (!(rate >= 1.0f)) rate = 1.0f;
  p->spin = rate;
  p->ghost = 1;
  return Commit(e, p, pre);
}

void Emitter_Update(ParticleEmitter* e, f32 dt) {
  const ParticleEmitterData* d = e->data;
  const f32 previous = e->time;
  e->time += dt;
  // The live count is read again on each turn, so ghosts appended during the loop are reached and
  // aged in the same update.
  for (i32 i = 0; i < e->liveCount;) {
    Particle* p = &e->particles[i];
    // Done before the particle moves, so the ghost stays at the old position. Ghosts leave no
    // ghosts, or the loop would fill the storage.
    if (d->trail != 0 && !p->ghost) Emitter_SpawnGhost(e, p, 0.0f);
    Advance(d, p, dt);
    // The last live particle takes the dead one's slot, and i stays put because that particle has
    // not been advanced yet.
    if (p->age > p->life) {
      *p = e->particles[--e->liveCount];
      continue;
    }
    ++i;
  }
  // An interval of zero means the emitter emits only when Emitter_Spawn is called from outside, as
  // the built-in ones do.
  if (d->interval == 0.0f || !e->active || d->count <= 0) return;
  f32 a = e->accumulator + dt;
  // With a negative interval emission goes on without end, one particle every life / count
  // seconds: life 2 and count 10 give one each 0.2 seconds, which keeps about ten alive.
  f32 step = d->life / static_cast<f32>(d->count);
  // A positive interval spreads count particles over that time once and then stops until a reset.
  if (d->interval > 0.0f) {
    if (previous > d->interval) return;
    step = d->interval / static_cast<f32>(d->count);
    // Only the time inside the interval counts. With interval 1 and a step from 0.95 to 1.05, 0.05
    // is taken off.
    if (e->time > d->interval) a -= e->time - d->interval;
  }
  // A step that is not positive would never end the emission: nothing is
  // emitted then.
  if (!(step > 0.0f)) return;
  while (a > step) {
    // Nothing dies inside this loop, so once the storage is full it stays full for the rest of the
    // update.
    if (e->liveCount >= e->capacity) {
      // Full: the remaining steps spawn nothing, only the time goes.
      a -= step * std::floor(a / step);
      while (a > step) a -= step;
      break;
    }
    // What is left after the subtraction is the time since this particle was due, so it is born
    // already that old. With step 0.2 and 0.5 saved up, two particles appear, aged 0.3 and 0.1,
    // and 0.1 is carried over.
    a -= step;
    Emitter_Spawn(e, a);
  }
  e->accumulator = a;
}

void Emitter_SpriteOf(const ParticleEmitter* e, const Particle* p, ParticleSprite* out) {
  const ParticleEmitterData* d = e->data;
  // The share of life used up, which drives size, colour and sheet frame alike. A life of zero or
  // less counts as just born and avoids the division.
  const f32 t = p->life <= 0.0f ? 0.0f : p->age / p->life;
  out->size = d->startSize + t * (d->endSize - d->startSize);
  for (int k = 0; k < 4; ++k) {
    const f32 c = static_cast<f32>(d->startColour[k]) +
                  t * (static_cast<f32>(d->endColour[k]) - static_cast<f32>(d->startColour[k]));
    // Clamped first, because converting a float outside the range of u8 is undefined.
    out->colour[k] = static_cast<u8>(c < 0.0f ? 0.0f : c > 255.0f ? 255.0f : c);
  }
  out->rotation = p->ghost ? 0.0f : p->age * p->spin * kRadiansToDegrees;
  const i32 n = d->gridSize;
  if (n >= 2) {
    // With a grid of 4 and t at 0.5 the frame is 8, so row 2, column 0, and the corners come out
    // as 0.25, 0.75 and 0, 0.5.
    i32 frame = static_cast<i32>(t * static_cast<f32>(n * n));
    // t reaches 1 on a particle's last moment: it keeps the sheet's last frame.
    if (frame > n * n - 1) frame = n * n - 1;
    if (frame < 0) frame = 0;
    const i32 row = frame / n;
    const i32 column = frame - n * row;
    const f32 fn = static_cast<f32>(n);
    out->uv[0] = static_cast<f32>(column + 1) / fn;
    out->uv[1] = static_cast<f32>(row + 1) / fn;
    out->uv[2] = static_cast<f32>(column) / fn;
    out->uv[3] = static_cast<f32>(row) / fn;
  } else {
    // The whole texture, with the far corner first as in the grid case.
    out->uv[0] = out->uv[1] = 1.0f;
    out->uv[2] = out->uv[3] = 0.0f;
  }
}

void Emitter_Draw(ParticleEmitter* e) {
  if (!e->tank || e->liveCount <= 0) return;
  u8* pos = nullptr;
  u8* col = nullptr;
  u8* size = nullptr;
  u8* rot = nullptr;
  u8* uv = nullptr;
  i32 ps = 0, cs = 0, ss = 0, rs = 0, us = 0;
  Kit_PTankLockChannel(e->tank, KIT_PTANK_POSITION, reinterpret_cast<void**>(&pos), &ps);
  Kit_PTankLockChannel(e->tank, KIT_PTANK_COLOR, reinterpret_cast<void**>(&col), &cs);
  Kit_PTankLockChannel(e->tank, KIT_PTANK_SIZE, reinterpret_cast<void**>(&size), &ss);
  Kit_PTankLockChannel(e->tank, KIT_PTANK_UV2, reinterpret_cast<void**>(&uv), &us);
  if (e->spinning) Kit_PTankLockChannel(e->tank, KIT_PTANK_ROTATION, reinterpret_cast<void**>(&rot), &rs);
  for (i32 i = 0; i < e->liveCount; ++i) {
    const Particle* p = &e->particles[i];
    ParticleSprite s;
    Emitter_SpriteOf(e, p, &s);
    // Each channel has its own stride, and one that gave no pointer is skipped.
    if (pos) std::memcpy(pos + i * ps, p->position, 12);
    if (col) std::memcpy(col + i * cs, s.colour, 4);
    if (size) {
      const f32 wh[2] = {s.size, s.size};
      std::memcpy(size + i * ss, wh, 8);
    }
    if (rot) std::memcpy(rot + i * rs, &s.rotation, 4);
    if (uv) std::memcpy(uv + i * us, s.uv, 16);
  }
  Kit_PTankUnlock(e->tank);
  // The tank was made for the full capacity, but only the first liveCount entries were written
  // just now.
  Kit_PTankSetActiveCount(e->tank, e->liveCount);
  // The tank's own states: vertex alpha, additive blending, bilinear
  // filtering of its texture.
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 2);
  Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
  Kit_AtomicRender(e->tank);
}

// ---------------------------------------------------------------------------
// The system
// ---------------------------------------------------------------------------

void Particles_LoadTexture() {
  Kit_ImageSetPath("host0:../../common\\TEXTURES\\GENERAL\\");
  Resource_SetCurrentTexDict(Main_GetResources(), RESOURCE_TXD_GAME);
  if (sTexture) Kit_TextureDestroy(sTexture);
  sTexture = Kit_TextureRead("PARTICLE", nullptr);
}

KitTexture* Particles_GetTexture() { return sTexture; }

namespace {

void BuiltInData(ParticleEmitterData* d, i32 k) {
  EmitterData_Init(d);
  const bool ball = k == 0;
  d->count = ball ? 5 : 2;
  d->interval = 0.0f;
  d->life = ball ? 1.5f : 2.0f;
  d->lifeRandom = ball ? 0.5f : 0.8f;
  d->speed = ball ? 4.572f : 10.0584f;
  d->speedRandom = ball ? 10.0584f : 12.192f;
  d->startSize = 15.24f;
  d->endSize = ball ? 30.48f : 97.536f;
  const u8 start[4] = {112, 93, 65, static_cast<u8>(ball ? 100 : 75)};
  const u8 end[4] = {58, 41, 16, 0};
  std::memcpy(d->startColour, start, 4);
  std::memcpy(d->endColour, end, 4);
  d->spread = 75.0f;
  d->spinBase = 20.0f;
  d->spinRandom = ball ? 20.0f : 60.0f;
  // The pointer is copied here, so the texture has to be loaded before the built-in emitters are
  // set up, as Particles_InitStep does.
  d->texture = sTexture;
  d->gridSize = 4;
  d->positionRandom = ball ? 10.0584f : 20.4216f;
}

void BuildBuiltIns() {
  for (i32 k = 0; k < 2; ++k) {
    if (sBuiltIn[k]) Emitter_Destroy(sBuiltIn[k]);
    BuiltInData(&sBuiltInData[k], k);
    // Passed in as outside storage, so Emitter_Destroy will not use delete on memory that came
    // from Mem_Alloc.
    auto* storage = static_cast<Particle*>(
        Mem_Alloc("Particle - Particles", PARTICLE_BUILTIN_CAPACITY * sizeof(Particle), 0));
    sBuiltIn[k] = static_cast<ParticleEmitter*>(Mem_Alloc("Particle - Emitter", sizeof(ParticleEmitter), 0));
    Emitter_Init(sBuiltIn[k], PARTICLE_BUILTIN_CAPACITY, &sBuiltInData[k], storage);
    ParticleEmitter* e = sBuiltIn[k];
    // Set after Emitter_Init, which resets the matrix to identity. The emission axis points up
    // (kit y) and the offset disc lies flat on the ground; PlaceAt replaces the position before
    // each burst.
    e->matrix.right = {1.0f, 0.0f, 0.0f};
    e->matrix.up = {0.0f, 0.0f, 1.0f};
    e->matrix.at = {0.0f, 1.0f, 0.0f};
    e->matrix.pos = {10.0f, 10.0f, 0.0f};
  }
}

void OnEventCallback(const EventMessage* message) { Particles_OnEvent(message); }

}  // namespace

// Does one step and returns the number of the next, or 0 when the set-up is finished.
i32 Particles_InitStep(i32 step) {
  switch (step) {
    case 0:
      Particles_LoadTexture();
      return 1;
    case 1:
      BuildBuiltIns();
      return 2;
    default: {
      u8 codes[18];
      i32 n = 0;
      // Sixteen codes, then the ball's code and the closing zero, fill the 18 bytes exactly;
      // another code needs a larger array.
      for (i32 c = 94; c <= 109; ++c) codes[n++] = static_cast<u8>(c);
      codes[n++] = EVT_BALL_ON_GROUND;
      codes[n] = 0;
      Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
      Event_RegisterListener(&sListener, "Particle", OnEventCallback, codes);
      sQueueCount = 0;
      return 0;
    }
  }
}

void Particles_ClearRegistry() {
  // The emitters themselves are not touched: those of an earlier game may
  // be gone with its memory. A later destroy finds itself no longer listed.
  for (ParticleEmitter*& e : sRegistry) e = nullptr;
  sRegistryCount = 0;
}

// Takes effect at the next Emitter_Init; emitters that already exist keep their seeds.
void Particles_RestartSeeds() { sSeedsStarted = false; }

i32 Particles_OnEvent(const EventMessage* message) {
  // With the queue full the event is dropped, and the return value is the same.
  if (sQueueCount >= PARTICLE_EVENT_QUEUE) return 1;
  CharBody* character = nullptr;
  Game_GetAnimContext(&character);
  sQueue[sQueueCount++] = {character, message->code, message->a, message->b};
  return 1;
}

// Ball events make a burst at the ball, the other listened codes one at a player's bone or
// position. Anything that fails a check is ignored without a trace.
void Particles_HandleEvent(i32 code, u32 a, u32, void* who) {
  auto* character = static_cast<CharBody*>(who);
  if (code == EVT_BALL_ON_GROUND) {
    // Besides the speed, the pause must have run out, so bounces in quick succession give a single
    // burst.
    if (a != 1 || !(gBall.speed > PARTICLE_DUST_MIN_SPEED) || sDustPause > 0.0f || !sBuiltIn[0]) return;
    ParticleEmitter* e = sBuiltIn[0];
    PlaceAt(e, gBall.position.x, gBall.position.y, 0.0f);
    SpawnCount(e, 0.0f);
    Record(0, e->data->count, gBall.position.x, gBall.position.y);
    sDustPause = PARTICLE_DUST_PAUSE;
    return;
  }
  if (code < 94 || code > 109 || !character || !sBuiltIn[1]) return;
  if (character->actionState == 0 || character->kind != PLAYER_KIND_PLAYER) return;
  auto* player = static_cast<Player*>(character->owner);
  if (!player || player->surface != 1) return;
  i32 bone = -1;
  switch (code) {
    case 95: case 102: bone = 6; break;
    case 96: case 98: bone = 20; break;
    case 97: bone = 2; break;
    case 99: bone = 21; break;
    case 101: bone = 7; break;
    case 103: bone = 8; break;
    case 104: bone = 14; break;
    case 105: bone = 15; break;
    case 106: bone = 9; break;
    case 107: bone = 3; break;
    // Codes 94, 100, 108 and 109 end here: their dust rises at the character's own position, and
    // event 86 is not posted.
    default: bone = -1; break;
  }
  f32 point[3] = {character->position[0], character->position[1], character->position[2]};
  if (bone >= 0) {
    Char_GetBonePosition(character, bone, point);
    Event_Post(86, static_cast<u32>(player->fieldSlot), 0);
  }
  ParticleEmitter* e = sBuiltIn[1];
  // The bone gives only the place on the field; the height is set to zero so the dust starts at
  // ground level.
  PlaceAt(e, point[0], point[1], 0.0f);
  Record(1, e->data->count, point[0], point[1]);
  SpawnCount(e, 0.0f);
}

// Events are handled before the emitters move, so a new burst is already aged by dt in the same
// step. The pause a burst sets is likewise shortened by dt at once.
void Particles_Update(f32 dt) {
  const i32 queued = sQueueCount;
  for (i32 i = 0; i < queued; ++i) Particles_HandleEvent(sQueue[i].code, sQueue[i].a, sQueue[i].b, sQueue[i].character);
  sQueueCount = 0;
  for (i32 i = 0; i < sRegistryCount; ++i) Emitter_Update(sRegistry[i], dt);
  sDustPause -= dt;
  if (sDustPause < 0.0f) sDustPause = 0.0f;
}

// Saves the states it changes and puts them back after the last emitter.
void Particles_Render() {
  Particles_NotDrawn();
  KitStateValue zwrite = 1, valpha = 0;
  u32 dither = 0, alphaTest = 0;
  Kit_RenderStateGet(KIT_RS_ZWRITE, &zwrite);
  Kit_RenderStateGet(KIT_RS_VERTEX_ALPHA, &valpha);
  Kit_ConsoleStateGet(KIT_CONSOLE_DITHER, &dither);
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &alphaTest);
  // The sprites leave the depth buffer unwritten, so one does not cut out another drawn behind it
  // later.
  Kit_RenderStateSet(KIT_RS_ZWRITE, 0);
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, 0);
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, 77);
  for (i32 i = 0; i < sRegistryCount; ++i) Emitter_Draw(sRegistry[i]);
  Kit_RenderStateSet(KIT_RS_ZWRITE, zwrite);
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, valpha);
  Kit_ConsoleStateSet(KIT_CONSOLE_DITHER, dither);
  Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, alphaTest);
}

void Particles_NotDrawn() {
  // The last-burst record names the burst of one picture: a picture that is
  // not drawn ends it all the same, or the replay recorder would store the
  // burst again at every step until the next drawn one.
  sLastBurst.emitter = -1;
}

void Particles_StopAll() {
  // Each reset seeds the shared generator again, so the emitter that comes last in the registry
  // decides the draws that follow.
  for (i32 i = 0; i < sRegistryCount; ++i) Emitter_Reset(sRegistry[i]);
  sDustPause = 0.0f;
}

// The emitters go before the texture their tanks use. With the built-in pointers null,
// Particles_HandleEvent and Particles_EmitAt do nothing.
void Particles_Release() {
  for (ParticleEmitter*& e : sBuiltIn) {
    if (e) Emitter_Destroy(e);
    e = nullptr;
  }
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  sQueueCount = 0;
  if (sTexture) Kit_TextureDestroy(sTexture);
  sTexture = nullptr;
}

// Takes a position in game feet and the age the burst should already have. It neither records the
// burst nor starts the dust pause, and a time beyond a particle's life shows nothing of it.
void Particles_EmitAt(i32 k, const f32 p[3], f32 time) {
  if (k < 0 || k > 1 || !sBuiltIn[k]) return;
  ParticleEmitter* e = sBuiltIn[k];
  PlaceAt(e, p[0], p[1], p[2]);
  SpawnCount(e, time);
}

ParticleEmitter* Particles_GetBuiltIn(i32 k) { return k >= 0 && k < 2 ? sBuiltIn[k] : nullptr; }
const ParticleEmitterData* Particles_GetBuiltInData(i32 k) { return k >= 0 && k < 2 ? &sBuiltInData[k] : nullptr; }
i32 Particles_GetRegistryCount() { return sRegistryCount; }
// An index holds only until an emitter is destroyed, since the last entry may then move into
// another slot.
ParticleEmitter* Particles_GetRegistered(i32 index) {
  return index >= 0 && index < sRegistryCount ? sRegistry[index] : nullptr;
}
// Points at the live record, so its contents change with the next burst, and drawing sets its
// emitter to -1.
const ParticleBurst* Particles_GetLastBurst() { return &sLastBurst; }
f32 Particles_GetDustPause() { return sDustPause; }
