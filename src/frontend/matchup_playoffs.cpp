// The playoffs loading page's texts, from the playoffs record and the
// series being played.
#include <cstring>

#include "base/str_format.h"
#include "frontend/matchup.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "season/playoff_games.h"
#include "season/series.h"

namespace {

// The playoffs record: the seed entries (12 bytes, the team index first)
// and the current series index, which also tells the round.
constexpr u32 kSeedEntries = 12;
constexpr u32 kSeedEntrySize = 12;
constexpr i32 kSeeds = 8;
constexpr u32 kCurrentSeriesIndex = 1116;
// The series' words: the two sides' seeds, their runs per game, the
// length and the games played.
constexpr i32 kSideSeed = 1;
constexpr i32 kRunsSide0 = 5;
constexpr i32 kRunsSide1 = 12;
constexpr i32 kLeagueTeams = 30;
constexpr u32 kTeamNameBytes = 16;

struct TeamName {
  char text[kTeamNameBytes + 1] = {};
};

TeamName NameOf(i32 team) {
  TeamName n;
  const u8* record = team >= 0 && team < kLeagueTeams ? TeamDB_GetTeam(team) : nullptr;
  if (record) std::memcpy(n.text, record + TR_NAME, kTeamNameBytes);  // not always ended in the record
  return n;
}

}  // namespace

void Matchup_BuildPlayoffPage(MatchupPlayoffPage* out) {
  *out = MatchupPlayoffPage{};
  const u8* record = Playoffs_GetRecord();
  if (!record) return;
  const i32 round = static_cast<i32>(ReadLE32(record + kCurrentSeriesIndex));
  Str_Format(out->title, sizeof out->title, "%s",
             round == 0 ? "World Series  " : round == 1 || round == 2 ? "LCS  " : "Division Series  ");

  const PlayoffSeries* series = Playoffs_GetCurrentSeries();
  if (!series) return;
  // The record comes from a saved image: a series that does not fit its
  // seven games and eight seeds is not listed.
  const i32 length = series->word[PLAYOFF_SERIES_WORD_LENGTH];
  const i32 played = series->word[PLAYOFF_SERIES_WORD_PLAYED];
  if (length < 1 || length > MATCHUP_SERIES_GAMES || played < 0 || played > length) return;
  TeamName name[2];
  for (i32 side = 0; side < 2; ++side) {
    const i32 seed = series->word[kSideSeed + side];
    if (seed < 0 || seed >= kSeeds) return;
    name[side] = NameOf(static_cast<i32>(ReadLE32(record + kSeedEntries + static_cast<u32>(seed) * kSeedEntrySize)));
  }

  MatchupSeries status{length, name[0].text, name[1].text, 0, 0};
  MatchupGame games[MATCHUP_SERIES_GAMES] = {};
  for (i32 g = 0; g < length; ++g) {
    const i32 homeSide = Playoffs_GetGameSide(series, g, 1) == series->word[kSideSeed + 1] ? 1 : 0;
    MatchupGame& game = games[g];
    game.home = name[homeSide].text;
    if (g >= played) continue;
    const i32 runs[2] = {series->word[kRunsSide0 + g], series->word[kRunsSide1 + g]};
    const i32 winner = runs[1] > runs[0] ? 1 : 0;
    (winner ? status.winsB : status.winsA) += runs[0] != runs[1] ? 1 : 0;
    game = {name[homeSide].text, true, name[winner].text, runs[winner], name[1 - winner].text, runs[1 - winner]};
  }
  Matchup_FormatSeriesStatus(out->status, sizeof out->status, status);
  Matchup_FormatGameList(out->games, sizeof out->games, status, games);
}
