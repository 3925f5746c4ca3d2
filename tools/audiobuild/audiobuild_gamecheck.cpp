// audiobuild gamecheck IN.wav AUDIO.LOG GAME.LOG
// The whole-game sound check: a game dumped with --dump-audio, its audio
// log (VARDLE_TEST_AUDIO_LOG) and its game log (VARDLE_TEST_GAME_LOG).
// The game log counts game steps and the audio log update steps; each
// pitch's release (play state 14 in the game log, the positioned release
// sound 48 in the audio log) ties the two clocks again, since replays and
// scenes outside the game step leave them apart. The ballpark's voices are
// the five made on the organ's speech file, in the order made: 1 the
// announcer, 2 the organ, 3 the umpire, 4 the jingles, 5 the chants (the
// audio log's "voice" lines name each voice's file). Checked:
// - at least 90 % of the bat contacts (event 27) have, within 100 ms of
//   their bat sound's block (effects 25, 45, 47 or 46), a peak at least
//   6 dB above the median RMS of the second before;
// - at least 90 % of the strikes (24) and balls (26) have the umpire's
//   positioned sound (54, 53) within 2 s;
// - at least 90 % of the strikes and of the balls two to four of an
//   at-bat (ball one has no call) have a clip started on the umpire's
//   voice within 2 s;
// - the announcer and the organ each start a clip at least once;
// - every run scored (61) has a crowd reaction (34, 42, 43, 44) started
//   within 2 s of it or still playing then (a loop asked for again is not
//   started again; the log's "sfx end" lines tell when a voice's effect
//   ended or was stopped);
// - no effect was refused (voice -1).
// Prints the counts; -> 0 when every check holds, 1 otherwise, 2 for bad
// input.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "audiobuild/commands.h"
#include "audiobuild/wav.h"
#include "platform/sndlib.h"

namespace {

struct Effect {
  long step, block;
  int id, voice;
  long endStep = -1;  // the step its voice's effect ended or was stopped, -1 while it plays
};
// A clip started on a speech voice; `ballpark` is the voice's number among
// the ballpark's five (0 for any other voice).
struct Clip {
  long step, block;
  int id, voice, ballpark;
};
struct GameEvent {
  long step;
  int code;
  long a;
};

constexpr long kTwoSeconds = 120;  // update steps
constexpr int kAnnouncerVoice = 1, kOrganVoice = 2, kUmpireVoice = 3;
constexpr const char* kBallparkFile = "ORGANPA.BIN";

bool ReadAudioLog(const char* path, std::vector<Effect>* effects, std::vector<Clip>* clips) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  std::vector<int> ballparkOf;  // by voice index, as the voices are made
  int made = 0;                 // ballpark voices made since the last one that opened the file
  while (std::getline(in, line)) {
    Effect e{};
    Clip c{};
    int voice = 0;
    char how[16] = {}, file[256] = {};
    long endStep = 0;
    if (std::sscanf(line.c_str(), "audio block=%ld step=%ld sfx id=%d voice=%d", &e.block, &e.step, &e.id, &e.voice) ==
        4) {
      effects->push_back(e);
    } else if (std::sscanf(line.c_str(), "audio block=%*d step=%ld sfx end voice=%d", &endStep, &voice) == 2) {
      // It ends the voice's latest effect that still plays.
      for (auto it = effects->rbegin(); it != effects->rend(); ++it)
        if (it->voice == voice) {
          if (it->endStep < 0) it->endStep = endStep;
          break;
        }
    } else if (std::sscanf(line.c_str(), "audio block=%ld step=%ld clip id=%d voice=%d", &c.block, &c.step, &c.id,
                           &c.voice) == 4) {
      c.ballpark = c.voice >= 0 && static_cast<size_t>(c.voice) < ballparkOf.size() ? ballparkOf[c.voice] : 0;
      clips->push_back(c);
    } else if (std::sscanf(line.c_str(), "audio block=%*d step=%*d voice %d %15s file=%255s", &voice, how, file) ==
                   3 &&
               voice >= 0 && voice < 4096) {
      const bool ballpark = std::strstr(file, kBallparkFile) != nullptr;
      if (ballpark) made = std::strcmp(how, "opens") == 0 ? 1 : made + 1;
      if (ballparkOf.size() <= static_cast<size_t>(voice)) ballparkOf.resize(static_cast<size_t>(voice) + 1, 0);
      ballparkOf[static_cast<size_t>(voice)] = ballpark ? made : 0;
    }
  }
  return true;
}

bool ReadGameLog(const char* path, std::vector<GameEvent>* out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    GameEvent e{};
    if (std::sscanf(line.c_str(), "event step=%ld code=%d", &e.step, &e.code) != 2) continue;
    const size_t at = line.find(" a=");
    if (at != std::string::npos) e.a = std::atol(line.c_str() + at + 3);
    out->push_back(e);
  }
  return true;
}

f64 Rms(const WavData& wav, size_t first, size_t count) {
  const size_t channels = wav.channels == 2 ? 2 : 1;
  f64 sum = 0.0;
  size_t n = 0;
  for (size_t f = first; f < first + count && (f + 1) * channels <= wav.samples.size(); ++f) {
    for (size_t c = 0; c < channels; ++c) {
      const f64 v = wav.samples[f * channels + c];
      sum += v * v;
      ++n;
    }
  }
  return n ? std::sqrt(sum / static_cast<f64>(n)) : 0.0;
}

f64 Peak(const WavData& wav, size_t first, size_t count) {
  const size_t channels = wav.channels == 2 ? 2 : 1;
  f64 peak = 0.0;
  for (size_t i = first * channels; i < (first + count) * channels && i < wav.samples.size(); ++i)
    peak = std::max(peak, std::fabs(static_cast<f64>(wav.samples[i])));
  return peak;
}

bool Report(const char* what, size_t hit, size_t total, f64 share) {
  const bool ok = total == 0 || static_cast<f64>(hit) >= share * static_cast<f64>(total);
  std::printf("%s: %zu of %zu%s\n", what, hit, total, ok ? "" : " (too few)");
  return ok;
}

}  // namespace

int Command_GameCheck(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: audiobuild gamecheck IN.wav AUDIO.LOG GAME.LOG\n");
    return 2;
  }
  WavData wav;
  std::string error;
  if (!Wav_Read(argv[2], &wav, &error)) {
    std::fprintf(stderr, "audiobuild: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  std::vector<Effect> effects;
  std::vector<Clip> clips;
  std::vector<GameEvent> events;
  if (!ReadAudioLog(argv[3], &effects, &clips) || !ReadGameLog(argv[4], &events)) {
    std::fprintf(stderr, "audiobuild: gamecheck: cannot read the logs\n");
    return 2;
  }
  // The two clocks, tied again at every pitch's release.
  std::vector<long> releaseGame, releaseAudio;
  for (const GameEvent& e : events)
    if (e.code == 1 && e.a == 14) releaseGame.push_back(e.step);
  for (const Effect& e : effects)
    if (e.id == 48) releaseAudio.push_back(e.step);
  const size_t ties = std::min(releaseGame.size(), releaseAudio.size());
  auto toAudio = [&](long gameStep) {
    long offset = ties ? releaseAudio[0] - releaseGame[0] : 0;
    for (size_t i = 0; i < ties && releaseGame[i] <= gameStep; ++i) offset = releaseAudio[i] - releaseGame[i];
    return gameStep + offset;
  };
  auto firstEffect = [&](long from, long to, std::initializer_list<int> ids) -> const Effect* {
    for (const Effect& e : effects)
      if (e.step >= from && e.step <= to && e.voice >= 0 && std::find(ids.begin(), ids.end(), e.id) != ids.end())
        return &e;
    return nullptr;
  };
  auto clipOn = [&](int ballpark, long from, long to) {
    for (const Clip& c : clips)
      if (c.ballpark == ballpark && c.step >= from && c.step <= to) return true;
    return false;
  };
  auto clipsOn = [&](int ballpark) {
    size_t n = 0;
    for (const Clip& c : clips) n += c.ballpark == ballpark;
    return n;
  };

  size_t contacts = 0, loud = 0, pitches = 0, called = 0, runs = 0, cheered = 0, calls = 0, umpired = 0;
  int balls = 0;  // of the at-bat
  for (const GameEvent& e : events) {
    const long at = toAudio(e.step);
    if (e.code == 3 || e.code == 4) balls = 0;
    if (e.code == 26) ++balls;
    if (e.code == 24 || (e.code == 26 && balls >= 2)) {
      ++calls;
      umpired += clipOn(kUmpireVoice, at, at + kTwoSeconds);
    }
    if (e.code == 27) {
      ++contacts;
      const Effect* bat = firstEffect(at, at + 2, {25, 45, 47, 46});
      if (!bat) continue;
      const size_t frame = static_cast<size_t>(bat->block) * SOUND_STEP_FRAMES;
      std::vector<f64> before;
      for (size_t b = frame >= wav.rate ? frame - wav.rate : 0; b + SOUND_STEP_FRAMES <= frame; b += SOUND_STEP_FRAMES)
        before.push_back(Rms(wav, b, SOUND_STEP_FRAMES));
      if (before.empty()) continue;
      std::nth_element(before.begin(), before.begin() + static_cast<long>(before.size() / 2), before.end());
      const f64 median = before[before.size() / 2];
      const f64 peak = Peak(wav, frame, wav.rate / 10);
      if (median <= 0.0 ? peak > 0.0 : 20.0 * std::log10(peak / median) >= 6.0) ++loud;
    } else if (e.code == 24 || e.code == 26) {
      ++pitches;
      called += firstEffect(at, at + kTwoSeconds, {e.code == 24 ? 54 : 53}) != nullptr;
    } else if (e.code == 61) {
      ++runs;
      // A loop asked for again keeps playing without a new start, so one
      // started up to 2 s before the run, or still playing at it, counts.
      bool heard = firstEffect(at - kTwoSeconds, at + kTwoSeconds, {34, 42, 43, 44}) != nullptr;
      for (const Effect& r : effects)
        if (!heard && r.voice >= 0 && r.step <= at && (r.endStep < 0 || r.endStep >= at) &&
            (r.id == 34 || r.id == 42 || r.id == 43 || r.id == 44))
          heard = true;
      cheered += heard;
    }
  }
  size_t refused = 0;
  for (const Effect& e : effects) refused += e.voice < 0;
  std::printf("pitch releases tying the clocks: %zu\n", ties);
  bool ok = Report("bat contacts with a peak 6 dB over the second before", loud, contacts, 0.9);
  ok = Report("strikes and balls with the umpire's positioned sound", called, pitches, 0.9) && ok;
  ok = Report("strikes and balls two to four with a clip on the umpire's voice", umpired, calls, 0.9) && ok;
  const size_t announcer = clipsOn(kAnnouncerVoice), organ = clipsOn(kOrganVoice);
  std::printf("clips on the announcer's voice: %zu%s\n", announcer, announcer ? "" : " (none)");
  std::printf("clips on the organ's voice: %zu%s\n", organ, organ ? "" : " (none)");
  ok = announcer > 0 && organ > 0 && ok;
  ok = Report("runs with a crowd reaction", cheered, runs, 1.0) && ok;
  std::printf("effects refused: %zu\n", refused);
  return ok && refused == 0 ? 0 : 1;
}
