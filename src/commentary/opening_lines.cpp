// The broadcast opening when play begins: the ballpark, the occasion or
// the series game, the two teams, a welcome and the home team, then a
// special-teams line, a home player's introduction or a line on the game's
// context, and the closing line. The half-inning change says nothing.
#include <initializer_list>

#include "base/rand.h"
#include "commentary/comment_files.h"
#include "commentary/names.h"
#include "commentary/openings.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "season/series.h"

namespace {

// Speaks a game's opening as a fixed run of clips and comment lines, and can list the ids it may
// use. In CommentSel_GameOpening the slot before the closing line goes to the first that has
// something to say among the special teams, a home player's introduction, a context line and a
// filler clip. The context line is drawn from the topics that fit the game. Team numbers and the
// context line's ballpark come from the pregame settings; the spoken ballpark, the conditions and
// the designated hitter come from gGame.
constexpr CommentCategory kOpeningCategory = 26;
constexpr i32 kClosingLine = 2182;

// Three ways to name each of ballparks 0-39.
constexpr i32 kBallparkSets[3] = {3354, 3394, 3434};
// The three sets start 40 apart (3354, 3394, 3434), so a ballpark number of 40 would run into the
// next set's first clip.
constexpr i32 kBallparksNamed = 40;

// The occasion's clip.
constexpr i32 kAllStarClip = 3551;  // + rand mod 3
constexpr i32 kEarlyRoundClip = 3507;
constexpr i32 kMiddleRoundClip = 3522;
constexpr i32 kFinalClip = 3536;
constexpr i32 kFinalGameClips[4] = {3536, 3545, 3546, 3547};  // game 1, 3, 5, 7 of the final
constexpr i32 kOpeningDayClip = 3869;

// The teams.
constexpr i32 kDayVisitorClip = 3873;
constexpr i32 kNightVisitorClip = 3918;
// Teams 0-42 take 3571-3613. The next id, 3614, is the same-team clip, so this run of team clips
// cannot grow in place.
constexpr i32 kHomeClip = 3571;
constexpr i32 kSameTeamClip = 3614;
constexpr i32 kWelcomeClip = 3962;  // + rand mod 5
constexpr i32 kHomeTeamClip = 3970;
constexpr i32 kHomeTeamClips = 44;
constexpr i32 kNoContextClip = 11157;  // + rand mod 3

// Special teams.
constexpr i32 kAllStarsA = 30, kAllStarsB = 31, kThirdSpecialTeam = 32;

// Player introductions.
constexpr i32 kNameUseIntro = 11;
constexpr i32 kPlainIntroClip = 11114;
constexpr i32 kDesignatedHitterSlot = 9;
constexpr i32 kSeasonIntroChance = 715827883;  // below: one in three
// On the scale of the season threshold this is about one in two: 1073741823 is half of 2147483647,
// rounded down, and draws from there up pass.
constexpr i32 kExhibitionIntroChance = 1073741823;  // at or above

// ---- Context lines ----
struct RivalPair {
  // The order of the two teams does not matter, as ArePair tries both. The search stops at the
  // first match, so a pair entered twice would use only its first line.
  u8 a, b;
  i16 line;
};
constexpr RivalPair kRivalPairs[] = {
    {5, 20, 6284},  {2, 16, 6285},  {14, 27, 6286}, {4, 2, 6287},   {27, 26, 6288}, {27, 0, 6289},
    {29, 13, 6290}, {12, 28, 6291}, {23, 10, 6292}, {7, 19, 6293},  {16, 4, 6317},  {4, 0, 6318},
    {4, 17, 6319},  {17, 16, 6320}, {16, 18, 6321}, {4, 10, 6322},  {27, 29, 6323}, {27, 4, 6324},
    {27, 2, 6325},  {5, 8, 6326},   {20, 24, 6327}, {20, 26, 6328}, {17, 27, 6329}, {26, 14, 6330},
    {3, 2, 6331},   {11, 14, 6332}, {0, 2, 6333},   {31, 30, 6334}, {31, 32, 6335}, {30, 32, 6336},
};
static_assert(sizeof kRivalPairs / sizeof kRivalPairs[0] == 30);
constexpr i32 kSeasonRivalTeams = 30;  // with a season record, only pairs of league clubs

struct SpecialDate {
  i8 month, day;
  i16 line;
};
constexpr SpecialDate kSpecialDates[] = {
    {4, 15, 6249}, {5, 11, 6254}, {5, 26, 6255}, {6, 15, 6256}, {9, 2, 6271},
};
static_assert(sizeof kSpecialDates / sizeof kSpecialDates[0] == 5);

struct BallparkLine {
  i8 ballpark;
  i16 line;
};
// No ballpark is in more than one of the three tables, so a game adds at most one ballpark topic
// to the draw.
constexpr BallparkLine kBallparkLines18[] = {
    {26, 6294}, {22, 6295}, {27, 6296}, {11, 6297}, {5, 6298},  {1, 6299},  {7, 6300},  {2, 6301},  {6, 6303},
    {33, 6304}, {35, 6305}, {31, 6306}, {34, 6307}, {30, 6308}, {32, 6309}, {3, 6337},  {15, 6338}, {36, 6339},
};
constexpr BallparkLine kBallparkLines4[] = {{0, 6313}, {8, 6314}, {18, 6314}, {29, 6313}};
constexpr BallparkLine kBallparkLines3[] = {{28, 6315}, {13, 6315}, {24, 6315}};
static_assert(sizeof kBallparkLines18 / sizeof kBallparkLines18[0] == 18);
static_assert(sizeof kBallparkLines4 / sizeof kBallparkLines4[0] == 4);
static_assert(sizeof kBallparkLines3 / sizeof kBallparkLines3[0] == 3);

constexpr i32 kDivisionLine = 6282;
constexpr i32 kOtherLeagueLine = 6283;
constexpr i32 kLastMeetingLine = 6272;
// Each base is the id just before its run. Wins give 6197-6209, losses 6210-6216 and form
// 6217-6225, one run right after another, so the limits of 13, 7 and 9 keep a long streak or a
// perfect ten from spilling into the next ids.
constexpr i32 kLosingStreakLine = 6209;  // + min(s, 7)
constexpr i32 kWinningStreakLine = 6196;  // + min(s, 13)
constexpr i32 kRecentFormLine = 6216;  // + wins in the last 10

enum Topic : i32 {
  TOPIC_DIVISION = 0,
  TOPIC_RIVALS = 1,
  TOPIC_STREAK = 2,
  TOPIC_FORM = 3,
  TOPIC_SERIES = 4,
  TOPIC_LEAGUES = 5,
  TOPIC_DATE = 6,
  TOPIC_BALLPARK3 = 7,
  TOPIC_LAST_MEETING = 8,
  TOPIC_BALLPARK4 = 9,
  TOPIC_BALLPARK18 = 10,
};

template <size_t N>
i32 FindBallparkLine(const BallparkLine (&list)[N], i32 ballpark) {
  for (const BallparkLine& e : list)
    if (e.ballpark == ballpark) return e.line;
  return -1;
}

i32 PregameWord(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }
i32 HomeTeamNumber() { return PregameWord(PREGAME_OFFSET_HOME_TEAM); }
i32 VisitingTeamNumber() { return PregameWord(PREGAME_OFFSET_AWAY_TEAM); }
// Missing settings read as 0: the opening then names ballpark 0, takes the day clips and leaves
// out the designated hitter.
i32 SettingsWord(int word) { return gGame.settings ? gGame.settings->word[word] : 0; }

bool ArePair(i32 a, i32 b, i32 x, i32 y) { return (a == x && b == y) || (a == y && b == x); }

// A series whose games played equal its length is finished and counts as none. The opening uses
// this to decide whether to ask for an occasion when there is no season record.
const PlayoffSeries* OpenSeries() {
  const PlayoffSeries* series = Playoffs_GetCurrentSeries();
  return series && series->word[PLAYOFF_SERIES_WORD_PLAYED] != series->word[PLAYOFF_SERIES_WORD_LENGTH] ? series
                                                                                                      : nullptr;
}

i32 OccasionClip(i32 occasion) {
  const i32 visiting = VisitingTeamNumber(), home = HomeTeamNumber();
  if (occasion == 0 || occasion == 11) {
    return ArePair(visiting, home, kAllStarsA, kAllStarsB) ? kAllStarClip + Lib_Rand() % 3 : -1;
  }
  if (occasion == 7) return kOpeningDayClip;
  const PlayoffSeries* series = Playoffs_GetCurrentSeries();
  if (!series) return -1;
  // Games finished before this one, so the first game of a round takes the base clip. Occasion 3
  // with two games played gives 3522 + 2 = 3524.
  const i32 played = series->word[PLAYOFF_SERIES_WORD_PLAYED];
  switch (occasion) {
    case 1:
    case 2: return kEarlyRoundClip + played;
    case 3:
    case 4: return kMiddleRoundClip + played;
    case 5: return kFinalClip + played;
    case 6:
      // Occasion 6 has clips for odd games only; before games 2, 4 and 6 nothing is said of the
      // occasion.
      switch (played + 1) {
        case 1: return kFinalGameClips[0];
        case 3: return kFinalGameClips[1];
        case 5: return kFinalGameClips[2];
        case 7: return kFinalGameClips[3];
        default: return -1;
      }
    default: return -1;
  }
}

// -> the special-teams line, -1 when neither team is one.
i32 SpecialTeamsLine(i32 visiting, i32 home) {
  if (visiting == kAllStarsA && home == kAllStarsB) return 6895;
  if (visiting == kAllStarsB && home == kAllStarsA) return 6894;
  if (visiting == kThirdSpecialTeam || home == kThirdSpecialTeam) return 6896;
  return -1;
}

// Month and day both at least the reference date's (the regular season's
// last day).
bool OnOrAfterReference(const u8* record, const u8* today) {
  if (!record || !today) return false;
  const u8* reference = record + SEASON_LAST_REGULAR_DAY;
  return static_cast<i8>(today[1]) >= static_cast<i8>(reference[1]) &&
         static_cast<i8>(today[2]) >= static_cast<i8>(reference[2]);
}

i32 SpecialDateLine(const u8* today) {
  if (!today) return -1;
  for (const SpecialDate& d : kSpecialDates)
    if (d.month == static_cast<i8>(today[1]) && d.day == static_cast<i8>(today[2])) return d.line;
  return -1;
}

}  // namespace

// n is the length of the series, g the game within it and w a win count from the caller. Game 2 of
// 3 with w 1 gives 6234; game 3 of 3 with w 2 gives 6236. In a series of five w is ignored and
// games 2-4 share 6232. One-game series, lengths over five and values that fit no row give -1.
i32 Comment_SeriesGameLine(i32 n, i32 g, i32 w) {
  switch (n) {
    case 2:
      if (g == 1) return 6226;
      if (g == 2) return w == 1 ? 6227 : 6228;
      break;
    case 3:
    case 4:
      if (g == 1) return n == 3 ? 6229 : 6230;
      if (g == 2) return w != 0 ? 6234 : 6235;
      if (n == 3 && g == 3) {
        if (w == 2) return 6236;
        if (w == 1) return 6238;
        if (w == 0) return 6240;
      }
      if (n == 4 && g == 3) return w == 0 ? 6241 : w == 1 ? 6239 : 6237;
      if (n == 4 && g == 4) return w != 0 ? 6242 : 6245;
      break;
    case 5:
      if (g == 1) return 6231;
      if (g >= 2 && g <= 4) return 6232;
      if (g == 5) return 6233;
      break;
    default: break;
  }
  // The two rows after the map; the map has taken every game they name.
  if (n == 4 && g == 4 && w == 2) return 6243;
  if (n == 4 && g == 4 && w == 1) return 6244;
  return -1;
}

i32 Comment_PickHomePlayerIntroClip() {
  // One place for each slot the loop can visit plus one for the designated hitter, so consider
  // cannot write past the end.
  i32 candidates[COMMENT_SIDE_SLOTS + 1];
  i32 count = 0;
  const SpokenNameRecord* names = Comment_GetHomeNameClips();
  const auto consider = [&](const SpokenNameRecord& record) {
    const i32 clip = Comment_GetNameClip(&record, kNameUseIntro);
    // The plain introduction does not count as a candidate. If nobody has another clip the result
    // is -1 and the opening turns to the context line.
    if (clip >= 0 && clip != kPlainIntroClip) candidates[count++] = clip;
  };
  if (HomeTeam) {
    for (i32 i = 0; i < HomeTeam->playerCount && i < COMMENT_SIDE_SLOTS; ++i) {
      const Player* p = HomeTeam->players[i];
      if (p && p->fieldSlot >= 0 && p->index >= 0 && p->index < COMMENT_SIDE_SLOTS) consider(names[p->index]);
    }
  }
  if (SettingsWord(GAMESETTINGS_WORD_DH)) consider(names[kDesignatedHitterSlot]);
  return count == 0 ? -1 : candidates[Lib_Rand() % count];
}

i32 CommentSel_GameContextLine(u8 occasion) {
  const bool playoff = occasion >= 1 && occasion <= 6;
  const i32 visiting = VisitingTeamNumber(), home = HomeTeamNumber();
  const u8* record = Franchise_GetSeasonRecord();
  // Without a season record today is null and games stays 0, so the streak, form, series, date and
  // last-meeting topics cannot enter the list.
  const u8* today = record ? Franchise_GetCurrentDate() : nullptr;
  i32 games = 0, game = 0;
  bool afterReference = false;
  if (record) {
    games = Schedule_GetSeriesInfo(visiting, home, today, &game);
    afterReference = OnOrAfterReference(record, today);
  }
  const u8* homeRecord = TeamDB_GetTeam(home);
  const u8* visitingRecord = TeamDB_GetTeam(visiting);
  const i32 streak = homeRecord ? TeamDB_GetStreak(homeRecord) : 0;
  const i32 lastTen = homeRecord ? TeamDB_CountRecentWins(homeRecord, 10) : 0;
  const i32 lastGames = homeRecord && game > 0 ? TeamDB_CountRecentWins(homeRecord, game) : 0;

  // add does not check bounds. It is written out 13 times below, rivals counted three times, and
  // no loop repeats it, so 16 places hold even the fullest list.
  i32 topics[16];
  i32 count = 0;
  const auto add = [&](i32 topic) { topics[count++] = topic; };
  if (record && !afterReference && streak != 0) {
    add(TOPIC_STREAK);
    add(TOPIC_FORM);
  }
  if (games >= 2 && !afterReference) add(TOPIC_SERIES);
  // Both league bytes must match and both team numbers must fall on the same side of 16. The
  // leagues topic needs exactly one team with 'N' in the first byte, so the two topics are never
  // in the list together.
  if (!playoff && homeRecord && visitingRecord && homeRecord[TR_LEAGUE] == visitingRecord[TR_LEAGUE] &&
      homeRecord[TR_LEAGUE + 1] == visitingRecord[TR_LEAGUE + 1] && (home < 16) == (visiting < 16))
    add(TOPIC_DIVISION);
  i32 rivalLine = -1;
  for (const RivalPair& pair : kRivalPairs) {
    if (record && (pair.a >= kSeasonRivalTeams || pair.b >= kSeasonRivalTeams)) continue;
    if (ArePair(pair.a, pair.b, visiting, home)) {
      rivalLine = pair.line;
      break;
    }
  }
  if (rivalLine >= 0) {
    // Three entries make rivals three times as likely as a topic added once: with the date as the
    // only other topic, the chance is 3 in 4.
    add(TOPIC_RIVALS);
    add(TOPIC_RIVALS);
    add(TOPIC_RIVALS);
  }
  if (!playoff && homeRecord && visitingRecord && (homeRecord[TR_LEAGUE] == 'N') != (visitingRecord[TR_LEAGUE] == 'N'))
    add(TOPIC_LEAGUES);
  const i32 dateLine = SpecialDateLine(today);
  if (!playoff && dateLine >= 0) add(TOPIC_DATE);
  if (!playoff && record && Schedule_FindPreviousMeeting(visiting, home, today)) add(TOPIC_LAST_MEETING);
  const i32 ballpark = PregameWord(PREGAME_OFFSET_BALLPARK);
  const i32 park3 = FindBallparkLine(kBallparkLines3, ballpark);
  const i32 park4 = FindBallparkLine(kBallparkLines4, ballpark);
  const i32 park18 = FindBallparkLine(kBallparkLines18, ballpark);
  if (park3 >= 0) add(TOPIC_BALLPARK3);
  if (park4 >= 0) add(TOPIC_BALLPARK4);
  if (park18 >= 0) add(TOPIC_BALLPARK18);
  if (count == 0) return -1;

  switch (topics[Lib_Rand() % count]) {
    case TOPIC_DIVISION: return kDivisionLine;
    case TOPIC_RIVALS: return rivalLine;
    case TOPIC_STREAK:
      if (streak < 0) return kLosingStreakLine + (-streak < 7 ? -streak : 7);
      return streak == 0 ? 0 : kWinningStreakLine + (streak < 13 ? streak : 13);
    // Form enters the list without a look at the win count, so 0 or 10 wins give -1 here and the
    // opening plays a filler clip instead.
    case TOPIC_FORM: return lastTen >= 1 && lastTen <= 9 ? kRecentFormLine + lastTen : -1;
    case TOPIC_SERIES: return Comment_SeriesGameLine(games, game, lastGames);
    case TOPIC_LEAGUES: return kOtherLeagueLine;
    case TOPIC_DATE: return dateLine;
    case TOPIC_BALLPARK3: return park3;
    case TOPIC_BALLPARK4: return park4;
    case TOPIC_BALLPARK18: return park18;
    case TOPIC_LAST_MEETING: return kLastMeetingLine;
    default: return -1;
  }
}

void CommentSel_GameOpening() {
  // Without a season record or an unfinished series the occasion is 0, which leaves only the
  // all-star clips and lets the non-playoff topics in.
  const i32 occasion = Franchise_GetSeasonRecord() || OpenSeries() ? Comment_GetGameOccasion() : 0;
  const i32 visiting = VisitingTeamNumber(), home = HomeTeamNumber();

  const i32 set = Lib_Rand() % 3;
  const i32 ballpark = SettingsWord(GAMESETTINGS_WORD_BALLPARK);
  if (ballpark >= 0 && ballpark < kBallparksNamed) Comment_PlayClip(kBallparkSets[set] + ballpark, kOpeningCategory, 0.0f);

  const i32 occasionClip = OccasionClip(occasion);
  if (occasionClip >= 0) Comment_PlayClip(occasionClip, kOpeningCategory, 0.0f);

  const bool night = SettingsWord(GAMESETTINGS_WORD_CONDITIONS) == 1;
  Comment_PlayClip((night ? kNightVisitorClip : kDayVisitorClip) + visiting, kOpeningCategory, 0.0f);
  Comment_PlayClip(visiting == home ? kSameTeamClip : kHomeClip + home, kOpeningCategory, 0.0f);

  Comment_PlayClip(kWelcomeClip + Lib_Rand() % 5, kOpeningCategory, 0.0f);
  if (home >= 0 && home < kHomeTeamClips) Comment_PlayClip(kHomeTeamClip + home, kOpeningCategory, 0.0f);

  const i32 special = SpecialTeamsLine(visiting, home);
  if (special >= 0) {
    PlayComment(special, kOpeningCategory);
  } else {
    const i32 r = Lib_Rand();
    i32 clip = Comment_IsStartingSeason() ? Comment_PickHomePlayerIntroClip() : -1;
    // A season keeps the introduction when r is below its threshold, an exhibition when r is at or
    // above its own. A clip dropped here becomes -1 and so takes the same way to the context line
    // as no clip at all.
    if (clip >= 0 && !(Franchise_GetSeasonRecord() ? r < kSeasonIntroChance : r >= kExhibitionIntroChance)) clip = -1;
    if (clip >= 0) {
      Comment_PlayClip(clip, kOpeningCategory, 0.0f);
    } else {
      const i32 id = CommentSel_GameContextLine(static_cast<u8>(occasion));
      if (id >= 0) {
        PlayComment(id, kOpeningCategory);
      } else {
        Comment_PlayClip(kNoContextClip + Lib_Rand() % 3, kOpeningCategory, 0.0f);
      }
    }
  }
  PlayComment(kClosingLine, kOpeningCategory);
}

// The half-inning change has no line of its own: the inning scenes speak.
void CommentSel_HalfInningChange() {}

// Appends to both lists without removing repeats: 6313 is in its table twice, and 3536 comes both
// from kFinalClip with no games played and from kFinalGameClips. A caller that needs unique ids
// must drop the repeats itself.
void Comment_ListOpeningIds(std::vector<i32>* lines, std::vector<i32>* clips) {
  lines->push_back(kClosingLine);
  for (const i32 line : {6894, 6895, 6896, kDivisionLine, kOtherLeagueLine, kLastMeetingLine}) lines->push_back(line);
  for (i32 s = 1; s <= 13; ++s) lines->push_back(kWinningStreakLine + s);
  for (i32 s = 1; s <= 7; ++s) lines->push_back(kLosingStreakLine + s);
  for (i32 w = 1; w <= 9; ++w) lines->push_back(kRecentFormLine + w);
  // Tries each game and win count of series from two to five games and lets the speaking function
  // itself decide, so the ids of its map need no second copy here.
  for (i32 n = 2; n <= 5; ++n)
    for (i32 g = 1; g <= n; ++g)
      for (i32 w = 0; w <= g; ++w)
        if (Comment_SeriesGameLine(n, g, w) >= 0) lines->push_back(Comment_SeriesGameLine(n, g, w));
  for (const RivalPair& pair : kRivalPairs) lines->push_back(pair.line);
  for (const SpecialDate& date : kSpecialDates) lines->push_back(date.line);
  for (const BallparkLine& e : kBallparkLines18) lines->push_back(e.line);
  for (const BallparkLine& e : kBallparkLines4) lines->push_back(e.line);
  for (const BallparkLine& e : kBallparkLines3) lines->push_back(e.line);
  for (i32 b = 0; b < kBallparksNamed; ++b)
    for (const i32 set : kBallparkSets) clips->push_back(set + b);
  // A series lasts at most seven games.
  for (i32 played = 0; played < 7; ++played) {
    clips->push_back(kEarlyRoundClip + played);
    clips->push_back(kMiddleRoundClip + played);
    clips->push_back(kFinalClip + played);
  }
  for (const i32 clip : kFinalGameClips) clips->push_back(clip);
  for (i32 k = 0; k < 3; ++k) clips->push_back(kAllStarClip + k);
  clips->push_back(kOpeningDayClip);
  clips->push_back(kSameTeamClip);
  for (i32 team = 0; team <= 42; ++team) {
    clips->push_back(kDayVisitorClip + team);
    clips->push_back(kNightVisitorClip + team);
    clips->push_back(kHomeClip + team);
  }
  for (i32 team = 0; team < kHomeTeamClips; ++team) clips->push_back(kHomeTeamClip + team);
  for (i32 k = 0; k < 5; ++k) clips->push_back(kWelcomeClip + k);
  for (i32 k = 0; k < 3; ++k) clips->push_back(kNoContextClip + k);
}
