// The scrolling text box: a text moves up through a box, its lines fading
// in at the top edge and out at the bottom; three seconds after the last
// line has gone the box empties.
#include <cstring>

#include "frontend/optlist.h"
#include "frontend/text.h"

namespace {

// Keeps the whole text in one buffer, each line behind a prefix of layout codes that every draw
// rewrites in place. TextBox_Init derives the fade zones from the current font, so the font is
// selected first; TextBox_SetText then fills the buffer and starts at the bottom. TextBox_Scroll
// moves the position up, and TextBox_Draw returns a pointer into the buffer at the first line
// still inside the box.
constexpr u8 kPrefix[TEXTBOX_PREFIX] = {TEXT_CODE_ALPHA, 255, TEXT_CODE_MOVE_Y, 127, TEXT_CODE_MOVE_Y, 127,
                                        TEXT_CODE_MOVE_Y, 127, TEXT_CODE_MOVE_Y, 127};
constexpr i32 kMovePairs = 4;
constexpr i32 kMostStep = 127;

TextBoxState sBox = {0, 0, 0, 0, 0, TEXTBOX_DEFAULT_SPEED, 0.0f, 0.0f, {}};

// With top 100, fadeInEnd 124 and y 112 the result is 255 * 12 / 24 = 127. The zone tests also
// keep an empty zone from dividing by zero.
i32 Alpha(i32 y) {
  i32 alpha = 255;
  if (y > sBox.bottom) {
    alpha = 0;
  } else if (y < sBox.fadeInEnd && sBox.fadeInEnd > sBox.top) {
    alpha = 255 * (y - sBox.top) / (sBox.fadeInEnd - sBox.top);
  } else if (y > sBox.fadeOutStart && sBox.bottom > sBox.fadeOutStart) {
    const f32 t = static_cast<f32>(y - sBox.fadeOutStart) / static_cast<f32>(sBox.bottom - sBox.fadeOutStart);
    alpha = static_cast<i32>(255.0f * (1.0f - t));
  }
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  // A zero byte would end the text.
  return alpha == 0 ? 1 : alpha;
}

// The next line's prefix after this one's, or null at the end.
char* NextLine(char* line) {
  // The search starts behind the prefix because an alpha or step of 10 there would pass for a line
  // feed. A feed at the very end opens no further line.
  char* end = std::strchr(line + TEXTBOX_PREFIX, '\n');
  return end && end[1] ? end + 1 : nullptr;
}

}  // namespace

const TextBoxState* TextBox_GetState() { return &sBox; }

void TextBox_Init(i32 top, i32 bottom, f32 speed) {
  i32 height = 0, extra = 0;
  Screen_GetFontMetrics(nullptr, &height, &extra);
  sBox.top = top;
  // The bottom is kept as the lowest y at which a whole line fits.
  sBox.bottom = bottom - height;
  sBox.fadeInEnd = top + height + extra;
  sBox.fadeOutStart = sBox.bottom - height - extra;
  sBox.lineStep = height + extra;
  sBox.speed = speed;
  sBox.position = 0.0f;
  sBox.endWait = 0.0f;
  sBox.text[0] = 0;
}

void TextBox_ResetSpeed() { sBox.speed = TEXTBOX_DEFAULT_SPEED; }
void TextBox_SetSpeed(f32 speed) { sBox.speed = speed; }
f32 TextBox_GetSpeed() { return sBox.speed; }

void TextBox_SetText(const char* text) {
  sBox.position = static_cast<f32>(sBox.bottom);
  sBox.endWait = 0.0f;
  sBox.text[0] = 0;
  if (!text) return;
  u32 used = 0;
  while (*text) {
    const char* feed = std::strchr(text, '\n');
    const u32 length = feed ? static_cast<u32>(feed - text) + 1 : static_cast<u32>(std::strlen(text));
    // The last 1 is the terminator's room. A line that does not fit is dropped whole, with all
    // that follow.
    if (used + TEXTBOX_PREFIX + length + 1 > TEXTBOX_BUFFER) break;
    std::memcpy(sBox.text + used, kPrefix, TEXTBOX_PREFIX);
    std::memcpy(sBox.text + used + TEXTBOX_PREFIX, text, length);
    used += TEXTBOX_PREFIX + length;
    text += length;
  }
  sBox.text[used] = 0;
}

void TextBox_Scroll(f32 dt) {
  if (sBox.text[0]) sBox.position -= dt * sBox.speed;
}

const char* TextBox_Draw(f32 dt) {
  char* line = sBox.text[0] ? sBox.text : nullptr;
  i32 y = static_cast<i32>(sBox.position);
  // With position 70, top 100 and step 24 the lines lie at 70, 94 and 118, so the third comes
  // first.
  while (line && y < sBox.top) {
    line = NextLine(line);
    y += sBox.lineStep;
  }
  if (!line) {
    sBox.endWait += dt;
    // An empty string means the box is still waiting; null means the wait is over and the text is
    // gone.
    if (sBox.endWait < TEXTBOX_END_WAIT) return "";
    sBox.endWait = 0.0f;
    sBox.text[0] = 0;
    return nullptr;
  }
  char* first = line;
  for (i32 lineY = y; line; line = NextLine(line), lineY += sBox.lineStep) {
    const u8 alpha = static_cast<u8>(Alpha(lineY));
    line[1] = static_cast<char>(alpha);
    // Only the first line carries the absolute y; the others follow by their line feeds. A y of
    // 300 becomes 127, 127, 46 and one alpha pair.
    i32 rest = line == first ? y : 0;
    for (i32 pair = 0; pair < kMovePairs; ++pair) {
      char* p = line + 2 + 2 * pair;
      const i32 step = rest < kMostStep ? rest : kMostStep;
      if (step > 0) {
        p[0] = static_cast<char>(TEXT_CODE_MOVE_Y);
        p[1] = static_cast<char>(step);
        rest -= step;
      } else {
        // No move left: the pair repeats the alpha (a zero step would end
        // the text).
        p[0] = static_cast<char>(TEXT_CODE_ALPHA);
        p[1] = static_cast<char>(alpha);
      }
    }
  }
  return first;
}

// Copies at most count bytes, so out needs room for count + 1. A code and its value are never
// split: with count 3, two letters and a code pair give just the letters.
void TextBox_CopyCodes(char* out, const char* text, i32 count) {
  if (!out) return;
  i32 n = 0;
  if (text) {
    while (text[n] && n < count) {
      const u8 c = static_cast<u8>(text[n]);
      const i32 size = c < 8 ? 2 : 1;
      if (n + size > count || (size == 2 && !text[n + 1])) break;
      for (i32 i = 0; i < size; ++i) out[n + i] = text[n + i];
      n += size;
    }
  }
  out[n] = 0;
}
