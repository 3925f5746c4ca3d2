// Per-user pitch tendencies: the pitch logs of each game filed into the
// user block under the two sides' profiles, and the analysis of a
// profile's logs as a batter or as a pitcher for the tendency screens.
#pragma once

#include "platform/types.h"
#include "screens/userblock.h"

// The analysis of the selected profile and pitch kind (in memory only,
// cleared at the start of each analysis). Averages and slugging x 1000.
struct TendencyAnalysis {
  i32 zonePlateAppearances[PITCH_LOG_ZONES];
  i32 zoneHits[PITCH_LOG_ZONES];
  i32 zoneAverage[PITCH_LOG_ZONES];
  // Totals over the entries of the selected kind.
  i32 plateAppearances, hits, doubles, triples, homeRuns, average, slugging;
  // By pitch kind 0-15 over all entries, and their totals.
  i32 kindPlateAppearances[16], kindHits[16], kindBases[16];
  i32 allEntries, allHits, allBases;
  // 255 = none.
  u8 bestKind, bestZone, worstKind, worstZone;
  f32 swingsAtBalls;  // ratio 0..1
};
inline constexpr u8 TENDENCY_NONE = 255;
inline constexpr i32 TENDENCY_ALL_KINDS = -1;

// Files the game's two box-score logs and out-of-zone counts under the
// visitor's and home side's profile indices (nothing when neither is above
// 0). Called after both sides' records were updated.
void Profile_RecordPitchLogs(i32 visitorUser, i32 homeUser);

// Rebuilds the analysis for the selected profile and pitch kind: batting 1
// as a batter, 0 as a pitcher.
void Tendency_Analyze(i32 batting);
const TendencyAnalysis* Tendency_GetAnalysis();
// The selected pitch kind: -1 "All", else 0-16 (out-of-range values are
// kept out).
i32 Tendency_GetPitchKind();
void Tendency_SetPitchKind(i32 kind);

// The user fields 333-371 of the current analysis: average and slugging by
// kind (x 1000; kind 16 always 0), the best and worst pitch and location
// ("?" for none), swings at balls in per cent.
i32 Tendency_GetAvgByKind(i32 kind);
i32 Tendency_GetSlgByKind(i32 kind);
const char* Tendency_GetBestPitchName();
const char* Tendency_GetBestZoneName();
const char* Tendency_GetWorstPitchName();
const char* Tendency_GetWorstZoneName();
f32 Tendency_GetSwingsAtBallsPct();
// The location text of a zone 0-24 ("?" outside).
const char* Tendency_GetZoneName(i32 zone);
