// Stand-ins for the season, simulation, career-screen and career-file
// operations that the rating accessors, derived statistics, career lines
// and box score call, until their owners exist. Without a test setting
// them: no variant, no estimates, no career rows.
#include "league/neighbours.h"
#include "league/neighbours_stats_standin.h"
#include "league/neighbours_standin.h"

#include <cstring>

#include "league/teamdb.h"

namespace {

inline constexpr i32 CARD_MAX_ROWS = 40;
inline constexpr u32 CARD_BATTING_ROW = 28;
inline constexpr u32 CARD_PITCHING_ROW = 24;

// The stand-ins' state: set by tests only, never saved.
struct StatsNeighbours {
  i32 variantDH, variantRHP;
  f32 estimate[6];
  i32 cardFlag;
  i32 cardId;
  u8 sourceBatting[CARD_MAX_ROWS * CARD_BATTING_ROW];
  i32 sourceBattingCount;
  u8 sourcePitching[CARD_MAX_ROWS * CARD_PITCHING_ROW];
  i32 sourcePitchingCount;
  // The caches, as the career screen's would be.
  u8 batting[CARD_MAX_ROWS * CARD_BATTING_ROW];
  i32 battingCount;
  u8 pitching[CARD_MAX_ROWS * CARD_PITCHING_ROW];
  i32 pitchingCount;
  i32 loads;
};
StatsNeighbours s = {0, 0, {}, 0, -1, {}, 0, {}, 0, {}, 0, {}, 0, 0};

i32 Clamp(i32 n) { return n < 0 ? 0 : n > CARD_MAX_ROWS ? CARD_MAX_ROWS : n; }

}  // namespace

void Stats_StandinResetNeighbours() {
  s = StatsNeighbours{0, 0, {}, 0, -1, {}, 0, {}, 0, {}, 0, {}, 0, 0};
}
void Season_StandinSetLineupVariant(i32 dh, i32 rhp) {
  s.variantDH = dh;
  s.variantRHP = rhp;
}
void Sim_StandinSetEstimate(i32 kind, f32 rate) {
  if (kind >= 0 && kind < 6) s.estimate[kind] = rate;
}
void Info_StandinSetCareerCardFlag(i32 flag) { s.cardFlag = flag; }
void CareerCard_StandinSetRows(i32 playerId, const u8* batting, i32 battingCount, const u8* pitching,
                               i32 pitchingCount) {
  s.cardId = playerId;
  s.sourceBattingCount = Clamp(battingCount);
  s.sourcePitchingCount = Clamp(pitchingCount);
  if (batting) std::memcpy(s.sourceBatting, batting, static_cast<u32>(s.sourceBattingCount) * CARD_BATTING_ROW);
  if (pitching)
    std::memcpy(s.sourcePitching, pitching, static_cast<u32>(s.sourcePitchingCount) * CARD_PITCHING_ROW);
  s.battingCount = s.pitchingCount = 0;
  std::memset(s.batting, 0, sizeof s.batting);
  std::memset(s.pitching, 0, sizeof s.pitching);
  s.loads = 0;
}
i32 CareerCard_StandinGetLoadCount() { return s.loads; }

i32 Season_GetGamesPerTeam() {
  const u8* season = Season_GetRecord();
  return season ? static_cast<i32>(ReadLE32(season + 8)) : 0;
}
f32 Season_GetTeamSeasonFraction(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  const i32 perTeam = Season_GetGamesPerTeam();
  if (!t || perTeam <= 0) return 0.0f;
  return static_cast<f32>(static_cast<i16>(ReadLE16(t + TR_GAMES))) / static_cast<f32>(perTeam);
}
i32 Season_GetLineupVariantDH() { return s.variantDH; }
i32 Season_GetLineupVariantRHP() { return s.variantRHP; }

f32 Sim_EstimateRate(const PlayerRecord*, i32 kind) { return kind >= 0 && kind < 6 ? s.estimate[kind] : 0.0f; }

i32 Info_GetHistoryEntryIndex() { return Info_StandinGetHistoryEntryIndex(); }
i32 Info_GetCareerCardFlag() { return s.cardFlag; }

void CareerCard_LoadBattingRows(const PlayerRecord* record) {
  ++s.loads;
  s.battingCount = PR_GetI16(record, PR_PLAYER_ID) == s.cardId ? s.sourceBattingCount : 0;
  std::memcpy(s.batting, s.sourceBatting, sizeof s.batting);
  if (s.battingCount == 0) std::memset(s.batting, 0, sizeof s.batting);
}
void CareerCard_LoadPitchingRows(const PlayerRecord* record) {
  ++s.loads;
  s.pitchingCount = PR_GetI16(record, PR_PLAYER_ID) == s.cardId ? s.sourcePitchingCount : 0;
  std::memcpy(s.pitching, s.sourcePitching, sizeof s.pitching);
  if (s.pitchingCount == 0) std::memset(s.pitching, 0, sizeof s.pitching);
}
int CareerCard_HasBattingRowsFor(const PlayerRecord* record) {
  return s.battingCount > 0 && static_cast<i16>(ReadLE16(s.batting)) == PR_GetI16(record, PR_PLAYER_ID);
}
int CareerCard_HasPitchingRowsFor(const PlayerRecord* record) {
  return s.pitchingCount > 0 && static_cast<i16>(ReadLE16(s.pitching)) == PR_GetI16(record, PR_PLAYER_ID);
}
i32 CareerCard_GetBattingRowCount() { return s.battingCount; }
i32 CareerCard_GetPitchingRowCount() { return s.pitchingCount; }
const u8* CareerCard_GetBattingRow(i32 row) {
  return row >= 0 && row < s.battingCount ? s.batting + static_cast<u32>(row) * CARD_BATTING_ROW : nullptr;
}
const u8* CareerCard_GetPitchingRow(i32 row) {
  return row >= 0 && row < s.pitchingCount ? s.pitching + static_cast<u32>(row) * CARD_PITCHING_ROW : nullptr;
}
