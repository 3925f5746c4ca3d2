// The HUD's timed displays: each panel keeps its time on screen here; an
// exclusive entry (the play banner) hides every later one while it runs.
#include "hud/hud_local.h"

namespace {

// Durations are initial data; the clocks are reset by Hud_Init through
// HUD_StopDisplay. Never saved.
HudDisplayTimer sDisplays[HUD_DISPLAY_COUNT] = {
    {0, 0, 4.0f, 0, 0, 0},   // 0 score ticker
    {0, 0, 3.0f, 1, 0, 0},   // 1 play banner
    {0, 0, 4.0f, 0, 0, 0},   // 2 player plate of a cut-scene subject
    {0, 0, 4.0f, 0, 0, 0},   // 3 pitcher plate of a cut-scene
    {0, 0, 4.0f, 0, 0, 0},   // 4 (only ever stopped)
    {0, 0, 7.0f, 0, 0, 0},   // 5 big intro banner
    {0, 0, 2.0f, 0, 0, 0},   // 6 (only ever stopped)
    {0, 0, 3.0f, 0, 0, 0},   // 7 defensive alignment
    {0, 0, 7.0f, 0, 0, 0},   // 8 pause-menu page
    {0, 0, 0.5f, 0, 0, 0},   // 9 off-screen arrow
    {0, 0, 10.0f, 0, 0, 0},  // 10 player of the game
    {0, 0, 4.0f, 0, 0, 0},   // 11 announcement
    {0, 0, 5.0f, 0, 0, 0},   // 12 injury dialogue
    {0, 0, 4.0f, 0, 0, 0},   // 13 bullpen message
    {0, 0, 4.0f, 0, 0, 0},   // 14 confidence
    {0, 0, 10.0f, 0, 0, 0},  // 15 team ranks
    {0, 0, 10.0f, 0, 0, 0},  // 16 leaders
    {0, 0, 10.0f, 0, 0, 0},  // 17 final line
    {0, 0, 5.0f, 0, 0, 0},   // 18 trophy prompt
};
static_assert(sizeof(sDisplays) / sizeof(sDisplays[0]) == HUD_DISPLAY_COUNT);

constexpr f32 FADE_TIME = 0.4f;  // s

i32 FadeAlpha(f32 t) { return t >= FADE_TIME ? 255 : static_cast<i32>(255.0f * t / FADE_TIME); }

}  // namespace

HudDisplayTimer* HUD_GetDisplay(i32 index) {
  return index >= 0 && index < HUD_DISPLAY_COUNT ? &sDisplays[index] : nullptr;
}

void HUD_StartDisplay(i32 index) {
  HudDisplayTimer* d = HUD_GetDisplay(index);
  if (!d) return;
  d->timeLeft = d->duration;
  d->started = 1;
}

void HUD_StopDisplay(i32 index) {
  HudDisplayTimer* d = HUD_GetDisplay(index);
  if (!d) return;
  d->timeLeft = 0.0f;
  d->timeShown = 0.0f;
  d->visible = 0;
  d->started = 0;
}

void HUD_ShowDisplay(i32 index) {
  HUD_StartDisplay(index);
  if (HudDisplayTimer* d = HUD_GetDisplay(index)) d->visible = 1;
}

void HUD_TickDisplays(f32 dt) {
  bool hidden = false;
  for (HudDisplayTimer& d : sDisplays) {
    if (d.timeLeft <= 0.0f || hidden) {
      d.visible = 0;
    } else if (d.timeLeft <= dt) {
      d.timeLeft = 0.0f;  // visible stays as it was for this frame
      d.timeShown = 0.0f;
    } else {
      d.timeLeft -= dt;
      d.timeShown += dt;
      d.visible = 1;
      if (d.exclusive) hidden = true;
    }
  }
}

i32 HUD_IsDisplayVisible(i32 index) {
  const HudDisplayTimer* d = HUD_GetDisplay(index);
  return d && d->visible ? 1 : 0;
}

i32 HUD_GetDisplayFadeOutAlpha(i32 index) {
  const HudDisplayTimer* d = HUD_GetDisplay(index);
  return d ? FadeAlpha(d->timeLeft) : 0;
}

i32 HUD_GetDisplayFadeInAlpha(i32 index) {
  const HudDisplayTimer* d = HUD_GetDisplay(index);
  return d ? FadeAlpha(d->timeShown) : 0;
}
