// The commentary's costs: its data made ready for a game from the sample
// disc's three blocks (check, pack, names: goal <= 3 ms), a line played on
// an idle voice with its entry into the recent clips (<= 1 us), the
// queue's update with ten entries none of which is due (<= 0.3 us), each
// situation-mask classifier over a table of situations (<= 60 ns), a pitch
// set-up's two calls (<= 2 us), the per-update work while a batted ball
// is in play with three runners and the batter running (<= 1 us), a scan
// of the pitch-call rules that matches nothing (<= 1.5 us), a ball call
// and its second voice on their longest path (<= 5 us), a strikeout
// through all four strikeout tables (<= 3 us); the batted-ball call on its
// longest path (<= 3 us) and the wall line after a roll of 1.5 s (<= 1 us;
// also timed after a roll of 5 s); a runner reaching the base of the throw
// on the runner-safe lines' longest path (<= 2 us); the home-run replay
// gathering all ten of its candidates in a season game, none of them in
// its priority list (<= 3 us); the three hit rule tables scanned with no
// match (<= 1 us together) and the batter-on-base scene on its longest
// path (<= 5 us).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_season.h"
#include "base/list.h"
#include "base/rand.h"
#include "base/mem.h"
#include "commentary/base_lines.h"
#include "commentary/comment_files.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/hit_rules.h"
#include "commentary/commentary.h"
#include "commentary/masks.h"
#include "commentary/pitch_calls.h"
#include "commentary/record_lines.h"
#include "commentary/selectors.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "play/roles.h"
#include "season/season.h"
#include "sound/audio_listener.h"
#include "sound/audio_route.h"
#include "sound/comment_listeners.h"
#include "game/ball.h"
#include "commentary/speech.h"
#include "core/skeleton.h"
#include "disc/skyfs.h"
#include "disc/skyfs_local.h"
#include "platform/cdvd.h"
#include "platform/sys.h"
#include "sound/sound.h"
#include "sound/voice.h"

namespace {

// An entry of the sample disc's staged COMMENT.DIR.
std::vector<u8> Entry(const char* name) {
  std::ifstream in(VARDLE_BINARY_DIR "/disc/stage/AUDIO/COMMENT.DIR", std::ios::binary);
  const std::vector<u8> dir((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (dir.size() < 32) return {};
  const u32 count = ReadLE32(dir.data() + 12);
  for (u32 i = 0; i < count && 32 + 32 * (i + 1) <= dir.size(); ++i) {
    const u8* e = dir.data() + 32 + 32 * i;
    if (std::strncmp(reinterpret_cast<const char*>(e + 8), name, 24) != 0) continue;
    const u64 at = u64{ReadLE32(e)} * 2048, size = ReadLE32(e + 4);
    if (at + size > dir.size()) return {};
    return std::vector<u8>(dir.begin() + static_cast<std::ptrdiff_t>(at), dir.begin() + static_cast<std::ptrdiff_t>(at + size));
  }
  return {};
}

void BM_CommentaryDataReady(benchmark::State& state) {
  std::vector<u8> macro = Entry(COMMENT_MACRO_ENTRY), bank = Entry(COMMENT_BANK_ENTRY), names = Entry(COMMENT_NAMES_ENTRY);
  if (macro.empty() || bank.empty() || names.empty()) {
    state.SkipWithError("build the sample disc first");
    return;
  }
  std::vector<u8> table(COMMENT_MACRO_TABLE_BYTES);
  std::vector<CommentBankEntry> packed(COMMENT_LINES);
  static CommentSideNames sides[2];
  i32 ids[2][COMMENT_SIDE_SLOTS];
  for (i32 n = 0; n < COMMENT_SIDE_SLOTS; ++n) {
    ids[0][n] = 100 + n;
    ids[1][n] = 400 + n;
  }
  for (auto _ : state) {
    const u32 ms = static_cast<u32>(macro.size()), bs = static_cast<u32>(bank.size()), ns = static_cast<u32>(names.size());
    const SpokenNameRecord* records = nullptr;
    i32 count = 0;
    if (!Reloc_FixupBlock(names.data(), ns) || Comment_CheckNameBlock(names.data(), ns, &records, &count)) std::abort();
    for (i32 s = 0; s < 2; ++s) Comment_CopySideNames(names.data(), ns, records, count, ids[s], s, &sides[s]);
    if (!Reloc_FixupBlock(macro.data(), ms) || Comment_CheckMacroBlock(macro.data(), ms)) std::abort();
    Comment_PackMacro(macro.data() + 8, table.data());
    if (!Reloc_FixupBlock(bank.data(), bs) || Comment_PackBankBlock(bank.data(), bs, packed.data())) std::abort();
    benchmark::DoNotOptimize(table.data());
    benchmark::DoNotOptimize(packed.data());
  }
}
BENCHMARK(BM_CommentaryDataReady)->Unit(benchmark::kMillisecond);

// The sample disc mounted and a game's audio set up: the commentary loaded
// and its speech voice open.
bool StartGameAudio() {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  static std::vector<u8> arena(4u << 20);
  static MemPool pool;
  Sys_SetTraceEnabled(false);
  Mem_InitPool(&pool, "CommentBench", arena.data(), static_cast<u32>(arena.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  if (!Cdvd_OpenImage(VARDLE_BINARY_DIR "/disc/vardle.iso")) return false;
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  Audio_Startup();
  Audio_InitPlayers();
  Audio_InitGameAudio();
  Audio_EnterGame();
  ok = Comment_GetSpeechVoice() != nullptr;
  return ok;
}

void BM_PlayCommentOnAnIdleVoice(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  CommentBankEntry* line = &Comment_GetBank()[100];
  i32 first = 0;
  for (auto _ : state) {
    // A line never heard: its first alternative enters the recent clips.
    first = first + 3 >= COMMENT_CLIPS ? 0 : first + 3;
    *line = {static_cast<i16>(first), 3, -1};
    benchmark::DoNotOptimize(PlayComment(100, 1, 0.0f));
    Voice_StopIfAny(Comment_GetSpeechVoice());  // idle again (counted in)
  }
}
BENCHMARK(BM_PlayCommentOnAnIdleVoice);

void BM_QueueUpdateNothingDue(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  Voice_StopIfAny(Comment_GetSpeechVoice());
  Comment_ClearQueue();
  Main_GetFrameTiming()->lastStepTime = 10.0f;
  for (i32 i = 0; i < SPEECH_QUEUE_SIZE; ++i) Comment_QueueSingle(7799, 1, 1, 100.0f);
  for (auto _ : state) Comment_UpdateQueue();
  if (Comment_GetQueueCount() != SPEECH_QUEUE_SIZE) state.SkipWithError("an entry started");
}
BENCHMARK(BM_QueueUpdateNothingDue);

// A situation per iteration: the count, outs, inning and bases vary.
void Situation(i32 i) {
  gGame.balls = i % 4;
  gGame.strikes = (i / 4) % 3;
  gGame.outs = i % 3;
  gGame.inning = 1 + i % 12;
  gGame.half = i & 1;
  for (GStatsBaseSlot& s : gGameStats.bases) s = GStatsBaseSlot{GSTATS_BASE_EMPTY, {}, 0, 0};
  i32 used = 0;
  for (u8 base = 1; base <= 3; ++base)
    if ((i >> base) & 1) gGameStats.bases[used++].base = base;
}

// The bases loaded; the count, outs and inning change every iteration (a
// few stores, counted in).
template <typename F>
void Classifier(benchmark::State& state, F f) {
  i32 i = 0;
  Situation(14);
  for (auto _ : state) {
    gGame.balls = i & 3;
    gGame.strikes = (i >> 2) % 3;
    gGame.outs = i % 3;
    gGame.inning = 1 + (i & 7);
    ++i;
    benchmark::DoNotOptimize(f());
  }
}
void BM_Mask_Count(benchmark::State& s) { Classifier(s, Comment_CountMask); }
void BM_Mask_InningHalf(benchmark::State& s) { Classifier(s, Comment_CurrentInningHalfMask); }
void BM_Mask_Runners(benchmark::State& s) { Classifier(s, Comment_RunnersMask); }
void BM_Mask_InMotion(benchmark::State& s) { Classifier(s, Comment_RunnersInMotionMask); }
void BM_Mask_InningBatters(benchmark::State& s) { Classifier(s, Comment_InningBattersMask); }
void BM_Mask_TeamHits(benchmark::State& s) { Classifier(s, Comment_TeamHitsMask); }
void BM_Mask_PlayRuns(benchmark::State& s) { Classifier(s, Comment_PlayRunsMask); }
void BM_Mask_Zone9x9(benchmark::State& s) { Classifier(s, [] { return Comment_Zone9x9Mask(gGame.inning * 7); }); }
BENCHMARK(BM_Mask_Count);
BENCHMARK(BM_Mask_InningHalf);
BENCHMARK(BM_Mask_Runners);
BENCHMARK(BM_Mask_InMotion);
BENCHMARK(BM_Mask_InningBatters);
BENCHMARK(BM_Mask_TeamHits);
BENCHMARK(BM_Mask_PlayRuns);
BENCHMARK(BM_Mask_Zone9x9);

void BM_PitchSetUp(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  i32 i = 0;
  for (auto _ : state) {
    Situation(i++ & 63);
    Comment_StartPlay();
    Comment_OnPitchStart();
  }
}
BENCHMARK(BM_PitchSetUp);

void BM_UpdateWithRunnersMoving(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  static Player players[4];
  static PlayerBaserunner runners[4];
  for (i32 k = 0; k < 4; ++k) {
    players[k] = Player{};
    runners[k] = PlayerBaserunner{};
    players[k].runner = &runners[k];
    players[k].lineupPosition = k + 1;
    runners[k].lastBase = static_cast<u8>(k);
    runners[k].runningTo = static_cast<u8>(k + 1);
    runners[k].progress = static_cast<f32>(k) + 0.1f;
    gFieldSlots.slot[k == 0 ? FIELDSLOT_BATTER : FIELDSLOT_RUNNER_FIRST + k - 1] = &players[k];
  }
  Situation(14);  // bases loaded
  gAppDirector.current = APPDIR_MODE_GAME;
  gGame.playState = PLAYSTATE_LANDED_FAIR;
  Voice_StopIfAny(Comment_GetSpeechVoice());
  Comment_ClearQueue();
  for (auto _ : state) UpdateCommentary();
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_UpdateWithRunnersMoving);

// A batter and a pitcher at their field slots, with their parts.
void PutBatterAndPitcher() {
  static Player players[2];
  static PlayerBatter batter;
  static CharBody bodies[2];
  for (i32 k = 0; k < 2; ++k) {
    players[k] = Player{};
    bodies[k] = CharBody{};
    bodies[k].actionState = 1;
    players[k].character = &bodies[k];
    players[k].lineupPosition = k == 0 ? 1 : 4;
  }
  batter = PlayerBatter{};
  players[1].batter = &batter;
  gFieldSlots.slot[FIELDSLOT_PITCHER] = &players[0];
  gFieldSlots.slot[FIELDSLOT_BATTER] = &players[1];
}

void BM_PitchCallRulesScanNoMatch(benchmark::State& state) {
  // A kind no group takes: every row is tried.
  PitchCallSituation s{};
  s.countMask = 1u << 4;
  s.kindMask = 1u << 20;
  s.batterMask = 8;
  s.rowMask = 4;
  s.columnMask = 4;
  s.cell9Mask = 1;
  s.callMask = PITCH_CALL_STRIKE;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&s);
    if (Comment_ScanPitchCallRules(&s) != -1) std::abort();
  }
}
BENCHMARK(BM_PitchCallRulesScanNoMatch);

void BM_BallCallAndSecondVoiceLongestPath(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // A palmball low and inside taken with a half swing at 1-1: no rule row
  // takes the half swing, no count table the palmball; the second voice
  // tries every situation and pitch-count row and finds the last location
  // row's last class.
  PutBatterAndPitcher();
  Situation(0);
  gGame.balls = 1;
  gGame.strikes = 1;
  gGame.inning = 3;
  gGame.outs = 1;
  gFieldSlots.slot[FIELDSLOT_BATTER]->batter->offered = 1;
  gFieldSlots.slot[FIELDSLOT_BATTER]->batter->swingKind = 3;
  Audio_GetRoutingState()->pitchA = 14;
  gGame.pitchCallCode = gGame.zoneCode = 20;
  gGame.locationCode = 72;
  gTalkTopic = 2;
  FieldingTeam = nullptr;
  Comment_BatterIntroDropped = 0;
  for (auto _ : state) {
    CommentSel_BallCall(20);
    CommentSel_OnBall(20);
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
  }
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_BallCallAndSecondVoiceLongestPath);

void BM_StrikeoutThroughFourTables(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // No table's row fits: the pitcher's, the situation's, the batter's and
  // the pitch's rows are all tried, and the early inning keeps the
  // close-game line away.
  PutBatterAndPitcher();
  Situation(0);
  gGame.inning = 3;
  gGame.outs = 1;
  gFieldSlots.slot[FIELDSLOT_BATTER]->batter->offered = 1;
  gFieldSlots.slot[FIELDSLOT_BATTER]->batter->swingKind = 3;
  gFieldSlots.slot[FIELDSLOT_BATTER]->batter->struckOut = 1;
  Audio_GetRoutingState()->pitchA = 20;
  for (auto _ : state) CommentSel_Strikeout(gFieldSlots.slot[FIELDSLOT_BATTER]);
  if (Comment_GetQueueCount() != 0) state.SkipWithError("a line was spoken");
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_StrikeoutThroughFourTables);

void BM_BattedBallLongestPath(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // A high fly whose zone the high-fly list lacks: every row is tried and
  // the line by kind speaks; the notes, the wall tests and the call flag
  // are all worked through first.
  PutBatterAndPitcher();
  std::memset(gBallEvents, 0, sizeof gBallEvents);
  gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 200, Vec3{10.0f, 12.0f, 0.0f}};
  gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 260, Vec3{200.0f, 250.0f, 3.0f}};
  PlayCmts* cmts = PlayCmts_Instance();
  for (auto _ : state) {
    cmts->state[1] = 0;
    Lib_RandSetState(0);  // the variant draw: 0
    Comment_NoteContact(3, 2);
    CommentSel_OnBattedBall(0, 0, 2, 80);
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
    Audio_ResetListenerCount(Audio_GetListenerList());
  }
  if (gBallInPlayNotes.lineVariant != 1) state.SkipWithError("the zone list spoke");
  std::memset(gBallEvents, 0, sizeof gBallEvents);
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_BattedBallLongestPath);

void BM_WallBallLineAfterARoll(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // First landing at sample 100, the wall the argument's samples later:
  // the bounce count walks them (and the ten before the landing) before
  // the rules are scanned and the line plays.
  const i32 roll = static_cast<i32>(state.range(0));
  std::memset(gBallEvents, 0, sizeof gBallEvents);
  gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 100, Vec3{150.0f, 150.0f, 0.0f}};
  gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 100 + roll, Vec3{250.0f, 250.0f, 3.0f}};
  gBallPath.count = 500;
  gBall.position = Vec3{240.0f, 240.0f, 0.5f};
  gBall.launchHeading = 0.8f;
  Audio_GetRoutingState()->ballCallMark = 0;
  for (auto _ : state) {
    CommentSel_WallBallLine();
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
    Audio_ResetListenerCount(Audio_GetListenerList());
  }
  std::memset(gBallEvents, 0, sizeof gBallEvents);
  gBallPath.count = 0;
}
BENCHMARK(BM_WallBallLineAfterARoll)->Arg(90)->Arg(300);

void BM_RunnerReachedBaseLongestPath(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // A called steal with no throw taken, the runner sliding into second
  // with the ball 30 ft off: the steal's arrival, the slide and the close
  // call all speak, with the organ's cue after them.
  static Player runner;
  static PlayerBaserunner part;
  static CharBody body;
  runner = Player{};
  part = PlayerBaserunner{};
  body = CharBody{};
  body.actionState = 1;
  body.actionId = 29;
  runner.character = &body;
  runner.runner = &part;
  runner.lineupPosition = 7;
  gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST] = &runner;
  Situation(1);
  gGame.stepCounter = 5000;
  gBall.position = Vec3{90.0f, 60.0f, 0.0f};
  gCommentThrowAlternation = 0;
  gCommentCallState = 0;
  for (auto _ : state) {
    Comment_ResetPitchNotes();
    gCommentPitchNotes.stealCallState = 2;
    gCommentPitchNotes.stealTargetBase = 2;
    CommentSel_RunnerReachedBase(2, &runner);
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
  }
  // Once more, kept: the clip plays and both lines wait behind it.
  Comment_ResetPitchNotes();
  gCommentPitchNotes.stealCallState = 2;
  gCommentPitchNotes.stealTargetBase = 2;
  CommentSel_RunnerReachedBase(2, &runner);
  if (Comment_GetQueueCount() != 2) state.SkipWithError("not the longest path");
  Voice_StopIfAny(Comment_GetSpeechVoice());
  Comment_ClearQueue();
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_RunnerReachedBaseLongestPath);

void BM_HomeRunReplayAllTenCandidates(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // A season game: the record line runs every section. A landmark hit in
  // ballpark 2, an event-82 value, a 3-1 count in the fifth inning: every
  // candidate is there, none of them in the priority list, so the list is
  // walked to its end and the event-82 line is spoken.
  static std::vector<u8> season = BenchSeason_Record(0);
  season[SEASON_TODAY + 1] = 4;  // May
  Season_AttachLoaded(season.data());
  static GameSettings settings;
  settings = GameSettings{};
  settings.word[GAMESETTINGS_WORD_BALLPARK] = 2;
  settings.word[GAMESETTINGS_WORD_INNINGS] = 9;
  GameSettings* savedSettings = gGame.settings;
  gGame.settings = &settings;
  static PlayerRecord record;
  static Player batter;
  static GameTeam team;
  record = PlayerRecord{};
  team = GameTeam{};
  batter = Player{};
  batter.team = &team;
  batter.record = &record;
  batter.index = 3;
  gFieldSlots.slot[FIELDSLOT_BATTER] = &batter;
  gGame.inning = 5;
  gGame.half = 0;
  gGame.balls = 3;
  gGame.strikes = 1;
  gGameStats.runsOnPlay = 1;
  gGameStats.rbiOnPlay = 1;
  AudioRoutingState* route = Audio_GetRoutingState();
  route->pitchA = 2;
  route->event81 = 30;
  route->event82 = 6;
  gBallInPlayNotes.landingHeading = 30.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CommentSel_HomeRunReplay());
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
  }
  if (Comment_BallparkObjectLine() == -1 || Comment_HomeRunCountLine() == -1 || Comment_BallparkEvent82Line() == -1)
    state.SkipWithError("a candidate is missing");
  gFieldSlots.slot[FIELDSLOT_BATTER] = nullptr;
  gGame.settings = savedSettings;
  Season_Detach();
}
BENCHMARK(BM_HomeRunReplayAllTenCandidates);

void BM_HitRuleTablesNoMatch(benchmark::State& state) {
  // The three situations taken from the game, then widened so every row
  // passes its masks and fails late: all mask bits set, ranges at 0, and
  // the last field of each table rejecting (no switch-hitter bit, no
  // runners, a career total no row names).
  PutBatterAndPitcher();
  Situation(5);
  for (auto _ : state) {
    HitStreakSituation streak = Comment_HitStreakSituation();
    streak.pitcherRole = 255;
    streak.pitcherHitsInRow = streak.teamHitsInRow = streak.inningHalf = ~0u;
    streak.inningHits = streak.runners = streak.half = streak.hands = 255;
    streak.switchHitter = 0;
    HitGameSituation game = Comment_HitGameSituation();
    game.inningHalf = ~0u;
    game.half = game.playRuns = game.teamHits = game.outs = game.pinchHitter = 255;
    game.hitKinds = game.batterHits = game.batterRunnerBase = game.wall = game.bouncedOut = 255;
    game.runners = 0;
    benchmark::DoNotOptimize(&streak);
    benchmark::DoNotOptimize(&game);
    if (Comment_ScanHitStreakRules(streak) != -1 || Comment_ScanHitsMilestone(1, 1, 12345) != -1 ||
        Comment_ScanHitGameRules(game) != -1)
      std::abort();
  }
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_HitRuleTablesNoMatch);

void BM_BatterOnBaseSceneLongestPath(benchmark::State& state) {
  if (!StartGameAudio()) {
    state.SkipWithError("the sample disc's commentary did not load");
    return;
  }
  // A one-run single in the 8th with one out on a first-pitch curveball
  // that landed in no zone class: no record, rule or early line fits, the
  // single path tries every zone set and the tail runs to its last line.
  PutBatterAndPitcher();
  Situation(0);
  gGame.inning = 8;
  gGame.outs = 1;
  Comment_ResetPitchNotes();
  Comment_ResetBallInPlayNotes();
  gBallInPlayNotes.contactA = 3;
  Audio_GetRoutingState()->contactB = 30;
  Audio_GetRoutingState()->pitchA = 2;
  gLastCalledPitch = -1;
  // The play-over line notes the kind: a single with one run in (2).
  const i8 runs = gGameStats.runsOnPlay;
  gGameStats.hitBases = 1;
  gGameStats.runsOnPlay = 1;
  CommentSel_OnPlayOver();
  Voice_StopIfAny(Comment_GetSpeechVoice());
  Comment_ClearQueue();
  gGameStats.runsOnPlay = runs;
  if (Comment_GetPlayOverKind() != 2) state.SkipWithError("the play's kind was not noted");
  // A line about the batter-runner was spoken on the play: the play-kind
  // line stays silent, so the tail runs to its end.
  gCommentPitchNotes.batterRunnerLineFlag = 1;
  for (auto _ : state) CommentSel_BatterOnBaseScene();
  if (Comment_GetQueueCount() != 0) state.SkipWithError("a line was spoken");
  gCommentPitchNotes.batterRunnerLineFlag = 0;
  gGameStats.hitBases = 0;
  for (Player*& p : gFieldSlots.slot) p = nullptr;
}
BENCHMARK(BM_BatterOnBaseSceneLongestPath);

}  // namespace
