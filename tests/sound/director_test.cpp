// The audio listener list and the director: order by priority, a full
// list, clearing at the play's end and at the return to the shell, claims
// that keep the routing from running, and listeners that leave during a
// dispatch.
#include <functional>

#include "commentary/comment_state.h"
#include "commentary/selectors.h"
#include "league/gstats.h"
#include "game/gameblock.h"
#include "sound/audio_listener.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundSystemTest;

// Checks the listener list and the director by writing down what reaches the listeners and
// comparing that with an expected sequence. Probes append each handle, attach and reset to this
// shared log, so the order across several probes can be compared as one list. Most tests post an
// event and the director offers it to the list; whether its own routing ran as well is read from
// what the commentary noted, such as gLastCalledPitch. The log lives as long as the program, so
// tests clear it just before the step they examine.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Probe final : public AudioEventListener {
 public:
  Probe(const char* tag, i32 prio) : AudioEventListener(tag), tag_(tag), prio_(prio) {}
  // Logs first, then runs the hook, so anything the hook removes appears after this probe's own
  // entry. A code other than claimCode hands back the result it was given, which leaves an earlier
  // listener's answer in place.
  AudioEventResult handle(AudioListenerList* list, const EventMessage* m, AudioEventResult current) override {
    Calls().push_back(std::string("handle ") + tag_ + " " + std::to_string(m->code));
    if (onHandle) onHandle(list);
    if (m->code == claimCode) return AudioEventResult{AUDIO_CLAIM_LINE, {}};
    return current;
  }
  i32 priority() override { return prio_; }
  void attach(AudioListenerList*) override { Calls().push_back(std::string("attach ") + tag_); }
  void reset(AudioListenerList*) override { Calls().push_back(std::string("reset ") + tag_); }

  u8 claimCode = 0;
  std::function<void(AudioListenerList*)> onHandle;

 private:
  // Only the pointer is kept, so the text must outlive the probe; the tests pass string literals.
  const char* tag_;
  i32 prio_;
};

class DirectorTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    list_ = Audio_GetListenerList();
    Audio_ResetListenerCount(list_);
    Calls().clear();
    settings_ = GameSettings{};
    saved_ = gGame.settings;
    gGame.settings = &settings_;
    // Connects the director to the event system, so that a plain Event_Post reaches the probes in
    // the list.
    Audio_RegisterDirector();
  }
  void TearDown() override {
    // The probes are locals of the test body and already destroyed here, so entries still pointing
    // at them must be dropped.
    Audio_ResetListenerCount(list_);
    gGame.settings = saved_;
    SoundSystemTest::TearDown();
  }
  std::vector<std::string> Tags() const {
    std::vector<std::string> out;
    for (u32 i = 0; i < list_->count; ++i) out.emplace_back(list_->entries[i]->name());
    return out;
  }
  // Whether the routing ran for the event: the call its chain always
  // makes (the duel's strike); the strike and ball calls note the called
  // pitch in the commentary's state, the play-over line the play's kind.
  static int Routed(const char* call) {
    int n = 0;
    for (int i = 0; i < StandIn_GetCallCount(); ++i) n += std::string(StandIn_GetCall(i)->name) == call;
    return n;
  }

  AudioListenerList* list_ = nullptr;
  GameSettings settings_{};
  GameSettings* saved_ = nullptr;
};

TEST_F(DirectorTest, PrioritiesOrderTheListAndEqualOnesKeepTheOrderOfAdding) {
  Probe a("5a", 5), b("9", 9), c("5b", 5), d("7", 7);
  // Added as 5, 9, 5, 7 and listed from high to low. 5b goes behind 5a because an equal priority
  // does not overtake.
  for (Probe* p : {&a, &b, &c, &d}) ASSERT_EQ(Audio_AddListener(list_, p), 1);
  EXPECT_EQ(Tags(), (std::vector<std::string>{"9", "7", "5a", "5b"}));
  Calls().clear();
  EXPECT_EQ(Audio_AddListener(list_, &a), 1) << "re-adding";
  EXPECT_EQ(Tags(), (std::vector<std::string>{"9", "7", "5a", "5b"})) << "nothing moves";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"attach 5a"})) << "attach runs again";
  EXPECT_EQ(Audio_AddListener(list_, nullptr), 0);
}

TEST_F(DirectorTest, ANinthListenerIsRefusedAndTheListIsUnchanged) {
  // The list holds pointers to the probes, so each one is allocated separately and keeps its
  // address while the vector grows.
  std::vector<std::unique_ptr<Probe>> probes;
  static const char* const kTags[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
  for (i32 i = 0; i < 8; ++i) {
    probes.push_back(std::make_unique<Probe>(kTags[i], i));
    ASSERT_EQ(Audio_AddListener(list_, probes.back().get()), 1);
  }
  const std::vector<std::string> before = Tags();
  // Priority 100 would put it at the head of the list, so its refusal shows that a full list does
  // not push out a weaker entry.
  Probe ninth("ninth", 100);
  Calls().clear();
  EXPECT_EQ(Audio_AddListener(list_, &ninth), 0);
  EXPECT_EQ(Tags(), before);
  EXPECT_TRUE(Calls().empty()) << "a refused listener is not attached";
  EXPECT_TRUE(ninth.refusalTraced);
  // Removing one that is not listed still tells it, and answers 0.
  EXPECT_EQ(Audio_RemoveListener(list_, &ninth), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reset ninth"}));
}

TEST_F(DirectorTest, PlayOverAndTheReturnToTheShellClearTheListAfterTheDispatch) {
  struct Case {
    u8 code;
    u32 newMode;
    bool clears;
  };
  const Case cases[] = {
      {EVT_APPMODE_CHANGED, 4, false},
      {EVT_APPMODE_CHANGED, 16, true},
      {EVT_PLAY_OVER, 0, true},
      {EVT_STRIKE, 16, false},
  };
  for (const Case& k : cases) {
    // The previous round's probes went out of scope with its loop body, and in the rounds that do
    // not clear the list they would still be entered.
    Audio_ResetListenerCount(list_);
    Probe a("a", 3), b("b", 2);
    Audio_AddListener(list_, &a);
    Audio_AddListener(list_, &b);
    Calls().clear();
    StandIn_ClearLog();
    // No case posts -1 as a pitch, so a change from it shows that the route ran.
    gLastCalledPitch = -1;
    // A run-scoring double: the play-over line keeps kind 6.
    const GameStats savedStats = gGameStats;
    gGameStats.hitBases = 2;
    gGameStats.runsOnPlay = 1;
    Comment_ForgetState();
    // The first argument, 5, is what a routed strike leaves in gLastCalledPitch. The second is the
    // new mode, which matters only for the mode change: the strike also carries 16 and the list
    // stays.
    Event_Post(k.code, 5, k.newMode);
    gGameStats = savedStats;
    // Both probes hear the event before any reset, which shows that the clearing follows the
    // dispatch. Probe a comes first with priority 3 against 2.
    std::vector<std::string> expected = {"handle a " + std::to_string(k.code), "handle b " + std::to_string(k.code)};
    if (k.clears) {
      expected.push_back("reset b");  // last entry first
      expected.push_back("reset a");
    }
    EXPECT_EQ(Calls(), expected) << int(k.code) << " " << k.newMode;
    EXPECT_EQ(list_->count, k.clears ? 0u : 2u) << int(k.code);
    if (k.code == EVT_STRIKE) {
      EXPECT_EQ(gLastCalledPitch, 5) << "unclaimed events are routed";
    }
    if (k.code == EVT_PLAY_OVER) {
      EXPECT_EQ(Comment_GetPlayOverKind(), 6) << "unclaimed events are routed";
    }
  }
  Comment_ForgetState();
}

TEST_F(DirectorTest, AClaimKeepsTheRouteFromRunningAndZivAzuzHasItsOwnRoute) {
  Probe claimer("claimer", 1);
  claimer.claimCode = EVT_STRIKE;
  Audio_AddListener(list_, &claimer);
  gLastCalledPitch = -1;
  Event_Post(EVT_STRIKE, 3, 1);
  EXPECT_EQ(gLastCalledPitch, -1) << "the claimed strike is not routed";
  // The same probe hears this one but claims only strikes, so the ball goes on to the route and
  // its argument 4 is noted.
  Event_Post(EVT_BALL, 4, 0);
  EXPECT_EQ(gLastCalledPitch, 4);
  const int calls = StandIn_GetCallCount();
  Event_Post(2, 0, 0);  // a code the director does not take
  EXPECT_EQ(StandIn_GetCallCount(), calls);

  // Game mode 3 selects the duel, whose route replaces the listener list as well as the game's own
  // routing.
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  Calls().clear();
  gLastCalledPitch = -1;
  // In an ordinary game this event would reach the claimer and then empty the list, so the checks
  // below cover both effects.
  Event_Post(EVT_PLAY_OVER, 0, 0);
  Event_Post(EVT_STRIKE, 0, 1);
  EXPECT_TRUE(Calls().empty()) << "the duel neither offers nor clears the list";
  EXPECT_EQ(list_->count, 1u);
  EXPECT_EQ(gLastCalledPitch, -1) << "the game's own route does not run in the duel";

  // TearDown puts the saved pointer back, so the null lasts only for this last part.
  gGame.settings = nullptr;
  StandIn_ClearLog();
  gLastCalledPitch = -1;
  Event_Post(EVT_STRIKE, 6, 1);
  EXPECT_EQ(StandIn_GetCallCount(), 0) << "nothing without a game's settings";
  EXPECT_EQ(gLastCalledPitch, -1);
}

TEST_F(DirectorTest, AListenerMayRemoveItselfAndItsSuccessorDuringADispatch) {
  Probe a("a", 4), b("b", 3), c("c", 2), d("d", 1);
  for (Probe* p : {&a, &b, &c, &d}) Audio_AddListener(list_, p);
  // Removes the running listener and the one after it, the case in which a loop with a count taken
  // at the start would run past the end of the shortened list.
  b.onHandle = [&](AudioListenerList* list) {
    Audio_RemoveListener(list, &b);
    Audio_RemoveListener(list, &c);
  };
  Calls().clear();
  const EventMessage m = {EVT_BALL, 0, 0};
  // Dispatched straight to the list, without the director, so no routing or clearing mixes with
  // the removals.
  Audio_DispatchToListeners(list_, &m, AudioEventResult{});
  // The count is read again: d moves down into b's slot, which has been
  // passed, so neither c nor d hears this event; nothing runs twice.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"handle a 26", "handle b 26", "reset b", "reset c"}));
  EXPECT_EQ(Tags(), (std::vector<std::string>{"a", "d"}));
}

TEST_F(DirectorTest, TheUnpausedStepCountFollowsTheGameStepCounter) {
  gGame.stepCounter = 100;
  // Makes step 100 the starting point, so the event posted at step 130 brings the count to 30.
  Audio_ResetEventClock();
  gGame.stepCounter = 130;
  Event_Post(EVT_BALL, 0, 0);
  EXPECT_EQ(Audio_GetUnpausedSteps(), 30);
  // While the game is paused the event at step 140 gives 0, not the 40 steps since the clock was
  // reset.
  gGame.paused = 1;
  gGame.stepCounter = 140;
  Event_Post(EVT_BALL, 0, 0);
  EXPECT_EQ(Audio_GetUnpausedSteps(), 0);
}

}  // namespace
