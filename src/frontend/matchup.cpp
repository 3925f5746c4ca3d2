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

void Matchup_FormatGameList(char* out, size_t capacity, const MatchupSeries& s, const MatchupGame* games) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  const i32 toWin = s.length / 2 + 1;
  const i32 played = s.winsA + s.winsB;
  const bool decided = s.winsA >= toWin || s.winsB >= toWin;
  // The series can end no sooner than this game.
  const i32 needA = toWin - s.winsA, needB = toWin - s.winsB;
  const i32 earliestEnd = played + (needA < needB ? needA : needB);
  size_t at = 0;
  for (i32 k = 1; k <= s.length && at + 1 < capacity; ++k) {
    const MatchupGame& g = games[k - 1];
    char* line = out + at;
    const size_t room = capacity - at;
    if (g.played)
      Str_Format(line, room, "Game %d @ %s: %s %d, %s %d\n", k, g.home, g.winner, g.winnerRuns, g.loser, g.loserRuns);
    else if (decided)
      break;
    else if (k > earliestEnd)
      Str_Format(line, room, "Game %d @ %s: If necessary\n", k, g.home);
    else
      Str_Format(line, room, "Game %d @ %s\n", k, g.home);
    while (at + 1 < capacity && out[at]) ++at;
  }
  out[at] = 0;
}
