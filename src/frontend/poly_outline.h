// The polygon builder's outline arithmetic: the points of a flattened
// quadratic curve and the outline of one stroke segment. The builder and
// the movie compiler (which counts the points the builder will make) share
// it, so both get the same floats.
#pragma once

#include <cmath>

#include "platform/types.h"

struct PolyXY {
  f32 x, y;
};

// The curve p0, p1, p2 at t.
inline PolyXY Poly_CurvePoint(const PolyXY& p0, const PolyXY& p1, const PolyXY& p2, f32 t) {
  const f32 s = 1.0f - t;
  return {s * s * p0.x + 2.0f * t * s * p1.x + t * t * p2.x, s * s * p0.y + 2.0f * t * s * p1.y + t * t * p2.y};
}

// The curve's step in t: twice the largest power-of-two fraction whose
// point lies within 2 pixels of the start. The bound on the fraction keeps
// a curve with unbounded coordinates from halving for ever (the builder's
// point limit ends such a curve anyway). The curve gives 1 / step + 1
// points, t = 0 to 1.
inline f32 Poly_CurveStep(const PolyXY& p0, const PolyXY& p1, const PolyXY& p2) {
  f32 t0 = 0.25f;
  for (;;) {
    const PolyXY q = Poly_CurvePoint(p0, p1, p2, t0);
    const f32 dx = q.x - p0.x, dy = q.y - p0.y;
    if (!(dx * dx + dy * dy >= 4.0f) || t0 < 1.0f / 65536.0f) break;
    t0 *= 0.5f;
  }
  return 2.0f * t0;
}

// One stroke segment from p0 to p1. Narrower than 6 pixels it is the
// rectangle of points[0..3] (square ends half a width past the ends);
// otherwise it is four quadratic curves {points[3k], points[3k + 1],
// points[3k + 2]}, half circles at each end controlled by the corners of
// the square end.
struct PolyStrokeOutline {
  bool round;
  PolyXY points[12];
};
inline PolyStrokeOutline Poly_StrokeOutline(const PolyXY& p0, const PolyXY& p1, f32 width) {
  const f32 dx = p1.x - p0.x, dy = p1.y - p0.y;
  const f32 len = std::sqrt(dx * dx + dy * dy);
  const f32 hx = dx / len * width * 0.5f, hy = dy / len * width * 0.5f;
  const f32 nx = -hy, ny = hx;
  const PolyXY a{p0.x + nx, p0.y + ny};
  const PolyXY b{p1.x + nx, p1.y + ny};
  const PolyXY c{p1.x - nx, p1.y - ny};
  const PolyXY d{p0.x - nx, p0.y - ny};
  PolyStrokeOutline o{};
  o.round = !(width < 6.0f);
  if (!o.round) {
    o.points[0] = {a.x - hx, a.y - hy};
    o.points[1] = {b.x + hx, b.y + hy};
    o.points[2] = {c.x + hx, c.y + hy};
    o.points[3] = {d.x - hx, d.y - hy};
    return o;
  }
  const PolyXY tip1{p1.x + hx, p1.y + hy}, tip0{p0.x - hx, p0.y - hy};
  const PolyXY curves[12] = {b,    {b.x + hx, b.y + hy}, tip1, tip1, {c.x + hx, c.y + hy}, c,
                             d,    {d.x - hx, d.y - hy}, tip0, tip0, {a.x - hx, a.y - hy}, a};
  for (int i = 0; i < 12; ++i) o.points[i] = curves[i];
  return o;
}
