#include "animbuild/animcontent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "discbuild/discbuild.h"
#include "render/databody_events.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

// ---------------------------------------------------------------------------
// CSV reading: '#' lines and blank lines are skipped, the first other line
// is the column header, which must be the expected one.

struct CsvFile {
  std::string file;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> lines;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool Fail(std::string* error, const std::string& file, int line, const std::string& why) {
  if (error) *error = file + " line " + std::to_string(line) + ": " + why;
  return false;
}

bool ReadCsv(const std::string& text, const std::string& file, const std::string& header, CsvFile* out,
             std::string* error) {
  out->file = file;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  bool sawHeader = false;
  const size_t columns = static_cast<size_t>(std::count(header.begin(), header.end(), ',')) + 1;
  while (std::getline(in, raw)) {
    ++line;
    std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') continue;
    if (!sawHeader) {
      if (s != header) return Fail(error, file, line, "expected the header \"" + header + "\"");
      sawHeader = true;
      continue;
    }
    std::vector<std::string> fields;
    std::string field;
    std::istringstream fs(s);
    while (std::getline(fs, field, ',')) fields.push_back(Trim(field));
    if (!s.empty() && s.back() == ',') fields.push_back("");
    if (fields.size() != columns)
      return Fail(error, file, line, "expected " + std::to_string(columns) + " fields, found " +
                                         std::to_string(fields.size()));
    out->rows.push_back(fields);
    out->lines.push_back(line);
  }
  if (!sawHeader) return Fail(error, file, line, "no header line");
  return true;
}

bool ParseInt(const std::string& s, long lo, long hi, long* v) {
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  long x = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || x < lo || x > hi) return false;
  *v = x;
  return true;
}
bool ParseReal(const std::string& s, double lo, double hi, double* v) {
  if (s.empty() || s.size() > 24) return false;
  char* end = nullptr;
  double x = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !(x >= lo && x <= hi)) return false;
  *v = x;
  return true;
}

#define FIELD_INT(csv, i, col, lo, hi, out)                                                               \
  do {                                                                                                   \
    long v_;                                                                                             \
    if (!ParseInt((csv).rows[i][col], lo, hi, &v_))                                                      \
      return Fail(error, (csv).file, (csv).lines[i], "field " + std::to_string(col + 1) + " \"" +        \
                                                         (csv).rows[i][col] + "\" is not a whole number " \
                                                         "in " + std::to_string(lo) + ".." + std::to_string(hi)); \
    out = v_;                                                                                            \
  } while (0)
#define FIELD_REAL(csv, i, col, lo, hi, out)                                                        \
  do {                                                                                             \
    double v_;                                                                                     \
    if (!ParseReal((csv).rows[i][col], lo, hi, &v_))                                               \
      return Fail(error, (csv).file, (csv).lines[i],                                               \
                  "field " + std::to_string(col + 1) + " \"" + (csv).rows[i][col] + "\" is not a number in range"); \
    out = v_;                                                                                      \
  } while (0)

// Ids must come in order 0, 1, 2 ... so a row's id is its index.
bool CheckId(const CsvFile& csv, size_t i, long id, long expected, std::string* error) {
  if (id != expected)
    return Fail(error, csv.file, csv.lines[i], "id " + std::to_string(id) + " out of order, expected " +
                                                   std::to_string(expected));
  return true;
}

// ---------------------------------------------------------------------------
// Small double-precision maths of the generator.

struct V3 {
  double x = 0, y = 0, z = 0;
};
struct Qd {
  double x = 0, y = 0, z = 0, w = 1;
};
V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Scale(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) {
  double n = Length(a);
  return n > 1e-12 ? Scale(a, 1.0 / n) : V3{0, 0, -1};
}
Qd Mul(const Qd& a, const Qd& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Qd Conj(const Qd& q) { return {-q.x, -q.y, -q.z, q.w}; }
Qd Norm(const Qd& q) {
  double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return n > 0 ? Qd{q.x / n, q.y / n, q.z / n, q.w / n} : Qd{};
}
V3 Rotate(const Qd& q, V3 v) {
  Qd p = Mul(Mul(q, Qd{v.x, v.y, v.z, 0}), Conj(q));
  return {p.x, p.y, p.z};
}
Qd AxisAngle(V3 axis, double angle) {
  V3 u = Unit(axis);
  double s = std::sin(angle / 2);
  return {u.x * s, u.y * s, u.z * s, std::cos(angle / 2)};
}
// The shortest rotation taking unit a onto unit b.
Qd FromTo(V3 a, V3 b) {
  double d = Dot(a, b);
  if (d < -0.999999) {
    V3 axis = Cross(a, V3{1, 0, 0});
    if (Length(axis) < 1e-6) axis = Cross(a, V3{0, 1, 0});
    return AxisAngle(axis, PI);
  }
  V3 c = Cross(a, b);
  return Norm(Qd{c.x, c.y, c.z, 1.0 + d});
}
double Smooth(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

// ---------------------------------------------------------------------------
// The body at one frame: local rotations of every bone, translations of
// bones 0 and 1; FK in the root's parent frame.

// Fixed arrays: the generator makes millions of these, and heap traffic
// would dominate the build.
constexpr size_t MAX_BONES = 64;
struct Pose {
  std::array<Qd, MAX_BONES> rot;
  V3 rootT, pelvisT;
};
struct World {
  std::array<Qd, MAX_BONES> rot;
  std::array<V3, MAX_BONES> pos;
};

World Fk(const std::vector<AnimSkelRow>& skel, const Pose& pose) {
  World w;
  for (size_t i = 0; i < skel.size(); ++i) {
    V3 t{skel[i].t[0], skel[i].t[1], skel[i].t[2]};
    if (i == 0) t = pose.rootT;
    if (i == 1) t = pose.pelvisT;
    if (skel[i].parent < 0) {
      w.rot[i] = pose.rot[i];
      w.pos[i] = t;
    } else {
      size_t p = static_cast<size_t>(skel[i].parent);
      w.rot[i] = Norm(Mul(w.rot[p], pose.rot[i]));
      w.pos[i] = Add(w.pos[p], Rotate(w.rot[p], t));
    }
  }
  return w;
}

Qd RestRot(const AnimSkelRow& b) { return Norm(Qd{b.r[0], b.r[1], b.r[2], b.r[3]}); }

// Two-bone IK of an arm: shoulder bone s, elbow bone e = s + 1, end bone
// `end` (collinear with the forearm at rest, along -z). Rotates s and e so
// that `end` lands on `target` (clamped to reach); the elbow bends toward
// `pole`. Works on the current pose, whose other bones are final.
void SolveArm(const std::vector<AnimSkelRow>& skel, Pose* pose, int s, int end, V3 target, V3 pole) {
  const int e = s + 1;
  World w = Fk(skel, *pose);
  const double l1 = Length(V3{skel[e].t[0], skel[e].t[1], skel[e].t[2]});
  const double l2 = Length(Sub(w.pos[end], w.pos[e]));
  V3 S = w.pos[s];
  V3 d = Sub(target, S);
  double dist = std::clamp(Length(d), std::fabs(l1 - l2) + 0.05, l1 + l2 - 0.01);
  V3 u = Unit(d);
  V3 T = Add(S, Scale(u, dist));
  V3 v = Sub(pole, Scale(u, Dot(pole, u)));
  if (Length(v) < 1e-6) v = Cross(u, V3{0, 1, 0});
  v = Unit(v);
  double ca = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0, 1.0);
  double sa = std::sqrt(1 - ca * ca);
  V3 E = Add(S, Scale(Add(Scale(u, ca), Scale(v, sa)), l1));
  const Qd parent = w.rot[skel[s].parent];
  // Rest rotations of the arm bones are identity, so local = the swing.
  Qd ls = FromTo(V3{0, 0, -1}, Unit(Rotate(Conj(parent), Sub(E, S))));
  Qd ws = Norm(Mul(parent, ls));
  Qd le = FromTo(V3{0, 0, -1}, Unit(Rotate(Conj(ws), Sub(T, E))));
  pose->rot[s] = ls;
  pose->rot[e] = le;
}

// ---------------------------------------------------------------------------
// Descriptions.

bool ParseEvents(const std::string& v, AnimMotionPlan* plan) {
  std::istringstream in(v);
  std::string item;
  while (std::getline(in, item, '+')) {
    size_t at = item.find('@');
    long c, f;
    if (at == std::string::npos || !ParseInt(item.substr(0, at), 0, DATABODY_EVENT_KIND_COUNT - 1, &c) ||
        !ParseInt(item.substr(at + 1), 1, 65534, &f))
      return false;
    plan->events.push_back({static_cast<int>(c), static_cast<int>(f)});
  }
  return !plan->events.empty();
}

bool ParseTarget(const std::string& v, double out[3]) {
  std::istringstream in(v);
  std::string item;
  int n = 0;
  while (std::getline(in, item, ':')) {
    if (n >= 3 || !ParseReal(item, -50, 50, &out[n])) return false;
    ++n;
  }
  return n == 3;
}

const std::set<std::string>& Templates() {
  static const std::set<std::string> t = {"stand", "cycle", "step", "turn",  "catch", "throw",
                                          "delivery", "swing", "slide", "jump", "dive"};
  return t;
}

// ---------------------------------------------------------------------------
// The generator proper.

// How far the trunk leans (radians) and the pelvis drops (ft) at the key
// frame so that the hand can reach a low target.
struct Reach {
  double lean = 0, drop = 0;
};

struct Gen {
  const AnimContent& c;
  std::array<Qd, MAX_BONES> rest;
  V3 pelvisRest;
  mutable std::vector<Pose> frames_;  // the poses of the motion being made
  explicit Gen(const AnimContent& content) : c(content) {
    for (size_t b = 0; b < c.body.size() && b < MAX_BONES; ++b) rest[b] = RestRot(c.body[b]);
    pelvisRest = {c.body[1].t[0], c.body[1].t[1], c.body[1].t[2]};
  }

  // A small deterministic variation from the motion id (the tool's own
  // fixed seed), so placeholder idles are not all the same keys.
  static double Vary(u32 id, u32 salt) {
    u32 x = id * 2654435761u ^ (salt * 40503u + 0x9E3779B9u);
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<double>(x % 1000u) / 999.0;  // 0..1
  }

  Pose Base(const AnimMotionPlan& p, u32 id, int f, int F, const Reach& reach = Reach{}) const {
    Pose pose;
    pose.rot = rest;
    const double u = F > 1 ? static_cast<double>(f) / (F - 1) : 0.0;
    const int key = p.keyFrame > 0 ? p.keyFrame : F - 1;
    const double uk = std::min(1.0, static_cast<double>(f) / key);
    double move = Smooth(u);
    if (p.tpl == "cycle") move = u;
    if (p.tpl == "slide") move = 1 - (1 - u) * (1 - u);
    if (p.tpl == "catch" || p.tpl == "dive" || p.tpl == "jump") move = Smooth(uk);
    pose.rootT = {p.dx * move, p.dy * move, 0};
    const double yaw = p.yaw * DEG * (p.tpl == "cycle" ? u : Smooth(u));
    pose.rot[0] = AxisAngle(V3{0, 0, 1}, yaw);
    pose.pelvisT = pelvisRest;
    if (p.height > 0) {
      double k = p.tpl == "jump" ? std::sin(PI * std::min(1.0, static_cast<double>(f) / (2.0 * key)))
                                 : Smooth(std::min(1.0, 2.0 * uk));
      if (p.tpl == "slide") k = Smooth(std::min(1.0, 3.0 * u));
      pose.pelvisT.z = pelvisRest.z + (p.height - pelvisRest.z) * k;
    }
    pose.pelvisT.z -= reach.drop * Smooth(uk);
    // Legs: a stride in cycles, a crouch when the pelvis is low.
    const double drop = std::max(0.0, pelvisRest.z - pose.pelvisT.z);
    const double knee = std::min(2.4, std::acos(std::clamp(1.0 - drop / 2.7, -1.0, 1.0)) * 2.0);
    double swing = 0;
    if (p.tpl == "cycle") swing = (0.35 + 0.1 * Vary(id, 1)) * std::sin(2 * PI * u);
    if (p.tpl == "stand" && p.loop) swing = 0;
    for (int side = 0; side < 2; ++side) {
      const int hip = side == 0 ? 2 : 7;
      const double s = side == 0 ? swing : -swing;
      const double kneeBend = p.tpl == "cycle" ? 0.5 * std::max(0.0, std::sin(2 * PI * u + (side ? PI : 0)) + 0.3) : knee;
      // Pelvis frame: x lateral, y back: a forward swing turns about -x.
      pose.rot[hip] = Mul(rest[hip], AxisAngle(V3{1, 0, 0}, -s - kneeBend / 2));
      pose.rot[hip + 1] = Mul(rest[hip + 1], AxisAngle(V3{1, 0, 0}, kneeBend));
      pose.rot[hip + 2] = Mul(rest[hip + 2], AxisAngle(V3{1, 0, 0}, -kneeBend / 2));
    }
    // Breathing of idles and a lean in runs.
    if (p.loop && p.tpl == "stand") {
      const double b = 0.02 * std::sin(2 * PI * u) * (0.5 + Vary(id, 2));
      pose.rot[13] = Mul(rest[13], AxisAngle(V3{1, 0, 0}, b));
    }
    // Pelvis frame: a turn about +x leans the trunk forward.
    if (p.tpl == "cycle") pose.rot[12] = Mul(rest[12], AxisAngle(V3{1, 0, 0}, 0.15));
    if (reach.lean > 0) pose.rot[12] = Mul(rest[12], AxisAngle(V3{1, 0, 0}, reach.lean * Smooth(uk)));
    // Arms swing opposite the legs.
    if (p.tpl == "cycle") {
      pose.rot[16] = AxisAngle(V3{1, 0, 0}, swing * 0.8);
      pose.rot[38] = AxisAngle(V3{1, 0, 0}, -swing * 0.8);
      pose.rot[17] = AxisAngle(V3{1, 0, 0}, -0.9);
      pose.rot[39] = AxisAngle(V3{1, 0, 0}, -0.9);
    }
    return pose;
  }

  // The target of the hand at frame f in the root frame, blended from the
  // hand's own position toward the key point.
  static V3 InRootFrame(const Pose& pose, V3 p) {
    return Rotate(Conj(pose.rot[0]), Sub(p, pose.rootT));
  }

  bool Make(const AnimMotionPlan& p, u32 id, AnimBuildMotion* m, std::string* error) const {
    const int F = static_cast<int>(AnimContent_FrameCount(p.duration));
    m->frameCount = static_cast<u32>(F);
    m->duration = static_cast<f32>(p.duration);
    m->flags = p.loop ? ANIMCONTENT_FLAG_LOOP : 0;
    m->bones.clear();
    m->events.clear();
    const size_t n = c.body.size();
    m->bones.resize(n);
    for (size_t b = 0; b < n; ++b) m->bones[b].boneId = static_cast<i32>(b);
    const int key = p.keyFrame > 0 ? p.keyFrame : F - 1;
    // The key pose first: where the root is when the hand meets the target.
    const Pose keyPose = Base(p, id, key, F);
    const V3 keyTarget = InRootFrame(keyPose, V3{p.target[0], p.target[1] / p.measuredYScale, p.target[2]});
    const bool leftArm = p.hand == 36 || p.hand == 20;
    const int shoulder = leftArm ? 16 : 38;
    const double side = leftArm ? 1.0 : -1.0;
    // The least lean and crouch that let the hand reach its target.
    Reach reach;
    if (p.hand >= 0 && p.tpl != "swing") {
      double bestError = 1e9;
      for (int sum = 0; sum <= 12 && bestError > 0.02; ++sum)
        for (int l = 0; l <= std::min(sum, 6); ++l) {
          const Reach r{0.15 * l, 0.25 * (sum - l)};
          if (sum - l > 6) continue;
          Pose pose = Base(p, id, key, F, r);
          const V3 goal = Add(pose.rootT, Rotate(pose.rot[0], keyTarget));
          const World w = Fk(c.body, pose);
          SolveArm(c.body, &pose, shoulder, p.hand, goal, Rotate(w.rot[1], V3{side * 0.6, 0.3, -1.0}));
          const double e = Length(Sub(Fk(c.body, pose).pos[static_cast<size_t>(p.hand)], goal));
          if (e < bestError - 1e-9) {
            bestError = e;
            reach = r;
          }
        }
    }
    frames_.resize(static_cast<size_t>(F));
    for (int f = 0; f < F; ++f) {
      Pose& pose = frames_[static_cast<size_t>(f)];
      pose = Base(p, id, f, F, reach);
      if (p.tpl == "swing") {
        SwingArms(f, &pose);
      } else if (p.hand >= 0) {
        World w = Fk(c.body, pose);
        V3 restHand = Rotate(Conj(pose.rot[0]), Sub(w.pos[p.hand], pose.rootT));
        double k = Smooth(static_cast<double>(f) / key);
        if (f > key && (p.tpl == "throw" || p.tpl == "delivery"))
          k = 1.0 - 0.6 * Smooth(static_cast<double>(f - key) / std::max(1, F - 1 - key));
        V3 goalRoot = Add(Scale(restHand, 1 - k), Scale(keyTarget, k));
        V3 goal = Add(pose.rootT, Rotate(pose.rot[0], goalRoot));
        V3 pole = Rotate(w.rot[1], V3{side * 0.6, 0.3, -1.0});
        SolveArm(c.body, &pose, shoulder, p.hand, goal, pole);
      }
    }
    // Keys: a bone that never moves keeps its first and last frames only
    // (what the encoder's key reduction would leave of it).
    auto quat = [](const Qd& q) {
      return Quat{static_cast<f32>(q.x), static_cast<f32>(q.y), static_cast<f32>(q.z), static_cast<f32>(q.w)};
    };
    auto vec = [](const V3& v) { return Vec3{static_cast<f32>(v.x), static_cast<f32>(v.y), static_cast<f32>(v.z)}; };
    auto same = [](const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    auto sameV = [](const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (size_t b = 0; b < n; ++b) {
      const Quat first = quat(frames_[0].rot[b]);
      bool moves = false;
      for (int f = 1; f < F && !moves; ++f) moves = !same(quat(frames_[static_cast<size_t>(f)].rot[b]), first);
      auto& keys = m->bones[b].rotations;
      for (int f = 0; f < F; ++f)
        if (moves || f == 0 || f == F - 1) keys.push_back({static_cast<u32>(f), quat(frames_[static_cast<size_t>(f)].rot[b])});
    }
    for (size_t b = 0; b < 2; ++b) {
      auto at = [&](int f) {
        const Pose& q = frames_[static_cast<size_t>(f)];
        return b == 0 ? Vec3{static_cast<f32>(q.rootT.x), static_cast<f32>(q.rootT.y), 0.0f} : vec(q.pelvisT);
      };
      const Vec3 first = at(0);
      bool moves = false;
      for (int f = 1; f < F && !moves; ++f) moves = !sameV(at(f), first);
      for (int f = 0; f < F; ++f)
        if (moves || f == 0 || f == F - 1) m->bones[b].translations.push_back({static_cast<u32>(f), at(f)});
    }
    for (const auto& [channel, frame] : p.events) {
      if (frame <= 0 || frame >= F - 1) {
        if (error) *error = "motion " + std::to_string(id) + ": event " + std::to_string(channel) + " at frame " +
                            std::to_string(frame) + " outside 1.." + std::to_string(F - 2);
        return false;
      }
      // The stored channel is the id the runtime knows the event kind by.
      const i32 id = static_cast<i32>(gDataBodyEventChannelIds[channel]);
      m->events.push_back({id, 0, 0});
      m->events.push_back({id, static_cast<u32>(frame), 1});
    }
    std::stable_sort(m->events.begin(), m->events.end(),
                     [](const AnimBuildEventKey& a, const AnimBuildEventKey& b) { return a.channel < b.channel; });
    return true;
  }

  // The level swing: the line of the hands (20 -> 42) on the ground follows
  // the bat angle of the swing-timing table, measured from the line across
  // the plate (the batter's x axis), over frames 4-12.
  static double SwingAngle(int f) {
    static const double table[16] = {-30.06, -30.06, -30.06, -30.06, -25, 3,  15,  27,
                                      39,     51,     63,     75,     87,  115, 120, 120};
    return table[std::clamp(f, 0, 15)] * DEG;
  }
  void SwingArms(int f, Pose* pose) const {
    const double a = SwingAngle(f);
    World w = Fk(c.body, *pose);
    // The hands sweep round a point in front of the chest at belt height.
    V3 centre = {0.2, 0.0, 3.3};
    V3 dir = {std::cos(a), std::sin(a), 0};
    V3 h20 = Add(centre, Scale(V3{std::cos(a - PI / 2), std::sin(a - PI / 2), 0}, 0.4));
    V3 h42 = Add(h20, Scale(dir, 0.3));
    V3 poleL = Rotate(w.rot[1], V3{0.6, 0.3, -1.0});
    V3 poleR = Rotate(w.rot[1], V3{-0.6, 0.3, -1.0});
    SolveArm(c.body, pose, 16, 20, Add(pose->rootT, Rotate(pose->rot[0], h20)), poleL);
    SolveArm(c.body, pose, 38, 42, Add(pose->rootT, Rotate(pose->rot[0], h42)), poleR);
  }
};

// Rest pose motion of a skeleton: every bone its rest rotation, the two
// moving bones their rest translations, 2 frames over `seconds`.
AnimBuildMotion RestMotion(const std::vector<AnimSkelRow>& skel, double seconds, bool translations) {
  AnimBuildMotion m;
  m.frameCount = AnimContent_FrameCount(seconds);
  m.duration = static_cast<f32>(seconds);
  for (size_t b = 0; b < skel.size(); ++b) {
    AnimBuildBone bone;
    bone.boneId = static_cast<i32>(b);
    Qd q = RestRot(skel[b]);
    Quat rq{static_cast<f32>(q.x), static_cast<f32>(q.y), static_cast<f32>(q.z), static_cast<f32>(q.w)};
    bone.rotations.push_back({0, rq});
    bone.rotations.push_back({m.frameCount - 1, rq});
    if (translations && b < 2) {
      Vec3 t{static_cast<f32>(skel[b].t[0]), static_cast<f32>(skel[b].t[1]), static_cast<f32>(skel[b].t[2])};
      bone.translations.push_back({0, t});
      bone.translations.push_back({m.frameCount - 1, t});
    }
    m.bones.push_back(bone);
  }
  return m;
}

void PutLE32(std::vector<u8>* out, size_t at, u32 v) {
  (*out)[at] = static_cast<u8>(v);
  (*out)[at + 1] = static_cast<u8>(v >> 8);
  (*out)[at + 2] = static_cast<u8>(v >> 16);
  (*out)[at + 3] = static_cast<u8>(v >> 24);
}
void Align4(std::vector<u8>* out) {
  while (out->size() % 4) out->push_back(0);
}

std::string Real(double v) {
  char buf[48];
  std::snprintf(buf, sizeof(buf), "%.9gf", v);
  std::string s = buf;
  if (s.find('.') == std::string::npos && s.find('e') == std::string::npos) s.insert(s.size() - 1, ".0");
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Readers

bool AnimContent_ReadSkeleton(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "skeleton.csv", "bank,bone,name,parent,flags,tx,ty,tz,rx,ry,rz,rw,reduced", &csv, error))
    return false;
  content->body.clear();
  content->bat.clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    const auto& r = csv.rows[i];
    std::vector<AnimSkelRow>* list = nullptr;
    if (r[0] == "body") list = &content->body;
    if (r[0] == "bat") list = &content->bat;
    if (!list) return Fail(error, csv.file, csv.lines[i], "bank \"" + r[0] + "\" is neither body nor bat");
    long id;
    FIELD_INT(csv, i, 1, 0, 64, id);
    if (!CheckId(csv, i, id, static_cast<long>(list->size()), error)) return false;
    AnimSkelRow b;
    b.name = r[2];
    long parent, flags, reduced;
    FIELD_INT(csv, i, 3, -1, 64, parent);
    FIELD_INT(csv, i, 4, 0, 7, flags);
    if (parent >= id) return Fail(error, csv.file, csv.lines[i], "a parent must come before its child");
    if ((parent < 0) != (id == 0)) return Fail(error, csv.file, csv.lines[i], "only bone 0 is a root");
    b.parent = static_cast<i32>(parent);
    b.flags = static_cast<u32>(flags);
    for (int k = 0; k < 3; ++k) FIELD_REAL(csv, i, 5 + k, -20.0, 20.0, b.t[k]);
    for (int k = 0; k < 4; ++k) FIELD_REAL(csv, i, 8 + k, -1.0, 1.0, b.r[k]);
    FIELD_INT(csv, i, 12, 0, 1, reduced);
    b.reduced = reduced != 0;
    double n = b.r[0] * b.r[0] + b.r[1] * b.r[1] + b.r[2] * b.r[2] + b.r[3] * b.r[3];
    if (std::fabs(n - 1.0) > 1e-4) return Fail(error, csv.file, csv.lines[i], "rest rotation is not a unit quaternion");
    list->push_back(b);
  }
  if (content->body.size() != ANIM_BODY_BONE_COUNT || content->bat.size() != ANIM_BAT_BONE_COUNT)
    return Fail(error, csv.file, 0, "needs 61 body bones and 5 bat bones");
  return true;
}

bool AnimContent_ReadMotions(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "motions.csv", "id,name,speed,blend,group,bat,description", &csv, error)) return false;
  content->motions.clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    const auto& r = csv.rows[i];
    long id, group, bat;
    FIELD_INT(csv, i, 0, 0, MOTION_COUNT - 1, id);
    if (!CheckId(csv, i, id, static_cast<long>(i), error)) return false;
    AnimMotionRow m;
    m.name = r[1];
    if (m.name.empty() || m.name.size() >= MOTION_NAME_SIZE)
      return Fail(error, csv.file, csv.lines[i], "a name needs 1-31 characters");
    for (char ch : m.name)
      if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'))
        return Fail(error, csv.file, csv.lines[i], "a name holds letters, digits and '_' only");
    FIELD_REAL(csv, i, 2, 0.1, 4.0, m.speed);
    FIELD_REAL(csv, i, 3, 0.0, 2.0, m.blendSeconds);
    FIELD_INT(csv, i, 4, 0, MOTION_ACTION_COUNT - 1, group);
    FIELD_INT(csv, i, 5, 0, BAT_MOTION_COUNT - 1, bat);
    m.actionGroup = static_cast<u32>(group);
    m.batMotion = static_cast<u32>(bat);
    m.description = r[6];
    m.line = csv.lines[i];
    AnimMotionPlan plan;
    std::string why;
    if (!AnimContent_ParseDescription(m.description, &plan, &why)) return Fail(error, csv.file, csv.lines[i], why);
    content->motions.push_back(m);
  }
  if (content->motions.size() != MOTION_COUNT) return Fail(error, csv.file, 0, "needs 1631 motions");
  return true;
}

bool AnimContent_ReadActions(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "actions.csv", "id,first,last,flag,name", &csv, error)) return false;
  content->actions.clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    long id, first, last, flag;
    FIELD_INT(csv, i, 0, 0, MOTION_ACTION_COUNT - 1, id);
    if (!CheckId(csv, i, id, static_cast<long>(i), error)) return false;
    FIELD_INT(csv, i, 1, 0, MOTION_COUNT - 1, first);
    FIELD_INT(csv, i, 2, 0, MOTION_COUNT - 1, last);
    FIELD_INT(csv, i, 3, 0, 1, flag);
    if (last < first) return Fail(error, csv.file, csv.lines[i], "last motion before first");
    content->actions.push_back({static_cast<u32>(flag), static_cast<u32>(first), static_cast<u32>(last), csv.rows[i][4]});
  }
  if (content->actions.size() != MOTION_ACTION_COUNT) return Fail(error, csv.file, 0, "needs 286 actions");
  return true;
}

bool AnimContent_ReadStyles(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "styles.csv", "table,index,motion", &csv, error)) return false;
  std::map<std::string, std::pair<std::vector<i32>*, size_t>> tables = {
      {"windup", {&content->windup, MOTION_WINDUP_STYLE_COUNT}},
      {"comeset", {&content->comeset, MOTION_ARMSLOT_STYLE_COUNT}},
      {"stretch", {&content->stretch, MOTION_ARMSLOT_STYLE_COUNT}},
      {"style", {&content->pitcherStyles, MOTION_PITCHER_STYLE_COUNT}}};
  for (auto& [name, t] : tables) t.first->clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    auto it = tables.find(csv.rows[i][0]);
    if (it == tables.end()) return Fail(error, csv.file, csv.lines[i], "unknown table \"" + csv.rows[i][0] + "\"");
    long index, motion;
    FIELD_INT(csv, i, 1, 0, 200, index);
    if (!CheckId(csv, i, index, static_cast<long>(it->second.first->size()), error)) return false;
    if (it->second.first->size() >= it->second.second) return Fail(error, csv.file, csv.lines[i], "table is full");
    FIELD_INT(csv, i, 2, 0, MOTION_COUNT - 1, motion);
    it->second.first->push_back(static_cast<i32>(motion));
  }
  for (auto& [name, t] : tables)
    if (t.first->size() != t.second)
      return Fail(error, csv.file, 0, "table " + name + " needs " + std::to_string(t.second) + " entries");
  return true;
}

bool AnimContent_ReadStances(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "stances.csv", "index,motion,kind,name", &csv, error)) return false;
  content->stances.clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    long index, motion, kind;
    FIELD_INT(csv, i, 0, 0, MOTION_STANCE_COUNT - 1, index);
    if (!CheckId(csv, i, index, static_cast<long>(i), error)) return false;
    FIELD_INT(csv, i, 1, 0, MOTION_COUNT - 1, motion);
    FIELD_INT(csv, i, 2, 0, 4, kind);
    content->stances.push_back({static_cast<i32>(motion), static_cast<i32>(kind)});
  }
  if (content->stances.size() != MOTION_STANCE_COUNT) return Fail(error, csv.file, 0, "needs 128 stances");
  return true;
}

bool AnimContent_ReadPreload(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "preload.csv", "index,motion", &csv, error)) return false;
  content->preload.clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    long index, motion;
    FIELD_INT(csv, i, 0, 0, ANIM_PRELOAD_COUNT - 1, index);
    if (!CheckId(csv, i, index, static_cast<long>(i), error)) return false;
    FIELD_INT(csv, i, 1, 0, MOTION_COUNT - 1, motion);
    content->preload.push_back(static_cast<u32>(motion));
  }
  if (content->preload.size() != ANIM_PRELOAD_COUNT) return Fail(error, csv.file, 0, "needs 78 preload ids");
  return true;
}

bool AnimContent_ReadNamedIds(const std::string& text, AnimContent* content, std::string* error) {
  CsvFile csv;
  if (!ReadCsv(text, "named_ids.csv", "kind,id,user,property", &csv, error)) return false;
  content->named.clear();
  for (size_t i = 0; i < csv.rows.size(); ++i) {
    AnimNamedId n;
    n.kind = csv.rows[i][0];
    if (n.kind != "motion" && n.kind != "action")
      return Fail(error, csv.file, csv.lines[i], "kind must be motion or action");
    long id;
    FIELD_INT(csv, i, 1, 0, n.kind == "motion" ? MOTION_COUNT - 1 : MOTION_ACTION_COUNT - 1, id);
    n.id = static_cast<u32>(id);
    n.user = csv.rows[i][2];
    n.property = csv.rows[i][3];
    n.line = csv.lines[i];
    if (n.property.empty()) return Fail(error, csv.file, csv.lines[i], "a named id needs a property");
    content->named.push_back(n);
  }
  return true;
}

bool AnimContent_Load(const std::string& dir, AnimContent* content, std::string* error) {
  using Reader = bool (*)(const std::string&, AnimContent*, std::string*);
  const std::pair<const char*, Reader> files[] = {
      {"skeleton.csv", AnimContent_ReadSkeleton}, {"motions.csv", AnimContent_ReadMotions},
      {"actions.csv", AnimContent_ReadActions},   {"styles.csv", AnimContent_ReadStyles},
      {"stances.csv", AnimContent_ReadStances},   {"preload.csv", AnimContent_ReadPreload},
      {"named_ids.csv", AnimContent_ReadNamedIds}};
  for (const auto& [name, reader] : files) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in) {
      if (error) *error = std::string("cannot read ") + dir + "/" + name;
      return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!reader(text, content, error)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Descriptions: space-separated tokens, the template first.
//   stand|cycle|step|turn|catch|throw|delivery|swing|slide|jump|dive
//   d=SECONDS loop dx=FT dy=FT yaw=DEG h=FT hand=BONE at=X:Y:Z ys=SCALE key=FRAME
//   ev=C@F+C@F ondemand box

bool AnimContent_ParseDescription(const std::string& text, AnimMotionPlan* plan, std::string* error) {
  *plan = AnimMotionPlan{};
  std::istringstream in(text);
  std::string tok;
  bool first = true;
  while (in >> tok) {
    if (first) {
      if (!Templates().count(tok)) {
        if (error) *error = "unknown template \"" + tok + "\"";
        return false;
      }
      plan->tpl = tok;
      first = false;
      continue;
    }
    size_t eq = tok.find('=');
    std::string k = tok.substr(0, eq), v = eq == std::string::npos ? "" : tok.substr(eq + 1);
    bool ok = true;
    long n = 0;
    if (tok == "loop") plan->loop = true;
    else if (tok == "ondemand") plan->onDemand = true;
    else if (tok == "box") plan->inBox = true;
    else if (k == "d") ok = ParseReal(v, 1.0 / 60.0, 20.0, &plan->duration);
    else if (k == "dx") ok = ParseReal(v, -60, 60, &plan->dx);
    else if (k == "dy") ok = ParseReal(v, -60, 60, &plan->dy);
    else if (k == "yaw") ok = ParseReal(v, -360, 360, &plan->yaw);
    else if (k == "h") ok = ParseReal(v, 0.3, 12, &plan->height);
    else if (k == "ys") ok = ParseReal(v, 0.5, 4, &plan->measuredYScale);
    else if (k == "hand") {
      ok = ParseInt(v, 0, 60, &n) && (n == 36 || n == 58 || n == 20 || n == 42);
      plan->hand = static_cast<int>(n);
    } else if (k == "at") ok = ParseTarget(v, plan->target);
    else if (k == "key") {
      ok = ParseInt(v, 1, 65534, &n);
      plan->keyFrame = static_cast<int>(n);
    } else if (k == "ev") ok = ParseEvents(v, plan);
    else ok = false;
    if (!ok) {
      if (error) *error = "bad description token \"" + tok + "\"";
      return false;
    }
  }
  if (first) {
    if (error) *error = "empty description";
    return false;
  }
  const int F = static_cast<int>(AnimContent_FrameCount(plan->duration));
  if (F < 2 || F > 1200) {
    if (error) *error = "duration gives " + std::to_string(F) + " frames";
    return false;
  }
  for (const auto& [c, f] : plan->events)
    if (f >= F - 1) {
      if (error) *error = "event " + std::to_string(c) + "@" + std::to_string(f) + " not before the last frame";
      return false;
    }
  if (plan->keyFrame < 0 && plan->hand >= 0) {
    // The hand meets its target at the motion's first event (the catch or
    // the release), else at the last frame.
    plan->keyFrame = plan->events.empty() ? F - 1 : plan->events.front().second;
  }
  if (plan->keyFrame >= F) {
    if (error) *error = "key frame past the motion";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Registry check

std::vector<std::string> AnimContent_Validate(const AnimContent& c) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& s) { faults.push_back(s); };
  if (c.body.size() != ANIM_BODY_BONE_COUNT || c.bat.size() != ANIM_BAT_BONE_COUNT ||
      c.motions.size() != MOTION_COUNT || c.actions.size() != MOTION_ACTION_COUNT ||
      c.stances.size() != MOTION_STANCE_COUNT || c.preload.size() != ANIM_PRELOAD_COUNT) {
    fault("table sizes");
    return faults;
  }
  // Skeleton: walk flags agree with the tree; mirror symmetry; reduced set.
  auto checkFlags = [&](const std::vector<AnimSkelRow>& s, const char* what) {
    for (size_t i = 0; i < s.size(); ++i) {
      bool hasChild = false, laterSibling = false;
      for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j].parent == static_cast<i32>(i)) hasChild = true;
        if (s[j].parent == s[i].parent && s[i].parent >= 0) laterSibling = true;
      }
      u32 want = ANIM_BONE_TRANSFORM | (laterSibling ? ANIM_BONE_PUSH : 0) |
                 (!hasChild && i + 1 < s.size() ? ANIM_BONE_POP : 0);
      if (s[i].flags != want) fault(std::string(what) + " bone " + std::to_string(i) + ": flags " +
                                    std::to_string(s[i].flags) + ", the tree needs " + std::to_string(want));
    }
    // Depth-first order: a bone's parent is the previous bone or one of its ancestors.
    for (size_t i = 1; i < s.size(); ++i) {
      i32 a = static_cast<i32>(i) - 1;
      while (a >= 0 && a != s[i].parent) a = s[static_cast<size_t>(a)].parent;
      if (a != s[i].parent) fault(std::string(what) + " bone " + std::to_string(i) + " breaks the walk order");
    }
  };
  checkFlags(c.body, "body");
  checkFlags(c.bat, "bat");
  auto partner = [](int b) {
    if (b >= 2 && b <= 6) return b + 5;
    if (b >= 7 && b <= 11) return b - 5;
    if (b >= 15 && b <= 36) return b + 22;
    if (b >= 37 && b <= 58) return b - 22;
    return b;
  };
  for (int b = 2; b < ANIM_BODY_BONE_COUNT; ++b) {
    const AnimSkelRow& x = c.body[static_cast<size_t>(b)];
    int p = partner(b);
    if (p != b) {
      const AnimSkelRow& y = c.body[static_cast<size_t>(p)];
      bool ok = std::fabs(x.t[0] + y.t[0]) < 1e-6 && std::fabs(x.t[1] - y.t[1]) < 1e-6 &&
                std::fabs(x.t[2] - y.t[2]) < 1e-6 && std::fabs(x.r[0] - y.r[0]) < 1e-6 &&
                std::fabs(x.r[1] + y.r[1]) < 1e-6 && std::fabs(x.r[2] + y.r[2]) < 1e-6 &&
                std::fabs(x.r[3] - y.r[3]) < 1e-6 && partner(x.parent) == y.parent;
      if (!ok) fault("body bone " + std::to_string(b) + " is not the mirror image of " + std::to_string(p));
    } else if (std::fabs(x.t[0]) > 1e-6 || std::fabs(x.r[1]) > 1e-6 || std::fabs(x.r[2]) > 1e-6) {
      fault("self-mirrored body bone " + std::to_string(b) + " is off the middle");
    }
  }
  {
    const AnimSkelRow& p = c.body[1];
    const double s = std::sqrt(0.5);
    if (std::fabs(p.r[0]) > 1e-6 || std::fabs(p.r[1]) > 1e-6 || std::fabs(std::fabs(p.r[2]) - s) > 1e-6 ||
        std::fabs(p.r[3] - s) > 1e-6 || std::fabs(p.t[1]) > 1e-6 || std::fabs(p.t[0]) > 1e-6)
      fault("pelvis must sit on the middle line turned 90 degrees about z");
    if (c.body[0].parent != -1 || std::fabs(c.body[0].t[2]) > 1e-6) fault("root must be on the ground");
  }
  for (int b = 0; b < ANIM_BODY_BONE_COUNT; ++b) {
    bool want = b <= 20 || (b >= 36 && b <= 42) || b >= 58;
    const AnimSkelRow& x = c.body[static_cast<size_t>(b)];
    if (x.reduced != want) fault("body bone " + std::to_string(b) + ": reduced-set flag");
    if (x.reduced && x.parent >= 0 && !c.body[static_cast<size_t>(x.parent)].reduced)
      fault("reduced bone " + std::to_string(b) + " hangs from a bone outside the reduced set");
  }
  if (c.body[60].parent != 59) fault("the head (60) must hang from 59");

  // Motions.
  std::vector<AnimMotionPlan> plans(MOTION_COUNT);
  std::set<std::string> names;
  std::vector<int> batUses(BAT_MOTION_COUNT, 0);
  for (size_t i = 0; i < c.motions.size(); ++i) {
    const AnimMotionRow& m = c.motions[i];
    const std::string id = "motion " + std::to_string(i);
    std::string why;
    if (!AnimContent_ParseDescription(m.description, &plans[i], &why)) fault(id + ": " + why);
    if (!names.insert(m.name).second) fault(id + ": name \"" + m.name + "\" used twice");
    const AnimMotionPlan& p = plans[i];
    const int F = static_cast<int>(AnimContent_FrameCount(p.duration));
    const bool loopish = p.tpl == "cycle";
    if (loopish && !p.loop) fault(id + ": a cycle must loop");
    if (p.loop && p.tpl != "cycle" && p.tpl != "stand") fault(id + ": a one-shot template cannot loop");
    if (p.loop && !p.events.empty()) fault(id + ": a loop carries no events");
    for (const auto& [ch, f] : p.events) {
      if (f <= 0 || f >= F - 1) fault(id + ": event " + std::to_string(ch) + " not inside the motion");
      if (ch == 33 && f < 8) fault(id + ": release before frame 8");
    }
    std::set<int> channels;
    for (const auto& e : p.events)
      if (!channels.insert(e.first).second) fault(id + ": event channel " + std::to_string(e.first) + " twice");
    if (channels.count(34) && (!channels.count(26) || [&] {
          int f26 = 0, f34 = 0;
          for (const auto& e : p.events) (e.first == 26 ? f26 : e.first == 34 ? f34 : f26) = e.second;
          return f34 <= f26;
        }()))
      fault(id + ": event 34 must follow event 26");
    if (p.inBox && (p.dx != 0 || p.dy != 0)) fault(id + ": a batter in the box keeps his root");
    if (p.onDemand) {
      if (m.name.size() > 20) fault(id + ": an on-demand name is at most 20 characters");
      if (i == 0) fault("motion 0 cannot be on demand");
      for (u32 pre : c.preload)
        if (pre == i) fault(id + ": a preloaded motion cannot be on demand");
    }
    if (i >= 1 && i <= 274 && m.batMotion != i && i != 204) fault(id + ": a batter motion plays its own bat motion");
    if (m.batMotion) ++batUses[m.batMotion];
    if (m.actionGroup >= MOTION_ACTION_COUNT) fault(id + ": action group out of range");
  }
  for (u32 b = 275; b < BAT_MOTION_COUNT; ++b)
    if (batUses[b] != 1) fault("bat motion " + std::to_string(b) + " is used " + std::to_string(batUses[b]) + " times");
  // On demand only what the code makes resident first.
  std::set<u32> residentFirst;
  for (const auto* t : {&c.windup, &c.comeset, &c.stretch, &c.pitcherStyles})
    for (i32 m : *t) residentFirst.insert(static_cast<u32>(m));
  for (const auto& s : c.stances) residentFirst.insert(static_cast<u32>(s.first));
  for (size_t i = 0; i < plans.size(); ++i)
    if (plans[i].onDemand && !residentFirst.count(static_cast<u32>(i)))
      fault("motion " + std::to_string(i) + ": on demand but never made resident first");
  // Actions: ranges; every motion inside some action.
  std::vector<int> covered(MOTION_COUNT, 0);
  for (size_t a = 0; a < c.actions.size(); ++a) {
    const AnimActionRow& r = c.actions[a];
    bool bat = a == 0 || (a >= 34 && a <= 112);
    if (r.groupFlag != (bat ? 1u : 0u)) fault("action " + std::to_string(a) + ": group flag");
    for (u32 m = r.first; m <= r.last && m < MOTION_COUNT; ++m) covered[m] = 1;
  }
  for (size_t i = 1; i < covered.size(); ++i)
    if (!covered[i]) fault("motion " + std::to_string(i) + " lies in no action's range");
  // Placeholders belong to the action whose range holds them.
  for (size_t i = 1; i < c.motions.size(); ++i) {
    const AnimActionRow& g = c.actions[c.motions[i].actionGroup];
    if (plans[i].tpl == "stand" && !plans[i].loop && (i < g.first || i > g.last) && i != 204) {
      bool named = false;
      for (const auto& n : c.named) named |= n.kind == "motion" && n.id == i;
      if (!named) fault("motion " + std::to_string(i) + ": placeholder outside its group's range");
    }
  }
  // Style and stance tables.
  auto inAction = [&](i32 m, u32 a) {
    return m >= 0 && static_cast<u32>(m) >= c.actions[a].first && static_cast<u32>(m) <= c.actions[a].last;
  };
  for (i32 m : c.windup) if (!inAction(m, 266)) fault("wind-up style motion " + std::to_string(m) + " outside action 266");
  for (i32 m : c.comeset) if (!inAction(m, 263)) fault("come-set style motion " + std::to_string(m) + " outside action 263");
  for (i32 m : c.stretch) if (!inAction(m, 257)) fault("stretch style motion " + std::to_string(m) + " outside action 257");
  for (i32 m : c.pitcherStyles) if (!inAction(m, 256)) fault("style motion " + std::to_string(m) + " outside action 256");
  if (c.windup[0] != 1545 || c.windup[1] != 1545) fault("wind-up entries 0 and 1 are 1545");
  if (c.comeset[0] != 1474 || c.comeset[1] != 1474 || c.comeset[2] != 1427) fault("come-set entries 0-2");
  if (c.stretch[0] != 1399 || c.stretch[1] != 1399 || c.stretch[2] != 1351) fault("stretch entries 0-2");
  const int genericKinds[5] = {STANCE_KIND_HIGH, STANCE_KIND_OPEN, STANCE_KIND_CLOSED, STANCE_KIND_MEDIUM, STANCE_KIND_LOW};
  for (size_t s = 0; s < c.stances.size(); ++s) {
    const auto& [m, kind] = c.stances[s];
    bool ok = false;
    for (u32 a : {58u, 69u, 71u, 72u, 75u}) ok |= inAction(m, a);
    if (!ok) fault("stance " + std::to_string(s) + ": motion " + std::to_string(m) + " is no waggle stance");
    if (s < 5 && kind != genericKinds[s]) fault("stance " + std::to_string(s) + ": generic kind order");
  }
  for (u32 m : c.preload)
    if (m >= MOTION_COUNT) fault("preload id out of range");

  // Named ids and their properties.
  for (const AnimNamedId& n : c.named) {
    const std::string who = "named " + n.kind + " " + std::to_string(n.id) + " (" + n.user + ")";
    std::istringstream in(n.property);
    std::string tok;
    while (in >> tok) {
      size_t eq = tok.find('=');
      std::string k = tok.substr(0, eq), v = eq == std::string::npos ? "" : tok.substr(eq + 1);
      long x = 0;
      if (k != "exists" && k != "loop" && k != "oneshot" && !ParseInt(v, 0, 65535, &x)) {
        fault(who + ": bad property \"" + tok + "\"");
        continue;
      }
      if (n.kind == "action") {
        const AnimActionRow& a = c.actions[n.id];
        if (k == "exists") continue;
        if (k == "first" && a.first != static_cast<u32>(x)) fault(who + ": first motion is " + std::to_string(a.first));
        else if (k == "last" && a.last != static_cast<u32>(x)) fault(who + ": last motion is " + std::to_string(a.last));
        else if (k == "count" && a.last - a.first + 1 != static_cast<u32>(x))
          fault(who + ": range holds " + std::to_string(a.last - a.first + 1));
        else if (k == "group") {
          for (u32 m = a.first; m <= a.last; ++m)
            if (c.motions[m].actionGroup != static_cast<u32>(x))
              fault(who + ": motion " + std::to_string(m) + " has group " + std::to_string(c.motions[m].actionGroup));
        } else if (k == "event") {
          for (u32 m = a.first; m <= a.last; ++m) {
            bool has = false;
            for (const auto& e : plans[m].events) has |= e.first == x;
            if (!has) fault(who + ": motion " + std::to_string(m) + " lacks event " + v);
          }
        } else if (k != "first" && k != "last" && k != "count" && k != "group" && k != "event")
          fault(who + ": unknown property \"" + k + "\"");
        continue;
      }
      const AnimMotionRow& m = c.motions[n.id];
      const AnimMotionPlan& p = plans[n.id];
      if (k == "exists") continue;
      if (k == "loop" && !p.loop) fault(who + ": must loop");
      else if (k == "oneshot" && p.loop) fault(who + ": must not loop");
      else if (k == "group" && m.actionGroup != static_cast<u32>(x)) fault(who + ": group is " + std::to_string(m.actionGroup));
      else if (k == "bat" && m.batMotion != static_cast<u32>(x)) fault(who + ": bat motion is " + std::to_string(m.batMotion));
      else if (k == "in") {
        if (n.id < c.actions[x % MOTION_ACTION_COUNT].first || n.id > c.actions[x % MOTION_ACTION_COUNT].last)
          fault(who + ": outside action " + v);
      } else if (k == "event") {
        bool has = false;
        for (const auto& e : p.events) has |= e.first == x;
        if (!has) fault(who + ": lacks event " + v);
      } else if (k == "frames" && AnimContent_FrameCount(p.duration) != static_cast<u32>(x))
        fault(who + ": " + std::to_string(AnimContent_FrameCount(p.duration)) + " frames");
      else if (k != "loop" && k != "oneshot" && k != "group" && k != "bat" && k != "in" && k != "event" && k != "frames")
        fault(who + ": unknown property \"" + k + "\"");
    }
  }
  return faults;
}

// ---------------------------------------------------------------------------
// Generation

bool AnimContent_Generate(const AnimContent& content, std::vector<AnimBuildMotion>* body,
                          std::vector<AnimBuildMotion>* bat, std::string* error) {
  Gen gen(content);
  body->assign(MOTION_COUNT, AnimBuildMotion{});
  std::vector<double> batSeconds(BAT_MOTION_COUNT, 1.0);
  for (size_t i = 0; i < content.motions.size(); ++i) {
    AnimMotionPlan plan;
    if (!AnimContent_ParseDescription(content.motions[i].description, &plan, error)) return false;
    if (i == 0) {
      (*body)[0] = RestMotion(content.body, plan.duration, true);
    } else if (!gen.Make(plan, static_cast<u32>(i), &(*body)[i], error)) {
      return false;
    }
    if (content.motions[i].batMotion) batSeconds[content.motions[i].batMotion] = plan.duration;
  }
  // The bat keeps its rest pose relative to the hands; broken pieces and
  // everything else are static.
  bat->clear();
  for (u32 b = 0; b < BAT_MOTION_COUNT; ++b) {
    AnimBuildMotion m = RestMotion(content.bat, batSeconds[b], true);
    bat->push_back(m);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Files

std::vector<u8> AnimContent_RelocBlock(const std::vector<u8>& payload, const std::vector<u32>& pointers) {
  std::vector<u8> block(8 + payload.size(), 0);
  std::copy(payload.begin(), payload.end(), block.begin() + 8);
  Align4(&block);
  const u32 list = static_cast<u32>(block.size());
  PutLE32(&block, 4, list);
  u32 position = 0;
  auto put16 = [&](u32 v) {
    block.push_back(static_cast<u8>(v));
    block.push_back(static_cast<u8>(v >> 8));
  };
  for (u32 p : pointers) {
    const u32 at = p + 8;
    u32 gap = at - position;
    // Skips cover whole 32 KB units; the marking step must then be 1..0x7FFF.
    // Our layouts keep marked words a few bytes apart, so a gap that is an
    // exact multiple of 32 KB (not expressible) cannot occur.
    if (gap == 0 || gap % 32768u == 0) std::abort();
    while (gap > 0x7FFF) {
      const u32 units = std::min<u32>(gap / 32768u, 0x7FFF);
      put16(0x8000 | units);
      gap -= units * 32768u;
    }
    put16(gap);
    position = at;
  }
  put16(0x8000);
  Align4(&block);
  return block;
}

std::vector<u8> AnimContent_ListFile(u32 kind, const std::vector<const std::vector<u8>*>& motions) {
  const u32 count = static_cast<u32>(motions.size());
  std::vector<u8> payload(8 + 4 * count, 0);
  PutLE32(&payload, 0, kind);
  PutLE32(&payload, 4, count);
  std::vector<u32> pointers;
  std::vector<u32> headerAt(count, 0);
  for (u32 i = 0; i < count; ++i) {
    if (!motions[i]) continue;
    headerAt[i] = static_cast<u32>(payload.size());
    payload.resize(payload.size() + ANIMBANK_HEADER_SIZE, 0);
  }
  for (u32 i = 0; i < count; ++i) {
    if (!motions[i]) continue;
    Align4(&payload);
    const u32 at = static_cast<u32>(payload.size());
    payload.insert(payload.end(), motions[i]->begin(), motions[i]->end());
    PutLE32(&payload, headerAt[i] + ANIMBANK_HEADER_CANIM, at + 8);
    PutLE32(&payload, 8 + 4 * i, headerAt[i] + 8);
  }
  // Marked words in ascending order: the header offsets, then each
  // header's motion word.
  for (u32 i = 0; i < count; ++i)
    if (motions[i]) pointers.push_back(8 + 4 * i);
  for (u32 i = 0; i < count; ++i)
    if (motions[i]) pointers.push_back(headerAt[i] + ANIMBANK_HEADER_CANIM);
  return AnimContent_RelocBlock(payload, pointers);
}

std::vector<u8> AnimContent_MotionFile(const std::vector<u8>& motion) {
  std::vector<u8> payload(4 + ANIMBANK_HEADER_SIZE, 0);
  PutLE32(&payload, 0, 4 + 8);
  Align4(&payload);
  const u32 at = static_cast<u32>(payload.size());
  payload.insert(payload.end(), motion.begin(), motion.end());
  PutLE32(&payload, 4 + ANIMBANK_HEADER_CANIM, at + 8);
  return AnimContent_RelocBlock(payload, {0, 4 + ANIMBANK_HEADER_CANIM});
}

bool AnimContent_BuildFiles(const AnimContent& content, const AnimBuildBank& bank, AnimContentFiles* files,
                            std::string* error) {
  if (bank.motions.size() != MOTION_COUNT + BAT_MOTION_COUNT) {
    if (error) *error = "the bank must hold 1631 body and 300 bat motions";
    return false;
  }
  std::vector<const std::vector<u8>*> body(MOTION_COUNT, nullptr), bat(BAT_MOTION_COUNT, nullptr);
  std::vector<DirArchiveEntry> load;
  files->onDemandCount = 0;
  files->loadFiles.clear();
  for (size_t i = 0; i < MOTION_COUNT; ++i) {
    AnimMotionPlan plan;
    if (!AnimContent_ParseDescription(content.motions[i].description, &plan, error)) return false;
    if (plan.onDemand) {
      ++files->onDemandCount;
      std::vector<u8> file = AnimContent_MotionFile(bank.motions[i]);
      files->loadFiles.push_back({content.motions[i].name + ".bin", file});
      load.push_back({content.motions[i].name + ".bin", file});
    } else {
      body[i] = &bank.motions[i];
    }
  }
  for (size_t i = 0; i < BAT_MOTION_COUNT; ++i) bat[i] = &bank.motions[MOTION_COUNT + i];
  files->bodyList = AnimContent_ListFile(ANIMBANK_KIND_BODY, body);
  files->batList = AnimContent_ListFile(ANIMBANK_KIND_BAT, bat);
  std::string why;
  if (!DiscBuild_WriteDirArchive({{"animbodylist.bin", files->bodyList}, {"animbatlist.bin", files->batList}}, {},
                                 &files->animdataDir, &why) ||
      !DiscBuild_WriteDirArchive(load, {}, &files->animloadDir, &why)) {
    if (error) *error = why;
    return false;
  }
  std::vector<DirArchiveEntry> ca;
  for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
    char name[32];
    std::snprintf(name, sizeof(name), "bone_id_%02d.gc", b);
    ca.push_back({name, AnimBuild_WordFile(bank.codebooks[static_cast<size_t>(b)])});
  }
  ca.push_back({"animcompress.th", AnimBuild_WordFile(bank.histogram)});
  if (!DiscBuild_WriteDirArchive(ca, {}, &files->cadataDir, &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

bool AnimContent_Build(const std::string& dir, AnimContent* content, AnimBuildBank* bank, AnimContentFiles* files,
                       std::string* error) {
  if (!AnimContent_Load(dir, content, error)) return false;
  std::vector<std::string> faults = AnimContent_Validate(*content);
  if (!faults.empty()) {
    if (error) {
      *error = std::to_string(faults.size()) + " fault(s) in the registry:";
      for (size_t i = 0; i < faults.size() && i < 20; ++i) *error += "\n  " + faults[i];
    }
    return false;
  }
  std::vector<AnimBuildMotion> body, bat;
  if (!AnimContent_Generate(*content, &body, &bat, error)) return false;
  body.insert(body.end(), bat.begin(), bat.end());
  if (!AnimBuild_EncodeBank(body, AnimBuildOptions{}, bank, error)) return false;
  return AnimContent_BuildFiles(*content, *bank, files, error);
}

// ---------------------------------------------------------------------------
// Compiled tables

std::string AnimContent_TablesSource(const AnimContent& c) {
  std::ostringstream o;
  o << "// Generated by `animbuild tables` from data/anim: do not edit (see animtables.h).\n"
       "#include \"anim/animtables.h\"\n\n";
  o << "// speed, blendSeconds, actionGroup, batMotion, name\n";
  o << "const MotionRecord MOTION_RECORDS[MOTION_COUNT] = {\n";
  for (size_t i = 0; i < c.motions.size(); ++i) {
    const AnimMotionRow& m = c.motions[i];
    o << "    {" << Real(m.speed) << ", " << Real(m.blendSeconds) << ", " << m.actionGroup << ", " << m.batMotion
      << ", \"" << m.name << "\"},  // " << i << "\n";
  }
  o << "};\n\n// groupFlag, firstMotion, lastMotion\n";
  o << "const MotionActionRange MOTION_ACTION_RANGES[MOTION_ACTION_COUNT] = {\n";
  for (size_t i = 0; i < c.actions.size(); ++i)
    o << "    {" << c.actions[i].groupFlag << ", " << c.actions[i].first << ", " << c.actions[i].last << "},  // "
      << i << " " << c.actions[i].name << "\n";
  auto list = [&](const char* decl, const std::vector<i32>& v) {
    o << "};\n\n" << decl << " = {";
    for (size_t i = 0; i < v.size(); ++i) o << (i % 10 ? " " : "\n    ") << v[i] << ",";
    o << "\n";
  };
  list("const i16 MOTION_WINDUP_STYLES[MOTION_WINDUP_STYLE_COUNT]", c.windup);
  list("const i16 MOTION_COMESET_STYLES[MOTION_ARMSLOT_STYLE_COUNT]", c.comeset);
  list("const i16 MOTION_STRETCH_STYLES[MOTION_ARMSLOT_STYLE_COUNT]", c.stretch);
  list("const i16 MOTION_PITCHER_STYLES[MOTION_PITCHER_STYLE_COUNT]", c.pitcherStyles);
  o << "};\n\n// motion, waggleKind\nconst BattingStance MOTION_STANCES[MOTION_STANCE_COUNT] = {\n";
  for (size_t i = 0; i < c.stances.size(); ++i)
    o << "    {" << c.stances[i].first << ", " << c.stances[i].second << ", 0},  // " << i << "\n";
  std::vector<i32> pre(c.preload.begin(), c.preload.end());
  list("const u16 ANIM_PRELOAD_MOTIONS[ANIM_PRELOAD_COUNT]", pre);
  auto bones = [&](const char* decl, const std::vector<AnimSkelRow>& s, const std::vector<int>& pick) {
    o << "};\n\n// parent, flags, rest translation, rest rotation\n" << decl << " = {\n";
    std::vector<int> index(s.size(), -1);
    for (size_t k = 0; k < pick.size(); ++k) index[static_cast<size_t>(pick[k])] = static_cast<int>(k);
    for (size_t k = 0; k < pick.size(); ++k) {
      const AnimSkelRow& b = s[static_cast<size_t>(pick[k])];
      int parent = b.parent < 0 ? -1 : index[static_cast<size_t>(b.parent)];
      // Walk flags of this list (the reduced walk has its own).
      bool hasChild = false, laterSibling = false;
      for (size_t j = k + 1; j < pick.size(); ++j) {
        int pj = s[static_cast<size_t>(pick[j])].parent;
        int pjIndex = pj < 0 ? -1 : index[static_cast<size_t>(pj)];
        if (pjIndex == static_cast<int>(k)) hasChild = true;
        if (pjIndex == parent && parent >= 0) laterSibling = true;
      }
      u32 flags = ANIM_BONE_TRANSFORM | (laterSibling ? ANIM_BONE_PUSH : 0) |
                  (!hasChild && k + 1 < pick.size() ? ANIM_BONE_POP : 0);
      o << "    {" << parent << ", " << flags << ", {" << Real(b.t[0]) << ", " << Real(b.t[1]) << ", " << Real(b.t[2])
        << "}, {" << Real(b.r[0]) << ", " << Real(b.r[1]) << ", " << Real(b.r[2]) << ", " << Real(b.r[3])
        << "}},  // " << pick[k] << " " << b.name << "\n";
    }
  };
  std::vector<int> all, reduced, batAll;
  for (size_t b = 0; b < c.body.size(); ++b) {
    all.push_back(static_cast<int>(b));
    if (c.body[b].reduced) reduced.push_back(static_cast<int>(b));
  }
  for (size_t b = 0; b < c.bat.size(); ++b) batAll.push_back(static_cast<int>(b));
  bones("const AnimSkeletonBone ANIM_BODY_SKELETON[ANIM_BODY_BONE_COUNT]", c.body, all);
  bones("const AnimSkeletonBone ANIM_REDUCED_SKELETON[ANIM_REDUCED_BONE_COUNT]", c.body, reduced);
  std::vector<i32> map(reduced.begin(), reduced.end());
  list("const u8 ANIM_REDUCED_BONE_MAP[ANIM_REDUCED_BONE_COUNT]", map);
  bones("const AnimSkeletonBone ANIM_BAT_SKELETON[ANIM_BAT_BONE_COUNT]", c.bat, batAll);
  o << "};\n";
  return o.str();
}

// ---------------------------------------------------------------------------
// Fuzz seeds

std::vector<std::pair<std::string, std::vector<u8>>> AnimContent_FuzzSeeds() {
  const std::pair<const char*, std::string> sources[] = {
      {"skeleton_bat.csv", std::string("\x00", 1) +
                               "# bat\nbank,bone,name,parent,flags,tx,ty,tz,rx,ry,rz,rw,reduced\n"
                               "bat,0,root,-1,1,0,0,0,0,0,0,1,0\nbat,1,knob,0,1,0,0,0,0,0,0,1,0\n"
                               "bat,2,handle,1,1,0.9,0,0,0,0,0,1,0\n"},
      {"motions.csv", std::string("\x01", 1) +
                          "id,name,speed,blend,group,bat,description\n0,bind_pose,1,0,0,0,stand d=1\n"
                          "1,catch_a,1,0.15,0,1,catch d=1 dx=1 hand=36 at=1.3:1.2:0.7 ev=26@24+34@30 h=1.8\n"
                          "2,run,1,0.15,0,2,cycle d=0.45 dx=12.064 loop\n"},
      {"actions.csv", std::string("\x02", 1) + "id,first,last,flag,name\n0,1,4,1,walkup\n1,5,9,0,x\n"},
      {"styles.csv", std::string("\x03", 1) + "table,index,motion\nwindup,0,1545\nwindup,1,1545\nstyle,0,1292\n"},
      {"stances.csv", std::string("\x04", 1) + "index,motion,kind,name\n0,5,0,high\n1,184,3,open\n"},
      {"preload.csv", std::string("\x05", 1) + "index,motion\n0,0\n1,839\n"},
      {"named_ids.csv", std::string("\x06", 1) + "kind,id,user,property\nmotion,761,catching,event=26 group=121\n"
                                                   "action,16,tables,count=4\n"},
      {"bad_header.csv", std::string("\x01", 1) + "id,name\n0,x\n"},
  };
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  for (const auto& [name, text] : sources) seeds.push_back({name, std::vector<u8>(text.begin(), text.end())});
  return seeds;
}
