// The batter-on-base scene (cut-scenes 54-56, the batter on first, second
// or third after a ball in play): a statistics or rule-table line about the
// hit when one is due, else lines by the kind of hit, the runs it scored,
// the score, the inning, the pitch and where the ball landed. The scene
// keeps no state; it reads the notes the pitch and the play left.
#include "anim/bat.h"
#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/hit_rules.h"
#include "commentary/lineup_lines.h"
#include "commentary/masks.h"
#include "commentary/on_base_lines.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/batter.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

// Picks the words for a hit by going down a fixed order of tests and, with few exceptions,
// stopping at the first that speaks. CommentSel_BatterOnBaseScene copies score, count, runners and
// pitcher into one Scene value that the helpers share, while landing zones and play notes are read
// as needed. Rare events come first, then lines by inning and score, and last the single, double
// and triple paths. The two-out line and SingleTail can put a second line after a first.
constexpr CommentCategory kCategory = 23;

// Runner masks on entry: 1 empty, 32 second and third.
constexpr u8 kEmpty = 1, kSecondAndThird = 32;

enum PitchKind : u32 {
  FASTBALL = 0, SLIDER = 1, CURVEBALL = 2, CHANGEUP = 3, SCREWBALL = 4,
  KNUCKLEBALL = 5, SINKER = 6, SPLITTER = 7, CUT_FASTBALL = 8,
};

void Say(i32 id) { PlayComment(id, kCategory); }

bool EvenDraw() { return Lib_Rand() % 4 < 2; }
bool OneInFour() { return Lib_Rand() % 4 == 0; }

i32 BattingSide() { return gGame.half == 1 ? 1 : 0; }
// A missing team block leaves the zeroed line, which later tests read as no hits, runs or plate
// appearances.
InningLine BattingSum(i32 inning) {
  InningLine sum{};
  if (const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide())) GStats_SumInningLines(&sum, block, inning);
  return sum;
}

// What the scene reads, taken once on entry.
struct Scene {
  // The kind is the hit's first number plus the runs: a single that scores one is 2, a double that
  // scores two is 7, a triple that scores three is 12. The switch in the scene and TwoOutSceneLine
  // rely on this numbering.
  i32 kind;        // the play kind: 1-4 single, 5-8 double, 9-12 triple (+ runs)
  u8 runners;      // Comment_RunnerSlotsMask
  i32 inning, top, outs, balls, strikes;
  i32 battingRuns, fieldingRuns, lead, playRuns;
  InningLine thisInning, game;
  // Both stay 0 when the pitcher, his team or his game line is missing. The tests for a first turn
  // through the order compare with 1, so they then fail.
  i32 pitcherStarted, pitcherTurns;  // the pitcher's game line: marked starter, turns through the order
  bool batsLeft, sameHanded;
  u32 pitch;
};

Scene Take() {
  Scene s{};
  s.kind = Comment_GetPlayOverKind();
  s.runners = Comment_RunnerSlotsMask();
  s.inning = gGame.inning;
  s.top = gGame.half == 0;
  s.outs = gGame.outs;
  s.balls = gGame.balls;
  s.strikes = gGame.strikes;
  s.battingRuns = GStats_GetTeamRuns(BattingSide());
  s.fieldingRuns = GStats_GetTeamRuns(1 - BattingSide());
  s.lead = s.battingRuns - s.fieldingRuns;
  s.playRuns = GStats_GetRunsOnPlay();
  s.thisInning = BattingSum(gGame.inning);
  s.game = BattingSum(0);
  const Player* pitcher = gFieldSlots.slot[FIELDSLOT_PITCHER];
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  if (pitcher && pitcher->record && pitcher->team) {
    if (const GamePlayerLine* line = GStats_FindPlayerLine(pitcher->team->side, pitcher->record)) {
      s.pitcherStarted = line->b[GPL_STARTED];
      s.pitcherTurns = line->b[GPL_BATTERS_FACED];
    }
  }
  s.batsLeft = batter && batter->batter && batter->batter->batsLeftNow;
  const bool throwsRight = !(pitcher && pitcher->record) || PR_GetChar(pitcher->record, PR_THROWS) == 'R';
  s.sameHanded = throwsRight ? !s.batsLeft : s.batsLeft;
  s.pitch = Audio_GetRoutingState()->pitchA;
  return s;
}

i32 Hand(const Scene& s, i32 left, i32 right) { return s.batsLeft ? left : right; }

// ---- Landing-zone classes of the single path ----
i32 ZoneClass() {
  if (Comment_LandedInZoneSetA() || Comment_LandedInZoneSetB() || Comment_LandedInZoneSetE() ||
      Comment_LandedInZoneSetF())
    return 1;
  if (Comment_LandedInZoneSetC() || Comment_LandedInZoneSetD() || Comment_LandedInZoneSetH() ||
      Comment_LandedInZoneSetI())
    return 2;
  if (Comment_LandedInZoneSetG() || Comment_LandedInZoneSetJ()) return 3;
  return 0;
}

// The zone table: four ids by the last called pitch's column (1, 2, 3,
// any other), for the batter's hand and the zone class.
struct ZoneRow {
  // Each number is the first of four consecutive ids, so the starts must stay at least 4 apart.
  // Class 3 has one run of ids for both hands.
  i32 left1, left2, right1, right2, class3;
};
constexpr ZoneRow kCurveballZones = {6539, 6547, 6543, 6551, 6555};
constexpr ZoneRow kFastballZones = {6519, 6527, 6523, 6531, 6535};

// -> the id spoken, -1 when the class fits no row.
i32 ZoneTableLine(const Scene& s, const ZoneRow& row, i32 zoneClass) {
  i32 first = -1;
  if (zoneClass == 1) first = Hand(s, row.left1, row.right1);
  if (zoneClass == 2) first = Hand(s, row.left2, row.right2);
  if (zoneClass == 3) first = row.class3;
  if (first < 0) return -1;
  const i32 column = Comment_LastPitchColumn(s.batsLeft ? 1u : 0u);
  // Offsets 0-2 go to columns 1-3; offset 3 takes columns 0 and 4 and also -1, no called cell. A
  // curveball in cell 8, class 1, to a left-side batter: 8 % 5 = 3, mirrored to 1, offset 0, id
  // 6539. A right-side batter keeps column 3 and gets 6543 + 2 = 6545.
  const i32 id = first + (column >= 1 && column <= 3 ? column - 1 : 3);
  Say(id);
  return id;
}

// By the class: 1, 3, 2 -> the three ids given (-> spoke).
bool ClassLine(i32 zoneClass, i32 class1, i32 class3, i32 class2) {
  // The parameters come in the order 1, 3, 2, so the middle id of a call such as 6497, 6498, 6499
  // belongs to class 3.
  const i32 id = zoneClass == 1 ? class1 : zoneClass == 3 ? class3 : zoneClass == 2 ? class2 : -1;
  if (id >= 0) Say(id);
  return id >= 0;
}

// ---- The tail of the single path ----
void SingleTail(const Scene& s, i32 spoke) {
  // spoke tells whether a line about the pitch or zone has been said already. The first-inning and
  // later-inning lines below ignore it and may add a second; everything after them waits for spoke
  // to be 0. A same-handed sinker single in the fifth, with one plate appearance in the inning and
  // the side one run behind, gives 6513 and then 6562.
  const InningLine& in = s.thisInning;
  if (s.inning == 1 && s.top && s.runners == kEmpty && s.outs == 0 && in.c[IL_HITS] == 0 && in.c[IL_RUNS] == 0) {
    Say(6559);
    spoke = 1;
  }
  const i32 lead = s.lead;
  if (s.inning >= 4 && s.inning <= 6 && in.c[IL_PLATE_APPEARANCES] == 1) {
    // Marked as spoken even when the lead is beyond three either way and no line fits, so the
    // later lines and the fallbacks stay silent.
    spoke = 1;
    if (lead == -3) Say(6561);
    else if (lead == -2 || lead == -1) Say(6562);
    else if (lead == 0) Say(6563);
    else if (lead == 1 || lead == 2) Say(6564);
    else if (lead == 3) Say(6565);
  } else if (s.inning >= 7) {
    // Unlike in the middle innings, a lead outside -3 to 2 leaves spoke as it was, so the later
    // lines still get their chance.
    i32 id = -1;
    if (in.c[IL_PLATE_APPEARANCES] == 1) {
      id = lead == -3 || lead == -2 ? 6570 : lead == -1 ? 6569 : lead == 0 ? 6568 : lead == 1 || lead == 2 ? 6567 : -1;
    } else if (s.runners == kEmpty && s.outs == 2) {
      id = lead == -3 || lead == -2 ? 6574 : lead == -1 ? 6573 : lead == 0 ? 6572 : lead == 1 || lead == 2 ? 6571 : -1;
    }
    if (id >= 0) {
      Say(id);
      spoke = 1;
    }
  }
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  const PlayerRecord* record = batter ? batter->record : nullptr;
  // A fast man who runs: his speed rating and his stolen bases this season.
  if (!spoke && record && PR_GetI8(record, PR_BAT_RATING_2) >= 81 && lead < 6 &&
      PR_GetI16(record, PR_STOLEN_BASES) >= 15) {
    Say(6566);
    spoke = 1;
  }
  if (!spoke && record && PR_IsPitcher(record)) {
    Say(6593);
    spoke = 1;
  }
  if (!spoke && s.inning < 7 && s.runners == kEmpty && in.c[IL_RUNS] == 0) {
    if (s.outs == 1) {
      Say(6594);
      spoke = 1;
    } else if (s.outs == 2 && in.c[IL_PLATE_APPEARANCES] == 3 && in.c[IL_HITS] == 0 && in.c[IL_WALKS] == 0) {
      Say(6595);
      spoke = 1;
    }
  }
  if (!spoke && s.runners != kEmpty && s.runners != 0 && s.outs == 0) {
    const i32 r = s.playRuns;
    i32 id = -1;
    if (r == 0 && s.battingRuns == 0 && s.fieldingRuns == 0) id = 6596;
    if (r == 1 && s.battingRuns == 1 && s.fieldingRuns == 0) id = 6597;
    if (r == 2 && s.battingRuns == 2 && s.fieldingRuns == 0) id = 6598;
    if (id >= 0) {
      Say(id);
      spoke = 1;
    }
  }
  if (!spoke) spoke = CommentSel_BatterZoneLine();
  if (!spoke) CommentSel_PlayKindLine(static_cast<i8>(s.kind));
}

// ---- The paths by the kind of hit ----
void SinglePath(const Scene& s) {
  if (Comment_FirstRunnerOnThird()) {
    if (s.inning >= 7 && s.lead == 0) Say(6141);
    else if (s.inning >= 7 && s.lead == -1) Say(6142);
    else Say(6139);
    return;
  }
  if (Comment_LandingZoneBelow30()) {
    SingleTail(s, 0);
    return;
  }
  if (s.balls == 3 && s.strikes < 2) {
    Say(6507);
    return;
  }
  if (s.balls == 0 && s.strikes == 2) {
    Say(6508);
    return;
  }
  i32 id = -1;
  switch (s.pitch) {
    case SLIDER: id = s.sameHanded ? 6517 : 6518; break;
    case SCREWBALL: id = s.sameHanded ? 6515 : 6516; break;
    case CHANGEUP: id = s.sameHanded ? 6511 : 6512; break;
    case KNUCKLEBALL: id = s.sameHanded ? 6509 : 6510; break;
    case SINKER:
    case SPLITTER:
    case CUT_FASTBALL: id = s.sameHanded ? 6513 : 6514; break;
    case CURVEBALL: {
      const i32 zoneClass = ZoneClass();
      const bool spoke = s.balls == 0 && s.strikes == 0 ? ClassLine(zoneClass, 6503, 6504, 6505)
                                                        : ZoneTableLine(s, kCurveballZones, zoneClass) >= 0;
      SingleTail(s, spoke ? 1 : 0);
      return;
    }
    case FASTBALL: {
      // The fastball lines end the scene, also when the ball landed in no class.
      const i32 zoneClass = ZoneClass();
      if (s.balls == 0 && s.strikes == 0) ClassLine(zoneClass, 6497, 6498, 6499);
      else if ((s.balls == 1 || s.balls == 2) && s.strikes == 0) ClassLine(zoneClass, 6500, 6501, 6502);
      else ZoneTableLine(s, kFastballZones, zoneClass);
      return;
    }
    default: break;
  }
  if (id >= 0) Say(id);
  SingleTail(s, id >= 0 ? 1 : 0);
}

void DoublePath(const Scene& s) {
  if (OneInFour() && Comment_PlayBatterVariantClip2(static_cast<i8>(s.kind))) return;
  if (s.runners == kEmpty && s.thisInning.c[IL_RUNS] == 0) {
    Say(s.outs == 0 ? 6649 : s.outs == 1 ? 6650 : 6651);
    return;
  }
  if (s.inning == 1 && s.top && s.pitcherTurns == 1) {
    Say(6628);
    return;
  }
  // The line when no set below holds the ball. That includes the zones of set G, since the chain
  // does not test it.
  i32 id = 6623;
  if (Comment_LandedInZoneSetA()) id = Hand(s, 6610, 6609);
  else if (Comment_LandedInZoneSetB()) id = Hand(s, 6612, 6611);
  else if (Comment_LandedInZoneSetE() || Comment_LandedInZoneSetF()) id = Hand(s, 6614, 6613);
  else if (Comment_LandedInZoneSetJ()) id = Hand(s, 6616, 6615);
  else if (Comment_LandedInZoneSetH() || Comment_LandedInZoneSetI()) id = Hand(s, 6618, 6617);
  else if (Comment_LandedInZoneSetD()) id = Hand(s, 6620, 6619);
  else if (Comment_LandedInZoneSetC()) id = Hand(s, 6622, 6621);
  Say(id);
}

void TriplePath(const Scene& s) {
  // With no settings the ballpark is -1, which matches none of the four below. Ballpark 8 has its
  // line wherever the ball landed; the other three also need their landing set.
  const i32 ballpark = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_BALLPARK] : -1;
  i32 id = -1;
  if (ballpark == 4 && Comment_LandedInZoneSetI()) id = 5716;
  else if (ballpark == 8) id = 5714;
  else if (ballpark == 12 && Comment_LandedInZoneSetF()) id = 5715;
  else if (ballpark == 26 && Comment_LandedInZoneSetI()) id = 5712;
  if (id >= 0) {
    Say(id);
    return;
  }
  if (OneInFour() && CommentSel_PlayKindLine(static_cast<i8>(s.kind))) return;
  // Read directly because set J covers zones 57, 58, 63 and 64 together, while the triple lines
  // part them: 57 and 63 go with sets E and F, 58 and 64 with H and I.
  const u32 zone = Audio_GetRoutingState()->contactB;
  if (Comment_LandedInZoneSetA() || Comment_LandedInZoneSetB()) id = Hand(s, 6655, 6660);
  else if (Comment_LandedInZoneSetE() || Comment_LandedInZoneSetF() || zone == 57 || zone == 63) id = Hand(s, 6656, 6661);
  else if (Comment_LandedInZoneSetH() || Comment_LandedInZoneSetI() || zone == 58 || zone == 64) id = Hand(s, 6657, 6662);
  else if (Comment_LandedInZoneSetC() || Comment_LandedInZoneSetD()) id = Hand(s, 6658, 6663);
  else id = 6659;
  Say(id);
}

// The first line that fits, by the hit: a record, a broken bat, the rule
// tables. -> the id, -1 none.
i32 PlayerLine() {
  // The broken bat is looked at only when the record line gives exactly -1, and the rule tables
  // are asked in list order only until one gives an id, so a line found earlier keeps the later
  // tables from being called.
  i32 id = Comment_GetBatterRecordLine(0, 0, 0);
  if (id == -1 && Bat_IsBroken(&gGameBats[0])) id = 6924;
  for (i32 (*rules)() : {CommentSel_HitStreakRules, CommentSel_HitsMilestone, CommentSel_HitGameRules}) {
    if (id >= 0) break;
    id = rules();
  }
  return id;
}

// Contact kind 0 (the batter's body in action state 8 at contact): one line
// on the runners at the pitch start, none when a run scored.
void OddContactLine(const Scene& s) {
  // Index 0-2 is first to third base. A runner on third takes precedence over the other two, and a
  // scored run leaves this path silent unless the bases were empty.
  Player* const* at = gCommentPitchNotes.runnersAtStart;
  const bool first = at[0] != nullptr, second = at[1] != nullptr, third = at[2] != nullptr;
  const bool noRun = gCommentPitchNotes.runScoredNote == 0;
  if (!first && !second && !third) {
    Say(6455);
  } else if (s.outs < 2) {
    if (third && noRun) Say(6457);
    else if ((first || second) && noRun) Say(6456);
  } else {
    if ((first || second) && !third && noRun) Say(6460);
    else if (third && noRun) Say(6461);
  }
}

// Late hits off a pitcher who did not start: the extra-base and single ids
// by the lead after the hit (capped at 3) and the runs it scored.
i32 LateReliefLine(const Scene& s, bool extraBases) {
  // The lead is capped at the top only, so a lead of 5 counts as 3. A single that scores one and
  // leaves the side two behind has lead -2 and r 1: row 5, id 6587. Scoring two to reach the same
  // lead takes row 4, id 6586.
  const i32 lead = s.lead < 3 ? s.lead : 3, r = s.playRuns;
  i32 row;  // 0 no run, 1 up 3, 2 up 1-2, 3 tied, 4 behind (still), 5 well behind
  if (r == 0) row = 0;
  else if (lead == 3) row = 1;
  else if (lead >= 1) row = 2;
  else if (lead == 0) row = 3;
  else if (lead == -1) row = 4;
  else if (lead == -2) row = r < 2 ? 5 : 4;
  else if (lead == -3) row = r < 3 ? 5 : 4;
  else row = 5;
  constexpr i32 kExtraBases[6] = {6643, 6648, 6644, 6645, 6646, 6647};
  constexpr i32 kSingles[6] = {6583, 6588, 6584, 6585, 6586, 6587};
  return extraBases ? kExtraBases[row] : kSingles[row];
}

i32 ByInning(i32 inning, bool top, i32 first, i32 second, i32 toSixth, i32 toEighth, i32 laterTop,
             i32 laterBottom) {
  if (inning == 1) return first;
  if (inning == 2) return second;
  if (inning >= 3 && inning <= 6) return toSixth;
  if (inning == 7 || inning == 8) return toEighth;
  return top ? laterTop : laterBottom;
}

// The lines the two-out scene flag puts before the others, by play kind.
i32 TwoOutSceneLine(i32 kind) {
  // Kinds 1, 5 and 9 score nobody and have no line, and neither has 4, a single that scores three.
  // Doubles and triples with the same runs share one.
  switch (kind) {
    case 2: return 6134;
    case 3: return 6135;
    case 6: case 10: return 6136;
    case 7: case 11: return 6137;
    case 8: case 12: return 6138;
    default: return -1;
  }
}

}  // namespace

// Only the remainder by 5 counts, so cells 3, 8, 13, 18 and 23 are all column 3, or 1 when
// mirrored. Testing the range first keeps a negative cell from giving a negative column.
i32 Comment_LastPitchColumn(u32 mirror) {
  const i32 cell = gLastCalledPitch;
  if (cell < 0 || cell > 24) return -1;
  const i32 column = cell % 5;
  return mirror ? 4 - column : column;
}

void CommentSel_BatterOnBaseScene() {
  const Scene s = Take();
  const i32 k = s.kind;

  if (const i32 id = PlayerLine(); id >= 0) {
    Say(id);
    return;
  }
  if (gBallInPlayNotes.bounceOutOfPark) {
    Say(s.runners == kEmpty ? 6624 : s.runners == 2 ? 6625 : s.runners == kSecondAndThird ? 6627 : 6626);
    return;
  }
  if (gBallInPlayNotes.contactA == 0) {
    OddContactLine(s);
    return;
  }
  if (k >= 1 && k <= 12 && Batter_GetPitchCount() >= 7 && EvenDraw()) {
    Say(6600);
    return;
  }
  if (k >= 5 && k <= 12 && s.game.c[IL_HITS] < 2 && s.inning >= 4 && EvenDraw()) {
    if (s.inning <= 5) Say(6601);
    else if (s.inning == 6) Say(6602);
    else if (s.inning == 7) Say(6603);
    else if (s.inning == 8) Say(6604);
    else if (s.inning == 9) Say(s.outs == 0 ? 6605 : s.outs == 1 ? 6606 : 6607);
    else Say(6608);
    return;
  }
  // A pitcher without a game line also has pitcherStarted 0, but his pitcherTurns of 0 keeps him
  // out of this branch.
  if (s.inning >= 7 && s.pitcherStarted == 0 && s.pitcherTurns == 1 && k >= 1 && k <= 12) {
    Say(LateReliefLine(s, k >= 5));
    return;
  }
  if (k != 0 && CommentSel_ScoringThreatLine()) return;
  // Kind 0 and kinds from 13 up end here, which lets the default of the switch below stand for the
  // triples 9 to 11.
  if (k == 0 || k >= 13) return;

  // This line does not end the scene; the line for the hit follows it.
  if (gTwoOutSceneFlag) {
    if (const i32 id = TwoOutSceneLine(k); id >= 0) Say(id);
  }
  // The hit put the batting side ahead, its only runs against none.
  const bool firstRunsOfGame = s.fieldingRuns == 0 && s.playRuns == s.battingRuns;
  switch (k) {
    case 2:
      if (s.battingRuns == 1 && s.fieldingRuns == 0) {
        Say(ByInning(s.inning, s.top, 6575, 6576, 6577, 6578, 6579, 6580));
      } else if (Comment_FirstRunnerScored()) {
        Say(6143);
      } else {
        SinglePath(s);
      }
      return;
    case 3:
      if (s.inning <= 6 && s.fieldingRuns == 0 && s.battingRuns == 2) Say(6581);
      else if (s.top) Say(6582);
      else SinglePath(s);
      return;
    case 1:
    case 4: SinglePath(s); return;
    case 6:
      if (firstRunsOfGame) {
        Say(ByInning(s.inning, s.top, 6635, 6636, 6636, 6637, 6638, 6639));
      } else if (Comment_FirstRunnerScored()) {
        Say(6144);
      } else {
        DoublePath(s);
      }
      return;
    case 7:
      if (firstRunsOfGame) Say(s.inning < 7 ? 6640 : 6641);
      else DoublePath(s);
      return;
    case 8:
      if (firstRunsOfGame) Say(6642);
      else DoublePath(s);
      return;
    case 5: DoublePath(s); return;
    case 12:
      if (s.runners == kEmpty && s.thisInning.c[IL_RUNS] == 0) Say(s.outs == 0 ? 6652 : s.outs == 1 ? 6653 : 6654);
      else if (Comment_CountRunners() == 3) Say(6664);
      else TriplePath(s);
      return;
    default: TriplePath(s); return;  // 9, 10, 11
  }
}

void Comment_ListOnBaseSceneIds(std::vector<i32>* lines) {
  // Both ends are included. The list covers ids chosen in this scene, not those of the record
  // line, the rule tables or the selectors it calls. A new id in the paths above needs a place
  // here; the two zone tables, for example, fill 6519-6558 without a gap.
  const auto range = [lines](i32 first, i32 last) {
    for (i32 id = first; id <= last; ++id) lines->push_back(id);
  };
  lines->push_back(6924);
  range(6624, 6627);
  range(6455, 6457);
  range(6460, 6461);
  range(6600, 6608);
  range(6583, 6588);
  range(6643, 6648);
  range(6134, 6138);
  range(6575, 6582);
  range(6139, 6139);
  range(6141, 6144);
  range(6635, 6642);
  range(6497, 6505);
  range(6507, 6518);
  range(6519, 6558);
  range(6559, 6559);
  range(6561, 6574);
  range(6593, 6598);
  range(6609, 6623);
  range(6628, 6628);
  range(6649, 6664);
  range(5712, 5712);
  range(5714, 5716);
}
