// The polygon builder: outlines into triangles and lines of a draw list, with
// curve flattening, gradients, bitmap corners and strokes.
#include <cmath>

#include "frontend/drawlist.h"
#include "frontend/poly_outline.h"

namespace {

// The one polygon builder: reset by Poly_Begin; never saved.
struct PolyBuilder {
  FlashPoint points[kPolyMaxPoints];
  i32 count;
  bool overflow;  // a point past the limit was dropped; the polygon draws nothing
  // 1 paints the whole polygon in color0; 2 blends from color0 at grad0 to color1 at grad1.
  i32 colorCount;
  u32 color0, color1;
  FlashPoint grad0, grad1;
  FlashPoint corners[4];
  FlashPoint origin;
  bool hasOrigin;
  KitTexture* texture;
  bool closed;
};
PolyBuilder sPoly;

u32 Channel(u32 color, int c) { return (color >> (8 * c)) & 0xFF; }

// One axis of a gradient: c0 + (c1 - c0) t / 256 per channel, t the rounded
// position along the axis in 1/256.
u32 GradientPart(f32 p, f32 g0, f32 g1) {
  const i32 t = static_cast<i32>(Flash_RoundNearest(256.0f * (p - g0) / (g1 - g0)));
  u32 out = 0;
  for (int c = 0; c < 4; ++c) {
    const i32 a = static_cast<i32>(Channel(sPoly.color0, c));
    const i32 b = static_cast<i32>(Channel(sPoly.color1, c));
    // With a = 100, b = 200 and t = 128 this gives 100 + (12800 >> 8) = 150. A falling channel has
    // a negative product, which the shift rounds down.
    const i32 v = a + (((b - a) * t) >> 8);
    out |= (static_cast<u32>(v) & 0xFF) << (8 * c);
  }
  return out;
}

// Adds channel by channel: a sum past 255 wraps within its own byte (200 + 100 gives 44) and never
// carries into the next channel.
u32 AddBytes(u32 x, u32 y) {
  u32 out = 0;
  for (int c = 0; c < 4; ++c) out |= ((Channel(x, c) + Channel(y, c)) & 0xFF) << (8 * c);
  return out;
}

// A vertex of the polygon at p with texture corner k (-1: none).
i32 MakeVertex(const FlashPoint& p, i32 corner) {
  f32 u = 0.0f, v = 0.0f;
  if (corner >= 0) {
    u = sPoly.corners[corner].x;
    v = sPoly.corners[corner].y;
  }
  // The colour is worked out here, once per vertex, so the builder's colours must be set before a
  // polygon is filled.
  return DrawVertex_Create(p.x, p.y, u, v, Poly_ColorAt(p));
}

bool Append3(FlashDrawList* list, i32 a, i32 b, i32 c) {
  return DrawList_AppendIndex(list, static_cast<u16>(a)) &&
         DrawList_AppendIndex(list, static_cast<u16>(b)) &&
         DrawList_AppendIndex(list, static_cast<u16>(c));
}

bool Near(const FlashPoint& p, const FlashPoint& q) {
  const f32 dx = p.x - q.x, dy = p.y - q.y;
  return dx * dx + dy * dy <= 1.0f;
}

// A failed vertex leaves the list broken like a failed entry.
bool Fail(FlashDrawList* list) {
  list->broken = 1;
  return false;
}

// One stroke segment from p0 to p1 as a filled polygon of the builder.
void StrokeSegment(const FlashPoint& p0, const FlashPoint& p1, f32 width) {
  const PolyStrokeOutline o = Poly_StrokeOutline({p0.x, p0.y}, {p1.x, p1.y}, width);
  // The segment replaces the builder's points but leaves its colour and texture alone; Poly_Stroke
  // sets those beforehand and puts the real outline back.
  sPoly.count = 0;
  sPoly.overflow = false;
  sPoly.closed = false;
  if (!o.round) {
    for (int i = 0; i < 4; ++i) Poly_AddPoint({o.points[i].x, o.points[i].y});
  } else {
    for (int k = 0; k < 4; ++k) {
      const PolyXY* q = &o.points[3 * k];
      Poly_AddCurve({q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y});
    }
  }
  Poly_Close();
}

}  // namespace

void Poly_Begin() {
  sPoly.count = 0;
  sPoly.overflow = false;
  sPoly.colorCount = 1;
  sPoly.color0 = sPoly.color1 = Draw_PackColor(255, 255, 255, 255);
  sPoly.grad0 = sPoly.grad1 = FlashPoint{0, 0};
  for (FlashPoint& c : sPoly.corners) c = FlashPoint{0, 0};
  sPoly.origin = FlashPoint{0, 0};
  sPoly.hasOrigin = false;
  sPoly.texture = nullptr;
  sPoly.closed = false;
}

// A point past the limit sets overflow, which lasts until the next Poly_Begin, so fill, hairline
// and stroke skip the whole polygon instead of drawing a cut one.
void Poly_AddPoint(const FlashPoint& p) {
  if (sPoly.count >= kPolyMaxPoints) {
    sPoly.overflow = true;
    return;
  }
  sPoly.points[sPoly.count++] = p;
}

void Poly_AddCurve(const FlashPoint& start, const FlashPoint& control, const FlashPoint& end) {
  const PolyXY p0{start.x, start.y}, p1{control.x, control.y}, p2{end.x, end.y};
  const f32 step = Poly_CurveStep(p0, p1, p2);
  const i32 steps = static_cast<i32>(1.0f / step);  // exact: step is a power of two
  // Both ends are included: a step of 0.25 gives 4 steps and 5 points.
  for (i32 i = 0; i <= steps; ++i) {
    if (sPoly.count >= kPolyMaxPoints) {
      sPoly.overflow = true;
      return;
    }
    const PolyXY q = Poly_CurvePoint(p0, p1, p2, static_cast<f32>(i) * step);
    Poly_AddPoint({q.x, q.y});
  }
}

// color1 stays as it was; Poly_Hairline relies on this when it restores a gradient from color0 and
// colorCount alone.
void Poly_SetColor(u32 color) {
  sPoly.colorCount = 1;
  sPoly.color0 = color;
}

void Poly_SetGradient(u32 color0, u32 color1, const FlashPoint& p0, const FlashPoint& p1) {
  sPoly.colorCount = 2;
  sPoly.color0 = color0;
  sPoly.color1 = color1;
  sPoly.grad0 = p0;
  sPoly.grad1 = p1;
}

void Poly_SetTextureCorners(const FlashPoint* origin, const FlashPoint corners[4]) {
  sPoly.hasOrigin = origin != nullptr;
  if (origin) sPoly.origin = *origin;
  for (int i = 0; i < 4; ++i) sPoly.corners[i] = corners[i];
}

void Poly_SetTexture(KitTexture* texture) { sPoly.texture = texture; }

// Drops a last point that exactly equals the first, so a square given as 5 points counts as 4 and
// takes the quad path in Poly_Fill.
void Poly_Close() {
  sPoly.closed = true;
  if (sPoly.count > 1) {
    const FlashPoint& f = sPoly.points[0];
    const FlashPoint& l = sPoly.points[sPoly.count - 1];
    if (f.x == l.x && f.y == l.y) --sPoly.count;
  }
}

u32 Poly_ColorAt(const FlashPoint& p) {
  if (sPoly.colorCount != 2) return sPoly.color0;
  u32 out = 0;
  // An axis with equal ends is left out, as GradientPart would divide by zero. When both axes vary
  // their parts are added; when neither does, the colour is 0.
  if (sPoly.grad1.x != sPoly.grad0.x) out = AddBytes(out, GradientPart(p.x, sPoly.grad0.x, sPoly.grad1.x));
  if (sPoly.grad1.y != sPoly.grad0.y) out = AddBytes(out, GradientPart(p.y, sPoly.grad0.y, sPoly.grad1.y));
  return out;
}

// False means the list failed. An unclosed, overflowed or too small polygon is no error: it adds
// no triangles and returns true, with the list's texture already set.
bool Poly_Fill(FlashDrawList* list) {
  if (!DrawList_SetTexture(list, sPoly.texture)) return false;
  const i32 n = sPoly.count;
  if (!sPoly.closed || sPoly.overflow || n < 3) return true;
  const FlashPoint* p = sPoly.points;
  if (n == 3) {
    const i32 a = MakeVertex(p[0], 0), b = MakeVertex(p[1], 1), c = MakeVertex(p[2], 2);
    if (a < 0 || b < 0 || c < 0) return Fail(list);
    return Append3(list, a, b, c);
  }
  if (n == 4) {
    // The first of p0, p1, p2 at the corner origin takes corner 0 (p3 when
    // none does); the others follow round the rectangle.
    i32 k0 = 0;
    if (sPoly.hasOrigin) {
      if (Near(p[0], sPoly.origin)) k0 = 0;
      else if (Near(p[1], sPoly.origin)) k0 = 3;
      else if (Near(p[2], sPoly.origin)) k0 = 2;
      else k0 = 1;
    }
    i32 v[4];
    for (int i = 0; i < 4; ++i) {
      // With the origin at p1, k0 is 3: p0 takes corner 3, p1 takes (3 + 1) % 4 = 0, p2 takes 1
      // and p3 takes 2.
      v[i] = MakeVertex(p[i], (k0 + i) % 4);
      if (v[i] < 0) return Fail(list);
    }
    return Append3(list, v[0], v[1], v[2]) && Append3(list, v[0], v[2], v[3]);
  }
  // A fan round the centroid, rounded to whole pixels.
  f32 sx = 0.0f, sy = 0.0f;
  // Five points or more come here. The fan matches the outline only when each edge can be seen
  // from the centre, as in a convex shape.
  for (i32 i = 0; i < n; ++i) {
    sx += p[i].x;
    sy += p[i].y;
  }
  const FlashPoint centre{std::trunc(sx / static_cast<f32>(n) + 0.5f),
                          std::trunc(sy / static_cast<f32>(n) + 0.5f)};
  const i32 c = MakeVertex(centre, 0);
  if (c < 0) return Fail(list);
  i32 first = MakeVertex(p[0], 0);
  if (first < 0) return Fail(list);
  i32 prev = first;
  // This triangle names the first vertex twice and has no area. With it, n = 5 gives 6 triangles:
  // this one, four from the loop and the closing one.
  if (!Append3(list, first, first, c)) return false;
  for (i32 i = 1; i < n; ++i) {
    const i32 v = MakeVertex(p[i], 0);
    if (v < 0) return Fail(list);
    if (!Append3(list, prev, v, c)) return false;
    prev = v;
  }
  return Append3(list, prev, first, c);
}

bool Poly_Hairline(FlashDrawList* list, u32 color) {
  const i32 n = sPoly.count;
  // Poly_Close isn't needed here: three or more points are joined back to the first either way.
  if (sPoly.overflow || n < 2) return true;
  if (!DrawList_SetTexture(list, nullptr)) return false;
  const u32 saved = sPoly.color0;
  const i32 savedCount = sPoly.colorCount;
  Poly_SetColor(color);
  bool ok = true;
  i32 first = -1, prev = -1;
  for (i32 i = 0; i < n && ok; ++i) {
    const i32 v = MakeVertex(sPoly.points[i], -1);
    if (v < 0) {
      ok = Fail(list);
      break;
    }
    if (i == 0) first = v;
    else ok = DrawList_AppendIndex(list, kDrawEntryLine) && DrawList_AppendIndex(list, static_cast<u16>(prev)) &&
              DrawList_AppendIndex(list, static_cast<u16>(v));
    prev = v;
  }
  // A line takes three entries, the marker and two vertex indices, so four points make 4 lines and
  // 12 entries. Two points skip the closing line, which would retrace the first.
  if (ok && n >= 3)
    ok = DrawList_AppendIndex(list, kDrawEntryLine) && DrawList_AppendIndex(list, static_cast<u16>(prev)) &&
         DrawList_AppendIndex(list, static_cast<u16>(first));
  sPoly.color0 = saved;
  sPoly.colorCount = savedCount;
  return ok;
}

bool Poly_Stroke(FlashDrawList* list, u32 color, f32 width) {
  // Each segment is built in the builder itself, so the outline and the
  // builder's fill state are kept aside and put back afterwards.
  static PolyBuilder outline;
  // The static copy keeps the large point array off the stack, but it also means one stroke can't
  // run inside another.
  outline = sPoly;
  if (outline.overflow || outline.count < 2) return true;
  bool ok = true;
  const i32 n = outline.count;
  // A closed outline has one segment more, from the last point to the first, reached through the %
  // n below.
  const i32 segments = outline.closed ? n : n - 1;
  sPoly.colorCount = 1;
  sPoly.color0 = color;
  sPoly.texture = nullptr;
  sPoly.hasOrigin = false;
  for (i32 i = 0; i < segments && ok; ++i) {
    const FlashPoint& a = outline.points[i];
    const FlashPoint& b = outline.points[(i + 1) % n];
    // A segment of no length has no direction to widen across.
    if (a.x == b.x && a.y == b.y) continue;
    StrokeSegment(a, b, width);
    ok = Poly_Fill(list);
  }
  sPoly = outline;
  return ok;
}

// Uses the builder's texture, corners and colours but not its points, which stay as they are.
// Corner i goes to point i, clockwise from the top left with y down.
bool Poly_AddRect(f32 x, f32 y, f32 width, f32 height, FlashDrawList* list) {
  if (!DrawList_SetTexture(list, sPoly.texture)) return false;
  const FlashPoint p[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  i32 v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = MakeVertex(p[i], i);
    if (v[i] < 0) return Fail(list);
  }
  return Append3(list, v[0], v[1], v[2]) && Append3(list, v[0], v[2], v[3]);
}

i32 Poly_PointCount() { return sPoly.count; }
FlashPoint Poly_Point(i32 i) { return i >= 0 && i < sPoly.count ? sPoly.points[i] : FlashPoint{0, 0}; }
