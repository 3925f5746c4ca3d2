// The clips of a speech list, from their sources.
#include <filesystem>

#include "audiobuild/organ_cue.h"
#include "audiobuild/resample.h"
#include "audiobuild/speak.h"
#include "audiobuild/speechfile.h"
#include "audiobuild/synth.h"
#include "audiobuild/wav.h"

bool SpeechFile_Render(const SpeechList& list, const std::string& baseDir, SpeakContext* speak,
                       std::vector<std::vector<i16>>* clips, std::string* error) {
  // The ids index this vector directly, so each has to lie in 0..list.clips-1 before the list gets
  // here.
  clips->assign(static_cast<size_t>(list.clips), {});
  for (const SpeechSource& source : list.sources) {
    std::vector<i16>& clip = (*clips)[static_cast<size_t>(source.id)];
    // Doubles as the failure flag: a recipe or WAV that does not parse leaves the clip empty and a
    // reason here, which the check after the branches turns into an error with the line number.
    std::string why;
    if (source.kind == "organ") {
      clip = OrganCue_Compose(source.text, static_cast<u32>(source.id) + 1);
    } else if (source.kind == "synth") {
      SynthRecipe recipe;
      if (Synth_ParseRecipe(source.text, &recipe, &why)) {
        const std::vector<i16> s = Synth_Render(recipe, static_cast<u32>(source.id) + 1);
        clip = Resample(s.data(), s.size(), SYNTH_RATE, SPEECHFILE_RATE);
      }
    } else if (source.kind == "wav") {
      WavData wav;
      const std::string path = (std::filesystem::path(baseDir) / source.text).string();
      if (Wav_Read(path, &wav, &why)) {
        std::vector<i16> mono(wav.samples.size() / wav.channels);
        // Keeps the first channel alone, so a stereo file gives samples 0, 2, 4 and so on, its
        // left side, with no mixing.
        for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.samples[i * wav.channels];
        clip = wav.rate == SPEECHFILE_RATE ? mono : Resample(mono.data(), mono.size(), wav.rate, SPEECHFILE_RATE);
      }
    } else if (!Speak_Clip(speak, source.kind, source.text, &clip, &why)) {
      *error = why;  // a missing espeak-ng says so plainly
      return false;
    }
    if (!why.empty()) {
      *error = std::to_string(source.line) + ": " + why;
      return false;
    }
    // Checked after resampling, so the limit counts samples at the clip rate: 8 * 24000 = 192000,
    // and a clip of exactly that length passes.
    if (clip.size() > SPEECHFILE_MAX_SAMPLES) {
      *error = std::to_string(source.line) + ": clip " + std::to_string(source.id) + " lasts more than 8 s";
      return false;
    }
  }
  return true;
}
