// Line and sphere queries against a world's static triangles through a
// uniform grid over x and y; sectors and their per-polygon user data.
#include <algorithm>
#include <cmath>

#include "platform/kit/kit_collision.h"
#include "platform/kit/kit_local.h"

namespace {

// The grid's size bounds: at most 256 cells a side, and at most 16
// references per triangle on the average (a grid that would need more is
// coarsened until it fits, down to one cell).
constexpr i32 kMaxCellsPerSide = 256;
constexpr u64 kMaxReferencesPerTriangle = 16;
// Triangles enter every cell their box, widened by this share of a cell,
// overlaps: a touch on a cell border is found from either side.
constexpr f64 kCellMargin = 1.0 / 1024.0;

KitV3 Sub(KitV3 a, KitV3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
KitV3 Add(KitV3 a, KitV3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
KitV3 Scale(KitV3 a, f32 s) { return {a.x * s, a.y * s, a.z * s}; }
f32 Dot(KitV3 a, KitV3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KitV3 Cross(KitV3 a, KitV3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Both ends are inclusive: a triangle within one cell has x0 == x1 and y0 == y1.
struct CellRange {
  i32 x0, y0, x1, y1;
};

// Clamps to the grid before the cast, since converting an out-of-range double is undefined. With
// origin 0, size 4 and 8 cells, 9.5 gives 2, -3 gives 0 and 100 gives 7. The negated test also
// sends NaN to 0.
i32 CellIndex(f64 v, f64 origin, f64 size, i32 cells) {
  f64 c = std::floor((v - origin) / size);
  if (!(c >= 0.0)) return 0;
  if (c >= cells - 1) return cells - 1;
  return static_cast<i32>(c);
}

CellRange TriangleCells(const KitCollisionGrid& g, const KitV3* p, const KitTriangle& t) {
  f64 lx = p[t.v[0]].x, hx = lx, ly = p[t.v[0]].y, hy = ly;
  for (int k = 1; k < 3; ++k) {
    lx = std::min<f64>(lx, p[t.v[k]].x);
    hx = std::max<f64>(hx, p[t.v[k]].x);
    ly = std::min<f64>(ly, p[t.v[k]].y);
    hy = std::max<f64>(hy, p[t.v[k]].y);
  }
  // With cells of 4 the margin is about 0.004, so a triangle starting exactly on the border at x =
  // 8 enters cell 1 as well as cell 2.
  const f64 m = g.cellSize * kCellMargin;
  return {CellIndex(lx - m, g.originX, g.cellSize, g.cellsX), CellIndex(ly - m, g.originY, g.cellSize, g.cellsY),
          CellIndex(hx + m, g.originX, g.cellSize, g.cellsX), CellIndex(hy + m, g.originY, g.cellSize, g.cellsY)};
}

// Counts the entries the current cell size would need without storing any, so KitColl_BuildGrid
// can try sizes cheaply. The grid's origin, cell size and cell counts must be set first.
u64 CountReferences(const KitWorld* w) {
  u64 n = 0;
  for (const KitTriangle& t : w->triangles) {
    CellRange r = TriangleCells(w->grid, w->positions.data(), t);
    n += static_cast<u64>(r.x1 - r.x0 + 1) * static_cast<u64>(r.y1 - r.y0 + 1);
  }
  return n;
}

// Möller-Trumbore, two-sided. -> 1 with the fraction along the line.
int LineTriangle(const KitLine& line, const KitV3& a, const KitV3& b, const KitV3& c, f32* fraction) {
  const KitV3 d = Sub(line.end, line.start);
  const KitV3 e1 = Sub(b, a);
  const KitV3 e2 = Sub(c, a);
  const KitV3 p = Cross(d, e2);
  const f32 det = Dot(e1, p);
  // Zero means the line is parallel to the triangle's plane or one of them has collapsed. The sign
  // is not tested, which is what makes both sides count.
  if (det == 0.0f || !std::isfinite(det)) return 0;
  const f32 inv = 1.0f / det;
  const KitV3 s = Sub(line.start, a);
  const f32 u = Dot(s, p) * inv;
  // Written as a negated range so that NaN fails too. u and v are the weights of b and c, and the
  // hit lies inside while neither is negative and their sum is at most 1.
  if (!(u >= 0.0f && u <= 1.0f)) return 0;
  const KitV3 q = Cross(s, e1);
  const f32 v = Dot(d, q) * inv;
  if (!(v >= 0.0f && u + v <= 1.0f)) return 0;
  const f32 t = Dot(e2, q) * inv;
  // Keeps hits between start (0) and end (1) only. The output is written on a hit and otherwise
  // left alone.
  if (!(t >= 0.0f && t <= 1.0f)) return 0;
  *fraction = t;
  return 1;
}


struct QueryBox {
  f32 lo[3], hi[3];
};

// The line may run in either direction along each axis, hence the min and max; a sphere's box is
// its centre plus and minus the radius.
QueryBox BoxOf(const KitIntersection& is) {
  QueryBox b;
  if (is.type == KIT_INTERSECT_LINE) {
    const f32 a[3] = {is.line.start.x, is.line.start.y, is.line.start.z};
    const f32 c[3] = {is.line.end.x, is.line.end.y, is.line.end.z};
    for (int i = 0; i < 3; ++i) {
      b.lo[i] = std::min(a[i], c[i]);
      b.hi[i] = std::max(a[i], c[i]);
    }
  } else {
    const f32 c[3] = {is.sphere.centre.x, is.sphere.centre.y, is.sphere.centre.z};
    for (int i = 0; i < 3; ++i) {
      b.lo[i] = c[i] - is.sphere.radius;
      b.hi[i] = c[i] + is.sphere.radius;
    }
  }
  return b;
}

// Tests one triangle. -> 1 on a touch, with its distance and point. A
// triangle whose box does not meet the query's box is never touched (the
// same rule with and without the grid).
int Touch(const KitWorld* w, const KitIntersection& is, const QueryBox& q, u32 index, f32* distance, KitV3* point) {
  const KitV3& n = w->grid.normals[index];
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) return 0;  // degenerate
  // Six floats per triangle: the lowest x, y, z, then the highest. Boxes that merely touch still
  // go on to the exact test.
  const f32* box = &w->grid.boxes[6 * static_cast<size_t>(index)];
  for (int i = 0; i < 3; ++i)
    if (box[3 + i] < q.lo[i] || box[i] > q.hi[i]) return 0;
  const KitTriangle& t = w->triangles[index];
  const KitV3* p = w->positions.data();
  const KitV3 &a = p[t.v[0]], &b = p[t.v[1]], &c = p[t.v[2]];
  if (is.type == KIT_INTERSECT_LINE) {
    if (!LineTriangle(is.line, a, b, c, distance)) return 0;
    *point = Add(is.line.start, Scale(Sub(is.line.end, is.line.start), *distance));
    return 1;
  }
  *point = Kit_ClosestPointOnTriangle(is.sphere.centre, a, b, c);
  // The distance is a share of the radius: 0 with the centre on the triangle, 1 when just
  // touching. A closest point 1 away from a sphere of radius 2 gives 0.5. For a line, the distance
  // is the fraction along it instead.
  const KitV3 d = Sub(is.sphere.centre, *point);
  *distance = std::sqrt(Dot(d, d)) / is.sphere.radius;
  return *distance <= 1.0f;
}

// Calls back one touch. -> 0 when the callback stopped the search.
int Report(KitWorld* w, KitIntersection* is, u32 index, f32 distance, const KitV3& point, KitCollisionFn fn,
           void* data) {
  const KitTriangle& t = w->triangles[index];
  const KitV3* p = w->positions.data();
  // The hit lives on this stack frame, so a callback that wants to keep it must copy it. The
  // vertex pointers lead into the world's own positions.
  KitCollTriangle hit{w->grid.normals[index], point, static_cast<i32>(index), {&p[t.v[0]], &p[t.v[1]], &p[t.v[2]]}};
  return fn(is, &w->sector, &hit, distance, data) != nullptr;
}

// Lists the cell's triangles unless the cell's heights miss zlo..zhi.
void AddCell(KitCollisionGrid& g, i32 x, i32 y, f64 zlo, f64 zhi) {
  // Cells are stored row by row; cellZ holds the lowest and highest z for each.
  const u32 c = static_cast<u32>(y) * static_cast<u32>(g.cellsX) + static_cast<u32>(x);
  if (g.cellZ[2 * c + 1] < zlo || g.cellZ[2 * c] > zhi) return;
  for (u32 k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
    const u32 t = g.cellTriangles[k];
    // A triangle can sit in several cells. Its stamp holds the number of the last query that
    // listed it, so it becomes a candidate once per query without any clearing in between.
    if (g.stamp[t] == g.query) continue;
    g.stamp[t] = g.query;
    g.candidates.push_back(t);
  }
}

// The cells the line's x-y shadow crosses, by a walk from cell to cell
// (Amanatides and Woo) over the part of the line inside the grid.
void GatherLine(KitCollisionGrid& g, const KitLine& line) {
  // From here x and y are in cell units from the grid's corner, so each cell is 1 wide and floor
  // gives its index.
  const f64 sx = (line.start.x - g.originX) / g.cellSize, sy = (line.start.y - g.originY) / g.cellSize;
  const f64 dx = (static_cast<f64>(line.end.x) - line.start.x) / g.cellSize;
  const f64 dy = (static_cast<f64>(line.end.y) - line.start.y) / g.cellSize;
  // Clip t to the grid's rectangle [0, cellsX] x [0, cellsY], a margin wide.
  f64 t0 = 0.0, t1 = 1.0;
  const f64 m = kCellMargin;
  // Narrows t0..t1 to the part within one axis's range. Starting at -2 and moving 8 over a range
  // of 0 to 4 leaves about 0.25 to 0.75. A line that does not move on this axis is either within
  // for all t or not at all.
  auto clip = [&](f64 s, f64 d, f64 hi) {
    if (d == 0.0) return s >= -m && s <= hi + m;
    f64 a = (-m - s) / d, b = (hi + m - s) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!clip(sx, dx, g.cellsX) || !clip(sy, dy, g.cellsY)) return;
  const f64 x0 = sx + dx * t0, y0 = sy + dy * t0;
  // The margin lets the clipped ends lie slightly outside the grid, so the index is clamped.
  auto cell = [](f64 v, i32 n) { return std::clamp(static_cast<i32>(std::floor(v)), 0, n - 1); };
  i32 ix = cell(x0, g.cellsX), iy = cell(y0, g.cellsY);
  const i32 ex = cell(sx + dx * t1, g.cellsX), ey = cell(sy + dy * t1, g.cellsY);
  const i32 stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0, stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  constexpr f64 kNever = 1e300;
  // The t at which the line next crosses an x border: the right edge when moving right, the left
  // edge when moving left. From x = 2.25 with dx = 5 and t0 = 0 that is 0.75 / 5 = 0.15, and each
  // further column adds 0.2.
  f64 tMaxX = stepX ? t0 + ((ix + (stepX > 0)) - x0) / dx : kNever;
  f64 tMaxY = stepY ? t0 + ((iy + (stepY > 0)) - y0) / dy : kNever;
  const f64 tDeltaX = stepX ? 1.0 / std::fabs(dx) : kNever, tDeltaY = stepY ? 1.0 / std::fabs(dy) : kNever;
  // The line's heights over a stretch t0..t1, widened a little for rounding.
  const f64 z0 = line.start.z, dz = static_cast<f64>(line.end.z) - line.start.z;
  const f64 zm = 1e-3 + 1e-6 * (std::fabs(z0) + std::fabs(dz));
  auto add = [&](i32 x, i32 y, f64 a, f64 b) {
    // The caller widens the stretch by a margin; this keeps it from running past the clipped line.
    a = std::clamp(a, t0, t1);
    b = std::clamp(b, t0, t1);
    const f64 za = z0 + dz * a, zb = z0 + dz * b;
    AddCell(g, x, y, std::min(za, zb) - zm, std::max(za, zb) + zm);
  };
  f64 enter = t0;
  // A straight walk needs at most cellsX + cellsY - 1 cells, so the guard only matters when
  // rounding steers it past the end cell.
  for (i32 guard = g.cellsX + g.cellsY + 2; guard > 0; --guard) {
    const f64 leave = std::min(tMaxX, tMaxY);
    add(ix, iy, enter - m, leave + m);
    if (ix == ex && iy == ey) return;
    enter = leave;
    if (tMaxX < tMaxY) {
      ix += stepX;
      tMaxX += tDeltaX;
    } else {
      iy += stepY;
      tMaxY += tDeltaY;
    }
    if (ix < 0 || iy < 0 || ix >= g.cellsX || iy >= g.cellsY) break;
  }
  // Reached only when the walk missed the end cell. It is added with the heights of the whole
  // clipped line; triangles already listed are skipped by their stamps.
  add(ex, ey, t0, t1);
}

// Takes every cell of the square around the sphere, including corners the circle misses; the exact
// test drops what those add.
void GatherSphere(KitCollisionGrid& g, const KitSphere& s) {
  const f64 r = s.radius;
  const i32 x0 = CellIndex(s.centre.x - r, g.originX, g.cellSize, g.cellsX);
  const i32 x1 = CellIndex(s.centre.x + r, g.originX, g.cellSize, g.cellsX);
  const i32 y0 = CellIndex(s.centre.y - r, g.originY, g.cellSize, g.cellsY);
  const i32 y1 = CellIndex(s.centre.y + r, g.originY, g.cellSize, g.cellsY);
  for (i32 y = y0; y <= y1; ++y)
    for (i32 x = x0; x <= x1; ++x) AddCell(g, x, y, s.centre.z - r, s.centre.z + r);
}

}  // namespace

// The triangle's point nearest p (Ericson, Real-Time Collision Detection 5.1.5).
KitV3 Kit_ClosestPointOnTriangle(const KitV3& p, const KitV3& a, const KitV3& b, const KitV3& c) {
  // Tests the regions nearest each corner and each edge in turn and returns from the first that
  // holds p; what remains projects inside the triangle. The dot products say how far p lies along
  // ab and ac, seen from each corner.
  const KitV3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
  const f32 d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const KitV3 bp = Sub(p, b);
  const f32 d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const f32 vc = d1 * d4 - d3 * d2;
  // Nearest to edge ab: the fraction is how far p projects along it. For an edge of length 4 with
  // p 1 along, d1 = 4 and d3 = -12, so 4 / 16 = 0.25.
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return Add(a, Scale(ab, d1 / (d1 - d3)));
  const KitV3 cp = Sub(p, c);
  const f32 d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const f32 vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return Add(a, Scale(ac, d2 / (d2 - d6)));
  const f32 va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return Add(b, Scale(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  // The three areas become weights that add up to 1. A collapsed triangle could make the sum 0;
  // Touch filters those out before calling.
  const f32 denom = 1.0f / (va + vb + vc);
  return Add(a, Add(Scale(ab, vb * denom), Scale(ac, vc * denom)));
}

// Has to run again after the world's triangles or positions change, because queries rely on the
// normals, boxes and cell lists made here. Normals and boxes are needed even with the grid
// switched off.
void KitColl_BuildGrid(KitWorld* w) {
  KitCollisionGrid& g = w->grid;
  // The caller's choice of grid or full pass survives the reset.
  const int use = g.use;
  g = KitCollisionGrid{};
  g.use = use;
  const size_t nt = w->triangles.size();
  const KitV3* p = w->positions.data();
  g.normals.resize(nt);
  g.boxes.resize(6 * nt);
  // Query numbers in use start at 1, so a stamp of 0 means "not listed yet".
  g.stamp.assign(nt, 0);
  for (size_t i = 0; i < nt; ++i) {
    const KitTriangle& t = w->triangles[i];
    KitV3 n = Cross(Sub(p[t.v[1]], p[t.v[0]]), Sub(p[t.v[2]], p[t.v[0]]));
    const f32 len = std::sqrt(Dot(n, n));
    // A triangle without a usable area gets a zero normal, the mark by which Touch skips it.
    g.normals[i] = len > 0.0f && std::isfinite(len) ? Scale(n, 1.0f / len) : KitV3{0.0f, 0.0f, 0.0f};
    f32* box = &g.boxes[6 * i];
    const KitV3 &a = p[t.v[0]], &b = p[t.v[1]], &c = p[t.v[2]];
    box[0] = std::min({a.x, b.x, c.x});
    box[1] = std::min({a.y, b.y, c.y});
    box[2] = std::min({a.z, b.z, c.z});
    box[3] = std::max({a.x, b.x, c.x});
    box[4] = std::max({a.y, b.y, c.y});
    box[5] = std::max({a.z, b.z, c.z});
  }
  if (nt == 0) return;
  // Only vertices that triangles use set the extent; stray positions do not stretch the grid.
  f64 lx = p[w->triangles[0].v[0]].x, hx = lx, ly = p[w->triangles[0].v[0]].y, hy = ly;
  for (const KitTriangle& t : w->triangles) {
    for (u16 v : t.v) {
      lx = std::min<f64>(lx, p[v].x);
      hx = std::max<f64>(hx, p[v].x);
      ly = std::min<f64>(ly, p[v].y);
      hy = std::max<f64>(hy, p[v].y);
    }
  }
  // Cells of about two triangles each, square, within the side bound.
  const f64 width = std::max(hx - lx, 1e-3), height = std::max(hy - ly, 1e-3);
  const f64 target = std::max<f64>(1.0, static_cast<f64>(nt) / 2.0);
  // For 200 triangles over 100 x 50 the target is 100 cells, the size about 7.07 and the grid 15 x
  // 8.
  f64 size = std::sqrt(width * height / target);
  size = std::max({size, width / kMaxCellsPerSide, height / kMaxCellsPerSide});
  g.originX = lx;
  g.originY = ly;
  for (;;) {
    g.cellSize = size;
    g.cellsX = std::clamp(static_cast<i32>(std::ceil(width / size)), 1, kMaxCellsPerSide);
    g.cellsY = std::clamp(static_cast<i32>(std::ceil(height / size)), 1, kMaxCellsPerSide);
    // Doubling the size always ends, since one cell is accepted whatever the count.
    if ((g.cellsX == 1 && g.cellsY == 1) || CountReferences(w) <= kMaxReferencesPerTriangle * nt) break;
    size *= 2.0;
  }
  const u32 cells = static_cast<u32>(g.cellsX) * static_cast<u32>(g.cellsY);
  // Counts go one slot ahead, so the running sum below turns them into starts: counts 2, 0, 3
  // become 0, 2, 2, 5. A cell's triangles run from its start to the next cell's start.
  g.cellStart.assign(cells + 1, 0);
  std::vector<CellRange> ranges(nt);
  for (size_t i = 0; i < nt; ++i) {
    ranges[i] = TriangleCells(g, p, w->triangles[i]);
    for (i32 y = ranges[i].y0; y <= ranges[i].y1; ++y)
      for (i32 x = ranges[i].x0; x <= ranges[i].x1; ++x) ++g.cellStart[static_cast<u32>(y) * g.cellsX + x + 1];
  }
  for (u32 c = 0; c < cells; ++c) g.cellStart[c + 1] += g.cellStart[c];
  g.cellTriangles.resize(g.cellStart[cells]);
  // The next free slot of each cell, moving forward as triangles are placed.
  std::vector<u32> fill(g.cellStart.begin(), g.cellStart.end() - 1);
  g.cellZ.resize(2 * static_cast<size_t>(cells));
  for (u32 c = 0; c < cells; ++c) {
    g.cellZ[2 * c] = 1.0f;  // an empty cell: a range nothing meets
    g.cellZ[2 * c + 1] = -1.0f;
  }
  for (size_t i = 0; i < nt; ++i) {  // ascending index within every cell
    const f32* box = &g.boxes[6 * i];
    for (i32 y = ranges[i].y0; y <= ranges[i].y1; ++y) {
      for (i32 x = ranges[i].x0; x <= ranges[i].x1; ++x) {
        const u32 c = static_cast<u32>(y) * g.cellsX + x;
        // The first triangle in a cell replaces the placeholder heights; merging with them would
        // stretch the range towards 1 and -1.
        const bool first = g.cellStart[c] == fill[c];
        g.cellZ[2 * c] = first ? box[2] : std::min(g.cellZ[2 * c], box[2]);
        g.cellZ[2 * c + 1] = first ? box[5] : std::max(g.cellZ[2 * c + 1], box[5]);
        g.cellTriangles[fill[c]++] = static_cast<u32>(i);
      }
    }
  }
}

void Kit_WorldForAllIntersections(KitWorld* w, KitIntersection* is, KitCollisionFn fn, void* data) {
  if (!w || !is || !fn || w->triangles.empty()) return;
  if (is->type == KIT_INTERSECT_SPHERE) {
    // Rejects zero, negative and NaN radii; Touch divides by the radius.
    if (!(is->sphere.radius > 0.0f)) return;
  } else if (is->type != KIT_INTERSECT_LINE) {
    return;
  }
  const QueryBox box = BoxOf(*is);
  KitCollisionGrid& g = w->grid;
  f32 distance;
  KitV3 point;
  // Without the grid every triangle is tested in index order, and touches are reported as they are
  // found. The grid path below is arranged to give the same touches in the same order.
  if (!g.use) {
    for (u32 i = 0; i < w->triangles.size(); ++i)
      if (Touch(w, *is, box, i, &distance, &point) && !Report(w, is, i, distance, point, fn, data)) return;
    return;
  }
  if (++g.query == 0) {  // the stamps wrapped: start them again
    std::fill(g.stamp.begin(), g.stamp.end(), 0);
    g.query = 1;
  }
  g.candidates.clear();
  if (is->type == KIT_INTERSECT_LINE) GatherLine(g, is->line);
  else GatherSphere(g, is->sphere);
  g.hits.clear();
  for (u32 i : g.candidates)
    if (Touch(w, *is, box, i, &distance, &point)) g.hits.push_back({i, distance, point});
  // The touches in ascending index, as a pass over every triangle makes
  // them; copied out first, since a callback may query again.
  std::sort(g.hits.begin(), g.hits.end(),
            [](const KitCollisionGrid::Hit& a, const KitCollisionGrid::Hit& b) { return a.index < b.index; });
  // Up to 32 touches fit on the stack, which spares the usual query an allocation; more go to a
  // heap copy.
  KitCollisionGrid::Hit local[32];
  std::vector<KitCollisionGrid::Hit> heap;
  const KitCollisionGrid::Hit* list = local;
  const size_t n = g.hits.size();
  if (n > 32) {
    heap = g.hits;
    list = heap.data();
  } else {
    std::copy(g.hits.begin(), g.hits.end(), local);
  }
  // The order is by triangle index, not by distance, so a caller after the nearest hit has to
  // compare distances itself.
  for (size_t k = 0; k < n; ++k)
    if (!Report(w, is, list[k].index, list[k].distance, list[k].point, fn, data)) return;
}

void Kit_WorldUseCollisionGrid(KitWorld* w, int on) {
  // Only the switch changes. The grid stays built, so turning it back on needs no rebuild.
  if (w) w->grid.use = on ? 1 : 0;
}

void Kit_WorldGetCollisionGrid(const KitWorld* w, i32* cellsX, i32* cellsY, f32* cellSize) {
  *cellsX = w->grid.cellsX;
  *cellsY = w->grid.cellsY;
  *cellSize = static_cast<f32>(w->grid.cellSize);
}

void Kit_WorldForAllSectors(KitWorld* w, KitSectorFn fn, void* data) {
  // The world counts as a single sector, so the callback runs once, or not at all when there are
  // no triangles.
  if (w && fn && !w->triangles.empty()) fn(&w->sector, data);
}

KitWorld* Kit_SectorGetWorld(const KitWorldSector* s) { return s->world; }
// The sector getters return the whole world's arrays; the pointers hold as long as those arrays
// are not resized.
i32 Kit_SectorGetNumPolygons(const KitWorldSector* s) { return static_cast<i32>(s->world->triangles.size()); }
const KitTriangle* Kit_SectorGetPolygons(const KitWorldSector* s) { return s->world->triangles.data(); }
i32 Kit_SectorGetNumVertices(const KitWorldSector* s) { return static_cast<i32>(s->world->positions.size()); }
const KitV3* Kit_SectorGetVertices(const KitWorldSector* s) { return s->world->positions.data(); }
i32 Kit_SectorGetNumUserDataArrays(const KitWorldSector*) { return 1; }
const char* Kit_SectorGetUserDataArrayName(const KitWorldSector*, i32 index) {
  return index == 0 ? "Collision.CollisionPoly" : nullptr;
}
const u32* Kit_SectorGetUserDataArray(const KitWorldSector* s, i32 index) {
  // Index 0 is the only array; any other index gives null, here and for its name.
  return index == 0 ? s->world->userData.data() : nullptr;
}
