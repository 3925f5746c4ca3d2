// The schedule builder and its checker (schedulegen.h).
//
// A season is a sequence of rounds; in a round every club plays one series
// of the round's length against the club the round pairs it with (every
// round pairs all 30 clubs). Division rounds walk each division's round
// robin, the free clubs of the odd divisions meeting each other; league
// rounds walk each league's round robin; interleague rounds pair the
// National League's clubs with the American League's in turn. The rounds
// are spread through the season so that no pairing comes twice in a row,
// their series are put at home so that every club is at home for half of
// each length (a pairing met twice is at home once each way; the rest
// follow closed walks through the clubs), and they are laid over the game
// days between the opening and the last day, the off days falling first on
// the source's off weekdays and the three days around the All-Star game
// kept free.
#include "schedulegen.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>

#include "leaguegen_local.h"

namespace {

constexpr i32 kClubs = 30;
// February has 28 days in every year. Day numbers are made and taken apart with this one table, so
// they agree with each other, and weekdays are worked out from month and day, so a leap year does
// not shift them.
constexpr i32 kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The order matches ScheduleGen_Weekday, where Sunday is 0; the index is also the bit number in
// offDays and the index into times.
constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The first two numbers after the clubs 0-29. They must never index a club table, so the checker
// sorts this game out before it looks at clubs.
constexpr u8 kAllStarVisitor = 30, kAllStarHome = 31;
// The division groups the team-slot shuffle swaps clubs within.
constexpr i32 kShuffleGroups[][2] = {{0, 4}, {5, 10}, {11, 15}, {16, 19}, {20, 24}, {25, 29}};
// A fixed header word that does not follow the source's year; the builder writes it and the
// checker insists on it.
constexpr u32 kHeaderYear = 2004;

// Always returns false, so a caller can report and leave in one statement. A null error drops the
// message.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Months count from 0 here and in the file: DaysBefore(2), the days before March, is 31 + 28 = 59.
i32 DaysBefore(i32 month) {
  i32 n = 0;
  for (i32 m = 0; m < month; ++m) n += kMonthLength[m];
  return n;
}
// The day of the year (January 1 is 1) and back, in the game's calendar.
i32 DayOfYear(i32 month, i32 day) { return DaysBefore(month) + day; }
// Takes off whole months until the rest fits: 60 - 31 = 29, 29 - 28 = 1, so day 60 is March 1
// (month 2, day 1). The limit of 11 keeps the loop inside the table, and a number past 365 comes
// out as a December day above 31.
void FromDayOfYear(i32 n, i32* month, i32* day) {
  i32 m = 0;
  while (m < 11 && n > kMonthLength[m]) n -= kMonthLength[m++];
  *month = m;
  *day = n;
}

// Days since January 1, 1970 in the Gregorian calendar, with months from 1. The year is taken to
// begin in March, so January and February count to the year before and a leap day falls at the
// very end.
i64 DaysFromCivil(i64 y, i64 m, i64 d) {
  y -= m <= 2 ? 1 : 0;
  const i64 era = (y >= 0 ? y : y - 399) / 400;
  const i64 yoe = y - era * 400;
  // With March as month 0, (153 x month + 2) / 5 gives the days before a month: 0 for March, 31
  // for April, 61 for May.
  const i64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const i64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The offset is in the same hhmm form as the times, so whole hours can simply be added: 1905 in
// zone 'P' becomes 2205. A local time that passes 2359 this way is refused by the checker.
i32 ZoneOffset(char zone) { return zone == 'C' ? 100 : zone == 'M' ? 200 : zone == 'P' ? 300 : 0; }

// Everything from '#' on is dropped; a line without one is kept whole, since substr takes npos as
// the rest. Blank and comment lines give no words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a number, so "12x" fails. Base 10 is given outright so that a time such
// as 0705 reads as 705 and not as octal. On failure *out may still have been changed.
bool Number(const std::string& word, i64* out) {
  char* end = nullptr;
  *out = std::strtoll(word.c_str(), &end, 10);
  return !word.empty() && *end == 0;
}

i32 WeekdayNamed(const std::string& name) {
  for (i32 w = 0; w < 7; ++w)
    if (name == kWeekdays[w]) return w;
  return -1;
}

using Pair = std::pair<i32, i32>;
using Round = std::vector<Pair>;

// The circle method: n - 1 rounds for an even number of clubs, n (each with
// one free club) for an odd number.
std::vector<Round> RoundRobin(std::vector<i32> clubs, std::vector<i32>* byes) {
  // The -1 stands for no opponent: the club paired with it is the free club of that round.
  if (clubs.size() % 2) clubs.push_back(-1);
  const size_t m = clubs.size();
  std::vector<Round> rounds;
  for (size_t r = 0; r + 1 < m; ++r) {
    Round round;
    i32 bye = -1;
    for (size_t i = 0; i < m / 2; ++i) {
      // The first meets the last, the second the last but one. For clubs 0 1 2 3 the rounds are
      // 0-3 1-2, then 0-2 3-1, then 0-1 2-3.
      const i32 a = clubs[i], b = clubs[m - 1 - i];
      if (a < 0 || b < 0)
        bye = a < 0 ? b : a;
      else
        round.push_back({a, b});
    }
    rounds.push_back(round);
    // One entry for each round, -1 when nobody is free, so byes and rounds share an index if byes
    // was empty at the call.
    byes->push_back(bye);
    // The first club stays put and the last moves to second place: 0 1 2 3 becomes 0 3 1 2. That
    // is what brings every pair together once.
    std::rotate(clubs.begin() + 1, clubs.end() - 1, clubs.end());
  }
  return rounds;
}

struct League {
  char letter;
  std::vector<i32> clubs;
  std::vector<std::vector<i32>> divisions;
};

// Leagues and divisions stand in the order in which their first club appears in the table, and
// their clubs in ascending order. The rounds depend on this order, so reordering the table changes
// the schedules.
std::vector<League> Leagues(const std::vector<ScheduleClub>& clubs) {
  std::vector<League> leagues;
  std::vector<std::pair<char, char>> divisionKeys;
  for (i32 c = 0; c < kClubs; ++c) {
    auto l = std::find_if(leagues.begin(), leagues.end(), [&](const League& x) { return x.letter == clubs[c].league; });
    if (l == leagues.end()) {
      leagues.push_back({clubs[c].league, {}, {}});
      // The push may move the vector's storage, so the iterator has to be taken again.
      l = leagues.end() - 1;
    }
    l->clubs.push_back(c);
    i32 d = 0;
    for (; d < static_cast<i32>(l->divisions.size()); ++d)
      if (clubs[l->divisions[d][0]].division == clubs[c].division) break;
    // A new division gets its first club on the next line, so the [0] in the search above never
    // meets an empty list.
    if (d == static_cast<i32>(l->divisions.size())) l->divisions.emplace_back();
    l->divisions[d].push_back(c);
  }
  return leagues;
}

// The k-th round of a kind.
bool MakeRound(ScheduleRoundKind kind, i32 k, const std::vector<League>& leagues, Round* out, std::string* error) {
  out->clear();
  if (kind == ScheduleRoundKind::INTER) {
    if (leagues.size() != 2) return Fail(error, "interleague rounds need two leagues");
    const std::vector<i32>& big = leagues[0].clubs.size() >= leagues[1].clubs.size() ? leagues[0].clubs : leagues[1].clubs;
    const std::vector<i32>& small = &big == &leagues[0].clubs ? leagues[1].clubs : leagues[0].clubs;
    // The larger league's clubs left over play each other in twos, so their number must be even.
    if ((big.size() - small.size()) % 2) return Fail(error, "the leagues' sizes differ by an odd number");
    const i32 n = static_cast<i32>(big.size());
    // Each k shifts the larger league by one club. With 16 and 14 clubs, round 0 pairs places 0-13
    // with the smaller league and 14 with 15; round 1 pairs places 1-14 and leaves 15 with 0.
    for (size_t j = 0; j < small.size(); ++j) out->push_back({big[(static_cast<i32>(j) + k) % n], small[j]});
    for (i32 j = static_cast<i32>(small.size()); j < n; j += 2)
      out->push_back({big[(j + k) % n], big[(j + 1 + k) % n]});
    return true;
  }
  for (const League& l : leagues) {
    if (kind == ScheduleRoundKind::LEAGUE) {
      std::vector<i32> byes;
      const std::vector<Round> rr = RoundRobin(l.clubs, &byes);
      // An odd league has a free club in every round, so looking at the first round is enough.
      if (byes[0] >= 0) return Fail(error, std::string("league ") + l.letter + " has an odd number of clubs");
      // When k runs past the round robin it starts over: 14 clubs have 13 rounds, so k = 13 is
      // round 0 again.
      const Round& r = rr[static_cast<size_t>(k) % rr.size()];
      out->insert(out->end(), r.begin(), r.end());
      continue;
    }
    std::vector<i32> free;
    for (const std::vector<i32>& division : l.divisions) {
      std::vector<i32> byes;
      const std::vector<Round> rr = RoundRobin(division, &byes);
      // Divisions of different sizes repeat at their own pace: four clubs after 3 rounds, five or
      // six after 5.
      const size_t at = static_cast<size_t>(k) % rr.size();
      out->insert(out->end(), rr[at].begin(), rr[at].end());
      if (byes[at] >= 0) free.push_back(byes[at]);
    }
    if (free.size() % 2) return Fail(error, std::string("league ") + l.letter + " has an odd number of odd divisions");
    // Free clubs are matched in the order of their divisions, so a division round can also hold
    // games between two divisions of one league.
    for (size_t i = 0; i < free.size(); i += 2) out->push_back({free[i], free[i + 1]});
  }
  // Everything after this counts on each club standing in exactly one pair of a round: the day
  // layout, the home balance and the number of games per club.
  std::vector<i32> seen(kClubs, 0);
  for (const Pair& p : *out) ++seen[p.first], ++seen[p.second];
  for (i32 c = 0; c < kClubs; ++c)
    if (seen[c] != 1) return Fail(error, "a round does not pair every club once");
  return true;
}

// The order inside a pair does not matter, because home and visitor are not settled yet when
// rounds are compared.
bool Shares(const Round& a, const Round& b) {
  for (const Pair& p : a)
    for (const Pair& q : b)
      if ((p.first == q.first && p.second == q.second) || (p.first == q.second && p.second == q.first)) return true;
  return false;
}

struct Game {
  i32 dayOfYear, time, visitor, home;
};

}  // namespace

// The year counts from 2000 and the month from 0; Sunday is 0. March 1, 2004 is day 12478, and
// (12478 + 4) % 7 = 1, a Monday. The second modulo keeps days before 1970 from giving a negative
// result.
i32 ScheduleGen_Weekday(i32 year, i32 month, i32 day) {
  const i64 days = DaysFromCivil(2000 + year, month + 1, day);
  return static_cast<i32>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

// Season lines open a section and the lines below fill it until the next one; seed, year, times
// and offdays hold for all sections. After a failure *out is only partly filled.
bool ScheduleGen_ReadSource(const std::string& text, ScheduleSource* out, std::string* error) {
  *out = ScheduleSource{};
  std::istringstream in(text);
  i32 lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string where = std::string("schedules.txt:") + std::to_string(lineNo) + ": ";
    // Only the words that are numbers land here, so a branch can compare the count: a times line
    // with one unreadable time has fewer numbers than words after the weekday and is refused.
    std::vector<i64> n;
    for (size_t i = 1; i < w.size(); ++i) {
      i64 v = 0;
      if (Number(w[i], &v)) n.push_back(v);
    }
    // This points into a vector that a season line makes longer, so it is good for the current
    // line only and is fetched anew each time.
    ScheduleSection* s = out->sections.empty() ? nullptr : &out->sections.back();
    const auto needSection = [&]() { return s ? true : Fail(error, where + w[0] + " before a season line"); };
    if (w[0] == "seed" && n.size() == 1) {
      out->seed = static_cast<u64>(n[0]);
    } else if (w[0] == "year" && n.size() == 1 && n[0] >= 0 && n[0] < 100) {
      out->year = static_cast<i32>(n[0]);
    } else if (w[0] == "times" && w.size() >= 3 && WeekdayNamed(w[1]) >= 0 && n.size() == w.size() - 2) {
      for (const i64 t : n)
        if (t < 0 || t > 2359 || t % 100 > 59) return Fail(error, where + "a time outside 0000-2359");
      // A second line for the same weekday replaces the first, whereas repeated offdays lines add
      // up.
      out->times[WeekdayNamed(w[1])].assign(n.begin(), n.end());
    } else if (w[0] == "offdays" && w.size() >= 2) {
      for (size_t i = 1; i < w.size(); ++i) {
        if (WeekdayNamed(w[i]) < 0) return Fail(error, where + "no weekday " + w[i]);
        out->offDays |= 1u << WeekdayNamed(w[i]);
      }
    } else if (w[0] == "season" && n.size() == 1 &&
               std::find(std::begin(SCHEDULE_LENGTHS), std::end(SCHEDULE_LENGTHS), n[0]) != std::end(SCHEDULE_LENGTHS)) {
      out->sections.emplace_back();
      out->sections.back().games = static_cast<i32>(n[0]);
    } else if ((w[0] == "opening" || w[0] == "last" || w[0] == "allstar") && n.size() == (w[0] == "allstar" ? 3u : 2u)) {
      if (!needSection()) return false;
      // The month is checked before it indexes the table. Since the game's February has 28 days,
      // February 29 is refused in any year.
      if (n[0] < 1 || n[0] > 12 || n[1] < 1 || n[1] > kMonthLength[n[0] - 1]) return Fail(error, where + "no such date");
      const i32 month = static_cast<i32>(n[0] - 1), day = static_cast<i32>(n[1]);
      if (w[0] == "opening") s->openingMonth = month, s->openingDay = day;
      if (w[0] == "last") s->lastMonth = month, s->lastDay = day;
      if (w[0] == "allstar") {
        if (n[2] < 0 || n[2] > 2359 || n[2] % 100 > 59) return Fail(error, where + "a time outside 0000-2359");
        s->allStarMonth = month, s->allStarDay = day, s->allStarTime = static_cast<i32>(n[2]);
      }
    } else if (w[0] == "meet" && w.size() == 2 && (w[1] == "league" || w[1] == "division" || w[1] == "none")) {
      if (!needSection()) return false;
      s->meet = w[1] == "league" ? ScheduleMeet::LEAGUE : w[1] == "division" ? ScheduleMeet::DIVISION : ScheduleMeet::NONE;
    } else if (w[0] == "rounds" && w.size() == 4 && n.size() == 2 && n[0] > 0 && n[1] >= 2 && n[1] <= 4 &&
               (w[1] == "division" || w[1] == "league" || w[1] == "inter")) {
      if (!needSection()) return false;
      const ScheduleRoundKind kind = w[1] == "division" ? ScheduleRoundKind::DIVISION
                                     : w[1] == "league" ? ScheduleRoundKind::LEAGUE
                                                        : ScheduleRoundKind::INTER;
      s->rounds.push_back({kind, static_cast<i32>(n[0]), static_cast<i32>(n[1])});
    } else {
      return Fail(error, where + "cannot read \"" + line + "\"");
    }
  }
  // The builder draws a time with a modulo by the length of the weekday's list, so an empty list
  // would divide by zero.
  for (const std::vector<i32>& t : out->times)
    if (t.empty()) return Fail(error, "schedules.txt: a weekday without times");
  // A round gives every club one series, so count x games is what a line adds for each club: 10
  // rounds of 3 games make 30. The sum has to hit the season's length exactly.
  for (const ScheduleSection& s : out->sections) {
    i32 games = 0;
    for (const ScheduleRounds& r : s.rounds) games += r.count * r.games;
    if (games != s.games) return Fail(error, std::string("schedules.txt: season ") + std::to_string(s.games) + "'s rounds make " +
                                                 std::to_string(games) + " games");
  }
  return true;
}

bool ScheduleGen_ReadClubs(const std::string& text, std::vector<ScheduleClub>* out, std::string* error) {
  out->clear();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '|');) f.push_back(field);
    i64 index = -1;
    // The first field must equal the number of rows read so far, which makes a club's number its
    // place in the list. The fields used as letters must be exactly one character long.
    if (f.size() < 8 || !Number(f[0], &index) || index != static_cast<i64>(out->size()) || f[1].size() != 1 ||
        f[2].size() != 1 || f[6].size() != 1)
      return Fail(error, std::string("clubs.txt: cannot read \"") + line + "\"");
    out->push_back({f[1][0], f[2][0], f[6][0]});
  }
  if (out->size() != kClubs) return Fail(error, "clubs.txt: not 30 clubs");
  return true;
}

bool ScheduleGen_Build(const ScheduleSource& source, const ScheduleSection& section,
                       const std::vector<ScheduleClub>& clubs, std::vector<u8>* file, std::string* error) {
  const std::string name = std::string("season ") + std::to_string(section.games) + ": ";
  if (clubs.size() != kClubs) return Fail(error, name + "not 30 clubs");
  // The season's length is part of the seed, so a season's draws depend neither on the other
  // seasons nor on the order in which they are built.
  Gen gen{source.seed * 1000003u + static_cast<u64>(section.games)};
  const std::vector<League> leagues = Leagues(clubs);

  // The rounds, each line's spread evenly through the season.
  struct Slot {
    double at;
    size_t line;
    i32 games;
    Round pairs;
  };
  std::vector<Slot> slots;
  // The count runs on over all lines of a kind, so a second line of division rounds continues the
  // round robin instead of beginning it again.
  std::map<ScheduleRoundKind, i32> next;
  for (size_t line = 0; line < section.rounds.size(); ++line) {
    const ScheduleRounds& r = section.rounds[line];
    for (i32 i = 0; i < r.count; ++i) {
      // Each round sits in the middle of its share of the season: four rounds at 0.125, 0.375,
      // 0.625 and 0.875. Sorting by this number mixes the lines evenly.
      Slot s{(i + 0.5) / r.count, line, r.games, {}};
      if (!MakeRound(r.kind, next[r.kind]++, leagues, &s.pairs, error)) return Fail(error, name + *error);
      slots.push_back(s);
    }
  }
  // Equal places keep the order of the source's lines, so the result does not depend on the sort's
  // inner workings.
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.at < b.at; });
  // No pairing twice in a row: each place takes the earliest round left
  // that repeats no pairing of the round before, going back where none
  // does (a bounded search).
  {
    const size_t n = slots.size();
    std::vector<std::vector<bool>> clash(n, std::vector<bool>(n));
    for (size_t a = 0; a < n; ++a)
      for (size_t b = 0; b < n; ++b) clash[a][b] = a != b && Shares(slots[a].pairs, slots[b].pairs);
    // tried[place] is the next round to try at that place. It outlives a step back, so the search
    // goes on with the following candidate and does not repeat one that failed.
    std::vector<size_t> order, tried(n, 0);
    std::vector<bool> used(n, false);
    i32 steps = 0;
    while (order.size() < n) {
      const size_t place = order.size();
      size_t pick = tried[place];
      while (pick < n && (used[pick] || (place > 0 && clash[order.back()][pick]))) ++pick;
      if (pick < n) {
        tried[place] = pick + 1;
        used[pick] = true;
        order.push_back(pick);
        // A new round stands before the next place, so all candidates there are open again.
        if (place + 1 < n) tried[place + 1] = 0;
      } else {
        // With nothing left to try at the first place no order exists at all. The limit on steps
        // back only ends a search that would take too long.
        if (place == 0 || ++steps > 100000)
          return Fail(error, name + "the rounds cannot be ordered without a pairing twice in a row");
        used[order.back()] = false;
        order.pop_back();
      }
    }
    std::vector<Slot> ordered;
    for (const size_t i : order) ordered.push_back(slots[i]);
    // From here on a slot's index is its place in the season; the series and firstDay rely on
    // that.
    slots = ordered;
  }

  // Home and away, length by length: a pairing met twice is at home once
  // each way; the others follow closed walks, which enter and leave every
  // club equally often.
  struct Series {
    size_t slot;
    i32 home, visitor;
  };
  std::vector<Series> series;
  std::vector<i32> lengths;
  for (const Slot& s : slots)
    if (std::find(lengths.begin(), lengths.end(), s.games) == lengths.end()) lengths.push_back(s.games);
  // Each length is balanced by itself, so every club's total over all lengths is balanced as well.
  for (const i32 length : lengths) {
    std::map<Pair, std::vector<size_t>> met;
    // The smaller club comes first in the key, so both ways round of a pairing gather in one list,
    // which is in season order because the slots are.
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].games == length)
        for (const Pair& p : slots[i].pairs) met[{std::min(p.first, p.second), std::max(p.first, p.second)}].push_back(i);
    struct Edge {
      size_t slot;
      i32 a, b;
      bool used;
    };
    std::vector<Edge> rest;
    for (const auto& [pair, at] : met) {
      size_t k = 0;
      // Meetings are taken in twos, with the draw deciding who is at home first. Of five meetings,
      // four balance each other and the fifth goes to rest.
      for (; k + 1 < at.size(); k += 2) {
        const bool firstHome = gen.Next() & 1;
        series.push_back({at[k], firstHome ? pair.first : pair.second, firstHome ? pair.second : pair.first});
        series.push_back({at[k + 1], firstHome ? pair.second : pair.first, firstHome ? pair.first : pair.second});
      }
      if (k < at.size()) rest.push_back({at[k], pair.first, pair.second, false});
    }
    // The clubs are the points of a graph and the meetings left over its edges; each edge is
    // listed at both of its ends.
    std::vector<std::vector<size_t>> at(kClubs);
    for (size_t e = 0; e < rest.size(); ++e) at[rest[e].a].push_back(e), at[rest[e].b].push_back(e);
    // A club with an odd number of series of one length cannot be at home for half of them, and a
    // walk could end at a club other than its start.
    for (const std::vector<size_t>& edges : at)
      if (edges.size() % 2) return Fail(error, name + "an odd number of rounds of one length");
    std::vector<size_t> cursor(kClubs, 0);
    for (i32 start = 0; start < kClubs; ++start) {
      for (;;) {
        i32 club = start;
        bool moved = false;
        for (;;) {
          while (cursor[club] < at[club].size() && rest[at[club][cursor[club]]].used) ++cursor[club];
          if (cursor[club] == at[club].size()) break;
          Edge& e = rest[at[club][cursor[club]]];
          e.used = true;
          moved = true;
          const i32 other = e.a == club ? e.b : e.a;
          // The club being left is at home. A walk 0, 3, 7, 0 puts 0 at home to 3, 3 to 7 and 7 to
          // 0: one home and one away series each.
          series.push_back({e.slot, club, other});
          club = other;
        }
        // The walk could not leave its start, so all of that club's edges are used. Otherwise the
        // start is tried again, as it may have edges for another walk.
        if (!moved) break;
      }
    }
  }

  // The days: from the opening to the last day, the All-Star game's day and
  // the days around it kept free, the off days first on the off weekdays.
  const i32 first = DayOfYear(section.openingMonth, section.openingDay);
  const i32 last = DayOfYear(section.lastMonth, section.lastDay);
  const i32 allStar = DayOfYear(section.allStarMonth, section.allStarDay);
  // At least one open day has to remain on each side of the three free days: with the All-Star
  // game on day 195, the opening is day 193 or earlier and the last day 197 or later.
  if (!(first < allStar - 1 && allStar + 1 < last)) return Fail(error, name + "the All-Star game is not inside the season");
  std::vector<i32> open;
  for (i32 d = first; d <= last; ++d)
    if (d < allStar - 1 || d > allStar + 1) open.push_back(d);
  // All clubs play in every round at the same time, so the rounds' lengths added up are the number
  // of game days.
  i32 needed = 0;
  for (const Slot& s : slots) needed += s.games;
  const i32 offCount = static_cast<i32>(open.size()) - needed;
  if (offCount < 0) return Fail(error, name + "fewer days than games");
  std::vector<bool> off(open.size(), false);
  // Marks up to want days off, evenly over the candidates, and returns how many it found. The
  // first and the last open day are never candidates, so the season does start and end on the
  // dates given.
  const auto spread = [&](bool weekdays, i32 want) {
    std::vector<size_t> candidates;
    for (size_t i = 1; i + 1 < open.size(); ++i) {
      i32 month = 0, day = 0;
      FromDayOfYear(open[i], &month, &day);
      const bool onOffDay = (source.offDays >> ScheduleGen_Weekday(source.year, month, day)) & 1;
      if (!off[i] && onOffDay == weekdays) candidates.push_back(i);
    }
    const i32 take = std::min<i32>(want, static_cast<i32>(candidates.size()));
    // Takes the middle of equal shares: 4 out of 10 candidates are numbers 1, 3, 6 and 8. As take
    // is never above the number of candidates, no day is picked twice.
    for (i32 k = 0; k < take; ++k)
      off[candidates[static_cast<size_t>((k + 0.5) * static_cast<double>(candidates.size()) / take)]] = true;
    return take;
  };
  // What the off weekdays cannot hold goes to the other days; exactly offCount days must be
  // marked, or the game days would not match the rounds.
  const i32 onWeekdays = spread(true, offCount);
  if (spread(false, offCount - onWeekdays) != offCount - onWeekdays) return Fail(error, name + "too many off days");
  std::vector<i32> gameDays;
  for (size_t i = 0; i < open.size(); ++i)
    if (!off[i]) gameDays.push_back(open[i]);

  // An index into gameDays, not a date: rounds of 3, 3 and 4 games begin at 0, 3 and 6.
  std::vector<i32> firstDay(slots.size());
  for (size_t i = 0, at = 0; i < slots.size(); at += static_cast<size_t>(slots[i].games), ++i)
    firstDay[i] = static_cast<i32>(at);
  // The order decides which game gets which random time. A club is at home at most once in a slot,
  // so no two series compare equal and the order is fully settled.
  std::sort(series.begin(), series.end(),
            [](const Series& a, const Series& b) { return a.slot != b.slot ? a.slot < b.slot : a.home < b.home; });
  std::vector<Game> games;
  for (const Series& s : series)
    for (i32 g = 0; g < slots[s.slot].games; ++g) {
      // A round's series run over consecutive game days, so an off day may fall inside a series.
      const i32 dayOfYear = gameDays[static_cast<size_t>(firstDay[s.slot] + g)];
      i32 month = 0, day = 0;
      FromDayOfYear(dayOfYear, &month, &day);
      const std::vector<i32>& times = source.times[ScheduleGen_Weekday(source.year, month, day)];
      const i32 local = times[gen.Next() % times.size()];
      games.push_back({dayOfYear, local + ZoneOffset(clubs[s.home].zone), s.visitor, s.home});
    }
  // The All-Star time is stored as the source gives it, without a zone offset.
  games.push_back({allStar, section.allStarTime, kAllStarVisitor, kAllStarHome});
  std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
    return a.dayOfYear != b.dayOfYear ? a.dayOfYear < b.dayOfYear : a.time != b.time ? a.time < b.time : a.home < b.home;
  });
  if (games.size() > static_cast<size_t>(SCHEDULE_FILE_MAX_GAMES)) return Fail(error, name + "more than 2431 games");

  // The zeros matter: the fourth header word and bytes 6 and 7 of each entry are not written
  // below, and the checker wants them to be 0.
  file->assign(SCHEDULE_FILE_HEADER_SIZE + games.size() * SCHEDULE_FILE_ENTRY_SIZE, 0);
  WriteLE32(file->data(), static_cast<u32>(section.games));
  WriteLE32(file->data() + 4, static_cast<u32>(games.size()));
  WriteLE32(file->data() + 8, kHeaderYear);
  for (size_t k = 0; k < games.size(); ++k) {
    // Entry bytes: 0 weekday, 1 month from 0, 2 day, 3 year from 2000, 4-5 time, 8 visitor, 9
    // home.
    u8* e = file->data() + SCHEDULE_FILE_HEADER_SIZE + k * SCHEDULE_FILE_ENTRY_SIZE;
    i32 month = 0, day = 0;
    FromDayOfYear(games[k].dayOfYear, &month, &day);
    e[0] = static_cast<u8>(ScheduleGen_Weekday(source.year, month, day));
    e[1] = static_cast<u8>(month);
    e[2] = static_cast<u8>(day);
    e[3] = static_cast<u8>(source.year);
    WriteLE16(e + 4, static_cast<u16>(games[k].time));
    e[8] = static_cast<u8>(games[k].visitor);
    e[9] = static_cast<u8>(games[k].home);
  }
  std::string why;
  // Success is reported only for a file that passes the checker. On failure *file still holds the
  // refused bytes, so callers must go by the result.
  if (!ScheduleGen_Check(*file, source, section, clubs, &why)) return Fail(error, name + why);
  return true;
}

bool ScheduleGen_Check(const std::vector<u8>& file, const ScheduleSource& source, const ScheduleSection& section,
                       const std::vector<ScheduleClub>& clubs, std::string* error) {
  if (clubs.size() != kClubs) return Fail(error, "not 30 clubs");
  // Each group must lie within one division, and the loop after this one makes sure that no
  // division is split over two groups. Changing the club table's order can therefore fail here.
  for (const auto& g : kShuffleGroups)
    for (i32 c = g[0]; c <= g[1]; ++c)
      if (clubs[c].league != clubs[g[0]].league || clubs[c].division != clubs[g[0]].division)
        return Fail(error, std::string("club ") + std::to_string(c) + std::string(" is not of the division of clubs ") + std::to_string(g[0]) +
                               std::string("-") + std::to_string(g[1]));
  for (size_t a = 0; a < std::size(kShuffleGroups); ++a)
    for (size_t b = a + 1; b < std::size(kShuffleGroups); ++b)
      if (clubs[kShuffleGroups[a][0]].league == clubs[kShuffleGroups[b][0]].league &&
          clubs[kShuffleGroups[a][0]].division == clubs[kShuffleGroups[b][0]].division)
        return Fail(error, "two shuffle groups are one division");

  if (file.size() < SCHEDULE_FILE_HEADER_SIZE) return Fail(error, "shorter than its header");
  const u32 count = ReadLE32(file.data() + 4);
  if (count < 1 || count > static_cast<u32>(SCHEDULE_FILE_MAX_GAMES)) return Fail(error, "count outside 1-2431");
  // With the size tied to the count, the loops below can read every entry without further bounds
  // checks.
  if (file.size() != SCHEDULE_FILE_HEADER_SIZE + count * SCHEDULE_FILE_ENTRY_SIZE)
    return Fail(error, "size is not 16 + 10 x count");
  if (ReadLE32(file.data()) != static_cast<u32>(section.games) || ReadLE32(file.data() + 8) != kHeaderYear ||
      ReadLE32(file.data() + 12) != 0)
    return Fail(error, "header words are not the games per club, 2004 and 0");

  const u8* entries = file.data() + SCHEDULE_FILE_HEADER_SIZE;
  i32 previous = -1, allStars = 0, allStarDay = 0, firstDay = 9999, lastDay = 0;
  for (u32 k = 0; k < count; ++k) {
    const u8* e = entries + k * SCHEDULE_FILE_ENTRY_SIZE;
    const std::string at = std::string("entry ") + std::to_string(k) + ": ";
    // Bytes are read as signed, so 128 and above turn negative and fail the range tests.
    const i32 month = static_cast<i8>(e[1]), day = static_cast<i8>(e[2]);
    const i32 time = static_cast<i16>(ReadLE16(e + 4));
    // Months 2-9 are March to October. The range test comes first so that a wrong month never
    // indexes kMonthLength.
    if (month < 2 || month > 9 || day < 1 || day > kMonthLength[month] || (month == 9 && day > 30))
      return Fail(error, at + "date outside March 1 - October 30");
    if (e[3] != source.year) return Fail(error, at + "year byte");
    if (e[0] != ScheduleGen_Weekday(source.year, month, day)) return Fail(error, at + "weekday");
    if (time < 0 || time > 2359 || time % 100 > 59) return Fail(error, at + "time outside 0000-2359");
    if (e[6] != 0 || e[7] != 0) return Fail(error, at + "runs");
    // Twelve bits hold up to 4095, more than the latest time 2359, so the key sorts by day and
    // then by time. Equal keys are allowed, as games may start together.
    const i32 key = (DayOfYear(month, day) << 12) + time;
    if (key < previous) return Fail(error, at + "out of date order");
    previous = key;
    const i32 v = e[8], h = e[9];
    // Either side may be listed as home. Skipping the rest keeps this game out of the first and
    // last game day and away from the club range test.
    if ((v == kAllStarVisitor && h == kAllStarHome) || (v == kAllStarHome && h == kAllStarVisitor)) {
      ++allStars;
      allStarDay = DayOfYear(month, day);
      continue;
    }
    if (v >= kClubs || h >= kClubs || v == h) return Fail(error, at + "teams");
    firstDay = std::min(firstDay, DayOfYear(month, day));
    lastDay = std::max(lastDay, DayOfYear(month, day));
  }
  if (allStars != 1) return Fail(error, "not exactly one All-Star game");
  if (!(firstDay < allStarDay && allStarDay < lastDay))
    return Fail(error, "the All-Star game is not between the first and the last game day");

  // Each club's games in date order.
  std::vector<std::vector<const u8*>> of(kClubs);
  for (u32 k = 0; k < count; ++k) {
    const u8* e = entries + k * SCHEDULE_FILE_ENTRY_SIZE;
    const i32 day = DayOfYear(e[1], e[2]);
    // After the first pass, a visitor above 29 can only be the All-Star game.
    if (e[8] >= kClubs) continue;
    if (day == allStarDay) return Fail(error, "a game on the All-Star game's day");
    of[e[8]].push_back(e);
    of[e[9]].push_back(e);
  }
  std::vector<std::vector<i32>> met(kClubs, std::vector<i32>(kClubs, 0));
  for (i32 c = 0; c < kClubs; ++c) {
    const std::string club = std::string("club ") + std::to_string(c) + ": ";
    if (static_cast<i32>(of[c].size()) != section.games) return Fail(error, club + std::string("not ") + std::to_string(section.games) + " games");
    i32 home = 0, run = 0;
    for (size_t g = 0; g < of[c].size(); ++g) {
      const u8* e = of[c][g];
      home += e[9] == c;
      const i32 opponent = e[8] == c ? e[9] : e[8];
      ++met[c][opponent];
      // The list is in date order, so two games on one day would stand next to each other.
      if (g > 0 && DayOfYear(e[1], e[2]) == DayOfYear(of[c][g - 1][1], of[c][g - 1][2]))
        return Fail(error, club + "two games on one day");
      // A series: consecutive games against one club with the same home.
      const bool same = g > 0 && of[c][g - 1][8] == e[8] && of[c][g - 1][9] == e[9];
      // Two series in a row against the same club in the same park count as one run, so 3 + 3
      // games would fail as a series of 6.
      if (same) {
        ++run;
      } else {
        // A series is judged when the next one begins; at the first game there is none to judge
        // yet.
        if (g > 0 && (run < 2 || run > 4)) return Fail(error, club + std::string("a series of ") + std::to_string(run) + " games");
        run = 1;
      }
    }
    // The last series has no successor to close it, so it is checked after the loop.
    if (run < 2 || run > 4) return Fail(error, club + std::string("a series of ") + std::to_string(run) + " games");
    if (home * 2 != section.games) return Fail(error, club + std::to_string(home) + " games at home");
    // Division opponents most often (games per opponent), and every club of
    // the league or division met as the section asks.
    i32 divGames = 0, divClubs = 0, leagueGames = 0, leagueClubs = 0, interGames = 0, interClubs = 0;
    for (i32 o = 0; o < kClubs; ++o) {
      if (o == c) continue;
      const bool sameLeague = clubs[o].league == clubs[c].league;
      const bool sameDivision = sameLeague && clubs[o].division == clubs[c].division;
      if ((section.meet == ScheduleMeet::LEAGUE && sameLeague && met[c][o] == 0) ||
          (section.meet == ScheduleMeet::DIVISION && sameDivision && met[c][o] == 0))
        return Fail(error, club + std::string("never meets club ") + std::to_string(o));
      (sameDivision ? divGames : sameLeague ? leagueGames : interGames) += met[c][o];
      ++(sameDivision ? divClubs : sameLeague ? leagueClubs : interClubs);
    }
    // Compares averages per opponent without dividing. With 76 games against 4 division clubs and
    // 66 against 10 others of the league, 76 x 10 = 760 is above 66 x 4 = 264, so the club passes;
    // equal averages fail.
    if (divGames * leagueClubs <= leagueGames * divClubs || divGames * interClubs <= interGames * divClubs)
      return Fail(error, club + "meets division opponents less often than others");
  }
  return true;
}

bool ScheduleGen_BuildAll(const std::string& sourceText, const std::string& clubsText, std::vector<ScheduleFile>* out,
                          std::string* error) {
  ScheduleSource source;
  std::vector<ScheduleClub> clubs;
  if (!ScheduleGen_ReadSource(sourceText, &source, error) || !ScheduleGen_ReadClubs(clubsText, &clubs, error))
    return false;
  out->clear();
  // The files come out in the order of SCHEDULE_LENGTHS, not of the source. The first section of a
  // length is used, and a length without one is an error. If a season fails, *out keeps those
  // finished before it.
  for (const i32 games : SCHEDULE_LENGTHS) {
    const auto s = std::find_if(source.sections.begin(), source.sections.end(),
                                [&](const ScheduleSection& x) { return x.games == games; });
    if (s == source.sections.end()) return Fail(error, std::string("schedules.txt: no season ") + std::to_string(games));
    ScheduleFile f{std::string("s") + std::to_string(games) + ".sch", {}};
    if (!ScheduleGen_Build(source, *s, clubs, &f.bytes, error)) return false;
    out->push_back(std::move(f));
  }
  return true;
}
