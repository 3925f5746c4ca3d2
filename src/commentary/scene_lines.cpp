// The inning scene: when the scene after a third out starts, the queue is
// emptied and the booth sums up the half that ended, leads into the break
// by the inning (and in some ballparks by the ballpark), gives the score,
// and after the fifth inning adds one more line.
#include "commentary/scene_lines.h"

#include "base/rand.h"
#include "commentary/comment_state.h"
#include "commentary/lineup_lines.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/baserunner.h"
#include "play/roles.h"
#include "platform/sys.h"

namespace {

// Speaks the summary that follows a finished half inning. CommentSel_SceneLine is the entry: it
// returns early for scenes that need no summary, fills a HalfSummaryContext with the half's inning
// line, the lead and a team name clip, and empties the queue. The runs scored in the half then
// choose one of seven summary selectors, after which CommentSel_InningLeadIn and ScoreLine add
// their lines in that order. BattingTeam, FieldingTeam and gGame must still describe the half that
// ended, since the selectors read them directly. Many ids are a base plus an offset, so those
// blocks of ids must stay contiguous.
constexpr CommentCategory kCategory = 5;
constexpr i32 kGameModeZivAzuz = 3;
constexpr i32 kBallparks = 44;  // numbers 0-43; the rows above hold no ballpark

// Ballparks 0-36 get 7682-7718 in order, and 39-43 share 7717, which is also ballpark 35's. Row 44
// stays 0, but the bound kBallparks keeps CommentSel_InningLeadIn from reading it.
constexpr SceneRowTable MakeSeventh() {
  SceneRowTable t{};
  for (i32 b = 0; b <= 36; ++b) t[b] = static_cast<u16>(7682 + b);
  t[37] = t[38] = SCENE_NO_LINE;
  for (i32 b = 39; b <= 43; ++b) t[b] = 7717;
  return t;
}
constexpr SceneRowTable MakeFourth() {
  SceneRowTable t{};
  for (i32 b = 0; b <= 36; ++b) t[b] = static_cast<u16>(7645 + b);
  t[25] = 7661;  // the same line as ballpark 16's
  t[37] = t[38] = SCENE_NO_LINE;
  for (i32 b = 39; b <= 44; ++b) t[b] = 7680;
  return t;
}
// Rows past team 42 stay 0, which ScoreLine takes as no team line.
constexpr SceneRowTable MakeTeams() {
  SceneRowTable t{};
  for (i32 team = 0; team <= 42; ++team) t[team] = static_cast<u16>(7719 + team);
  return t;
}
// The first 15 entries, 7781-7795, are the ids ScoreLine forms from kShutoutBase; from row 15 on,
// the order is the one Comment_SceneScoreRow computes.
constexpr std::array<u16, 81> MakeScores() {
  std::array<u16, 81> t{};
  for (i32 i = 0; i < 81; ++i) t[i] = static_cast<u16>(7781 + i);
  return t;
}
static_assert(MakeFourth()[25] == MakeFourth()[16] && MakeSeventh()[44] == 0 && MakeFourth()[44] == 7680);
static_assert(MakeScores()[15] == 7796 && MakeScores()[26] == 7807 && MakeScores()[80] == 7861);

// Lead-in lines by inning 1-12 (row 0 any other inning): after a top half,
// after a bottom half. 0: the ballpark's own line.
constexpr u16 kLeadIns[13][2] = {{1995, 2030}, {1961, 1998}, {1964, 2000}, {1967, 2002}, {1970, 0},
                                 {1973, 2006}, {1976, 2009}, {0, 2012},    {1982, 2015}, {1985, 2018},
                                 {1987, 2021}, {1989, 2024}, {1992, 2027}};

constexpr i32 kTiedBase = 7767;       // + runs, 1-12
constexpr i32 kShutoutBase = 7780;    // + the leader's runs, 1-15
constexpr i32 kLeaderClip = 3661;     // + the leader's runs
constexpr i32 kTrailerClip = 3765;    // + the trailer's runs
constexpr i32 kHundredClip = 12972;   // a side's hundred runs or more
constexpr i32 kBothHundredClip = 12974;
constexpr i32 kBigScore = 100;

void Plain(i32 id) { PlayComment(id, kCategory); }
void Macro(const HalfSummaryContext& c, i32 id) { PlayCommentMacro(id, c.teamNameClip, kCategory); }

i32 SideRuns(const GameTeam* team) { return team ? GStats_GetTeamRuns(team->side) : 0; }

i32 TeamNumberOf(i32 side) {
  const u8* record = GStats_GetBlockTeam(GStats_GetTeamBlock(side));
  return record ? record[0] : -1;
}

// Without settings a game counts as nine innings, and the ballpark below becomes -1, which the
// lead-in rejects.
i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }
i32 Ballpark() { return gGame.settings ? static_cast<i32>(gGame.settings->word[GAMESETTINGS_WORD_BALLPARK]) : -1; }

i32 PregameWord(u32 at) {
  const u8* p = Pregame_GetSettings();
  return p ? static_cast<i32>(ReadLE32(p + at)) : 0;
}

// The lead lines of a summary: first id for the widest lead band, ... by
// the bands' lower bounds (the last band takes every lead below).
template <size_t N>
i32 ByLead(i32 lead, const i32 (&floors)[N], const i32 (&ids)[N + 1]) {
  // The first floor reached wins, so floors must run from high to low. With {4, 3, 1, 0, -4}, a
  // lead of 3 takes the second id, -2 the fifth and -5 the last.
  for (size_t i = 0; i < N; ++i)
    if (lead >= floors[i]) return ids[i];
  return ids[N];
}

// Capped at 3 because callers add it to the first id of a block of four; a larger count would run
// into the next block.
i32 Lob(const HalfSummaryContext& c) { return c.line.c[IL_LEFT_ON_BASE] > 3 ? 3 : c.line.c[IL_LEFT_ON_BASE]; }
i32 HomeRuns(const HalfSummaryContext& c) { return c.line.c[IL_HOME_RUNS]; }
i32 Hits(const HalfSummaryContext& c) { return c.line.c[IL_HITS]; }

// A runner noted at the last pitch's start on that base (1-3) who is not
// out and not standing on home plate.
bool StillOn(i32 base) {
  const Player* p = gCommentPitchNotes.runnersAtStart[base - 1];
  return p && p->runner && p->runner->out == 0 && p->runner->baseOn != 4;
}

void ScoreLine(i32 inning, i32 half, i32 rb, i32 rf, i32 battingSide, i32 fieldingSide) {
  if (rb == 0 && rf == 0) {
    if (inning == 1) {
      Plain(half == 1 ? 7765 : 7766);
    } else if (inning >= 2 && inning <= 5) {
      // Picks one of seven clips, 12841-12847; the other innings below draw from four,
      // 12848-12851.
      Comment_PlayClip(12841 + Lib_Rand() % 7, kCategory, 0.0f);
    } else {
      Comment_PlayClip(12848 + Lib_Rand() % 4, kCategory, 0.0f);
    }
    return;
  }
  if (rb == rf) {
    // A tie above 12 has no line and passes without a score.
    if (rb <= 12) Plain(kTiedBase + rb);
    return;
  }
  const i32 leaderSide = rb > rf ? battingSide : fieldingSide;
  const i32 team = TeamNumberOf(leaderSide);
  // The leader's team line goes before the score. A side without a team record has number -1 and
  // skips it.
  if (team >= 0 && team < SCENE_BALLPARK_ROWS && kSceneTeamLines[team] != 0) Plain(kSceneTeamLines[team]);
  const i32 lead = rb > rf ? rb : rf, trail = rb > rf ? rf : rb;
  if (lead < kBigScore) {
    if (lead < 16 && trail == 0) {
      Plain(kShutoutBase + lead);
    } else if (lead >= 13) {
      Comment_PlayClipPair(kTrailerClip + trail, kLeaderClip + lead, kCategory, 0.0f);
    } else {
      // Only scores with the trailer at 1 or more and the leader at 12 or less come this far,
      // which is the range the table covers.
      Plain(kSceneScoreLines[Comment_SceneScoreRow(trail, lead)]);
    }
  } else if (trail >= kBigScore) {
    Comment_PlayClipPair(kBothHundredClip, kHundredClip, kCategory, 0.0f);
  } else {
    Comment_PlayClipPair(kTrailerClip + trail, kHundredClip, kCategory, 0.0f);
  }
}

}  // namespace

const SceneRowTable kSeventhInningParkLines = MakeSeventh();
const SceneRowTable kEndOfFourthParkLines = MakeFourth();
const SceneRowTable kSceneTeamLines = MakeTeams();
const std::array<u16, 81> kSceneScoreLines = MakeScores();

i32 Comment_SceneScoreRow(i32 trailer, i32 leader) {
  i32 row = 15;
  for (i32 t = 1; t < trailer; ++t) row += 12 - t;
  return row + leader - trailer - 1;
}

void CommentSel_HalfSummary6Plus(const HalfSummaryContext& c) {
  // Two, three and four home runs have lines of their own; any other count goes on to the hits and
  // the lead.
  const i32 h = HomeRuns(c);
  if (h == 4) return Plain(7621);
  if (h == 3) return Plain(7622);
  if (h == 2) return Plain(7623);
  // After a hit the lead decides; a half of walks and errors has its own.
  if (Hits(c) == 0) return Macro(c, 7638);
  Macro(c, ByLead<6>(c.lead, {10, 5, 1, 0, -1, -4}, {7626, 7627, 7628, 7629, 7630, 7631, 7632}));
}

void CommentSel_HalfSummary5Runs(const HalfSummaryContext& c) {
  const i32 h = HomeRuns(c);
  if (h == 3) return Plain(7611);
  if (h == 2) return Plain(7612);
  // Reached with one home run or more than three. A lead of 5 gives 7616, and a side still five
  // behind gets 7620.
  if (h != 0) return Macro(c, ByLead<5>(c.lead, {7, 5, 1, 0, -4}, {7615, 7616, 7617, 7618, 7619, 7620}));
  Macro(c, Hits(c) > 0 ? 7644 : 7638);
}

void CommentSel_HalfSummary4Runs(const HalfSummaryContext& c) {
  const i32 h = HomeRuns(c);
  if (h == 3) return Plain(7588);
  if (h == 2) return Plain(7589);
  if (h != 0) return Macro(c, ByLead<5>(c.lead, {5, 4, 1, 0, -4}, {7592, 7593, 7594, 7595, 7596, 7597}));
  // The -1 entries hold the places of 3 and 4 hits, which return before the table is read. Eight
  // hits or more would read past its end, so they take 7643.
  static constexpr i32 kByHits[] = {7637, 7598, 7599, -1, -1, 7608, 7609, 7610};
  const i32 hits = Hits(c);
  if (hits == 3) return Macro(c, 7603 + Lob(c));
  if (hits == 4) return Macro(c, 7607 + Lob(c));
  Macro(c, hits <= 7 ? kByHits[hits] : 7643);
}

void CommentSel_HalfSummary3Runs(const HalfSummaryContext& c) {
  const i32 h = HomeRuns(c);
  if (h == 3) return Plain(7562);
  if (h == 2) return Plain(7563);
  if (h != 0) return Macro(c, ByLead<5>(c.lead, {4, 3, 1, 0, -4}, {7565, 7566, 7567, 7568, 7569, 7570}));
  static constexpr i32 kByHits[] = {7636, -1, -1, -1, 7583, 7584, 7585, 7586, 7587};
  static constexpr i32 kByRunnersLeft[] = {0, 7571, 7575, 7579};
  const i32 hits = Hits(c);
  // Each hit count owns four ids, one for each number of runners left: two hits with one left give
  // 7575 + 1 = 7576.
  if (hits >= 1 && hits <= 3) return Macro(c, kByRunnersLeft[hits] + Lob(c));
  Macro(c, hits <= 8 ? kByHits[hits] : 7642);
}

void CommentSel_HalfSummary2Runs(const HalfSummaryContext& c) {
  const i32 h = HomeRuns(c);
  if (h == 2) return Macro(c, 7538);
  if (h != 0) return Macro(c, ByLead<5>(c.lead, {3, 2, 1, 0, -4}, {7540, 7541, 7542, 7543, 7544, 7545}));
  static constexpr i32 kByHits[] = {7635, -1, -1, -1, 7558, 7559, 7560, 7561};
  static constexpr i32 kByRunnersLeft[] = {0, 7546, 7550, 7554};
  const i32 hits = Hits(c);
  if (hits >= 1 && hits <= 3) return Macro(c, kByRunnersLeft[hits] + Lob(c));
  Macro(c, hits <= 7 ? kByHits[hits] : 7641);
}

void CommentSel_HalfSummary1Run(const HalfSummaryContext& c) {
  // After a home run the lead alone decides: going ahead by one gives 7519, drawing level 7520.
  if (HomeRuns(c) != 0) return Macro(c, ByLead<4>(c.lead, {2, 1, 0, -4}, {7518, 7519, 7520, 7521, 7522}));
  static constexpr i32 kByHits[] = {7634, -1, -1, -1, 7535, 7536, 7537};
  static constexpr i32 kByRunnersLeft[] = {0, 7523, 7527, 7531};
  const i32 hits = Hits(c);
  if (hits >= 1 && hits <= 3) return Macro(c, kByRunnersLeft[hits] + Lob(c));
  Macro(c, hits <= 6 ? kByHits[hits] : 7640);
}

void CommentSel_HalfSummaryNoRuns(const HalfSummaryContext& c) {
  const i32 half = gGame.half == 1 ? 1 : 0;
  InningLine game{};
  if (BattingTeam) GStats_SumInningLines(&game, GStats_GetTeamBlock(BattingTeam->side), 0);
  const bool noRun = game.c[IL_RUNS] == 0, noHit = game.c[IL_HITS] == 0;
  // Counts the full innings played: after the bottom of the 6th and after the top of the 7th it is
  // 6 both times.
  const i32 s = gGame.inning + half - 1;
  const bool home = BattingTeam && BattingTeam->side == 1;
  const auto bySide = [&](i32 visitors, i32 homeSide) { return home ? homeSide : visitors; };
  // The no-hitter is tested before the shutout, since a side without a hit or a run would pass
  // both tests.
  if (noRun && noHit && s >= 6) {
    static constexpr i32 kNoHitter[] = {7480, 7481, 7482};
    return Macro(c, s <= 8 ? kNoHitter[s - 6] : s == 9 ? bySide(7483, 7484) : bySide(7485, 7486));
  }
  // Reached only with s below 6 when the side has no hit and no run, so it matters for games
  // scheduled for five innings or fewer.
  if (noRun && noHit && s >= ScheduledInnings()) return Macro(c, bySide(7485, 7486));
  if (noRun && s >= 6) {
    static constexpr i32 kShutout[] = {7487, 7488, 7489};
    return Macro(c, s <= 8 ? kShutout[s - 6] : s == 9 ? bySide(7490, 7491) : bySide(7492, 7493));
  }
  if (noRun && gGame.inning >= ScheduledInnings()) return Macro(c, bySide(7492, 7493));
  const i32 hits = Hits(c), lob = c.line.c[IL_LEFT_ON_BASE];
  const bool loaded = BaseRunner_AreBasesLoaded() != 0;
  const bool secondAndThird = StillOn(3) && StillOn(2);
  switch (hits) {
    case 1:
      if (lob == 3) return Macro(c, 7499);
      if (lob == 2) return Macro(c, 7498);
      // With fewer than two left on, the furthest runner is looked for first, so third base wins
      // over second and second over first.
      if (StillOn(3)) return Macro(c, 7497);
      if (StillOn(2)) return Macro(c, 7496);
      return Plain(StillOn(1) ? 7495 : 7494);
    case 2:
    case 3: {
      // Two and three hits share one layout of five ids: bases loaded is base + 4, so 7504 after
      // two hits and 7509 after three.
      const i32 base = hits == 2 ? 7500 : 7505;
      if (loaded) return Macro(c, base + 4);
      if (lob == 2 && secondAndThird) return Macro(c, base + 3);
      if (lob == 2) return Plain(base + 2);
      return Macro(c, lob == 1 ? base + 1 : base);
    }
    case 4: return Macro(c, 7510);
    case 5: return Macro(c, 7511);
    case 6: return Macro(c, 7512);
    default: break;
  }
  if (hits == 0 && lob == 0) {
    if (Lib_Rand() % 19 < 14) return Plain(7478);
    return Macro(c, 7479);
  }
  Macro(c, 7633);
}

void CommentSel_InningLeadIn(u32 flag) {
  const i32 inning = gGame.inning;
  // Innings outside 1-12 use row 0. A flag of 1 takes the first column, so the only zeros are the
  // 7th with flag 1 and the 4th with any other flag.
  const u16 id = kLeadIns[inning >= 1 && inning <= 12 ? inning : 0][flag == 1 ? 0 : 1];
  if (id != 0) return Plain(id);
  // The ballpark's own line: a ballpark without one (or no ballpark on
  // the tables) leads into nothing.
  const i32 park = Ballpark();
  if (park < 0 || park >= kBallparks) return;
  // The flag alone tells the two zero entries apart, so a new 0 in kLeadIns would also draw on one
  // of these two tables.
  const u16 own = flag == 1 ? kSeventhInningParkLines[park] : kEndOfFourthParkLines[park];
  if (own != SCENE_NO_LINE) Plain(own);
}

void CommentSel_SceneLine(i32 /*scene*/) {
  // The scene after the opening scene, a half's start, and the duel: nothing.
  if (gGame.inning == 1 && gGame.half == 0 && gGame.outs == 0) return;
  if (gGame.playState == PLAYSTATE_HALF_START) return;
  if (gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz) return;
  if (!BattingTeam || !FieldingTeam) return;
  const i32 b = BattingTeam->side, f = FieldingTeam->side;
  const i32 rb = SideRuns(BattingTeam), rf = SideRuns(FieldingTeam);
  const i32 half = gGame.half == 1 ? 1 : 0;

  HalfSummaryContext c{};
  // Sums this inning only, for the batting side; the lead below comes from the whole game's runs.
  GStats_SumInningLines(&c.line, GStats_GetTeamBlock(b), gGame.inning);
  c.teamNameClip = Comment_PickOfPair(PregameWord(half == 1 ? PREGAME_OFFSET_HOME_TEAM : PREGAME_OFFSET_AWAY_TEAM));
  c.lead = rb - rf;

  gTwoOutSceneFlag = 0;
  // Emptied only after the early returns, so a scene that says nothing leaves the queue alone, and
  // before the first summary line, which would otherwise be lost.
  Comment_ClearQueue();
  static constexpr void (*kSummaries[7])(const HalfSummaryContext&) = {
      CommentSel_HalfSummaryNoRuns, CommentSel_HalfSummary1Run,  CommentSel_HalfSummary2Runs,
      CommentSel_HalfSummary3Runs,  CommentSel_HalfSummary4Runs, CommentSel_HalfSummary5Runs,
      CommentSel_HalfSummary6Plus};
  const i32 runs = c.line.c[IL_RUNS];
  // The index is capped at 6, so a half of nine runs also goes to CommentSel_HalfSummary6Plus.
  kSummaries[runs < 6 ? runs : 6](c);

  const u32 flag = PregameWord(PREGAME_OFFSET_SITUATION) != 0 ? static_cast<u32>(half) : (half == 0 ? 1u : 0u);
  CommentSel_InningLeadIn(flag);
  ScoreLine(gGame.inning, half, rb, rf, b, f);
  if (gGame.inning == 5 && flag == 0) Plain(7864);
}

void CommentSel_Scene53() {}
