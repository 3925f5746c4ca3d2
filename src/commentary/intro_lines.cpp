// The introduction spoken while a game loads: an opening line for the
// occasion, the two teams (or their rivalry), day or night and the starting
// pitchers of an exhibition, the playoff series' situation, and the
// ballpark. The loading screen waits for its last clip.
#include <initializer_list>

#include "commentary/comment_state.h"
#include "commentary/names.h"
#include "commentary/openings.h"
#include "commentary/speech.h"
#include "core/gameinit.h"
#include "frontend/pregame.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "roster/lineup.h"
#include "season/series.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"

namespace {

constexpr u8 kIntroCategory = 1;
constexpr i32 kNightLine = 9909;
constexpr i32 kDayLine = 9908;
// Queued after the introduction's items, and its result is not kept, so the loading screen waits
// for the last spoken item and not for this clip.
constexpr i32 kPauseClip = 0;

// ---- Opening lines ----
constexpr i32 kSeasonDayLines[7] = {9857, 9851, 9852, 9853, 9854, 9855, 9856};
constexpr i32 kSeasonNightLines[7] = {9864, 9858, 9859, 9860, 9861, 9862, 9863};

// Occasions 5 and 6: the first row whose game bit (1 << game) and best-of
// bit (1 << games in the series) are both in its masks.
struct PlayoffOpening {
  u16 games;
  u16 bestOf;
  i32 line;
};
// At most one row fits a given game and length, because the length masks of rows for the same game
// do not overlap. Game 3 of a best of 5 has the bits 0x08 and 0x20 and takes 9872; game 3 of a
// best of 3 has 0x08 twice and takes 9873.
constexpr PlayoffOpening kPlayoffOpenings[] = {
    {1 << 1, 0xFC, 9869}, {1 << 1, 0x02, 9870}, {1 << 2, 0xFE, 9871}, {1 << 3, 0xE0, 9872},
    {1 << 3, 0x08, 9873}, {1 << 4, 0xE0, 9874}, {1 << 5, 0x80, 9875}, {1 << 5, 0x20, 9876},
    {1 << 6, 0x80, 9877}, {1 << 7, 0x80, 9878},
};
static_assert(sizeof kPlayoffOpenings / sizeof kPlayoffOpenings[0] == 10);

// ---- Rivalries ----
struct RivalryLine {
  u16 teamA;
  u16 teamB;
  u16 line;
};
// Each pair is listed in one order only; Comment_FindRivalryLine tries both ways round.
constexpr RivalryLine kRivalryLines[] = {
    {3, 2, 9887},   {4, 2, 9888},   {4, 16, 9889},  {2, 16, 9890},  {16, 17, 9891}, {17, 23, 9892},
    {4, 3, 9893},   {27, 4, 9894},  {27, 2, 9895},  {27, 0, 9896},  {17, 4, 9897},  {4, 5, 9898},
    {7, 19, 9899},  {5, 20, 9900},  {14, 27, 9901}, {26, 27, 9902}, {27, 11, 9903}, {13, 29, 9904},
    {11, 14, 9905}, {5, 12, 9906},  {12, 27, 9907},
};
static_assert(sizeof kRivalryLines / sizeof kRivalryLines[0] == 21);

// ---- Matchup phrases ----
constexpr u32 kLeagueOneMask = 0x07;
// The three low group bits cover teams 16 to 29, these three cover teams 0 to 15.
// Comment_BuildMatchupItems compares the two sets to see whether the teams come from different
// leagues.
constexpr u32 kLeagueTwoMask = 0x38;
constexpr u32 kDivisionMask = 0x3F;
constexpr u32 kSpecialTeamsMask = 0x7E00;  // teams 33-38
constexpr i32 kVisitingPhrase = 16847;
constexpr i32 kHomePhrase = 16959;
constexpr i32 kOtherLeaguePhrase = 16929;
constexpr i32 kDivisionPhrase = 16890;
constexpr i32 kSeriesPhrase = 17002;
constexpr i32 kHomeSituationPhrase = 16727;

// Gives a team exactly one bit, so that equal masks mean the same group. Teams 33 to 42 each get a
// bit of their own, from 0x200 for 33 to 0x40000 for 42. Teams 30 to 32 and numbers outside the
// ranges get 0.
u32 TeamGroupMask(i32 team) {
  if (team >= 0 && team <= 4) return 32;
  if (team >= 5 && team <= 10) return 16;
  if (team >= 11 && team <= 15) return 8;
  if (team >= 16 && team <= 19) return 4;
  if (team >= 20 && team <= 24) return 2;
  if (team >= 25 && team <= 29) return 1;
  if (team >= 33 && team <= 42) return 0x200u << (team - 33);
  return 0;
}

// ---- Playoff situation lines ----
constexpr u16 B1 = 1 << 1, B3 = 1 << 3, B5 = 1 << 5, B7 = 1 << 7;
constexpr u8 kAnyGroup = 1 | 2 | 4;
constexpr i8 kAnyStreak = -1;
// One row of the situation table. The length and the group are tested as bits, so one row can
// serve several of them; game and homeWins must match exactly. With teamPhrase set, the line is
// spoken together with the home team's phrase.
struct PlayoffSituationRule {
  u16 bestOf;  // 1 << games in the series
  u8 groups;   // series groups
  i8 game;
  i8 homeWins;
  i8 streak;   // -1 any
  u8 teamPhrase;
  i32 line;
};
// Searched from the top, and the first fit is spoken. In game 4 of a best of 7 with two home wins,
// a streak value of 1 gives 9823 and 0 gives 9824. The group matters only in the best of 1, the
// first game of a best of 5 and the seventh game.
constexpr PlayoffSituationRule kPlayoffSituations[] = {
    {B1, 1, 1, 0, kAnyStreak, 0, 9805},
    {B1, 2, 1, 0, kAnyStreak, 0, 9806},
    {B1, 4, 1, 0, kAnyStreak, 0, 9807},
    {B3, kAnyGroup, 1, 0, kAnyStreak, 1, 9808},
    {B5, 1 | 2, 1, 0, kAnyStreak, 1, 9809},
    {B5, 4, 1, 0, kAnyStreak, 1, 9810},
    {B7, kAnyGroup, 1, 0, kAnyStreak, 1, 9811},
    {B3, kAnyGroup, 2, 1, kAnyStreak, 1, 9812},
    {B3, kAnyGroup, 2, 0, kAnyStreak, 1, 9813},
    {B5 | B7, kAnyGroup, 2, 1, kAnyStreak, 1, 9814},
    {B5 | B7, kAnyGroup, 2, 0, kAnyStreak, 1, 9815},
    {B3, kAnyGroup, 3, 1, 1, 1, 9816},
    {B3, kAnyGroup, 3, 1, 0, 1, 9817},
    {B5 | B7, kAnyGroup, 3, 2, kAnyStreak, 1, 9818},
    {B5 | B7, kAnyGroup, 3, 0, kAnyStreak, 1, 9819},
    {B5 | B7, kAnyGroup, 3, 1, kAnyStreak, 1, 9820},
    {B7, kAnyGroup, 4, 3, kAnyStreak, 1, 9821},
    {B7, kAnyGroup, 4, 0, kAnyStreak, 1, 9822},
    {B5 | B7, kAnyGroup, 4, 2, 1, 1, 9823},
    {B5 | B7, kAnyGroup, 4, 2, 0, 1, 9824},
    {B5 | B7, kAnyGroup, 4, 1, 1, 1, 9825},
    {B5 | B7, kAnyGroup, 4, 1, 0, 1, 9826},
    {B5, kAnyGroup, 5, 2, 1, 1, 9827},
    {B5, kAnyGroup, 5, 2, 0, 1, 9828},
    {B7, kAnyGroup, 5, 3, 1, 1, 9829},
    {B7, kAnyGroup, 5, 3, 0, 1, 9830},
    {B7, kAnyGroup, 5, 2, kAnyStreak, 1, 9831},
    {B7, kAnyGroup, 5, 1, 1, 1, 9832},
    {B7, kAnyGroup, 5, 1, 0, 1, 9833},
    {B7, kAnyGroup, 6, 3, 1, 1, 9834},
    {B7, kAnyGroup, 6, 3, 0, 1, 9835},
    {B7, kAnyGroup, 6, 2, 1, 1, 9836},
    {B7, kAnyGroup, 6, 2, 0, 1, 9837},
    {B7, 1, 7, 3, 1, 1, 9838},
    {B7, 1, 7, 3, 0, 1, 9839},
    {B7, 2, 7, 3, 1, 1, 9840},
    {B7, 2, 7, 3, 0, 1, 9841},
    {B7, 4, 7, 3, 1, 1, 9842},
    {B7, 4, 7, 3, 0, 1, 9843},
};
static_assert(sizeof kPlayoffSituations / sizeof kPlayoffSituations[0] == 39);

// ---- Starting pitchers ----
constexpr i8 kLo = -128, kHi = 127;
// Each pair is an inclusive range, lowest value first. Comment_PitcherRecordLine tests wins,
// losses, complete games and innings; narrowing another field has no effect until a test for it is
// added there.
struct PitcherRecordRule {
  i8 wins[2];
  i8 losses[2];
  i8 completeGames[2];  // byte 69
  i8 era[2];            // ERA x 100
  i8 byte207[2];
  i8 innings[2];
  u32 pitchTypes;       // 17 bits
  u8 hands;             // 1 right, 2 left
  i16 line;
};
constexpr u32 kAnyPitch = 0x1FFFF;
constexpr u8 kBothHands = 3;
#define PITCHER_ROW(wlo, whi, llo, lhi, clo, chi, ilo, ihi, line) \
  {{wlo, whi}, {llo, lhi}, {clo, chi}, {kLo, kHi}, {kLo, kHi}, {ilo, ihi}, kAnyPitch, kBothHands, line}
#define PITCHER_WINS(w, line) PITCHER_ROW(w, w, kLo, kHi, kLo, kHi, kLo, kHi, line)
#define PITCHER_SPLIT(w, atLeast, atMost) \
  PITCHER_ROW(w, w, w, kHi, kLo, kHi, kLo, kHi, atLeast), PITCHER_ROW(w, w, kLo, w, kLo, kHi, kLo, kHi, atMost)
// The order matters. The first row takes a pitcher with no complete games and no innings whatever
// his other numbers, so it has to stand before the rows by wins. In the last two rows a value of 8
// fits both and takes 9977. A winless pitcher with innings but no complete games fits no row.
constexpr PitcherRecordRule kPitcherRecordRules[] = {
    PITCHER_ROW(kLo, kHi, kLo, kHi, 0, 0, 0, 0, 10019),
    PITCHER_ROW(25, kHi, kLo, kHi, kLo, kHi, kLo, kHi, 9938),
    PITCHER_WINS(24, 9939), PITCHER_WINS(23, 9940), PITCHER_WINS(22, 9941), PITCHER_WINS(21, 9942),
    PITCHER_WINS(20, 9943), PITCHER_WINS(19, 9944), PITCHER_WINS(18, 9945), PITCHER_WINS(17, 9946),
    PITCHER_WINS(16, 9947), PITCHER_WINS(15, 9948), PITCHER_WINS(14, 9949), PITCHER_WINS(13, 9950),
    PITCHER_WINS(12, 9951), PITCHER_WINS(11, 9952), PITCHER_WINS(10, 9953),
    PITCHER_SPLIT(9, 9954, 9955), PITCHER_SPLIT(8, 9957, 9958), PITCHER_SPLIT(7, 9960, 9961),
    PITCHER_SPLIT(6, 9963, 9964), PITCHER_SPLIT(5, 9966, 9967), PITCHER_SPLIT(4, 9969, 9970),
    PITCHER_SPLIT(3, 9971, 9972), PITCHER_SPLIT(2, 9973, 9974), PITCHER_SPLIT(1, 9975, 9976),
    PITCHER_ROW(0, 0, kLo, kHi, 8, kHi, kLo, kHi, 9977),
    PITCHER_ROW(0, 0, kLo, kHi, 1, 8, kLo, kHi, 9978),
};
#undef PITCHER_SPLIT
#undef PITCHER_WINS
#undef PITCHER_ROW
static_assert(sizeof kPitcherRecordRules / sizeof kPitcherRecordRules[0] == 37);

constexpr i32 kLeadPitcherPhrase = 17199;
constexpr i32 kOtherPitcherPhrase = 17085;

// The players' own introduction recordings are keyed by persons; the sample
// league's players have none, so no pitcher is named (and no record line
// follows a name).
i32 IntroPlayerClip(i32) { return -1; }
i32 IntroPlayerAltClip(i32) { return -1; }

// ---- Ballparks ----
constexpr i32 kBallparks = 44;
constexpr i32 kBallparkClip = 17129;
constexpr i32 kLastBallparkClips = 40;  // 40-43 share one clip
constexpr i32 kOtherBallparkClip = 17167;

// Ballpark 5 gives 17134, for example. A number outside the table gives -1, which makes the
// ballpark item empty, and Comment_StartIntroduction then drops all the other items too.
i32 BallparkClip(i32 ballpark) {
  if (ballpark < 0 || ballpark >= kBallparks) return -1;
  return ballpark < kLastBallparkClips ? kBallparkClip + ballpark : kOtherBallparkClip;
}

// ---- The game set-up ----
i32 PregameWord(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }
i32 HomeTeam() { return PregameWord(PREGAME_OFFSET_HOME_TEAM); }
i32 VisitingTeam() { return PregameWord(PREGAME_OFFSET_AWAY_TEAM); }
bool IsNightGame() { return Pregame_GetSettings()[PREGAME_OFFSET_CONDITIONS] != 0; }

// The rule ranges are signed bytes, so larger values have to be cut to fit: 200 innings count as
// 127 and still pass an open range.
i32 Clamp8(i32 v) { return Comment_Clamp(v, -128, 127); }
bool Within(const i8 (&range)[2], i32 v) { return v >= range[0] && v <= range[1]; }

// An item that finds the array full is dropped without notice, and the count stays as it is.
void Append(IntroItem* items, i32 capacity, i32* count, const IntroItem& item) {
  if (*count < capacity) items[(*count)++] = item;
}
// The second clip is not looked at, since it is never played without a line or a first clip.
bool IsEmpty(const IntroItem& item) { return item.line < 0 && item.clip < 0; }

// A rivalry line stands for both teams as one item. Otherwise two items are added, the visitors
// first.
void AppendTeams(IntroItem* items, i32 capacity, i32* count) {
  const i32 rivalry = Comment_FindRivalryLine(HomeTeam(), VisitingTeam());
  if (rivalry >= 0) {
    Append(items, capacity, count, {rivalry, -1, -1});
    return;
  }
  IntroItem visiting = INTRO_EMPTY_ITEM, home = INTRO_EMPTY_ITEM;
  Comment_BuildMatchupItems(&visiting, &home);
  Append(items, capacity, count, visiting);
  Append(items, capacity, count, home);
}

}  // namespace

// Returns a bit to be tested against the groups mask of the situation rules. Kind 3 and unknown
// kinds give 0, which fits no rule, so such a series gets no situation line.
i32 Comment_GetSeriesGroup(i32 kind) {
  if (kind == 1 || kind == 2) return 1;
  if (kind >= 4 && kind <= 6) return 2;
  if (kind == 7) return 4;
  return 0;
}

// The order of the teams does not matter: 4 against 2 and 2 against 4 both find 9888. The result
// -1 sends AppendTeams to the matchup phrases.
i32 Comment_FindRivalryLine(i32 homeTeam, i32 visitingTeam) {
  for (const RivalryLine& r : kRivalryLines) {
    if ((r.teamA == homeTeam && r.teamB == visitingTeam) || (r.teamA == visitingTeam && r.teamB == homeTeam))
      return r.line;
  }
  return -1;
}

// Chooses one phrase bank for each side and adds the team number to its base. Visitors 3 (mask 32)
// at home team 17 (mask 4) are from different leagues and give the clips 16932 and 17019. Pairs
// that fit no case keep the plain visiting and home phrases.
void Comment_BuildMatchupItems(IntroItem* visiting, IntroItem* home) {
  const i32 v = VisitingTeam(), h = HomeTeam();
  const u32 vm = TeamGroupMask(v), hm = TeamGroupMask(h);
  const i32 kind = Playoffs_GetCurrentSeries() ? Playoffs_GetSeriesKind() : 0;
  i32 vBase = kVisitingPhrase, hBase = kHomePhrase;
  // Tested before the masks, so that a series of kind 1 or 2 sets the wording whatever groups the
  // teams belong to.
  if (kind == 1 || kind == 2) {
    vBase = kSeriesPhrase;
    hBase = kDivisionPhrase;
  } else if (((vm & kLeagueOneMask) && (hm & kLeagueTwoMask)) || ((vm & kLeagueTwoMask) && (hm & kLeagueOneMask))) {
    vBase = kOtherLeaguePhrase;
    hBase = kSeriesPhrase;
  } else if ((vm == hm && (vm & ~kDivisionMask) == 0) || ((vm & kSpecialTeamsMask) && (hm & kSpecialTeamsMask))) {
    vBase = kDivisionPhrase;
    hBase = kSeriesPhrase;
  }
  *visiting = {-1, vBase + v, -1};
  *home = {-1, hBase + h, -1};
}

// Occasions 7 and 11 have fixed lines and return before the season record is read. After them the
// special dates are tried, and last the line by weekday and time of day.
i32 Comment_SeasonOpeningLine(i32 occasion) {
  if (occasion == 7) return 9846;
  if (occasion == 11) return 9850;
  const u8* record = Franchise_GetSeasonRecord();
  // These values match none of the dates below, so without a season record the function falls
  // through to entry 0 of the weekday lines.
  i32 weekday = -1, month = -1, day = 0;
  if (record) {
    weekday = static_cast<i8>(record[SEASON_TODAY]);
    month = static_cast<i8>(record[SEASON_TODAY + 1]);
    day = static_cast<i8>(record[SEASON_TODAY + 2]);
  }
  // On these days there is no opening line at all. Comment_BuildSeasonIntro then leaves the item
  // out, and the introduction starts with the teams.
  if (weekday == 1 && month == 4 && day >= 25) return -1;
  if (month == 6 && day == 4) return 9847;
  if (weekday == 1 && month == 8 && day < 7) return 9848;
  if (month == 6 && day == 13) return 9849;
  const i32 index = weekday >= 0 && weekday <= 6 ? weekday : 0;
  return IsNightGame() ? kSeasonNightLines[index] : kSeasonDayLines[index];
}

// Occasions 1 to 4 choose by the kind of series, 5 and 6 by the game about to be played and the
// length of the series. With two games played in a best of 7 this is game 3, bits 0x08 and 0x80,
// which gives 9872. A result of -1 silences the whole playoff introduction.
i32 Comment_PlayoffOpeningLine(i32 occasion) {
  if (occasion >= 1 && occasion <= 4) {
    switch (Playoffs_GetSeriesKind()) {
      case 1: return 9865;
      case 2:
      case 3: return 9866;
      case 4: return 9867;
      case 5:
      case 6: return 9868;
      default: return -1;
    }
  }
  const PlayoffSeries* series = Playoffs_GetCurrentSeries();
  if (!series || (occasion != 5 && occasion != 6)) return -1;
  const i32 game = series->word[PLAYOFF_SERIES_WORD_PLAYED] + 1;
  const i32 bestOf = series->word[PLAYOFF_SERIES_WORD_LENGTH];
  // The range check keeps the shift valid. A number outside it becomes 0, and a zero bit matches
  // no row.
  const u32 gameBit = game >= 0 && game < 8 ? 1u << game : 0;
  const u32 bestOfBit = bestOf >= 0 && bestOf < 8 ? 1u << bestOf : 0;
  for (const PlayoffOpening& row : kPlayoffOpenings)
    if ((row.games & gameBit) && (row.bestOf & bestOfBit)) return row.line;
  return -1;
}

// The pitcher must not be null; Comment_FindPitcherIntro checks this first. Returns the line of
// the first fitting rule, or -1 when none fits.
i32 Comment_PitcherRecordLine(const PlayerRecord* pitcher) {
  const i32 wins = Clamp8(PR_GetI8(pitcher, PR_WINS));
  const i32 losses = Clamp8(PR_GetI8(pitcher, PR_LOSSES));
  const i32 completeGames = Clamp8(PR_GetI8(pitcher, PR_COMPLETE_GAMES));
  // Read as 16 bits, unlike the other values, because a season's innings can exceed a signed byte.
  const i32 innings = Clamp8(PR_GetI16(pitcher, PR_INNINGS));
  // The ERA, byte 207, pitch-type and hand terms of every row take any
  // pitcher.
  for (const PitcherRecordRule& rule : kPitcherRecordRules) {
    if (Within(rule.wins, wins) && Within(rule.losses, losses) && Within(rule.completeGames, completeGames) &&
        Within(rule.innings, innings))
      return rule.line;
  }
  return -1;
}

// Fills a block of three: entry 2 pairs the team phrase with the pitcher's name, entry 1 is his
// alternative clip or else his record line, and entry 0 stays empty. Without a pitcher or a name
// clip all three stay empty, so a record is never spoken about an unnamed man.
void Comment_FindPitcherIntro(IntroItem* block, const PlayerRecord* pitcher, i32 lead) {
  for (i32 i = 0; i < 3; ++i) block[i] = INTRO_EMPTY_ITEM;
  if (!pitcher) return;
  const i32 id = PR_GetI16(pitcher, PR_PLAYER_ID);
  const i32 name = IntroPlayerClip(id);
  if (name < 0) return;
  const i32 team = PR_GetI8(pitcher, PR_TEAM);
  block[2] = {-1, (lead ? kLeadPitcherPhrase : kOtherPitcherPhrase) + team, name};
  // Only the lead pitcher gets more than his name.
  if (!lead) return;
  const i32 alt = IntroPlayerAltClip(id);
  if (alt >= 0) {
    block[1] = {-1, alt, -1};
  } else {
    const i32 line = Comment_PitcherRecordLine(pitcher);
    if (line >= 0) block[1] = {line, -1, -1};
  }
}

// Puts together the opening, the teams, day or night and then the pitchers, and returns the number
// of items. The ballpark is added later by Comment_StartIntroduction.
i32 Comment_BuildExhibitionIntro(IntroItem* items, i32 capacity) {
  i32 count = 0;
  Append(items, capacity, &count, {COMMENT_INTRO_LINE, -1, -1});
  AppendTeams(items, capacity, &count);
  Append(items, capacity, &count, {IsNightGame() ? kNightLine : kDayLine, -1, -1});
  const PlayerRecord* pitchers[2] = {Lineup_GetPlayerFromPosition(0, 1), Lineup_GetPlayerFromPosition(1, 1)};
  i32 lead = 0;
  // The higher overall rating leads. Equal ratings leave side 0 in the lead, and a side without a
  // pitcher gives way to the other in the next test.
  if (pitchers[0] && pitchers[1] && PR_GetI8(pitchers[1], PR_OVERALL) > PR_GetI8(pitchers[0], PR_OVERALL)) lead = 1;
  if (!pitchers[0] && pitchers[1]) lead = 1;
  IntroItem blocks[2][3];
  Comment_FindPitcherIntro(blocks[0], pitchers[lead], 1);
  Comment_FindPitcherIntro(blocks[1], pitchers[1 - lead], 0);
  constexpr i32 kOrder[3] = {2, 0, 1};  // name, item 0, record
  for (const auto& block : blocks) {
    // Empty entries have to be skipped here, because a single empty item would silence the whole
    // introduction.
    for (const i32 k : kOrder)
      if (!IsEmpty(block[k])) Append(items, capacity, &count, block[k]);
  }
  return count;
}

i32 Comment_BuildSeasonIntro(IntroItem* items, i32 capacity) {
  i32 count = 0;
  const i32 opening = Comment_SeasonOpeningLine(Comment_GetGameOccasion());
  if (opening >= 0) Append(items, capacity, &count, {opening, -1, -1});
  AppendTeams(items, capacity, &count);
  return count;
}

// Unlike the other two builders it does not look for a rivalry and takes the plain visiting and
// home phrases. The situation line comes last, and only when there is a current series and a rule
// fits.
i32 Comment_BuildPlayoffIntro(IntroItem* items, i32 capacity) {
  i32 count = 0;
  // Appended even without a line: the empty item then cancels the whole
  // introduction.
  Append(items, capacity, &count, {Comment_PlayoffOpeningLine(Comment_GetGameOccasion()), -1, -1});
  const i32 home = HomeTeam();
  Append(items, capacity, &count, {-1, kVisitingPhrase + VisitingTeam(), -1});
  Append(items, capacity, &count, {-1, kHomePhrase + home, -1});
  const PlayoffSeries* series = Playoffs_GetCurrentSeries();
  if (!series) return count;
  const i32 bestOf = series->word[PLAYOFF_SERIES_WORD_LENGTH];
  const u32 bestOfBit = bestOf >= 0 && bestOf < 16 ? 1u << bestOf : 0;
  const u32 group = static_cast<u32>(Comment_GetSeriesGroup(Playoffs_GetSeriesKind()));
  const i32 game = series->word[PLAYOFF_SERIES_WORD_PLAYED] + 1;
  // If the home team is neither side of the series, wins stays -1. Since no rule has negative home
  // wins, no situation line follows.
  i32 wins = -1, streak = -1;
  for (i32 side = 0; side < 2; ++side) {
    if (Playoffs_GetSeriesTeam(series, side) != home) continue;
    wins = Playoffs_CountSeriesWins(series, side);
    streak = Playoffs_GetSeriesStreak(series, side);
    break;
  }
  for (const PlayoffSituationRule& rule : kPlayoffSituations) {
    if (!(rule.bestOf & bestOfBit) || !(rule.groups & group) || rule.game != game || rule.homeWins != wins) continue;
    // A streak of -1 passes every rule, so the first row with the right game and wins is taken: in
    // game 3 of a best of 3 with one home win that is 9816.
    if (rule.streak != kAnyStreak && streak != -1 && rule.streak != streak) continue;
    Append(items, capacity, &count, {rule.line, -1, rule.teamPhrase ? kHomeSituationPhrase + home : -1});
    break;
  }
  return count;
}

// A line takes precedence over a clip. The result tells Comment_StartIntroduction which clip to
// wait for; for a pair this is the first clip, not the second. An empty item plays nothing and
// gives -1.
i32 Comment_PlayIntroItem(const IntroItem& item, u8 category) {
  if (item.line >= 0) {
    return item.second >= 0 ? PlayCommentMacro(item.line, item.second, category) : PlayComment(item.line, category);
  }
  if (item.clip < 0) return -1;
  if (item.second >= 0) {
    Comment_PlayClipPair(item.clip, item.second, category, 0.0f);
  } else {
    Comment_PlayClip(item.clip, category, 0.0f);
  }
  return item.clip;
}

// Builds the items for the occasion, queues them and then either hands the last clip to the
// listener or lets the game advance at once. One of the two must happen on every path, or the
// loading screen would stay up.
void Comment_StartIntroduction() {
  i32 last = -1;
  // Without the commentary's data nothing would be heard, and no clip's end
  // would ever come: the game starts as one without an introduction.
  if (GameInit_IsSpecialMode() && Comment_IsDataLoaded()) {
    IntroItem items[INTRO_MAX_ITEMS];
    for (IntroItem& item : items) item = INTRO_EMPTY_ITEM;
    // Bit 0 selects the exhibition, bits 7 to 16 the season and bits 1 to 6 the playoffs. With
    // none of them set, only the ballpark is announced.
    const u32 mask = Comment_GetOccasionMask();
    i32 count = 0;
    if (mask & 1u) {
      count = Comment_BuildExhibitionIntro(items, INTRO_MAX_ITEMS);
    } else if (mask & 0x1FF80u) {
      count = Comment_BuildSeasonIntro(items, INTRO_MAX_ITEMS);
    } else if (mask & 0x7Eu) {
      count = Comment_BuildPlayoffIntro(items, INTRO_MAX_ITEMS);
    }
    if (count < INTRO_MAX_ITEMS) items[count++] = {-1, BallparkClip(PregameWord(PREGAME_OFFSET_BALLPARK)), -1};
    // The introduction is spoken complete or not at all, so every item is checked before the first
    // one is queued.
    bool whole = true;
    for (i32 i = 0; i < count; ++i) whole = whole && !IsEmpty(items[i]);
    if (whole) {
      // Each item overwrites last, so the value left is that of the final item.
      for (i32 i = 0; i < count; ++i) last = Comment_PlayIntroItem(items[i], kIntroCategory);
    }
    Comment_PlayClip(kPauseClip, kIntroCategory, 0.0f);
  }
  EndOfIntroClipListener* listener = EndOfIntroClipListener_Instance();
  if (last >= 0) {
    // The clip is set before the listener joins the list, so that it already knows what to wait
    // for. The clock restarts here because Comment_CheckIntroductionGate measures the silence with
    // it.
    listener->clip = last;
    gSilenceClock = 0.0f;
    Audio_AddListener(Audio_GetListenerList(), listener);
  } else {
    GameInit_SetAdvanceFlag();
  }
}

// Lets the game advance when the awaited clip never reports its end. Both conditions are needed: a
// long enough silence and an empty queue, so that clips still waiting are not cut off.
void Comment_CheckIntroductionGate() {
  // The listener's clip is -1 once it was heard (leaving the list resets
  // it); still set, it waits in the list or was refused by a full one.
  EndOfIntroClipListener* listener = EndOfIntroClipListener_Instance();
  if (listener->clip < 0) return;
  if (gSilenceClock < INTRO_GATE_IDLE_SECONDS || Comment_GetQueueCount() > 0) return;
  GameInit_SetAdvanceFlag();
  Audio_RemoveListener(Audio_GetListenerList(), listener);
  // Covers the listener that a full list refused, and makes the next call return at its first
  // test.
  listener->clip = -1;
}

// Collects the line and clip ids the builders above can ask for. It repeats their constants and
// ranges by hand, so an id added to a builder outside the tables has to be added here as well.
void Comment_ListIntroductionIds(std::vector<i32>* lines, std::vector<i32>* clips) {
  lines->push_back(COMMENT_INTRO_LINE);
  lines->push_back(kNightLine);
  lines->push_back(kDayLine);
  // Runs for 7 and 11 only, the two occasions whose line does not depend on the season record.
  for (i32 occasion = 7; occasion <= 11; occasion += 4) lines->push_back(Comment_SeasonOpeningLine(occasion));
  for (const i32 line : {9847, 9848, 9849}) lines->push_back(line);
  for (i32 i = 0; i < 7; ++i) {
    lines->push_back(kSeasonDayLines[i]);
    lines->push_back(kSeasonNightLines[i]);
  }
  for (const i32 line : {9865, 9866, 9867, 9868}) lines->push_back(line);
  for (const PlayoffOpening& row : kPlayoffOpenings) lines->push_back(row.line);
  for (const RivalryLine& row : kRivalryLines) lines->push_back(row.line);
  for (const PlayoffSituationRule& row : kPlayoffSituations) lines->push_back(row.line);
  for (const PitcherRecordRule& row : kPitcherRecordRules) lines->push_back(row.line);
  for (i32 team = 0; team <= 42; ++team) {
    const u32 mask = TeamGroupMask(team);
    clips->push_back(kHomeSituationPhrase + team);
    clips->push_back(kVisitingPhrase + team);
    clips->push_back(kHomePhrase + team);
    clips->push_back(kSeriesPhrase + team);
    // Only teams with a league bit, 0 to 29, can meet a team of the other league.
    if (mask & (kLeagueOneMask | kLeagueTwoMask)) clips->push_back(kOtherLeaguePhrase + team);
    // Same-division masks, the select sides and the teams without a mask.
    if (team <= 38) clips->push_back(kDivisionPhrase + team);
    // A pitcher's team byte names a league club or an All-Star side.
    if (team <= 31) {
      clips->push_back(kLeadPitcherPhrase + team);
      clips->push_back(kOtherPitcherPhrase + team);
    }
  }
  // Ballparks 40 to 43 add the same clip each time; duplicates are not filtered out.
  for (i32 ballpark = 0; ballpark < kBallparks; ++ballpark) clips->push_back(BallparkClip(ballpark));
}
