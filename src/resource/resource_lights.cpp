// Ballpark lighting: the three lighting files of "stadiums.dir" into the
// renderer's light rig, and the stadium-light positions of a ballpark.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "disc/ini_load.h"
#include "render/lights.h"
#include "resource/resource_local.h"

namespace {

// Angle keys at this value were not given: the vector keys count instead.
constexpr f32 kAngleNotGiven = 9999.0f;
constexpr f32 kDegreesToRadians = 0.017453292f;

struct LightFile {
  const char* name;
  i32 rigSet;
};
constexpr LightFile kLightFiles[] = {
    {"Lights.ini", 1},    // players, bats and ball
    {"hdlights.ini", 0},  // heads
    {"oblights.ini", 2},  // ballpark objects
};

void ReadColor(const IniFile* ini, const char* section, const char* prefix, f32 out[4]) {
  static const char* const kChannels[3] = {"R", "G", "B"};
  for (int c = 0; c < 3; ++c) {
    char key[64];
    std::snprintf(key, sizeof key, "%s_color_%s", prefix, kChannels[c]);
    // Integers in 0-255 kept as they are: the renderer scales them.
    out[c] = static_cast<f32>(Ini_GetInt(ini, section, key, 0));
  }
}

// The direction of yaw/pitch keys, or of three vector keys normalised when
// either angle is not given.
void ReadDirection(const IniFile* ini, const char* section, const char* yawKey, const char* pitchKey,
                   const char* const vectorKeys[3], f32 out[3]) {
  f32 yaw = Ini_GetFloat(ini, section, yawKey, kAngleNotGiven);
  f32 pitch = Ini_GetFloat(ini, section, pitchKey, kAngleNotGiven);
  if (yaw == kAngleNotGiven || pitch == kAngleNotGiven) {
    f32 v[3];
    for (int i = 0; i < 3; ++i) v[i] = Ini_GetFloat(ini, section, vectorKeys[i], 0.0f);
    f32 length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector has no direction to normalise to: it stays zero.
    for (int i = 0; i < 3; ++i) out[i] = length > 0.0f ? v[i] / length : 0.0f;
    return;
  }
  Resource_DirectionFromAngles(out, yaw * kDegreesToRadians, pitch * kDegreesToRadians, 1.0f);
}

void ParseSection(LightSet* set, const IniFile* ini, const char* section) {
  static const char* const kInfKeys[3] = {"Inf_dir_X", "Inf_dir_Y", "Inf_dir_Z"};
  static const char* const kHemiKeys[3] = {"Hemi_axis_X", "Hemi_axis_Y", "Hemi_axis_Z"};
  ReadDirection(ini, section, "Inf_yaw", "Inf_pitch", kInfKeys, set->Inf_dir);
  ReadColor(ini, section, "Inf_diffuse", set->Inf_diffuse_color);
  ReadDirection(ini, section, "Hemi_yaw", "Hemi_pitch", kHemiKeys, set->Hemi_axis);
  Resource_DirectionFromAngles(set->Fill_dir, Ini_GetFloat(ini, section, "Fill_yaw", 0.0f) * kDegreesToRadians,
                               Ini_GetFloat(ini, section, "Fill_pitch", 0.0f) * kDegreesToRadians, 1.0f);
  ReadColor(ini, section, "Fill_diffuse", set->Fill_diffuse_color);
  ReadColor(ini, section, "Hemi_top", set->Hemi_top_color);
  ReadColor(ini, section, "Hemi_bottom", set->Hemi_bottom_color);
  set->Self_shadow_ambient = Ini_GetFloat(ini, section, "Self_shadow_ambient", 0.0f);
  ReadColor(ini, section, "Inf_bump_specular", set->Inf_bump_specular_color);
  set->Inf_bump_specular_power = Ini_GetInt(ini, section, "Inf_bump_specular_power", 0);
  ReadColor(ini, section, "Inf_flat_specular", set->Inf_flat_specular_color);
  set->Inf_flat_specular_power = Ini_GetInt(ini, section, "Inf_flat_specular_power", 0);
  set->Skin_sat_factor = Ini_GetFloat(ini, section, "Skin_sat_factor", 0.0f);
}

// ---- Light-position text ----

struct NumberReader {
  const char* text;
  u32 length;
  u32 pos;
};

bool IsSeparator(char c) { return static_cast<u8>(c) < 33 || c == ','; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an integer, or with fraction a real: separators, optional '-',
// digits, then (real) optional '.' and digits. A number that is not there
// reads as 0 and leaves the position as it was; one that runs to the very
// end of the text reads as 0.
f64 ReadNumber(NumberReader* r, bool fraction) {
  u32 p = r->pos;
  while (p < r->length && IsSeparator(r->text[p])) ++p;
  bool negative = false;
  if (p < r->length && r->text[p] == '-') {
    negative = true;
    ++p;
  }
  if (p >= r->length || !IsDigit(r->text[p])) return 0.0;
  f64 value = 0.0;
  while (p < r->length && IsDigit(r->text[p])) value = value * 10.0 + (r->text[p++] - '0');
  if (fraction && p < r->length && r->text[p] == '.') {
    ++p;
    f64 scale = 0.1;
    while (p < r->length && IsDigit(r->text[p])) {
      value += (r->text[p++] - '0') * scale;
      scale *= 0.1;
    }
  }
  r->pos = p;
  if (p >= r->length) return 0.0;
  return negative ? -value : value;
}

}  // namespace

void Resource_DirectionFromAngles(f32 out[3], f32 yaw, f32 pitch, f32 length) {
  out[0] = length * std::cos(yaw) * std::cos(pitch);
  out[1] = length * std::sin(yaw) * std::cos(pitch);
  out[2] = length * std::sin(pitch);
}

void Resource_ParseLightSet(ResourceManager*, LightSet* set, const IniFile* ini, char suffix) {
  if (!ini) return;  // a missing file keeps the renderer's defaults
  ParseSection(set, ini, "PS2DAY");
  // By night every field is read again: a key the night section lacks
  // takes its default, never the day's value.
  if (suffix != 'd') ParseSection(set, ini, "PS2NIGHT");
}

void Resource_LoadLightSet(ResourceManager* r, IniFile* ini, char suffix, i32 index) {
  LightSet set;
  Light_InitLightSet(&set);
  Resource_ParseLightSet(r, &set, ini, suffix);
  Light_CopyLightSet(&gLightRig, &set, index);
}

void Resource_LoadBallparkLights(ResourceManager* r, char suffix, int dirHandle) {
  for (const LightFile& f : kLightFiles) {
    IniFile* ini = Ini_Load(f.name, dirHandle);
    Resource_LoadLightSet(r, ini, suffix, f.rigSet);
    Ini_Free(ini);  // the memory goes with the phase mark
  }
}

void Resource_ParseLightPositions(ResourceManager* r, const char* text, u32 length) {
  NumberReader reader{text, text ? length : 0, 0};
  for (int list = 0; list < RESOURCE_LIGHT_LISTS; ++list) {
    f64 wanted = ReadNumber(&reader, false);
    // A count past any text's room is as good as endless: the skip below
    // ends it.
    i64 count = wanted > 0.0 ? static_cast<i64>(wanted < 1e12 ? wanted : 1e12) : 0;
    i64 kept = 0;
    for (i64 i = 0; i < count; ++i) {
      u32 before = reader.pos;
      f32 p[3];
      for (f32& v : p) v = static_cast<f32>(ReadNumber(&reader, true));
      if (kept < RESOURCE_LIGHTS_PER_LIST) {
        std::memcpy(r->lightPositions[list][kept], p, sizeof p);
        ++kept;
      } else if (reader.pos == before) {
        // Beyond the list's room the triples are only skipped; once the
        // text stops moving every further one reads the same zeros.
        break;
      }
    }
    r->lightCounts[list] = static_cast<i32>(kept);
  }
}
