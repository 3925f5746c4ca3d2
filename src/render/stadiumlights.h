// Stadium lights at night: light smears (a soft glow sprite on every light
// of the light towers, sized by distance) and lens flares (a chain of
// sprites from every flare source through the screen centre, faded by the
// angle to the view direction). Every sprite is gated on the graphics
// device by a depth probe of its light: a light hidden behind nearer
// geometry shows nothing, and nothing is read back to the processor.
//
// Also the two device packet builders of that gate (lightglow.cpp), which
// write into the scene layer's packet stream.
#pragma once

#include "platform/types.h"

struct KitTexture;

// One light, in the scene layer's units (centimetres, y up).
struct StadiumLight {
  u32 type;         // 1 or 2: a smear light (its light-file group); 3: a flare source
  f32 position[3];  // world position
};

// The light array's reserved room; it grows past it up to the light
// file's three groups of 128.
inline constexpr i32 STADIUMLIGHTS_RESERVED = 256;
inline constexpr i32 STADIUMLIGHTS_MAX = 384;

// The three textures, read once by name from the "common\" image folder.
enum StadiumLightTexture : i32 {
  STADIUMLIGHTS_TEX_FLARE = 0,   // "lensflare1": the seven flare shapes
  STADIUMLIGHTS_TEX_SMEAR = 1,   // "lightsmear1": the smear glow
  STADIUMLIGHTS_TEX_SMEAR2 = 2,  // "lightsmear2": read, not drawn
  STADIUMLIGHTS_TEX_COUNT = 3,
};

// StadiumLights_Init (render/render.h) reads the textures, then builds the
// array; StadiumLights_Release (render/render.h) lets both go.
void StadiumLights_LoadTextures();
// Empties the array and adds the resource manager's three light-file
// groups as types 1, 2 and 3.
void StadiumLights_Build();
// Appends count points (x, y, z in feet, z up) of one type; points past
// the array's limit are dropped.
void StadiumLights_AddGroup(u32 type, i32 count, const f32 (*points)[3]);
// The per-picture pass inside the scene camera's update: nothing by day.
void StadiumLights_DrawFlares(void* unused);
// Flare-chain sprites the pass handed to the gate with some alpha (from a
// flare source in the cone whose probe point lies inside the gate) since
// the last call; whether the probe finds the light hidden is the device's
// to say. The host reports it with every picture written.
i32 StadiumLights_TakeFlareSprites();
// Makes the texture's raster resident in video memory. -> its TEX0 value,
// 0 for a null texture or one that cannot be placed.
u64 StadiumLights_GetTextureRegister(KitTexture* texture);

// The array as built (count out), and a texture (null when unread).
const StadiumLight* StadiumLights_GetArray(i32* count);
KitTexture* StadiumLights_GetTexture(i32 which);

// ---- The device packets of the gate (lightglow.cpp) ----
// Screen points are primitive coordinates in 12.4 fixed point with the
// drawing offset: a pixel (x, y) of the 640 x 448 picture is
// (16 x + 0x6C00, 16 y + 0x7200).
inline constexpr u32 LIGHTGLOW_OFFSET_X = 0x6C00;
inline constexpr u32 LIGHTGLOW_OFFSET_Y = 0x7200;
// Probe points outside [X0, X1) x [Y0, Y1) (2 pixels inside the picture)
// draw no glow.
inline constexpr u32 LIGHTGLOW_GATE_X0 = 0x6C20, LIGHTGLOW_GATE_X1 = 0x93D1;
inline constexpr u32 LIGHTGLOW_GATE_Y0 = 0x7220, LIGHTGLOW_GATE_Y1 = 0x8DD1;

// The probe frame: 640 pixels wide, 16 bits with one alpha bit, at the
// compressed-texture decompression base. -> its frame base in pages.
u32 PushBuf_GetLightProbeFrame();
// A 10 x 10-pixel square centred on (x, y) at depth z into the probe frame,
// tested against the scene's depth buffer without writing it: its alpha
// bits cleared, then set where the square is not behind the scene.
void PushBuf_DrawLightProbe(u32 x, u32 y, u32 z);
// Copies the alpha bit of the probe's centre pixel into the scene frame
// over (x0, y0)-(x1, y1) leaving the colour, then draws the texture there
// additively (texel (u0, v0) at (x0, y0), (u1, v1) at (x1, y1), 0-255),
// vertex alpha `alpha` (0-128), only where that bit is set and the texel
// alpha is at least 4, without depth writes; then gives the scene's
// registers back. Nothing when the probe point is outside the gate.
void PushBuf_DrawLightGlow(u32 probeX, u32 probeY, u32 x0, u32 y0, u32 x1, u32 y1, u32 u0, u32 v0, u32 u1, u32 v1,
                           u32 alpha, u64 tex0);
