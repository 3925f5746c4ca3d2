// After the play: the batter's records and milestones against the records
// book, the batter-on-base scene's small lines, the play-result scene lines
// and the home-run replay, over the routing's small game with a
// tone-voiced disc; and the shipped texts of every id they choose.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "commentary/ball_in_play.h"
#include "commentary/record_lines.h"
#include "commentary/selectors.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "play/roles.h"
#include "selector_fixture.h"
#include "shipped_texts.h"
#include "sound/audio_route.h"

namespace {

constexpr const char* kAfterPlayTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 number {n}\n"
    "lines 3235 31 l{n+3235}\n"
    "lines 5555 123 l{n+5555}\n"
    "lines 5740 27 l{n+5740}\n"
    "lines 5890 123 l{n+5890}\n"
    "lines 6447 39 l{n+6447}\n"
    "lines 6912 26 l{n+6912}\n"
    "lines 9282 75 l{n+9282}\n";

using Strings = std::vector<std::string>;

// The batter's numbers live in two places: season and career totals in his PlayerRecord, reached
// through Rec(), and today's counts in line_, written through LineByte. Players and their parts
// are held in member arrays, so pointers stored in the globals stay good for the length of one
// test.
class AfterPlay : public commenttest::SelectorTest {
 public:
  void SetUp() override {
    SelectorTest::SetUp();
    // Being a function-local static, the disc is built at the first SetUp and shared by the later
    // ones.
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kAfterPlayTexts);
    MountOwnDisc(disc);
    League({101});
    // The pitch and ball-in-play notes are globals, so without these two resets a fielder, a
    // recorded play or a landing zone from the previous test would still be there to choose a
    // line.
    Comment_ResetPitchNotes();
    Comment_ResetBallInPlayNotes();
    for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
      fielders_[slot] = Make(&fielding_, slot + 1, slot);
    batter_ = Make(&batting_, 3, FIELDSLOT_BATTER);
    batter_->record = Record(101);
    batter_->index = -1;
    line_ = AddLine(0, batter_->record);
    gGame.inning = 4;
    gGame.half = 0;
    gGameStats.rbiOnPlay = 0;
    gGameStats.runsOnPlay = 0;
    SeasonFixture_Reset();
    Quiet();
  }
  // A case may have attached season_, which dies with this object, and may have left bat 0 broken,
  // so both are undone here. A bat left broken would turn a later test's ordinary fielded-by line
  // into a broken-bat one.
  void TearDown() override {
    Season_Detach();
    gGameBats[0].broken = 0;
    SelectorTest::TearDown();
  }
  std::vector<std::string> Heard() {
    // Emptying the queue after copying it means each expectation sees only the lines spoken since
    // the previous look.
    std::vector<std::string> out = Said();
    Quiet();
    return out;
  }
  // A season running (today before the regular season's last day), or
  // one whose date mark has been reached.
  void Season(bool running) {
    season_ = SeasonFixture();
    // The last day is fixed at (8, 30), so today at (4, 10) falls before it and the season is
    // running, while (9, 10) falls after it.
    season_.LastDay(8, 30).Today(running ? 4 : 9, 10);
    season_.Attach();
  }
  // A player of a side at a lineup position on a field slot, with a body,
  // a batting and a base-running part of his own.
  Player* Make(GameTeam* team, i32 position, i32 slot) {
    // Entries are handed out in turn and wrap after kMade. SetUp takes ten, nine fielders and the
    // batter, which leaves thirty for a test; one more would overwrite the pitcher, the first one
    // made. The ground-out test takes the most, eleven runners over its rows, and reaches 21.
    const size_t n = made_++ % kMade;
    Player& p = made_players_[n];
    p = Player{};
    made_bodies_[n] = CharBody{};
    made_bodies_[n].actionState = 1;
    made_runners_[n] = PlayerBaserunner{};
    made_batters_[n] = PlayerBatter{};
    p.team = team;
    p.character = &made_bodies_[n];
    p.runner = &made_runners_[n];
    p.batter = &made_batters_[n];
    p.index = -1;
    p.lineupPosition = position;
    p.fieldSlot = static_cast<i8>(slot);
    // The player is published in the global slot table as well as returned, so slot must be a
    // valid index there. A second player made for the same slot replaces the first in the table,
    // though the first object stays alive in the pool.
    gFieldSlots.slot[slot] = &p;
    return &p;
  }
  // Every watched record far out of reach (a case sets the ones it needs).
  static void NoRecordsNear() {
    // The cases compare season totals with watchA, career totals with watchC and today's counts
    // with watchE. A mark of 10000 is beyond every total used here, so a record line can come only
    // from a mark the case lowers itself.
    for (RecordWatch& w : gGameStats.watchA) w.value = 10000;
    for (RecordWatch& w : gGameStats.watchC) w.value = 10000;
    for (RecordWatch& w : gGameStats.watchE) w.value = 10000;
  }
  PlayerRecord* Rec() { return batter_->record; }
  // Counts in the game line are single bytes, so v has to fit in 0 to 255.
  void LineByte(u32 at, i32 v) { line_->b[at] = static_cast<u8>(v); }
  // One recorded play {kind, base, player}.
  static void Play(u32 kind, u32 base, Player* player = nullptr) {
    RecordedPlaysList& l = gCommentPitchNotes.recordedPlays;
    // Plays are appended, so order matters: the first one added is the one the bunt and ground-out
    // rows describe. A loop over several rows must reset the pitch notes first, or the earlier
    // rows' plays stay at the front.
    l.entries[l.count++] = RecordedPlay{kind, base, player};
  }
  // The ball in play: its kind and landing zone.
  static void BallInPlay(u32 kind, u8 zone = 20) {
    gCommentPitchNotes.ballInPlayNote = 1;
    gBallInPlayNotes.kind = kind;
    gBallInPlayNotes.landingZone = zone;
    // A heading of 45 is fair, while 95 counts as foul and silences the scene. A case that wants
    // another heading must therefore set it after calling this.
    gBallInPlayNotes.landingHeading = 45.0f;
  }
  // The runners at the pitch start, bit n - 1 for base n.
  void RunnersAtStart(u32 mask) {
    // Mask 3, for example, puts runners on first and second and leaves the third entry null. Each
    // runner starts on his own base; a row that wants him to have moved changes baseOn afterwards.
    for (i32 b = 0; b < 3; ++b) {
      Player* p = nullptr;
      if (mask & (1u << b)) {
        p = Make(&batting_, 7 + b, FIELDSLOT_RUNNER_FIRST + b);
        p->runner->baseOn = static_cast<u8>(b + 1);
      }
      gCommentPitchNotes.runnersAtStart[b] = p;
    }
  }
  static constexpr size_t kMade = 40;
  Player made_players_[kMade] = {};
  CharBody made_bodies_[kMade] = {};
  PlayerBaserunner made_runners_[kMade] = {};
  PlayerBatter made_batters_[kMade] = {};
  size_t made_ = 0;
  SeasonFixture season_;
  Player* fielders_[9] = {};
  Player* batter_ = nullptr;
  GamePlayerLine* line_ = nullptr;
};

// ---- Records and milestones ----

TEST_F(AfterPlay, OutsideASeasonOnlyTheGameSectionsGiveARecordLine) {
  struct Case {
    const char* what;
    i32 kind, steals, walks, strikeouts, rbi;
    std::function<void(AfterPlay*)> set;
    i32 inSeason, outside;
  };
  // The last two columns are the id expected in a running season and the id expected otherwise, -1
  // meaning no line. Today's counts give the same line in both, as with seven hits against a
  // record of nine, 9282. Season and career totals count only in a season: 67 doubles against 67
  // give 9294 there and -1 elsewhere.
  const Case cases[] = {
      {"game hits: seven of a record nine", 1, 0, 0, 0, 0,
       [](AfterPlay* t) { t->LineByte(GPL_HITS, 7), gGameStats.watchE[4].value = 9; }, 9282, 9282},
      {"season hits: two hundred fifty", 1, 0, 0, 0, 0, [](AfterPlay* t) { PR_SetI16(t->Rec(), PR_HITS, 250); },
       9300, -1},
      {"game runs batted in: eleven of thirteen", 0, 0, 0, 0, 2,
       [](AfterPlay* t) { t->LineByte(GPL_RBI, 11), gGameStats.watchE[12].value = 13; }, 9287, 9287},
      {"season doubles: tying sixty-seven", 6, 0, 0, 0, 0,
       [](AfterPlay* t) { PR_SetI16(t->Rec(), PR_DOUBLES, 67), gGameStats.watchA[1].value = 67; }, 9294, -1},
      {"season triples past the record", 9, 0, 0, 0, 0,
       [](AfterPlay* t) { PR_SetI8(t->Rec(), PR_TRIPLES, 30), gGameStats.watchA[2].value = 26; }, 9299, -1},
      {"game steals: tying six", 0, 1, 0, 0, 0,
       [](AfterPlay* t) { t->LineByte(GPL_STOLEN_BASES, 6), gGameStats.watchE[14].value = 6; }, 9291, 9291},
      {"season steals: a hundred", 0, 1, 0, 0, 0, [](AfterPlay* t) { PR_SetI16(t->Rec(), PR_STOLEN_BASES, 100); },
       9310, -1},
      {"career walks past the record", 0, 0, 1, 0, 0,
       [](AfterPlay* t) { PR_SetI16(t->Rec(), PR_ARCH_WALKS, 900), gGameStats.watchC[9].value = 800; }, 9350, -1},
      {"season strikeouts: two hundred", 0, 0, 0, 1, 0, [](AfterPlay* t) { PR_SetI16(t->Rec(), PR_STRIKEOUTS, 200); },
       9316, -1},
      {"nothing due", 1, 1, 1, 1, 0, nullptr, -1, -1},
  };
  for (const Case& c : cases) {
    for (i32 where = 0; where < 3; ++where) {  // a running season; none; one past its date mark
      NoRecordsNear();
      *line_ = GamePlayerLine{};
      // Clearing the line also wiped the reference saying whose line it is. It is written back so
      // that the counts set below still belong to the batter.
      WriteLE32(line_->b + GPL_PLAYER, GStats_PlayerRef(Rec()));
      for (u32 at : {PR_HITS, PR_DOUBLES, PR_STOLEN_BASES, PR_STRIKEOUTS, PR_ARCH_WALKS}) PR_SetI16(Rec(), at, 0);
      PR_SetI8(Rec(), PR_TRIPLES, 0);
      // The season attached by the previous pass is dropped here, which is what makes the middle
      // pass one with no season at all.
      Season_Detach();
      NotePlayOverKind(c.kind);
      gGameStats.rbiOnPlay = c.rbi;
      // The "nothing due" row has no setter, and calling an empty std::function would throw.
      if (c.set) c.set(this);
      if (where == 0) Season(true);
      if (where == 2) Season(false);
      EXPECT_EQ(Comment_GetBatterRecordLine(c.steals, c.walks, c.strikeouts), where == 0 ? c.inSeason : c.outside)
          << c.what << " (" << (where == 0 ? "in a season" : where == 1 ? "no season" : "past the date mark") << ")";
      EXPECT_EQ(Heard(), Strings{}) << c.what << ": it plays nothing";
    }
  }
}

TEST_F(AfterPlay, ARecordAlreadyBrokenTurnsTheNearRecordLinesOff) {
  NoRecordsNear();
  Season(true);
  NotePlayOverKind(6);
  PR_SetI16(Rec(), PR_DOUBLES, 67);
  gGameStats.watchC[1].value = 10000;
  struct Case {
    i32 seasonMark;
    i32 id;
  };
  // 67 doubles: the record of 67 tied; a record of 60 already passed; a
  // record of 80 still far off.
  for (const Case& c : {Case{67, 9294}, Case{60, 9296}, Case{80, -1}}) {
    gGameStats.watchA[1].value = c.seasonMark;
    EXPECT_EQ(Comment_GetBatterRecordLine(0, 0, 0), c.id) << c.seasonMark;
  }
  // Eleven runs batted in today: near the record of 13, past one of 10.
  NotePlayOverKind(0);
  gGameStats.rbiOnPlay = 1;
  LineByte(GPL_RBI, 11);
  // Season and career marks for runs batted in are held out of reach, so the two answers below
  // differ only through the game mark in watchE[12].
  gGameStats.watchA[10].value = 10000;
  gGameStats.watchC[10].value = 10000;
  gGameStats.watchE[12].value = 13;
  EXPECT_EQ(Comment_GetBatterRecordLine(0, 0, 0), 9287);
  gGameStats.watchE[12].value = 10;
  EXPECT_EQ(Comment_GetBatterRecordLine(0, 0, 0), 9289);
}

TEST_F(AfterPlay, CareerHomeRunsMeetTheMilestonesThenTheRecord) {
  NoRecordsNear();
  Season(true);
  NotePlayOverKind(13);
  gGameStats.watchA[4].value = 10000;
  struct Case {
    i32 career, careerMark, id;
  };
  const Case cases[] = {
      {1, 755, 9327},   {714, 755, 9344}, {715, 755, -1},   {715, 714, 9349},
      {755, 755, 9345}, {756, 755, 9346}, {1000, 755, 9348}, {1000, 999, 9348},
  };
  for (const Case& c : cases) {
    PR_SetI16(Rec(), PR_ARCH_HR_OR_CG, c.career);
    gGameStats.watchC[3].value = c.careerMark;
    EXPECT_EQ(Comment_GetBatterRecordLine(0, 0, 0), c.id) << c.career << " against " << c.careerMark;
  }
  NotePlayOverKind(12);  // a triple: no home-run section
  // With a home run this same total gave 9344, so the -1 below comes from the kind of play alone.
  PR_SetI16(Rec(), PR_ARCH_HR_OR_CG, 714);
  EXPECT_EQ(Comment_GetBatterRecordLine(0, 0, 0), -1);
}

// ---- The batter-on-base scene's small lines ----

TEST_F(AfterPlay, ThePlayKindLineNamesTheHitAndItsRuns) {
  struct Case {
    i8 kind;
    i32 flag;
    Strings heard;
  };
  // The first three rows speak and the rest are silent. The last repeats kind 2 with the flag set,
  // showing that the flag alone suppresses a line that would otherwise be spoken.
  const Case cases[] = {
      {2, 0, {"L3235"}}, {5, 0, {"L3244"}}, {12, 0, {"L3265"}}, {13, 0, {}}, {1, 0, {}}, {0, 0, {}}, {2, 1, {}},
  };
  for (const Case& c : cases) {
    gCommentPitchNotes.batterRunnerLineFlag = c.flag;
    EXPECT_EQ(CommentSel_PlayKindLine(c.kind), c.heard.empty() ? 0 : 1) << int(c.kind);
    EXPECT_EQ(Heard(), c.heard) << int(c.kind) << " flag " << c.flag;
  }
}

TEST_F(AfterPlay, TheZoneLineWeighsThePitchedCellAndNamesItAsTheBatterSeesIt) {
  struct Case {
    const char* what;
    i32 cell, rating, left, pitch;
    u32 landing;
    Strings heard;
  };
  // The limits are not symmetrical: a rating of 1 is already hot, but cold needs -2. Cell 12
  // speaks with no rating set, its line being picked by the pitch.
  const Case cases[] = {
      {"hot up and away from a right-hander", 6, 2, 0, 0, 40, {"L5750"}},
      {"the same rating, a left-hander: the other side's line", 6, 2, 1, 0, 40, {"L5752"}},
      {"a rating of 1 is hot too", 6, 1, 0, 0, 40, {"L5750"}},
      {"cold", 6, -2, 0, 0, 40, {"L5759"}},
      {"-1 is not cold enough", 6, -1, 0, 0, 40, {}},
      {"the heart of the plate: by the pitch", 12, 0, 0, 2, 40, {"L5742"}},
      {"a landing short of zone 30", 6, 2, 0, 0, 20, {}},
      {"outside the inner cells", 0, 2, 0, 0, 40, {}},
  };
  for (const Case& c : cases) {
    // Cell 6 takes its rating from the first zone byte. Clearing it on every pass keeps one row's
    // rating from reaching the next.
    PR_SetI8(Rec(), PR_HIT_ZONES, 0);
    if (c.cell == 6) PR_SetI8(Rec(), PR_HIT_ZONES, c.rating);
    gGame.pitchCallCode = static_cast<u8>(c.cell);
    batter_->batter->batsLeftNow = c.left;
    Audio_GetRoutingState()->pitchA = static_cast<u32>(c.pitch);
    // This line reads its landing zone from the routing state, not from the ball-in-play notes, so
    // the BallInPlay helper would have no effect here.
    Audio_GetRoutingState()->contactB = c.landing;
    EXPECT_EQ(CommentSel_BatterZoneLine(), c.heard.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

TEST_F(AfterPlay, TheZoneHeatFollowsTheRatingHeldToTwo) {
  // The rating is held to the range -2 to 2 and then halved: -5 becomes -2 and gives -1.0, while 1
  // gives 0.5. Halves are exact in floating point, so plain equality is enough.
  const i32 ratings[] = {-5, -2, -1, 0, 1, 2, 7};
  const f32 heats[] = {-1.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.0f};
  for (size_t i = 0; i < 7; ++i) {
    PR_SetI8(Rec(), PR_HIT_ZONES + 4, ratings[i]);
    EXPECT_EQ(StatsDB_GetBatterZoneHeat(0, Rec(), 4), heats[i]) << ratings[i];
  }
  // The nine cells are numbered 0 to 8, so 9 is the first one out of range; it and a null record
  // both read as neutral.
  EXPECT_EQ(StatsDB_GetBatterZoneHeat(0, Rec(), 9), 0.0f);
  EXPECT_EQ(StatsDB_GetBatterZoneHeat(0, nullptr, 4), 0.0f);
}

TEST_F(AfterPlay, TheZoneSetsHoldTheirLandingZones) {
  using Test = i32 (*)();
  struct Case {
    Test test;
    std::vector<u32> zones;
  };
  const Case cases[] = {
      {Comment_LandedInZoneSetA, {38}},         {Comment_LandedInZoneSetB, {46, 54}},
      {Comment_LandedInZoneSetC, {45}},         {Comment_LandedInZoneSetD, {53, 61}},
      {Comment_LandedInZoneSetE, {40, 48}},     {Comment_LandedInZoneSetF, {56, 62}},
      {Comment_LandedInZoneSetG, {41, 42, 49, 50}}, {Comment_LandedInZoneSetH, {43, 51}},
      {Comment_LandedInZoneSetI, {59, 65}},     {Comment_LandedInZoneSetJ, {57, 58, 63, 64}},
  };
  // Every zone from 0 to 99 is tried against every set, so a zone wrongly included fails just as a
  // missing one does. The letter in the message comes from the row number, so the rows must stay
  // in order from A to J.
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (u32 zone = 0; zone < 100; ++zone) {
      Audio_GetRoutingState()->contactB = zone;
      const bool in = std::find(cases[i].zones.begin(), cases[i].zones.end(), zone) != cases[i].zones.end();
      EXPECT_EQ(cases[i].test(), in ? 1 : 0) << "set " << char('A' + i) << " zone " << zone;
    }
  }
}

// ---- Play-result scenes ----

TEST_F(AfterPlay, ARunScoredOnTheOnePlayGetsOnlyTheRunScoringLine) {
  // One out recorded, one run in: the ground ball names its fielder.
  BallInPlay(5);
  gCommentPitchNotes.firstFielder = fielders_[FIELDSLOT_SHORTSTOP];
  Play(1, 1, batter_);
  // The recorded out and this run stay in place for all the calls below; only the ball's kind, the
  // first fielder and the bases change between them.
  Runs(0, 4, 1);
  CommentSel_PlayResultScene(30);
  EXPECT_EQ(Heard(), Strings{"L6009"});
  // A bunt the same way says nothing: no bunt line follows.
  BallInPlay(0);
  CommentSel_PlayResultScene(30);
  EXPECT_EQ(Heard(), Strings{});
  // The pitcher's line waits while the bases are still loaded.
  BallInPlay(5);
  gCommentPitchNotes.firstFielder = fielders_[FIELDSLOT_PITCHER];
  Bases(7);
  CommentSel_PlayResultScene(30);
  EXPECT_EQ(Heard(), Strings{});
  Bases(0);
  CommentSel_PlayResultScene(30);
  EXPECT_EQ(Heard(), Strings{"L6011"});
}

TEST_F(AfterPlay, WithoutAFirstFielderTheFieldedByAndGroundOutLinesSayNothing) {
  BallInPlay(3, 40);
  CommentSel_FieldedByLine();
  BallInPlay(5);
  Play(1, 1, batter_);
  CommentSel_GroundOutLine();
  EXPECT_EQ(Heard(), Strings{});
  // Naming a fielder is enough to make the line speak for the same fly to zone 40, so the silence
  // above came from the missing fielder.
  gCommentPitchNotes.firstFielder = fielders_[FIELDSLOT_LEFT_FIELD];
  BallInPlay(3, 40);
  CommentSel_FieldedByLine();
  EXPECT_EQ(Heard(), Strings{"L5906"});
}

TEST_F(AfterPlay, TheFieldedByLineGoesByFielderKindAndZone) {
  struct Case {
    const char* what;
    i32 slot;
    u32 kind;
    u8 zone;
    i32 broken, breakKind;
    Strings heard;
  };
  // The second baseman's two soft liners differ only in zone: 27 gives L5941 and 30 gives nothing.
  // In the last row the bat is broken but the shortstop still gets L5897, the same line as in the
  // first row.
  const Case cases[] = {
      {"a fly to the shortstop", FIELDSLOT_SHORTSTOP, 3, 20, 0, 0, {"L5897"}},
      {"a soft liner the second baseman reaches", FIELDSLOT_SECOND_BASE, 6, 27, 0, 0, {"L5941"}},
      {"one he does not", FIELDSLOT_SECOND_BASE, 6, 30, 0, 0, {}},
      {"a fly to the catcher behind the plate", FIELDSLOT_CATCHER, 4, 8, 0, 0, {"L5945"}},
      {"a pop to the pitcher away from the mound", FIELDSLOT_PITCHER, 3, 20, 0, 0, {}},
      {"a fly to deep right", FIELDSLOT_RIGHT_FIELD, 4, 86, 0, 0, {"L5926"}},
      {"a soft liner to center", FIELDSLOT_CENTER_FIELD, 6, 57, 0, 0, {"L5934"}},
      {"broken bat, to right", FIELDSLOT_RIGHT_FIELD, 3, 50, 1, 3, {"L6913"}},
      {"broken bat, a high fly to the shortstop", FIELDSLOT_SHORTSTOP, 4, 20, 1, 4, {"L6923"}},
      {"broken bat, a fly: the fielder's own line", FIELDSLOT_SHORTSTOP, 3, 20, 1, 2, {"L5897"}},
  };
  for (const Case& c : cases) {
    gCommentPitchNotes.firstFielder = fielders_[c.slot];
    BallInPlay(c.kind, c.zone);
    // Both bat fields are written for every row, so an unbroken row placed after a broken one
    // would still start from a whole bat.
    gGameBats[0].broken = static_cast<u8>(c.broken);
    gGameBats[0].breakKind = static_cast<i8>(c.breakKind);
    CommentSel_FieldedByLine();
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

// The situation line the scene asks first speaks only after a bunt, so a
// ground ball goes on to its fielded-by line.
TEST_F(AfterPlay, TheSceneAsksThePlayOverSituationLineFirst) {
  BallInPlay(5);
  gCommentPitchNotes.firstFielder = fielders_[FIELDSLOT_SECOND_BASE];
  Play(1, 1, batter_);
  // An out at first is recorded as well, yet the broken bat decides the line.
  gGameBats[0].broken = 1;
  gGameBats[0].breakKind = 3;
  CommentSel_PlayResultScene(20);
  EXPECT_EQ(Heard(), Strings{"L6916"}) << "a broken bat on a ground ball to second";
}

TEST_F(AfterPlay, GroundOutsNameTheLeadRunnerOrHowTheRunnersMoved) {
  struct Case {
    const char* what;
    i32 slot;
    u32 startMask;
    i32 leadOut;        // the first play is the lead runner's out
    u32 base;
    u8 first, second;   // where the runners from first and second stand now
    i32 outs;
    Strings heard;
  };
  // The number of outs can decide alone. The second baseman's out that moves a runner from second
  // to third gives L5955 with two out and nothing with none out.
  const Case cases[] = {
      {"the lead runner at third", FIELDSLOT_THIRD_BASE, 3, 1, 3, 2, 0, 1, {"L5980"}},
      {"the lead runner at home", FIELDSLOT_PITCHER, 4, 1, 4, 0, 0, 0, {"L5987"}},
      {"with two out the lead runner is not the story", FIELDSLOT_SHORTSTOP, 1, 1, 2, 0, 0, 2, {}},
      {"out at first, both moved up", FIELDSLOT_SHORTSTOP, 3, 0, 1, 2, 3, 1, {"L5961"}},
      {"out at first, the runner to second", FIELDSLOT_FIRST_BASE, 1, 0, 1, 2, 0, 1, {"L5947"}},
      {"the second baseman, second to third with two out", FIELDSLOT_SECOND_BASE, 2, 0, 1, 0, 3, 2, {"L5955"}},
      {"the second baseman, second to third, none out", FIELDSLOT_SECOND_BASE, 2, 0, 1, 0, 3, 0, {}},
      {"the out at second, a runner on to third", FIELDSLOT_SHORTSTOP, 3, 0, 2, 0, 3, 1, {"L5967"}},
  };
  for (const Case& c : cases) {
    // The reset has to come first. It empties the recorded plays of the previous row and also
    // clears the starting runners, first fielder and ball-in-play note, which are filled in again
    // below.
    Comment_ResetPitchNotes();
    RunnersAtStart(c.startMask);
    Player* first = gCommentPitchNotes.runnersAtStart[0];
    Player* second = gCommentPitchNotes.runnersAtStart[1];
    // The runners were just placed on their starting bases; this moves them to where the play left
    // them. For "both moved up" the man from first goes to 2 and the man from second to 3, giving
    // L5961.
    if (first) first->runner->baseOn = c.first;
    if (second) second->runner->baseOn = c.second;
    // In rows without a lead-runner out the play is charged to the batter, even when the out is at
    // second, so the player put out is not the lead runner.
    Player* out = c.leadOut ? Comment_LeadRunnerAtPitchStart() : batter_;
    if (c.leadOut) out->runner->out = 1;
    gGame.outs = c.outs;
    gCommentPitchNotes.firstFielder = fielders_[c.slot];
    BallInPlay(5);
    Play(1, c.base, out);
    CommentSel_GroundOutLine();
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

TEST_F(AfterPlay, BuntsAreToldByTheirPlaysOutsAndRunners) {
  struct Case {
    const char* what;
    u32 startMask;
    u32 base;   // the first play's base; 0 the ball fielded
    i32 plays, outs;
    u32 stealBase;
    Strings heard;
  };
  const Case cases[] = {
      {"fielded with a runner on, one out", 1, 0, 1, 1, 0, {"L6480"}},
      {"fielded, bases empty, two out", 0, 0, 1, 2, 0, {"L6485"}},
      {"the lead runner at second", 1, 2, 1, 1, 0, {"L6464"}},
      {"out at first ends the inning", 1, 1, 1, 3, 0, {"L6471"}},
      {"a double play ends it", 1, 1, 2, 3, 0, {"L6476"}},
      {"three plays", 3, 2, 3, 3, 0, {"L6477"}},
      {"out at home", 4, 4, 1, 1, 0, {"L6478"}},
      {"out at home on a steal of home", 4, 4, 1, 1, 4, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    RunnersAtStart(c.startMask);
    // Only the first play follows the row: base 0 makes it a ball fielded (kind 0), any other base
    // an out there (kind 1). Later plays are outs at first, so "three plays" becomes outs at
    // second, first and first.
    for (i32 p = 0; p < c.plays; ++p) Play(p == 0 && c.base == 0 ? 0 : 1, p == 0 ? c.base : 1, batter_);
    gGame.outs = c.outs;
    // Written on every pass, since the reset above is for the pitch notes only. With 4 here the
    // out at home, L6478 in the row before, goes unspoken.
    Audio_GetRoutingState()->stealWord = c.stealBase;
    gCommentPitchNotes.runScoredNote = 1;  // the runner held at third is not the story
    BallInPlay(0);
    CommentSel_PlayResultScene(25);
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

TEST_F(AfterPlay, NothingIsSaidWithoutABallInPlayOrForAFoul) {
  BallInPlay(0);
  gGame.outs = 1;
  Play(0, 0, batter_);
  gCommentPitchNotes.ballInPlayNote = 0;
  CommentSel_PlayResultScene(25);
  EXPECT_EQ(Heard(), Strings{});
  BallInPlay(0);
  gBallInPlayNotes.landingHeading = 95.0f;  // foul
  CommentSel_PlayResultScene(25);
  EXPECT_EQ(Heard(), Strings{});
  BallInPlay(0);
  // The helper restores both the note and the fair heading, and the same bunt now speaks. Each
  // silence above therefore came from the one condition changed there.
  CommentSel_PlayResultScene(25);
  EXPECT_EQ(Heard(), Strings{"L6485"});
}

// ---- The home-run replay ----

TEST_F(AfterPlay, TheHomeRunReplaySpeaksTheMostTellingCandidate) {
  gGame.inning = 4;
  gGame.balls = 3;
  gGame.strikes = 2;
  LineByte(GPL_HOME_RUNS, 3);
  gBallInPlayNotes.landingHeading = 45.0f;
  EXPECT_EQ(Comment_HomeRunCountLine(), 5582);
  EXPECT_EQ(Comment_MultiHomerLine(), 5675);
  EXPECT_EQ(CommentSel_HomeRunReplay(), 1);
  EXPECT_EQ(Heard(), Strings{"L5675"}) << "the third home run today outranks the full count";

  // A grand slam's count line ranks below a walk-off.
  gGameStats.runsOnPlay = 4;
  // Back to a single home run, so the line that won above is no longer in the running; the full
  // count is still set.
  LineByte(GPL_HOME_RUNS, 1);
  gGame.half = 1;
  gGame.inning = 9;
  // Side 1 now leads by five to nothing in the bottom of the ninth, so the walk-off line L5658 is
  // chosen over the grand slam's 5669.
  Runs(1, 9, 5);
  EXPECT_EQ(Comment_GrandSlamScoreLine(), 5669);
  EXPECT_EQ(CommentSel_HomeRunReplay(), 1);
  EXPECT_EQ(Heard(), Strings{"L5658"});
}

TEST_F(AfterPlay, WithNoListedCandidateTheReplayFallsBackInItsOrder) {
  gGame.balls = 1;
  gGame.strikes = 1;  // no count line
  Audio_GetRoutingState()->pitchA = 12;  // no pitch line
  Audio_GetRoutingState()->event82 = 7;
  EXPECT_EQ(CommentSel_HomeRunReplay(), 1);
  EXPECT_EQ(Heard(), Strings{"L5575"}) << "the event-82 line before the drawn ones";
  // A ballpark's landmark: ballpark 1, surface 36.
  Audio_GetRoutingState()->event82 = -1;
  Audio_GetRoutingState()->event81 = 36;
  settings_.word[GAMESETTINGS_WORD_BALLPARK] = 1;
  EXPECT_EQ(Comment_BallparkObjectLine(), 5611);
  EXPECT_EQ(CommentSel_HomeRunReplay(), 1);
  EXPECT_EQ(Heard(), Strings{"L5611"});
  settings_.word[GAMESETTINGS_WORD_BALLPARK] = 3;
  EXPECT_EQ(Comment_BallparkObjectLine(), -1) << "no such landmark there";
  // Then one of the score and direction lines, drawn.
  Audio_GetRoutingState()->event81 = 0;
  EXPECT_EQ(CommentSel_HomeRunReplay(), 1);
  const Strings heard = Heard();
  // An assertion that stops the test, because heard[0] below must not be read from an empty list.
  // Either id is accepted there since the choice is drawn.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0] == "L5649" || heard[0] == "L5596") << heard[0] << ": the tied score or the flight";
}

TEST_F(AfterPlay, TheHomeRunCandidatesFollowTheScoreCountAndFlight) {
  struct Score {
    i32 inning, half, batting, fielding, plateAppearances;
    i32 line, grandSlam;
  };
  // The grand slam column follows the lead after the play: two or more gives 5665, one 5666, a tie
  // 5667, behind 5668. Taking the lead in the bottom of the ninth or later gives 5669 instead, as
  // at 4-3 in the eleventh.
  const Score scores[] = {
      {1, 0, 1, 0, 0, 5642, 5666},  {1, 0, 3, 0, 2, 5643, 5665}, {1, 1, 2, 1, 0, 5644, 5666},
      {1, 1, 2, 2, 0, 5645, 5667},  {1, 0, 1, 1, 2, -1, 5667},   {5, 0, 3, 1, 0, 5647, 5665},
      {8, 0, 3, 1, 0, -1, 5665},    {8, 1, 2, 2, 0, 5653, 5667}, {9, 0, 4, 1, 0, 5655, 5665},
      {9, 1, 4, 3, 0, 5658, 5669},  {11, 1, 4, 3, 0, 5663, 5669}, {11, 0, 1, 4, 0, 5664, 5668},
  };
  gGameStats.runsOnPlay = 4;
  for (const Score& s : scores) {
    // All 25 innings of both sides are cleared, so the totals are just the two entries written
    // below and nothing is added from the previous row.
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 25);
    gGame.inning = s.inning;
    gGame.half = s.half;
    // The half doubles as the batting side's number: side 0 bats in the top, side 1 in the bottom.
    Runs(s.half, 1, static_cast<u8>(s.batting));
    Runs(1 - s.half, 1, static_cast<u8>(s.fielding));
    PlateAppearances(s.half, s.inning, static_cast<u8>(s.plateAppearances));
    EXPECT_EQ(Comment_HomeRunScoreLine(), s.line) << s.inning << " " << s.half << " " << s.batting << "-" << s.fielding;
    EXPECT_EQ(Comment_GrandSlamScoreLine(), s.grandSlam) << s.inning << " " << s.half;
  }
  struct Heading {
    f32 degrees;
    i32 line;
  };
  for (const Heading& h : {Heading{89.9f, 5593}, Heading{85.9f, 5594}, Heading{49.0f, 5596}, Heading{4.9f, 5599}}) {
    gBallInPlayNotes.landingHeading = h.degrees;
    EXPECT_EQ(Comment_HomeRunDirectionLine(), h.line) << h.degrees;
  }
  struct Pitch {
    u32 kind;
    i32 line;
  };
  // The ids do not rise with the pitch kind: 0 gives 5591, while 8 gives 5588. Kind 9 has no line.
  for (const Pitch& p : {Pitch{0, 5591}, Pitch{2, 5584}, Pitch{8, 5588}, Pitch{9, -1}}) {
    Audio_GetRoutingState()->pitchA = p.kind;
    EXPECT_EQ(Comment_HomeRunPitchLine(), p.line) << p.kind;
  }
}

TEST_F(AfterPlay, ReplayKind21SaysNothing) {
  CommentSel_ReplayKind21();
  EXPECT_EQ(Heard(), Strings{});
}

// ---- The shipped texts ----

TEST(AfterPlayTexts, EveryIdTheseLinesChooseHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  // Stops at a failed read, since otherwise every id would be reported as missing and hide the
  // real cause.
  ASSERT_TRUE(shipped.error.empty()) << shipped.error;
  std::vector<i32> lines;
  Comment_ListRecordLineIds(&lines);
  Comment_ListPlayResultIds(&lines);
  // Guards the loop below, which would pass without checking anything if the lists came back
  // empty.
  ASSERT_GT(lines.size(), 300u);
  for (i32 id : lines) EXPECT_TRUE(shipped.lines.count(id)) << "line " << id << " has no text";
}

}  // namespace
