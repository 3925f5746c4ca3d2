// Clip control for game code: named clips found and driven, film loops
// moved on the state their request hands over, and shapes the host draws.
#include <cmath>

#include "frontend/drawlist.h"
#include "frontend/movie.h"

namespace {

// A null at any link of the chain comes back as null, so callers test one pointer. The getters
// below read this clip directly, while the flag setters go through Owner.
FlashSprite* Child(const FlashObjectRef* object) {
  return object && object->place ? object->place->child : nullptr;
}
FlashSprite* Owner(const FlashObjectRef* object) { return Flash_OwningClip(Child(object)); }

// A null clip is ignored, which is why the setters below can hand on whatever Owner answers. Other
// bits keep their value; the cast is there because ~ widens the 16-bit mask to int.
void SetBit(FlashSprite* s, u16 bit, i32 on) {
  if (!s) return;
  if (on)
    s->flags |= bit;
  else
    s->flags &= static_cast<u16>(~bit);
}

// The bounds of the shape character a place shows, in pixels {xmin, xmax,
// ymin, ymax}; false when it shows no shape.
bool ShapeBounds(const FlashPlace* place, f32 out[4]) {
  const u8* def = place ? place->definition : nullptr;
  const FlashScreen* s = Screen_GetCurrent();
  if (!def || !s || !s->resource) return false;
  // The first byte of a definition is its tag code. Edit texts and clips fail here, and out stays
  // as the caller left it, so callers fill it with zeros beforehand.
  if (def[0] != TAG_DEFINE_SHAPE && def[0] != TAG_DEFINE_SHAPE2 && def[0] != TAG_DEFINE_SHAPE3) return false;
  FlashReader r;
  // The tag's own length is unknown until its header is read, so this reader is bounded by the end
  // of the whole resource; the second reader is then held to the end of this tag.
  Flash_ReaderInit(&r, def, s->resource + s->resourceSize);
  Flash_ReadTagHeader(&r);
  FlashReader body;
  Flash_ReaderInit(&body, r.position, r.tagEnd);
  // Steps over the character id that precedes the rectangle. Without this read the rectangle would
  // be decoded from the wrong bytes.
  Flash_ReadU16(&body);
  i32 rect[4];
  Flash_ReadRect(&body, rect);
  // The rectangle is stored in twentieths of a pixel: an xmax of 2000 comes out as 100 pixels.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<f32>(rect[i]) * 0.05f;
  return true;
}

// Two overloads under one name, since the two kinds of object keep their draw state in different
// fields. Either may answer null, and every caller has to allow for that.
FlashDrawState* State(const FlashObjectRef* o) { return o ? o->parentState : nullptr; }
FlashDrawState* State(const FlashRtcObject* o) { return o ? o->state : nullptr; }

}  // namespace

// ---- Named clips ----------------------------------------------------------------------

FlashObjectRef* Flash_FindObjectById(FlashObjectRef* out, u16 name) {
  FlashPlace* p = Flash_FindClipPlaceByName(name);
  // With no such clip, out is left untouched, so the returned pointer is what tells the caller
  // whether the reference may be used.
  if (!out || !p) return nullptr;
  *out = FlashObjectRef{0, static_cast<u16>(p->child->targetFrame), 0x3333, p, nullptr};
  return out;
}

i32 Flash_IsClipPlaying(const FlashObjectRef* object) {
  const FlashSprite* c = Child(object);
  return c && (c->flags & SPRITE_PLAYING) ? 1 : 0;
}

// Returns the clip whose flag was written, or null when there was none to write. The frozen,
// hidden and settled setters follow the same rule.
FlashSprite* Flash_SetClipPlaying(const FlashObjectRef* object, i32 on) {
  FlashSprite* c = Owner(object);
  SetBit(c, SPRITE_PLAYING, on);
  return c;
}

FlashSprite* Flash_SetClipHidden(const FlashObjectRef* object, i32 on) {
  FlashSprite* c = Owner(object);
  SetBit(c, SPRITE_HIDDEN, on);
  return c;
}

i32 Flash_IsClipFrozen(const FlashObjectRef* object) {
  const FlashSprite* c = Child(object);
  return c && (c->flags & SPRITE_FROZEN) ? 1 : 0;
}

FlashSprite* Flash_SetClipFrozen(const FlashObjectRef* object, i32 on) {
  FlashSprite* c = Owner(object);
  SetBit(c, SPRITE_FROZEN, on);
  return c;
}

FlashSprite* Flash_SetClipSettled(const FlashObjectRef* object, i32 on) {
  FlashSprite* c = Owner(object);
  SetBit(c, SPRITE_SETTLED, on);
  return c;
}

// Gives -1 when the reference leads to no clip.
i32 Flash_GetClipCharacter(const FlashObjectRef* object) {
  const FlashSprite* c = Child(object);
  return c ? c->character : -1;
}

FlashSprite* Flash_ClipGotoFrame(const FlashObjectRef* object, i32 frame) {
  FlashSprite* c = Child(object);
  if (!c) return nullptr;
  FlashValue v;
  Flash_MakeInt(&v, frame);
  FlashSprite* owner = Flash_OwningClip(c);
  if (!owner) return nullptr;
  // The owner's playing bit goes along with the jump, so a playing clip is asked to go on playing
  // and a stopped one to stay stopped. SetClipFrame in the glue actions passes 0 here to stop the
  // clip.
  Flash_GotoClipFrame(Flash_GetPlayer(), v, c, 0, owner->flags & SPRITE_PLAYING);
  // Catching up is asked for only when the jump left the clip short of its target; a jump to the
  // frame already shown sets nothing.
  if (owner->currentFrame != owner->targetFrame) owner->flags |= SPRITE_CATCH_UP;
  return owner;
}

i32 Flash_GetClipFrame(const FlashObjectRef* object) {
  const FlashSprite* c = Child(object);
  return c ? c->currentFrame : 0;
}

// ---- Film loops: the state of a filmLoopInfoRequest ----------------------------------

void Flash_GetLoopPosition(const FlashObjectRef* object, f32* x, f32* y) {
  // Elements 6 and 7 of the matrix hold the translation, as the sums in Flash_GetShapeCorners
  // show. Without a state the position reads as 0, 0, and either pointer may be null.
  const FlashDrawState* s = State(object);
  if (x) *x = s ? s->matrix.m[6] : 0.0f;
  if (y) *y = s ? s->matrix.m[7] : 0.0f;
}

void Flash_SetLoopPosition(FlashObjectRef* object, f32 x, f32 y) {
  FlashDrawState* s = State(object);
  if (!s) return;
  s->matrix.m[6] = x;
  s->matrix.m[7] = y;
  // The position, move and scale calls for loops each raise this mark after they edit the matrix;
  // keep the two together when adding another.
  s->changed = 1;
}

void Flash_MoveLoopBy(FlashObjectRef* object, f32 dx, f32 dy) {
  FlashDrawState* s = State(object);
  if (!s) return;
  s->matrix.m[6] += dx;
  s->matrix.m[7] += dy;
  s->changed = 1;
}

// Elements 0 and 3 both feed the resulting x, and 1 and 4 the resulting y, so the scale acts along
// the parent's axes even when the loop is turned. The translation is left alone: the loop grows
// about its own origin and stays in place.
void Flash_ScaleLoop(FlashObjectRef* object, f32 sx, f32 sy) {
  FlashDrawState* s = State(object);
  if (!s) return;
  s->matrix.m[0] *= sx;
  s->matrix.m[3] *= sx;
  s->matrix.m[1] *= sy;
  s->matrix.m[4] *= sy;
  s->changed = 1;
}

// Maps 0 to 255 onto 0 to 1 without clamping, so 510 gives a factor of 2. Alpha, in mul[3], keeps
// its value.
void Flash_SetLoopColor(FlashObjectRef* object, i32 red, i32 green, i32 blue) {
  FlashDrawState* s = State(object);
  if (!s) return;
  s->mul[0] = static_cast<f32>(red) / 255.0f;
  s->mul[1] = static_cast<f32>(green) / 255.0f;
  s->mul[2] = static_cast<f32>(blue) / 255.0f;
}

void Flash_SetObjectColor(FlashObjectRef* object, i32 red, i32 green, i32 blue, i32 alpha) {
  FlashDrawState* s = State(object);
  if (!s) return;
  Flash_SetLoopColor(object, red, green, blue);
  s->mul[3] = static_cast<f32>(alpha) / 255.0f;
}

// Multiplies what is there, so calls add up: two calls with 0.5 take an alpha of 1 down to 0.25.
void Flash_ScaleLoopAlpha(FlashObjectRef* object, f32 factor) {
  if (FlashDrawState* s = State(object)) s->mul[3] *= factor;
}

// ---- Shapes drawn by the host ----------------------------------------------------------

void Flash_GetShapeSize(const FlashRtcObject* object, f32 out[2]) {
  f32 b[4] = {0, 0, 0, 0};
  const FlashDrawState* s = State(object);
  // The result can be ignored because b starts as zeros and stays so on failure: an object without
  // a shape measures 0 by 0.
  ShapeBounds(object ? object->place : nullptr, b);
  // Only the diagonal elements are applied, so turning or skewing is not reflected. Bounds from 10
  // to 50 with m[0] = 2 give a width of 80.
  out[0] = (b[1] - b[0]) * (s ? s->matrix.m[0] : 1.0f);
  out[1] = (b[3] - b[2]) * (s ? s->matrix.m[4] : 1.0f);
}

void Flash_GetShapeCenter(const FlashRtcObject* object, f32 out[2]) {
  f32 b[4] = {0, 0, 0, 0};
  const FlashDrawState* s = State(object);
  ShapeBounds(object ? object->place : nullptr, b);
  // The midpoint is scaled but not translated, so it is relative to the object's origin: bounds 10
  // and 50 with m[0] = 2 give 60 wherever the object stands.
  out[0] = (b[0] + b[1]) * 0.5f * (s ? s->matrix.m[0] : 1.0f);
  out[1] = (b[2] + b[3]) * 0.5f * (s ? s->matrix.m[4] : 1.0f);
}

// Gives the bounds as the definition stores them, in pixels as {xmin, xmax, ymin, ymax}, with none
// of the object's matrix applied.
void Flash_GetShapeBounds(const FlashRtcObject* object, f32 out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0.0f;
  ShapeBounds(object ? object->place : nullptr, out);
}

void Flash_GetShapeCorners(const FlashRtcObject* object, f32 outMin[2], f32 outMax[2]) {
  f32 b[4] = {0, 0, 0, 0};
  ShapeBounds(object ? object->place : nullptr, b);
  const FlashDrawState* s = State(object);
  FlashMatrix m;
  if (s)
    m = s->matrix;
  else
    Flash_MatrixIdentity(&m);
  // Sends two opposite corners through the full matrix without sorting them afterwards. With m[0]
  // = -1 and m[6] = 100, an x range of 0 to 10 gives 100 in outMin and 90 in outMax.
  outMin[0] = b[0] * m.m[0] + b[2] * m.m[3] + m.m[6];
  outMin[1] = b[0] * m.m[1] + b[2] * m.m[4] + m.m[7];
  outMax[0] = b[1] * m.m[0] + b[3] * m.m[3] + m.m[6];
  outMax[1] = b[1] * m.m[1] + b[3] * m.m[4] + m.m[7];
}

void Flash_GetObjectMatrix(const FlashRtcObject* object, FlashMatrix* out) {
  if (const FlashDrawState* s = State(object))
    *out = s->matrix;
  else
    Flash_MatrixIdentity(out);
}

void Flash_GetObjectPositionF(const FlashRtcObject* object, f32* x, f32* y) {
  const FlashDrawState* s = State(object);
  if (x) *x = s ? s->matrix.m[6] : 0.0f;
  if (y) *y = s ? s->matrix.m[7] : 0.0f;
}

void Flash_SetObjectPositionF(FlashRtcObject* object, f32 x, f32 y) {
  if (FlashDrawState* s = State(object)) {
    s->matrix.m[6] = x;
    s->matrix.m[7] = y;
  }
}

void Flash_GetObjectPosition(const FlashRtcObject* object, i32* x, i32* y) {
  f32 fx, fy;
  // Both addresses are non-null here, so fx and fy are set even when the object has no state.
  Flash_GetObjectPositionF(object, &fx, &fy);
  if (x) *x = static_cast<i32>(fx + 0.5f);
  if (y) *y = static_cast<i32>(fy + 0.5f);
}

void Flash_MoveObjectBy(FlashRtcObject* object, f32 dx, f32 dy) {
  if (FlashDrawState* s = State(object)) {
    s->matrix.m[6] += dx;
    s->matrix.m[7] += dy;
  }
}

void Flash_SetObjectX(FlashRtcObject* object, i32 x) {
  if (FlashDrawState* s = State(object)) s->matrix.m[6] = static_cast<f32>(x);
}

void Flash_SetObjectY(FlashRtcObject* object, i32 y) {
  if (FlashDrawState* s = State(object)) s->matrix.m[7] = static_cast<f32>(y);
}

void Flash_ScaleObject(FlashRtcObject* object, f32 sx, f32 sy) {
  if (FlashDrawState* s = State(object)) {
    s->matrix.m[0] *= sx;
    s->matrix.m[3] *= sx;
    s->matrix.m[1] *= sy;
    s->matrix.m[4] *= sy;
  }
}

// The turn is applied ahead of the object's own transform, so it goes about the shape's origin and
// the position is kept. Repeated calls add up, as each one builds on the stored matrix.
void Flash_RotateObject(FlashRtcObject* object, f32 degrees) {
  FlashDrawState* s = State(object);
  if (!s) return;
  FlashMatrix rotation;
  // The factor is pi / 180, turning degrees into radians: 90 becomes about 1.5708.
  Mat3_Rotation2D(&rotation, degrees * 0.017453292f);
  // The rotation first, then the object's own transform.
  Flash_MatrixMultiply(&s->matrix, s->matrix, rotation);
}

void Flash_SetShapeColor(FlashRtcObject* object, i32 red, i32 green, i32 blue, i32 alpha) {
  FlashDrawState* s = State(object);
  if (!s) return;
  const i32 c[4] = {red, green, blue, alpha};
  for (int i = 0; i < 4; ++i) s->mul[i] = static_cast<f32>(c[i]) / 255.0f;
}

// Takes the factor itself, where 1 leaves alpha unchanged, and not the 0 to 255 scale of
// Flash_SetShapeColor.
void Flash_SetObjectAlpha(FlashRtcObject* object, f32 alpha) {
  if (FlashDrawState* s = State(object)) s->mul[3] = alpha;
}

// ---- Places ----------------------------------------------------------------------------

i32 Flash_IsInsideClipNamed(const FlashPlace* place, u16 name) {
  // Climbs from clip to holding place to the clip around it, and ends at a clip that no place
  // holds. The search starts at the place's parent, so the place's own name is not compared.
  for (const FlashSprite* c = place ? place->parent : nullptr; c; c = c->holder ? c->holder->parent : nullptr)
    if (c->holder && c->holder->name == name) return 1;
  return 0;
}
