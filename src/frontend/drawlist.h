#pragma once
// Draw lists: the pools of vertices, stream entries and texture handles that
// every shape and text of a movie is tessellated into once, the polygon
// builder that does the tessellating, and the 3x3 matrices of the runtime.
// Movie coordinates are pixels of a 640 x 480 space.
#include "platform/types.h"
#include "frontend/movie.h"

struct KitTexture;

// ---- 3x3 matrices ----------------------------------------------------------------
// FlashMatrix {a, b, 0, c, d, 0, tx, ty, 1}; (x, y) -> (a x + c y + tx, b x + d y + ty).
struct FlashPoint {
  f32 x, y;
};
void Flash_TransformPoint(FlashPoint* out, const FlashMatrix& m, const FlashPoint& p);
// out = m1 after m2 (a point goes through m2, then m1). out may be either.
void Flash_MatrixMultiply(FlashMatrix* out, const FlashMatrix& m1, const FlashMatrix& m2);
void Flash_MatrixCopy(FlashMatrix* out, const FlashMatrix& m);
// a, b, c, d times s.
void Flash_MatrixScale(FlashMatrix* m, f32 s);
// a and c times sx; b and d times sy.
void Flash_MatrixScaleXY(FlashMatrix* m, f32 sx, f32 sy);
void Flash_MatrixTranslate(FlashMatrix* m, f32 dx, f32 dy);
// The nearest whole number, halves away from zero.
f32 Flash_RoundNearest(f32 x);

// ---- Pools -------------------------------------------------------------------------
constexpr i32 kDrawVertexCount = DRAW_POOL_VERTICES;
constexpr i32 kDrawIndexCount = DRAW_POOL_INDEX_ENTRIES;
constexpr i32 kDrawTextureHandleCount = DRAW_POOL_TEXTURE_HANDLES;

// Stream entries.
constexpr u16 kDrawEntryLine = 0x3FFF;     // the next two vertex indices form a line
constexpr u16 kDrawEntryJump = 0x8000;     // + n: continue n entries further on
constexpr u16 kDrawEntryTexture = 0xC000;  // + h: bind texture handle h (0: none)
constexpr u16 kDrawEntryEnd = 0xFFFF;
constexpr u16 kDrawEntryNone = 0xFFFF;     // a list's first entry while it is empty

// One pooled vertex: position in 1/32 pixel, texture coordinates in 1/32768
// (unsigned, so a whole width, 32768, fits), colour red in the low byte, then
// green, blue, alpha.
struct DrawVertex {
  i16 x, y;
  u16 u, v;
  u32 color;
  u32 inUse;
};
static_assert(sizeof(DrawVertex) == 16);

// A list's stream is a chain of entries in the shared index pool.
// The output transform a list is played with: the matrix in 16.16 fixed
// point (a, b, c, d scaled by 1/32 for the vertex units; tx, ty in pixels),
// the colour multiply and add x 256, and the pass's screen offset in 12.4.
struct DrawOutputTransform {
  i32 a, b, c, d, tx, ty;
  i32 mul[4];
  i32 add[4];
  i32 offsetX, offsetY;
};

struct FlashDrawList {
  u16 first;        // kDrawEntryNone while empty
  u16 last;         // the last value written
  KitTexture* texture;
  u8 reuse;
  u8 broken;        // a pool ran out while it was built; draws nothing
  u8 played;        // its vertices' output cache holds lastPlayed
  DrawOutputTransform lastPlayed;
};

// The pools: rebuilt by DrawPools_Init when a screen set is opened; never saved.
void DrawPools_Init();
const DrawVertex* DrawPools_Vertex(u16 index);
// The stream entry at a position of the index pool.
u16 DrawPools_Entry(i32 position);
// Whether the pair holding a position of the index pool is free.
bool DrawPools_PairFree(i32 position);
// The texture a handle holds (nullptr for 0 or a free handle).
KitTexture* DrawPools_Texture(u16 handle);
// Counts of the pools' taken slots (for checks), and the most each held
// since DrawPools_Init. A pool that runs out is told once (a warning on the
// host's console) until DrawPools_Init; what needed it is not drawn.
i32 DrawPools_VerticesInUse();
i32 DrawPools_PairsInUse();
i32 DrawPools_HandlesInUse();
i32 DrawPools_VerticesPeak();
i32 DrawPools_PairsPeak();
i32 DrawPools_HandlesPeak();

// Takes the lowest free vertex slot; -1 when the pool is full.
i32 DrawVertex_Create(f32 x, f32 y, f32 u, f32 v, u32 color);

void DrawList_Clear(FlashDrawList* list);
// Frees the list's entries, vertices and texture handles and clears it.
void DrawList_Free(FlashDrawList* list);
// False (and the list marked broken) when the index pool has no pair left.
bool DrawList_AppendIndex(FlashDrawList* list, u16 entry);
bool DrawList_SetTexture(FlashDrawList* list, KitTexture* texture);
void DrawList_SetReuse(FlashDrawList* list, bool reuse);
// Reads the list's stream back in order, following jumps: up to max
// entries (texture, line and vertex entries; not jumps or the end) into out.
// Returns the number of entries in the stream.
i32 DrawList_ReadStream(const FlashDrawList& list, u16* out, i32 max);

// ---- The polygon builder -----------------------------------------------------------
constexpr i32 kPolyMaxPoints = POLY_MAX_POINTS;

// Colours are bytes {r, g, b, a} packed red-low.
constexpr u32 Draw_PackColor(u32 r, u32 g, u32 b, u32 a) {
  return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | (a & 0xFF) << 24;
}

void Poly_Begin();
void Poly_AddPoint(const FlashPoint& p);
void Poly_AddCurve(const FlashPoint& start, const FlashPoint& control, const FlashPoint& end);
void Poly_SetColor(u32 color);
void Poly_SetGradient(u32 color0, u32 color1, const FlashPoint& p0, const FlashPoint& p1);
// origin may be nullptr (no origin: the first point takes corner 0).
void Poly_SetTextureCorners(const FlashPoint* origin, const FlashPoint corners[4]);
void Poly_SetTexture(KitTexture* texture);
void Poly_Close();
// These return false when a pool ran out (the list is then broken).
bool Poly_Fill(FlashDrawList* list);
bool Poly_Hairline(FlashDrawList* list, u32 color);
bool Poly_Stroke(FlashDrawList* list, u32 color, f32 width);
bool Poly_AddRect(f32 x, f32 y, f32 width, f32 height, FlashDrawList* list);
u32 Poly_ColorAt(const FlashPoint& p);
// The builder's points (for checks).
i32 Poly_PointCount();
FlashPoint Poly_Point(i32 i);

// ---- Submission and the movie pass -------------------------------------------------
// The walk records what it submits; Screen_Render plays the record to the
// graphics kit. Lists named in the record must live until it is played.
constexpr i32 kDrawRecordSize = 2048;
constexpr i32 kDrawBatchVertices = 168;

// One recorded submission.
// A host's own drawing played in its place among the lists (a 3-D window
// inside a page): called inside the pass with the batch sent; the pass's
// render states and texture are set again after it.
using DrawInsertFn = void (*)(void* data);

struct DrawSubmission {
  FlashDrawList* list;  // its played mark and transform are kept by the play
  // The transform as submitted: the output transform is made from it when
  // the record is played (a walk's record is often never played).
  FlashMatrix matrix;
  f32 mul[4];
  f32 add[4];
  u8 reuse;
  DrawInsertFn insert;  // set: a host's drawing instead of a list
  void* insertData;
};

// Records the list with the transform and colour transform (multiply and
// add per channel, add in units of 256 colour steps) for the next play;
// nothing for an empty or broken list. Past the record's size the rest of
// a walk is dropped, with one warning until the pools are set up again.
void DrawList_Submit(FlashDrawList* list, const FlashMatrix& matrix, const f32 mul[4], const f32 add[4]);
// Records a host's drawing at this point of the walk (dropped, like a list,
// past the record's size).
void DrawRecord_SubmitInsert(DrawInsertFn fn, void* data);
// Empties the record (the start of a walk, a screen released).
void DrawRecord_Clear();
// Empties it and allows its warning again (DrawPools_Init).
void DrawRecord_Reset();
i32 DrawRecord_Count();
// A recorded submission (null past the count).
const DrawSubmission* DrawRecord_Get(i32 index);
const DrawSubmission* DrawRecord_Entry(i32 index);
// For a host's own layer over the played movie: plays the entries from
// first on (inside a pass), and drops the entries from count on, so the
// record holds the walk's again.
void DrawRecord_PlayFrom(i32 first);
void DrawRecord_Truncate(i32 count);
// The movie pass: render states of the kit set and saved; the screen offset
// centres the 640 x 480 movie space on the raster of the camera being drawn
// (the main camera's in the render slots; without one, 640 x 480).
void DrawPass_Begin();
// Plays the record in order through the kit's immediate mode.
void DrawRecord_Play();
// Sends what is batched and restores the saved console state.
void DrawPass_End();
// The output of a vertex: 12.4 position relative to the raster's top left
// corner, colour bytes (red low) and texture coordinates.
struct DrawOutputVertex {
  i32 x, y;
  u32 color;
  f32 u, v;
};
void DrawOutput_Transform(DrawOutputVertex* out, const DrawVertex& v, const DrawOutputTransform& t);
// The output transform of a matrix and colour transform (offsets 0).
void DrawOutput_Make(DrawOutputTransform* out, const FlashMatrix& matrix, const f32 mul[4], const f32 add[4]);
// Counts of the last play (for checks and the bench): vertices transformed,
// vertices sent and kit primitives sent.
struct DrawPlayStats {
  i32 transformed, sent, batches;
};
DrawPlayStats DrawRecord_LastStats();
