// The synthesizer and the bank writer.
#include "audiobuild/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/resample.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;

// A 64-bit linear congruential generator. The multiplication wraps modulo 2^64 by design, and the
// sequence depends on nothing but the starting state.
struct Noise {
  u64 state;
  // -1..1
  f64 Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits, less 2^52, fit a double exactly. A shifted state of 0 gives -1 and the
    // largest gives just under 1.
    return static_cast<f64>(static_cast<i64>(state >> 11) - (i64{1} << 52)) / static_cast<f64>(i64{1} << 52);
  }
};

// Linear attack, then an exponential fall to -60 dB at the end (a loop
// holds its level).
f64 Envelope(const SynthRecipe& r, size_t i, size_t n) {
  const f64 t = static_cast<f64>(i) / SYNTH_RATE * 1000.0;
  // With the default attack of 2 ms, sample 22 lies at 0.998 ms and gets a gain of 0.499. An
  // attack of 0 starts at full level and avoids the division.
  const f64 a = r.attack > 0.0 && t < r.attack ? t / r.attack : 1.0;
  if (r.loop) return a;
  const f64 frac = static_cast<f64>(i) / static_cast<f64>(n);
  // 6.907755 is ln 1000, so the gain nears 1/1000 (-60 dB) at the last sample and is at -30 dB
  // halfway.
  return a * Synth_Exp(-6.907755 * frac);
}

// Lowest byte first, whatever the byte order of the machine that runs the tool.
void PutWord(std::vector<u8>& out, u32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(v >> (8 * i)));
}

}  // namespace

f64 Synth_Exp(f64 x) {
  // These bounds keep the power of two below within the range of a double.
  if (x < -700.0) return 0.0;
  if (x > 700.0) x = 700.0;
  // x = k ln 2 + r, |r| <= ln 2 / 2; e^r from its series, then 2^k exactly.
  constexpr f64 kLn2 = 0.69314718055994530942;
  // Rounds to the nearest k. For x = 1, k = 1 and r = 0.307; the series gives 1.359, and doubling
  // it gives 2.718.
  const f64 k = std::floor(x / kLn2 + 0.5);
  const f64 r = x - k * kLn2;
  f64 term = 1.0, sum = 1.0;
  // With r at most 0.347 in size, the terms left out after the nineteenth are far below a double's
  // precision.
  for (int n = 1; n < 20; ++n) {
    term = term * r / static_cast<f64>(n);
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

bool Synth_ParseRecipe(const std::string& text, SynthRecipe* out, std::string* error) {
  std::istringstream in(text);
  // Filled as a local copy, so *out stays as it was when a word is refused.
  SynthRecipe r;
  if (!(in >> r.kind) ||
      (r.kind != "tone" && r.kind != "noise" && r.kind != "body" && r.kind != "bed" && r.kind != "tick")) {
    *error = "unknown kind '" + r.kind + "'";
    return false;
  }
  std::string word;
  while (in >> word) {
    if (word == "loop") {
      r.loop = true;
      continue;
    }
    const size_t eq = word.find('=');
    if (eq == std::string::npos) {
      *error = "expected key=value: '" + word + "'";
      return false;
    }
    const std::string key = word.substr(0, eq);
    char* end = nullptr;
    // The end pointer must reach the end of the word, which refuses trailing letters such as
    // "5ms". An empty value, as in "attack=", reads as 0.
    const f64 v = std::strtod(word.c_str() + eq + 1, &end);
    if (*end != '\0' || v < 0.0 || v > 100000.0) {
      *error = "bad value: '" + word + "'";
      return false;
    }
    // An amp above 1 is lowered to 1, while more than 64 claps or calls falls through to the
    // unknown key error.
    if (key == "f") r.freq = v;
    else if (key == "to") r.to = v;
    else if (key == "ms") r.ms = v;
    else if (key == "amp") r.amp = v > 1.0 ? 1.0 : v;
    else if (key == "attack") r.attack = v;
    else if (key == "cut") r.cut = v;
    else if (key == "claps" && v <= 64.0) r.claps = static_cast<u32>(v);
    else if (key == "calls" && v <= 64.0) r.calls = static_cast<u32>(v);
    else {
      *error = "unknown key '" + key + "'";
      return false;
    }
  }
  if (r.ms < 10.0 || r.ms > 30000.0) {
    *error = "length out of 10-30000 ms";
    return false;
  }
  *out = r;
  return true;
}

std::vector<i16> Synth_Render(const SynthRecipe& r, u32 seed) {
  // The default 200 ms gives 4410 samples.
  const size_t n = static_cast<size_t>(r.ms * SYNTH_RATE / 1000.0);
  std::vector<i16> out(n);
  Noise noise{u64{seed} * 2654435761ull + 12345};
  // The coefficient of a one-pole low-pass. A cut of 4000 Hz gives 1 - e^-1.14 = 0.68; a cut of 0
  // gives 0 and silences the noise.
  const f64 alpha = 1.0 - Synth_Exp(-2.0 * kPi * r.cut / SYNTH_RATE);
  f64 low = 0.0, low2 = 0.0, phase = 0.0, swell = 0.0;
  // Empty for kinds other than a bed, so only a bed has room for claps and calls.
  std::vector<f64> events(r.kind == "bed" ? n : 0, 0.0);
  Crowd_AddClapsAndCalls(r.claps, r.calls, seed, &events);
  for (size_t i = 0; i < n; ++i) {
    const f64 frac = static_cast<f64>(i) / static_cast<f64>(n);
    const f64 f = r.to > 0.0 ? r.freq + (r.to - r.freq) * frac : r.freq;
    // The phase is summed step by step, so a sweep changes pitch without a jump in the wave.
    phase += 2.0 * kPi * f / SYNTH_RATE;
    // Noise is drawn for every sample of every kind. The second pass makes the roll-off steeper; a
    // body uses the first pass, noise and beds the second.
    low += alpha * (noise.Next() - low);
    low2 += alpha * (low - low2);
    f64 v = 0.0;
    if (r.kind == "tone") {
      v = Resample_Sin(phase);
    } else if (r.kind == "noise") {
      v = 2.5 * low2;
    } else if (r.kind == "body") {
      // A struck body: three partials decaying at their own rates, and a
      // burst of noise at the strike.
      const f64 t = static_cast<f64>(i) / SYNTH_RATE;
      // After 0.1 s the second partial is down to e^-3 = 0.05 and the third to e^-6 = 0.0025. The
      // first fades through the envelope alone.
      v = 0.6 * Resample_Sin(phase) + 0.3 * Resample_Sin(2.31 * phase) * Synth_Exp(-t * 30.0) +
          0.2 * Resample_Sin(4.13 * phase) * Synth_Exp(-t * 60.0) + 1.5 * low * Synth_Exp(-t * 200.0);
    } else if (r.kind == "bed") {
      // A crowd's murmur: filtered noise swelling slowly, with a seamless
      // loop (the swell's period divides the length).
      swell = 0.75 + 0.25 * Resample_Sin(2.0 * kPi * 3.0 * frac);
      v = 3.0 * low2 * swell + events[i];
    } else {  // tick
      // 22050 * 0.004 = 88.2, so samples 0 to 88 sound and the rest are silent.
      v = static_cast<f64>(i) < SYNTH_RATE * 0.004 ? Resample_Sin(phase) : 0.0;
    }
    f64 s = v * r.amp * Envelope(r, i, n) * 32767.0;
    // The partials and noise can add up past full scale; without the limits the cast to 16 bits
    // would wrap into loud clicks.
    if (s > 32767.0) s = 32767.0;
    if (s < -32768.0) s = -32768.0;
    out[i] = static_cast<i16>(std::lround(s));
  }
  return out;
}

void Bank_Write(const std::vector<BankEffect>& effects, std::vector<u8>* header, std::vector<u8>* body) {
  header->clear();
  body->clear();
  PutWord(*header, 0x4B4E4253);
  PutWord(*header, 1);
  PutWord(*header, static_cast<u32>(effects.size()));
  for (const BankEffect& e : effects) {
    AdpcmEncodeOptions options;
    // A looping effect repeats as a whole, from its first frame.
    options.repeat = e.loop;
    if (e.loop) options.loopStartFrame = 0;
    const std::vector<u8> frames = Adpcm_Encode(e.samples.data(), e.samples.size(), options);
    PutWord(*header, static_cast<u32>(frames.size()));
    PutWord(*header, SYNTH_RATE);
    // Taken before this effect's frames are appended, so it is where they will start: after a
    // first effect of 160 bytes, the second has offset 160.
    PutWord(*header, static_cast<u32>(body->size()));
    PutWord(*header, e.loop ? 1u : 0u);
    body->insert(body->end(), frames.begin(), frames.end());
  }
}

void TrackSet_Write(const std::vector<std::vector<i16>>& tracks, u32 rate, u32 block, std::vector<u8>* header,
                    std::vector<u8>* body) {
  std::vector<std::vector<u8>> encoded;
  size_t longest = 0;
  for (const std::vector<i16>& t : tracks) {
    encoded.push_back(Adpcm_Encode(t.data(), t.size()));
    if (encoded.back().size() > longest) longest = encoded.back().size();
  }
  // Rounds up to whole rows: a longest track of 10000 bytes in blocks of 4096 takes 3. The block
  // size must not be 0.
  const u32 rows = static_cast<u32>((longest + block - 1) / block);
  header->clear();
  PutWord(*header, 0x54455354);
  PutWord(*header, 1);
  PutWord(*header, static_cast<u32>(tracks.size()));
  PutWord(*header, rate);
  PutWord(*header, block);
  PutWord(*header, rows);
  // The true encoded sizes, which let a reader tell a short track's data from the padding after
  // it.
  for (const std::vector<u8>& e : encoded) PutWord(*header, static_cast<u32>(e.size()));
  // Zeroed in full first, so the copies below need not pad a track's last block or the rows after
  // its end.
  body->assign(static_cast<size_t>(rows) * block * tracks.size(), 0);
  for (u32 r = 0; r < rows; ++r) {
    for (size_t t = 0; t < encoded.size(); ++t) {
      const size_t from = static_cast<size_t>(r) * block;
      if (from >= encoded[t].size()) continue;
      const size_t n = encoded[t].size() - from < block ? encoded[t].size() - from : block;
      // Row r holds one block per track in track order. With 2 tracks and blocks of 4096, row 1 of
      // track 0 starts at byte 8192.
      std::copy(encoded[t].begin() + static_cast<std::ptrdiff_t>(from),
                encoded[t].begin() + static_cast<std::ptrdiff_t>(from + n),
                body->begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(r) * tracks.size() + t) * block));
    }
  }
}
