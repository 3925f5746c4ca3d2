// A playoff record built by the playoffs' own builder, current while the
// fixture lives: the bracket of the given teams (2, 4 or 8) with the
// default format of that count, every seed the computer's, seed s at
// place s + 1 (so the earlier seed of a first-round pair is side 1).
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "frontend/pregame.h"
#include "season/playoffs.h"
#include "season/season.h"

class PlayoffsFixture {
 public:
  explicit PlayoffsFixture(std::initializer_list<i32> teams = {0, 1, 2, 3, 4, 5, 6, 7}, i32 row = -1)
      : record_(PLAYOFFS_SIZE, 0) {
    PlayoffTemplate t{};
    t.teamCount = static_cast<i32>(teams.size());
    const i32 table = t.teamCount == 2 ? 0 : t.teamCount == 4 ? 1 : 2;
    t.reserved = 1;
    t.format = Playoffs_FormatReference(table, row >= 0 ? row : Playoffs_GetFormatDefaultRow(table));
    i32 s = 0;
    for (const i32 team : teams) {
      t.seeds[s] = {team, -1, s + 1};
      ++s;
    }
    for (; s < PLAYOFFS_MAX_SEEDS; ++s) t.seeds[s] = {29 - s, -1, s + 1};
    Playoffs_Build(record_.data(), t);
    Playoffs_SeedFirstRound();
  }
  ~PlayoffsFixture() {
    if (Playoffs_GetRecord() == record_.data()) Playoffs_Detach();
  }
  PlayoffsFixture(const PlayoffsFixture&) = delete;
  PlayoffsFixture& operator=(const PlayoffsFixture&) = delete;

  u8* Record() { return record_.data(); }
  PlayoffSeries* Series(i32 k) {
    return reinterpret_cast<PlayoffSeries*>(record_.data() + PLAYOFFS_SERIES + static_cast<u32>(k) * PLAYOFFS_SERIES_SIZE);
  }
  // The current series index.
  PlayoffsFixture& Current(i32 k) {
    WriteLE32(record_.data() + PLAYOFFS_CURRENT, static_cast<u32>(k));
    return *this;
  }
  PlayoffsFixture& User(i32 seed, i32 user) {
    WriteLE32(record_.data() + PLAYOFFS_SEEDS + static_cast<u32>(seed) * PLAYOFFS_SEED_SIZE + PLAYOFF_SEED_USER,
              static_cast<u32>(user));
    return *this;
  }
  PlayoffsFixture& Place(i32 seed, i32 place) {
    WriteLE32(record_.data() + PLAYOFFS_SEEDS + static_cast<u32>(seed) * PLAYOFFS_SEED_SIZE + PLAYOFF_SEED_PLACE,
              static_cast<u32>(place));
    return *this;
  }
  // Words 0-34 of a hand-made series written over series k (its round
  // depth stays), which becomes the current series.
  PlayoffsFixture& Install(i32 k, const PlayoffSeries& series) {
    for (i32 w = 0; w < PLAYOFF_SERIES_WORD_DEPTH; ++w) Series(k)->word[w] = series.word[w];
    return Current(k);
  }
  // The games of series k as {side 0 runs, side 1 runs}.
  PlayoffsFixture& Games(i32 k, std::initializer_list<std::pair<i32, i32>> games) {
    PlayoffSeries* s = Series(k);
    i32 g = 0;
    for (const auto& r : games) {
      s->word[PLAYOFF_SERIES_WORD_RUNS + g] = r.first;
      s->word[PLAYOFF_SERIES_WORD_RUNS + PLAYOFF_SERIES_GAMES + g] = r.second;
      ++g;
    }
    s->word[PLAYOFF_SERIES_WORD_PLAYED] = g;
    return *this;
  }
  // Game mode 3 (the stand-alone playoffs) in the live set-up record, or none.
  static void PlayoffMode(bool on) {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = on ? GAME_MODE_PLAYOFFS : PREGAME_GAME_MODE_NONE;
  }

 private:
  std::vector<u8> record_;
};
