// The draw pools a frame needs: every shape and edit text on the stage at
// one time holds a shape slot and its draw list's vertices, index entries
// and texture handles, counted the way the runtime's builder makes them.
#include "moviebuild/drawneed.h"

#include <algorithm>
#include <deque>
#include <map>

#include "frontend/poly_outline.h"
#include "frontend/text.h"

namespace {

constexpr f32 kTwips = 0.05f;

// Add is for things on the stage together, Max for alternatives in time. Max works on each field
// apart, so the result may mix frames: {10 shapes, 100 vertices} and {2 shapes, 500 vertices} give
// 10 and 500. That suits a check that compares each pool alone.
struct Need {
  long shapes = 0, vertices = 0, entries = 0, handles = 0;
  void Add(const Need& n) {
    shapes += n.shapes;
    vertices += n.vertices;
    entries += n.entries;
    handles += n.handles;
  }
  void Max(const Need& n) {
    shapes = std::max(shapes, n.shapes);
    vertices = std::max(vertices, n.vertices);
    entries = std::max(entries, n.entries);
    handles = std::max(handles, n.handles);
  }
};

// Exact comparison is enough for a shape's path, because its coordinates are rounded to whole
// twips first and equal positions give equal floats.
bool Same(const PolyXY& a, const PolyXY& b) { return a.x == b.x && a.y == b.y; }

// One draw list as it is built: the texture it has bound (-1 none), its
// vertices, its stream entries and its handles.
struct ListCount {
  int texture = -1;
  long vertices = 0, entries = 0, handles = 0;

  // A change costs one entry, and a handle too unless it unbinds. Going 0, 1, 0 costs three
  // handles, since an earlier binding is not remembered.
  void SetTexture(int t) {
    if (t == texture) return;
    if (t >= 0) ++handles;
    ++entries;
    texture = t;
  }
  // The list's share of the pools: entries are taken in pairs, with room
  // for the end mark after the last.
  Need Total() const {
    Need n;
    n.vertices = vertices;
    // 6 entries become 2 * (8 / 2) = 8, and 7 also become 8. An empty list takes none, not even
    // the end mark. The shape slot is not counted here; the caller adds it.
    n.entries = entries ? 2 * ((entries + 2) / 2) : 0;
    n.handles = handles;
    return n;
  }
};

// The polygon builder's outline.
struct Poly {
  std::vector<PolyXY> points;
  // Once overflow is set it stays set, and Fill, Hairline and Stroke then add no geometry for this
  // outline.
  bool overflow = false, closed = false;
  int texture = -1;

  void Add(const PolyXY& p) {
    if (points.size() >= static_cast<size_t>(POLY_MAX_POINTS)) {
      overflow = true;
      return;
    }
    points.push_back(p);
  }
  void Curve(const PolyXY& p0, const PolyXY& p1, const PolyXY& p2) {
    const f32 step = Poly_CurveStep(p0, p1, p2);
    const i32 steps = static_cast<i32>(1.0f / step);
    // Both ends are included: a step of 0.25 gives steps = 4 and five points. When the start is
    // already in the outline it is therefore there twice.
    for (i32 i = 0; i <= steps; ++i) {
      if (points.size() >= static_cast<size_t>(POLY_MAX_POINTS)) {
        overflow = true;
        return;
      }
      points.push_back(Poly_CurvePoint(p0, p1, p2, static_cast<f32>(i) * step));
    }
  }
  void Close() {
    closed = true;
    // An outline that returns to its start would count that point twice; a triangle drawn back to
    // its first corner has 4 points and must be counted as 3. At most one point is dropped.
    if (points.size() > 1 && Same(points.front(), points.back())) points.pop_back();
  }
};

// A filled polygon: a triangle, a quad, or a fan round the centroid.
void Fill(ListCount* list, const Poly& p) {
  // The texture is switched before the outline is tested, so a polygon that adds no vertices can
  // still cost an entry and a handle.
  list->SetTexture(p.texture);
  const long n = static_cast<long>(p.points.size());
  if (!p.closed || p.overflow || n < 3) return;
  if (n == 3) {
    list->vertices += 3;
    list->entries += 3;
  } else if (n == 4) {
    list->vertices += 4;
    list->entries += 6;
  } else {
    // One vertex more than the outline has, for the centre: 5 points take 6 vertices and 18
    // entries.
    list->vertices += n + 1;
    list->entries += 3 * (n + 1);
  }
}

void Hairline(ListCount* list, const Poly& p) {
  const long n = static_cast<long>(p.points.size());
  if (p.overflow || n < 2) return;
  list->SetTexture(-1);
  list->vertices += n;
  // Three entries a segment, and three more from three points on, whatever p.closed says: 2 points
  // take 3 entries, 4 points take 9 + 3 = 12.
  list->entries += 3 * (n - 1) + (n >= 3 ? 3 : 0);
}

void Stroke(ListCount* list, const Poly& p, f32 width) {
  const size_t n = p.points.size();
  if (p.overflow || n < 2) return;
  // A closed outline has one more segment, from the last point back to the first, which the modulo
  // below provides.
  const size_t segments = p.closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const PolyXY& a = p.points[i];
    const PolyXY& b = p.points[(i + 1) % n];
    if (Same(a, b)) continue;
    const PolyStrokeOutline o = Poly_StrokeOutline(a, b, width);
    // Each segment is a polygon of its own with no texture, so Fill unbinds whatever the shape's
    // fill had bound. A plain segment is a quad, 4 vertices and 6 entries; a round one goes
    // through four curves and takes more.
    Poly seg;
    if (!o.round)
      for (int k = 0; k < 4; ++k) seg.Add(o.points[k]);
    else
      for (int k = 0; k < 4; ++k) seg.Curve(o.points[3 * k], o.points[3 * k + 1], o.points[3 * k + 2]);
    seg.Close();
    Fill(list, seg);
  }
}

class Counter {
 public:
  Counter(const MovieSource& src, const std::vector<MovieFontImage>& fonts) : src_(src), fonts_(fonts) {
    // The id is the map's size before the insertion, so ids run from 0 without gaps and a repeated
    // name keeps its first id.
    for (const MovieTextureSource& t : src_.textures) textureIds_.emplace(t.name, static_cast<int>(textureIds_.size()));
  }

  // What the character could need at one time.
  Need Character(const std::string& name) {
    // Ids start at 1, hence the - 1 when the character is looked up below. A name without an id
    // needs nothing.
    auto c = src_.characterIds.find(name);
    if (c == src_.characterIds.end()) return Need{};
    if (auto it = memo_.find(c->second); it != memo_.end()) return it->second;
    memo_[c->second] = Need{};  // (cycles were refused before)
    const MovieCharacterRef& ref = src_.characters[c->second - 1];
    Need n;
    switch (ref.kind) {
      case MovieCharacterRef::SHAPE: n = Shape(src_.shapes[ref.index]); break;
      case MovieCharacterRef::TEXT: n = Text(src_.texts[ref.index]); break;
      case MovieCharacterRef::CLIP: n = Clip(src_.clips[ref.index]); break;
      case MovieCharacterRef::BUTTON: n = Button(src_.buttons[ref.index]); break;
      case MovieCharacterRef::BITMAP: break;
    }
    memo_[c->second] = n;
    return n;
  }

  // The display list after each frame of a clip, and what it holds.
  template <typename Visit>
  void Frames(const MovieClip& clip, Visit visit) {
    // Keyed by depth and carried from frame to frame: placing at a taken depth replaces what was
    // there, and a move that names no character leaves it. The visit comes after all of a frame's
    // controls, so what is removed and placed in one frame is not counted together.
    std::map<int, std::string> stage;
    for (size_t f = 0; f < clip.frames.size(); ++f) {
      for (const MovieControl& c : clip.frames[f].controls) {
        if (c.kind == MovieControl::REMOVE) stage.erase(c.depth);
        else if ((c.kind == MovieControl::PLACE || c.kind == MovieControl::MOVE) && !c.character.empty())
          stage[c.depth] = c.character;
      }
      Need n;
      for (const auto& [depth, character] : stage) n.Add(Character(character));
      visit(f, n);
    }
  }

 private:
  // A clip plays on its own: its worst frame.
  Need Clip(const MovieClip& clip) {
    Need worst;
    Frames(clip, [&](size_t, const Need& n) { worst.Max(n); });
    return worst;
  }

  // A button shows the records of one state at a time.
  Need Button(const MovieButton& b) {
    Need worst;
    for (u8 state : {BUTTON_STATE_UP, BUTTON_STATE_OVER, BUTTON_STATE_DOWN}) {
      // Within one state a later record at the same depth replaces the earlier one.
      std::map<int, std::string> shown;
      for (const MovieButtonRecord& r : b.records)
        if (r.states & state) shown[r.depth] = r.character;
      Need n;
      for (const auto& [depth, character] : shown) n.Add(Character(character));
      worst.Max(n);
    }
    return worst;
  }

  int FillTexture(const MovieFill& f) const {
    if (f.kind != MovieFill::BITMAP) return -1;
    for (const MovieBitmap& b : src_.bitmaps) {
      if (b.name != f.bitmap) continue;
      if (!b.whole && b.rect[2] == 0) return -1;  // drawn yellow, untextured
      auto t = textureIds_.find(b.texture);
      return t == textureIds_.end() ? -1 : t->second;
    }
    return -1;
  }

  // A drawn shape's contours joined as the builder joins them, each
  // emitted into the shape's list when it closes or at the end.
  Need Shape(const MovieShape& sh) {
    Need n;
    // The slot is counted even when the shape is not drawn and has no list.
    n.shapes = 1;
    if (!sh.drawn) return n;
    struct Contour {
      int fill, line;
      std::deque<PolyXY> nodes;  // anchors and controls alternating; (0, 0) a straight edge
      bool emitted;
    };
    std::vector<Contour> contours;
    ListCount list;
    // Nodes run anchor, control, anchor and so on, so the walk takes them in pairs. The fill must
    // come before the line: it closes the outline, and Stroke then counts the segment back to the
    // start. With a line alone the outline stays open. Fill and line numbers start at 1, with 0
    // for none.
    auto emit = [&](Contour* k) {
      k->emitted = true;
      Poly p;
      if (k->fill > 0) p.texture = FillTexture(sh.fills[static_cast<size_t>(k->fill - 1)]);
      PolyXY anchor = k->nodes[0];
      p.Add(anchor);
      for (size_t i = 1; i + 1 < k->nodes.size(); i += 2) {
        const PolyXY c = k->nodes[i], next = k->nodes[i + 1];
        if (c.x == 0.0f && c.y == 0.0f) p.Add(next);
        else p.Curve(anchor, c, next);
        anchor = next;
      }
      if (k->fill > 0) {
        p.Close();
        Fill(&list, p);
      }
      if (k->line > 0) {
        const int width = sh.lines[static_cast<size_t>(k->line - 1)].width;
        if (width == 1) Hairline(&list, p);
        else if (width >= 2) Stroke(&list, p, static_cast<f32>(width));
      }
    };
    // Rounds to a whole twip, so 1.02 pixels become 20.4, then 20 twips, then 1.0. Contours are
    // joined by exact comparison and would miss each other without it.
    auto at = [](double pixels) { return static_cast<f32>(static_cast<i32>(std::llround(pixels * 20))) * kTwips; };
    int fill0 = 0, fill1 = 0, line = 0;
    PolyXY pen{0.0f, 0.0f};
    for (const MoviePathStep& step : sh.path) {
      if (step.kind == MoviePathStep::USE) {
        fill0 = step.fill0;
        fill1 = step.fill1;
        line = step.line;
        continue;
      }
      const PolyXY e{at(step.x), at(step.y)};
      if (step.kind == MoviePathStep::MOVE) {
        pen = e;
        continue;
      }
      const PolyXY s = pen, c = step.kind == MoviePathStep::CURVE ? PolyXY{at(step.cx), at(step.cy)} : PolyXY{0, 0};
      pen = e;
      bool taken = false;
      // There is no break on purpose of the count: one edge may extend several open contours, as
      // it matches on either of its two fills. The line style must be equal.
      for (size_t i = 0; i < contours.size(); ++i) {
        Contour& k = contours[i];
        if (k.emitted || (k.fill != fill0 && k.fill != fill1) || k.line != line) continue;
        const PolyXY first = k.nodes.front(), last = k.nodes.back();
        if (Same(last, s)) {
          k.nodes.push_back(c);
          k.nodes.push_back(e);
          if (Same(first, e)) emit(&k);
        } else if (Same(last, e)) {
          // The edge meets the contour with its far end, so it is added reversed, with s as the
          // new last point.
          k.nodes.push_back(c);
          k.nodes.push_back(s);
          if (Same(first, s)) emit(&k);
        } else if (Same(first, s)) {
          // Adding at the front cannot close a contour: if the edge's other end met the last
          // point, one of the two branches above would have taken it. So only those two emit.
          k.nodes.push_front(c);
          k.nodes.push_front(e);
        } else if (Same(first, e)) {
          k.nodes.push_front(c);
          k.nodes.push_front(s);
        } else {
          continue;
        }
        taken = true;
      }
      // An edge that joined nothing starts a contour with fill1, or with fill0 when fill1 is 0.
      if (!taken) contours.push_back({fill1 ? fill1 : fill0, line, {s, c, e}, false});
    }
    // Contours that never closed follow in the order they were started. The order matters to the
    // count, as each change of texture costs entries and handles.
    for (Contour& k : contours)
      if (!k.emitted && (k.fill > 0 || k.line > 0)) emit(&k);
    n.Add(list.Total());
    return n;
  }

  // An edit text: a textured quad for each glyph with an image in the
  // initial text (the answer to its variable is not known here).
  Need Text(const MovieText& t) {
    Need n;
    n.shapes = 1;
    int font = -1;
    // When several fonts share the symbol the last one is taken.
    for (size_t k = 0; k < src_.fonts.size(); ++k)
      if (src_.fonts[k].symbol == t.font) font = static_cast<int>(k);
    if (!t.hasText || font < 0) return n;
    ListCount list;
    // Read as unsigned, so that codes from 128 up are not taken for negative control codes.
    const u8* p = reinterpret_cast<const u8*>(t.text.c_str());
    while (*p) {
      const u8 c = *p++;
      if (c >= TEXT_FIRST_CHARACTER) {
        if (c < FONT_FIRST_CODE || font >= static_cast<int>(fonts_.size())) continue;
        if (fonts_[static_cast<size_t>(font)].glyphs[c - FONT_FIRST_CODE].width == 0) continue;
        // Within this list the font's index stands for its texture. Two glyphs of one font take 8
        // vertices, 1 + 12 = 13 entries and one handle; Total then makes the entries 14.
        list.SetTexture(font);
        list.vertices += 4;
        list.entries += 6;
        continue;
      }
      if (c == TEXT_CODE_LINE_FEED || c == 5 || c == 8 || c == 9) continue;
      // Every other control code takes the next byte as its argument, which must be skipped or it
      // would be counted as a glyph. A text that ends before the argument stops the count.
      const u8 arg = *p;
      if (!arg) break;
      ++p;
      // Font arguments start at 1; one out of range leaves the font as it is.
      if (c == TEXT_CODE_FONT && arg >= 1 && arg <= src_.fonts.size()) font = arg - 1;
    }
    n.Add(list.Total());
    return n;
  }

  const MovieSource& src_;
  const std::vector<MovieFontImage>& fonts_;
  std::map<std::string, int> textureIds_;
  // Keyed by character id. Frames asks again for everything on the stage at each frame, so without
  // this nested clips would be counted over and over.
  std::map<size_t, Need> memo_;
};

std::string Thousands(long v) {
  const std::string digits = std::to_string(v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: 12345 has 3 left at i = 2 and gives
    // 12,345. The test on i keeps one from leading 123.
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

// Counts the root's frames in order and refuses on the first that exceeds a pool. *error is set
// only then.
bool MovieBuild_CheckDrawPools(const MovieSource& src, const std::vector<MovieFontImage>& fonts, std::string* error) {
  Counter counter(src, fonts);
  std::string refusal;
  std::string menu;
  size_t menuFrame = 0;
  counter.Frames(src.root, [&](size_t f, const Need& n) {
    const MovieFrame& frame = src.root.frames[f];
    if (!frame.labels.empty()) {
      // A label holds for the frames after it too, until the next labelled frame.
      menu = frame.labels[0];
      menuFrame = f;
    }
    // Frames cannot be stopped early, so later frames are passed over to keep the first refusal.
    if (!refusal.empty()) return;
    struct Limit {
      long need, pool;
      const char* what;
    } limits[] = {
        {n.shapes, DRAW_POOL_SHAPES, "shapes and edit texts"},
        {n.vertices, DRAW_POOL_VERTICES, "vertices"},
        {n.entries, DRAW_POOL_INDEX_ENTRIES, "index entries"},
        {n.handles, DRAW_POOL_TEXTURE_HANDLES - 1, "texture handles"},
    };
    for (const Limit& l : limits) {
      if (l.need <= l.pool) continue;
      // Both frame numbers are shown from 1: with the label at f = 9, an excess at f = 11 is frame
      // 3 of the menu and root frame 12.
      const std::string where = menu.empty() ? "root frame " + std::to_string(f + 1)
                                             : "menu \"" + menu + "\" frame " + std::to_string(f - menuFrame + 1) +
                                                   " (root frame " + std::to_string(f + 1) + ")";
      refusal = frame.where.file + ":" + std::to_string(frame.where.line) + ": " + where + " would draw " +
                Thousands(l.need) + " " + l.what + " at one time (the runtime holds " + Thousands(l.pool) + ")";
      return;
    }
  });
  if (refusal.empty()) return true;
  *error = refusal;
  return false;
}
