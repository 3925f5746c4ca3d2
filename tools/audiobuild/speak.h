// Voicing text at disc-build time: espeak-ng speaks the words, our own
// code gives each voice its character (the announcer slower and lower with
// a stadium's echo, the umpire faster, louder and clipped), and the result
// is resampled to 24,000 Hz, trimmed and levelled. espeak-ng's output for
// each (voice, text, espeak-ng version) is cached on disk, so a warm cache
// builds without running it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct SpeakContext {
  std::string cacheDir;  // where the raw voicings are kept
  std::string version;   // espeak-ng's version line (part of the cache key)
  bool versionKnown = false;
  i32 voiced = 0;        // espeak-ng runs
  i32 cached = 0;        // clips taken from the cache
};

// True for the voices we know ("announcer", "umpire").
bool Speak_IsVoice(const std::string& voice);
// The clip for `text` in `voice` at 24,000 Hz. -> false with a message
// (espeak-ng missing: "espeak-ng not found: run tools/install-deps.sh").
bool Speak_Clip(SpeakContext* context, const std::string& voice, const std::string& text, std::vector<i16>* out,
                std::string* error);
// Our voice processing of a raw voicing (16-bit mono at `rate`): the
// voice's character, resampled to 24,000 Hz, trimmed and levelled.
std::vector<i16> Speak_Shape(const std::string& voice, const std::vector<i16>& raw, u32 rate);
