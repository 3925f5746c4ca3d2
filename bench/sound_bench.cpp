// The streaming-sound library's server step: 48 channels of looped samples
// mixed at mixed pitches and volumes (a step is 1/60 s of output: the
// "realtime" counter is how many times faster than real time it runs; the
// goal is 500x, 200x at least, i.e. 83 us a step), the null step over the
// same 48 channels (<= 5 us), ADPCM frame decoding (>= 150 MB/s) and our
// encoder's throughput; the sound system's update in the front end and in
// game, one game event through the director and the routing (<= 2 us),
// the same over a recorded game's events (the median, <= 2 us), the
// positional sound's update with 24 sources (<= 1 us), the effects
// bank's load from the sample disc (<= 20 ms) and the making of the sample
// disc's bank and track sets (<= 20 s); the ballpark's sound: the crowd's
// and the organ's updates together (<= 2 us a step), the packing of the
// organ's cue table at load (<= 1 ms) and a dispatch through a full list
// of eight listeners (<= 0.3 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/score.h"
#include "audiobuild/synth.h"
#include "audiobuild/resample.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "disc/skyfs.h"
#include "platform/cdvd.h"
#include "base/event.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "sound/audio3d.h"
#include "game/game.h"
#include "sound/audio_listener.h"
#include "sound/ballpark.h"
#include "sound/crowd.h"
#include "sound/music.h"
#include "sound/organpa.h"
#include "sound/sfx.h"
#include "sound/sound.h"
#include "sound/voice.h"

namespace {

std::vector<i16> Tone(f64 hz, u32 rate, size_t count, f64 amplitude) {
  std::vector<i16> s(count);
  for (size_t i = 0; i < count; ++i)
    s[i] = static_cast<i16>(amplitude * Resample_Sin(2.0 * 3.14159265358979323846 * hz * static_cast<f64>(i) / rate));
  return s;
}

// 48 channels playing looped samples of 2 s at the pitches the game plays
// at (1881 for its 22,050 Hz effects, 2048 for speech), some bent up or
// down, and a few at 48 kHz or above.
void Start48() {
  Sys_SetTraceEnabled(false);
  SOUND_Init();
  SOUND_Command(SOUND_CMD_SAMPLE_COUNT, {8});
  u32 address = 0x10000;
  for (i32 i = 0; i < 8; ++i) {
    const std::vector<i16> tone = Tone(200.0 + 150.0 * i, 22050, 44100, 6000.0);
    AdpcmEncodeOptions looped;
    looped.repeat = true;
    const std::vector<u8> frames = Adpcm_Encode(tone.data(), tone.size(), looped);
    SOUND_WriteSoundMemory(address, frames.data(), static_cast<u32>(frames.size()));
    SOUND_PatchMSH(i, address);
    address += static_cast<u32>(frames.size());
  }
  constexpr i32 kPitches[8] = {1881, 2048, 1881, 1500, 2600, 4096, 1881, 6000};
  for (i32 ch = 0; ch < SOUND_CHANNELS; ++ch)
    SOUND_Command(SOUND_CMD_PLAY, {ch % 8, ch, 1000 + ch * 60, 3000 - ch * 40, kPitches[ch % 8] + ch, 0, 0});
  SOUND_FlushCommands(0);
}

void BM_Mix48Channels(benchmark::State& state) {
  Start48();
  std::vector<i16> out(2 * SOUND_STEP_FRAMES);
  for (auto _ : state) {
    SOUND_ServerAdvance(out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime"] = benchmark::Counter(static_cast<f64>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix48Channels)->Iterations(3600);  // 60 s of output

void BM_NullStep48Channels(benchmark::State& state) {
  Start48();
  for (auto _ : state) SOUND_ServerAdvance(nullptr);
}
BENCHMARK(BM_NullStep48Channels)->Iterations(3600);

void BM_DecodeFrames(benchmark::State& state) {
  const std::vector<i16> tone = Tone(440.0, 22050, 28 * 65536, 12000.0);
  const std::vector<u8> frames = Adpcm_Encode(tone.data(), tone.size());
  i16 out[ADPCM_FRAME_SAMPLES];
  for (auto _ : state) {
    i32 history[2] = {0, 0};
    for (size_t at = 0; at < frames.size(); at += ADPCM_FRAME_BYTES) {
      Adpcm_DecodeFrame(frames.data() + at, history, out);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetBytesProcessed(static_cast<i64>(state.iterations()) * static_cast<i64>(frames.size()));
}
BENCHMARK(BM_DecodeFrames);

void BM_Encode(benchmark::State& state) {
  const std::vector<i16> tone = Tone(440.0, 22050, 22050, 12000.0);
  for (auto _ : state) benchmark::DoNotOptimize(Adpcm_Encode(tone.data(), tone.size()));
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * static_cast<i64>(tone.size()));
}
BENCHMARK(BM_Encode);

}  // namespace

namespace {

// The sound system over a clean library and a small game heap, its
// players made (no disc: no bank).
void StartSoundSystem() {
  static std::vector<u8> arena(4u << 20);
  static MemPool pool;
  Mem_InitPool(&pool, "Bench", arena.data(), static_cast<u32>(arena.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  Sys_SetTraceEnabled(false);
  SkyFS_SetBootDir("cdrom0:\\");
  Audio_TestReset();
  Audio_Startup();
  Audio_InitPlayers();
}

// Audio_Update in the front end with nothing playing (goal <= 1 us).
void BM_AudioUpdateFrontEnd(benchmark::State& state) {
  StartSoundSystem();
  for (auto _ : state) Audio_Update(AUDIO_STEP_SECONDS);
}
BENCHMARK(BM_AudioUpdateFrontEnd);

// Audio_Update in game with nine voices (the organ's five and four more)
// playing, a track set and ten effects under way (goal <= 10 us; the
// server's mixing is counted apart above).
void BM_AudioUpdateInGame(benchmark::State& state) {
  StartSoundSystem();
  Audio_InitGameAudio();
  Audio_EnterGame();
  Voice* voices[4];
  for (Voice*& v : voices) {
    v = Voice_Create(73728, nullptr, -1);
    Voice_Play(v, 16 * 22050 * 1000, 0, 1);
  }
  for (i32 i = 0; i < 10; ++i) Sfx_SetVolume(Sfx_Play(20 + i, i & 1, nullptr, 2), 0, 1.0f);
  // The crowd's bed from the sample disc when it is built (its first
  // halves read by the first updates), else refused as a stopped set.
  const std::string disc = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
  if (Cdvd_OpenImage(disc.c_str())) {
    IsoCache_Build("cdrom0:\\");
    SkyFS_Init();
  }
  Music_StartTrackSet(MUSIC_SET_CROWD, 0);
  state.counters["set"] = Music_IsPlaying();
  for (auto _ : state) Audio_Update(AUDIO_STEP_SECONDS);
  Audio_TestReset();
}
BENCHMARK(BM_AudioUpdateInGame);

// A nine-inning game's settings over a fresh event bus for the routing
// benches; the bus is cleared and the settings given back at the end.
struct RouteGame {
  GameSettings settings{};
  GameSettings* saved = gGame.settings;
  RouteGame() {
    Event_Init();
    settings.word[GAMESETTINGS_WORD_INNINGS] = 9;
    gGame.settings = &settings;
  }
  ~RouteGame() {
    gGame.settings = saved;
    Event_Init();
  }
  RouteGame(const RouteGame&) = delete;
  RouteGame& operator=(const RouteGame&) = delete;
};

// One game event posted on the bus to the director (its list offered, then
// the routing's chain, the commentary's stand-ins logging) and to the
// positional sound's listener, over a pitch's usual events in turn; the
// effect voices are serviced outside the timing (goal <= 2 us an event).
void BM_RouteEvent(benchmark::State& state) {
  StartSoundSystem();
  const RouteGame game;
  Audio_RegisterDirector();
  struct Posted {
    u8 code;
    u32 a, b;
  };
  static const Posted kPitch[] = {{11, 0, 0}, {44, 0, 0},  {1, 14, 0}, {23, 3, 88}, {22, 0, 0}, {24, 0, 1},
                                  {11, 0, 0}, {23, 1, 91}, {26, 0, 0}, {11, 0, 0},  {23, 2, 84}, {27, 0, 3},
                                  {28, 0, 3}, {29, 0, 0},  {37, 6, 0}, {38, 1, 0},  {35, 1, 1}, {39, 1, 1},
                                  {36, 1, 1}, {18, 0, 0},  {4, 0, 0},  {10, 0, 0}};
  size_t i = 0, n = sizeof(kPitch) / sizeof(kPitch[0]);
  i64 posted = 0;
  for (auto _ : state) {
    const Posted& p = kPitch[i];
    Event_Post(p.code, p.a, p.b);
    ++posted;
    if (++i == n) {
      i = 0;
      state.PauseTiming();
      StandIn_ClearLog();
      SOUND_ServerAdvance(nullptr);
      Sfx_ServiceVoices();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(posted);
  Audio_TestReset();
}
BENCHMARK(BM_RouteEvent);

// A recorded game's events (bench/sound_bench_events.txt: the update step,
// code and words of every event the director or the positioned sound
// takes, from the test game's log), each posted on the bus and timed on
// its own: the median over the game's events (goal <= 2 us). The sample
// disc's effects bank and organ cues are loaded when the disc is built.
// Between steps the sound system's update and the library's server step
// run untimed, once per step that passed (at most 600 between two events),
// as they do between the events of a game.
struct RecordedEvent {
  u32 step;
  u8 code;
  u32 a, b;
};

std::vector<RecordedEvent> ReadRecordedEvents() {
  std::vector<RecordedEvent> events;
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/bench/sound_bench_events.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    u32 step = 0, code = 0, a = 0, b = 0;
    if (fields >> step >> code >> a >> b && code < 128) events.push_back({step, static_cast<u8>(code), a, b});
  }
  return events;
}

void BM_RouteRecordedGame(benchmark::State& state) {
  const std::vector<RecordedEvent> events = ReadRecordedEvents();
  if (events.empty()) {
    state.SkipWithError("no recorded events (bench/sound_bench_events.txt)");
    return;
  }
  const std::string disc = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
  if (Cdvd_OpenImage(disc.c_str())) {
    IsoCache_Build("cdrom0:\\");
    SkyFS_Init();
  }
  StartSoundSystem();
  state.counters["bank"] = Sfx_GetBankCount();
  const RouteGame game;
  Audio_InitGameAudio();
  Audio_EnterGame();
  Audio_RegisterDirector();
  std::vector<i64> times;
  times.reserve(events.size() * 8);
  for (auto _ : state) {
    std::chrono::steady_clock::duration pass{};
    u32 step = events[0].step;
    for (const RecordedEvent& e : events) {
      if (e.step != step) {
        StandIn_ClearLog();
        for (u32 k = 0; k < e.step - step && k < 600; ++k) {
          Audio_Update(AUDIO_STEP_SECONDS);
          SOUND_ServerAdvance(nullptr);
        }
        step = e.step;
      }
      const auto start = std::chrono::steady_clock::now();
      Event_Post(e.code, e.a, e.b);
      const auto took = std::chrono::steady_clock::now() - start;
      pass += took;
      times.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
    }
    state.SetIterationTime(std::chrono::duration<double>(pass).count());
  }
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  state.counters["median_ns"] = static_cast<double>(times[times.size() / 2]);
  state.counters["events"] = static_cast<double>(events.size());
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * static_cast<i64>(events.size()));
  Audio_TestReset();
}
BENCHMARK(BM_RouteRecordedGame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The positional sound's update with all 24 sources sounding (the due
// queue empty): the listener to the camera and 24 volumes (goal <= 1 us).
void BM_Audio3dUpdate24Sources(benchmark::State& state) {
  StartSoundSystem();
  Ps2AudioEnv* env = Audio3d_GetEnv();
  for (i32 k = 0; k < AUDIO3D_SOURCES; ++k)
    env->PlayAt(23, Vec3{10.0f * static_cast<f32>(k), 5.0f, 3.0f}, Vec3{});
  SOUND_FlushCommands(0);
  for (auto _ : state) Audio3d_Update();
  state.counters["sounding"] = [&] {
    int m = 0;
    for (const Ps2AudioSrc& src : env->sources) m += src.voice >= 0;
    return m;
  }();
  Audio_TestReset();
}
BENCHMARK(BM_Audio3dUpdate24Sources);

// The players' start-up at the title with the sample disc's effects bank
// (59 samples streamed into sound memory; goal <= 20 ms).
void BM_BankLoadAtStart(benchmark::State& state) {
  const std::string disc = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
  if (!Cdvd_OpenImage(disc.c_str())) {
    state.SkipWithError("no sample disc (build the sample_disc target)");
    return;
  }
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  for (auto _ : state) {
    StartSoundSystem();
    if (Sfx_GetBankCount() != SFX_ID_COUNT) state.SkipWithError("the bank did not load");
  }
  Audio_TestReset();
}
BENCHMARK(BM_BankLoadAtStart)->Unit(benchmark::kMillisecond);

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample disc's sound as the build makes it, on one core: the 59
// effects rendered and encoded, the crowd's bed and the six music loops
// rendered, encoded and interleaved (goal <= 20 s).
void BM_BuildSampleSounds(benchmark::State& state) {
  const std::string effects = ReadSource("data/audio/effects.txt");
  std::vector<std::string> scores;
  for (const char* n : {"18", "24", "31", "35", "38", "51"})
    scores.push_back(ReadSource(std::string("data/audio/music/") + n + "-TRACK.score"));
  for (auto _ : state) {
    std::vector<BankEffect> bank;
    std::istringstream lines(effects);
    std::string line, error;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string id, name, recipeText;
      if (!(words >> id >> name) || id[0] == '#') continue;
      std::getline(words, recipeText);
      SynthRecipe recipe;
      if (!Synth_ParseRecipe(recipeText, &recipe, &error)) state.SkipWithError("a bad effect recipe");
      bank.push_back({Synth_Render(recipe, static_cast<u32>(bank.size()) + 1), recipe.loop});
    }
    std::vector<u8> header, body;
    Bank_Write(bank, &header, &body);
    SynthRecipe crowd;
    Synth_ParseRecipe("bed ms=30000 amp=0.25 attack=0 cut=1100 claps=7 calls=6 loop", &crowd, &error);
    TrackSet_Write({Synth_Render(crowd, 1), Synth_Render(crowd, 2)}, 22050, 8192, &header, &body);
    for (const std::string& text : scores) {
      Score score;
      if (!Score_Parse(text, &score, &error)) state.SkipWithError("a bad score");
      std::vector<std::vector<i16>> tracks(2);
      Score_Render(score, &tracks[0], &tracks[1]);
      TrackSet_Write(tracks, score.rate, score.block, &header, &body);
    }
    benchmark::DoNotOptimize(body.data());
  }
}
BENCHMARK(BM_BuildSampleSounds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

namespace {

// The crowd with a reaction loop playing and the organ loaded (no disc: its
// cues empty) between pitches late in a game, its queue holding the
// batter's name behind the announcer's line.
void BM_CrowdAndOrganUpdate(benchmark::State& state) {
  StartSoundSystem();
  static GameSettings settings{};
  settings.word[GAMESETTINGS_WORD_INNINGS] = 9;
  gGame.settings = &settings;
  gGame.inning = 7;
  gGame.half = 1;
  gGame.playState = PLAYSTATE_BATTER_READY;
  gGame.timeInState = 1.0f;
  gGame.clock = 30.0f;
  Audio_InitGameAudio();
  Audio_EnterGame();
  Crowd_PlayLoop(34, 0.7f);
  OrganPA_PlayAnnouncerLine();
  OrganPA_PlayCue(1, ORGANPA_NUMBER_FIRST, ORGANPA_TAG_NAME);
  for (auto _ : state) {
    Crowd_Update(AUDIO_STEP_SECONDS);
    OrganPA_Update(AUDIO_STEP_SECONDS);
    benchmark::DoNotOptimize(Crowd_GetState()->bias);
  }
  gGame.settings = nullptr;
  gGame.playState = 0;
  gGame.clock = 0.0f;
}
BENCHMARK(BM_CrowdAndOrganUpdate);

class Quiet final : public AudioEventListener {
 public:
  explicit Quiet(i32 p) : prio_(p) {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    benchmark::DoNotOptimize(m->code);
    return current;
  }
  i32 priority() override { return prio_; }

 private:
  i32 prio_;
};

void BM_DispatchThroughEightListeners(benchmark::State& state) {
  static Quiet listeners[8] = {Quiet(1), Quiet(2), Quiet(3), Quiet(4), Quiet(5), Quiet(6), Quiet(7), Quiet(8)};
  AudioListenerList list{};
  for (Quiet& q : listeners) Audio_AddListener(&list, &q);
  const EventMessage message = {24, 0, 1};
  for (auto _ : state) benchmark::DoNotOptimize(Audio_DispatchToListeners(&list, &message, AudioEventResult{}));
}
BENCHMARK(BM_DispatchThroughEightListeners);

// The organ's load packs 10,151 records of clips of 20-60 KB.
void BM_PackTheCueTable(benchmark::State& state) {
  std::vector<u8> records(ORGANPA_CUES * ORGANPA_RECORD_BYTES);
  u32 sector = 0;
  for (u32 c = 0; c < static_cast<u32>(ORGANPA_CUES); ++c) {
    const u32 length = 20000 + (c * 7919u) % 40000;
    WriteLE32(&records[c * 12], sector);
    WriteLE32(&records[c * 12 + 4], length);
    sector += (length + 2047) / 2048;
  }
  std::vector<u8> table(ORGANPA_TABLE_BYTES);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        OrganPA_PackCues(records.data(), ORGANPA_CUES, static_cast<u64>(sector) * 2048, table.data()));
  }
}
BENCHMARK(BM_PackTheCueTable)->Unit(benchmark::kMicrosecond);

}  // namespace
