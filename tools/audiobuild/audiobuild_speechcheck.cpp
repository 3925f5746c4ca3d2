// audiobuild speechcheck SPOKEN.wav MUTED.wav GAME.LOG TEXTS.txt
// Where the commentary is heard in a game dumped with --dump-audio: the
// same game dumped twice, once as set up and once with the "Announcer"
// level at 0, so that the difference of the two files is the commentary
// alone. The game log (VARDLE_TEST_GAME_LOG) gives each entry the voice
// started ("comment-start ... line=L clips=A[,B] update=U") and each
// commentary clip's end ("comment-end ... update=U id=I"); U counts the main loop's
// update steps, and the dump holds one block of 800 frames per update
// step, so block U is the sound of step U. TEXTS.txt is the commentary
// builder's clip-text table: a clip whose text is a "<pause N>" is silence
// by design. Checked:
// - every started entry with a spoken clip has energy in the difference
//   within 0.3 s of its start (a 10 ms window at -50 dBFS or more);
// - the difference is silent (no sample at -60 dBFS or more) before the
//   first start, and from 0.5 s after an entry's last clip ended until the
//   next start (or the end of the file);
// - at least one entry was heard.
// Prints the counts and each failure; -> 0 when every check holds, 1
// otherwise, 2 for bad input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audiobuild/commands.h"
#include "audiobuild/wav.h"
#include "platform/sndlib.h"

namespace {

constexpr long kHeardWithin = 18;  // update steps: 0.3 s
constexpr long kQuietAfter = 30;   // update steps: 0.5 s
constexpr size_t kEnergyWindow = 480;  // frames: 10 ms at 48 kHz
constexpr f64 kEnergyFloor = 32768.0 * 0.0031623;  // -50 dBFS RMS
constexpr int kSilencePeak = 33;                    // -60 dBFS

struct Entry {
  long update;
  int lastId;       // the voice's id of its last clip: the line, else the raw clip
  bool spoken;      // a clip that is not a pause
  long end = -1;    // the update of its last clip's end, -1 when none came
};
struct ClipEnd {
  long update;
  int id;
};

std::set<int> ReadPauses(const char* path, bool* ok) {
  std::set<int> pauses;
  std::ifstream in(path);
  *ok = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    int clip = 0, at = 0;
    if (std::sscanf(line.c_str(), "clip %d %n", &clip, &at) == 1 && at > 0 && line.compare(static_cast<size_t>(at), 7, "<pause ") == 0)
      pauses.insert(clip);
  }
  return pauses;
}

bool ReadGameLog(const char* path, const std::set<int>& pauses, std::vector<Entry>* entries,
                 std::vector<ClipEnd>* ends) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    char clips[64] = {};
    long update = 0;
    int id = 0;
    if (line.rfind("comment-start ", 0) == 0) {
      if (std::sscanf(line.c_str(), "comment-start step=%*d line=%d clips=%63s update=%ld", &id, clips, &update) != 3)
        return false;
      Entry e{update, id, false};
      for (const char* p = clips; *p;) {
        char* next = nullptr;
        const long clip = std::strtol(p, &next, 10);
        if (next == p || (*next != ',' && *next != '\0')) return false;
        if (id < 0) e.lastId = static_cast<int>(clip);
        if (!pauses.count(static_cast<int>(clip))) e.spoken = true;
        p = *next == ',' ? next + 1 : next;
      }
      entries->push_back(e);
    } else if (std::sscanf(line.c_str(), "comment-end step=%*d update=%ld id=%d", &update, &id) == 2) {
      ends->push_back({update, id});
    }
  }
  return true;
}

}  // namespace

int Command_SpeechCheck(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: audiobuild speechcheck SPOKEN.wav MUTED.wav GAME.LOG TEXTS.txt\n");
    return 2;
  }
  WavData spoken, muted;
  std::string error;
  for (const auto& [path, wav] : {std::pair{argv[2], &spoken}, std::pair{argv[3], &muted}}) {
    if (!Wav_Read(path, wav, &error)) {
      std::fprintf(stderr, "audiobuild: %s: %s\n", path, error.c_str());
      return 2;
    }
  }
  if (spoken.channels != muted.channels || spoken.rate != muted.rate) {
    std::fprintf(stderr, "audiobuild: speechcheck: the two files differ in their format\n");
    return 2;
  }
  bool textsRead = false;
  const std::set<int> pauses = ReadPauses(argv[5], &textsRead);
  std::vector<Entry> entries;
  std::vector<ClipEnd> ends;
  if (!textsRead || !ReadGameLog(argv[4], pauses, &entries, &ends)) {
    std::fprintf(stderr, "audiobuild: speechcheck: cannot read %s\n", textsRead ? argv[4] : argv[5]);
    return 2;
  }

  // The difference, both sides, over the frames the two files share.
  const size_t channels = spoken.channels == 2 ? 2 : 1;
  const size_t frames = std::min(spoken.samples.size(), muted.samples.size()) / channels;
  std::vector<int> diff(frames * channels);
  for (size_t i = 0; i < diff.size(); ++i) diff[i] = int{spoken.samples[i]} - int{muted.samples[i]};
  const auto frameOf = [&](long update) {
    return std::min(frames, static_cast<size_t>(std::max(0L, update)) * SOUND_STEP_FRAMES);
  };
  const auto loudest = [&](size_t from, size_t to) {
    f64 best = 0.0;
    for (size_t f = from; f < to; f += kEnergyWindow / 2) {
      const size_t last = std::min(to, f + kEnergyWindow);
      f64 sum = 0.0;
      for (size_t i = f * channels; i < last * channels; ++i) sum += static_cast<f64>(diff[i]) * diff[i];
      if (last > f) best = std::max(best, std::sqrt(sum / static_cast<f64>((last - f) * channels)));
    }
    return best;
  };
  // The first sample at -60 dBFS or more, frames when none.
  const auto firstSound = [&](size_t from, size_t to) {
    for (size_t i = from * channels; i < to * channels; ++i)
      if (std::abs(diff[i]) >= kSilencePeak) return i / channels;
    return frames;
  };

  // Each entry ends with its last clip's end before the next start.
  size_t next = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const long until = k + 1 < entries.size() ? entries[k + 1].update : 1L << 40;
    while (next < ends.size() && ends[next].update < entries[k].update) ++next;
    for (size_t j = next; j < ends.size() && ends[j].update <= until; ++j)
      if (ends[j].id == entries[k].lastId) entries[k].end = ends[j].update;
  }

  int failures = 0;
  size_t heard = 0, pausesOnly = 0, quietSpans = 0, unended = 0;
  const auto fail = [&](const char* what, long update, size_t frame) {
    if (++failures <= 20) std::printf("FAIL %s: update %ld (frame %zu)\n", what, update, frame);
  };
  if (!entries.empty()) {
    const size_t end = frameOf(entries[0].update);
    if (const size_t at = firstSound(0, end); at < end) fail("sound before the first start", entries[0].update, at);
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const size_t start = frameOf(e.update);
    if (e.spoken) {
      const f64 rms = loudest(start, frameOf(e.update + kHeardWithin));
      if (rms >= kEnergyFloor) ++heard;
      else fail("no speech within 0.3 s of a start", e.update, start);
    } else {
      ++pausesOnly;
    }
    if (e.end < 0) {
      ++unended;
      continue;
    }
    const size_t quiet = frameOf(e.end + kQuietAfter);
    const size_t until = k + 1 < entries.size() ? frameOf(entries[k + 1].update) : frames;
    if (quiet >= until) continue;
    ++quietSpans;
    if (const size_t at = firstSound(quiet, until); at < until) fail("speech 0.5 s after a clip ended", e.end, at);
  }
  std::printf("speech: %zu entries started, %zu heard, %zu pauses only, %zu quiet spans checked, %zu without an end, "
              "%d failures\n",
              entries.size(), heard, pausesOnly, quietSpans, unended, failures);
  if (heard == 0) {
    std::printf("FAIL no entry was heard\n");
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
