// Collision against a world's static geometry: a line or a sphere is
// handed to the world, which calls back once per triangle it touches, and
// the world's sectors with their per-polygon user data.
//
// Collision worlds are kept in game units (feet, z up; docs/formats/bsp.md).
// Our worlds hold one sector: all of the world's static triangles. At
// load the world builds a uniform grid over x and y (its size bounded) and
// a query tests only the triangles of the cells it crosses, yet calls back
// every touched triangle in ascending index, so the calls are exactly those
// of a pass over all triangles.
#pragma once

#include "platform/kit/kit_objects.h"

struct KitWorldSector;

struct KitLine {
  KitV3 start;
  KitV3 end;
};
struct KitSphere {
  KitV3 centre;
  f32 radius;
};
enum KitIntersectionType : int {
  KIT_INTERSECT_LINE = 1,
  KIT_INTERSECT_SPHERE = 2,
};
struct KitIntersection {
  int type;  // KitIntersectionType
  KitLine line;
  KitSphere sphere;
};

// A touched triangle as the callback sees it.
struct KitCollTriangle {
  KitV3 normal;              // unit normal by the corners' winding (right-hand rule)
  KitV3 point;               // a touching point: on the line, or the triangle's point nearest the centre
  i32 index;                 // the polygon's index in its sector
  const KitV3* vertices[3];  // the three corners
};

// distance: for a line the fraction of the way from start to end (0-1);
// for a sphere the distance from the centre to the triangle over the
// radius (a touch is at most 1). A null return stops the search.
using KitCollisionFn = KitCollTriangle* (*)(KitIntersection* intersection, KitWorldSector* sector,
                                            KitCollTriangle* triangle, f32 distance, void* data);

// Calls fn for every triangle the line or sphere touches, in ascending
// triangle index. Degenerate triangles (no area) never touch anything, nor
// does a sphere whose radius is not above 0.
void Kit_WorldForAllIntersections(KitWorld* world, KitIntersection* intersection, KitCollisionFn fn, void* data);

// 1 (the default) lets queries use the grid; 0 makes them test every
// triangle (the reference the grid must equal; tests and benchmarks).
void Kit_WorldUseCollisionGrid(KitWorld* world, int on);
// The grid built at load: cells along x and y and the cell side (feet);
// 0 x 0 when the world has no triangles.
void Kit_WorldGetCollisionGrid(const KitWorld* world, i32* cellsX, i32* cellsY, f32* cellSize);

// Sectors: calls fn for each sector of the world (one when the world has
// static geometry, none otherwise); a null return stops the walk.
using KitSectorFn = KitWorldSector* (*)(KitWorldSector* sector, void* data);
void Kit_WorldForAllSectors(KitWorld* world, KitSectorFn fn, void* data);
KitWorld* Kit_SectorGetWorld(const KitWorldSector* sector);
i32 Kit_SectorGetNumPolygons(const KitWorldSector* sector);
const KitTriangle* Kit_SectorGetPolygons(const KitWorldSector* sector);
i32 Kit_SectorGetNumVertices(const KitWorldSector* sector);
const KitV3* Kit_SectorGetVertices(const KitWorldSector* sector);
// Per-polygon user-data arrays: our sectors carry one, array 0, one 32-bit
// word per polygon (the collision data: the surface code in its low byte).
i32 Kit_SectorGetNumUserDataArrays(const KitWorldSector* sector);
const char* Kit_SectorGetUserDataArrayName(const KitWorldSector* sector, i32 index);  // null past the last
const u32* Kit_SectorGetUserDataArray(const KitWorldSector* sector, i32 index);       // null past the last

// The clumps a world holds (a receiver walk over a world's models goes
// through them): the index-th in the order they were added, null out of
// range.
KitClump* Kit_WorldGetClump(const KitWorld* world, int index);
// The triangle's point nearest p (Ericson, Real-Time Collision Detection
// 5.1.5).
KitV3 Kit_ClosestPointOnTriangle(const KitV3& p, const KitV3& a, const KitV3& b, const KitV3& c);
