// The ticker along the bottom of the front-end menus: rows of button icons
// with short texts from "tickers.dlg", a group at a time, each group's
// title between the rounds, fading in and out while no box is open.
#include <cstring>

#include "frontend/dialog.h"
#include "frontend/text.h"

namespace {

constexpr u32 kAdvanceFrames = 241;
constexpr i32 kRowWidth = 420;
constexpr i32 kIconRoom = 16;

struct Ticker {
  const u8* stream;  // the record's entries (null: no ticker)
  u32 length;        // bytes of the entries up to the end command
  u32 titleCursor, itemCursor;
  i32 titleMode;
  u32 lastAdvance;
};
Ticker sTicker = {};
u32 sNow = 0;

// One entry: (1, letter, 4, text, 0). Walks by offsets inside the record.
struct Entry {
  u8 letter;
  const char* text;
  u32 next;
};

bool EntryAt(u32 at, Entry* out) {
  if (!sTicker.stream || at >= sTicker.length) return false;
  const u8* p = sTicker.stream + at;
  if (p[0] != DIALOG_CMD_ITEM) return false;
  // The file's check keeps every text inside it; texts without their
  // command are not ticker entries.
  if (p[2] != DIALOG_CMD_TEXT) return false;
  out->letter = p[1];
  out->text = reinterpret_cast<const char*>(p + 3);
  out->next = at + 3 + static_cast<u32>(std::strlen(out->text)) + 1;
  return true;
}

bool IsTitle(const Entry& e) { return e.letter == 'T'; }

i32 IconOf(const Entry& e) { return Dialog_ItemIcon(e.letter); }

i32 Width(const Entry& e) {
  if (IsTitle(e)) return 0;
  const i32 icon = IconOf(e);
  return kIconRoom + Screen_MeasureText(e.text) + kIconRoom + (icon == 20 || icon == 21 ? kIconRoom : 0);
}

// The first entry of the stream, or the one after it when it is a title.
u32 FirstItem() {
  Entry e;
  if (EntryAt(0, &e) && IsTitle(e)) return e.next;
  return 0;
}

void Advance() {
  Entry e;
  if (!sTicker.titleMode) {
    u32 at = sTicker.itemCursor;
    if (EntryAt(at, &e) && IsTitle(e)) {
      at = e.next;
    } else {
      i32 width = 0;
      while (EntryAt(at, &e)) {
        if (IsTitle(e)) break;
        width += Width(e);
        if (width > kRowWidth) break;
        at = e.next;
      }
    }
    if (!EntryAt(at, &e)) {
      sTicker.titleMode = 1;
      at = FirstItem();
    }
    sTicker.itemCursor = at;
  } else {
    u32 at = sTicker.titleCursor;
    if (EntryAt(at, &e)) at = e.next;
    while (EntryAt(at, &e) && !IsTitle(e)) at = e.next;
    sTicker.titleCursor = EntryAt(at, &e) ? at : 0;
    sTicker.titleMode = 0;
  }
  sTicker.lastAdvance = sNow;
}

i32 Alpha() {
  const i32 d = static_cast<i32>(sNow - sTicker.lastAdvance);
  const i32 dd = d >= 121 ? 240 - d : d;
  if (dd == 0) return 0;
  if (dd >= 251) return 255;
  const i32 a = 255 - 1024 / (dd * dd);
  return a < 0 ? 0 : a;
}

void DrawText(const char* text, i32 x, i32 y, i32 alpha) {
  Text_Reset();
  Screen_SelectFont(SYM_AGMdCn18);
  Text_SetAlpha(alpha);
  Text_SetPaletteColor(2);
  Text_SetBox(x, y - 6, 640, 480);
  Text_SetPendingText(text);
  Text_Flush();
}

void Draw(FlashRtcObject* object) {
  f32 fx, fy;
  Flash_GetObjectPositionF(object, &fx, &fy);
  const i32 x = static_cast<i32>(fx), y = static_cast<i32>(fy);
  const i32 alpha = Alpha();
  Screen_SelectFont(SYM_AGMdCn18);
  Entry e;
  if (sTicker.titleMode) {
    if (EntryAt(sTicker.titleCursor, &e)) DrawText(e.text, x, y, alpha);
    return;
  }
  i32 offset = 0;
  for (u32 at = sTicker.itemCursor; EntryAt(at, &e) && !IsTitle(e); at = e.next) {
    Screen_SelectFont(SYM_AGMdCn18);
    const i32 width = Width(e);
    if (offset + width > kRowWidth) break;
    const i32 icon = IconOf(e);
    if (icon >= 0) {
      object->image = icon;
      Flash_SetObjectPositionF(object, static_cast<f32>(x + offset), static_cast<f32>(y + 8));
      Flash_SetObjectAlpha(object, static_cast<f32>(alpha) / 255.0f);
      Screen_DrawObjectImage(object);
    }
    DrawText(e.text, x + offset + (icon == 20 || icon == 21 ? 24 : 16), y, alpha);
    offset += width;
  }
}

u32 StreamLength(const u8* stream, const u8* end) {
  u32 n = 0;
  while (stream + n < end && stream[n] != DIALOG_CMD_END) {
    const u8 c = stream[n];
    if (c == DIALOG_CMD_TEXT) {
      n += 1 + static_cast<u32>(std::strlen(reinterpret_cast<const char*>(stream + n + 1))) + 1;
    } else {
      n += 2;
    }
  }
  return n;
}

}  // namespace

void Ticker_Start(u16 menu) {
  sTicker = Ticker{};
  const DialogFile* file = Dialog_GetTickerFile();
  const u32 index = DialogFile_NameIndex(file, menu);
  if (!index) return;
  for (u32 k = 0; k < file->recordCount; ++k) {
    const u8* r = DialogFile_Record(file, k);
    if (ReadLE16(r) != index) continue;
    sTicker.stream = r + 4;
    sTicker.length = StreamLength(r + 4, file->data + file->size);
    sTicker.titleCursor = sTicker.itemCursor = 0;
    Advance();
    return;
  }
}

void* Ticker_Handler(const ScreenMessage& m) {
  if (m.kind != SYM_spriteInfoRequest || m.object != SYM_Ticker_Background_Pix || !sTicker.stream) return nullptr;
  if (Dialog_GetBox()->record) {
    sTicker.lastAdvance = sNow;
    return nullptr;
  }
  if (sNow - sTicker.lastAdvance >= kAdvanceFrames) Advance();
  if (m.reply) Draw(static_cast<FlashRtcObject*>(m.reply));
  return nullptr;
}

void Ticker_Tick() { ++sNow; }

TickerView Ticker_GetView() {
  return TickerView{sTicker.stream ? 1 : 0, sTicker.titleCursor, sTicker.itemCursor, sTicker.titleMode,
                    sTicker.lastAdvance, sNow};
}

void Ticker_Reset() {
  sTicker = Ticker{};
  sNow = 0;
}
