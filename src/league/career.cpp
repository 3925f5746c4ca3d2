// Career totals and season lines. The current season counts toward a
// career total while the regular season runs (the date mark not reached);
// after it the season is already in the archived sums.
#include "league/career.h"

#include <cstring>

#include "base/mem.h"
#include "league/fields_local.h"
#include "league/franchise_state.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"

namespace {

// Signed byte and signed 16-bit reads of a player record field. The width is not checked against
// the field, so each counter must be read with the helper that fits it: triples, wins and saves go
// through B, hits and at-bats through W.
i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }
i32 W(const PlayerRecord* r, u32 at) { return PR_GetI16(r, at); }
// Card rows are little-endian bytes. The cast to 16 bits restores the sign, so a stored FFFF reads
// as -1 and not 65535.
i32 RowW(const u8* row, u32 at) { return static_cast<i16>(ReadLE16(row + at)); }

// True until the date mark is reached. The career fields 94-120 add the running season only while
// this holds; adding it later would count it twice, as it is then in the archived sums.
bool SeasonCounts() { return !Franchise_HasReachedDateMark(); }

// Thousandths rounded to the nearest for non-negative input: 2 of 3 gives 666.67 + 0.5, cut to
// 667. Only a zero denominator is caught, with result 0.
i32 Nearest1000(i32 num, i32 den) {
  if (den == 0) return 0;
  return static_cast<i32>(1000.0f * (static_cast<f32>(num) / static_cast<f32>(den)) + 0.5f);
}
// Thousandths cut down, not rounded: 2 of 3 gives 666 where Nearest1000 gives 667. The two are not
// interchangeable, because swapping them moves shown averages by a point. Denominators below 1
// give 0.
i32 Ratio1000(i32 num, i32 den) { return den < 1 ? 0 : 1000 * num / den; }

// Career-card row fields.
enum CardBatting : u32 { CB_YEAR = 2, CB_TEAM = 4, CB_GAMES = 6, CB_AB = 8, CB_RUNS = 10, CB_HITS = 12,
                         CB_DOUBLES = 14, CB_TRIPLES = 15, CB_HR = 16, CB_RBI = 18, CB_WALKS = 20, CB_K = 22,
                         CB_SB = 24 };
// Byte offsets into a pitching row. The enum does not carry the width: team to saves (4-10) are
// single bytes, while the year and everything from outs on are 16-bit words for RowW.
enum CardPitching : u32 { CP_YEAR = 2, CP_TEAM = 4, CP_WINS = 5, CP_LOSSES = 6, CP_GAMES = 7, CP_CG = 8,
                          CP_SHO = 9, CP_SAVES = 10, CP_OUTS = 12, CP_HITS = 14, CP_ER = 16, CP_WALKS = 18,
                          CP_K = 20 };

// --- Year lines ---

// The counters of one year line, by field id 61-92.
struct YearLine {
  // Indexed directly by field id, hence 93 entries for ids up to 92. Slots 0-60 are unused, and
  // 62, 79 and 83 stay 0; the earned run average (83) is worked out as a float from slots 88 and
  // 90.
  i32 v[93];
  i32 team;  // team index for the abbreviation; -100 for the " " of the totals
};

// Lies outside the range of team indices, so TeamText must test for it before its range check,
// which would answer "FRE".
constexpr i32 NO_TEAM_TEXT = -100;

// Fills the derived fields from the counters, so it must run after the counters are complete. A
// counter changed afterwards leaves the rates stale.
void SetRates(YearLine* l) {
  const i32 ab = l->v[65], h = l->v[66], bb = l->v[72];
  // Hits already include the extra-base hits once, so a double adds 1 more, a triple 2 and a home
  // run 3. With 150 hits, 30 doubles, 5 triples and 20 home runs: 150 + 30 + 10 + 60 = 250 bases;
  // over 500 at-bats field 75 is 500.
  const i32 tb = h + l->v[67] + 2 * l->v[68] + 3 * l->v[69];
  l->v[64] = Ratio1000(h, ab);
  l->v[75] = Ratio1000(tb, ab);
  l->v[76] = Ratio1000(h + bb, ab + bb);
  // On-base plus slugging, added from two values already cut down, so it can be a point below the
  // exact sum.
  l->v[77] = l->v[75] + l->v[76];
  // Whole innings only; one or two left-over outs are dropped here but stay in field 88.
  l->v[87] = l->v[88] / 3;
}

// Batting counters 63, 65-74 and pitching 80-82, 84-86, 88-92 by source.
void SeasonCounters(const PlayerRecord* r, YearLine* l) {
  l->v[63] = W(r, PR_GAMES);
  l->v[65] = W(r, PR_AT_BATS);
  l->v[66] = W(r, PR_HITS);
  l->v[67] = W(r, PR_DOUBLES);
  l->v[68] = B(r, PR_TRIPLES);
  l->v[69] = W(r, PR_HOME_RUNS);
  l->v[70] = W(r, PR_RBI);
  l->v[71] = W(r, PR_RUNS);
  l->v[72] = W(r, PR_WALKS);
  l->v[73] = W(r, PR_STRIKEOUTS);
  l->v[74] = W(r, PR_STOLEN_BASES);
  l->v[80] = B(r, PR_GAMES_PITCHED);
  l->v[81] = B(r, PR_WINS);
  l->v[82] = B(r, PR_LOSSES);
  l->v[84] = B(r, PR_SAVES);
  l->v[85] = B(r, PR_COMPLETE_GAMES);
  l->v[86] = B(r, PR_SHUTOUTS);
  // Innings are kept as outs so that partial innings add up: 20 innings and 2 extra outs become
  // 62.
  l->v[88] = 3 * W(r, PR_INNINGS) + B(r, PR_EXTRA_OUTS);
  l->v[89] = W(r, PR_HITS_ALLOWED);
  l->v[90] = W(r, PR_EARNED_RUNS);
  l->v[91] = W(r, PR_WALKS_ALLOWED);
  l->v[92] = W(r, PR_STRIKEOUTS_PITCHED);
}

// Archived sums plus the running season. Batting and pitching ids are both filled from the same
// archived columns, since one column holds, for example, at-bats for a hitter and wins for a
// pitcher. Only the ids that fit the player's kind are meaningful.
void CareerCounters(const PlayerRecord* r, YearLine* l) {
  const bool season = Franchise_IsSeasonInProgress() != 0;
  // Zeroed, so with no season in progress the additions below change nothing.
  YearLine s{};
  if (season) SeasonCounters(r, &s);
  l->v[63] = W(r, PR_ARCH_GAMES) + s.v[63];
  l->v[65] = W(r, PR_ARCH_AB_OR_WINS) + s.v[65];
  l->v[66] = W(r, PR_ARCH_HITS) + s.v[66];
  l->v[67] = W(r, PR_ARCH_2B_OR_LOSSES) + s.v[67];
  l->v[68] = W(r, PR_ARCH_3B_OR_SAVES) + s.v[68];
  l->v[69] = W(r, PR_ARCH_HR_OR_CG) + s.v[69];
  l->v[70] = W(r, PR_ARCH_RBI_OR_SHO) + s.v[70];
  l->v[71] = W(r, PR_ARCH_RUNS_OR_ER) + s.v[71];
  l->v[72] = W(r, PR_ARCH_WALKS) + s.v[72];
  l->v[73] = W(r, PR_ARCH_STRIKEOUTS) + s.v[73];
  l->v[74] = W(r, PR_ARCH_SB_OR_INNINGS) + s.v[74];
  l->v[80] = W(r, PR_ARCH_GAMES) + s.v[80];
  l->v[81] = W(r, PR_ARCH_AB_OR_WINS) + s.v[81];
  l->v[82] = W(r, PR_ARCH_2B_OR_LOSSES) + s.v[82];
  l->v[84] = W(r, PR_ARCH_3B_OR_SAVES) + s.v[84];
  l->v[85] = W(r, PR_ARCH_HR_OR_CG) + s.v[85];
  l->v[86] = W(r, PR_ARCH_RBI_OR_SHO) + s.v[86];
  // The archive has whole innings and the season part is already in outs, so only the archived
  // term is multiplied: 100 archived innings and a season of 62 outs give 362.
  l->v[88] = 3 * W(r, PR_ARCH_SB_OR_INNINGS) + s.v[88];
  l->v[89] = W(r, PR_ARCH_HITS) + s.v[89];
  l->v[90] = W(r, PR_ARCH_RUNS_OR_ER) + s.v[90];
  l->v[91] = W(r, PR_ARCH_WALKS) + s.v[91];
  l->v[92] = W(r, PR_ARCH_STRIKEOUTS) + s.v[92];
}

// One packed line feeds both the batting and the pitching ids, as its columns are shared in the
// same way as the archived ones. The rates are left to SetRates.
void HistoryCounters(const HistoryLine& h, YearLine* l) {
  l->v[61] = l->v[78] = h.year;
  l->team = h.team;
  l->v[63] = l->v[80] = h.games;
  l->v[65] = h.atBatsOrWins;
  l->v[66] = h.hits;
  l->v[67] = h.doublesOrLosses;
  l->v[68] = h.triplesOrSaves;
  l->v[69] = h.homeRunsOrCG;
  l->v[70] = h.rbiOrShutouts;
  l->v[71] = h.runsOrEarned;
  l->v[72] = h.walks;
  l->v[73] = h.strikeouts;
  l->v[74] = h.stolenOrInnings;
  l->v[81] = h.atBatsOrWins;
  l->v[82] = h.doublesOrLosses;
  l->v[84] = h.triplesOrSaves;
  l->v[85] = h.homeRunsOrCG;
  l->v[86] = h.rbiOrShutouts;
  l->v[88] = 3 * h.stolenOrInnings;
  l->v[89] = h.hits;
  l->v[90] = h.runsOrEarned;
  l->v[91] = h.walks;
  l->v[92] = h.strikeouts;
}

// The batting and pitching rows are looked up separately and either may be missing; the ids of a
// missing row keep the zeros the caller put there.
void CardCounters(i32 row, YearLine* l) {
  if (const u8* b = CareerCard_GetBattingRow(row)) {
    l->v[61] = RowW(b, CB_YEAR);
    l->team = b[CB_TEAM];
    l->v[63] = RowW(b, CB_GAMES);
    l->v[65] = RowW(b, CB_AB);
    l->v[66] = RowW(b, CB_HITS);
    l->v[67] = b[CB_DOUBLES];
    l->v[68] = b[CB_TRIPLES];
    l->v[69] = b[CB_HR];
    l->v[70] = RowW(b, CB_RBI);
    l->v[71] = RowW(b, CB_RUNS);
    l->v[72] = RowW(b, CB_WALKS);
    l->v[73] = RowW(b, CB_K);
    l->v[74] = RowW(b, CB_SB);
  }
  if (const u8* p = CareerCard_GetPitchingRow(row)) {
    l->v[78] = RowW(p, CP_YEAR);
    // The batting row's team wins when both rows exist.
    if (!CareerCard_GetBattingRow(row)) l->team = p[CP_TEAM];
    l->v[80] = p[CP_GAMES];
    l->v[81] = p[CP_WINS];
    l->v[82] = p[CP_LOSSES];
    l->v[84] = p[CP_SAVES];
    l->v[85] = p[CP_CG];
    l->v[86] = p[CP_SHO];
    // Card rows store outs, not innings, so there is no factor of 3 here, unlike in
    // HistoryCounters.
    l->v[88] = RowW(p, CP_OUTS);
    l->v[89] = RowW(p, CP_HITS);
    l->v[90] = RowW(p, CP_ER);
    l->v[91] = RowW(p, CP_WALKS);
    l->v[92] = RowW(p, CP_K);
  }
}

// Builds the line that the info screen's current selection asks for: a card row when the card flag
// is set, else -1 the running season, -2 the career totals, -3 the career averages, 0 and up a
// history entry. The result therefore depends on global selection state as well as on the record.
// Any other selector gives a line of zeros.
YearLine BuildYearLine(const PlayerRecord* r) {
  YearLine l{};
  const i32 selector = Info_GetHistoryEntryIndex();
  if (Info_GetCareerCardFlag()) {
    CardCounters(selector, &l);
  } else if (selector == -1) {
    SeasonCounters(r, &l);
    l.v[61] = l.v[78] = Season_GetRecord() ? Franchise_GetYear() : 2003;
    l.team = B(r, PR_TEAM);
  } else if (selector == -2 || selector == -3) {
    CareerCounters(r, &l);
    l.team = NO_TEAM_TEXT;
    // The year slots carry -1 for the totals line and -2 for the averages line as markers instead
    // of a year.
    l.v[61] = l.v[78] = selector == -2 ? -1 : -2;
    if (selector == -3) {
      // Must come before the scaling below: the averages line keeps the rates of the unscaled
      // career, because scaled and cut counters would shift them.
      SetRates(&l);  // rates of the career line
      const bool season = Franchise_IsSeasonInProgress() != 0;
      // Archived seasons plus the part of the running one. With 3 archived and a fraction of 0.5,
      // 70 career wins become 70 / 3.5 = 20 per season.
      const f32 seasons = static_cast<f32>(B(r, PR_ARCHIVED_SEASONS)) +
                          (season ? Season_GetTeamSeasonFraction(B(r, PR_TEAM)) : 0.0f);
      const i32 games = l.v[63];
      const bool pitcher = PR_IsPitcher(r);
      auto perSeason = [seasons](i32 v) { return seasons > 0.0f ? static_cast<i32>(static_cast<f32>(v) / seasons) : 0; };
      // A copy takes the scaled values so that every division still reads the unscaled line.
      YearLine a = l;
      for (i32 id = 65; id <= 92; ++id) {
        // Rates and the pitching year are not amounts and must not be scaled.
        if (id == 75 || id == 76 || id == 77 || id == 78 || id == 79) continue;
        // Games pitched are averaged per season for hitters too, not per 162 games.
        if (id == 80) a.v[80] = perSeason(l.v[80]);
        else if (pitcher) a.v[id] = perSeason(l.v[id]);
        else a.v[id] = games < 1 ? 0 : l.v[id] * 162 / games;
      }
      // Set after the loop. Hitters' counters are scaled to 162 games, so the games field has to
      // say the same: 30 home runs in 120 games give 4860 / 120 = 40.
      a.v[63] = 162;
      // Recomputed from the scaled outs, so that innings and outs of the averages line agree.
      a.v[87] = a.v[88] / 3;
      return a;
    }
  } else if (selector >= 0) {
    HistoryLine h;
    if (StatsDB_ReadHistoryLine(selector, &h)) HistoryCounters(h, &l);
  }
  SetRates(&l);
  return l;
}

// The abbreviation of a team index: the team record's text for 0-29, "FRE"
// outside 0-42; the special sides 30-42 have no team record here and show
// a blank.
const char* TeamText(i32 team) {
  // One shared buffer: the returned text is overwritten by the next call that copies an
  // abbreviation, so a caller that needs two names must copy the first.
  static char text[5];
  if (team == NO_TEAM_TEXT) return " ";
  if (team < 0 || team > 42) return "FRE";
  const u8* t = TeamDB_GetTeam(team);
  if (!t) return " ";
  std::memcpy(text, t + TR_ABBREVIATION, 4);
  // The copy takes exactly four bytes, so the end mark is added here.
  text[4] = 0;
  return text;
}

// --- Last season ---

const u8* CardRow(const PlayerRecord* r, bool pitching) {
  // Answers only for the player's own kind, so for any record at least one of the batting and
  // pitching lookups is null.
  if (PR_IsPitcher(r) != pitching) return nullptr;
  if (B(r, PR_GENERATED) != 0 || PR_GetChar(r, PR_SELECTABLE_HEAD) == 'Y') return nullptr;
  const bool cached = pitching ? CareerCard_HasPitchingRows(r) : CareerCard_HasBattingRows(r);
  if (!cached) {
    // The mark brackets the load's use of memory. The rows are read after the pop, so the loaders
    // must not keep them in memory that the pop gives back.
    const int mark = Mem_PushMark();
    if (pitching) CareerCard_LoadPitchingRows(r);
    else CareerCard_LoadBattingRows(r);
    Mem_PopMark(mark);
  }
  const i32 n = pitching ? CareerCard_GetPitchingRowCount() : CareerCard_GetBattingRowCount();
  // With a season or playoff record the last row is taken, otherwise the one before it: of 5 rows,
  // index 4 or 3. A single row without such a record gives -1 and so null.
  const i32 row = (Franchise_GetSeasonRecord() || Playoffs_GetRecord()) ? n - 1 : n - 2;
  if (row < 0) return nullptr;
  return pitching ? CareerCard_GetPitchingRow(row) : CareerCard_GetBattingRow(row);
}

// Fields 121 and 123-148 before the computed ones.
i32 LastSeasonStored(const PlayerRecord* r, i32 id) {
  const bool pitcher = PR_IsPitcher(r);
  // In the first season the figures come from the career card; from then on they come from the
  // player's newest history entry.
  if (Franchise_IsFirstSeason()) {
    const u8* b = StatsDB_GetCareerCardBattingRow(r);
    const u8* p = StatsDB_GetCareerCardPitchingRow(r);
    // A missing row reads as 0. The flag picks the width and must match the row layout: reading a
    // byte field as a word would mix in its neighbour.
    auto bat = [b](u32 at, bool word) { return !b ? 0 : word ? RowW(b, at) : b[at]; };
    auto pit = [p](u32 at, bool word) { return !p ? 0 : word ? RowW(p, at) : p[at]; };
    switch (id) {
      case 121: return bat(CB_GAMES, true);
      case 123: return bat(CB_AB, true);
      case 124: return bat(CB_HITS, true);
      case 125: return bat(CB_DOUBLES, false);
      case 126: return bat(CB_TRIPLES, false);
      case 127: return bat(CB_HR, false);
      case 128: return bat(CB_RBI, true);
      case 129: return bat(CB_RUNS, true);
      case 130: return bat(CB_WALKS, true);
      case 131: return bat(CB_K, true);
      case 132: return bat(CB_SB, true);
      case 136: return pit(CP_GAMES, false);
      case 137: return pit(CP_WINS, false);
      case 138: return pit(CP_LOSSES, false);
      case 140: return pit(CP_SAVES, false);
      case 141: return pit(CP_CG, false);
      case 142: return pit(CP_SHO, false);
      case 144: return pit(CP_OUTS, true);
      case 145: return pit(CP_HITS, true);
      case 146: return pit(CP_ER, true);
      case 147: return pit(CP_WALKS, true);
      case 148: return pit(CP_K, true);
      default: return 0;
    }
  }
  HistoryLine h;
  if (!StatsDB_ReadHistoryLine(StatsDB_GetNewestHistoryIndex(r), &h)) return 0;
  // History columns are shared between hitters and pitchers, so these factors of 0 or 1 blank a
  // figure of the other kind; without them a pitcher's wins would show as at-bats.
  const i32 hitter = pitcher ? 0 : 1;
  const i32 pitch = pitcher ? 1 : 0;
  switch (id) {
    case 121: return h.games;
    case 123: return hitter * h.atBatsOrWins;
    case 124: return hitter * h.hits;
    case 125: return hitter * h.doublesOrLosses;
    case 126: return hitter * h.triplesOrSaves;
    case 127: return hitter * h.homeRunsOrCG;
    case 128: return hitter * h.rbiOrShutouts;
    case 129: return hitter * h.runsOrEarned;
    case 130: return hitter * h.walks;
    case 131: return hitter * h.strikeouts;
    case 132: return hitter * h.stolenOrInnings;
    case 136: return pitch * h.games;
    case 137: return pitch * h.atBatsOrWins;
    case 138: return pitch * h.doublesOrLosses;
    case 140: return pitch * h.triplesOrSaves;
    case 141: return pitch * h.homeRunsOrCG;
    case 142: return pitch * h.rbiOrShutouts;
    // History holds whole innings, while the card branch returns outs. The factor keeps field 144
    // in outs from both sources, as field 143 divides it by 3.
    case 144: return 3 * h.stolenOrInnings;
    case 145: return h.hits;
    case 146: return pitch * h.runsOrEarned;
    case 147: return h.walks;
    case 148: return h.strikeouts;
    default: return 0;
  }
}

// Adds the computed fields on top of the stored ones. Each operand is a separate lookup through
// LastSeasonStored, so field 133 alone makes five.
i32 LastSeason(const PlayerRecord* r, i32 id) {
  auto f = [r](i32 i) { return LastSeasonStored(r, i); };
  switch (id) {
    case 122: return Ratio1000(f(124), f(123));
    case 133: return Ratio1000(f(124) + f(125) + 2 * f(126) + 3 * f(127), f(123));
    case 134: return Ratio1000(f(124) + f(130), f(123) + f(130));
    // Recurses once into 133 and 134, which use stored fields only, so the recursion ends there.
    case 135: return LastSeason(r, 133) + LastSeason(r, 134);
    case 143: return f(144) / 3;
    default: return f(id);
  }
}

// --- Career totals ---

i32 CareerTotalBases(const PlayerRecord* r) {
  i32 tb = W(r, PR_ARCH_HITS) + W(r, PR_ARCH_2B_OR_LOSSES) + 2 * W(r, PR_ARCH_3B_OR_SAVES) +
           3 * W(r, PR_ARCH_HR_OR_CG);
  // The running season is weighted like the archive: every hit counts 1, with 1, 2 or 3 more for
  // doubles, triples and home runs.
  if (SeasonCounts()) tb += W(r, PR_HITS) + W(r, PR_DOUBLES) + 2 * B(r, PR_TRIPLES) + 3 * W(r, PR_HOME_RUNS);
  return tb;
}

i32 Career(const PlayerRecord* r, i32 id) {
  const bool pitcher = PR_IsPitcher(r);
  const i32 season = SeasonCounts() ? 1 : 0;
  // The season factor is 1 or 0, so each total is the archive alone once the date mark is reached.
  auto sum = [r, season](u32 archived, i32 current) { return W(r, archived) + season * current; };
  if (id == 93) return W(r, PR_GAMES) + W(r, PR_ARCH_GAMES);
  if (id == 96 && pitcher) return W(r, PR_HITS);
  // The range checks guard the shared archived columns: without them field 95 would return a
  // pitcher's wins as at-bats, and field 109 a hitter's at-bats as wins.
  if (id >= 94 && id <= 107 && pitcher) return 0;
  if (id >= 108 && id <= 120 && !pitcher) return 0;
  switch (id) {
    // Rounded to the nearest, while the rates in 105 and 106 are cut down.
    case 94: return Career(r, 95) < 1 ? 0 : Nearest1000(Career(r, 96), Career(r, 95));
    case 95: return sum(PR_ARCH_AB_OR_WINS, W(r, PR_AT_BATS));
    case 96: return sum(PR_ARCH_HITS, W(r, PR_HITS));
    case 97: return sum(PR_ARCH_2B_OR_LOSSES, W(r, PR_DOUBLES));
    case 98: return sum(PR_ARCH_3B_OR_SAVES, B(r, PR_TRIPLES));
    case 99: return sum(PR_ARCH_HR_OR_CG, W(r, PR_HOME_RUNS));
    case 100: return sum(PR_ARCH_RBI_OR_SHO, W(r, PR_RBI));
    case 101: return sum(PR_ARCH_RUNS_OR_ER, W(r, PR_RUNS));
    case 102: return sum(PR_ARCH_WALKS, W(r, PR_WALKS));
    case 103: return sum(PR_ARCH_STRIKEOUTS, W(r, PR_STRIKEOUTS));
    case 104: return sum(PR_ARCH_SB_OR_INNINGS, W(r, PR_STOLEN_BASES));
    case 105: return Ratio1000(CareerTotalBases(r), Career(r, 95));
    case 106: return Ratio1000(Career(r, 96) + Career(r, 102), Career(r, 95) + Career(r, 102));
    case 107: return Career(r, 105) + Career(r, 106);
    case 108: return sum(PR_ARCH_GAMES, B(r, PR_GAMES_PITCHED));
    case 109: return sum(PR_ARCH_AB_OR_WINS, B(r, PR_WINS));
    case 110: return sum(PR_ARCH_2B_OR_LOSSES, B(r, PR_LOSSES));
    case 113: return sum(PR_ARCH_3B_OR_SAVES, B(r, PR_SAVES));
    case 114: return sum(PR_ARCH_HR_OR_CG, B(r, PR_COMPLETE_GAMES));
    case 115: return sum(PR_ARCH_RBI_OR_SHO, B(r, PR_SHUTOUTS));
    // Whole innings; the running season's extra outs are not included.
    case 116: return sum(PR_ARCH_SB_OR_INNINGS, W(r, PR_INNINGS));
    case 117: return sum(PR_ARCH_HITS, W(r, PR_HITS_ALLOWED));
    case 118: return sum(PR_ARCH_RUNS_OR_ER, W(r, PR_EARNED_RUNS));
    case 119: return sum(PR_ARCH_WALKS, W(r, PR_WALKS_ALLOWED));
    case 120: return sum(PR_ARCH_STRIKEOUTS, W(r, PR_STRIKEOUTS_PITCHED));
    default: return 0;
  }
}

// Fields 111 and 112 (earned run averages in whole innings; 112 needs 1000).
f32 CareerEra(const PlayerRecord* r, i32 id) {
  // 999 stands for "no average": the player is not a pitcher or has too few innings. Callers must
  // expect it as a value.
  if (!PR_IsPitcher(r)) return 999.0f;
  const i32 needed = id == 112 ? 1000 : 1;
  const i32 archivedInnings = W(r, PR_ARCH_SB_OR_INNINGS);
  const i32 archivedEr = W(r, PR_ARCH_RUNS_OR_ER);
  // After the date mark the archive alone is used, as it then includes the season.
  if (!SeasonCounts() && archivedInnings > 0) {
    if (archivedInnings < needed) return 999.0f;
    return 9.0f * static_cast<f32>(archivedEr) / static_cast<f32>(archivedInnings);
  }
  // Reached while the season counts, or when the archive has no innings. Example: 800 archived
  // innings with 400 earned runs plus 200 with 60 make 1000 innings, enough for field 112, and 9 *
  // 460 / 1000 = 4.14. The minimum of 1 also keeps the division from zero.
  const i32 innings = W(r, PR_INNINGS) + archivedInnings;
  if (innings < needed) return 999.0f;
  return 9.0f * static_cast<f32>(W(r, PR_EARNED_RUNS) + archivedEr) / static_cast<f32>(innings);
}

// The accessors of the field table.
i32 HistoryInt(const PlayerRecord* r, StatField f) {
  const i32 id = StatField_Id(f);
  // Ids up to 92 depend on the screen's selected line; higher ids depend on the player and the
  // league state only.
  if (id <= 92) return StatsDB_GetYearLineField(r, id);
  return StatsDB_GetCareerField(r, id);
}
f32 HistoryFloat(const PlayerRecord* r, StatField f) {
  const i32 id = StatField_Id(f);
  return id == 83 ? StatsDB_GetYearLineFieldFloat(r, id) : StatsDB_GetCareerFieldFloat(r, id);
}
const char* HistoryText(const PlayerRecord* r, StatField) { return StatsDB_GetYearLineTeamText(r); }

}  // namespace

bool StatsDB_ReadHistoryLine(i32 index, HistoryLine* out) {
  *out = HistoryLine{};
  const u8* area = StatsDB_GetHistoryArea();
  // Entry 0 is refused along with indices outside the area. The output has been zeroed by then, so
  // a failed read leaves no old values in it.
  if (!area || index <= 0 || index >= static_cast<i32>(STATS_HISTORY_ENTRIES)) return false;
  const u8* e = area + static_cast<u32>(index) * STATS_HISTORY_ENTRY_SIZE;
  // The masks cut away the bits above each number. A stored 17D3 (hex) gives 7D3, the year 2003;
  // at-bats keep 10 bits (up to 1023), hits 9 bits (up to 511).
  out->year = ReadLE16(e + 2) & 0x0FFF;
  out->atBatsOrWins = ReadLE16(e + 4) & 0x03FF;
  out->hits = ReadLE16(e + 6) & 0x01FF;
  out->strikeouts = ReadLE16(e + 8) & 0x01FF;
  out->stolenOrInnings = ReadLE16(e + 10) & 0x01FF;
  out->games = e[12];
  out->walks = e[13];
  out->homeRunsOrCG = e[14];
  out->rbiOrShutouts = e[15];
  out->runsOrEarned = e[16];
  out->doublesOrLosses = e[17] & 0x7F;
  out->triplesOrSaves = e[18] & 0x7F;
  out->team = e[19] & 0x1F;
  return true;
}

i32 StatsDB_GetStatsYear() {
  // Without a season or playoff record the year is fixed at 2003.
  return (!Season_GetRecord() && !Playoffs_GetRecord()) ? 2003 : Franchise_GetYear();
}

const u8* StatsDB_GetCareerCardBattingRow(const PlayerRecord* record) { return CardRow(record, false); }
const u8* StatsDB_GetCareerCardPitchingRow(const PlayerRecord* record) { return CardRow(record, true); }

i32 StatsDB_GetYearLineField(const PlayerRecord* record, i32 id) {
  // Checked before the id is used as an index into the line. Each call builds the whole line
  // again, so reading many fields repeats that work.
  if (id < 61 || id > 92) return 0;
  return BuildYearLine(record).v[id];
}

f32 StatsDB_GetYearLineFieldFloat(const PlayerRecord* record, i32 id) {
  if (id != 83) return 0.0f;
  const YearLine l = BuildYearLine(record);
  // Runs per nine innings from outs, 27 being 9 * 3: 70 earned runs in 600 outs give 3.15. Partial
  // innings count here, unlike in the career average. No outs gives 0.
  return l.v[88] < 1 ? 0.0f : 27.0f * static_cast<f32>(l.v[90]) / static_cast<f32>(l.v[88]);
}

const char* StatsDB_GetYearLineTeamText(const PlayerRecord* record) {
  YearLine l = BuildYearLine(record);
  // Limited to the running season's line, the one whose team is read from the player record
  // itself.
  if (!Info_GetCareerCardFlag() && Info_GetHistoryEntryIndex() == -1 && (l.team == 30 || l.team == 31)) {
    // An All-Star side: the team of his league record.
    const PlayerRecord* origin = StatsDB_FindOriginById(record);
    return origin ? TeamText(B(origin, PR_TEAM)) : " ";
  }
  return TeamText(l.team);
}

i32 StatsDB_GetCareerField(const PlayerRecord* record, i32 id) {
  // Fields 111, 112 and 139 fall in these ranges but are floats; here they come back as 0 and must
  // be read through StatsDB_GetCareerFieldFloat.
  if (id >= 93 && id <= 120) return Career(record, id);
  if (id >= 121 && id <= 148) return LastSeason(record, id);
  return 0;
}

f32 StatsDB_GetCareerFieldFloat(const PlayerRecord* record, i32 id) {
  if (id == 111 || id == 112) return CareerEra(record, id);
  if (id == 139) {
    const i32 innings = LastSeason(record, 143);
    // Uses whole innings, so 200 outs count as 66; 30 earned runs then give 4.09. No innings gives
    // 9.0, not the 999 of the career averages.
    return innings == 0 ? 9.0f : 9.0f * static_cast<f32>(LastSeason(record, 146)) / static_cast<f32>(innings);
  }
  return 0.0f;
}

// Each accessor fills one of three places, in the order integer, float, text, and leaves the
// others null.
const FieldAccessor FIELD_ACC_HISTORY_TEXT = {nullptr, nullptr, HistoryText};
const FieldAccessor FIELD_ACC_HISTORY = {HistoryInt, nullptr, nullptr};
const FieldAccessor FIELD_ACC_HISTORY_FLOAT = {nullptr, HistoryFloat, nullptr};

// --- The career totals by name ---

namespace {
// The null check sits here because Career reads the record at once; the named getters built on it
// return 0 for a null record.
i32 CareerOf(const PlayerRecord* r, i32 id) { return r ? StatsDB_GetCareerField(r, id) : 0; }
}  // namespace

i32 StatsDB_GetHitsTotal(const PlayerRecord* record) { return CareerOf(record, 96); }
i32 StatsDB_GetDoublesTotal(const PlayerRecord* record) { return CareerOf(record, 97); }
i32 StatsDB_GetTriplesTotal(const PlayerRecord* record) { return CareerOf(record, 98); }
i32 StatsDB_GetHomeRunsTotal(const PlayerRecord* record) { return CareerOf(record, 99); }
i32 StatsDB_GetRbiTotal(const PlayerRecord* record) { return CareerOf(record, 100); }
i32 StatsDB_GetWalksTotal(const PlayerRecord* record) { return CareerOf(record, 102); }
i32 StatsDB_GetStolenBasesTotal(const PlayerRecord* record) { return CareerOf(record, 104); }
// Narrowed to 16 bits, so a total above 32767 would not survive.
i16 StatsDB_GetBatterStrikeoutsTotal(const PlayerRecord* record) { return static_cast<i16>(CareerOf(record, 103)); }
i16 StatsDB_GetPitcherStrikeoutsTotal(const PlayerRecord* record) { return static_cast<i16>(CareerOf(record, 120)); }

i32 StatsDB_GetAtBatsTotal(const PlayerRecord* record) { return CareerOf(record, 95); }
i32 StatsDB_GetCareerBattingAverage(const PlayerRecord* record) { return CareerOf(record, 94); }
i32 StatsDB_GetCareerTotalBases(const PlayerRecord* record) {
  // CareerTotalBases does not look at the player's kind, so pitchers are turned away here; their
  // shared columns would otherwise be weighted as hits.
  return record && !PR_IsPitcher(record) ? CareerTotalBases(record) : 0;
}
f32 StatsDB_GetCareerERA(const PlayerRecord* record) { return record ? CareerEra(record, 111) : 999.0f; }
// Uses the current season's counters only, with no archived part, and rounds: 150 hits and 50
// walks in 500 at-bats give 200 / 550, or 364.
i32 StatsDB_GetOnBaseAverage1000(const PlayerRecord* record) {
  if (!record) return 0;
  const i32 onBase = W(record, PR_HITS) + W(record, PR_WALKS);
  return Nearest1000(onBase, W(record, PR_AT_BATS) + W(record, PR_WALKS));
}
// Also the current season only and rounded, unlike field 105, which covers the career and cuts
// down.
i32 StatsDB_GetSluggingAverage1000(const PlayerRecord* record) {
  if (!record) return 0;
  const i32 bases = W(record, PR_HITS) + W(record, PR_DOUBLES) + 2 * B(record, PR_TRIPLES) + 3 * W(record, PR_HOME_RUNS);
  return Nearest1000(bases, W(record, PR_AT_BATS));
}

// --- Last season's figures by name ---

namespace {
// A null record or a pitcher gives 0, so a caller cannot tell that from a true zero.
// PitcherLastSeason is the mirror image for hitters.
i32 HitterLastSeason(const PlayerRecord* r, i32 id) { return r && !PR_IsPitcher(r) ? LastSeason(r, id) : 0; }
i32 PitcherLastSeason(const PlayerRecord* r, i32 id) { return r && PR_IsPitcher(r) ? LastSeason(r, id) : 0; }
}  // namespace

i32 StatsDB_GetLastSeasonHomeRuns(const PlayerRecord* record) { return HitterLastSeason(record, 127); }
i32 StatsDB_GetLastSeasonAtBats(const PlayerRecord* record) { return HitterLastSeason(record, 123); }
i32 StatsDB_GetLastSeasonAverage(const PlayerRecord* record) { return HitterLastSeason(record, 122); }
i32 StatsDB_GetLastSeasonSteals(const PlayerRecord* record) { return HitterLastSeason(record, 132); }
i32 StatsDB_GetLastSeasonInnings(const PlayerRecord* record) { return PitcherLastSeason(record, 143); }
i32 StatsDB_GetLastSeasonStrikeouts(const PlayerRecord* record) { return PitcherLastSeason(record, 148); }
f32 StatsDB_GetLastSeasonERA(const PlayerRecord* record) {
  const i32 innings = StatsDB_GetLastSeasonInnings(record);
  // A null record and a hitter both arrive here with 0 innings and so get 9.0.
  return innings == 0 ? 9.0f : 9.0f * static_cast<f32>(PitcherLastSeason(record, 146)) / static_cast<f32>(innings);
}
