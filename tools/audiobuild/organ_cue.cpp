// Composing the organ's jingles, chants and songs.
#include "audiobuild/organ_cue.h"

#include "audiobuild/resample.h"
#include "audiobuild/score.h"
#include "audiobuild/speechfile.h"
#include "audiobuild/synth.h"

namespace {

constexpr u32 kRate = SPEECHFILE_RATE;
constexpr int kClap = 4;  // the drum kit's clap
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

struct Draw {
  u64 state;
  u32 Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<u32>(state >> 33);
  }
  i32 Range(i32 low, i32 high) { return low + static_cast<i32>(Next() % static_cast<u32>(high - low + 1)); }
};

// Hz of a semitone count from A4, through doubling and our exp.
f64 Hz(i32 semitonesFromA4) { return 440.0 * Synth_Exp(0.057762265046662105 * semitonesFromA4); }

// Semitones from A4 of scale degree d (0 the root, may pass the octave) in
// the major key rooted `root` semitones from A4.
i32 Degree(i32 root, i32 d) {
  const i32 octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
  return root + 12 * octave + kMajor[d - 7 * octave];
}

struct Track {
  std::vector<f64> mix;
  u64 seed;
  void Note(const std::string& instrument, const std::vector<f64>& pitches, f64 at, f64 heldSeconds, f64 amp) {
    std::vector<f64> one;
    Instrument_Render(instrument, pitches, kRate, static_cast<size_t>(heldSeconds * kRate), amp, seed++, &one);
    const size_t from = static_cast<size_t>(at * kRate);
    if (mix.size() < from + one.size()) mix.resize(from + one.size(), 0.0);
    for (size_t i = 0; i < one.size(); ++i) mix[from + i] += one[i];
  }
  void Chord(i32 root, i32 degree, f64 at, f64 held, f64 amp) {
    Note("organ", {Hz(Degree(root, degree) - 12), Hz(Degree(root, degree + 2) - 12), Hz(Degree(root, degree + 4) - 12)},
         at, held, amp);
  }
};

void Jingle(Draw& g, Track& t) {
  const f64 beat = 60.0 / g.Range(150, 180);
  const i32 root = g.Range(-9, 2);
  // A rising figure of six to eight notes, each a half beat, then the
  // tonic chord held for three beats.
  const i32 notes = g.Range(6, 8);
  i32 d = 0;
  for (i32 i = 0; i < notes; ++i) {
    t.Note("organ", {Hz(Degree(root, d))}, i * beat / 2, beat * 0.45, 0.5);
    d += g.Range(1, 3) - (g.Next() % 5 == 0 ? 3 : 0);
  }
  t.Note("organ", {Hz(Degree(root, 7)), Hz(Degree(root, 9)), Hz(Degree(root, 11))}, notes * beat / 2, 3 * beat, 0.5);
}

void Chant(Draw& g, Track& t) {
  const f64 beat = 60.0 / g.Range(130, 150);
  const i32 root = g.Range(-9, 2);
  // The organ's call: four notes climbing to the fifth, answered by the
  // crowd's claps "clap clap, clap clap clap", twice.
  f64 at = 0.0;
  for (i32 round = 0; round < 2; ++round) {
    for (i32 i = 0; i < 4; ++i) t.Note("organ", {Hz(Degree(root, i * 2 - (i == 3 ? 2 : 0)))}, at + i * beat / 2, beat * 0.4, 0.45);
    at += 2 * beat;
    const f64 claps[] = {0.0, 1.0, 2.0, 2.5, 3.0};
    for (f64 c : claps) t.Note("drums", {static_cast<f64>(kClap)}, at + c * beat, 0.1, 0.7);
    at += 4 * beat;
  }
  // The shout: a bed of calling voices under the last claps.
  SynthRecipe shout;
  shout.kind = "bed";
  shout.ms = 1200.0;
  shout.amp = 0.35;
  shout.attack = 80.0;
  shout.calls = 4;
  const std::vector<i16> bed = Synth_Render(shout, static_cast<u32>(t.seed));
  const std::vector<i16> s = Resample(bed.data(), bed.size(), SYNTH_RATE, kRate);
  const size_t from = static_cast<size_t>((at - 2 * beat) * kRate);
  if (t.mix.size() < from + s.size()) t.mix.resize(from + s.size(), 0.0);
  for (size_t i = 0; i < s.size(); ++i) t.mix[from + i] += s[i] / 32768.0;
}

void Song(Draw& g, Track& t) {
  const i32 bpm = g.Range(125, 155);
  const f64 beat = 60.0 / bpm;
  const i32 root = g.Range(-9, 2);
  // Four bars: I IV V I (or I vi IV V), a tune stepping through the scale
  // in half and whole beats.
  const i32 progressions[2][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}};
  const i32* chords = progressions[g.Next() % 2];
  i32 d = 7;
  for (i32 bar = 0; bar < 4; ++bar) {
    t.Chord(root, chords[bar], bar * 4 * beat, 3.8 * beat, 0.3);
    f64 b = 0.0;
    while (b < 4.0) {
      const f64 length = b < 3.0 && g.Next() % 3 == 0 ? 0.5 : 1.0;
      t.Note("organ", {Hz(Degree(root, d))}, (bar * 4 + b) * beat, length * beat * 0.9, 0.45);
      b += length;
      d += g.Range(-2, 2);
      d = d < 4 ? 4 : d > 11 ? 11 : d;
    }
  }
}

}  // namespace

bool OrganCue_IsKind(const std::string& kind) { return kind == "jingle" || kind == "chant" || kind == "song"; }

std::vector<i16> OrganCue_Compose(const std::string& kind, u32 seed) {
  Draw g{u64{seed} * 0x9E3779B97F4A7C15ull + 1};
  Track t{{}, u64{seed} * 7919 + 3};
  if (kind == "jingle") Jingle(g, t);
  else if (kind == "chant") Chant(g, t);
  else Song(g, t);
  f64 peak = 1e-9;
  for (f64 v : t.mix) peak = v < 0.0 ? (-v > peak ? -v : peak) : (v > peak ? v : peak);
  std::vector<i16> out(t.mix.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<i16>(t.mix[i] / peak * 0.8 * 32767.0);
  return out;
}
