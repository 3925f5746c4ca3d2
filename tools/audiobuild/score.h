// Text scores of the front end's music (docs/formats/score.md): voices
// playing notes on our synthesizer's instruments, rendered to a stereo
// loop whose note tails wrap round to its start, so the loop is seamless.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct ScoreNote {
  f64 beat;                 // start, in beats from the loop's start
  f64 beats;                // length
  std::vector<f64> pitches;  // Hz; a drum's sound number for the drums
};

struct ScoreVoice {
  std::string name;
  std::string instrument;  // organ, piano, bass, brass, pad, pluck, bell, drums
  f64 pan = 0.0;           // -1 left .. 1 right
  f64 amp = 0.3;
  f64 cursor = 0.0;        // beats written so far
  std::vector<ScoreNote> notes;
};

struct Score {
  u32 rate = 32000;
  u32 block = 8192;
  f64 tempo = 120.0;  // beats per minute
  u32 meter = 4;      // beats per bar
  u32 bars = 0;
  std::vector<ScoreVoice> voices;
};

// Parses a score -> false with "line N: reason" in *error.
bool Score_Parse(const std::string& text, Score* out, std::string* error);
// Samples in the loop: bars x meter beats at the tempo, a whole number of
// 28-sample frames.
size_t Score_Length(const Score& score);
// Renders the loop: left and right, peak at 80 % of full scale.
void Score_Render(const Score& score, std::vector<i16>* left, std::vector<i16>* right);

// One instrument's note: `count` samples at `rate` of the given pitches
// held for `held` samples (then released), added into out at amplitude
// amp. `seed` feeds the noise of plucks and drums.
void Instrument_Render(const std::string& instrument, const std::vector<f64>& pitches, u32 rate, size_t held,
                       f64 amp, u64 seed, std::vector<f64>* out);
// Samples a note sounds for after its release (its tail).
size_t Instrument_Tail(const std::string& instrument, u32 rate);
bool Instrument_Known(const std::string& instrument);
