// Our deterministic synthesizer of the sample disc's effects: a recipe
// (docs/formats/sfxrecipe.md) of one kind and its parameters becomes 16-bit
// mono samples at 22,050 Hz. Noise comes from a seeded generator, so the
// same recipe and seed give the same samples.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr u32 SYNTH_RATE = 22050;

struct SynthRecipe {
  std::string kind;  // tone, noise, body, bed, tick
  f64 freq = 440.0;  // Hz
  f64 to = 0.0;      // sweep end (0: none)
  f64 ms = 200.0;    // length
  f64 amp = 0.5;     // peak, 0..1 of full scale
  f64 attack = 2.0;  // ms
  f64 cut = 4000.0;  // low-pass corner of noise, Hz
  u32 claps = 0;     // a bed's groups of people clapping
  u32 calls = 0;     // a bed's voices calling out
  bool loop = false;
};

// Parses "KIND key=value ..." -> false with a message on a bad word.
bool Synth_ParseRecipe(const std::string& text, SynthRecipe* out, std::string* error);
std::vector<i16> Synth_Render(const SynthRecipe& recipe, u32 seed);
// Adds a bed's claps and calls (crowd.cpp) into out, which it loops.
void Crowd_AddClapsAndCalls(u32 claps, u32 calls, u32 seed, std::vector<f64>* out);
// e^x from additions, multiplications and divisions only (as the
// resampler's sine), so no routine chosen by the processor changes a bit.
f64 Synth_Exp(f64 x);

// One effect of the bank: its id and its samples.
struct BankEffect {
  std::vector<i16> samples;
  bool loop;
};
// The bank's header and body (docs/formats/sfxbank.md): samples encoded
// and placed one after the other, 16-byte aligned.
void Bank_Write(const std::vector<BankEffect>& effects, std::vector<u8>* header, std::vector<u8>* body);

// A track set (docs/formats/trackset.md): the tracks' samples encoded (the
// last frame of each flagged end) and interleaved in rows of `block` bytes
// per track.
void TrackSet_Write(const std::vector<std::vector<i16>>& tracks, u32 rate, u32 block, std::vector<u8>* header,
                    std::vector<u8>* body);
