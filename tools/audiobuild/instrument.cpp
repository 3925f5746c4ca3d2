// The synthesizer's instruments: an additive organ, a piano, a bass, a
// brass section, a string pad, a plucked string, a bell and a drum kit.
// Sines come from the resampler's own sine and noise from a seeded
// generator, so a note is the same samples on every machine.
#include <cmath>
#include <string>
#include <vector>

#include "audiobuild/resample.h"
#include "audiobuild/score.h"
#include "audiobuild/synth.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;
constexpr size_t kTable = 4096;

struct Noise {
  u64 state;
  f64 Next() {  // -1..1
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<f64>(static_cast<i64>(state >> 11) - (i64{1} << 52)) / static_cast<f64>(i64{1} << 52);
  }
};

// One cycle of a waveform: partial k + 1 at weights[k].
std::vector<f64> Table(const std::vector<f64>& weights) {
  std::vector<f64> t(kTable + 1, 0.0);
  f64 peak = 0.0;
  for (size_t i = 0; i < kTable; ++i) {
    const f64 x = 2.0 * kPi * static_cast<f64>(i) / kTable;
    for (size_t k = 0; k < weights.size(); ++k)
      if (weights[k] != 0.0) t[i] += weights[k] * Resample_Sin(x * static_cast<f64>(k + 1));
    peak = std::fabs(t[i]) > peak ? std::fabs(t[i]) : peak;
  }
  for (f64& v : t) v /= peak;
  t[kTable] = t[0];
  return t;
}

// The organ's drawbars: sub-octave, unison, fifth, octave, twelfth,
// fifteenth, seventeenth and the octave above (as partials of the
// sub-octave).
const std::vector<f64>& OrganTable() {
  static const std::vector<f64> t = Table({0.55, 1.0, 0.55, 0.7, 0.0, 0.4, 0.0, 0.35, 0.0, 0.2, 0.0, 0.0, 0.0, 0.0,
                                           0.0, 0.15});
  return t;
}
const std::vector<f64>& SawTable() {
  static const std::vector<f64> t = [] {
    std::vector<f64> w(14);
    for (size_t k = 0; k < w.size(); ++k) w[k] = 1.0 / static_cast<f64>(k + 1);
    return Table(w);
  }();
  return t;
}
const std::vector<f64>& PianoTable() {
  static const std::vector<f64> t = Table({1.0, 0.45, 0.25, 0.12, 0.08, 0.04});
  return t;
}
const std::vector<f64>& BassTable() {
  static const std::vector<f64> t = Table({1.0, 0.5, 0.18, 0.08});
  return t;
}

f64 Lookup(const std::vector<f64>& t, f64 phase) {  // phase in cycles, 0..1
  const f64 x = phase * kTable;
  const size_t i = static_cast<size_t>(x);
  const f64 f = x - static_cast<f64>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

struct Shape {
  f64 attack;   // s
  f64 decay;    // s to fall by 1/e while held (0: holds)
  f64 release;  // s to fall by 1/e after the release
};

Shape ShapeOf(const std::string& instrument) {
  if (instrument == "organ") return {0.006, 0.0, 0.025};
  if (instrument == "piano") return {0.003, 1.1, 0.08};
  if (instrument == "bass") return {0.004, 0.7, 0.04};
  if (instrument == "brass") return {0.035, 0.0, 0.06};
  if (instrument == "pad") return {0.35, 0.0, 0.30};
  if (instrument == "pluck") return {0.001, 0.45, 0.05};
  if (instrument == "bell") return {0.001, 0.9, 0.5};
  return {0.0005, 0.0, 0.0};
}

// A falling level: e^(-rate t), one multiplication a sample.
struct Fall {
  f64 level, factor;
  Fall(f64 perSecond, f64 sampleRate) : level(1.0), factor(Synth_Exp(-perSecond / sampleRate)) {}
  f64 Next() {
    const f64 v = level;
    level *= factor;
    return v;
  }
};

const std::vector<f64>& SineTable() {
  static const std::vector<f64> t = Table({1.0});
  return t;
}
f64 Sine(f64 cycles) { return Lookup(SineTable(), cycles - std::floor(cycles)); }

// A drum of the kit: 0 kick, 1 snare, 2 closed hat, 3 open hat, 4 clap.
void Drum(int sound, u32 rate, u64 seed, std::vector<f64>* out) {
  const f64 r = static_cast<f64>(rate);
  const f64 lengths[] = {0.35, 0.25, 0.06, 0.3, 0.2};
  const size_t n = static_cast<size_t>(lengths[sound] * r);
  out->assign(n, 0.0);
  Noise noise{seed * 2654435761ull + 77};
  f64 phase = 0.0, low = 0.0, prev = 0.0;
  Fall sweep(30.0, r), body(sound == 0 ? 9.0 : 25.0, r), click(300.0, r), hiss(sound == 1 ? 18.0 : sound == 2 ? 70.0 : 12.0, r);
  Fall hands[3] = {Fall(60.0, r), Fall(60.0, r), Fall(50.0, r)};
  const size_t late[3] = {0, static_cast<size_t>(0.011 * r), static_cast<size_t>(0.023 * r)};
  for (size_t i = 0; i < n; ++i) {
    const f64 white = noise.Next();
    f64 v = 0.0;
    if (sound == 0) {
      phase += (50.0 + 110.0 * sweep.Next()) / r;
      v = Sine(phase) * body.Next() + 0.3 * white * click.Next();
    } else if (sound == 1) {
      phase += 185.0 / r;
      low += 0.5 * (white - low);
      v = 0.45 * Sine(phase) * body.Next() + 0.8 * low * hiss.Next();
    } else if (sound == 2 || sound == 3) {
      v = 0.5 * (white - prev) * hiss.Next();  // a first difference: the hiss
    } else {
      // Three hands a few milliseconds apart.
      low += 0.35 * (white - low);
      f64 h = 0.0;
      const f64 weight[3] = {1.0, 0.7, 0.5};
      for (int k = 0; k < 3; ++k)
        if (i >= late[k]) h += weight[k] * hands[k].Next();
      v = 0.9 * (white - low) * h;
    }
    phase = phase >= 1000.0 ? phase - 1000.0 : phase;
    prev = white;
    (*out)[i] = v;
  }
}

}  // namespace

bool Instrument_Known(const std::string& i) {
  return i == "organ" || i == "piano" || i == "bass" || i == "brass" || i == "pad" || i == "pluck" || i == "bell" ||
         i == "drums";
}

size_t Instrument_Tail(const std::string& instrument, u32 rate) {
  if (instrument == "drums") return static_cast<size_t>(0.35 * rate);
  return static_cast<size_t>(ShapeOf(instrument).release * 5.0 * rate);
}

void Instrument_Render(const std::string& instrument, const std::vector<f64>& pitches, u32 rate, size_t held, f64 amp,
                       u64 seed, std::vector<f64>* out) {
  const f64 r = static_cast<f64>(rate);
  if (instrument == "drums") {
    out->clear();
    std::vector<f64> one;
    for (f64 p : pitches) {
      Drum(static_cast<int>(p), rate, seed++, &one);
      if (one.size() > out->size()) out->resize(one.size(), 0.0);
      for (size_t i = 0; i < one.size(); ++i) (*out)[i] += amp * one[i];
    }
    return;
  }
  const Shape shape = ShapeOf(instrument);
  const size_t n = held + Instrument_Tail(instrument, rate);
  out->assign(n, 0.0);
  // Per-sample factors of the decay while held and after the release.
  const f64 holdFall = shape.decay > 0.0 ? Synth_Exp(-1.0 / (shape.decay * r)) : 1.0;
  const f64 releaseFall = Synth_Exp(-1.0 / (shape.release * r));
  const f64 each = amp / std::sqrt(static_cast<f64>(pitches.empty() ? 1 : pitches.size()));
  Noise noise{seed * 2654435761ull + 5};
  for (f64 hz : pitches) {
    f64 level = 1.0, phase = 0.0, phase2 = 0.0;
    const f64 step = hz / r;
    if (instrument == "pluck") {
      // A plucked string: a seeded burst circulating in a delay line of
      // one period, averaged on each pass.
      const size_t period = static_cast<size_t>(r / hz) < 2 ? 2 : static_cast<size_t>(r / hz);
      std::vector<f64> line(period);
      for (f64& v : line) v = noise.Next();
      size_t at = 0;
      for (size_t i = 0; i < n; ++i) {
        const size_t next = (at + 1) % period;
        const f64 v = line[at];
        line[at] = 0.4985 * (v + line[next]);
        at = next;
        if (i >= held) level *= releaseFall;
        (*out)[i] += each * level * v;
      }
      continue;
    }
    Fall hammer(6.0, r), second(4.0, r), third(9.0, r);
    f64 lfo = 0.0;
    for (size_t i = 0; i < n; ++i) {
      const f64 t = static_cast<f64>(i) / r;
      const f64 rise = t < shape.attack ? t / shape.attack : 1.0;
      level *= i < held ? holdFall : releaseFall;
      f64 v = 0.0;
      if (instrument == "organ") {
        // A slow rotating speaker: the level and pitch waver at 5.7 Hz.
        lfo += 5.7 / r;
        const f64 wobble = Sine(lfo);
        phase += 0.5 * step * (1.0 + 0.0015 * wobble);
        v = Lookup(OrganTable(), phase - std::floor(phase)) * (0.9 + 0.1 * wobble);
      } else if (instrument == "piano") {
        phase += step * 1.0004;
        v = Lookup(PianoTable(), phase - std::floor(phase)) * (0.7 + 0.3 * hammer.Next());
      } else if (instrument == "bass") {
        phase += step;
        v = Lookup(BassTable(), phase - std::floor(phase));
      } else if (instrument == "brass") {
        // Brighter as the breath fills, with a late vibrato.
        lfo += 5.2 / r;
        const f64 vibrato = t > 0.25 ? 0.004 * Sine(lfo) : 0.0;
        phase += step * (1.0 + vibrato);
        const f64 bright = t < 0.08 ? t / 0.08 : 1.0;
        const f64 p = phase - std::floor(phase);
        v = (1.0 - 0.7 * bright) * Sine(p) + 0.7 * bright * Lookup(SawTable(), p);
      } else if (instrument == "pad") {
        phase += step * 0.996;
        phase2 += step * 1.004;
        v = 0.5 * (Lookup(SawTable(), phase - std::floor(phase)) + Lookup(SawTable(), phase2 - std::floor(phase2)));
      } else {  // bell
        phase += step;
        v = Sine(phase) + 0.5 * Sine(2.76 * phase) * second.Next() + 0.3 * Sine(5.4 * phase) * third.Next();
        v *= 0.55;
      }
      // Whole cycles of every partial (the bell's 2.76 and 5.4 too).
      phase = phase >= 1000.0 ? phase - 1000.0 : phase;
      phase2 = phase2 >= 1000.0 ? phase2 - 1000.0 : phase2;
      lfo = lfo >= 1000.0 ? lfo - 1000.0 : lfo;
      (*out)[i] += each * rise * level * v;
    }
  }
}
