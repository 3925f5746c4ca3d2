#pragma once
// Double-precision 3-vectors for the builders that lay out geometry in
// source form (bodies, ballparks, scenery) before the model compiler rounds
// it. Operators and functions are found by argument lookup.

#include <cmath>

namespace srcgeo {

struct V3 {
  double x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Unit length; a zero vector gives `zero` (the builder's up axis).
inline V3 Unit(V3 a, V3 zero = {0, 0, 1}) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0 / l) : zero;
}

}  // namespace srcgeo
