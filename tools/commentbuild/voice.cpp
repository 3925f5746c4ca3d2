// Voicing the commentary's texts: a tone standing for each text (the
// tests' fixtures), or espeak-ng's library in worker processes (it holds
// one instance per process), each distinct text once, kept in a cache.
#include <sys/wait.h>
#include <unistd.h>

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/resample.h"
#include "audiobuild/speechfile.h"
#include "audiobuild/synth.h"
#include "commentbuild/commentbuild.h"
#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

namespace {

// Part of every cache key: a new encoder, voice or espeak-ng voices afresh.
constexpr const char kEncoderVersion[] = "adpcm-encoder 2";
constexpr const char kVoice[] = "en-us";
constexpr int kRate = 165;   // words a minute
constexpr int kPitch = 40;   // 0-99
constexpr u32 kEspeakRate = 22050;

// Taking bytes as unsigned keeps UTF-8 text from being sign-extended, so the value is the same
// where char is signed. Cache file names and test tones both depend on it, and changing it would
// orphan the cached files.
u64 Hash(const std::string& text) {
  u64 h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// "<pause MS>": -> the milliseconds, -1 for any other text.
i32 PauseMs(const std::string& text) {
  // The prefix test runs first and ensures that back() has a character to read. "<pause 250>"
  // gives 250, since atoi stops at the closing bracket.
  if (text.rfind("<pause ", 0) != 0 || text.back() != '>') return -1;
  return std::atoi(text.c_str() + 7);
}

std::vector<i16> Silence(i32 ms) { return std::vector<i16>(static_cast<size_t>(ms) * SPEECHFILE_RATE / 1000, 0); }

// No samples give no frames, which CommentBuild_SpeechFile records as a clip of length 0.
std::vector<u8> Encode(std::vector<i16> samples) {
  if (samples.size() > SPEECHFILE_MAX_SAMPLES) samples.resize(SPEECHFILE_MAX_SAMPLES);  // a voice plays 8 s at most
  if (samples.empty()) return {};
  return Adpcm_Encode(samples.data(), samples.size());
}

// espeak-ng's 22,050 Hz voicing at 24,000 Hz, trimmed to the sound with
// 20 ms either side and levelled to 89 % of full scale.
std::vector<i16> Shape(const std::vector<i16>& raw) {
  std::vector<i16> s = Resample(raw.data(), raw.size(), kEspeakRate, SPEECHFILE_RATE);
  const i32 threshold = 330;
  // `first` equal to the size means that no sample has passed the threshold yet; if that still
  // holds after the loop, the voicing counts as silent.
  size_t first = s.size(), last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] > threshold || s[i] < -threshold) {
      if (first == s.size()) first = i;
      last = i;
    }
  if (first == s.size()) return {};
  const size_t margin = SPEECHFILE_RATE / 50;
  first = first > margin ? first - margin : 0;
  // `last` is inclusive, hence the + 1 when copying. At 24,000 Hz the margin is 480 samples: with
  // 1000 samples and the last sound at 800, 1280 is out of range and the cut falls at 999.
  last = last + margin < s.size() ? last + margin : s.size() - 1;
  std::vector<i16> out(s.begin() + static_cast<std::ptrdiff_t>(first), s.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  // Kept as i32 so that the negation of -32768 fits. A peak of 10000 gives a gain of about 2.92
  // and ends near 29163.
  i32 top = 1;
  for (i16 v : out) top = v < 0 ? (-v > top ? -v : top) : (v > top ? v : top);
  const f64 gain = 0.89 * 32767.0 / top;
  for (i16& v : out) {
    const f64 x = v * gain;
    v = static_cast<i16>(x > 32767.0 ? 32767.0 : x < -32768.0 ? -32768.0 : x);
  }
  return out;
}

// The callback receives samples but not their destination, so Worker points this at a fresh buffer
// before each text. Every worker is a process with its own copy, so they do not mix.
std::vector<i16>* sCollect = nullptr;
int Collect(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0) sCollect->insert(sCollect->end(), wav, wav + count);
  return 0;
}

// The trimming threshold and level in Shape are not part of the key. A change to them reaches
// texts already cached only if kEncoderVersion changes as well.
std::string CacheKey(const std::string& version, const std::string& text) {
  return std::string("espeak-ng ") + version + "\nvoice " + kVoice + " rate " + std::to_string(kRate) + " pitch " +
         std::to_string(kPitch) + "\n" + kEncoderVersion + "\n" + text;
}

// The name is only a hash of the key, so two keys could share a file. ReadCached therefore
// compares the full key stored inside.
fs::path CachePath(const std::string& dir, const std::string& key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.adpcm", static_cast<unsigned long long>(Hash(key)));
  return fs::path(dir) / name;
}

// The cache file: the key, a NUL, then the frames. -> false when absent
// or another key's.
bool ReadCached(const fs::path& path, const std::string& key, std::vector<u8>* frames) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The length test must come first, as it keeps the key comparison and the look at the NUL within
  // the file.
  if (bytes.size() < key.size() + 1 || std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(key.size())) != key ||
      bytes[key.size()] != 0)
    return false;
  frames->assign(bytes.begin() + static_cast<std::ptrdiff_t>(key.size()) + 1, bytes.end());
  return true;
}

// One worker: every missing text of its share, voiced and cached.
int Worker(const std::vector<std::string>& texts, const std::vector<std::string>& keys, i32 share, i32 workers,
           const std::string& dir) {
  // Each failure has its own nonzero exit code from 2 to 5, while the parent only distinguishes
  // zero from the rest.
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0) return 2;
  if (espeak_SetVoiceByName(kVoice) != EE_OK) return 3;
  espeak_SetParameter(espeakRATE, kRate, 0);
  espeak_SetParameter(espeakPITCH, kPitch, 0);
  espeak_SetSynthCallback(Collect);
  // Striding by the worker count gives disjoint shares without any coordination: of seven texts
  // and three workers, worker 0 takes 0, 3 and 6, worker 1 takes 1 and 4, worker 2 takes 2 and 5.
  for (size_t i = static_cast<size_t>(share); i < texts.size(); i += static_cast<size_t>(workers)) {
    std::vector<u8> frames;
    const fs::path path = CachePath(dir, keys[i]);
    // Another build may have cached this text since the parent looked.
    if (ReadCached(path, keys[i], &frames)) continue;
    std::vector<i16> raw;
    sCollect = &raw;
    if (espeak_Synth(texts[i].c_str(), texts[i].size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) !=
        EE_OK)
      return 4;
    espeak_Synchronize();
    frames = Encode(Shape(raw));
    std::vector<u8> file(keys[i].begin(), keys[i].end());
    file.push_back(0);
    file.insert(file.end(), frames.begin(), frames.end());
    // Whole or not at all: another build sharing the cache may write the
    // same file.
    if (!DiscBuild_WriteHostFile(path.string(), file)) return 5;
  }
  espeak_Terminate();
  return 0;
}

}  // namespace

// Frequency, length and render seed come from the text alone, so equal texts sound equal in each
// run. The pitch lies between 300 and 699, and the length grows by 50 ms a byte until 154 bytes
// reach the cap of 7900 ms, just under what Encode keeps.
std::vector<i16> CommentBuild_Tone(const std::string& text) {
  const i32 pause = PauseMs(text);
  if (pause >= 0) return Silence(pause);
  const u64 h = Hash(text);
  SynthRecipe r;
  r.kind = "tone";
  r.freq = 300.0 + static_cast<f64>(h % 400);
  r.ms = 200.0 + 50.0 * static_cast<f64>(text.size());
  if (r.ms > 7900.0) r.ms = 7900.0;
  r.amp = 0.6;
  const std::vector<i16> s = Synth_Render(r, static_cast<u32>(h));
  return Resample(s.data(), s.size(), SYNTH_RATE, SPEECHFILE_RATE);
}

// In espeak mode the results pass through the cache directory: pauses are made here, cached texts
// are read, and the rest is voiced by forked workers and read back. `*error` must be empty on
// entry, because its being empty is how the code tells that all workers started.
bool CommentBuild_VoiceAll(const std::vector<std::string>& texts, CommentVoicing* voicing,
                           std::map<std::string, std::vector<u8>>* frames, std::string* error) {
  if (voicing->mode == "tone") {
    for (const std::string& t : texts) (*frames)[t] = Encode(CommentBuild_Tone(t));
    return true;
  }
  if (voicing->mode != "espeak") {
    *error = "unknown voice \"" + voicing->mode + "\" (tone or espeak)";
    return false;
  }
  std::vector<std::string> spoken, keys;
  const char* version = espeak_Info(nullptr);
  for (const std::string& t : texts) {
    const i32 pause = PauseMs(t);
    if (pause >= 0) {
      (*frames)[t] = Encode(Silence(pause));
      continue;
    }
    spoken.push_back(t);
    keys.push_back(CacheKey(version ? version : "unknown", t));
  }
  std::error_code ec;
  fs::create_directories(voicing->cacheDir, ec);
  // The texts already cached need no worker.
  std::vector<std::string> missing, missingKeys;
  for (size_t i = 0; i < spoken.size(); ++i) {
    std::vector<u8> f;
    if (ReadCached(CachePath(voicing->cacheDir, keys[i]), keys[i], &f)) {
      (*frames)[spoken[i]] = std::move(f);
      ++voicing->cached;
    } else {
      missing.push_back(spoken[i]);
      missingKeys.push_back(keys[i]);
    }
  }
  const i32 workers = missing.empty() ? 0 : voicing->workers < 1 ? 1 : voicing->workers;
  std::vector<pid_t> pids;
  // Empties the stdio buffers before forking, so that no child inherits a copy of pending output.
  std::fflush(nullptr);
  for (i32 w = 0; w < workers; ++w) {
    const pid_t pid = fork();
    // _exit ends the child without running the exit handlers and static destructors it inherited
    // from the parent.
    if (pid == 0) _exit(Worker(missing, missingKeys, w, workers, voicing->cacheDir));
    if (pid < 0) {
      *error = "cannot start a voicing worker";
      break;
    }
    pids.push_back(pid);
  }
  bool ok = error->empty();
  // Runs even after a failed fork, so workers already started are waited for rather than left
  // behind.
  for (pid_t pid : pids) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) break;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      *error = "a voicing worker failed (espeak-ng's library: run tools/install-deps.sh)";
      ok = false;
    }
  }
  if (!ok) return false;
  // The workers' memory is separate from this process, so their frames can only be fetched from
  // the files they wrote.
  for (size_t i = 0; i < missing.size(); ++i) {
    std::vector<u8> f;
    if (!ReadCached(CachePath(voicing->cacheDir, missingKeys[i]), missingKeys[i], &f)) {
      *error = "\"" + missing[i] + "\" was not voiced";
      return false;
    }
    (*frames)[missing[i]] = std::move(f);
    ++voicing->voiced;
  }
  return true;
}

// Pushes one start and one length for every clip, silent ones included, so the clip number indexes
// both tables. Starts count sectors and lengths count bytes without padding. Clips with the same
// text each get their own copy of the frames.
void CommentBuild_SpeechFile(const CommentPlan& plan, const std::map<std::string, std::vector<u8>>& frames,
                             std::vector<u8>* speech, std::vector<u32>* starts, std::vector<u32>* lengths) {
  speech->clear();
  starts->clear();
  lengths->clear();
  for (const std::string& text : plan.clipText) {
    starts->push_back(static_cast<u32>(speech->size() / SPEECHFILE_SECTOR));
    const auto it = text.empty() ? frames.end() : frames.find(text);
    if (it == frames.end() || it->second.empty()) {
      lengths->push_back(0);
      continue;
    }
    lengths->push_back(static_cast<u32>(it->second.size()));
    speech->insert(speech->end(), it->second.begin(), it->second.end());
    // Padding to a whole sector makes the next clip's start divide exactly.
    speech->resize((speech->size() + SPEECHFILE_SECTOR - 1) / SPEECHFILE_SECTOR * SPEECHFILE_SECTOR, 0);
  }
}

bool CommentBuild_Build(const CommentTexts& texts, const std::vector<CommentPlayerName>& names,
                        CommentVoicing* voicing, CommentBuildOutput* out, std::string* error) {
  if (!CommentBuild_Plan(texts, names, &out->plan, error)) return false;
  std::map<std::string, std::vector<u8>> frames;
  std::vector<std::string> distinct;
  // The map serves here only as a set of texts already met, so each is voiced once, in order of
  // its first clip. It is cleared before CommentBuild_VoiceAll fills it with real frames.
  for (const std::string& t : out->plan.clipText)
    if (!t.empty() && frames.emplace(t, std::vector<u8>{}).second) distinct.push_back(t);
  frames.clear();
  if (!CommentBuild_VoiceAll(distinct, voicing, &frames, error)) return false;
  std::vector<u32> starts, lengths;
  CommentBuild_SpeechFile(out->plan, frames, &out->speech, &starts, &lengths);
  out->textTable = CommentBuild_TextTable(out->plan);
  out->macro = CommentBuild_MacroBlock(starts, lengths);
  out->bank = CommentBuild_BankBlock(out->plan.lines);
  out->names = CommentBuild_NamesBlock(out->plan.names);
  return CommentBuild_Archive(out->macro, out->bank, out->names, &out->archive, error);
}
