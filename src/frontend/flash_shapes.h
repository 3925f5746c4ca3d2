#pragma once
// Shape objects: every shape and text field placed on the stage. A shape is
// tessellated once, when its character is placed, into a draw list that
// each frame only submits; an edit text asks the host for its text when it
// is drawn and lays it out again only when the text changed. These classes
// are the runtime's one polymorphic family.
#include "frontend/drawlist.h"
#include "frontend/movie.h"

inline constexpr i32 FLASH_SHAPE_POOL = 225;

// Fill style types the shapes draw (others draw white).
enum : u8 {
  FILL_SOLID = 0x00,
  FILL_LINEAR_GRADIENT = 0x10,
  FILL_RADIAL_GRADIENT = 0x12,
  FILL_CLIPPED_BITMAP = 0x41,
};
// DefineEditText flags the converted body carries.
enum : u16 {
  EDIT_TEXT_HAS_COLOR = 0x0004,
  EDIT_TEXT_HAS_TEXT = 0x0080,
  EDIT_TEXT_HAS_LAYOUT = 0x2000,
};

class CFlashShape {
 public:
  CFlashShape();
  virtual ~CFlashShape();
  // -> 1. The base class draws nothing.
  virtual i32 Draw(const FlashDrawState& state, i32 reuse);
  // reader on the definition's tag -> 1. The base class reads nothing.
  virtual i32 Load(FlashReader* reader, i32 alpha);
  // Whether the cached transformed vertices may be reused when nothing changed.
  virtual i32 CanReuse(const FlashPlace* place);

  u32 reserved[2];
  f32 bounds[4];  // min x, min y, max x, max y (pixels)
  i32 dirty;
  FlashDrawList list;
  i32 character;
};

// DefineShape, DefineShape2 and DefineShape3.
class CFlashShapeSimple : public CFlashShape {
 public:
  ~CFlashShapeSimple() override;
  i32 Draw(const FlashDrawState& state, i32 reuse) override;
  i32 Load(FlashReader* reader, i32 alpha) override;
  i32 CanReuse(const FlashPlace* place) override;
};

// DefineEditText.
class CFlashEditText : public CFlashShape {
 public:
  ~CFlashEditText() override;
  i32 Draw(const FlashDrawState& state, i32 reuse) override;
  i32 Load(FlashReader* reader, i32 alpha) override;
  i32 CanReuse(const FlashPlace* place) override;

  u16 characterId;
  u16 flags;
  u16 fontReference;  // low byte, signed: the 1-based index in the movie's fonts
  u16 variable;       // symbol id, 0 none
  u8 alignment;       // 0 left, 1 right, 2 centre, 3 justify
  u16 leftMargin, rightMargin, indent;
  i32 leading;        // pixels
  const char* initialText;  // in the resource, null none
  i32 rect[4];        // xmin, xmax, ymin, ymax (twips)
  u8 color[4];
  u32 hash;           // of the text laid out last
};

// Reads a DefineEditText tag into the field; *nameIndex is its variable's
// name index (0 none). The variable is not bound.
void Flash_ReadEditText(FlashReader* reader, CFlashEditText* text, u32* nameIndex);

// A new shape object for a place (loaded at once), or null for other tags
// and when the pool is full (one warning a screen).
CFlashShape* Flash_CreateShape(FlashPlace* place, const u8* definition);
void Flash_ReleaseShape(CFlashShape* shape);
// Shape objects in use.
i32 Flash_ShapesInUse();
// Forgets every shape object and empties the draw-list pools (a new screen).
void Flash_ResetShapes();
// The draw walk's step for a place holding a shape or text: creates its
// object on first use and draws it with state.
void Flash_DrawPlaceShape(FlashPlace* place, const FlashDrawState& state, i32 reuse);

// The checking pass over one shape or edit-text definition (tag at def,
// inside the resource). -> true when it is whole; else false with the fault.
struct FlashShapeCheck {
  const u8* resource;
  u32 size;
  u32 bitmapTable;   // offset
  u32 recordCount;   // texture records
  u32 fontCount;
  u32 nameCount;
};
bool Flash_CheckShapeDefinition(const FlashShapeCheck& check, u32 id, const u8* def, u32 length, char* fault,
                                u32 faultSize);

// CRC-32 of a text: reflected 0xEDB88320, start 0xFFFFFFFF, no final inversion.
u32 Flash_TextHash(const char* text);
