#include "cutscript/cutsource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "animbuild/animcontent.h"
#include "camera/cutscene.h"
#include "camera/cutscript_code.h"

namespace {

constexpr i32 kMaxWaitFrames = 1800;  // a scene's waits together, 30 s
constexpr i32 kScale = 10000;         // numbers are read in 1/10000

// ---- names ----
constexpr const char* kActorNames[CUTSCRIPT_ACTORS] = {
    "pitcher", "catcher", "first",   "second",  "third",   "short",  "left",         "center",
    "right",   "batter",  "runner1", "runner2", "runner3", "umpire", "umpire1",      "umpire2",
    "umpire3", "coach1",  "coach3",  "sparepitcher", "ondeck", "spare",
};
constexpr const char* kSpotNames[CUTSCRIPT_SPOT_COUNT] = {
    "booth",        "rightdugout",   "leftdugout",  "1b",           "3b",
    "leftfoulline", "rightfoulline", "centerfield", "rightfoulpole", "leftfoulpole",
};
// The spot seen from the other side of the diagonal through home plate and
// second base.
constexpr u8 kMirroredSpot[CUTSCRIPT_SPOT_COUNT] = {0, 2, 1, 4, 3, 6, 5, 7, 9, 8};

int Find(const char* const* names, int count, const std::string& s) {
  for (int i = 0; i < count; ++i)
    if (s == names[i]) return i;
  return -1;
}

bool Fail(std::string* error, const std::string& file, int line, const std::string& why) {
  if (error) *error = file + " line " + std::to_string(line) + ": " + why;
  return false;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Tokens(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// The lines of a text with comments removed; blank ones skipped.
std::vector<CutLine> Lines(const std::string& text) {
  std::vector<CutLine> out;
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    const size_t hash = raw.find('#');
    const std::string s = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (!s.empty()) out.push_back(CutLine{n, s});
  }
  return out;
}

bool IsName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// "[-]digits[.digits]" with at most 4 decimals -> the value in 1/10000.
bool ParseFixed(const std::string& s, long long* out) {
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  long long whole = 0, fraction = 0;
  int digits = 0, decimals = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits) {
    if (digits >= 9) return false;
    whole = whole * 10 + (s[i] - '0');
  }
  if (digits == 0) return false;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++decimals) {
      if (decimals >= 4) return false;
      fraction = fraction * 10 + (s[i] - '0');
    }
    if (decimals == 0) return false;
  }
  if (i != s.size()) return false;
  for (int d = decimals; d < 4; ++d) fraction *= 10;
  *out = (whole * kScale + fraction) * (negative ? -1 : 1);
  return true;
}
// value / step rounded half away from zero (value and step in 1/10000).
long long Quantize(long long value, long long step) {
  const long long half = step / 2;
  return value >= 0 ? (value + half) / step : -((-value + half) / step);
}
// Units of 0.02 ft and of 0.01 degree, in 1/10000.
constexpr long long kFootStep = 200;
constexpr long long kDegreeStep = 100;

// A fixed-point number as the listing writes it: units x step, two
// decimals (exact for both units).
std::string Decimal(long long units, long long step) {
  const long long v = units * step / 100;  // hundredths
  const long long a = v < 0 ? -v : v;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", v < 0 ? "-" : "", a / 100, a % 100);
  std::string s = buf;
  if (s.back() == '0') s.pop_back();  // "1.50" -> "1.5", "2.00" -> "2."
  if (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// ---- the compiler proper ----

// What the compiler tracks of an actor, to refuse waits that could never
// end and throws that could never leave the hand.
struct ActorState {
  enum Kind { NONE, ONE_SHOT, LOOPS } kind = NONE;
  i32 frames = 0;          // the one-shot motion's length
  i32 releaseFrame = -1;   // its release, -1 none
  long long elapsed = 0;   // updates since it began (large: unknown)
  bool thrown = false;     // its release was used by a throw
};
constexpr long long kUnknown = 1LL << 40;

struct Compiler {
  Compiler(const CutMotionTable& table, const std::string& fileName, const std::string& context)
      : motions(table), file(fileName), where(context) {}
  const CutMotionTable& motions;
  std::string file;
  std::string where;  // " (script N)" or ""
  bool mirror = false;
  std::vector<u8> code;
  ActorState actors[CUTSCRIPT_ACTORS];
  int holder = -1;
  long long waited = 0;
  bool ended = false;
  int line = 0;
  std::string error;

  bool Refuse(const std::string& why) {
    error = file + " line " + std::to_string(line) + ": " + why + where;
    return false;
  }
  void Byte(u32 b) { code.push_back(static_cast<u8>(b)); }
  void Short(long long v) {
    const u16 u = static_cast<u16>(static_cast<i16>(v));
    code.push_back(static_cast<u8>(u & 0xFF));
    code.push_back(static_cast<u8>(u >> 8));
  }
  bool Value(const std::string& s, long long step, const char* what, long long* units) {
    long long v;
    if (!ParseFixed(s, &v)) return Refuse(std::string(what) + " \"" + s + "\" is not a number");
    *units = Quantize(v, step);
    if (*units < -32768 || *units > 32767) return Refuse(std::string(what) + " " + s + " is out of range");
    return true;
  }
  bool Feet(const std::string& s, const char* what, long long* units) { return Value(s, kFootStep, what, units); }
  bool Degrees(const std::string& s, const char* what, long long* units) {
    return Value(s, kDegreeStep, what, units);
  }
  bool Whole(const std::string& s, long long lo, long long hi, const char* what, long long* out) {
    long long v;
    if (!ParseFixed(s, &v) || v % kScale != 0) return Refuse(std::string(what) + " \"" + s + "\" is not a whole number");
    v /= kScale;
    if (v < lo || v > hi) return Refuse(std::string(what) + " " + s + " is out of range");
    *out = v;
    return true;
  }
  bool Actor(const std::string& s, int* actor) {
    *actor = Find(kActorNames, CUTSCRIPT_ACTORS, s);
    return *actor >= 0 || Refuse("unknown actor \"" + s + "\"");
  }
  bool Spot(const std::string& s, int* spot) {
    *spot = Find(kSpotNames, CUTSCRIPT_SPOT_COUNT, s);
    if (*spot < 0) return Refuse("unknown camera spot \"" + s + "\"");
    if (mirror) *spot = kMirroredSpot[*spot];
    return true;
  }
  bool Motion(const std::string& s, int* motion) {
    long long v;
    if (ParseFixed(s, &v) && v % kScale == 0) {
      v /= kScale;
      if (v < 0 || v >= static_cast<long long>(motions.motions.size()))
        return Refuse("unknown motion " + s);
      *motion = static_cast<int>(v);
      return true;
    }
    auto it = motions.ids.find(s);
    if (it == motions.ids.end()) return Refuse("unknown motion \"" + s + "\"");
    *motion = it->second;
    return true;
  }
  // A point's x and y, seen from the other side when mirrored.
  void Point(long long* x, long long* y) const {
    if (mirror) std::swap(*x, *y);
  }
  long long Facing(long long units) const { return mirror ? 9000 - units : units; }

  // The actor starts a motion.
  void Started(int actor, int motion) {
    const CutMotion& m = motions.motions[static_cast<size_t>(motion)];
    ActorState& a = actors[actor];
    a.kind = m.loop ? ActorState::LOOPS : ActorState::ONE_SHOT;
    a.frames = m.frames;
    a.releaseFrame = m.loop ? -1 : m.releaseFrame;
    a.elapsed = 0;
    a.thrown = false;
  }
  void StartedList(int actor, int list) {
    const CutScriptMotionList& l = CUTSCRIPT_LISTS[list];
    ActorState& a = actors[actor];
    a = ActorState{};
    a.kind = ActorState::ONE_SHOT;
    for (int i = 0; i < l.count; ++i) {
      const CutMotion& m = motions.motions[CUTSCRIPT_LIST_MOTIONS[l.first + i]];
      if (m.loop) a.kind = ActorState::LOOPS;
      a.frames = std::max(a.frames, m.frames);
    }
  }
  bool Waited(long long frames) {
    waited += frames;
    if (waited > kMaxWaitFrames) return Refuse("the waits add up to more than 1800 frames");
    return true;
  }

  bool Instruction(const std::vector<std::string>& t) {
    if (ended) return Refuse("an instruction after the end");
    const std::string& op = t[0];
    const size_t n = t.size();
    auto shape = [&](size_t count, std::initializer_list<std::pair<size_t, const char*>> words) {
      if (n != count) return false;
      for (const auto& [i, w] : words)
        if (t[i] != w) return false;
      return true;
    };
    int actor = 0, spot = 0, motion = 0;
    long long x = 0, y = 0, z = 0, a = 0, f = 0;
    if (op == "give" && n == 2) {
      if (!Actor(t[1], &actor)) return false;
      if (actor >= CUTACTOR_PLATE_UMPIRE && actor <= CUTACTOR_PLATE_UMPIRE + 3)
        return Refuse("an umpire cannot take the ball");
      Byte(CUTOP_GIVE_BALL);
      Byte(static_cast<u32>(actor));
      holder = actor;
      return true;
    }
    if (op == "throw" && shape(7, {{1, "to"}, {5, "speed"}})) {
      if (!Feet(t[2], "x", &x) || !Feet(t[3], "y", &y) || !Feet(t[4], "z", &z) || !Whole(t[6], 0, 255, "speed", &f))
        return false;
      if (holder < 0) return Refuse("a throw without a player given the ball");
      ActorState& h = actors[holder];
      if (h.releaseFrame < 0 || h.thrown)
        return Refuse("a throw without a motion with the release (event 33) on " + std::string(kActorNames[holder]));
      if (h.elapsed + 2 > h.releaseFrame)
        return Refuse("the release of " + std::string(kActorNames[holder]) + "'s motion has passed before the throw");
      h.thrown = true;
      holder = -1;
      Point(&x, &y);
      Byte(CUTOP_THROW);
      Short(x);
      Short(y);
      Short(z);
      Byte(static_cast<u32>(f));
      return true;
    }
    if (op == "camera" && n == 9 && (t[1] == "at" || t[1] == "fixed") && t[3] == "height" && t[5] == "from" &&
        t[7] == "angle") {
      if (!Actor(t[2], &actor) || !Feet(t[4], "height", &z) || !Spot(t[6], &spot) || !Degrees(t[8], "angle", &a))
        return false;
      Byte(t[1] == "at" ? CUTOP_CAMERA_ACTOR : CUTOP_CAMERA_FIXED);
      Byte(static_cast<u32>(actor));
      Short(z);
      Byte(static_cast<u32>(spot));
      Short(a);
      return true;
    }
    if (op == "camera" && shape(9, {{1, "on"}, {5, "from"}, {7, "angle"}})) {
      if (!Feet(t[2], "x", &x) || !Feet(t[3], "y", &y) || !Feet(t[4], "z", &z) || !Spot(t[6], &spot) ||
          !Degrees(t[8], "angle", &a))
        return false;
      Point(&x, &y);
      Byte(CUTOP_CAMERA_POINT);
      Short(x);
      Short(y);
      Short(z);
      Byte(static_cast<u32>(spot));
      Short(a);
      return true;
    }
    if (op == "move" && shape(7, {{1, "to"}, {3, "height"}, {5, "over"}})) {
      if (!Actor(t[2], &actor) || !Feet(t[4], "height", &z) || !Whole(t[6], 0, 32767, "frames", &f)) return false;
      Byte(CUTOP_MOVE_TO_ACTOR);
      Byte(static_cast<u32>(actor));
      Short(z);
      Short(f);
      return true;
    }
    if (op == "move" && shape(7, {{1, "to"}, {5, "over"}})) {
      if (!Feet(t[2], "x", &x) || !Feet(t[3], "y", &y) || !Feet(t[4], "z", &z) ||
          !Whole(t[6], 0, 32767, "frames", &f))
        return false;
      Point(&x, &y);
      Byte(CUTOP_MOVE_TO_POINT);
      Short(x);
      Short(y);
      Short(z);
      Short(f);
      return true;
    }
    if (op == "zoom" && shape(4, {{2, "over"}})) {
      if (!Degrees(t[1], "angle", &a) || !Whole(t[3], 0, 32767, "frames", &f)) return false;
      Byte(CUTOP_ZOOM);
      Short(a);
      Short(f);
      return true;
    }
    if (op == "play" && shape(4, {{2, "list"}})) {
      if (!Actor(t[1], &actor)) return false;
      long long list;
      if (!ParseFixed(t[3], &list) || list % kScale != 0 || list < 0 || list / kScale >= CUTSCRIPT_LIST_COUNT)
        return Refuse("unknown motion list " + t[3]);
      Byte(CUTOP_PLAY_LIST);
      Byte(static_cast<u32>(actor));
      Byte(static_cast<u32>(list / kScale));
      StartedList(actor, static_cast<int>(list / kScale));
      return true;
    }
    if (op == "play" && n == 3) {
      if (!Actor(t[1], &actor) || !Motion(t[2], &motion)) return false;
      Byte(CUTOP_PLAY);
      Byte(static_cast<u32>(actor));
      Short(motion);
      Started(actor, motion);
      return true;
    }
    if (op == "place" && (shape(7, {{2, "at"}, {5, "facing"}}) || shape(9, {{2, "at"}, {5, "facing"}, {7, "play"}}))) {
      if (!Actor(t[1], &actor) || !Feet(t[3], "x", &x) || !Feet(t[4], "y", &y) || !Degrees(t[6], "facing", &a))
        return false;
      if (n == 9 && !Motion(t[8], &motion)) return false;
      Point(&x, &y);
      a = Facing(a);
      if (a < -32768 || a > 32767) return Refuse("facing " + t[6] + " is out of range");
      Byte(n == 9 ? CUTOP_PLACE_PLAY : CUTOP_PLACE);
      Byte(static_cast<u32>(actor));
      Short(x);
      Short(y);
      Short(a);
      if (n == 9) {
        Short(motion);
        Started(actor, motion);
      }
      return true;
    }
    if (op == "wait" && shape(3, {{1, "for"}})) {
      if (!Actor(t[2], &actor)) return false;
      ActorState& w = actors[actor];
      if (w.kind != ActorState::ONE_SHOT)
        return Refuse("a wait for " + t[2] + "'s animation follows no one-shot motion of " + t[2]);
      if (!Waited(std::max<long long>(0, w.frames - std::min<long long>(w.elapsed, w.frames)))) return false;
      for (int i = 0; i < CUTSCRIPT_ACTORS; ++i) actors[i].elapsed = std::min(kUnknown, actors[i].elapsed + w.frames);
      w.elapsed = kUnknown;
      Byte(CUTOP_WAIT_ANIM);
      Byte(static_cast<u32>(actor));
      return true;
    }
    if (op == "wait" && n == 2) {
      if (!Whole(t[1], 0, 32767, "frames", &f) || !Waited(f)) return false;
      if (f > 0)
        for (ActorState& s : actors) s.elapsed = std::min(kUnknown, s.elapsed + f + 1);
      Byte(CUTOP_WAIT);
      Short(f);
      return true;
    }
    if (op == "end" && n == 1) {
      Byte(CUTOP_END);
      ended = true;
      return true;
    }
    std::string text;
    for (const std::string& w : t) text += (text.empty() ? "" : " ") + w;
    return Refuse("unknown instruction \"" + text + "\"");
  }

  // The lines of a body, "$name" replaced by the arguments.
  bool Body(const std::vector<CutLine>& body, const std::vector<CutParam>& params,
            const std::vector<std::string>& args, int headerLine) {
    for (const CutLine& l : body) {
      line = l.line;
      std::vector<std::string> t = Tokens(l.text);
      if (t.empty()) continue;  // only white space the line splitter keeps (a form feed, say)
      for (std::string& w : t) {
        if (w.empty() || w[0] != '$') continue;
        size_t k = 0;
        while (k < params.size() && params[k].name != w.substr(1)) ++k;
        if (k == params.size()) return Refuse("unknown parameter \"" + w + "\"");
        w = args[k];
      }
      if (!Instruction(t)) return false;
    }
    if (!ended) {
      line = body.empty() ? headerLine : body.back().line;
      return Refuse("the script has no end");
    }
    return true;
  }
};

bool CheckArgument(const CutParam& p, const std::string& arg) {
  switch (p.kind) {
    case CUTPARAM_ACTOR:
      return Find(kActorNames, CUTSCRIPT_ACTORS, arg) >= 0;
    case CUTPARAM_SPOT:
      return Find(kSpotNames, CUTSCRIPT_SPOT_COUNT, arg) >= 0;
    default:
      return arg == "left" || arg == "right";
  }
}
constexpr const char* kKindNames[3] = {"actor", "spot", "side"};

}  // namespace

bool CutSource_MotionsFromAnim(const AnimContent& content, CutMotionTable* out, std::string* error) {
  *out = CutMotionTable{};
  for (size_t i = 0; i < content.motions.size(); ++i) {
    const AnimMotionRow& row = content.motions[i];
    AnimMotionPlan plan;
    std::string why;
    if (!AnimContent_ParseDescription(row.description, &plan, &why)) return Fail(error, "motions.csv", row.line, why);
    CutMotion m;
    m.loop = plan.loop;
    m.frames = static_cast<i32>(AnimContent_FrameCount(plan.duration));
    for (const auto& [channel, frame] : plan.events)
      if (channel == 33) m.releaseFrame = frame;
    out->motions.push_back(m);
    out->ids[row.name] = static_cast<i32>(i);
  }
  return true;
}

bool CutSource_ReadMotions(const std::string& csvText, CutMotionTable* out, std::string* error) {
  AnimContent content;
  if (!AnimContent_ReadMotions(csvText, &content, error)) return false;
  return CutSource_MotionsFromAnim(content, out, error);
}

bool CutSource_ReadTemplate(const std::string& file, const std::string& text, CutTemplate* out, std::string* error) {
  *out = CutTemplate{};
  out->file = file;
  std::vector<CutLine> lines = Lines(text);
  if (lines.empty()) return Fail(error, file, 1, "no \"template\" line");
  const std::vector<std::string> head = Tokens(lines[0].text);
  if (head.size() < 2 || head[0] != "template" || !IsName(head[1]))
    return Fail(error, file, lines[0].line, "expected \"template NAME PARAM:KIND ...\"");
  out->name = head[1];
  out->line = lines[0].line;
  for (size_t i = 2; i < head.size(); ++i) {
    const size_t colon = head[i].find(':');
    CutParam p;
    p.name = colon == std::string::npos ? "" : head[i].substr(0, colon);
    const std::string kind = colon == std::string::npos ? "" : head[i].substr(colon + 1);
    int k = 0;
    while (k < 3 && kind != kKindNames[k]) ++k;
    if (!IsName(p.name) || k == 3)
      return Fail(error, file, lines[0].line, "a parameter is NAME:actor, NAME:spot or NAME:side, not \"" + head[i] + "\"");
    p.kind = static_cast<u8>(k);
    for (const CutParam& q : out->params) {
      if (q.name == p.name) return Fail(error, file, lines[0].line, "parameter \"" + p.name + "\" named twice");
      if (q.kind == CUTPARAM_SIDE && p.kind == CUTPARAM_SIDE) return Fail(error, file, lines[0].line, "two sides");
    }
    out->params.push_back(p);
  }
  out->body.assign(lines.begin() + 1, lines.end());
  return true;
}

bool CutSource_ReadScripts(const std::string& file, const std::string& text, std::vector<CutScriptRow>* out,
                           std::string* error) {
  out->clear();
  std::set<std::string> names;
  int lastLine = 1;
  for (const CutLine& l : Lines(text)) {
    lastLine = l.line;
    const std::vector<std::string> t = Tokens(l.text);
    if (t.size() < 3) return Fail(error, file, l.line, "expected \"NUMBER NAME TEMPLATE ARGUMENT ...\"");
    long long number;
    if (!ParseFixed(t[0], &number) || number % kScale != 0 || number / kScale != static_cast<long long>(out->size()))
      return Fail(error, file, l.line, "script " + t[0] + " out of order, expected " + std::to_string(out->size()));
    if (out->size() >= static_cast<size_t>(CUTSCRIPT_COUNT))
      return Fail(error, file, l.line, "more than " + std::to_string(CUTSCRIPT_COUNT) + " scripts");
    if (!IsName(t[1]) || t[1].size() >= static_cast<size_t>(CUTSCRIPT_NAME_SIZE))
      return Fail(error, file, l.line, "a name is 1-34 letters, digits and '_'");
    if (!names.insert(t[1]).second) return Fail(error, file, l.line, "name \"" + t[1] + "\" used twice");
    if (!IsName(t[2])) return Fail(error, file, l.line, "bad template name \"" + t[2] + "\"");
    CutScriptRow row;
    row.number = static_cast<i32>(out->size());
    row.name = t[1];
    row.tpl = t[2];
    row.args.assign(t.begin() + 3, t.end());
    row.line = l.line;
    out->push_back(row);
  }
  if (out->size() != static_cast<size_t>(CUTSCRIPT_COUNT))
    return Fail(error, file, lastLine, "needs " + std::to_string(CUTSCRIPT_COUNT) + " scripts");
  return true;
}

bool CutSource_Load(const std::string& dir, CutSources* out, std::string* error) {
  namespace fs = std::filesystem;
  *out = CutSources{};
  auto read = [&](const fs::path& p, std::string* text) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      if (error) *error = p.string() + ": cannot be read";
      return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  };
  std::string text;
  if (!read(fs::path(dir) / out->scriptsFile, &text) || !CutSource_ReadScripts(out->scriptsFile, text, &out->rows, error))
    return false;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".cut") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    CutTemplate t;
    if (!read(p, &text) || !CutSource_ReadTemplate(p.filename().string(), text, &t, error)) return false;
    if (t.name != p.stem().string())
      return Fail(error, t.file, t.line, "template \"" + t.name + "\" belongs in " + t.name + ".cut");
    out->templates[t.name] = t;
  }
  return true;
}

bool CutSource_CompileScript(const CutSources& sources, const CutMotionTable& motions, const CutScriptRow& row,
                             std::vector<u8>* code, std::string* error) {
  auto it = sources.templates.find(row.tpl);
  if (it == sources.templates.end())
    return Fail(error, sources.scriptsFile, row.line, "unknown template \"" + row.tpl + "\"");
  const CutTemplate& t = it->second;
  if (row.args.size() != t.params.size())
    return Fail(error, sources.scriptsFile, row.line,
                "template \"" + t.name + "\" takes " + std::to_string(t.params.size()) + " arguments");
  Compiler c(motions, t.file, " (script " + std::to_string(row.number) + ")");
  for (size_t i = 0; i < t.params.size(); ++i) {
    if (!CheckArgument(t.params[i], row.args[i]))
      return Fail(error, sources.scriptsFile, row.line,
                  "\"" + row.args[i] + "\" is no " + kKindNames[t.params[i].kind] + " (" + t.params[i].name + ")");
    if (t.params[i].kind == CUTPARAM_SIDE) c.mirror = row.args[i] == "left";
  }
  if (!c.Body(t.body, t.params, row.args, t.line)) {
    if (error) *error = c.error;
    return false;
  }
  *code = c.code;
  return true;
}

bool CutSource_CompileText(const std::string& file, const std::string& text, const CutMotionTable& motions,
                           std::vector<u8>* code, std::string* error) {
  Compiler c(motions, file, "");
  if (!c.Body(Lines(text), {}, {}, 1)) {
    if (error) *error = c.error;
    return false;
  }
  *code = c.code;
  return true;
}

bool CutSource_CompileAll(const CutSources& sources, const CutMotionTable& motions,
                          std::vector<std::vector<u8>>* scripts, std::string* error) {
  scripts->assign(sources.rows.size(), {});
  for (size_t i = 0; i < sources.rows.size(); ++i)
    if (!CutSource_CompileScript(sources, motions, sources.rows[i], &(*scripts)[i], error)) return false;
  return true;
}

namespace {

// One instruction of the listing at p (n bytes left): its text, or "" when
// it is no instruction the language can say.
std::string ListInstruction(const u8* p, size_t n, size_t* length) {
  const u8 op = p[0];
  *length = op < sizeof CUTOP_SIZES ? CUTOP_SIZES[op] : 1;
  if (op >= sizeof CUTOP_SIZES || op == 0 || n < *length) return "";
  auto actor = [&](size_t i) -> std::string { return p[i] < CUTSCRIPT_ACTORS ? kActorNames[p[i]] : ""; };
  auto spot = [&](size_t i) -> std::string { return p[i] < CUTSCRIPT_SPOT_COUNT ? kSpotNames[p[i]] : ""; };
  auto feet = [&](size_t i) { return Decimal(CutScript_ReadShort(p + i), kFootStep); };
  auto deg = [&](size_t i) { return Decimal(CutScript_ReadShort(p + i), kDegreeStep); };
  auto whole = [&](size_t i) { return std::to_string(CutScript_ReadShort(p + i)); };
  std::string a = op == CUTOP_CAMERA_POINT || op == CUTOP_MOVE_TO_POINT || op == CUTOP_ZOOM || op == CUTOP_WAIT ||
                          op == CUTOP_THROW || op == CUTOP_END
                      ? "-"
                      : actor(1);
  if (a.empty()) return "";
  switch (op) {
    case CUTOP_GIVE_BALL:
      return "give " + a;
    case CUTOP_THROW:
      return "throw to " + feet(1) + " " + feet(3) + " " + feet(5) + " speed " + std::to_string(p[7]);
    case CUTOP_CAMERA_ACTOR:
    case CUTOP_CAMERA_FIXED:
      if (spot(4).empty()) return "";
      return std::string("camera ") + (op == CUTOP_CAMERA_ACTOR ? "at " : "fixed ") + a + " height " + feet(2) +
             " from " + spot(4) + " angle " + deg(5);
    case CUTOP_CAMERA_POINT:
      if (spot(7).empty()) return "";
      return "camera on " + feet(1) + " " + feet(3) + " " + feet(5) + " from " + spot(7) + " angle " + deg(8);
    case CUTOP_MOVE_TO_ACTOR:
      if (CutScript_ReadShort(p + 4) < 0) return "";
      return "move to " + a + " height " + feet(2) + " over " + whole(4);
    case CUTOP_MOVE_TO_POINT:
      if (CutScript_ReadShort(p + 7) < 0) return "";
      return "move to " + feet(1) + " " + feet(3) + " " + feet(5) + " over " + whole(7);
    case CUTOP_ZOOM:
      if (CutScript_ReadShort(p + 3) < 0) return "";
      return "zoom " + deg(1) + " over " + whole(3);
    case CUTOP_PLAY:
      if (CutScript_ReadShort(p + 2) < 0) return "";
      return "play " + a + " " + whole(2);
    case CUTOP_PLAY_LIST:
      if (p[2] >= CUTSCRIPT_LIST_COUNT) return "";
      return "play " + a + " list " + std::to_string(p[2]);
    case CUTOP_PLACE:
      return "place " + a + " at " + feet(2) + " " + feet(4) + " facing " + deg(6);
    case CUTOP_PLACE_PLAY:
      if (CutScript_ReadShort(p + 8) < 0) return "";
      return "place " + a + " at " + feet(2) + " " + feet(4) + " facing " + deg(6) + " play " + whole(8);
    case CUTOP_END:
      return "end";
    case CUTOP_WAIT:
      if (CutScript_ReadShort(p + 1) < 0) return "";
      return "wait " + whole(1);
    case CUTOP_WAIT_ANIM:
      return "wait for " + a;
    default:
      return "";
  }
}

}  // namespace

std::string CutSource_List(const std::vector<u8>& code) {
  std::string out;
  size_t i = 0;
  while (i < code.size()) {
    size_t length = 1;
    std::string text = ListInstruction(code.data() + i, code.size() - i, &length);
    if (text.empty()) {
      length = std::min(length, code.size() - i);
      text = "# bytes";
      for (size_t k = 0; k < length; ++k) text.append(" ").append(std::to_string(code[i + k]));
    }
    out += text + "\n";
    i += length;
  }
  return out;
}

std::string CutSource_DataSource(const CutSources& sources, const std::vector<std::vector<u8>>& scripts) {
  std::string out;
  out += "// Generated by `cutscript build data/cutscenes data/anim/motions.csv src/camera/cutscripts_data.cpp`\n";
  out += "// from the sources in data/cutscenes (docs/formats/cutscript.md): do not edit.\n";
  out += "#include \"camera/cutscene.h\"\n\n";
  out += "// offset, flag, name\n";
  out += "const CutScriptEntry CUTSCRIPT_TABLE[CUTSCRIPT_COUNT] = {\n";
  u32 offset = 0;
  for (size_t i = 0; i < scripts.size(); ++i) {
    out += "    {" + std::to_string(offset) + ", 1, \"" + sources.rows[i].name + "\"},  // " + std::to_string(i) + "\n";
    offset += static_cast<u32>(scripts[i].size());
  }
  out += "};\n\n";
  out += "const u32 CUTSCRIPT_CODE_SIZE = " + std::to_string(offset) + ";\n\n";
  out += "// One instruction a line, with its listing.\n";
  out += "const u8 CUTSCRIPT_CODE[] = {\n";
  for (size_t i = 0; i < scripts.size(); ++i) {
    out += "    // " + std::to_string(i) + " " + sources.rows[i].name + "\n";
    const std::vector<u8>& code = scripts[i];
    size_t at = 0;
    while (at < code.size()) {
      size_t length = 1;
      std::string text = ListInstruction(code.data() + at, code.size() - at, &length);
      length = std::min(length, code.size() - at);
      std::string bytes = "   ";
      for (size_t k = 0; k < length; ++k) bytes.append(" ").append(std::to_string(code[at + k])).append(",");
      out += bytes + (text.empty() ? "" : "  // " + text) + "\n";
      at += length;
    }
  }
  out += "};\n";
  out += "static_assert(sizeof(CUTSCRIPT_CODE) == " + std::to_string(offset) + ");\n";
  return out;
}
