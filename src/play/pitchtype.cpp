// The pitch types and the queries on the current pitcher's pitch slots.
#include "game/game.h"
#include "play/pitcher.h"
#include "play/pitchingstate.h"

namespace {
// The axis components are the rounded 0.7071, 0.6124, 0.683 and 0.2588 the
// flight was tuned with, not full-precision unit vectors.
constexpr PitchType Type(const char* name, f32 time, f32 spin, f32 rate, f32 accel, Vec3 right, Vec3 left, f32 minMph,
                         f32 maxMph, f32 wobble) {
  // Value-initialising the record zeroes the whole name buffer, so a name shorter than the buffer
  // ends in a zero without an explicit terminator.
  PitchType t{};
  // The bound is tested before the character is read, and at most 15 characters are copied; a
  // longer name is cut there.
  for (int i = 0; i < 15 && name[i]; ++i) t.name[i] = name[i];
  t.timeFactor = time;
  t.spin = spin;
  t.spinRate = rate;
  t.spinAccel = accel;
  t.axisRight = right;
  t.axisLeft = left;
  t.minSpeed = minMph;
  t.maxSpeed = maxMph;
  t.wobble = wobble;
  return t;
}

// The row number is the type number that pitch slots and callers use, so rows must keep their
// order and a new type goes at the end. Except for the Knuckle, whose axis is the same for both
// hands, the left-handed axis is the right-handed one with z negated.
const PitchType kPitchTypes[PITCH_TYPE_COUNT] = {
    //   name           time  spin  rate   accel   axis right-handed             axis left-handed               min  max  wobble
    Type("Fastball",    1.0f,  75,    0,      0, {-0.7071f, 0.7071f, 0},       {-0.7071f, 0.7071f, 0},        70, 102, 0),     // 0
    Type("Slider",      0.9f, 100,    0,      0, {-0.5f, 0.5f, 0.7071f},       {-0.5f, 0.5f, -0.7071f},       60,  95, 0),     // 1
    Type("Curveball",   0.9f,  50,    0,      0, {0.683f, -0.683f, 0.2588f},   {0.683f, -0.683f, -0.2588f},   60,  90, 0),     // 2
    Type("Changeup",   0.95f,  50,    0,      0, {-0.7071f, 0.7071f, 0},       {-0.7071f, 0.7071f, 0},        60,  95, 0),     // 3
    Type("Screwball",   0.9f, 100,    0,      0, {-0.5f, 0.5f, -0.7071f},      {-0.5f, 0.5f, 0.7071f},        60,  90, 0),     // 4
    Type("Knuckle",     0.9f,   0,    0,      0, {0, 0, 1},                    {0, 0, 1},                     55,  80, 1),     // 5
    Type("Sinker",     0.95f,  50,  100,  -4000, {-0.6124f, 0.6124f, 0.5f},    {-0.6124f, 0.6124f, -0.5f},    80,  95, 0),     // 6
    Type("Splitter",   0.95f,  50,  200,  -3000, {-1, 1, 0},                   {-1, 1, 0},                    80,  95, 0),     // 7
    Type("Cut FB",     0.95f,  50,  100,  -4000, {-0.6124f, 0.6124f, -0.5f},   {-0.6124f, 0.6124f, 0.5f},     80,  95, 0),     // 8
    Type("2-Seam FB",  0.95f,  50,    0,      0, {-0.7071f, 0.7071f, 0},       {-0.7071f, 0.7071f, 0},        75,  90, 0.2f),  // 9
    Type("Forkball",   0.95f,  50,  200,  -3000, {-1, 1, 0},                   {-1, 1, 0},                    70,  90, 0),     // 10
    Type("Power Crv",  0.95f,  30,    0,      0, {0.683f, -0.683f, 0.2588f},   {0.683f, -0.683f, -0.2588f},   65,  90, 0),     // 11
    Type("12-6 Crv",    0.9f,  50,    0,      0, {1, -1, 0},                   {1, -1, 0},                    60,  90, 0),     // 12
    Type("Circle Chng",0.95f,  50,    0,      0, {-0.6124f, 0.6124f, 0.5f},    {-0.6124f, 0.6124f, -0.5f},    60,  95, 0),     // 13
    Type("Palmball",   0.95f,  50,    0,      0, {-0.6124f, 0.6124f, -0.5f},   {-0.6124f, 0.6124f, 0.5f},     60,  95, 0),     // 14
    Type("Knuckle Crv", 0.9f,  30,    0,      0, {0.683f, -0.683f, 0.2588f},   {0.683f, -0.683f, -0.2588f},   60,  80, 0.5f),  // 15
    Type("Slurve",      0.9f, 100,    0,      0, {0.5f, -0.5f, 0.7071f},       {0.5f, -0.5f, -0.7071f},       60,  95, 0),     // 16
};
static_assert(sizeof(kPitchTypes) / sizeof(kPitchTypes[0]) == PITCH_TYPE_COUNT);

// Null when no team is fielding; every query below tests for that before it reads a slot.
const PitchingState* FieldingPitcher() { return FieldingTeam ? Team_GetPitchingState(FieldingTeam) : nullptr; }

}  // namespace

// Never returns null: a type outside the table, including the -1 of an empty slot, reads row 0,
// the Fastball.
const PitchType* Pitcher_GetPitchType(i32 type) {
  return &kPitchTypes[type >= 0 && type < PITCH_TYPE_COUNT ? type : 0];
}

// Both pointers are written without a test, so the caller must pass two valid ones. An unknown
// type gives row 0's 70 to 102.
void Pitcher_GetPitchSpeedRange(i32 type, f32* minMph, f32* maxMph) {
  const PitchType* t = Pitcher_GetPitchType(type);
  *minMph = t->minSpeed;
  *maxMph = t->maxSpeed;
}

// Only -1 marks an empty slot. A zeroed slot counts as a pitch, because 0 is a real type, and the
// used slots need not be adjacent.
i32 Pitcher_CountPitchSlots() {
  const PitchingState* state = FieldingPitcher();
  if (!state) return 0;
  i32 count = 0;
  for (const PitchSlot& slot : state->slots) count += slot.type != -1 ? 1 : 0;
  return count;
}

// A result of -1 can mean an empty slot, a slot number out of range or no fielding team.
i32 Pitcher_GetPitchSlotType(i32 slot) {
  const PitchingState* state = FieldingPitcher();
  if (!state || slot < 0 || slot >= PITCHING_SLOTS) return -1;
  return state->slots[slot].type;
}

// A missing type also gives 0, so a caller that must know whether the pitch exists has to compare
// Pitcher_GetPitchSlotType(0) with the type.
i32 Pitcher_FindPitchSlot(i32 type) {
  const PitchingState* state = FieldingPitcher();
  if (!state) return 0;
  // The lowest matching slot wins when a type is held twice.
  for (i32 slot = 0; slot < PITCHING_SLOTS; ++slot)
    if (state->slots[slot].type == type) return slot;
  return 0;
}
