// The ballpark's dynamic objects: scenery models playing a key-frame
// animation, models whose textures flip through frames and particle
// emitters, built from the ballpark's profile ("%s%c_DO.ini"), run in
// their play modes and started and stopped by the game's cut-scenes.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/event.h"
#include "base/ini.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/databody.h"
#include "render/scene.h"
#include "resource/resource.h"

namespace {

// Kit units per foot: the profile's lengths and speeds are in feet.
constexpr f32 kFeet = 30.48f;
// The square of 30.48, which divides the profile's drag coefficient.
constexpr f32 kDragScale = 929.0304f;
constexpr u8 kCutsceneHomeRun = 57;

// The object list and the main object: built at each ballpark load, their
// memory in the game heap until the phase mark is popped; never saved.
DynamicObj* sList[DYNOBJ_MAX];
// Entries 0 to sCount - 1 are in use, and a null follows them unless the list is full.
i32 sCount = 0;
DynamicObj sMain;
// The update clock: persists across games.
f32 sAccumulator = 0.0f;
// Counts calls of DynamicObj_UpdateAll, which updates the objects on every second one.
u32 sToggle = 0;
// The cut-scene kind last acted on, kept so that the end event can tell whether a home run scene
// is ending.
u8 sRememberedKind = 0;
bool sOrthoDone = false;
EventListener sListener;

// A profile word and its number; names are compared exactly, including case.
struct NamedValue {
  const char* name;
  u32 value;
};

constexpr NamedValue kModes[] = {
    {"Looping", DYNOBJ_MODE_LOOPING},
    {"BackAndForth", DYNOBJ_MODE_BACK_AND_FORTH},
    {"Triggered", DYNOBJ_MODE_TRIGGERED},
    {"TriggeredBackAndForth", DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH},
    {"TriggeredLoopingForDuration", DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION},
    {"TriggeredBackAndForthForDuration", DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION},
    {"TriggerIncrementOne", DYNOBJ_MODE_INCREMENT_ONE},
    {"TriggerDecrementOne", DYNOBJ_MODE_DECREMENT_ONE},
};

// NoResetOnCompletion is written among the trigger events but is an option: it sits in the same
// mask and keeps an animation's time when the object stops.
constexpr NamedValue kEvents[] = {
    {"BeginGame", 0x1},          {"TopOfInning", 0x2},        {"BottomOfInning", 0x4},
    {"SeventhInning", 0x8},      {"HomeBaseHit", 0x10},       {"VisitorBaseHit", 0x20},
    {"HomeHomeRun", 0x40},       {"VisitorHomeRun", 0x80},    {"HomeWinGame", 0x100},
    {"VisitorWinGame", 0x200},   {"BallIncrement", 0x1000},   {"StrikeIncrement", 0x2000},
    {"NewBatter", 0x8000},       {"HomeRunIncrement", 0x10000}, {"VisitorRunIncrement", 0x20000},
    {"Error", DYNOBJ_EVENT_ERROR}, {"NoResetOnCompletion", DYNOBJ_NO_RESET_ON_COMPLETION},
};

// Modes each part takes (bit n: mode n).
constexpr u32 kHAnimModes = 0x7E;     // 1-6
constexpr u32 kTexAnimModes = 0x1EE;  // 1, 2, 3, 5, 6, 7, 8
constexpr u32 kParticleModes = 0x2A;  // 1, 3, 5

// Zeroed memory is relied on: a new object has no parts, is not running, and its parts have mode 0
// and an empty mask.
template <typename T>
T* Alloc(const char* tag) {
  auto* p = static_cast<T*>(Mem_Alloc(tag, sizeof(T), 0));
  std::memset(static_cast<void*>(p), 0, sizeof(T));
  return p;
}

// The loaders' names live in local buffers, so the parts keep copies that outlast the load.
char* CopyText(const char* text) {
  const u32 n = static_cast<u32>(std::strlen(text)) + 1;
  auto* out = static_cast<char*>(Mem_Alloc("dynamic objects", n, 0));
  std::memcpy(out, text, n);
  return out;
}

// The last argument chooses what is searched for: false finds a model, true an animation. An empty
// name finds nothing.
KitClump* FindModel(const char* name) {
  return name[0] ? static_cast<KitClump*>(Resource_FindDynamicObjectOfKind(Main_GetResources(), name, false)) : nullptr;
}
KitAnimation* FindAnimation(const char* name) {
  return name[0] ? static_cast<KitAnimation*>(Resource_FindDynamicObjectOfKind(Main_GetResources(), name, true))
                 : nullptr;
}

KitAtomic* ClearLit(KitAtomic* atomic, void*) {
  Model_ClearGeometryLit(atomic);
  return atomic;
}

void ClearModelLit(KitClump* model) {
  if (model) Kit_ClumpForAllAtomics(model, ClearLit, nullptr);
}

// The text up to its first '.'.
void CutAtDot(char* text) {
  if (char* dot = std::strchr(text, '.')) *dot = '\0';
}

// Does not check for room: the profile loop tests sCount before each section, and a section adds
// at most one object.
DynamicObj* NewObject() {
  auto* o = Alloc<DynamicObj>("dynamic objects");
  sList[sCount++] = o;
  if (sCount < DYNOBJ_MAX) sList[sCount] = nullptr;
  return o;
}

// Reads the section's "TriggerEvent%02d" keys until the first empty one:
// each adds its bit, and a change of the mask stops the object (so a
// triggered object waits for its event).
u32 ReadTriggers(const IniFile* ini, const char* section, DynamicObj* o) {
  // An unknown or repeated name leaves the mask unchanged and so does not stop the object.
  // HomeHomeRun then NewBatter gives 0x40 | 0x8000 = 0x8040. The caller stores the mask only
  // afterwards, so the stops made here do not yet see this list's NoResetOnCompletion. The run
  // flag belongs to the whole object, so a trigger on one part also halts the others.
  u32 mask = 0;
  for (int n = 0; n < 100; ++n) {
    char key[32];
    char value[INI_NAME_SIZE];
    std::snprintf(key, sizeof key, "TriggerEvent%02d", n);
    Ini_GetString(ini, section, key, "", value, sizeof value);
    if (!value[0]) break;
    const u32 next = DynamicObj_ParseTriggerEvent(mask, value);
    if (next != mask) DynamicObj_Stop(o);
    mask = next;
  }
  return mask;
}

// Always makes a new object, even if the model is already listed. It is started at once and stays
// running only if no trigger is read at the end.
void LoadHAnim(const IniFile* ini, const char* section) {
  DynamicObj* o = NewObject();
  o->kind = DYNOBJ_KIND_HANIM;
  o->hanim = Alloc<DynamicObjHAnim>("dynamic objects");
  DynamicObj_Reset(o);
  DynamicObj_Start(o);
  char dff[INI_NAME_SIZE];
  char anm[INI_NAME_SIZE];
  char mode[INI_NAME_SIZE];
  Ini_GetString(ini, section, "DFFName", "", dff, sizeof dff);
  Ini_GetString(ini, section, "ANMName", "", anm, sizeof anm);
  o->hanim->modelName = CopyText(dff);
  o->hanim->animName = CopyText(anm);
  o->model = FindModel(dff);
  ClearModelLit(o->model);
  // The controller exists even when the model or the animation is not found; it is then left
  // unbound, and UpdateHAnim skips it.
  HAnimCtrl* c = HAnimCtrl_Create(nullptr);
  c->model = o->model;
  c->animation = FindAnimation(anm);
  if (c->model && c->animation) HAnimCtrl_Bind(c);
  o->hanim->ctrl = c;
  c->speed = Ini_GetFloat(ini, section, "HAnimSpeed", 1.0f);
  Ini_GetString(ini, section, "TriggerType", "", mode, sizeof mode);
  DynamicObj_SetMode(o, DYNOBJ_KIND_HANIM, mode);
  f32 duration = 0.5f * Ini_GetFloat(ini, section, "UpdateDuration", 0.0f);
  const f32 len = HAnimCtrl_GetLength(c);
  // Cut down to whole animation lengths. An UpdateDuration of 10 is halved to 5, and with a length
  // of 2 becomes floor(2.5) * 2 = 4. Under one length it becomes 0. The test also avoids a
  // division by zero.
  if (len > 0.0f) duration = std::floor(duration / len) * len;
  o->hanim->duration = duration;
  o->hanim->mask = ReadTriggers(ini, section, o);
}

void LoadTexAnim(const IniFile* ini, const char* section) {
  char dff[INI_NAME_SIZE];
  Ini_GetString(ini, section, "DFFName", "", dff, sizeof dff);
  // A texture animation joins an object that already carries the same model name, so one object
  // can hold several parts.
  DynamicObj* o = DynamicObj_FindByModelName(dff);
  if (o) {
    // A second texture-animation section on one model replaces the first:
    // the first's sequences go now, or their textures would outlive them.
    if (DynamicObjTexAnim* old = o->texanim)
      for (u32 i = 0; i < old->count; ++i)
        if (old->sequences[i]) TexAnimSeq_Destroy(old->sequences[i]);
    o->texanim = Alloc<DynamicObjTexAnim>("dynamic objects");
    o->kind |= DYNOBJ_KIND_TEXANIM;
    o->texanim->drawsModel = 0;
    DynamicObj_Reset(o);
    DynamicObj_Start(o);
  } else {
    o = NewObject();
    o->kind = DYNOBJ_KIND_TEXANIM;
    o->texanim = Alloc<DynamicObjTexAnim>("dynamic objects");
    o->texanim->drawsModel = 1;
    o->model = FindModel(dff);
    ClearModelLit(o->model);
  }
  DynamicObjTexAnim* p = o->texanim;
  p->modelName = CopyText(dff);
  i32 count = Ini_GetInt(ini, section, "NumSequences", 0);
  if (count < 0) count = 0;
  if (count > DYNOBJ_MAX_SEQUENCES) {
    Sys_Printf("DynamicObj: %s asks %d sequences, %d kept\n", section, count, DYNOBJ_MAX_SEQUENCES);
    count = DYNOBJ_MAX_SEQUENCES;
  }
  // The extra 4 bytes keep the request above zero when there are no sequences.
  p->sequences = static_cast<TexAnimSeq**>(Mem_Alloc("dynamic objects", static_cast<u32>(count) * sizeof(TexAnimSeq*) + 4, 0));
  p->count = 0;
  for (i32 s = 0; s < count; ++s) {
    TexAnimSeq* seq = TexAnimSeq_Create(nullptr);
    p->sequences[s] = seq;
    // count grows with each slot filled, because ReadTriggers can stop the object during the load
    // and the reset then walks the sequences up to count. The slots beyond are not set yet.
    p->count = static_cast<u32>(s) + 1;
    char key[32];
    char list[INI_NAME_SIZE];
    std::snprintf(key, sizeof key, "TextureList%02d", s);
    Ini_GetString(ini, section, key, "", list, sizeof list);
    // The first missing list ends the section; the sequence just created stays counted, without
    // frames.
    if (!list[0]) break;
    i32 frames = Ini_GetInt(ini, list, "NumFrames", 0);
    if (frames < 0) frames = 0;
    if (frames > static_cast<i32>(TEXANIMSEQ_MAX_FRAMES)) frames = static_cast<i32>(TEXANIMSEQ_MAX_FRAMES);
    TexAnimSeq_SetFrameCount(seq, static_cast<u32>(frames));
    // The sequence's time moves 60 units a second at speed 1, or 30 at speed 0.5.
    seq->anim.rate = 60.0f * Ini_GetFloat(ini, list, "TexAnimSpeed", 1.0f);
    char mode[INI_NAME_SIZE];
    Ini_GetString(ini, list, "TriggerType", "", mode, sizeof mode);
    // Mode, mask and duration belong to the part and not to the sequence, so the last list to set
    // them decides for all its sequences.
    DynamicObj_SetMode(o, DYNOBJ_KIND_TEXANIM, mode);
    TexAnimSeq_SetTime(seq, 0.0f);
    // Cleared before the triggers are read: a NoResetOnCompletion left by the previous list would
    // otherwise keep the stops below from rewinding.
    p->mask = 0;
    p->elapsed = 0.0f;
    p->duration = 0.5f * Ini_GetFloat(ini, list, "UpdateDuration", 0.0f);
    for (i32 k = 0; k < frames; ++k) {
      char fkey[32];
      char name[INI_NAME_SIZE];
      std::snprintf(fkey, sizeof fkey, "Texture%03d", k);
      Ini_GetString(ini, list, fkey, "", name, sizeof name);
      CutAtDot(name);
      // A missing name leaves its frame unset, and later frames keep their own numbers.
      if (name[0]) TexAnimSeq_SetFrame(seq, name, static_cast<u32>(k));
    }
    p->framesSet = 1;
    if (o->model) TexAnimSeq_BindModel(seq, o->model);
    p->mask = ReadTriggers(ini, list, o);
  }
}

void LoadParticle(const IniFile* ini, const char* section) {
  Sys_Printf("DynamicObj(%d): System heap free %dKB,game heap free %dKB\n", 1129, 0,
             static_cast<i32>(Mem_PoolGetFreeSize(Mem_GetCurrentPool()) / 1024));
  char dff[INI_NAME_SIZE];
  Ini_GetString(ini, section, "DFFName", "", dff, sizeof dff);
  DynamicObj* o = nullptr;
  if (!dff[0]) {
    // A section without a model gets a name made from its own, cut to 200 characters. It is not
    // looked up, so such a section always makes a new object.
    std::snprintf(dff, sizeof dff, "%.200s.dff", section);
  } else {
    o = DynamicObj_FindByModelName(dff);
  }
  if (!o) o = NewObject();
  // A second particle section on one model replaces the first: the first's
  // emitter goes now, or it would stay registered.
  if (DynamicObjParticle* old = o->particle; old && old->emitter) Emitter_Destroy(old->emitter);
  o->particle = Alloc<DynamicObjParticle>("dynamic objects");
  o->kind |= DYNOBJ_KIND_PARTICLE;
  DynamicObjParticle* p = o->particle;
  p->data = static_cast<ParticleEmitterData*>(Mem_Alloc("DO - EmitterData", sizeof(ParticleEmitterData), 0));
  EmitterData_Init(p->data);
  ParticleEmitterData* d = p->data;
  char tex[INI_NAME_SIZE];
  Ini_GetString(ini, section, "TextureName", "", tex, sizeof tex);
  CutAtDot(tex);
  if (KitTexDictionary* dict = Kit_TexDictGetCurrent(); dict && tex[0]) d->texture = Kit_TexDictFindTexture(dict, tex);
  p->modelName = CopyText(dff);
  p->textureName = CopyText(tex);
  char text[INI_NAME_SIZE];
  Ini_GetString(ini, section, "ParticleType", "", text, sizeof text);
  // Only this type gets an emitter. For other types p->emitter stays null, which is why its users
  // test it first.
  if (std::strcmp(text, "Sprite") == 0) {
    auto f = [&](const char* key) { return Ini_GetFloat(ini, section, key, 0.0f); };
    const f32 life = f("ParticleLifeSpan");
    const f32 lifeRandom = f("ParticleLifeSpanRandomness");
    const f32 rate = f("EmissionRate");
    Ini_GetString(ini, section, "ReleaseType", "", text, sizeof text);
    f32 count;
    if (std::strcmp(text, "Continuous") == 0) {
      // The negative interval marks continuous emission for UpdateParticle. The count is the
      // number alive at once: a rate of 20 with life 2 and randomness 0.5 gives 50.
      d->interval = -1.0f;
      count = rate * (life + lifeRandom);
    } else {
      // In burst mode the rate itself is the count.
      d->interval = 0.1f;
      count = rate;
    }
    // Held before the conversion: a count beyond the capacity cap only fills
    // the tank.
    if (!(count >= 0.0f)) count = 0.0f;
    if (count > 1.0e6f) count = 1.0e6f;
    d->count = static_cast<i32>(count);
    Ini_GetString(ini, section, "DirectionType", "", text, sizeof text);
    if (std::strcmp(text, "Omni") == 0) d->spread = 180.0f;
    d->speed = kFeet * f("ParticleSpeed");
    d->speedRandom = kFeet * f("ParticleSpeedRandomness");
    d->startSize = kFeet * f("ParticleInitialSize");
    d->endSize = kFeet * f("ParticleFinalSize");
    d->life = life;
    d->lifeRandom = lifeRandom;
    // Halved because DynamicObj_UpdateAll passes half of the elapsed time; a start time of 4 is
    // stored as 2 and reached after 4 seconds.
    p->startDelay = 0.5f * f("ParticleEmitterStartTime");
    if (Ini_GetInt(ini, section, "ParticleEmitterStartTimeRandomness", 0) == 1)
      p->startDelay *= Game_RandomFloat("DynamicObj", 3461);
    Ini_GetString(ini, section, "ParticleFadeType", "", text, sizeof text);
    // Both fade types end with the fourth colour component at 0; no difference between them is
    // kept.
    if (std::strcmp(text, "Linear") == 0 || std::strcmp(text, "Parabolic") == 0) d->endColour[3] = 0;
    // Acceleration and gravity are added, then moved from the game's axes to the kit's: game z
    // goes to index 1 and game y, negated, to index 2. A gravity of -32 along z alone gives
    // -975.36 at index 1.
    d->accel[0] = kFeet * (f("ParticleAccelerationX") + f("ParticleGravityX"));
    d->accel[1] = kFeet * (f("ParticleAccelerationZ") + f("ParticleGravityZ"));
    d->accel[2] = -kFeet * (f("ParticleAccelerationY") + f("ParticleGravityY"));
    d->drag = f("ParticleDragCoefficient") / kDragScale;
    p->duration = f("UpdateDuration");
    d->trail = 4;
    d->positionRandom = kFeet * f("PositionRandom");
    // Room for five times the count: 30 gives 150 particles. Larger counts are held to
    // DYNOBJ_MAX_PARTICLES.
    i32 capacity = d->count > DYNOBJ_MAX_PARTICLES / 5 ? DYNOBJ_MAX_PARTICLES : d->count * 5;
    if (d->count > DYNOBJ_MAX_PARTICLES / 5)
      Sys_Printf("DynamicObj: %s asks %d particles a burst, capacity held to %d\n", section, d->count,
                 DYNOBJ_MAX_PARTICLES);
    p->emitter = static_cast<ParticleEmitter*>(Mem_Alloc("DO - Emitter", sizeof(ParticleEmitter), 0));
    auto* storage = capacity > 0 ? static_cast<Particle*>(Mem_Alloc("DO - Particles", static_cast<u32>(capacity) *
                                                                                            sizeof(Particle), 0))
                                 : nullptr;
    Emitter_Init(p->emitter, capacity, d, storage);
    KitMatrix& m = p->emitter->matrix;
    Kit_MatrixIdentity(&m);
    const struct {
      KitV3 axis;
      f32 degrees;
    } turns[3] = {{{1, 0, 0}, f("DirectionX")}, {{0, 1, 0}, f("DirectionZ")}, {{0, 0, 1}, -f("DirectionY")}};
    // The turns are combined in this order, about the kit's x, y and z axes. The profile's Z angle
    // drives kit y and its Y angle, negated, kit z.
    for (const auto& t : turns) {
      KitMatrix r;
      Kit_MatrixRotation(&r, &t.axis, t.degrees);
      Kit_MatrixMultiply(&m, &m, &r);
    }
    // Written after the turns, so they do not rotate the position.
    m.pos = {kFeet * f("PositionX"), kFeet * f("PositionZ"), -kFeet * f("PositionY")};
  }
  Ini_GetString(ini, section, "TriggerType", "", text, sizeof text);
  DynamicObj_SetMode(o, DYNOBJ_KIND_PARTICLE, text);
  p->mask = 0;
  p->mask = ReadTriggers(ini, section, o);
}

// ---- Updates ----

void UpdateHAnim(DynamicObj* o, f32 dt) {
  DynamicObjHAnim* h = o->hanim;
  HAnimCtrl* c = h->ctrl;
  // An entry without its animation is never bound and never advances.
  if (!c || !c->hierarchy) return;
  const f32 len = HAnimCtrl_GetLength(c);
  // Also keeps the divisions and wraps below from working with a length of zero.
  if (!(len > 0.0f)) return;
  // Signed: the back-and-forth modes run backwards by negating the speed.
  const f32 step = dt * c->speed;
  const f32 t = c->time + step;
  switch (h->mode) {
    case DYNOBJ_MODE_TRIGGERED:
      if (t > len) {
        DynamicObj_Stop(o);
        // Set after the stop, whose reset may already have moved the time. With a length of 2, t =
        // 2.01 ends the run at 0, or holds it at 2 with NoResetOnCompletion.
        HAnimCtrl_SetTime(c, (h->mask & DYNOBJ_NO_RESET_ON_COMPLETION) ? len : 0.0f);
      } else {
        HAnimCtrl_Advance(c, step);
      }
      break;
    case DYNOBJ_MODE_LOOPING:
    case DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION: {
      bool wrapped = false;
      if (t > len) {
        // The overshoot is kept so that the loop does not lose time: with length 2, t = 2.01
        // continues at 0.01.
        HAnimCtrl_SetTime(c, t - len);
        wrapped = true;
      } else if (t < 0.0f) {
        HAnimCtrl_SetTime(c, 0.0f);
      } else {
        HAnimCtrl_Advance(c, step);
      }
      if (h->mode == DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION) {
        h->elapsed += dt * c->speed;
        // The duration is acted on only at a wrap, so the last cycle is played to its end.
        if (h->elapsed >= h->duration && wrapped) {
          DynamicObj_Stop(o);
          HAnimCtrl_SetTime(c, 0.0f);
          h->elapsed = 0.0f;
        }
      }
      break;
    }
    case DYNOBJ_MODE_BACK_AND_FORTH:
    case DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH:
    case DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION: {
      const f32 old = c->time;
      bool bounceEnd = false;
      if (t < 0.0f) {
        // This mode makes one trip to the end and back, and stops when it passes the start.
        if (h->mode == DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH) {
          DynamicObj_Stop(o);
          HAnimCtrl_SetTime(c, 0.0f);
          h->elapsed = 0.0f;
        } else {
          // The time is mirrored at the start: -0.05 becomes 0.05.
          HAnimCtrl_SetTime(c, -t);
        }
        // Applies to the stopping case as well, so the next trigger plays forwards again.
        c->speed = -c->speed;
      } else if (t > len) {
        // Mirrored at the end: with length 2, t = 2.05 becomes 1.95 and runs back from there.
        HAnimCtrl_SetTime(c, 2.0f * len - t);
        c->speed = -c->speed;
        bounceEnd = true;
      } else {
        HAnimCtrl_Advance(c, step);
      }
      if (h->mode == DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION) {
        h->elapsed += bounceEnd ? c->time - old : step;
        if (h->elapsed >= h->duration) {
          DynamicObj_Stop(o);
          HAnimCtrl_SetTime(c, 0.0f);
          if (static_cast<i32>(h->duration / len) % 2 != 0) c->speed = -c->speed;
          h->elapsed = 0.0f;
        }
      }
      break;
    }
    default:
      break;
  }
}

void UpdateTexAnim(DynamicObj* o, f32 dt) {
  DynamicObjTexAnim* p = o->texanim;
  for (u32 i = 0; i < p->count; ++i) {
    TexAnimSeq* seq = p->sequences[i];
    if (!seq) continue;
    const f32 t = seq->anim.time + dt * seq->anim.rate;
    const f32 len = seq->anim.duration;
    // Set first without regard to the ends; the cases below correct it where the time has passed
    // one.
    TexAnimSeq_SetTime(seq, t);
    p->elapsed += dt;
    if (p->mode == DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION) p->elapsed += dt;
    switch (p->mode) {
      case DYNOBJ_MODE_LOOPING:
      case DYNOBJ_MODE_TRIGGERED:
      case DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION:
        // Reaching the length exactly counts as the end, unlike UpdateHAnim, where the time must
        // exceed it.
        if (!(t < len)) {
          if (p->mode == DYNOBJ_MODE_TRIGGERED) {
            DynamicObj_Stop(o);
            // Follows the stop, whose reset may have rewound the sequences; with
            // NoResetOnCompletion this one is held at its end.
            TexAnimSeq_SetTime(seq, (p->mask & DYNOBJ_NO_RESET_ON_COMPLETION) ? len : 0.0f);
            p->elapsed = 0.0f;
            // The stop has halted the whole object, so the remaining sequences must not advance in
            // this step.
            return;
          }
          TexAnimSeq_SetTime(seq, t - len);
        }
        if (p->mode == DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION && p->elapsed >= p->duration) {
          DynamicObj_Stop(o);
          TexAnimSeq_SetTime(seq, 0.0f);
          p->elapsed = 0.0f;
          return;
        }
        break;
      case DYNOBJ_MODE_BACK_AND_FORTH:
      case DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION:
        if (t >= len) {
          // Mirrored at the end as in UpdateHAnim, and the sign of the rate carries the direction
          // to the next step.
          TexAnimSeq_SetTime(seq, 2.0f * len - t);
          seq->anim.rate = -seq->anim.rate;
        } else if (t < 0.0f) {
          TexAnimSeq_SetTime(seq, -t);
          seq->anim.rate = -seq->anim.rate;
        }
        // An object that also has particles is not stopped here, as that would reset its emitter
        // too; UpdateParticle decides its end.
        if (p->mode == DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION && p->elapsed >= p->duration &&
            !(o->kind & DYNOBJ_KIND_PARTICLE)) {
          DynamicObj_Stop(o);
          TexAnimSeq_SetTime(seq, 0.0f);
          seq->anim.rate = -seq->anim.rate;
          p->elapsed = 0.0f;
          return;
        }
        break;
      default:  // 0, 7, 8: the time only advances; past the end the last frame stays
        break;
    }
  }
}

void UpdateParticle(DynamicObj* o, f32 dt) {
  DynamicObjParticle* p = o->particle;
  // Particle clocks stand still during this replay mode and while the object is stopped.
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_INSTANTREPLAY2 || !DynamicObj_IsRunning(o)) return;
  p->runningTime += dt;
  ParticleEmitter* e = p->emitter;
  if (!e) return;
  const ParticleEmitterData* d = p->data;
  // The latest time at which a particle emitted right at the start delay can still be alive: delay
  // 1, life 2 and randomness 0.5 give 3.5.
  const f32 windowEnd = p->startDelay + d->life + d->lifeRandom;
  const bool timed = p->mode == DYNOBJ_MODE_TRIGGERED || p->mode == DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION;
  if (timed) p->modeTime += dt;
  // Bursts, with an interval of zero or more, run in windows; continuous emitters skip this branch
  // and know only the duration limit below.
  if (d->interval >= 0.0f) {
    if (p->mode == DYNOBJ_MODE_LOOPING) {
      e->active = p->runningTime >= p->startDelay;
      // The next round starts only after the window has passed and the last particle is gone.
      if (e->liveCount == 0 && p->runningTime > windowEnd) {
        p->runningTime = 0.0f;
        e->time = 0.0f;
      }
    } else if (timed) {
      const bool inWindow = p->runningTime >= p->startDelay && p->runningTime < windowEnd;
      e->active = inWindow;
      const bool passed = p->runningTime >= windowEnd;
      // Waits for the last particle to go, because the stop resets the emitter. A triggered burst
      // ends after one window; the timed loop ends once modeTime reaches the duration.
      if (e->liveCount == 0 && ((p->mode == DYNOBJ_MODE_TRIGGERED && passed) ||
                                (p->mode == DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION && p->modeTime >= p->duration))) {
        e->active = 0;
        p->runningTime = 0.0f;
        DynamicObj_Stop(o);
      } else if (p->mode == DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION && passed && e->liveCount == 0) {
        // Starts another window while modeTime runs on, so the duration covers all the rounds
        // together.
        p->runningTime = 0.0f;
        e->time = 0.0f;
      }
    }
  } else if (timed && p->modeTime > p->duration) {
    // A continuous emitter stops as soon as its duration is over, without waiting for live
    // particles. In looping mode it has no time limit here.
    e->active = 0;
    DynamicObj_Stop(o);
  }
}

void RenderObject(DynamicObj* o, u32 flags) {
  if (!o->model) return;
  if (KitFrame* f = Kit_ClumpGetFrame(o->model)) {
    if (!sOrthoDone) {
      Kit_FrameOrthoNormalize(f);
      sOrthoDone = true;
    }
    // Done even when nothing is drawn, so a call without bit 0 of flags still updates what hangs
    // on the frame.
    Kit_FrameUpdateObjects(f);
  }
  // An animated model is drawn once for the object, however many parts share it. An object with
  // only particles draws no model here.
  const bool draws = o->hanim || (o->texanim && o->texanim->drawsModel);
  if ((flags & 1) && draws) Kit_ClumpRender(o->model);
}

void OnEventCallback(const EventMessage* message) { DynamicObj_OnEvent(message); }

void FireAll(u32 bits) {
  for (i32 i = 0; i < sCount && sList[i]; ++i) DynamicObj_Fire(sList[i], bits);
}

}  // namespace

// ---- Object operations ----

void DynamicObj_Start(DynamicObj* o) {
  // Starting does not rewind: the parts go on from their present times.
  o->runFlags &= ~4u;
  o->runFlags |= 1u;
}

// The run flag is shared by all parts, so whichever part ends first stops and resets the others
// too.
void DynamicObj_Stop(DynamicObj* o) {
  o->runFlags &= ~1u;
  DynamicObj_Reset(o);
}

i32 DynamicObj_IsRunning(const DynamicObj* o) { return (o->runFlags & 1u) != 0; }

void DynamicObj_Reset(DynamicObj* o) {
  if (DynamicObjTexAnim* p = o->texanim) {
    // The option keeps the time and the direction; elapsed is cleared either way.
    if (!(p->mask & DYNOBJ_NO_RESET_ON_COMPLETION)) {
      for (u32 i = 0; i < p->count; ++i) {
        TexAnimSeq* seq = p->sequences[i];
        if (!seq) continue;
        TexAnimSeq_SetTime(seq, 0.0f);
        // Undoes a reversal left by a back-and-forth mode, so the next run plays forwards.
        seq->anim.rate = std::fabs(seq->anim.rate);
      }
    }
    p->elapsed = 0.0f;
  }
  if (DynamicObjHAnim* h = o->hanim) {
    if (h->ctrl && !(h->mask & DYNOBJ_NO_RESET_ON_COMPLETION)) HAnimCtrl_SetTime(h->ctrl, 0.0f);
  }
  if (DynamicObjParticle* p = o->particle) {
    if (p->emitter) {
      Emitter_Reset(p->emitter);
      p->emitter->active = 0;
    }
    p->runningTime = 0.0f;
    p->modeTime = 0.0f;
  }
}

DynamicObj* DynamicObj_FindByModelName(const char* name) {
  // An object without a model is not found by its empty name.
  if (!name || !name[0]) return nullptr;
  // An object goes by the name in the first part it has, in the order animation, texture,
  // particle. The spelling must match the profile's exactly, and the first match in the list wins.
  for (i32 i = 0; i < sCount && sList[i]; ++i) {
    DynamicObj* o = sList[i];
    const char* own = o->hanim ? o->hanim->modelName
                      : o->texanim ? o->texanim->modelName
                      : o->particle ? o->particle->modelName
                                    : nullptr;
    if (own && std::strcmp(own, name) == 0) return o;
  }
  return nullptr;
}

// An unknown name returns the mask unchanged, which ReadTriggers takes as no trigger.
u32 DynamicObj_ParseTriggerEvent(u32 mask, const char* name) {
  for (const NamedValue& e : kEvents)
    if (std::strcmp(e.name, name) == 0) return mask | e.value;
  return mask;
}

// An unknown word, or a mode the part does not take, leaves its mode as it was. Mode 4 for
// particles is refused: 0x2A >> 4 is 2, whose lowest bit is 0.
void DynamicObj_SetMode(DynamicObj* o, u32 partKind, const char* value) {
  u32 mode = 0;
  for (const NamedValue& m : kModes)
    if (std::strcmp(m.name, value) == 0) mode = m.value;
  if (mode == 0) return;
  if (partKind == DYNOBJ_KIND_HANIM && o->hanim && (kHAnimModes >> mode & 1)) o->hanim->mode = mode;
  if (partKind == DYNOBJ_KIND_TEXANIM && o->texanim && (kTexAnimModes >> mode & 1)) o->texanim->mode = mode;
  if (partKind == DYNOBJ_KIND_PARTICLE && o->particle && (kParticleModes >> mode & 1)) o->particle->mode = mode;
}

// One matching part starts the whole object. Animations continue from their present time, but a
// matching emitter begins again from zero even if it was running.
void DynamicObj_Fire(DynamicObj* o, u32 bits) {
  if (o->hanim && (o->hanim->mask & bits)) DynamicObj_Start(o);
  if (o->texanim && (o->texanim->mask & bits)) DynamicObj_Start(o);
  if (DynamicObjParticle* p = o->particle; p && (p->mask & bits)) {
    DynamicObj_Start(o);
    p->runningTime = 0.0f;
    p->modeTime = 0.0f;
    if (p->emitter) {
      p->emitter->active = 1;
      p->emitter->time = 0.0f;
    }
  }
}

void DynamicObj_StopMatching(DynamicObj* o, u32 bits) {
  // No model is exempted: every matching object stops and is reset. An
  // object none of whose parts matches is left as it is (a continuous
  // emitter that is not triggered keeps emitting).
  bool matched = false;
  if (o->hanim && (o->hanim->mask & bits)) {
    DynamicObj_Stop(o);
    matched = true;
  }
  if (o->texanim && (o->texanim->mask & bits)) {
    DynamicObj_Stop(o);
    matched = true;
  }
  if (DynamicObjParticle* p = o->particle; p && (p->mask & bits)) {
    DynamicObj_Stop(o);
    p->runningTime = 0.0f;
    p->modeTime = 0.0f;
    if (p->emitter) {
      Emitter_Reset(p->emitter);
      p->emitter->active = 0;
    }
    matched = true;
  }
  if (matched) DynamicObj_Reset(o);
}

// ---- Life cycle ----

void DynamicObj_Init() {
  static const u8 codes[] = {EVT_CUTSCENE_START, EVT_CUTSCENE_END, EVT_CUTSCENE_SKIPPED, 0};
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);  // once, however often the game starts
  Event_RegisterListener(&sListener, "DynamicObjects", OnEventCallback, codes);
}

i32 DynamicObj_InitMain() {
  ResourceManager* r = Main_GetResources();
  KitClump* model = Resource_GetSceneObjectClump(r);
  KitAnimation* animation = Resource_GetSceneObjectAnimation(r);
  if (model) {
    ClearModelLit(model);
    if (KitFrame* f = Kit_ClumpGetFrame(model)) Kit_FrameSetIdentity(f);
  }
  // Drops the old pointers without releasing them, so DynamicObj_ReleaseMain has to come first
  // when a main object exists.
  std::memset(static_cast<void*>(&sMain), 0, sizeof sMain);
  sMain.hanim = Alloc<DynamicObjHAnim>("dynamic objects");
  DynamicObj_Reset(&sMain);
  DynamicObj_Start(&sMain);
  HAnimCtrl* c = HAnimCtrl_Create(nullptr);
  c->model = model;
  c->animation = animation;
  sMain.hanim->ctrl = c;
  sMain.model = model;
  // Without both model and animation the kind stays 0: the model is still drawn but never updated.
  if (model && animation) {
    sMain.kind = DYNOBJ_KIND_HANIM;
    sMain.hanim->mode = DYNOBJ_MODE_LOOPING;
    c->speed = 1.0f;
    HAnimCtrl_Bind(c);
  }
  return 0;
}

i32 DynamicObj_LoadProfile(const IniFile* ini, i32 entryCount) {
  // A profile without HAnim or TexAnim entries builds nothing.
  if (!ini || entryCount <= 0) return 0;
  // Only forgets the former objects; their emitters and textures must have been released before.
  DynamicObj_ClearList();
  // Keys count up from 0 and the first gap ends the list: with DynamicObject2 missing,
  // DynamicObject3 is not read. The test on sCount keeps NewObject within the array. A section
  // with an unknown TechType is skipped.
  for (i32 n = 0; sCount < DYNOBJ_MAX; ++n) {
    char key[32];
    char section[INI_NAME_SIZE];
    std::snprintf(key, sizeof key, "DynamicObject%d", n);
    Ini_GetString(ini, "DYNAMICOBJECTS", key, "", section, sizeof section);
    if (!section[0]) break;
    char tech[INI_NAME_SIZE];
    Ini_GetString(ini, section, "TechType", "", tech, sizeof tech);
    if (std::strcmp(tech, "HAnim") == 0) LoadHAnim(ini, section);
    else if (std::strcmp(tech, "TexAnim") == 0) LoadTexAnim(ini, section);
    else if (std::strcmp(tech, "Particle") == 0) LoadParticle(ini, section);
  }
  return 0;
}

i32 DynamicObj_LoadAll() {
  ResourceManager* r = Main_GetResources();
  return DynamicObj_LoadProfile(Resource_GetDynamicObjectIni(r), Resource_CountDynamicObjectEntries(r));
}

// Destroys emitters and texture sequences but frees no object memory. Clearing the pointer and the
// count means a second call finds nothing to destroy.
void DynamicObj_Release(DynamicObj* o) {
  if (!o) return;
  if (DynamicObjParticle* p = o->particle; p && p->emitter) {
    Emitter_Destroy(p->emitter);
    p->emitter = nullptr;
  }
  // Every sequence's animated texture goes, not only the first: none may
  // outlive the dictionary of its frames.
  if (DynamicObjTexAnim* t = o->texanim) {
    for (u32 i = 0; i < t->count; ++i)
      if (t->sequences[i]) TexAnimSeq_Destroy(t->sequences[i]);
    t->count = 0;
  }
}

void DynamicObj_ReleaseMain() {
  DynamicObj_Release(&sMain);
  // With kind 0 and no model, updating and drawing the main object do nothing until it is built
  // again.
  std::memset(static_cast<void*>(&sMain), 0, sizeof sMain);
}

void DynamicObj_ClearList() {
  for (DynamicObj*& o : sList) o = nullptr;
  sCount = 0;
}

DynamicObj* DynamicObj_Get(i32 index) { return index >= 0 && index < sCount ? sList[index] : nullptr; }
i32 DynamicObj_GetCount() { return sCount; }
DynamicObj* DynamicObj_GetMain() { return &sMain; }

// The run flag is tested again for each part: if the texture animation has just stopped the
// object, the key-frame animation does not move on.
void DynamicObj_Update(DynamicObj* o, f32 dt) {
  if (DynamicObj_IsRunning(o) && (o->kind & DYNOBJ_KIND_TEXANIM) && o->texanim) UpdateTexAnim(o, dt);
  if (DynamicObj_IsRunning(o) && (o->kind & DYNOBJ_KIND_HANIM) && o->hanim) UpdateHAnim(o, dt);
  if ((o->kind & DYNOBJ_KIND_PARTICLE) && o->particle) UpdateParticle(o, dt);
}

void DynamicObj_UpdateAll(f32 dt) {
  sAccumulator += dt;
  if (++sToggle < 2) return;
  sToggle = 0;
  // The mean of the two collected times: two calls of 1/60 give one step of 1/60, so objects age
  // at half the speed of dt. That is why the loaders halve durations: an UpdateDuration of 10,
  // stored as 5, lasts 10 seconds.
  const f32 step = 0.5f * sAccumulator;
  sAccumulator = 0.0f;
  DynamicObj_Update(&sMain, step);
  for (i32 i = 0; i < sCount && sList[i]; ++i) DynamicObj_Update(sList[i], step);
}

void DynamicObj_RenderMain() {
  if (sMain.model) RenderObject(&sMain, 1);
}

void DynamicObj_RenderAll(u32 flags) {
  Kit_DmaWait();
  for (i32 i = 0; i < sCount && sList[i]; ++i) RenderObject(sList[i], flags);
}

i32 DynamicObj_OnEvent(const EventMessage* message) {
  // For the cut-scene start event this field carries the scene's kind.
  const u32 kind = message->b;
  if (message->code == EVT_CUTSCENE_START) {
    if (kind == kCutsceneHomeRun) {
      sRememberedKind = kCutsceneHomeRun;
      // Each home run also fires the run event of the batting team, so objects waiting for either
      // one start.
      if (gGame.homeBatting) FireAll(DYNOBJ_EVENT_HOME_HOME_RUN | DYNOBJ_EVENT_HOME_RUN_INCREMENT);
      else FireAll(DYNOBJ_EVENT_VISITOR_HOME_RUN | DYNOBJ_EVENT_VISITOR_RUN_INCREMENT);
      FireAll(DYNOBJ_EVENT_NEW_BATTER);
    } else if (kind == 1) {
      sRememberedKind = 1;
      FireAll(DYNOBJ_EVENT_BEGIN_GAME);
    } else if (kind == 4) {
      sRememberedKind = 4;
      const i32 visitors = GStats_GetTeamRuns(0);
      const i32 home = GStats_GetTeamRuns(1);
      // A tie fires neither event.
      if (home > visitors) FireAll(DYNOBJ_EVENT_HOME_WIN);
      else if (visitors > home) FireAll(DYNOBJ_EVENT_VISITOR_WIN);
    }
  } else if (message->code == EVT_CUTSCENE_END && sRememberedKind == kCutsceneHomeRun) {
    // Cleared so that a second end event does not stop the objects again. Scenes of kind 1 or 4
    // stop nothing when they end. Both teams' bits are used below, so the end need not know who
    // batted; objects waiting only for a new batter keep running.
    sRememberedKind = 0;
    for (i32 i = 0; i < sCount && sList[i]; ++i)
      DynamicObj_StopMatching(sList[i], DYNOBJ_EVENT_HOME_HOME_RUN | DYNOBJ_EVENT_VISITOR_HOME_RUN);
  } else if (message->code == EVT_NEW_BATTER) {
    FireAll(DYNOBJ_EVENT_NEW_BATTER);  // kept, but not registered
  } else if (message->code == EVT_FIELDING_ERROR) {
    FireAll(DYNOBJ_EVENT_ERROR);  // kept, but not registered
  }
  return 1;
}
