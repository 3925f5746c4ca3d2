// The batter's records and milestones, weighed against the records book
// the box score copied at game start, and the small lines the batter-on-
// base scene leans on: the landing-zone sets, the hot and cold zones, the
// hit-kind line and the batter's name variant.
#include <initializer_list>

#include "commentary/comment_files.h"
#include "commentary/comment_state.h"
#include "commentary/lineup_lines.h"
#include "commentary/names.h"
#include "commentary/record_lines.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

// Picks the line for a batter's record or milestone, and holds small selectors for a batter who
// has reached base. Comment_GetBatterRecordLine gathers his game line, season record and career
// totals, then tries one section helper after another; a helper answers -1 to pass the turn on,
// and the first real id wins. The helpers weigh those figures against baselines read through A, C
// and E. The CommentSel_ functions instead speak at once through PlayComment and return 1 when
// they did. Comment_ListRecordLineIds must be kept in step with the ids used in both groups.
constexpr CommentCategory kCategoryZone = 27;
constexpr CommentCategory kCategoryPlay = 23;

// Records-book indexes: A single-season, C career, E single-game.
enum : i32 {
  kBookDoubles = 1, kBookTriples = 2, kBookHomeRuns = 3, kBookHits = 4, kBookWalks = 9,
  // The same number can mean different things in different books: 12 is steals for A and C but
  // runs batted in for E, so an index must go only to the book it was named for.
  kBookRbiSeason = 10, kBookStealsSeason = 12, kBookStrikeouts = 13,
  kBookGameRbi = 12, kBookGameSteals = 14,
};

// A kind of 0 marks a live row and -1 ends the table. The scans stop on kind alone, so the last
// row must keep it.
struct MilestoneRow {
  i8 kind;
  i32 total;
  i32 id;
};
// Totals 755 and 756 have no row here because CareerHomeRunsLine tells them only against a book
// mark of 755.
constexpr MilestoneRow kHomeRunMilestones[] = {
    {0, 1, 9327},    {0, 100, 9328},  {0, 200, 9329},  {0, 300, 9330},  {0, 358, 9331},
    {0, 399, 9332},  {0, 400, 9333},  {0, 475, 9334},  {0, 500, 9335},  {0, 512, 9336},
    {0, 548, 9337},  {0, 563, 9338},  {0, 573, 9339},  {0, 599, 9340},  {0, 600, 9341},
    {0, 699, 9342},  {0, 700, 9343},  {0, 714, 9344},  {0, 800, 9347},  {0, 1000, 9348},
    {-1, 0, -1},
};
static_assert(sizeof kHomeRunMilestones / sizeof kHomeRunMilestones[0] == 21);

// The strike zone's inner cells of the 5 x 5 grid, in heat order.
constexpr i32 kInnerCells[9] = {6, 7, 8, 11, 12, 13, 16, 17, 18};
// Lines by the pitch kind 0-8 over the heart of the plate.
constexpr i32 kCentreByPitch[9] = {5748, 5740, 5742, 5744, 5741, 5746, 5743, 5747, 5745};
// Hot and cold lines by inner index (the cell as the batter sees it).
constexpr i32 kHotLines[9] = {5750, 5751, 5752, 5757, 5749, 5753, 5756, 5755, 5754};
constexpr i32 kColdLines[9] = {5759, 5760, 5761, 5766, 5758, 5762, 5765, 5764, 5763};
// Heat of exactly 0.5 counts as hot, but exactly -0.5 is not yet cold, as the tests are >= and <.
constexpr f32 kHot = 0.5f;
constexpr f32 kCold = -0.5f;

constexpr i32 kPlayKindFirst = 3235;
constexpr i32 kPlayKindStep = 3;

Player* Batter() { return gFieldSlots.slot[FIELDSLOT_BATTER]; }

// Falls back on the half when the batter or his team is unset: half 1 gives side 1, anything else
// side 0.
i32 BatterSide(const Player* batter) { return batter && batter->team ? batter->team->side : (gGame.half == 1 ? 1 : 0); }

bool InSeasonTime() { return Franchise_GetSeasonRecord() != nullptr && !Franchise_HasReachedDateMark(); }

i32 LineByte(const GamePlayerLine* line, u32 at) { return line ? static_cast<i8>(line->b[at]) : 0; }

i32 A(i32 k) { return GStats_GetRecordBaselineA(k); }
i32 C(i32 k) { return GStats_GetRecordBaselineC(k); }
i32 E(i32 k) { return GStats_GetRecordBaselineE(k); }

// The game sections: hits, runs batted in, steals.
i32 GameHitsLine(i32 hits) {
  // These lines fit only a single-game mark of 9, where 9 hits tie it and 10 pass it. With any
  // other mark the section stays silent.
  if (E(kBookHits) != 9) return -1;
  switch (hits) {
    case 7: return 9282;
    case 8: return 9283;
    case 9: return 9284;
    case 10: return 9285;
    default: return -1;
  }
}

i32 GameRbiLine(i32 rbi) {
  const i32 mark = E(kBookGameRbi);
  // The approach at 10, 11 and 12 is told only against a mark of 13. There 13 itself gives -1, as
  // 13 < 13 fails, and 14 gets 9289.
  if (mark == 13) {
    if (rbi == 10) return 9286;
    if (rbi == 11) return 9287;
    if (rbi == 12) return 9288;
  }
  return mark < rbi ? 9289 : -1;
}

i32 GameStealsLine(i32 steals) {
  if (E(kBookGameSteals) != 6) return -1;
  if (steals == 5) return 9290;
  if (steals == 6) return 9291;
  if (steals == 7) return 9292;
  return -1;
}

// The season and career sections.
i32 SeasonHitsLine(i32 hits) {
  const i32 mark = A(kBookHits);
  // Exact totals come before the general test, or 258 against a mark of 257 would get 9303 instead
  // of its own 9302.
  if (hits == 250) return 9300;
  if (hits == 257 && mark == 257) return 9301;
  if (hits == 258 && mark == 257) return 9302;
  return mark < hits ? 9303 : -1;
}

i32 SeasonRbiLine(i32 rbi, i32 career) {
  const i32 mark = A(kBookRbiSeason);
  if (rbi == 190 && mark == 191) return 9307;
  if (rbi == 191 && mark == 191) return 9308;
  // The season is weighed before the career, so a total past the season mark hides a career total
  // of 1000 reached on the same play.
  if (mark < rbi) return 9309;
  if (career == 1000) return 9353;
  if (career == 2000) return 9352;
  return C(kBookRbiSeason) < career ? 9351 : -1;
}

i32 DoublesLine(i32 doubles, i32 career) {
  const i32 mark = A(kBookDoubles);
  if (doubles == 66 && mark == 67) return 9293;
  if (doubles == 67 && mark == 67) return 9294;
  if (doubles == 68 && mark == 67) return 9295;
  if (mark < doubles) return 9296;
  if (career == 500) return 9318;
  if (career == 600) return 9319;
  if (career == 700) return 9320;
  if (career == 792 && C(kBookDoubles) == 792) return 9321;
  return C(kBookDoubles) < career ? 9322 : -1;
}

i32 TriplesLine(i32 triples, i32 career) {
  const i32 mark = A(kBookTriples);
  if (triples == 26 && mark == 26) return 9297;
  if (triples == 27 && mark == 26) return 9298;
  if (mark < triples) return 9299;
  if (career == 100) return 9323;
  if (career == 200) return 9324;
  if (career == 300) return 9325;
  return C(kBookTriples) < career ? 9326 : -1;
}

i32 CareerHomeRunsLine(i32 career) {
  // Milestones come first: against a mark of 755, a total of 800 gets the table's 9347, while 757
  // has no row and gets 9349.
  const i32 milestone = Comment_HomeRunMilestoneLine(career);
  if (milestone != -1) return milestone;
  const i32 mark = C(kBookHomeRuns);
  if (career == 755 && mark == 755) return 9345;
  if (career == 756 && mark == 755) return 9346;
  return mark < career ? 9349 : -1;
}

i32 SeasonStealsLine(i32 steals, i32 career) {
  const i32 mark = A(kBookStealsSeason);
  if (steals == 100) return 9310;
  if (steals == 130 && mark == 130) return 9311;
  if (steals == 131 && mark == 130) return 9312;
  if (mark < steals) return 9313;
  if (career == 1000) return 9354;
  return C(kBookStealsSeason) < career ? 9354 : -1;
}

i32 StrikeoutsLine(i32 strikeouts, i32 career) {
  const i32 mark = A(kBookStrikeouts);
  if (strikeouts == 189 && mark == 189) return 9314;
  if (strikeouts == 190 && mark == 189) return 9315;
  // Asked before the general test, so exactly 200 gets 9316 even when it is past the mark; 199
  // against 189 gives 9317.
  if (strikeouts == 200) return 9316;
  if (mark < strikeouts) return 9317;
  return C(kBookStrikeouts) < career ? 9356 : -1;
}

bool ZoneIn(std::initializer_list<u32> zones) {
  const u32 zone = Audio_GetRoutingState()->contactB;
  for (u32 z : zones)
    if (z == zone) return true;
  return false;
}

}  // namespace

i32 Comment_HomeRunMilestoneLine(i32 careerHomeRuns) {
  i32 id = -1;
  // There is no early exit on a match; the totals are distinct, so at most one row sets the id.
  for (const MilestoneRow* row = kHomeRunMilestones; row->kind != -1; ++row)
    if (row->total == careerHomeRuns) id = row->id;
  return id;
}

// The three arguments act as flags: a nonzero value opens the sections for steals, walks or
// strikeouts.
i32 Comment_GetBatterRecordLine(i32 steals, i32 walks, i32 strikeouts) {
  const Player* batter = Batter();
  const PlayerRecord* record = batter ? batter->record : nullptr;
  if (!record) return -1;
  const GamePlayerLine* line = GStats_FindPlayerLine(BatterSide(batter), record);
  const i32 kind = Comment_GetPlayOverKind();
  // Kinds 1-16 are hits. Further down, 5-8 open the doubles section, 9-12 the triples and 13-16
  // the home runs.
  const bool hit = kind >= 1 && kind <= 16;
  const bool season = InSeasonTime();
  const bool rbiCredit = GStats_GetRbiOnPlay() > 0;

  i32 id = -1;
  // The order of these steps is the priority, as each runs only while id is still -1. On a home
  // run that drives in runs, a hits or RBI line therefore keeps the home-run milestone from being
  // told. The game sections do not depend on InSeasonTime; the season and career ones do.
  if (hit) id = GameHitsLine(LineByte(line, GPL_HITS));
  if (id == -1 && season && hit) id = SeasonHitsLine(PR_GetI16(record, PR_HITS));
  if (id == -1 && rbiCredit) id = GameRbiLine(LineByte(line, GPL_RBI));
  if (id == -1 && season && rbiCredit) id = SeasonRbiLine(PR_GetI16(record, PR_RBI), StatsDB_GetRbiTotal(record));
  if (id == -1 && season && kind >= 5 && kind <= 8)
    id = DoublesLine(PR_GetI16(record, PR_DOUBLES), StatsDB_GetDoublesTotal(record));
  if (id == -1 && season && kind >= 9 && kind <= 12)
    id = TriplesLine(PR_GetI8(record, PR_TRIPLES), StatsDB_GetTriplesTotal(record));
  if (id == -1 && season && kind >= 13 && kind <= 16) id = CareerHomeRunsLine(StatsDB_GetHomeRunsTotal(record));
  if (id == -1 && steals) id = GameStealsLine(LineByte(line, GPL_STOLEN_BASES));
  if (id == -1 && season && steals)
    id = SeasonStealsLine(PR_GetI16(record, PR_STOLEN_BASES), StatsDB_GetStolenBasesTotal(record));
  if (id == -1 && season && walks && C(kBookWalks) < StatsDB_GetWalksTotal(record)) id = 9350;
  if (id == -1 && season && strikeouts)
    id = StrikeoutsLine(PR_GetI16(record, PR_STRIKEOUTS), StatsDB_GetBatterStrikeoutsTotal(record));
  return id;
}

// ---- Batter-on-base support ----

i32 Comment_LandedInZoneSetA() { return ZoneIn({38}) ? 1 : 0; }
// No zone number belongs to two of these ten sets, so at most one of them answers 1 for a given
// contact.
i32 Comment_LandedInZoneSetB() { return ZoneIn({46, 54}) ? 1 : 0; }
i32 Comment_LandedInZoneSetC() { return ZoneIn({45}) ? 1 : 0; }
i32 Comment_LandedInZoneSetD() { return ZoneIn({53, 61}) ? 1 : 0; }
i32 Comment_LandedInZoneSetE() { return ZoneIn({40, 48}) ? 1 : 0; }
i32 Comment_LandedInZoneSetF() { return ZoneIn({56, 62}) ? 1 : 0; }
i32 Comment_LandedInZoneSetG() { return ZoneIn({41, 42, 49, 50}) ? 1 : 0; }
i32 Comment_LandedInZoneSetH() { return ZoneIn({43, 51}) ? 1 : 0; }
i32 Comment_LandedInZoneSetI() { return ZoneIn({59, 65}) ? 1 : 0; }
i32 Comment_LandedInZoneSetJ() { return ZoneIn({57, 58, 63, 64}) ? 1 : 0; }

i32 CommentSel_BatterZoneLine() {
  if (Comment_LandingZoneBelow30()) return 0;
  const Player* batter = Batter();
  const i32 cell = gGame.pitchCallCode;
  // The heat is the batter's rating for the cell as pitched; the line names
  // the cell as he stands to it.
  f32 heat = 0.0f;
  for (i32 inner = 0; inner < 9; ++inner)
    if (kInnerCells[inner] == cell && batter && batter->record)
      heat = StatsDB_GetBatterZoneHeat(BatterSide(batter), batter->record, inner);
  const bool left = batter && batter->batter && batter->batter->batsLeftNow;
  // Mirrors the column for a left-hander and keeps the row: cell 11 is row 2, column 1, and
  // becomes 13, while the centre cell 12 stays put.
  const i32 seen = left ? (cell / 5) * 5 + 4 - cell % 5 : cell;
  const u32 pitch = Audio_GetRoutingState()->pitchA;
  i32 id = -1;
  // The centre cell goes by the pitch, whatever the heat; only a pitch value of 9 or more leaves
  // it to the hot and cold test.
  if (seen == 12 && pitch < 9) id = kCentreByPitch[pitch];
  if (id == -1) {
    for (i32 inner = 0; inner < 9; ++inner) {
      if (kInnerCells[inner] != seen) continue;
      if (heat >= kHot) id = kHotLines[inner];
      else if (heat < kCold) id = kColdLines[inner];
    }
  }
  id = Comment_SeedBankChoice(id);
  if (id == -1) return 0;
  PlayComment(id, kCategoryZone);
  return 1;
}

i32 CommentSel_PlayKindLine(i8 playKind) {
  if (gCommentPitchNotes.batterRunnerLineFlag != 0) return 0;
  // Kind 2 gives 3235 and kind 12 gives 3265; other kinds would fall outside that run of ids.
  if (playKind < 2 || playKind > 12) return 0;
  PlayComment(kPlayKindFirst + kPlayKindStep * (playKind - 2), kCategoryPlay);
  return 1;
}

i32 Comment_PlayBatterVariantClip2(i8 kind) {
  if (!Comment_IsStartingSeason() || kind != 5) return 0;
  const Player* batter = Batter();
  // The index picks a row of the side's name clips, so its range must be checked before that array
  // is used.
  if (!batter || batter->index < 0 || batter->index >= COMMENT_SIDE_SLOTS) return 0;
  SpokenNameRecord* names = BatterSide(batter) == 1 ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips();
  SpokenNameRecord* own = &names[batter->index];
  const i16 clip = Comment_GetNameClip(own, 2);
  if (clip < 0) return 0;
  // The variant is used up here, after its clip has been fetched.
  Comment_ClearNameVariant(own, 2);
  Comment_PlayClip(clip, kCategoryPlay, 0.0f);
  return 1;
}

i32 Comment_BatterClipLineA(i8) { return 0; }
i32 Comment_BatterClipLineB(i8) { return 0; }
i32 Comment_NoLineYet() { return 0; }

void Comment_ListRecordLineIds(std::vector<i32>* lines) {
  // The records' lines section by section, then the milestones.
  for (i32 id = 9282; id <= 9303; ++id) lines->push_back(id);
  // 9304-9306 are left out, as no section above returns them.
  for (i32 id = 9307; id <= 9326; ++id) lines->push_back(id);
  // These ids lie outside the two runs above and are listed by hand; a new one returned by a
  // section must be added here too.
  for (i32 id : {9345, 9346, 9349, 9350, 9351, 9352, 9353, 9354, 9356}) lines->push_back(id);
  for (const MilestoneRow* row = kHomeRunMilestones; row->kind != -1; ++row) lines->push_back(row->id);
  for (i32 id : kCentreByPitch) lines->push_back(id);
  for (i32 id : kHotLines) lines->push_back(id);
  for (i32 id : kColdLines) lines->push_back(id);
  for (i32 kind = 2; kind <= 12; ++kind) lines->push_back(kPlayKindFirst + kPlayKindStep * (kind - 2));
}
