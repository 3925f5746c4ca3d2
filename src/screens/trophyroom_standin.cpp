// Stand-ins for the trophy-room screen until it exists: no trophy is
// selected and nothing moves unless a test says so.
#include "screens/trophy.h"

namespace {
// Set by tests; never saved.
struct TrophyScreen {
  i32 selected = TROPHY_NONE;
  int animating = 0;
  f32 spin = 0.0f;
  f32 fraction = 0.0f;
  f32 viewPoint[3] = {0.0f, 0.0f, 3.0f};
  // Nonzero sends the trophy from its shelf to viewPoint, zero sends it back. Both end points
  // below are picked from this one flag, so they swap together.
  int toView = 1;
};
TrophyScreen s;

void Shelf(i32 trophy, f32 out[3]) {
  // An index outside the table gives the point 0, 0, 0 instead of reading past its ends.
  for (int i = 0; i < 3; ++i) out[i] = trophy >= 0 && trophy < TROPHY_COUNT ? TrophyTable[trophy].shelf[i] : 0.0f;
}
void View(f32 out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = s.viewPoint[i];
}
}  // namespace

// The answer is the raw byte at the trophy's offset in the profile, so an earned trophy can give
// any nonzero value; test it against 0, not 1.
int TrophyRoom_IsEarned(const u8* profile, i32 trophy) {
  if (!profile || trophy < 0 || trophy >= TROPHY_COUNT) return 0;
  return profile[TrophyTable[trophy].earnedOffset];
}
i32 TrophyRoom_GetSelected() { return s.selected; }
int TrophyRoom_IsAnimating(i32 trophy) { return trophy == s.selected && s.animating; }
f32 TrophyRoom_GetSpin() { return s.spin; }
f32 TrophyRoom_GetFraction() { return s.fraction; }
void TrophyRoom_GetFromPoint(i32 trophy, f32 out[3]) {
  if (s.toView) Shelf(trophy, out);
  else View(out);
}
void TrophyRoom_GetToPoint(i32 trophy, f32 out[3]) {
  if (s.toView) View(out);
  else Shelf(trophy, out);
}

// Spin and fraction are kept exactly as given, with no wrap or clamp.
void TrophyRoom_StandInSetSelection(i32 trophy, int animating, f32 spin, f32 fraction) {
  s.selected = trophy;
  s.animating = animating;
  s.spin = spin;
  s.fraction = fraction;
}
void TrophyRoom_StandInSetMove(const f32 viewPoint[3], int toView) {
  for (int i = 0; i < 3; ++i) s.viewPoint[i] = viewPoint[i];
  s.toView = toView;
}
