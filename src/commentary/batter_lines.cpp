// Batters stepping in: the game's first batter, tense late-inning
// situations, the lead-off man, and otherwise his name, his own
// introduction or a line on his game so far; and the outs-and-runners and
// scoring-threat lines other moments use.
#include "base/rand.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/baserunner.h"
#include "play/roles.h"

namespace {

constexpr CommentCategory kCategory = COMMENT_CATEGORY_AT_ONCE;
constexpr CommentCategory kCategorySituation = 3;
constexpr CommentCategory kCategoryThreat = 13;
// This is 2^29 - 1, a quarter of the range when draws span 31 bits.
constexpr i32 kQuarterOfDraws = 536870911;

i32 BattingSide() { return gGame.half == 1 ? 1 : 0; }
// Positive when the batting side is ahead, negative when it is behind.
i32 Lead() { return GStats_GetTeamRuns(BattingSide()) - GStats_GetTeamRuns(1 - BattingSide()); }
i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }
i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Without a team block the sum stays all zero, which CommentSel_BatterUp takes to mean that nobody
// has batted yet this inning.
InningLine BattingInning() {
  InningLine sum{};
  const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide());
  if (block) GStats_SumInningLines(&sum, block, gGame.inning);
  return sum;
}

const GamePlayerLine* LineOf(const Player* player) {
  if (!player || !player->record || !player->team) return nullptr;
  return GStats_FindPlayerLine(player->team->side, player->record);
}

// A null player or a negative slot falls back to the batter's slot.
i32 NameOf(const Player* player) {
  return Comment_GetSlotNameClip(player && player->fieldSlot >= 0 ? static_cast<i32>(player->fieldSlot) : static_cast<i32>(FIELDSLOT_BATTER), 1);
}

void Macro(i32 id, i32 name) { PlayCommentMacro(id, name, kCategory); }

i32 VisitingTeamIndex() {
  const u8* pregame = Pregame_GetSettings();
  return pregame ? static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_AWAY_TEAM)) : -1;
}

// Bases loaded: -> true when the step ended the choice.
bool BasesLoadedLine(i32 d, i32 name) {
  const i32 inning = gGame.inning;
  if (inning == 7 || inning == 8) {
    if (Lib_Rand() % 2 == 1) {
      constexpr i32 kLines[12] = {6753, 6754, 6755, 6756, 6757, 6758, 6759, 6759, 6760, 6760, 6760, 6761};
      Macro(kLines[Clamp(d, -5, 6) + 5], name);
    } else if (gGame.outs < 2) {
      constexpr i32 kLines[6] = {6773, 6774, 6775, 6776, 6777, 6777};
      if (d >= -3 && d <= 2) Macro(kLines[d + 3], name);
    } else {
      Macro(6778, name);
    }
    return true;
  }
  if (inning < 7) {
    // Four draws in ten say nothing and still return true, so the batter gets no other line
    // either.
    if (Lib_Rand() % 10 < 4) return true;
    constexpr i32 kLines[9] = {6762, 6763, 6763, 6763, 6764, 6765, 6766, 6766, 6767};
    Macro(kLines[Clamp(d, -5, 3) + 5], name);
    return true;
  }
  // From the ninth on, the caller moves on to its lead-off and personal lines.
  return false;
}

// Bases not loaded: -> true when a condition held (the choice ends).
bool LateSituationLine(i32 d, i32 name) {
  const i32 inning = gGame.inning, outs = gGame.outs;
  // The ids below are a base plus the outs, so any other count would run into a neighbouring
  // group.
  if (outs < 0 || outs > 2) return false;
  const i32 runners = BaseRunner_CountRunners();
  const bool first = BaseRunner_IsRunnerOnFirst() != 0, second = BaseRunner_IsRunnerOnSecond() != 0,
             third = BaseRunner_IsRunnerOnThird() != 0;
  const bool late = inning >= ScheduledInnings();
  const bool bottom = gGame.half == 1;
  if (d == 0 && third && late && bottom) {
    Macro(runners == 1 ? 6791 + outs : 6794 + outs, name);
    return true;
  }
  if (runners == (d - 1 < 0 ? 1 - d : d - 1) && first && late && bottom) {
    Macro(runners >= 2 ? 6800 + outs : 6797 + outs, name);
    return true;
  }
  // The same count in the top half, where those runners would give the visitors the lead.
  if (runners == 1 - d && first && !bottom && late) {
    Macro(6782 + outs, name);
    return true;
  }
  if (runners == 1 && (second || third) && (inning == 7 || inning == 8)) {
    constexpr i32 kLines[5] = {6768, 6769, 6770, 6771, 6772};
    // Deficits beyond three share the first line, and leads of one and two share the last. A lead
    // of three or more is silent but still ends the choice.
    const i32 v = d < -3 ? -3 : d;
    if (v <= 2) Macro(kLines[v == 2 ? 4 : v + 3], name);
    return true;
  }
  if (d == 0 && third && inning >= 7) {
    Macro(runners >= 2 ? 6788 + outs : 6785 + outs, name);
    return true;
  }
  return false;
}

void LeadOffLine(i32 name) {
  const i32 inning = gGame.inning;
  const bool bottom = gGame.half == 1;
  if (inning >= 12) {
    Macro(bottom ? 7267 : 7268, name);
    return;
  }
  if (inning == 8 && bottom) {
    const i32 visitors = VisitingTeamIndex();
    if (visitors >= 0 && visitors < 43) Comment_PlayClip(14081 + visitors, kCategory, 0.0f);
    return;
  }
  const i32 k = 2 * (inning - 1) - (bottom ? 0 : 1);
  if (k < 0 || k > 22) return;
  Macro(7246 + k, name);
}

// Step 2 of the game line: -1 none.
i32 LastAppearanceLine(i32 r, i32 q, i32 v) {
  // Results 18 to 21 become groups 1 to 4, lower ones group 0, and higher ones find no case and
  // give -1. Result 18 with q 0 and v 3 gives 7270 + 2 = 7272.
  const i32 g = r >= 18 ? r - 17 : 0;
  switch (g) {
    case 1:
      if (q == 7) return 7273;
      return v == 0 ? 7269 : (v <= 4 ? 7270 + v - 1 : -1);
    case 2:
      if (q == 7) return 7279;
      return v == 0 ? 7275 : (v == 1 ? 7276 : (v <= 4 ? 7277 + v - 2 : -1));
    case 3:
      if (q == 7) return 7285;
      return v == 0 ? 7281 : (v <= 3 ? 7282 + v - 1 : -1);
    case 4:
      return v == 1 ? 7293 : (v >= 2 && v <= 4 ? 7294 + v - 2 : -1);
    case 0: {
      constexpr struct { i32 r, line; } kByResult[] = {{1, 7307},  {2, 7308},  {3, 7309},  {7, 7310},
                                                       {9, 7311},  {5, 7312},  {6, 7313},  {4, 7314},
                                                       {11, 7315}, {12, 7316}, {10, 7317}, {14, 7318},
                                                       {13, 7320}};
      if (r == 17) return q == 7 ? 7324 : 7322;
      for (const auto& e : kByResult)
        if (e.r == r) return e.line;
      return -1;
    }
    default: return -1;
  }
}

}  // namespace

void Comment_ClearBatterFlag() { gBatterBattedFlag = 0; }

void CommentSel_BatterOwnIntro(Player* batter) {
  if (!batter) return;
  SpokenNameRecord* names = batter->team && batter->team->side == 1 ? Comment_GetHomeNameClips()
                                                                    : Comment_GetVisitorNameClips();
  i16 clip = -1;
  if (batter->index >= 0 && batter->index < COMMENT_SIDE_SLOTS) {
    // The clip is read before its variant is cleared; an index outside the side's slots leaves it
    // at -1 and the macro with his name is used.
    clip = Comment_GetNameClip(&names[batter->index], 10);
    Comment_ClearNameVariant(&names[batter->index], 10);
  }
  if (clip >= 0 && !Comment_UseGenericName(batter)) {
    Comment_PlayClip(clip, kCategory, 0.0f);
  } else {
    Macro(4, NameOf(batter));
  }
}

// Returns 1 for a cycle or last-appearance line and 0 otherwise, even though the later branches
// also request a line.
i32 CommentSel_BatterGameLine(Player* batter) {
  const GamePlayerLine* line = LineOf(batter);
  i32 name = NameOf(batter);
  if (!line) {
    Macro(2324, name);
    return 0;
  }
  const i32 h = line->b[GPL_HITS], d = line->b[GPL_DOUBLES], t = line->b[GPL_TRIPLES], hr = line->b[GPL_HOME_RUNS];
  i32 cycle = -1;
  // Finds three of the four kinds of hit for the cycle; hits beyond the extra-base ones are
  // singles. Three hits with a double and a triple satisfy 3 > 2 and give 6803, the home run
  // missing. A completed cycle matches none of the four.
  if (hr == 0 && t > 0 && d > 0 && h > t + d) cycle = 6803;
  else if (hr > 0 && t == 0 && d > 0 && h > hr + d) cycle = 6804;
  else if (hr > 0 && t > 0 && d == 0 && h > hr + t) cycle = 6805;
  else if (hr > 0 && t > 0 && d > 0 && h == hr + t + d) cycle = 6806;
  if (cycle >= 0) {
    Macro(cycle, name);
    return 1;
  }
  // Three values are packed into two bytes. A second byte of 0x35 gives q 5 and v 3.
  const i32 r = line->b[GPL_RESULT] & 0x1F, q = line->b[GPL_RESULT + 1] & 0x0F, v = (line->b[GPL_RESULT + 1] >> 4) & 7;
  const i32 last = LastAppearanceLine(r, q, v);
  if (last >= 0) {
    Macro(last, name);
    return 1;
  }
  const i32 atBats = line->b[GPL_AT_BATS];
  constexpr i32 kFirstClip[7] = {-1, 7075, 7080, 7086, 7093, 7101, 7110};
  i32 clip = -1, said = -1;
  // Clips run by hits within each at-bat count, so two hits in three at-bats is 7086 + 2 = 7088.
  // Five for five is left out and takes the line below.
  if (atBats >= 1 && atBats <= 6 && h <= atBats && !(atBats == 5 && h == 5)) {
    clip = kFirstClip[atBats] + h;
  } else if (batter->record && PR_GetChar(batter->record, PR_BATS) == 'S') {
    said = batter->batter && batter->batter->batsLeftNow ? 7244 : 7245;
  }
  if (name < 0 || name > 20000) name = 0;
  if (clip >= 0) {
    Comment_PlayClipPair(clip, name, kCategory, 0.0f);
  } else {
    Macro(said >= 0 ? said : 2324, name);
  }
  return 0;
}

void CommentSel_BatterUp(Player* batter) {
  // Drawn up front although only the final choice uses it, so each call consumes this number even
  // when it returns early.
  const i32 r0 = Lib_Rand();
  Comment_BatterIntroDropped = 0;
  const i32 d = Lead();
  const i32 n = BattingInning().c[IL_PLATE_APPEARANCES];
  // The home side already leads in its last scheduled inning or later, so no introduction is
  // given.
  if (gGame.inning >= ScheduledInnings() && gGame.half == 1 && d > 0) return;
  const i32 name = Comment_GetSlotNameClip(FIELDSLOT_BATTER, 1);
  if (gGame.inning == 1 && gGame.half == 0 && n == 0) {
    Comment_PlayClipPair(name, 4261 + Lib_Rand() % 4, kCategory, 0.0f);
    return;
  }
  const GamePlayerLine* line = LineOf(batter);
  // Set before the situation lines, so it is current even when one of them ends the call. The two
  // returns above leave its former value.
  gPinchHitterFlag = line && ReadLE16(line->b + GPL_INNING_ENTERED) != 0 && line->b[GPL_BATTERS_FACED] == 0 ? 1 : 0;
  // The personal bases-loaded lines are keyed by persons of the real
  // rosters; the sample league has none.
  bool ended = false;
  if (BaseRunner_AreBasesLoaded()) {
    ended = BasesLoadedLine(d, name);
  } else {
    ended = LateSituationLine(d, name);
  }
  // Situations come first, then the inning's lead-off man, then the line on his game once he has a
  // plate appearance, and last his name or own introduction.
  if (ended) return;
  if (n == 0) {
    LeadOffLine(name);
    return;
  }
  if (line && line->b[GPL_PLATE_APPEARANCES] != 0) {
    CommentSel_BatterGameLine(batter);
    return;
  }
  if (r0 < kQuarterOfDraws) {
    Macro(2324, name);
  } else {
    CommentSel_BatterOwnIntro(batter);
  }
}

void CommentSel_OutsSituationLine() {
  const i32 outs = gGame.outs;
  if (outs < 0 || outs >= 3) return;
  // Rows by Comment_GetBaseState's order: empty, first, second, third,
  // first and second, first and third, second and third, loaded.
  constexpr i32 kLines[8][3] = {{1867, 1885, 1909}, {1870, 1888, 1912}, {1873, 1891, 1915}, {1875, 1894, 1918},
                                {1876, 1897, 1921}, {1877, 1900, 1924}, {1879, 1903, 1927}, {1882, 1906, 1929}};
  const bool f = Comment_RunnerOnFirst(), s = Comment_RunnerOnSecond(), t = Comment_RunnerOnThird();
  const i32 state = (f && s && t) ? 7 : (s && t) ? 6 : (f && t) ? 5 : (f && s) ? 4 : t ? 3 : s ? 2 : f ? 1 : 0;
  PlayComment(kLines[state][outs], kCategorySituation, 1.0f);
}

namespace {
// The shared gate of the scoring-threat lines: -> the lead, or 99 when
// the gate is shut.
i32 ThreatGate() {
  // Three draws in ten pass. It then takes two or more runners, no runs in the batting inning's
  // sum and a lead within three either way, so 99 can never be a real lead.
  if (Lib_Rand() % 10 >= 3) return 99;
  const i32 d = Comment_BattingTeamLead();
  if (Comment_CountRunners() < 2 || BattingInning().c[IL_RUNS] != 0 || d < -3 || d > 3) return 99;
  return d;
}
i32 LeadColumn(i32 d) { return d < 0 ? 0 : (d == 0 ? 1 : 2); }
}  // namespace

i32 CommentSel_ScoringThreatLine() {
  const i32 d = ThreatGate();
  if (d == 99) return 0;
  const i32 base = gGame.inning < 7 ? 6104 : 6110;
  // The gate guarantees at least two runners, so the last term separates two from loaded bases.
  // One behind in the eighth with three on gives 6110 + 0 + 1 = 6111.
  PlayComment(base + LeadColumn(d) * 2 + (Comment_CountRunners() == 2 ? 0 : 1), kCategoryThreat);
  return 1;
}

i32 CommentSel_ScoringThreatLineB() {
  const i32 d = ThreatGate();
  if (d == 99) return 0;
  const i32 outs = gGame.outs;
  if (outs >= 1 && outs <= 3) {
    const i32 base = gGame.inning < 7 ? 6116 : 6125;
    // Three ids per lead column, one for each out count. Level in the fifth with two out gives
    // 6116 + 3 + 1 = 6120. With none out nothing is requested but 1 is still returned, so 1 means
    // the gate opened.
    PlayComment(base + LeadColumn(d) * 3 + outs - 1, kCategoryThreat);
  }
  return 1;
}
