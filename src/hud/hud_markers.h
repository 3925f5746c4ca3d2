// The overlay's drawn markers (pitch dots, the mini-diamond's runners and
// fielders) and the off-screen arrow: the pieces their tests and the bench
// reach. HUD_DrawFieldMarkers, HUD_ClearMarkerFlags and
// HUD_PlaceOffscreenArrow are in hud/hud_panels.h.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct BatterPitchEntry;
struct KitTexture;

// Sprite entries of the atlas: 0-8 the pitch dots 1-9, 9 the dot of the
// tenth pitch and later, 10 the small dot of the mini-diamond.
inline constexpr i32 HUD_MARKER_SPRITES = 11;
inline constexpr i32 HUD_MARKER_SMALL_DOT = 10;

// One marker of the layer: its group (HudMarkerGroup), sprite entry,
// colour word and place in movie pixels.
struct HudMarker {
  i32 group;
  i32 entry;
  u32 colour;
  f32 x, y;
};
using HudMarkerFn = void (*)(const HudMarker& marker, void* data);
// The markers HUD_DrawFieldMarkers draws, in drawing order: the pitch dots,
// the runners, the fielders (each group only while its anchor was
// answered).
void HUD_ForEachFieldMarker(HudMarkerFn fn, void* data);

// One marker quad into the list with the atlas (nothing while it is not
// loaded): the entry's texture rectangle, coloured, centred on the origin.
void HUD_DrawMarkerQuad(i32 entry, FlashDrawList* list, u32 colour);
void HUD_DrawMarkerQuadWith(KitTexture* texture, i32 entry, FlashDrawList* list, u32 colour);
// Where a pitch dot goes, in zone units before the flip and the plot scale:
// balls inside the inner box moved out of it, high and low pitches
// compressed.
void HUD_PlacePitchDot(const BatterPitchEntry& entry, f32* x, f32* y);
// A field point (ft) projected onto the 640 x 480 screen by the game camera.
void HUD_ProjectPoint(const f32 point[3], f32* x, f32* y);
// The arrow for a target projected at (x, y), pointing along the angle
// (radians): null while the point is on the screen.
void* HUD_PlaceArrowAt(FlashRtcObject* object, f32 screenX, f32 screenY, f32 angle);
// The missing-atlas warning is given once; tests allow it again.
void HUD_ForgetMarkerTextureWarning();
