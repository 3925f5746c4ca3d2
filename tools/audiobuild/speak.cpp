// Voicing with espeak-ng (run as a program, never through a shell: the
// words travel in a file) and our shaping of each voice.
#include "audiobuild/speak.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audiobuild/resample.h"
#include "audiobuild/speechfile.h"
#include "audiobuild/wav.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char kMissing[] = "espeak-ng not found: run tools/install-deps.sh";

struct VoiceSettings {
  const char* name;
  const char* espeakVoice;
  const char* speed;  // words a minute
  const char* pitch;  // 0-99
  const char* amplitude;
};
constexpr VoiceSettings kVoices[] = {
    {"announcer", "en-us", "135", "30", "110"},
    {"umpire", "en-us+m3", "185", "55", "180"},
};

const VoiceSettings* FindVoice(const std::string& voice) {
  for (const VoiceSettings& v : kVoices)
    if (voice == v.name) return &v;
  return nullptr;
}

// Runs a program found on PATH with its output to `outPath` (or nowhere).
// -> its exit status, or -1 with errno set when it could not be started.
int Run(const std::vector<std::string>& args, const std::string& outPath) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.empty() ? "/dev/null" : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// FNV-1a, 64 bits, of the cache key.
std::string KeyName(const std::string& key) {
  u64 h = 14695981039346656037ull;
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
  return name;
}

bool Version(SpeakContext* context, std::string* error) {
  if (context->versionKnown) return true;
  std::error_code ec;
  fs::create_directories(context->cacheDir, ec);
  const fs::path out = fs::path(context->cacheDir) / ("version." + std::to_string(getpid()));
  const int rc = Run({"espeak-ng", "--version"}, out.string());
  const std::string text = ReadText(out);
  fs::remove(out, ec);
  if (rc != 0) {
    *error = rc < 0 && errno == ENOENT ? kMissing : "espeak-ng --version failed";
    return false;
  }
  context->version = text.substr(0, text.find('\n'));
  context->versionKnown = true;
  return true;
}

f64 Clamp(f64 v, f64 low, f64 high) { return v < low ? low : v > high ? high : v; }

}  // namespace

bool Speak_IsVoice(const std::string& voice) { return FindVoice(voice) != nullptr; }

std::vector<i16> Speak_Shape(const std::string& voice, const std::vector<i16>& raw, u32 rate) {
  const bool announcer = voice == "announcer";
  // The voice's character, at the voicing's own rate.
  const size_t tail = announcer ? rate * 3 / 10 : 0;
  std::vector<f64> x(raw.size() + tail, 0.0);
  for (size_t i = 0; i < raw.size(); ++i) x[i] = raw[i] / 32768.0;
  std::vector<f64> y = x;
  if (announcer) {
    // The stadium: the voice comes back off the stands three times.
    const struct {
      f64 ms, gain;
    } echoes[] = {{90.0, 0.35}, {170.0, 0.2}, {260.0, 0.1}};
    for (const auto& e : echoes) {
      const size_t d = static_cast<size_t>(e.ms * rate / 1000.0);
      for (size_t i = d; i < y.size(); ++i) y[i] += e.gain * x[i - d];
    }
  } else {
    // Louder and clipped: driven into a soft limiter.
    for (f64& v : y) {
      const f64 d = 3.0 * v;
      v = d / (1.0 + (d < 0.0 ? -d : d)) * 1.4;
    }
  }
  f64 peak = 0.0;
  for (f64 v : y) peak = v < 0.0 ? (-v > peak ? -v : peak) : (v > peak ? v : peak);
  std::vector<i16> shaped(y.size());
  const f64 scale = peak > 0.0 ? 0.7 / peak : 0.0;
  for (size_t i = 0; i < y.size(); ++i) shaped[i] = static_cast<i16>(Clamp(y[i] * scale * 32767.0, -32768.0, 32767.0));
  std::vector<i16> s = rate == SPEECHFILE_RATE ? shaped : Resample(shaped.data(), shaped.size(), rate, SPEECHFILE_RATE);
  // Trimmed to the sound with 20 ms either side.
  const i32 threshold = 330;  // about -40 dBFS
  size_t first = s.size(), last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] > threshold || s[i] < -threshold) {
      if (first == s.size()) first = i;
      last = i;
    }
  }
  if (first == s.size()) return {};
  const size_t margin = SPEECHFILE_RATE / 50;
  first = first > margin ? first - margin : 0;
  last = last + margin < s.size() ? last + margin : s.size() - 1;
  std::vector<i16> trimmed(s.begin() + static_cast<std::ptrdiff_t>(first), s.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  // Levelled: the announcer's peak at 89 % of full scale, the umpire's at 97 %.
  i32 top = 1;
  for (i16 v : trimmed) top = v < 0 ? (-v > top ? -v : top) : (v > top ? v : top);
  const f64 gain = (announcer ? 0.89 : 0.97) * 32767.0 / top;
  for (i16& v : trimmed) v = static_cast<i16>(Clamp(v * gain, -32768.0, 32767.0));
  return trimmed;
}

bool Speak_Clip(SpeakContext* context, const std::string& voice, const std::string& text, std::vector<i16>* out,
                std::string* error) {
  const VoiceSettings* settings = FindVoice(voice);
  if (!settings) {
    *error = "unknown voice \"" + voice + "\"";
    return false;
  }
  // The version is asked once per run; it keys the cache, so a new
  // espeak-ng voices everything afresh.
  if (!Version(context, error)) return false;
  const std::string key = voice + '\n' + text + '\n' + context->version;
  const fs::path folder = fs::path(context->cacheDir) / voice;
  const fs::path wavPath = folder / (KeyName(key) + ".wav");
  const fs::path keyPath = folder / (KeyName(key) + ".key");
  std::error_code ec;
  fs::create_directories(folder, ec);
  WavData wav;
  std::string why;
  if (ReadText(keyPath) == key && Wav_Read(wavPath.string(), &wav, &why)) {
    ++context->cached;
  } else {
    const std::string stem = (folder / KeyName(key)).string() + "." + std::to_string(getpid());
    const std::string textPath = stem + ".txt", voicedPath = stem + ".voiced.wav";
    if (!WriteText(textPath, text)) {
      *error = "cannot write " + textPath;
      return false;
    }
    const int rc = Run({"espeak-ng", "-v", settings->espeakVoice, "-s", settings->speed, "-p", settings->pitch, "-a",
                        settings->amplitude, "-w", voicedPath, "-f", textPath},
                       "");
    fs::remove(textPath, ec);
    if (rc != 0 || !Wav_Read(voicedPath, &wav, &why)) {
      fs::remove(voicedPath, ec);
      *error = rc < 0 && errno == ENOENT ? std::string(kMissing) : "espeak-ng could not voice \"" + text + "\"";
      return false;
    }
    // Another build sharing the cache may write the same files: each
    // lands whole by a rename, the voicing before its key.
    fs::rename(voicedPath, wavPath, ec);
    const std::string keyTemp = stem + ".key";
    if (WriteText(keyTemp, key)) fs::rename(keyTemp, keyPath, ec);
    ++context->voiced;
  }
  std::vector<i16> mono(wav.samples.size() / wav.channels);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.samples[i * wav.channels];
  *out = Speak_Shape(voice, mono, wav.rate);
  return true;
}
