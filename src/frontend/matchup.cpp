// The matchup pages' texts.
#include "frontend/matchup.h"

#include "base/str_format.h"

void Matchup_FormatGamesBehind(char* out, size_t capacity, i32 leaderWins, i32 leaderLosses, i32 wins, i32 losses) {
  const i32 halves = (leaderWins - wins) + (losses - leaderLosses);
  if (halves == 0)
    Str_Format(out, capacity, "-");
  else if (halves % 2 == 0)
    Str_Format(out, capacity, "%d", halves / 2);
  else
    Str_Format(out, capacity, "%d.5", halves / 2);
}

void Matchup_FormatInnings(char* out, size_t capacity, i32 innings, i32 outs) {
  if (outs == 0)
    Str_Format(out, capacity, "%d", innings);
  else
    Str_Format(out, capacity, "%d.%d", innings, outs);
}

void Matchup_FormatSeriesStatus(char* out, size_t capacity, const MatchupSeries& s) {
  const i32 played = s.winsA + s.winsB;
  const bool aLeads = s.winsA >= s.winsB;
  const char* leader = aLeads ? s.nameA : s.nameB;
  const i32 most = aLeads ? s.winsA : s.winsB;
  const i32 least = aLeads ? s.winsB : s.winsA;
  if (played >= s.length) {
    Str_Format(out, capacity, "%s win series %d-%d", leader, most, least);
  } else if (played == 0) {
    Str_Format(out, capacity, "Game %d of %d", played + 1, s.length);
  } else if (s.winsA == s.winsB) {
    Str_Format(out, capacity, "Game %d of %d - Tied %d-%d", played + 1, s.length, s.winsA, s.winsB);
  } else if (most > s.length / 2) {
    Str_Format(out, capacity, "Game %d of %d - %s win series %d-%d", played + 1, s.length, leader, most, least);
  } else {
    Str_Format(out, capacity, "Game %d of %d - %s lead series %d-%d", played + 1, s.length, leader, most, least);
  }
}
