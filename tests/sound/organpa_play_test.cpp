// The organ, announcer and umpire over a small speech file made with
// audiobuild: where a cue plays from, the announcer's queue and what drops
// from it, the greeting, the umpire's turns, the chants, the ambient organ
// and the chant voice's fade.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audiobuild/speechfile.h"
#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/selectors.h"
#include "commentary/names.h"
#include "core/skeleton.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "season/season_settings.h"
#include "season_fixture.h"
#include "sound/ballpark.h"
#include "sound/organpa.h"
#include "sound/sfx.h"
#include "sound/voice.h"
#include "disc_fixture.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundSystemTest;

constexpr i32 kFourKilobyteCue = 300;  // 7,168 samples: 256 frames of 16 bytes
constexpr i32 kLongCue = ORGANPA_SCENE_CHANT;  // 2 s

// Every cue the tests hear has a clip of its own: 280 samples of a tone
// (the 4 KB cue longer).
struct OrganDisc {
  std::vector<u8> archive, speech;
};
// Builds the archive and speech file once and shares them between the tests, as the static is
// initialised on the first call only.
const OrganDisc& Disc() {
  static const OrganDisc disc = [] {
    std::vector<std::vector<i16>> clips(ORGANPA_CUES);
    // Cues outside these ranges keep an empty clip. The names run from 1646 to 1660, so a test
    // batter needs an id from 0 to 14 to have a spoken name.
    const std::pair<i32, i32> ranges[] = {{250, 300},   {1646, 1660}, {4071, 4115}, {4268, 4348},
                                          {4635, 4789}, {9331, 9417}, {9838, 10142}};
    for (const auto& [first, last] : ranges)
      for (i32 c = first; c <= last; ++c) {
        // 7,168 samples are 256 frames of 28, or 4,096 bytes, which end exactly on a sector
        // boundary. The usual 280 samples make 10 frames, or 160 bytes.
        const size_t n = c == kFourKilobyteCue ? 7168 : c == kLongCue ? 48000 : 280;
        clips[static_cast<size_t>(c)].resize(n);
        for (size_t i = 0; i < n; ++i)
          clips[static_cast<size_t>(c)][i] = static_cast<i16>(8000.0 * std::sin(0.05 * static_cast<f64>(i)));
      }
    OrganDisc d;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a lambda that returns the disc.
    EXPECT_TRUE(SpeechFile_Build(clips, "OrganPAMacro.xml.bin", &d.archive, &d.speech, &error)) << error;
    return d;
  }();
  return disc;
}

// One cue start read back from the library's log. The voice is 0 if the stream belongs to none of
// the organ's voices, and the cue is -1 if nothing could be matched to the position.
struct Heard {
  i32 voice;  // 1-5
  i32 cue;
  bool operator==(const Heard&) const = default;
};

// Fixture that starts the game audio over the small speech file with a clean game state. Tests
// call the organ, step time with Updates or Drain, and read what played with Started, which turns
// logged file offsets back into cue numbers through bySector_. The game's globals are pointed at
// members of the fixture, so TearDown must put them back before those members go.
class OrganTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    StartPlayers();
    ASSERT_TRUE(TestDisc_Mount({{"AUDIO/ORGANPA.DIR", Disc().archive}, {"AUDIO/ORGANPA.BIN", Disc().speech}}));
    saved_ = {HomeTeam, VisitorTeam, BattingTeam};
    savedSettings_ = gGame.settings;
    gGame.settings = &settings_;
    HomeTeam = &home_;
    VisitorTeam = &visitors_;
    BattingTeam = &visitors_;
    gGame.inning = 1;
    gGame.half = 0;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    gGame.playState = 0;
    gGame.clock = 0.0f;
    gGame.timeInState = 0.0f;
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    std::memset(&gGameStats, 0, sizeof gGameStats);
    gGameStats.teamA.inning = gGameStats.teamB.inning = 1;
    // The organ measures how long a queued cue has waited against this time. Updates doesn't set
    // it, so a test moves it by hand.
    Main_GetFrameTiming()->lastStepTime = 100.0f;
    // A fixed seed makes the random choices of cues and chants the same on each run.
    Lib_RandSetState(12345);
    OrganPA_TestReset();
    Audio_InitGameAudio();
    Audio_EnterGame();
    // The crowd's voices are let go so that their streams don't show up among the organ's, where
    // Started would report them as voice 0.
    for (const CrowdBed& bed : Crowd_GetState()->beds) Sfx_ReleaseVoice(bed.voice);
    // The clip table is read only after these updates, which give the archive's load time to
    // finish.
    Updates(2);
    // Inverts the clip table from start sector to cue. This works only while each clip that isn't
    // empty starts in a sector of its own; empty clips are left out.
    for (i32 c = 0; c < ORGANPA_CUES; ++c) {
      OrganPACue where{};
      if (OrganPA_GetCue(S().table, c, &where) && where.length > 0) bySector_[where.sector] = c;
    }
    // Drops the commands of the setup so that the first Started in a test reports only that test's
    // cues.
    SOUND_ClearLog();
  }
  void TearDown() override {
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    std::memset(&gGameStats, 0, sizeof gGameStats);
    HomeTeam = saved_[0];
    VisitorTeam = saved_[1];
    BattingTeam = saved_[2];
    gGame.settings = savedSettings_;
    Main_GetFrameTiming()->lastStepTime = 0.0f;
    Season_Detach();
    Comment_ResetBallInPlayNotes();
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }

  static const OrganPAState& S() { return *OrganPA_GetState(); }
  static void Updates(int n) {
    for (int i = 0; i < n; ++i) Audio_Update(AUDIO_STEP_SECONDS);
  }
  // Runs until every organ voice is idle and the queue is empty.
  static void Drain() {
    // The loop is bounded, so a voice that never ends fails the test and doesn't hang it. If
    // everything is already idle it returns without an update.
    for (int i = 0; i < 2000; ++i) {
      bool busy = S().queued > 0;
      for (Voice* v : S().voices) busy = busy || Voice_IsPlaying(v);
      if (!busy) return;
      Audio_Update(AUDIO_STEP_SECONDS);
    }
    ADD_FAILURE() << "the organ never fell silent";
  }
  // A fresh organ for the next case: the voices made again.
  void Reload() {
    OrganPA_Close();
    Voice_CloseAll();
    OrganPA_TestReset();
    Audio_InitGameAudio();
    Audio_EnterGame();
    Updates(2);
    Started();
  }
  // The cues started since the last call (the library's log is emptied):
  // each "41 slot offset length" a voice sends before its stream's start.
  std::vector<Heard> Started() {
    std::vector<Heard> out;
    const std::vector<std::string> log = Log();
    SOUND_ClearLog();
    // Stops one short of the end, because a start is a pair of neighbouring lines: the position,
    // then the PlayStream that follows it directly.
    for (size_t i = 0; i + 1 < log.size(); ++i) {
      if (log[i].rfind("41 ", 0) != 0 || log[i + 1].rfind("PlayStream ", 0) != 0) continue;
      // Skips the command words, 3 characters for "41 " and 11 for "PlayStream ", leaving just the
      // numbers.
      std::istringstream position(log[i].substr(3)), play(log[i + 1].substr(11));
      i64 slot = 0, offset = 0, length = 0, stream = 0;
      position >> slot >> offset >> length;
      play >> slot >> stream;
      i32 voice = 0;
      // Voices are numbered from 1 while the array starts at 0, and a stream that matches none
      // leaves the voice at 0.
      for (i32 n = 1; n <= ORGANPA_VOICES; ++n)
        if (Voice_GetStream(S().voices[n - 1]) == stream) voice = n;
      const auto at = bySector_.find(static_cast<u32>(offset / 2048));
      out.push_back({voice, length == 0 || at == bySector_.end() ? -1 : at->second});
    }
    return out;
  }
  // Sets up a batter in the fixture's own arrays, so the index must be 0 to 3 and a second call
  // with the same index overwrites the first. The name clips go to the home list only for home_;
  // any other team uses the visitors' list.
  Player* Batter(GameTeam* team, i32 index, i16 id, const char* uniform) {
    Player& p = players_[index];
    PlayerRecord& r = records_[index];
    r = PlayerRecord{};
    WriteLE16(r.bytes + PR_PLAYER_ID, static_cast<u16>(id));
    // Copies at most two characters and no terminator. The record was cleared just above, so a
    // one-digit number is followed by a zero byte.
    std::memcpy(r.bytes + PR_UNIFORM, uniform, std::strlen(uniform) < 2 ? std::strlen(uniform) : 2);
    p = Player{};
    p.team = team;
    p.index = index;
    p.record = &r;
    SpokenNameRecord& name = (team == &home_ ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips())[index];
    // Both of these clip fields get the full name cue, so id 7 gives 1646 + 7 = 1653.
    name.fixed[3] = name.fixed[4] = static_cast<i16>(1646 + id);
    return &p;
  }

  GameSettings settings_{};
  GameSettings* savedSettings_ = nullptr;
  std::vector<GameTeam*> saved_;
  GameTeam home_{}, visitors_{};
  Player players_[4];
  PlayerRecord records_[4];
  std::map<u32, i32> bySector_;
};

// The position command must carry the cue's sector times 2048 and its exact byte length. Cue 256
// opens the second group, so its sector has to equal the base sector stored at the start of that
// group's table.
TEST_F(OrganTest, ACuePlaysFromItsGroupsSectorsForItsWholeLength) {
  struct Case {
    i32 cue;
    const char* what;
  };
  for (const Case c : {Case{256, "entry 0 of group 1"}, Case{kFourKilobyteCue, "a clip of two whole sectors"}}) {
    OrganPACue where{};
    ASSERT_EQ(OrganPA_GetCue(S().table, c.cue, &where), 1);
    if (c.cue == 256) {
      EXPECT_EQ(where.sector, ReadLE32(S().table + ORGANPA_GROUP_BYTES)) << c.what;
    } else {
      EXPECT_EQ(where.length, 4096u) << c.what;
    }
    const int before = LogCount();
    OrganPA_PlayCue(0, c.cue, ORGANPA_TAG_UMPIRE);
    // Channel 0 plays on the third voice. If no position command was sent, at(0) throws and the
    // test fails.
    EXPECT_EQ(Matching("41 ", before).at(0), "41 " + std::to_string(Voice_GetSlot(S().voices[2])) + " " +
                                                  std::to_string(where.sector * 2048) + " " +
                                                  std::to_string(where.length))
        << c.what;
    Drain();
  }
  // Past the last cue nothing plays.
  Started();
  OrganPA_PlayCue(0, ORGANPA_CUES, ORGANPA_TAG_UMPIRE);
  EXPECT_EQ(Voice_IsPlaying(S().voices[2]), 0);
  EXPECT_TRUE(Started().empty());
}

// Uses the 2 s clip so that the cue is still sounding when the question is asked two updates
// later.
TEST_F(OrganTest, OnlyTheAnnouncersOwnVoiceCountsAsHimSpeaking) {
  EXPECT_EQ(OrganPA_IsAnnouncerSpeaking(), 0);
  OrganPA_PlayCue(2, kLongCue, ORGANPA_TAG_ORGAN);  // the organ
  Updates(2);
  EXPECT_EQ(OrganPA_IsAnnouncerSpeaking(), 0);
  Drain();
  OrganPA_PlayCue(1, kLongCue, ORGANPA_TAG_NAME);  // the announcer
  Updates(2);
  EXPECT_EQ(OrganPA_IsAnnouncerSpeaking(), 1);
  Drain();
  EXPECT_EQ(OrganPA_IsAnnouncerSpeaking(), 0) << "done speaking";
}

// The announcer's lead-in and the batter's name are two cues in a row, and the name is dropped if
// its lead-in was dropped or another call came between. The cases at 2.4 and 2.6 s stand on either
// side of the 2.5 s a lead-in may wait.
TEST_F(OrganTest, TheBattersNameFollowsItsLeadInUnlessSomethingCameBetween) {
  struct Case {
    const char* what;
    bool umpireBetween;
    // A negative value means that no announcement comes before the lead-in.
    f32 waitBeforeLeadIn;  // s the lead-in waits behind an announcement
    std::vector<Heard> heard;
  };
  // Visiting batter id 7: name cue 1646 + 7; the first at-bat of the game.
  const i32 name = 1653, leadOff = ORGANPA_LEADOFF_TOP;
  const Case cases[] = {
      {"the lead-in, then the name", false, -1.0f, {{1, leadOff}, {1, name}}},
      {"an umpire's call between drops the name", true, -1.0f, {{1, leadOff}, {3, 4636}}},
      {"a lead-in that waited 2.5 s is dropped and its name with it", false, 2.6f, {}},
      {"a lead-in that waited less plays", false, 2.4f, {{1, leadOff}, {1, name}}},
  };
  for (const Case& c : cases) {
    Reload();
    std::vector<Heard> expected = c.heard;
    if (c.waitBeforeLeadIn >= 0.0f) {
      // The announcer is in the middle of one of his lines.
      OrganPA_PlayAnnouncerLine();
      const std::vector<Heard> line = Started();
      // The line is picked at random, so its cue is read from the log and added to what the case
      // expects.
      ASSERT_EQ(line.size(), 1u);
      EXPECT_GE(line[0].cue, ORGANPA_ANNOUNCER_LINE_FIRST);
      expected.push_back(line[0]);
    }
    OrganPA_AnnounceBatter(Batter(&visitors_, 2, 7, "12"));
    if (c.umpireBetween) OrganPA_CallStrike(1);
    // Ages the waiting lead-in at a stroke, with no updates run, while the announcer's line still
    // plays.
    if (c.waitBeforeLeadIn >= 0.0f) Main_GetFrameTiming()->lastStepTime += c.waitBeforeLeadIn;
    // The announcer's line was already taken out of the log above, so it is put back in front of
    // what is heard from now on.
    std::vector<Heard> heard = expected.size() > c.heard.size() ? std::vector<Heard>{expected.back()} : std::vector<Heard>{};
    // Runs until the queue is empty and the announcer's and umpire's voices are idle. The log is
    // emptied after each update, and once more after the loop.
    for (int i = 0; i < 2000 && (S().queued > 0 || Voice_IsPlaying(S().voices[0]) ||
                                 Voice_IsPlaying(S().voices[2]));
         ++i) {
      Audio_Update(AUDIO_STEP_SECONDS);
      for (const Heard& h : Started()) heard.push_back(h);
    }
    for (const Heard& h : Started()) heard.push_back(h);
    Main_GetFrameTiming()->lastStepTime = 100.0f;
    std::vector<Heard> first;
    // Only voices 1 and 3 are compared; cues on the other voices play no part in this rule.
    for (const Heard& h : heard)
      if (h.voice == 1 || h.voice == 3) first.push_back(h);
    // The lead-in and the umpire start at once.
    EXPECT_EQ(first.size(), expected.size()) << c.what;
    for (const Heard& h : expected)
      EXPECT_NE(std::find(first.begin(), first.end(), h), first.end()) << c.what << ": cue " << h.cue;
  }
}

// Hidden names turn the spoken name into the uniform number, here "42" as the first number cue
// plus 42. One out in the bottom half selects the next-batter line where the game's first at-bat
// would get the lead-off one.
TEST_F(OrganTest, AHomeBatterWithoutANameIsAnnouncedByHisNumber) {
  gGame.half = 1;
  gGame.outs = 1;
  SeasonFixture fictional;
  fictional.Setting(13, 1);  // the season hides names
  fictional.Attach();
  OrganPA_AnnounceBatter(Batter(&home_, 1, 5, "42"));
  // The season can go before the queue plays, because the choice between name and number was made
  // when the batter was announced.
  Season_Detach();
  // The lead-in and the jingle start at once and are read here. The number waits for the lead-in,
  // so it shows up only after the drain.
  std::vector<Heard> heard = Started();
  Drain();
  for (const Heard& h : Started()) heard.push_back(h);
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0], (Heard{1, ORGANPA_NEXT_BATTER_FIRST})) << "one out: the next-batter line";
  EXPECT_EQ(heard[1].voice, 4) << "the home team bats: a jingle";
  EXPECT_GE(heard[1].cue, 9943);
  EXPECT_LE(heard[1].cue, 9961);
  EXPECT_EQ(heard[2], (Heard{1, ORGANPA_NUMBER_FIRST + 42}));
}

// Outside a franchise the greeting follows the night setting, in a franchise the hour of the
// season's game. Two franchise cases set the night flag against the hour to show that it is
// ignored: 19:05 with the flag off still gets the evening cues, and 10:20 with it on the morning
// ones.
TEST_F(OrganTest, TheGreetingFollowsTheFirstPitchByTheGamesTime) {
  struct Case {
    const char* what;
    u8 gameMode;
    i32 night;
    i16 localTime;  // -1: no season date
    i32 low, high;  // the cue played, 0 none
  };
  const Case cases[] = {
      {"a day exhibition", 0, 0, -1, 4295, 4302},
      {"a night exhibition", 0, 1, -1, 4326, 4333},
      {"a franchise game at 19:05", 5, 0, 1905, 4346, 4348},
      {"a franchise game at 10:20", 5, 1, 1020, 4340, 4342},
      {"a franchise game at 8:30, before every range", 5, 0, 830, 0, 0},
      {"a franchise game without a date", 5, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    Reload();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.gameMode;
    Pregame_GetSettings()[PREGAME_OFFSET_CONDITIONS] = static_cast<u8>(c.night);
    // The season's selected game at an Eastern park (no team table: no
    // zone to move to); without one the date is today at time 0.
    SeasonFixture season;
    // The time is written as hour x 100 + minutes, so 1905 is 19:05. The game is selected before
    // the season is attached.
    if (c.localTime >= 0) season.Select(season.Game(5, 12, c.localTime, 1, 2));
    if (c.gameMode == 5)
      season.Attach();
    else
      Season_Detach();
    // A count of no balls and no strikes means that no pitch has been thrown, so the first call
    // below must stay silent. One strike then lets the greeting through.
    gGame.balls = gGame.strikes = 0;
    OrganPA_OnPitchStart();  // before the first pitch: nothing
    EXPECT_TRUE(Started().empty()) << c.what;
    gGame.strikes = 1;
    OrganPA_OnPitchStart();
    const std::vector<Heard> heard = Started();
    if (c.low == 0) {
      EXPECT_TRUE(heard.empty()) << c.what;
      // A greeting that found no matching time isn't marked as done, so a later pitch may still
      // try again.
      EXPECT_EQ(S().greetingDone, 0) << c.what << ": still pending";
    } else {
      ASSERT_EQ(heard.size(), 1u) << c.what;
      EXPECT_EQ(heard[0].voice, 1) << c.what;
      EXPECT_GE(heard[0].cue, c.low) << c.what;
      EXPECT_LE(heard[0].cue, c.high) << c.what;
      EXPECT_EQ(S().greetingDone, 1) << c.what;
      Drain();
      Started();
      OrganPA_OnPitchStart();
      EXPECT_TRUE(Started().empty()) << c.what << ": once a game";
    }
    Drain();
    Season_Detach();
  }
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
}

// Each list moves on by one cue per call. The two-cue strike lists begin with their second cue and
// come back to it on the third call, while the longer lists here begin with their first. Ball one
// has no cue at all.
TEST_F(OrganTest, TheUmpiresListsGoInTurn) {
  struct Case {
    const char* what;
    std::function<void()> call;
    i32 strikes, contact;
    std::vector<i32> cues;  // of three calls in a row
  };
  const Case cases[] = {
      {"strike one", [] { OrganPA_CallStrike(1); }, 0, 0, {4636, 4635, 4636}},
      {"strike three", [] { OrganPA_CallStrike(3); }, 0, 0, {4678, 4677, 4678}},
      {"ball one", [] { OrganPA_CallBall(1); }, 0, 0, {}},
      {"ball four", [] { OrganPA_CallBall(4); }, 0, 0, {4730, 4731, 4732}},
      {"a foul", [] { OrganPA_CallFoul(); }, 1, 0, {4782, 4783, 4784}},
      {"a foul with three strikes and no contact is an out", [] { OrganPA_CallFoul(); }, 3, 0, {4733, 4734, 4735}},
      {"a foul with three strikes after contact", [] { OrganPA_CallFoul(); }, 3, 2, {4782, 4783, 4784}},
      {"safe", [] { OrganPA_PlayRotatingCue(); }, 0, 0, {4754, 4755, 4756}},
  };
  for (const Case& c : cases) {
    // A fresh organ puts every list back to its start, so the cases don't depend on one another.
    Reload();
    gGame.strikes = c.strikes;
    Comment_NoteContact(static_cast<u32>(c.contact), 0);
    std::vector<i32> cues;
    for (int i = 0; i < 3; ++i) {
      c.call();
      // Checked before the drain, straight after the call. A call without a cue must leave the tag
      // at the 0 it has after a reload.
      EXPECT_EQ(S().lastTag, c.cues.empty() ? 0 : ORGANPA_TAG_UMPIRE) << c.what;
      Drain();
      for (const Heard& h : Started()) {
        EXPECT_EQ(h.voice, 3) << c.what;
        cues.push_back(h.cue);
      }
    }
    EXPECT_EQ(cues, c.cues) << c.what;
  }
  gGame.strikes = 0;
}

TEST_F(OrganTest, ChantsAndTheAmbientOrgan) {
  // No inning chant in the top of the seventh, whatever the draw.
  gGame.inning = 7;
  // The half is still 0, the top of the inning, from SetUp. Twenty tries make a pass by a lucky
  // draw unlikely.
  for (int i = 0; i < 20; ++i) OrganPA_MaybeInningChant();
  EXPECT_TRUE(Started().empty());
  gGame.half = 1;
  i32 chants = 0;
  // In the bottom half the chant is up to a random draw, so the count must lie between 1 and 19.
  // Draining after each try frees the voice for the next one.
  for (int i = 0; i < 20; ++i) {
    OrganPA_MaybeInningChant();
    Drain();
    for (const Heard& h : Started()) {
      EXPECT_EQ(h.voice, 5);
      EXPECT_NE(std::find(kOrganPAInningChants, kOrganPAInningChants + ORGANPA_INNING_CHANTS, h.cue),
                kOrganPAInningChants + ORGANPA_INNING_CHANTS);
      ++chants;
    }
  }
  EXPECT_GT(chants, 0);
  EXPECT_LT(chants, 20);
  // The ambient organ: after 60 s of game clock, in a settled play state.
  struct Case {
    f32 clock;
    u8 state;
    f32 inState;
    bool plays;
  };
  // Traced in order: 60.0 isn't yet past the minute, 12 isn't a settled state, and 0.4 s in the
  // state is too short. The cue at 61.0 plays and starts a new wait, so 100.0, only 39 s later, is
  // silent and 121.5, 60.5 s later, plays.
  for (const Case& c : {Case{60.0f, 9, 1.0f, false}, Case{61.0f, 12, 1.0f, false}, Case{61.0f, 10, 0.4f, false},
                        Case{61.0f, 11, 0.6f, true}, Case{100.0f, 9, 1.0f, false}, Case{121.5f, 9, 1.0f, true}}) {
    gGame.clock = c.clock;
    gGame.playState = c.state;
    gGame.timeInState = c.inState;
    // No organ function is called here, because the ambient cue is started from within the audio
    // update itself.
    Updates(1);
    const std::vector<Heard> heard = Started();
    ASSERT_EQ(heard.size(), c.plays ? 1u : 0u) << "clock " << c.clock;
    if (c.plays) {
      EXPECT_EQ(heard[0].voice, 2);
      EXPECT_GE(heard[0].cue, ORGANPA_AMBIENT_FIRST);
      EXPECT_LT(heard[0].cue, ORGANPA_AMBIENT_FIRST + ORGANPA_AMBIENT_COUNT);
    }
    // The game clock stands still while draining, so the cue that played isn't followed by
    // another.
    Drain();
  }
  gGame.playState = 0;
}

// While the fade runs it alone sets the level, and OrganPA_SetLevel has no effect until the clip
// has ended. The level is compared with the one read at the start of the fade, so the test doesn't
// depend on the default.
TEST_F(OrganTest, TheChantVoiceFadesOnePercentAnUpdateAndKeepsItsLevelMeanwhile) {
  gGame.half = 1;
  OrganPA_PlaySceneChant();
  ASSERT_EQ(Voice_IsPlaying(S().voices[4]), 1);
  EXPECT_EQ(OrganPA_MaybeHomeChant(), 0) << "no out, nobody on: no chant, but the fade starts";
  ASSERT_EQ(S().fading, 1);
  const f32 start = OrganPA_GetLevel(5);
  Updates(1);
  EXPECT_FLOAT_EQ(OrganPA_GetLevel(5), start * 0.99f);
  OrganPA_SetLevel(5, 0.7f);
  EXPECT_FLOAT_EQ(OrganPA_GetLevel(5), start * 0.99f) << "ignored while fading";
  Drain();
  // One more update after the voice falls idle lets the organ notice the end and clear the fading
  // flag.
  Updates(1);
  EXPECT_EQ(S().fading, 0) << "the fade ends with the clip";
  OrganPA_SetLevel(5, 0.7f);
  EXPECT_FLOAT_EQ(OrganPA_GetLevel(5), 0.7f);
}

// Goes back into the game with only the speech file on the disc. Without the archive there is no
// clip table, so a cue has no length: the voices still exist and the position command is still
// sent, but with offset 0 and length 0.
TEST_F(OrganTest, AMissingArchiveLeavesTheOrganSilentWithItsVoices) {
  Audio_LeaveGame();
  TestDisc_Unmount();
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/ORGANPA.BIN", Disc().speech}}));
  Audio_InitGameAudio();
  Audio_EnterGame();
  for (Voice* v : S().voices) EXPECT_NE(v, nullptr);
  OrganPA_PlayCue(0, 4733, ORGANPA_TAG_UMPIRE);
  EXPECT_EQ(Matching("41 ").back(), "41 " + std::to_string(Voice_GetSlot(S().voices[2])) + " 0 0");
}

}  // namespace
