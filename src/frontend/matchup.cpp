// The matchup pages' texts.
#include "frontend/matchup.h"

#include "base/str_format.h"

// Counts in half games, one for each win the club is short of the leader and one for each extra
// loss, so no fractions are needed. A leader at 90-60 and a club at 87-62 give 3 + 2 = 5 halves,
// and integer division prints "2.5".
void Matchup_FormatGamesBehind(char* out, size_t capacity, i32 leaderWins, i32 leaderLosses, i32 wins, i32 losses) {
  const i32 halves = (leaderWins - wins) + (losses - leaderLosses);
  if (halves == 0)
    Str_Format(out, capacity, "-");
  else if (halves % 2 == 0)
    Str_Format(out, capacity, "%d", halves / 2);
  else
    Str_Format(out, capacity, "%d.5", halves / 2);
}

// The digit after the point is a count of outs, not a decimal fraction: 6 innings and 2 outs print
// as "6.2".
void Matchup_FormatInnings(char* out, size_t capacity, i32 innings, i32 outs) {
  if (outs == 0)
    Str_Format(out, capacity, "%d", innings);
  else
    Str_Format(out, capacity, "%d.%d", innings, outs);
}

namespace {

// Appends a line (and the line feed before it, after the first) to a
// column; a line that does not fit is cut.
void AppendLine(char* column, size_t capacity, const char* line) {
  size_t at = 0;
  while (at + 1 < capacity && column[at]) ++at;
  // The line feed goes in only while a byte is left for the terminator; both loops keep the same
  // limit, so the final zero stays inside a column of at least one byte.
  if (at > 0 && at + 1 < capacity) column[at++] = '\n';
  for (const char* c = line; *c && at + 1 < capacity; ++c) column[at++] = *c;
  column[at] = 0;
}

}  // namespace

void Matchup_BuildDivisionColumns(MatchupDivisionColumns* out, const MatchupStanding* standings, i32 count) {
  out->names[0] = out->records[0] = out->behind[0] = 0;
  // Clubs past the sixth are dropped from the end, so the leader at index 0 stays.
  if (count > MATCHUP_DIVISION_LINES) count = MATCHUP_DIVISION_LINES;
  for (i32 k = 0; k < count; ++k) {
    const MatchupStanding& team = standings[k];
    char text[24];
    AppendLine(out->names, sizeof out->names, team.name ? team.name : "");
    Str_Format(text, sizeof text, "%d - %d", team.wins, team.losses);
    AppendLine(out->records, sizeof out->records, text);
    // Each club is measured against the first entry, so the caller must sort the standings
    // beforehand; the leader's own line comes out as "-".
    Matchup_FormatGamesBehind(text, sizeof text, standings[0].wins, standings[0].losses, team.wins, team.losses);
    AppendLine(out->behind, sizeof out->behind, text);
  }
}

void Matchup_FormatRaceTitle(char* out, size_t capacity, char league, char division) {
  const char* name = division == 'E' ? "East" : division == 'C' ? "Central" : "West";
  Str_Format(out, capacity, "%s %s Race", league == 'N' ? "NL" : "AL", name);
}

void Matchup_FormatSeriesStatus(char* out, size_t capacity, const MatchupSeries& s) {
  const i32 played = s.winsA + s.winsB;
  // A tie counts as A leading, which is why the tied case below is tested before the lines that
  // name a leader.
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
  // A majority of the odd length: 7 / 2 + 1 = 4 wins.
  const i32 toWin = s.length / 2 + 1;
  const i32 played = s.winsA + s.winsB;
  const bool decided = s.winsA >= toWin || s.winsB >= toWin;
  // The series can end no sooner than this game.
  const i32 needA = toWin - s.winsA, needB = toWin - s.winsB;
  // At 2-1 in a best of seven, 3 games are played and the nearer side needs 2 more, so game 5 may
  // be the last and games 6 and 7 are marked "If necessary".
  const i32 earliestEnd = played + (needA < needB ? needA : needB);
  size_t at = 0;
  for (i32 k = 1; k <= s.length && at + 1 < capacity; ++k) {
    // The array is read up to the series length, so it needs an entry for unplayed games too, with
    // the home name set.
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
