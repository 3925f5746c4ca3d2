/*
 * Keeps trees of frames, each with a local matrix and a cached world matrix, and the row-vector
 * matrix arithmetic behind them. A change to a local matrix or to a parent link marks the frame
 * and everything below it dirty, and Kit_FrameGetLTM recomputes a world matrix only when it is
 * asked for and dirty. Children hang in a singly linked list in the order they were added. Code
 * that writes through a matrix pointer it kept must call Kit_FrameUpdateObjects afterwards, or a
 * stale world matrix may be returned.
 */
#include <cmath>

#include "platform/kit/kit_local.h"

namespace {

KitV3 Add(KitV3 a, KitV3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
KitV3 Scale(KitV3 a, f32 s) { return {a.x * s, a.y * s, a.z * s}; }
// Row vector v through the 3 x 3 part of m.
KitV3 Rotate(const KitMatrix* m, KitV3 v) { return Add(Add(Scale(m->right, v.x), Scale(m->up, v.y)), Scale(m->at, v.z)); }
f32 Dot(KitV3 a, KitV3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KitV3 Cross(KitV3 a, KitV3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
KitV3 Normalise(KitV3 a) {
  f32 len = std::sqrt(Dot(a, a));
  return len > 0.0f ? Scale(a, 1.0f / len) : a;
}

// The whole subtree is marked because Kit_FrameGetLTM looks at a frame's own flag to decide
// whether to recompute it; a child left clean would keep a world matrix built from the old parent.
void MarkDirty(KitFrame* f) {
  f->dirty = 1;
  for (KitFrame* c = f->child; c; c = c->next) MarkDirty(c);
}

void Combine(KitFrame* frame, const KitMatrix* t, KitCombine combine) {
  switch (combine) {
    case KIT_COMBINE_REPLACE: frame->matrix = *t; break;
    // The new transform acts before the old matrix or after it. For a frame moved by 10 along x
    // and a scale of 2, BEFORE takes x = 1 to 2 and then 12, AFTER takes it to 11 and then 22.
    case KIT_COMBINE_BEFORE: Kit_MatrixMultiply(&frame->matrix, t, &frame->matrix); break;
    case KIT_COMBINE_AFTER: Kit_MatrixMultiply(&frame->matrix, &frame->matrix, t); break;
  }
  MarkDirty(frame);
}

void Unlink(KitFrame* child) {
  KitFrame* p = child->parent;
  if (!p) return;
  KitFrame** link = &p->child;
  while (*link && *link != child) link = &(*link)->next;
  if (*link) *link = child->next;
  child->parent = nullptr;
  child->next = nullptr;
  MarkDirty(child);
}

}  // namespace

void Kit_MatrixIdentity(KitMatrix* m) { *m = KitMatrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}; }

void Kit_MatrixMultiply(KitMatrix* out, const KitMatrix* a, const KitMatrix* b) {
  // Built in a local because out may be a or b, as it is in Combine.
  KitMatrix r;
  r.right = Rotate(b, a->right);
  r.up = Rotate(b, a->up);
  r.at = Rotate(b, a->at);
  r.pos = Add(Rotate(b, a->pos), b->pos);
  *out = r;
}

void Kit_MatrixRotation(KitMatrix* out, const KitV3* axis, f32 degrees) {
  f64 rad = static_cast<f64>(degrees) * 3.14159265358979323846 / 180.0;
  f32 c = static_cast<f32>(std::cos(rad));
  f32 s = static_cast<f32>(std::sin(rad));
  KitV3 k = Normalise(*axis);
  // Turns v about the unit axis k: at 90 degrees about z, (1, 0, 0) becomes (0, 1, 0) up to
  // rounding.
  auto rot = [&](KitV3 v) { return Add(Add(Scale(v, c), Scale(Cross(k, v), s)), Scale(k, Dot(k, v) * (1.0f - c))); };
  out->right = rot({1, 0, 0});
  out->up = rot({0, 1, 0});
  out->at = rot({0, 0, 1});
  out->pos = {0, 0, 0};
}

KitV3 Kit_MatrixTransformPoint(const KitMatrix* m, KitV3 p) { return Add(Rotate(m, p), m->pos); }

KitFrame* Kit_FrameCreate() {
  KitFrame* f = new KitFrame{};
  Kit_MatrixIdentity(&f->matrix);
  f->ltm = f->matrix;
  f->dirty = 1;
  KitExt_Construct(f, KIT_CLASS_FRAME, f);
  return f;
}

// Destroys this frame alone: its children are cut loose and live on as roots.
void Kit_FrameDestroy(KitFrame* frame) {
  if (!frame) return;
  Unlink(frame);
  while (frame->child) Unlink(frame->child);
  KitExt_Destruct(frame, frame);
  delete frame;
}

void Kit_FrameDestroyHierarchy(KitFrame* frame) {
  if (!frame) return;
  while (frame->child) Kit_FrameDestroyHierarchy(frame->child);
  Kit_FrameDestroy(frame);
}

KitMatrix* Kit_FrameGetMatrix(KitFrame* frame) {
  MarkDirty(frame);  // the caller may change it
  return &frame->matrix;
}

const KitMatrix* Kit_FrameGetLTM(KitFrame* frame) {
  if (frame->parent) {
    const KitMatrix* p = Kit_FrameGetLTM(frame->parent);
    if (frame->dirty) Kit_MatrixMultiply(&frame->ltm, &frame->matrix, p);
  } else if (frame->dirty) {
    frame->ltm = frame->matrix;
  }
  frame->dirty = 0;
  return &frame->ltm;
}

void Kit_FrameSetIdentity(KitFrame* frame) {
  Kit_MatrixIdentity(&frame->matrix);
  MarkDirty(frame);
}

void Kit_FrameTransform(KitFrame* frame, const KitMatrix* m, KitCombine combine) { Combine(frame, m, combine); }

void Kit_FrameTranslate(KitFrame* frame, KitV3 v, KitCombine combine) {
  KitMatrix t;
  Kit_MatrixIdentity(&t);
  t.pos = v;
  Combine(frame, &t, combine);
}

void Kit_FrameRotate(KitFrame* frame, KitV3 axis, f32 degrees, KitCombine combine) {
  KitMatrix t;
  Kit_MatrixRotation(&t, &axis, degrees);
  Combine(frame, &t, combine);
}

void Kit_FrameScale(KitFrame* frame, KitV3 s, KitCombine combine) {
  KitMatrix t = KitMatrix{{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {0, 0, 0}};
  Combine(frame, &t, combine);
}

void Kit_FrameOrthoNormalize(KitFrame* frame) {
  KitMatrix& m = frame->matrix;
  KitV3 at = Normalise(m.at);
  KitV3 right = Normalise(Cross(m.up, at));
  // The direction of at is kept and the other two are rebuilt around it. This one needs no
  // normalising, being the cross product of two perpendicular unit vectors.
  KitV3 up = Cross(at, right);
  m.right = right;
  m.up = up;
  m.at = at;
  MarkDirty(frame);
}

void Kit_FrameUpdateObjects(KitFrame* frame) { MarkDirty(frame); }

void Kit_FrameAddChild(KitFrame* parent, KitFrame* child) {
  if (!parent || !child || parent == child) return;
  // Unlinking first lets a child move between parents; adding it again to the same parent moves it
  // to the end.
  Unlink(child);
  child->parent = parent;
  KitFrame** link = &parent->child;
  while (*link) link = &(*link)->next;
  *link = child;
  MarkDirty(child);
}

void Kit_FrameRemoveChild(KitFrame* child) {
  if (child) Unlink(child);
}

KitFrame* Kit_FrameGetParent(const KitFrame* frame) { return frame->parent; }

KitFrame* Kit_FrameGetRoot(KitFrame* frame) {
  while (frame->parent) frame = frame->parent;
  return frame;
}

void Kit_FrameForAllChildren(KitFrame* frame, KitFrameFn fn, void* data) {
  for (KitFrame* c = frame->child; c;) {
    // Fetched before the call, so fn may remove or destroy c.
    KitFrame* next = c->next;
    if (!fn(c, data)) return;
    c = next;
  }
}

int Kit_FrameCount(KitFrame* root) {
  if (!root) return 0;
  int n = 1;
  for (KitFrame* c = root->child; c; c = c->next) n += Kit_FrameCount(c);
  return n;
}
