// The score and news ticker on screen: each entry's score lines with its
// inning or start time, then its pitchers of record (or the starters of a
// game still going) and the day's stars, then the day's news, one line at a
// time on the score ticker's display clock.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/ticker.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "screens/news_text.h"
#include "season/sim.h"
#include "sound/sfx.h"

namespace {

constexpr i32 TICKER_DISPLAY = 0;
constexpr i32 TICKER_SOUND = 38;
// The three loops and their states.
constexpr i32 LOOP_TICKER = 19, LOOP_INFO = 20, LOOP_LEAGUE = 21;
constexpr i32 TICKER_UP = 36;
// These states also serve as the ticker's phase: HUD_AdvanceTicker reads the info loop to decide
// what follows. Scores lead to the extra lines, those to the next game's scores or, after the last
// game, to the news.
constexpr i32 INFO_SCORES = 37, INFO_EXTRA = 38, INFO_NEWS = 39;
constexpr i32 LEAGUE_AL = 40, LEAGUE_NL = 41;
// Positioned-text colour switch: byte 3 then the colour.
constexpr char COLOUR = 3, COLOUR_HIGHLIGHT = 9, COLOUR_PLAIN = 1;
constexpr i32 NEWS_LINE = 256;

// The news line shown; only read while the news-mode flag is set.
char sNewsLine[NEWS_LINE];

// Zero keeps the ticker off. With 2, HUD_AdvanceTicker starts it again whenever it is down; with
// another value it comes up only through a call of HUD_StartTicker.
i32 TickerOption() { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_TICKER)); }

bool InSeasonOrPlayoffs() { return Franchise_GetSeasonRecord() != nullptr || Playoffs_GetRecord() != nullptr; }

// The team's name (16 characters, not always ended) and its code.
void TeamName(i32 team, char* out, std::size_t capacity) {
  const u8* record = TeamDB_GetTeam(team);
  out[0] = 0;
  if (!record) return;
  // The precision stops the read after 16 characters, even where the record has no end mark.
  std::snprintf(out, capacity, "%.16s", reinterpret_cast<const char*>(record + TR_NAME));
}
void TeamCode(i32 team, char* out, std::size_t capacity) {
  const u8* record = TeamDB_GetTeam(team);
  out[0] = 0;
  // Three letters and the end need four bytes; with less room the code stays empty.
  if (!record || capacity < 4) return;
  std::snprintf(out, capacity, "%.3s", reinterpret_cast<const char*>(record + TR_ABBREVIATION));
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char* c = out; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}
bool IsNationalLeague(i32 team) {
  const u8* record = TeamDB_GetTeam(team);
  // A team without a record counts as not National, so RequestLeagueArt falls back to the AL art.
  return record && (record[TR_LEAGUE] == 'N' || record[TR_LEAGUE] == 'n');
}

// The start time of the live game, hhmm Eastern.
i32 LiveStartTime() {
  if (const u8* season = Franchise_GetSeasonRecord()) {
    // A byte offset into the season record, where 0 means no game is selected. The bound makes
    // sure a whole schedule entry fits behind it before the time is read.
    const u32 at = ReadLE32(season + SEASON_SELECTED_GAME);
    if (at != 0 && at <= SEASON_RECORD_SIZE - SCHEDULE_ENTRY_SIZE)
      return static_cast<i16>(ReadLE16(season + at + 4));
  }
  return Shell_GetStartTimeEST();
}

// The first entry that holds a game at or after the index, -1 none.
i32 FindEntry(i32 from) {
  // Entries without a game are passed over, so callers must go on from the index returned, not
  // from the one they gave.
  for (i32 i = from < 0 ? 0 : from; i < Ticker_GetEntryCount(); ++i)
    if (Ticker_GetEntry(i)) return i;
  return -1;
}

bool IsFinal(const u8* entry, i32 inning, i32 bottom) {
  // Both the last inning and its bottom half are required; the test for a positive inning keeps a
  // game that has not begun from counting as final.
  return inning > 0 && inning == TickerEntry_Innings(entry) && bottom;
}

// The entry's inning as the live game stands: -> the inning shown, the half.
i32 ShownInning(const u8* entry, i32* bottom) {
  // The hhmm figures are subtracted as plain numbers, and 20 of them make an inning. With the live
  // game at 1910 in its 2nd inning and an entry from 1835, d is 75: three innings further on, the
  // 5th, and the rest of 15 makes it the bottom half.
  const i32 d = LiveStartTime() - TickerEntry_StartTime(entry);
  i32 k = gGame.inning + d / 20;
  *bottom = d % 20 >= 11 ? 1 : 0;
  const i32 innings = TickerEntry_Innings(entry);
  // A game cannot run past its own innings; it stays at the bottom of the last one, which IsFinal
  // takes as finished.
  if (k > innings) {
    k = innings;
    *bottom = 1;
  }
  // A later start gives a negative d and can push the inning below zero. Zero stands for a game
  // not yet begun.
  return k < 0 ? 0 : k;
}

void FormatStartTime(char* out, std::size_t capacity, i32 hhmm) {
  // For example, 1905 becomes 7:05 p.m. and 1205 stays 12:05 p.m. The minutes are printed digit by
  // digit to keep their leading zero.
  const i32 hour = hhmm / 100, minutes = hhmm % 100;
  if (hour < 12)
    std::snprintf(out, capacity, "%d:%d%d a.m.", hour, minutes / 10, minutes % 10);
  else
    std::snprintf(out, capacity, "%d:%d%d p.m.", hour >= 13 ? hour - 12 : hour, minutes / 10, minutes % 10);
}

void FormatInning(char* out, std::size_t capacity, i32 inning, i32 bottom) {
  const char* half = bottom ? "Bottom" : "Top";
  switch (inning) {
    case 1: std::snprintf(out, capacity, "%s 1st", half); break;
    case 2: std::snprintf(out, capacity, "%s 2nd", half); break;
    case 3: std::snprintf(out, capacity, "%s 3rd", half); break;
    default: std::snprintf(out, capacity, "%s %dth", half, inning); break;
  }
}

// The score lines of the entry at the index (or the next that holds a
// game); false, with the index back at 0, when there is none.
bool BuildScoreLines(i32 index) {
  const i32 at = FindEntry(index);
  if (at < 0) {
    gHud.tickerEntry = 0;
    return false;
  }
  // The index moves to the entry actually found, so BuildExtraLines later describes the same game.
  gHud.tickerEntry = at;
  const u8* entry = Ticker_GetEntry(at);
  i32 bottom = 0;
  const i32 k = ShownInning(entry, &bottom);
  const i32 away = TickerEntry_AwayTeam(entry), home = TickerEntry_HomeTeam(entry);
  const i32 awayRuns = TickerEntry_Runs(entry, 0, k);
  // In the top half the home side has not batted yet, so its runs are asked for one inning
  // earlier: the top of the 5th uses 5 for the visitors and 4 for the home side.
  const i32 homeRuns = TickerEntry_Runs(entry, 1, bottom ? k : k - 1);
  // The pair shown before is kept, so this must come before the new teams are written.
  gHud.tickerPrevAway = gHud.tickerAway;
  gHud.tickerPrevHome = gHud.tickerHome;
  gHud.tickerAway = away;
  gHud.tickerHome = home;
  gHud.tickerAwayRuns = awayRuns;
  gHud.tickerHomeRuns = homeRuns;
  gHud.tickerInning = k;
  gHud.tickerBottom = bottom;
  gHud.tickerInningShown = 1;
  gHud.tickerHasLineScore = k > 0 ? 1 : 0;

  const bool final = IsFinal(entry, k, bottom);
  // Stays -1 unless the game is final, so neither line is highlighted below.
  i32 winner = -1;  // 1 home, 0 away
  if (k == 0) {
    FormatStartTime(gHud.tickerTime, sizeof gHud.tickerTime, TickerEntry_StartTime(entry));
  } else if (final) {
    std::snprintf(gHud.tickerTime, sizeof gHud.tickerTime, "FINAL");
    winner = homeRuns >= awayRuns ? 1 : 0;
    gHud.tickerWinner = winner;
    gHud.tickerWinnerShown = winner;
  } else {
    FormatInning(gHud.tickerTime, sizeof gHud.tickerTime, k, bottom);
  }

  char names[2][24], codes[2][8];
  TeamName(away, names[0], sizeof names[0]);
  TeamName(home, names[1], sizeof names[1]);
  TeamCode(away, codes[0], sizeof codes[0]);
  TeamCode(home, codes[1], sizeof codes[1]);
  for (i32 side = 0; side < 2; ++side) {
    const i32 runs = side ? homeRuns : awayRuns;
    for (i32 form = 0; form < 2; ++form) {
      // The order is visitor's name, home name, visitor's code, home code: form 1 and side 0 give
      // index 2.
      char* line = gHud.tickerLines[form * 2 + side];
      const char* text = form == 0 ? names[side] : codes[side];
      // A game not yet begun shows no runs. The winner's line is wrapped in two colour switches,
      // the second going back to plain so the highlight ends with the runs.
      if (k == 0)
        std::snprintf(line, HUD_TICKER_LINE, "%s", text);
      else if (winner == side)
        std::snprintf(line, HUD_TICKER_LINE, "%c%c%s  %d%c%c", COLOUR, COLOUR_HIGHLIGHT, text, runs, COLOUR,
                      COLOUR_PLAIN);
      else
        std::snprintf(line, HUD_TICKER_LINE, "%s  %d", text, runs);
    }
  }
  return true;
}

const char* ShortName(const PlayerRecord* player) {
  return StatTable_ShortenFirstName(PR_GetText(player, PR_NAME));
}

// A star's line of the game from the summary's counters: "1-3, HR, 2 BB".
void StarGameLine(char* out, std::size_t capacity, const u8* counters) {
  // The byte positions of the counters in the summary; kItems gives the order in which they are
  // printed, which is a different one.
  enum { AB = 0, H, HR, R, RBI, SB, TRIPLES, DOUBLES, BB, K };
  static constexpr struct {
    const char* label;
    i32 at;
  } kItems[] = {{"HR", HR}, {"3B", TRIPLES}, {"2B", DOUBLES}, {"BB", BB}, {"RBI", RBI}, {"SB", SB}, {"K", K}};
  std::size_t used = 0;
  out[0] = 0;
  auto add = [&](const char* piece) {
    const i32 n = std::snprintf(out + used, capacity - used, "%s", piece);
    // snprintf returns the length it wanted, not the length written. Limiting it to capacity - 1
    // keeps the next write, and the room worked out for it, inside the buffer.
    if (n > 0) used = std::min(capacity - 1, used + static_cast<std::size_t>(n));
  };
  const char* separator = "";
  char piece[32];
  if (counters[AB] > 0) {
    std::snprintf(piece, sizeof piece, "%d-%d", counters[H], counters[AB]);
    add(piece);
    separator = ", ";
  }
  i32 items = 0;
  for (const auto& item : kItems) {
    const i32 count = counters[item.at];
    // At most four items follow the hits. A star with a homer, triple, double, walk and runs
    // batted in loses the last of these.
    if (!count || items >= 4) continue;
    ++items;
    if (count == 1)
      std::snprintf(piece, sizeof piece, "%s%s", separator, item.label);
    else
      std::snprintf(piece, sizeof piece, "%s%d %s", separator, count, item.label);
    add(piece);
    separator = ", ";
  }
}

// The entry's extra lines, the entry index moving past it.
void BuildExtraLines() {
  gHud.tickerCursor = 0;
  gHud.tickerExtraLines = 0;
  const i32 at = FindEntry(gHud.tickerEntry);
  // Moves past this game at once, so the BuildScoreLines call after the last extra line starts
  // with the next one.
  gHud.tickerEntry = (at < 0 ? gHud.tickerEntry : at) + 1;
  if (at < 0) return;
  const u8* entry = Ticker_GetEntry(at);
  i32 n = 0;
  // Hands out the eight extra lines in turn, then null. It is called only once there is something
  // to write, so a missing player uses up no line.
  auto next = [&]() -> char* { return n < 8 ? gHud.tickerExtra[n++] : nullptr; };
  i32 bottom = 0;
  const i32 k = ShownInning(entry, &bottom);
  const i32 teams[2] = {TickerEntry_AwayTeam(entry), TickerEntry_HomeTeam(entry)};
  char codes[2][8];
  TeamCode(teams[0], codes[0], sizeof codes[0]);
  TeamCode(teams[1], codes[1], sizeof codes[1]);
  if (IsFinal(entry, k, bottom)) {
    if (const PlayerRecord* w = TickerEntry_Player(entry, GSUMMARY_WINNER))
      if (char* line = next())
        std::snprintf(line, HUD_TICKER_LINE, "W - %s (%d - %d)", ShortName(w), PR_GetI8(w, PR_WINS),
                      PR_GetI8(w, PR_LOSSES));
    if (const PlayerRecord* l = TickerEntry_Player(entry, GSUMMARY_LOSER))
      if (char* line = next())
        std::snprintf(line, HUD_TICKER_LINE, "L - %s (%d - %d)", ShortName(l), PR_GetI8(l, PR_WINS),
                      PR_GetI8(l, PR_LOSSES));
    if (ReadLE32(entry + GSUMMARY_HAS_SAVE) == 1)
      if (const PlayerRecord* s = TickerEntry_Player(entry, GSUMMARY_SAVER))
        if (char* line = next())
          std::snprintf(line, HUD_TICKER_LINE, "S - %s (%d)", ShortName(s), PR_GetI8(s, PR_SAVES));
    const u32 starSet[2] = {GSUMMARY_VISITOR_BATTER_SET, GSUMMARY_HOME_BATTER_SET};
    const u32 star[2] = {GSUMMARY_VISITOR_BATTER, GSUMMARY_HOME_BATTER};
    for (i32 side = 0; side < 2; ++side) {
      if (ReadLE32(entry + starSet[side]) == 0) continue;
      char* line = next();
      if (!line) break;
      char game[64];
      // The counters start four bytes into the star's part of the entry.
      StarGameLine(game, sizeof game, entry + star[side] + 4);
      std::snprintf(line, HUD_TICKER_LINE, "%c%c%s %c%c %s", COLOUR, COLOUR_HIGHLIGHT, codes[side], COLOUR,
                    COLOUR_PLAIN, game);
    }
  } else {
    // The game is not final on the ticker, so the starters are shown in place of the decisions.
    const u32 pitcher[2] = {GSUMMARY_VISITOR_STARTER, GSUMMARY_HOME_STARTER};
    const PlayerRecord* winner = TickerEntry_Player(entry, GSUMMARY_WINNER);
    const PlayerRecord* loser = TickerEntry_Player(entry, GSUMMARY_LOSER);
    const bool counted = InSeasonOrPlayoffs();
    for (i32 side = 0; side < 2; ++side) {
      const PlayerRecord* p = TickerEntry_Player(entry, pitcher[side]);
      if (!p) continue;
      char* line = next();
      if (!line) break;
      // In a season the record already holds this game's decision.
      const i32 wins = PR_GetI8(p, PR_WINS) - (counted && p == winner ? 1 : 0);
      // Taking the decision back keeps the result from showing early: a starter recorded at 5 - 3
      // who is this game's loser appears as 5 - 2.
      const i32 losses = PR_GetI8(p, PR_LOSSES) - (counted && p == loser ? 1 : 0);
      std::snprintf(line, HUD_TICKER_LINE, "%c%c%s%c%c %s (%d - %d)", COLOUR, COLOUR_HIGHLIGHT, codes[side], COLOUR,
                    COLOUR_PLAIN, ShortName(p), wins, losses);
    }
  }
  gHud.tickerExtraLines = n;
}

void FormatNewsLine(i32 index) {
  StatTable_FormatNewsItem(sNewsLine, sizeof sNewsLine, Ticker_GetNews(index), Ticker_GetNewsSubject(index));
}

// The news phase begins; false when there is no news.
bool HUD_TickerStartNews() {
  // Counted once here; HUD_AdvanceTicker goes through the news up to this number.
  gHud.tickerNewsCount = Ticker_GetNewsCount();
  if (gHud.tickerNewsCount == 0) return false;
  gHud.tickerNewsMode = 1;
  gHud.tickerCursor = 0;
  FormatNewsLine(0);
  return true;
}

void RequestLeagueArt(i32 homeTeam) {
  FilmLoop_RequestState(LOOP_LEAGUE, IsNationalLeague(homeTeam) ? LEAGUE_NL : LEAGUE_AL);
}

void StopAndRest() {
  // The stop must come first, since it also stops the display and would undo the show that
  // follows.
  HUD_StopTicker();
  if (TickerOption() != 0)
    HUD_ShowDisplay(TICKER_DISPLAY);
  else
    HUD_StopDisplay(TICKER_DISPLAY);
}

}  // namespace

const char* HUD_TickerCurrentLine() {
  // The cursor is shared by the extra lines and the news, so the mode flag decides which text it
  // refers to.
  if (gHud.tickerNewsMode) return sNewsLine;
  const i32 cursor = gHud.tickerCursor;
  return cursor >= 0 && cursor < 8 ? gHud.tickerExtra[cursor] : "";
}

void HUD_StartTicker() {
  if (HUD_GameMode() == HUD_MODE_ONLINE || HUD_GameMode() == HUD_MODE_DUEL) return;
  // A ticker already up is left alone, so calling again does not take it back to the first game.
  if (TickerOption() == 0 || FilmLoop_GetState(LOOP_TICKER) == TICKER_UP) return;
  if (Playoffs_IsActive() || gAppDirector.current != APPDIR_MODE_GAME) return;
  gHud.tickerWinner = gHud.tickerWinnerShown = -1;
  gHud.tickerEntry = 0;
  std::memset(gHud.tickerLines, 0, sizeof gHud.tickerLines);
  gHud.tickerNewsMode = 0;
  // Nothing is requested from the loops until there is a game or a news item. News alone is
  // enough; the lines were cleared above, so no earlier game's scores remain in them.
  if (!BuildScoreLines(0) && Ticker_GetNewsCount() == 0) return;
  FilmLoop_RequestState(7, 0);
  FilmLoop_RequestState(18, 0);
  FilmLoop_RequestState(LOOP_TICKER, TICKER_UP);
  FilmLoop_RequestState(LOOP_INFO, INFO_SCORES);
  // BuildScoreLines may have moved the index past empty entries, so the art follows the game
  // really shown.
  const u8* first = Ticker_GetEntry(gHud.tickerEntry);
  RequestLeagueArt(first ? TickerEntry_HomeTeam(first) : -1);
  HUD_StartDisplay(TICKER_DISPLAY);
  Sfx_SetVolume(Sfx_Play(TICKER_SOUND, 0, nullptr, 2), 0, 1.0f);
}

void HUD_StopTicker() {
  gHud.tickerEntry = 0;
  gHud.tickerWinner = gHud.tickerWinnerShown = -1;
  gHud.tickerNewsMode = 0;
  FilmLoop_RequestState(LOOP_TICKER, 0);
  FilmLoop_RequestState(LOOP_INFO, 0);
  FilmLoop_RequestState(LOOP_LEAGUE, 0);
  FilmLoop_Restart(LOOP_LEAGUE);
  HUD_StopDisplay(TICKER_DISPLAY);
}

// Makes at most one move per call, and only once the display's time is up, so it can be called
// repeatedly.
void HUD_AdvanceTicker() {
  const i32 option = TickerOption();
  if (option == 0 || FilmLoop_GetState(LOOP_TICKER) != TICKER_UP) {
    if (option == 2) HUD_StartTicker();
    return;
  }
  if (HUD_IsDisplayVisible(TICKER_DISPLAY)) return;
  switch (FilmLoop_GetState(LOOP_INFO)) {
    case INFO_EXTRA:
      // With three extra lines the cursor goes through 0, 1 and 2; the next call looks for another
      // game, then for news, and stops when there is neither.
      if (gHud.tickerCursor + 1 < gHud.tickerExtraLines) {
        ++gHud.tickerCursor;
      } else if (BuildScoreLines(gHud.tickerEntry)) {
        FilmLoop_RequestState(LOOP_INFO, INFO_SCORES);
        // Uses the home team that BuildScoreLines has just set.
        RequestLeagueArt(gHud.tickerHome);
      } else if (HUD_TickerStartNews()) {
        FilmLoop_RequestState(LOOP_INFO, INFO_NEWS);
        FilmLoop_RequestState(LOOP_LEAGUE, 0);
      } else {
        StopAndRest();
        // Returns rather than breaks, because the HUD_ShowDisplay at the end is meant for a new
        // line, and StopAndRest has already settled the display.
        return;
      }
      break;
    case INFO_NEWS:
      if (gHud.tickerCursor + 1 < gHud.tickerNewsCount) {
        // The text is formatted at each move because sNewsLine holds just one item.
        FormatNewsLine(++gHud.tickerCursor);
      } else {
        StopAndRest();
        return;
      }
      break;
    case INFO_SCORES:
      FilmLoop_RequestState(LOOP_INFO, INFO_EXTRA);
      BuildExtraLines();
      break;
    default: StopAndRest(); return;
  }
  // Starts the display time of the line just chosen; until it runs out, further calls return
  // early.
  HUD_ShowDisplay(TICKER_DISPLAY);
}

void HUD_AppendTickerLog(char* text, std::size_t capacity) {
  if (FilmLoop_GetState(LOOP_TICKER) != TICKER_UP) return;
  const std::size_t used = std::strlen(text);
  // Without room for at least one more character the log line is left as it is.
  if (used + 1 >= capacity) return;
  // Copies a ticker text without its colour switches.
  auto plain = [](char* out, std::size_t n, const char* in) {
    std::size_t k = 0;
    for (std::size_t i = 0; in[i] && k + 1 < n; ++i) {
      if (in[i] == COLOUR) {
        // A colour byte at the very end has no colour after it, and skipping two would step over
        // the end mark.
        if (!in[i + 1]) break;
        ++i;
        continue;
      }
      out[k++] = in[i];
    }
    out[k] = 0;
  };
  char away[HUD_TICKER_LINE], home[HUD_TICKER_LINE], line[NEWS_LINE];
  plain(away, sizeof away, gHud.tickerLines[0]);
  plain(home, sizeof home, gHud.tickerLines[1]);
  plain(line, sizeof line, HUD_TickerCurrentLine());
  std::snprintf(text + used, capacity - used, " ticker %d \"%s\" \"%s\" \"%s\" \"%s\"",
                static_cast<int>(FilmLoop_GetState(LOOP_INFO)), away, home, gHud.tickerTime, line);
}
