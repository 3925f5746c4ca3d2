// Shapes and their fill and line styles: reading a shape definition, joining
// its edges into contours, and emitting each contour into the shape's draw
// list. The same reader runs in the checking pass at load (without
// drawing), so a definition the builder cannot hold halts the load instead
// of being drawn wrong.
#include <cstdarg>
#include <cstdio>
#include <new>

#include "frontend/flash_shapes.h"
#include "frontend/dmv_host.h"
#include "frontend/text.h"

namespace {

// Turns a shape tag's bit stream into filled and stroked polygons in a draw list. ShapeBuilder
// reads the style tables, then one record at a time; an edge moves an integer pen, is scaled to
// pixels by this factor (20 twips a pixel) and goes to Join, which links it to open contours. Emit
// passes a contour to the Poly calls once it closes or, if it never does, after the end record.
// With a FlashShapeCheck the same path stops short of drawing and reports the first fault.
// CFlashShapeSimple keeps the finished list and submits it on each Draw.
constexpr f32 kTwips = 0.05f;
// The gradient square's edge in pixels (16,384 twips).
constexpr f32 kGradientEdge = 819.2f;

// The type decides which fields count: a bitmap fill uses bitmap and matrix, a gradient uses
// matrix and stops, and a plain colour sits in stops[0].
struct FillStyle {
  u8 type;
  u16 bitmap;
  FlashMatrix matrix;
  u8 stopCount;  // stored stops (0 when there were more than 4)
  struct {
    u8 ratio;
    u32 color;
  } stops[4];
};

struct LineStyle {
  u16 width;  // whole pixels
  u32 color;
};

// A contour's points are a chain of nodes, so edges can be added at either
// end; anchors and control points alternate, (0, 0) marking a straight edge.
struct PointNode {
  FlashPoint p;
  i16 prev, next;
};
// fill and line are 1-based indexes into the style tables, 0 for none. head and tail are node
// indexes, and both ends are anchors, never control points.
struct Contour {
  i32 fill, line;
  i16 head, tail;
  bool emitted;
};

// Exact float comparison works here because both points come from the same integer pen position by
// the same multiplication, so equal twips give equal floats.
bool Same(const FlashPoint& a, const FlashPoint& b) { return a.x == b.x && a.y == b.y; }

class ShapeBuilder {
 public:
  // Check mode reads and joins without drawing; limits and damage are
  // faults. Load mode draws into shape (the definition was checked).
  ShapeBuilder(FlashReader* r, i32 alpha, CFlashShape* shape, const FlashShapeCheck* check)
      : r_(r), alpha_(alpha), shape_(shape), check_(check) {}

  const char* fault() const { return fault_; }

  // Contours that closed were emitted on the way; the last loop draws the ones still open, such as
  // a line that never returns to its start. It must wait for the end record, since a later edge
  // may still extend them.
  bool Run() {
    if (!Styles()) return false;
    for (;;) {
      if (!Record()) return false;
      if (ended_) break;
    }
    for (i32 i = 0; i < contourCount_; ++i)
      if (!contours_[i].emitted && (contours_[i].fill > 0 || contours_[i].line > 0)) Emit(&contours_[i]);
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement. The text carries on from
  // a prefix such as "shape 12", and a longer one is cut to the buffer.
  bool Fault(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(fault_, sizeof fault_, format, ap);
    va_end(ap);
    return false;
  }
  // Reads past the end give 0 and do no harm, so one test after a group of reads is enough.
  bool Overrun() { return r_->overrun ? Fault("records run past the tag") : true; }

  // A count: u8, 255 meaning a u16 follows.
  u32 Count() {
    u32 n = Flash_ReadU8(r_);
    if (n == 255) n = Flash_ReadU16(r_);
    return n;
  }

  // Runs at the start and again whenever a record brings new styles, which replace both tables and
  // both index widths.
  bool Styles() {
    const u32 fills = Count();
    if (fills > SHAPE_MAX_FILL_STYLES) return Fault("has %u fill styles (at most %d)", fills, SHAPE_MAX_FILL_STYLES);
    fillCount_ = static_cast<i32>(fills);
    for (i32 i = 0; i < fillCount_; ++i)
      if (!Fill(&fills_[i])) return false;
    const u32 lines = Count();
    if (lines > SHAPE_MAX_LINE_STYLES) return Fault("has %u line styles (at most %d)", lines, SHAPE_MAX_LINE_STYLES);
    lineCount_ = static_cast<i32>(lines);
    for (i32 i = 0; i < lineCount_; ++i) {
      const u32 twips = Flash_ReadU16(r_);
      // Rounds to the nearest pixel: 30 twips give 1.5 + 0.5 = 2, while 9 give 0.95, stored as 0,
      // and Emit draws no line for that width.
      lines_[i].width = static_cast<u16>(static_cast<f32>(twips) / 20.0f + 0.5f);
      lines_[i].color = Flash_ReadColor(r_, alpha_);
    }
    r_->bitCount = 0;
    // The two widths share one byte: 0x21 means 2-bit fill indexes and 1-bit line indexes. The
    // shape records follow directly, without alignment.
    fillBits_ = static_cast<i32>(Flash_ReadBits(r_, 4));
    lineBits_ = static_cast<i32>(Flash_ReadBits(r_, 4));
    return Overrun();
  }

  bool Fill(FillStyle* f) {
    *f = FillStyle{};
    Flash_MatrixIdentity(&f->matrix);
    f->type = static_cast<u8>(Flash_ReadU8(r_));
    if (f->type & 0x10) {
      Flash_ReadMatrix(r_, &f->matrix);
      const u32 n = Flash_ReadU8(r_);
      // Every stop is read even when there are too many to keep, because the next style begins
      // right after the last one.
      for (u32 k = 0; k < n; ++k) {
        const u8 ratio = static_cast<u8>(Flash_ReadU8(r_));
        const u32 color = Flash_ReadColor(r_, alpha_);
        if (n <= 4) f->stops[k] = {ratio, color};
      }
      f->stopCount = static_cast<u8>(n <= 4 ? n : 0);
    } else if (f->type & 0x40) {
      f->bitmap = static_cast<u16>(Flash_ReadU16(r_));
      Flash_ReadMatrix(r_, &f->matrix);
      if (check_ && !CheckBitmap(f->bitmap)) return false;
    } else {
      f->stops[0].color = Flash_ReadColor(r_, alpha_);
    }
    return Overrun();
  }

  bool CheckBitmap(u32 bitmap) {
    // The sum is 64-bit so that a large table offset cannot wrap. With the table at 1000, bitmap 3
    // has its entry at 1006, and the resource must be at least 1008 bytes long.
    const u64 entry = u64{check_->bitmapTable} + 2 * u64{bitmap};
    if (entry + 2 > check_->size) return Fault("fills with bitmap %u outside the bitmap table", bitmap);
    const i32 record = static_cast<i16>(ReadLE16(check_->resource + entry));
    if (record < 0 || static_cast<u32>(record) >= check_->recordCount)
      return Fault("fills with bitmap %u of texture record %d of %u", bitmap, record, check_->recordCount);
    return true;
  }

  // One shape record.
  bool Record() {
    if (Flash_ReadBit(r_)) return Edge();
    const u32 flags = Flash_ReadBits(r_, 5);
    // Must come before the test for 0: past the end the flags read as 0, and a cut-off tag would
    // pass for a proper end record.
    if (!Overrun()) return false;
    if (flags == 0) {
      ended_ = true;
      return true;
    }
    if (flags & 0x01) {
      const i32 n = static_cast<i32>(Flash_ReadBits(r_, 5));
      // A move sets the pen to an absolute position, unlike an edge, which adds to it.
      penX_ = Flash_ReadSignedBits(r_, n);
      penY_ = Flash_ReadSignedBits(r_, n);
    }
    // The indexes are read with the old widths, since any new styles come later in the record. The
    // range tests below then use the new counts. An index whose flag is clear keeps its earlier
    // value.
    if (flags & 0x02) fill0_ = static_cast<i32>(Flash_ReadBits(r_, fillBits_));
    if (flags & 0x04) fill1_ = static_cast<i32>(Flash_ReadBits(r_, fillBits_));
    if (flags & 0x08) line_ = static_cast<i32>(Flash_ReadBits(r_, lineBits_));
    if (flags & 0x10 && !Styles()) return false;
    if (fill0_ > fillCount_ || fill1_ > fillCount_)
      return Fault("uses fill style %d of %d", fill0_ > fillCount_ ? fill0_ : fill1_, fillCount_);
    if (line_ > lineCount_) return Fault("uses line style %d of %d", line_, lineCount_);
    return Overrun();
  }

  bool Edge() {
    const bool straight = Flash_ReadBit(r_);
    // The stored count is two less than the real one, so deltas are 2 to 17 bits wide.
    const i32 n = static_cast<i32>(Flash_ReadBits(r_, 4)) + 2;
    const FlashPoint s{static_cast<f32>(penX_) * kTwips, static_cast<f32>(penY_) * kTwips};
    FlashPoint c{0.0f, 0.0f};
    if (straight) {
      i32 dx = 0, dy = 0;
      // A set bit means both deltas follow; otherwise a second bit picks a vertical (1) or
      // horizontal (0) edge with a single delta.
      if (Flash_ReadBit(r_)) {
        dx = Flash_ReadSignedBits(r_, n);
        dy = Flash_ReadSignedBits(r_, n);
      } else if (Flash_ReadBit(r_)) {
        dy = Flash_ReadSignedBits(r_, n);
      } else {
        dx = Flash_ReadSignedBits(r_, n);
      }
      penX_ += dx;
      penY_ += dy;
    } else {
      const i32 cdx = Flash_ReadSignedBits(r_, n), cdy = Flash_ReadSignedBits(r_, n);
      const i32 adx = Flash_ReadSignedBits(r_, n), ady = Flash_ReadSignedBits(r_, n);
      // The control point is relative to the pen and the end anchor to the control point. From pen
      // (100, 100), deltas (20, 0) and (0, 20) give control (120, 100) and anchor (120, 120), or
      // (6, 5) and (6, 6) in pixels.
      c = FlashPoint{static_cast<f32>(penX_ + cdx) * kTwips, static_cast<f32>(penY_ + cdy) * kTwips};
      penX_ += cdx + adx;
      penY_ += cdy + ady;
    }
    if (!Overrun()) return false;
    const FlashPoint e{static_cast<f32>(penX_) * kTwips, static_cast<f32>(penY_) * kTwips};
    return Join(s, c, e);
  }

  // ---- Contours ----------------------------------------------------------------

  i32 NewNode(const FlashPoint& p) {
    if (pointCount_ >= SHAPE_MAX_POINTS) return -1;
    nodes_[pointCount_] = PointNode{p, -1, -1};
    return pointCount_++;
  }
  bool Append(Contour* k, const FlashPoint& p) {
    const i32 n = NewNode(p);
    if (n < 0) return false;
    nodes_[n].prev = k->tail;
    nodes_[k->tail].next = static_cast<i16>(n);
    k->tail = static_cast<i16>(n);
    return true;
  }
  bool Prepend(Contour* k, const FlashPoint& p) {
    const i32 n = NewNode(p);
    if (n < 0) return false;
    nodes_[n].next = k->head;
    nodes_[k->head].prev = static_cast<i16>(n);
    k->head = static_cast<i16>(n);
    return true;
  }
  bool PointsFault() { return Fault("has more than %d contour points", SHAPE_MAX_POINTS); }

  // Offers the edge from s to e to each open contour with the current line and either current
  // fill, so an edge between two fills can extend both. It may be attached backwards, since
  // contours are matched at either end. A square grows from 3 nodes to 9, the last equal to the
  // first, and is then emitted.
  bool Join(const FlashPoint& s, const FlashPoint& c, const FlashPoint& e) {
    bool taken = false;
    for (i32 i = 0; i < contourCount_; ++i) {
      Contour* k = &contours_[i];
      if (k->emitted || (k->fill != fill0_ && k->fill != fill1_) || k->line != line_) continue;
      const FlashPoint first = nodes_[k->head].p, last = nodes_[k->tail].p;
      if (Same(last, s)) {
        if (!Append(k, c) || !Append(k, e)) return PointsFault();
        if (Same(first, e)) Emit(k);
      } else if (Same(last, e)) {
        if (!Append(k, c) || !Append(k, s)) return PointsFault();
        if (Same(first, s)) Emit(k);
      } else if (Same(first, s)) {
        // No closing test is needed when prepending: an edge that also met the tail would have
        // been taken by one of the two append branches above.
        if (!Prepend(k, c) || !Prepend(k, e)) return PointsFault();
      } else if (Same(first, e)) {
        if (!Prepend(k, c) || !Prepend(k, s)) return PointsFault();
      } else {
        continue;
      }
      taken = true;
    }
    if (taken) return true;
    if (contourCount_ >= SHAPE_MAX_CONTOURS) return Fault("has more than %d contours", SHAPE_MAX_CONTOURS);
    // Reached only when no open contour took the edge. The start, control and end nodes make the
    // shortest possible contour.
    Contour* k = &contours_[contourCount_++];
    const i32 n = NewNode(s);
    if (n < 0) return PointsFault();
    *k = Contour{fill1_ ? fill1_ : fill0_, line_, static_cast<i16>(n), static_cast<i16>(n), false};
    if (!Append(k, c) || !Append(k, e)) return PointsFault();
    return true;
  }

  void Widen(const FlashPoint& p) {
    f32* b = shape_->bounds;
    if (p.x < b[0]) b[0] = p.x;
    if (p.y < b[1]) b[1] = p.y;
    if (p.x > b[2]) b[2] = p.x;
    if (p.y > b[3]) b[3] = p.y;
  }

  // Sets the paint that the following Poly_Fill uses. A type without a branch here, such as
  // FILL_RADIAL_GRADIENT, leaves the paint as it was.
  void SetFill(const FillStyle& f) {
    if (f.type == FILL_SOLID) {
      Poly_SetColor(f.stops[0].color);
    } else if (f.type == FILL_LINEAR_GRADIENT) {
      FlashPoint g0, g1;
      // Two corners of the gradient square, moved by the fill's matrix, give the line along which
      // the first two stop colours run.
      Flash_TransformPoint(&g0, f.matrix, FlashPoint{-kGradientEdge, kGradientEdge});
      Flash_TransformPoint(&g1, f.matrix, FlashPoint{kGradientEdge, kGradientEdge});
      Poly_SetGradient(f.stops[0].color, f.stops[1].color, g0, g1);
    } else if (f.type == FILL_CLIPPED_BITMAP) {
      // The bitmap is looked up in the current screen, so that must be set before a shape is
      // loaded.
      const FlashScreen* s = Screen_GetCurrent();
      const u8* record = nullptr;
      if (s && s->header[MOVIE_HDR_BITMAPS] && s->textureRecords) {
        const i32 index = static_cast<i16>(ReadLE16(reinterpret_cast<const u8*>(s->header[MOVIE_HDR_BITMAPS]) + 2 * f.bitmap));
        if (index >= 0 && index < s->textureRecordCount) record = s->textureRecords + TEXREC_SIZE * static_cast<u32>(index);
      }
      if (!record) return;
      const f32 left = ReadLEF32(record + TEXREC_LEFT), top = ReadLEF32(record + TEXREC_TOP);
      const f32 width = ReadLEF32(record + TEXREC_WIDTH), height = ReadLEF32(record + TEXREC_HEIGHT);
      if (width == 0.0f) {
        Poly_SetColor(Draw_PackColor(255, 255, 0, 255));
        return;
      }
      const FlashPoint corners[4] = {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
      const FlashPoint origin{f.matrix.m[6], f.matrix.m[7]};
      Poly_SetTextureCorners(&origin, corners);
      Poly_SetTexture(DMV_MaterialTexture(s->materials, static_cast<i16>(ReadLE16(record + TEXREC_PAGE)),
                                          static_cast<i16>(ReadLE16(record + TEXREC_INDEX))));
    }
  }

  // Fill and line are copied before being negated, because the drawing below needs the original
  // indexes.
  void Emit(Contour* k) {
    k->emitted = true;
    const i32 f = k->fill, l = k->line;
    k->fill = -f;
    k->line = -l;
    if (check_) return;
    FlashDrawList* list = &shape_->list;
    Poly_Begin();
    if (f > 0) SetFill(fills_[f - 1]);
    i32 n = k->head;
    FlashPoint anchor = nodes_[n].p;
    Poly_AddPoint(anchor);
    Widen(anchor);
    // Each turn takes a control node and the anchor after it, so n moves two nodes at a time.
    for (n = nodes_[n].next; n >= 0; n = nodes_[n].next) {
      const FlashPoint c = nodes_[n].p;
      const i32 a = nodes_[n].next;
      if (a < 0) break;  // a contour always ends on an anchor
      const FlashPoint next = nodes_[a].p;
      if (c.x == 0.0f && c.y == 0.0f)
        Poly_AddPoint(next);
      else
        Poly_AddCurve(anchor, c, next);
      Widen(next);
      anchor = next;
      n = a;
    }
    // The fill goes into the list before the line. Only a filled contour is closed, so an open
    // line stays open.
    if (f > 0) {
      Poly_Close();
      Poly_Fill(list);
    }
    if (l > 0) {
      const LineStyle& st = lines_[l - 1];
      if (st.width == 1)
        Poly_Hairline(list, st.color);
      else if (st.width >= 2)
        Poly_Stroke(list, st.color, static_cast<f32>(st.width));
    }
  }

  FlashReader* r_;
  i32 alpha_;
  CFlashShape* shape_;
  const FlashShapeCheck* check_;
  char fault_[96] = {};
  FillStyle fills_[SHAPE_MAX_FILL_STYLES];
  LineStyle lines_[SHAPE_MAX_LINE_STYLES];
  i32 fillCount_ = 0, lineCount_ = 0;
  i32 fillBits_ = 0, lineBits_ = 0;
  // The pen stays in whole twips, so long runs of relative edges gather no rounding error.
  i32 penX_ = 0, penY_ = 0;
  i32 fill0_ = 0, fill1_ = 0, line_ = 0;
  Contour contours_[SHAPE_MAX_CONTOURS];
  i32 contourCount_ = 0;
  PointNode nodes_[SHAPE_MAX_POINTS];
  i32 pointCount_ = 0;
  bool ended_ = false;
};

// The builder is large: one, reused by every load and check.
alignas(ShapeBuilder) unsigned char sBuilderStorage[sizeof(ShapeBuilder)];

// The new builder overwrites the last one in place, so an earlier pointer, and the fault text it
// holds, must not be used after this call.
ShapeBuilder* NewBuilder(FlashReader* r, i32 alpha, CFlashShape* shape, const FlashShapeCheck* check) {
  return new (sBuilderStorage) ShapeBuilder(r, alpha, shape, check);
}

// Reads the shape header: the tag, the character id and the declared bounds.
void ReadShapeHeader(FlashReader* r, u32* code, u32* id) {
  *code = Flash_ReadTagHeader(r);
  // Narrowing the end to this tag makes a damaged record overrun here instead of reading into the
  // next tag.
  r->end = r->tagEnd;
  *id = Flash_ReadU16(r);
  i32 rect[4];
  // The declared rectangle is read only to step over it; the shape's bounds grow from the points
  // drawn.
  Flash_ReadRect(r, rect);
}

}  // namespace

// ---- The shape family ------------------------------------------------------------------

CFlashShape::CFlashShape() : reserved{0, 0}, bounds{999999.0f, 999999.0f, -999999.0f, -999999.0f}, dirty(1), character(-1) {
  DrawList_Clear(&list);
}
// Does not free the list; CFlashShapeSimple's destructor does that for shapes that draw.
CFlashShape::~CFlashShape() = default;
i32 CFlashShape::Draw(const FlashDrawState&, i32) { return 1; }
i32 CFlashShape::Load(FlashReader*, i32) { return 1; }
i32 CFlashShape::CanReuse(const FlashPlace*) { return 0; }

CFlashShapeSimple::~CFlashShapeSimple() { DrawList_Free(&list); }

i32 CFlashShapeSimple::Load(FlashReader* reader, i32 alpha) {
  u32 code = 0, id = 0;
  ReadShapeHeader(reader, &code, &id);
  character = static_cast<i32>(id);
  // The null check selects drawing. Run's result is dropped because the definition is expected to
  // have passed Flash_CheckShapeDefinition.
  NewBuilder(reader, alpha, this, nullptr)->Run();
  return 1;
}

i32 CFlashShapeSimple::Draw(const FlashDrawState& state, i32 reuse) {
  DrawList_SetReuse(&list, reuse != 0);
  DrawList_Submit(&list, state.matrix, state.mul, state.add);
  return 1;
}

// A loaded shape's geometry does not change, so its transformed vertices can be kept.
i32 CFlashShapeSimple::CanReuse(const FlashPlace*) { return 1; }

// length leaves out the tag header. The fault text is written only on failure, and only if the
// caller gave a buffer.
bool Flash_CheckShapeDefinition(const FlashShapeCheck& check, u32 id, const u8* def, u32 length, char* fault,
                                u32 faultSize) {
  FlashReader r;
  Flash_ReaderInit(&r, def, def + TAG_HEADER_SIZE + length);
  const u32 code = def[0];
  if (code == TAG_DEFINE_EDIT_TEXT) {
    CFlashEditText text;
    u32 name = 0;
    Flash_ReadEditText(&r, &text, &name);
    const char* what = nullptr;
    // The low byte is signed, so 0xFF becomes -1 and is refused, as is 0.
    const i32 font = static_cast<i8>(text.fontReference & 0xFF);
    // Tested first, since fields past the end read as 0 and would otherwise be reported as a bad
    // font.
    if (r.overrun)
      what = "its fields run past the tag";
    else if (font < 1 || static_cast<u32>(font) > check.fontCount)
      what = "names a font outside the font list";
    else if (name > check.nameCount)
      what = "names a variable outside the names";
    if (what && fault && faultSize) std::snprintf(fault, faultSize, "edit text %u %s", id, what);
    return what == nullptr;
  }
  CFlashShape probe;
  u32 tag = 0, shapeId = 0;
  ReadShapeHeader(&r, &tag, &shapeId);
  // Only DefineShape3 colours carry an alpha byte; a wrong choice here would shift every read
  // after the first colour.
  ShapeBuilder* b = NewBuilder(&r, code == TAG_DEFINE_SHAPE3, &probe, &check);
  const bool ok = b->Run();
  if (!ok && fault && faultSize) std::snprintf(fault, faultSize, "shape %u %s", id, b->fault());
  return ok;
}
