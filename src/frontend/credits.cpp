// The credits screen: Credits_Menu's text field is written every frame with
// the current page, each line placed by moves and cut at the screen's right
// edge.
#include "frontend/credits.h"

#include <cmath>

#include "frontend/shell.h"
#include "frontend/text.h"

namespace {

constexpr i32 kStartX = 600;
constexpr i32 kSlideStep = 10;
constexpr i32 kSlideEnd = -1000;
constexpr i32 kLineDelay = 80;
constexpr i32 kRestX = 256;
constexpr i32 kRightEdge = 641;  // a character is drawn only left of this
constexpr f32 kHold = 2.0f;
constexpr f32 kFade = 1.0f;
constexpr u32 kMenuSoundMask = 43;

CreditsState sCredits = {0, CREDITS_SLIDING, kStartX, 0.0f};

// Room for the page in the reply buffer (text from byte 16).
char sPageText[2032];

// A bounded writer: stops (terminated) at the end of its room.
struct Out {
  char* p;
  u32 at, capacity;
  bool Put(u8 c) {
    if (at + 1 >= capacity) return false;
    p[at++] = static_cast<char>(c);
    return true;
  }
};

i32 LineWidth(const char* line) {
  i32 w = 0;
  for (const char* c = line; *c && *c != '\n'; ++c) w += Screen_GetCharAdvance(static_cast<u8>(*c));
  return w;
}

}  // namespace

CreditsState* Credits_GetState() { return &sCredits; }

void Credits_Start() {
  sCredits.page = 0;
  sCredits.state = CREDITS_SLIDING;
  sCredits.x = kStartX;
}

i32 Credits_Step(f32 frameTime) {
  sCredits.timer -= frameTime;
  if (sCredits.timer < 0.0f) sCredits.timer = 0.0f;
  switch (sCredits.state) {
    case CREDITS_SLIDING:
      sCredits.x -= kSlideStep;
      if (sCredits.x <= kSlideEnd) {
        sCredits.state = CREDITS_HOLDING;
        sCredits.timer = kHold;
      }
      break;
    case CREDITS_HOLDING:
      if (sCredits.timer == 0.0f) {
        sCredits.state = CREDITS_FADING;
        sCredits.timer = kFade;
      }
      break;
    case CREDITS_FADING:
      if (sCredits.timer == 0.0f) {
        ++sCredits.page;
        if (sCredits.page < 0 || !kCreditsPages[sCredits.page]) sCredits.page = 0;
        sCredits.x = kStartX;
        sCredits.state = CREDITS_SLIDING;
      }
      break;
    default:
      break;
  }
  return 1;
}

void Credits_BuildPage(char* out, u32 capacity) {
  if (!out || capacity == 0) return;
  Out o{out, 0, capacity};
  out[0] = 0;
  const char* line = kCreditsPages[sCredits.page];
  for (i32 i = 0; line && *line; ++i) {
    i32 centre = sCredits.x + kLineDelay * i;
    if (centre < kRestX) centre = kRestX;
    const i32 start = centre - (LineWidth(line) + 1) / 2;
    if (start >= kRightEdge) break;
    if (i > 0 && !o.Put(TEXT_CODE_LINE_FEED)) break;
    // Moves of at most 127 pixels each bring the pen from the left edge.
    bool room = true;
    for (i32 left = start; left != 0 && room;) {
      const i32 step = left > 127 ? 127 : left < -128 ? -128 : left;
      room = o.Put(TEXT_CODE_MOVE_X) && o.Put(static_cast<u8>(static_cast<i8>(step)));
      left -= step;
    }
    if (room && sCredits.state == CREDITS_FADING) {
      // Alpha 0 would end the text here: the last faint step keeps 1.
      i32 alpha = static_cast<i32>(std::lround(255.0f * sCredits.timer / kFade));
      alpha = alpha < 1 ? 1 : alpha > 255 ? 255 : alpha;
      room = o.Put(TEXT_CODE_ALPHA) && o.Put(static_cast<u8>(alpha));
    }
    if (!room) break;
    i32 x = start;
    const char* c = line;
    for (; *c && *c != '\n'; ++c) {
      if (x >= kRightEdge) continue;
      if (!o.Put(static_cast<u8>(*c))) break;
      x += Screen_GetCharAdvance(static_cast<u8>(*c));
    }
    line = *c == '\n' ? c + 1 : c;
  }
  out[o.at] = 0;
}

void* Credits_MenuHandler(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_stringDataRequest:
      if (m.object != SYM_StatsDisp_Field) return nullptr;
      Screen_SelectFont(SYM_AGMdCn18);
      Credits_BuildPage(sPageText, sizeof sPageText);
      return Screen_ReplyText(sPageText);
    case SYM_startOfFrame:
      if (m.menu == SYM_Credits_Menu) Credits_Step(m.frameTime);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      return m.menu == SYM_Credits_Menu ? Screen_ReplyInt(-1) : nullptr;
    case SYM_firstOfScreen:
      if (m.menu == SYM_Credits_Menu) Credits_Start();
      return nullptr;
    case SYM_startOfScreen:
      if (m.menu == SYM_Credits_Menu) Shell_SetMenuSoundMask(kMenuSoundMask);
      return nullptr;
    default:
      return nullptr;
  }
}
