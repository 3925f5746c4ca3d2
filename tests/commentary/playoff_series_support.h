// A playoff record for the commentary's series questions, built by the
// playoffs' own builder: two teams as seeds 0 (side 0) and 1 (side 1)
// meeting in the series of a kind's round, their leagues set to give the
// kind (1-3 division, 4-6 league championship, 7 the final; both 'N',
// both 'A', mixed; kinds 1, 2, 4 and 5 need a team table).
#pragma once

#include <string>

#include "league/teamdb.h"
#include "playoffs_fixture.h"

namespace commenttest {

class SeriesRecord {
 public:
  SeriesRecord(i32 sideZeroTeam, i32 sideOneTeam)
      : a_(sideZeroTeam), b_(sideOneTeam), fixture_({sideZeroTeam, sideOneTeam, Other(0), Other(1), Other(2),
                                                     Other(3), Other(4), Other(5)}) {}

  // The current series: of the kind (0: none), best of N, with the games
  // played given as their winners ('0' side 0 won, '1' side 1 won).
  void Set(i32 kind, i32 bestOf, const std::string& games) {
    if (kind == 0) {
      fixture_.Current(-1);
      return;
    }
    const i32 index = kind == 7 ? 0 : kind >= 4 ? 1 : 3;
    // Without a team table both letters read as none: a mixed pair.
    if (kind != 7 && TeamDB_GetTeam(a_) && TeamDB_GetTeam(b_)) {
      const i32 k = kind % 3;
      TeamDB_GetTeam(a_)[TR_LEAGUE] = k == 2 ? 'A' : 'N';
      TeamDB_GetTeam(b_)[TR_LEAGUE] = k == 1 ? 'N' : 'A';
    }
    PlayoffSeries s{};
    s.word[PLAYOFF_SERIES_WORD_WINNER] = -1;
    s.word[PLAYOFF_SERIES_WORD_SEED] = 0;
    s.word[PLAYOFF_SERIES_WORD_SEED + 1] = 1;
    s.word[PLAYOFF_SERIES_WORD_FEEDER] = s.word[PLAYOFF_SERIES_WORD_FEEDER + 1] = -1;
    s.word[PLAYOFF_SERIES_WORD_LENGTH] = bestOf;
    i32 g = 0;
    for (const char c : games) {
      s.word[PLAYOFF_SERIES_WORD_RUNS + g] = c == '0' ? 2 : 1;
      s.word[PLAYOFF_SERIES_WORD_RUNS + PLAYOFF_SERIES_GAMES + g] = c == '0' ? 1 : 2;
      ++g;
    }
    s.word[PLAYOFF_SERIES_WORD_PLAYED] = g;
    fixture_.Install(index, s);
  }
  // The current series' length and games-played words as they are given.
  void Words(i32 bestOf, i32 played) {
    PlayoffSeries* s = Playoffs_GetCurrentSeries();
    s->word[PLAYOFF_SERIES_WORD_LENGTH] = bestOf;
    s->word[PLAYOFF_SERIES_WORD_PLAYED] = played;
  }

 private:
  // The n-th team that is neither of the two.
  i32 Other(i32 n) const {
    for (i32 t = 0; t < 30; ++t)
      if (t != a_ && t != b_ && n-- == 0) return t;
    return 29;
  }
  i32 a_, b_;
  PlayoffsFixture fixture_;
};

}  // namespace commenttest
