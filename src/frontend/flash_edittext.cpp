// Edit texts and the shape pool: a text field asks the host for its text
// each time it is drawn and lays it out again only when the answer changed;
// the pool of 225 shape objects that places draw through.
#include <cstdint>
#include <new>

#include "core/skeleton.h"
#include "frontend/flash_shapes.h"
#include "frontend/text.h"
#include "platform/sys.h"

namespace {

// The empty text a stringDataRequest falls back to (compared by address).
const char kNoText[] = "";

// Warned once a screen.
constexpr u8 kShapePoolWarning = 0x04;

void WarnOnce(u8 bit, const char* what) {
  FlashScreen* s = Screen_GetCurrent();
  if (!s || (s->poolWarnings & bit)) return;
  s->poolWarnings |= bit;
  Sys_Warnf("movie: %s\n", what);
}

constexpr size_t kSlotSize =
    sizeof(CFlashEditText) > sizeof(CFlashShapeSimple) ? sizeof(CFlashEditText) : sizeof(CFlashShapeSimple);
constexpr size_t kSlotAlign =
    alignof(CFlashEditText) > alignof(CFlashShapeSimple) ? alignof(CFlashEditText) : alignof(CFlashShapeSimple);
struct alignas(kSlotAlign) ShapeSlot {
  unsigned char bytes[kSlotSize];
};
ShapeSlot sSlots[FLASH_SHAPE_POOL];
CFlashShape* sUsed[FLASH_SHAPE_POOL];
// Shapes a place showed earlier in this walk: the walk's record still draws
// them, so they go back to the pool when the next walk starts.
CFlashShape* sRetired[FLASH_SHAPE_POOL];
i32 sRetiredCount = 0;

bool IsShapeTag(u32 code) {
  return code == TAG_DEFINE_SHAPE || code == TAG_DEFINE_SHAPE2 || code == TAG_DEFINE_SHAPE3;
}

// Marks the edit texts at or under a place; the holding chain of a damaged
// movie is followed no deeper than the clip pool.
void MarkDirty(FlashPlace* place, u32 depth) {
  if (!place || depth > FLASH_SPRITE_POOL) return;
  if (place->shape && place->tagCode == TAG_DEFINE_EDIT_TEXT) static_cast<CFlashShape*>(place->shape)->dirty = 1;
  u32 steps = 0;  // a damaged movie's list can hold a cycle
  if (place->child)
    for (FlashPlace* p = place->child->places; p && steps < FLASH_PLACE_POOL; p = p->next, ++steps)
      MarkDirty(p, depth + 1);
}

}  // namespace

// ---- Edit texts --------------------------------------------------------------------------

namespace {

// The CRC's eight bit steps of each byte value, worked out once: a text is
// hashed each time it is drawn.
struct CrcTable {
  u32 entry[256];
  constexpr CrcTable() : entry() {
    for (u32 b = 0; b < 256; ++b) {
      u32 crc = b;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      entry[b] = crc;
    }
  }
};
constexpr CrcTable kCrc;

}  // namespace

u32 Flash_TextHash(const char* text) {
  u32 crc = 0xFFFFFFFFu;
  for (const u8* p = reinterpret_cast<const u8*>(text); p && *p; ++p) crc = (crc >> 8) ^ kCrc.entry[(crc ^ *p) & 0xFFu];
  return crc;
}

void Flash_ReadEditText(FlashReader* r, CFlashEditText* t, u32* nameIndex) {
  Flash_ReadTagHeader(r);
  r->end = r->tagEnd;
  t->characterId = static_cast<u16>(Flash_ReadU16(r));
  t->character = t->characterId;
  Flash_ReadRect(r, t->rect);
  t->flags = static_cast<u16>(Flash_ReadU16(r));
  t->fontReference = static_cast<u16>(Flash_ReadU16(r));
  if (t->flags & EDIT_TEXT_HAS_COLOR) {
    for (u8& c : t->color) c = static_cast<u8>(Flash_ReadU8(r));
  }
  if (t->flags & EDIT_TEXT_HAS_LAYOUT) {
    t->alignment = static_cast<u8>(Flash_ReadU8(r));
    t->leftMargin = static_cast<u16>(Flash_ReadU16(r));
    t->rightMargin = static_cast<u16>(Flash_ReadU16(r));
    t->indent = static_cast<u16>(Flash_ReadU16(r));
    t->leading = static_cast<i16>(Flash_ReadU16(r)) / 20;
  }
  *nameIndex = Flash_ReadU16(r);
  if (t->flags & EDIT_TEXT_HAS_TEXT) t->initialText = Flash_ReadString(r);
}

CFlashEditText::~CFlashEditText() { DrawList_Free(&list); }

i32 CFlashEditText::Load(FlashReader* reader, i32) {
  characterId = flags = fontReference = variable = 0;
  alignment = 0;
  leftMargin = rightMargin = indent = 0;
  leading = 0;
  initialText = nullptr;
  for (i32& v : rect) v = 0;
  for (u8& c : color) c = 0;
  hash = 0;
  u32 name = 0;
  Flash_ReadEditText(reader, this, &name);
  variable = Flash_GetNameSymbol(nullptr, static_cast<i32>(name));
  return 1;
}

i32 CFlashEditText::Draw(const FlashDrawState& state, i32 reuse) {
  Text_Reset();
  Text_SelectFontByIndex(static_cast<i8>(fontReference & 0xFF));
  Text_SetLineSpacing(leading);
  const char* text = (flags & EDIT_TEXT_HAS_TEXT) ? initialText : nullptr;
  if (variable) {
    if (const void* answer = Screen_RequestString(nullptr, variable, 0, kNoText)) {
      text = Screen_ReadTextReply(answer, kNoText);
      const u32 h = Flash_TextHash(text);
      if (text && h != hash) {
        dirty = 1;
        hash = h;
      }
    }
  }
  if (!text) return 1;
  Text_SetAlpha(color[3]);
  Text_SetColor(color[0], color[1], color[2], color[3]);
  if (dirty) {
    const i32 x = static_cast<i32>(static_cast<f32>(rect[0]) / 20.0f + 0.5f);
    const i32 y = static_cast<i32>(static_cast<f32>(rect[2]) / 20.0f + 0.5f);
    const i32 w = static_cast<i32>(static_cast<f32>(rect[1] - rect[0]) / 20.0f + 0.5f);
    const i32 h = static_cast<i32>(static_cast<f32>(rect[3] - rect[2]) / 20.0f + 0.5f);
    Text_SetBox(x, y, w, h);
    if (alignment == 0) Text_SetAlignment(SYM_JustifyLeft);
    if (alignment == 1) Text_SetAlignment(SYM_JustifyRight);
    if (alignment == 2) Text_SetAlignment(SYM_JustifyCenter);
    Text_SetPendingText(text);
    DrawList_Free(&list);
  }
  DrawList_SetReuse(&list, reuse && !dirty);
  Text_DrawInto(dirty, state, &list);
  dirty = 0;
  return 1;
}

i32 CFlashEditText::CanReuse(const FlashPlace*) { return 0; }

// ---- The pool --------------------------------------------------------------------------------

CFlashShape* Flash_CreateShape(FlashPlace* place, const u8* definition) {
  if (!definition) return nullptr;
  const u32 code = definition[0];
  if (!IsShapeTag(code) && code != TAG_DEFINE_EDIT_TEXT) return nullptr;
  i32 slot = 0;
  while (slot < FLASH_SHAPE_POOL && sUsed[slot]) ++slot;
  if (slot == FLASH_SHAPE_POOL) {
    WarnOnce(kShapePoolWarning, "the shape pool (225) is full; a shape or text is not drawn");
    return nullptr;
  }
  CFlashShape* shape = code == TAG_DEFINE_EDIT_TEXT ? static_cast<CFlashShape*>(new (&sSlots[slot]) CFlashEditText())
                                                    : new (&sSlots[slot]) CFlashShapeSimple();
  sUsed[slot] = shape;
  FlashReader r;
  Flash_ReaderInit(&r, definition, definition + TAG_HEADER_SIZE + ReadLE16(definition + 1));
  shape->Load(&r, code == TAG_DEFINE_SHAPE3);
  (void)place;
  return shape;
}

void Flash_ReleaseShape(CFlashShape* shape) {
  // A pool shape lives in the slot of its own index; anything else is not
  // the pool's to release.
  if (!shape) return;
  const auto at = reinterpret_cast<std::uintptr_t>(shape);
  const auto first = reinterpret_cast<std::uintptr_t>(&sSlots[0]);
  if (at < first || at >= first + sizeof sSlots) return;
  const size_t i = (at - first) / sizeof(ShapeSlot);
  if (sUsed[i] != shape) return;
  shape->~CFlashShape();
  sUsed[i] = nullptr;
}

void Flash_RetireShape(CFlashShape* shape) {
  if (!shape) return;
  if (sRetiredCount < FLASH_SHAPE_POOL) {
    sRetired[sRetiredCount++] = shape;
  } else {
    Flash_ReleaseShape(shape);
  }
}

void Flash_ReleaseRetiredShapes() {
  for (i32 i = 0; i < sRetiredCount; ++i) Flash_ReleaseShape(sRetired[i]);
  sRetiredCount = 0;
}

i32 Flash_ShapesInUse() {
  i32 n = 0;
  for (CFlashShape* s : sUsed) n += s != nullptr;
  return n;
}

void Flash_ResetShapes() {
  sRetiredCount = 0;
  for (CFlashShape*& s : sUsed)
    if (s) {
      s->~CFlashShape();
      s = nullptr;
    }
  DrawPools_Init();
  Text_ForgetScratch();
}

void Flash_DrawPlaceShape(FlashPlace* place, const FlashDrawState& state, i32 reuse) {
  if (!place || place->character < 0 || place->child) return;
  // A run that can never draw a frame (headless, writing no pictures) has
  // no use for a shape's triangles. A text is drawn all the same: drawing it
  // asks the host for its words.
  if (!place->shape && !Main_GetFramesDrawnLater() && place->definition &&
      place->definition[0] != TAG_DEFINE_EDIT_TEXT)
    return;
  if (!place->shape) place->shape = Flash_CreateShape(place, place->definition);
  CFlashShape* shape = static_cast<CFlashShape*>(place->shape);
  if (!shape) return;
  shape->Draw(state, reuse && shape->CanReuse(place));
}

void Flash_MarkTextsDirty(FlashPlace* place) { MarkDirty(place, 0); }
