// The end of the game: the result (by the game's occasion and, in a
// playoff series, by the standing), the player of the game and his name
// line, day or night, the innings, the winner and the final score, a
// closing clip and the ballpark's sign-off, whose end ends the end-of-game
// scene. Every part is queued behind the one before it.
#include "commentary/game_over.h"

#include "base/rand.h"
#include "commentary/comment_files.h"
#include "commentary/lineup_lines.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud_panels.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "platform/sys.h"
#include "season/series.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"

namespace {

// Queues the whole closing commentary in one call, CommentSel_GameOver, so the order of its steps
// is the order in which the parts are spoken. The result comes from the series standing or from
// the score and pitching, and the player of the game is named by his own clip or, failing that, by
// the first fitting row of a rule table. The last clip is then tied to a listener that ends the
// scene. Two flags shared with Comment_CheckLastClipOfGame record that this clip is awaited and
// whether its listener got onto the list, so a later update can end the scene itself if the clip
// never reports back.
constexpr CommentCategory kCategory = 25;
constexpr i32 kTeamLineBase = 6974;  // + the winner, teams 0-39
constexpr i32 kTeamLines = 40;
// Clip numbers are base plus runs: 5 runs give 3666.
constexpr i32 kLeaderClip = 3661;    // + the winner's runs
constexpr i32 kTrailerClip = 3765;   // + the loser's runs
// 3661 + 103 is 3764, the last number before the trailer clips begin at 3765, so a higher score
// would run into the wrong set.
constexpr i32 kScoreClipRuns = 103;  // the clips' last number
constexpr i32 kSignOffClip = 11576;  // + 2 x the ballpark
constexpr f32 kLastClipNet = 1.0f;   // s of silence

// The last clip of the game is awaited; listed: its listener was taken.
bool sLastClipAwaited = false;
// Kept apart from the awaited flag because a listener refused by the list must not be looked for
// there later.
bool sLastClipListed = false;

// Both ends are inclusive. The bounds are signed bytes, so kAny covers every value LineByte can
// return.
struct R8 {
  i8 low, high;
};
constexpr R8 kAny = {-128, 127};
constexpr R8 Is(i8 n) { return {n, n}; }
constexpr R8 From(i8 n) { return {n, 127}; }
bool In(R8 r, i32 v) { return Comment_RangesOverlap(r.low, r.high, v, v); }

// Inning bits of Comment_InningHalfBit(inning, 0): innings 0-9, 10 on.
constexpr u32 kUpTo9 = 0x000FFFFF, kFrom10 = 0xFFF00000, kAnyInning = 0xFFFFFFFF;
// Bits 0 to 16 without bit 9 (0x200). Rows using it still cover 0x80 and 0x800, but an occasion of
// 0x200 alone reaches just the rows that name it.
constexpr u32 kMost = 0x1FDFF;

// Every field must fit at once: masks by a shared bit, ranges by containing the value. byte61 and
// byte92 are read from the player's stat line at those offsets.
struct PitcherRule {
  u32 occasions;
  u8 gem, role;
  R8 hits, innings, runs, byte61, byte92;
  u32 inning;
  i32 id;
};
// The first fitting row wins, so narrow rows stand above wide ones: gem 64 with one hit gives
// 6395, and the row below takes any other hit count. The last row catches what remains for role 1.
// Role bits in 30 are split by innings, 5 and up, 3 to 4, and 2 or fewer. With occasion 0x200
// alone those roles match nothing.
constexpr PitcherRule kPitcherRules[] = {
    {kMost, 8, 1, kAny, kAny, kAny, kAny, kAny, kUpTo9, 6393},
    {kMost, 2, 1, kAny, kAny, kAny, kAny, kAny, kUpTo9, 6394},
    {kMost, 64, 1, Is(1), kAny, kAny, kAny, kAny, kUpTo9, 6395},
    {kMost, 64, 1, kAny, kAny, kAny, kAny, kAny, kUpTo9, 6396},
    {kMost, 127, 1, kAny, From(9), kAny, kAny, kAny, kFrom10, 6404},
    {kMost, 32, 1, kAny, kAny, Is(1), kAny, kAny, kAnyInning, 6402},
    {kMost, 32, 1, kAny, kAny, Is(2), kAny, kAny, kAnyInning, 6403},
    {kMost, 127, 1, kAny, kAny, kAny, kAny, From(10), kAnyInning, 6400},
    {kMost, 1, 1, kAny, kAny, kAny, Is(0), kAny, kUpTo9, 6397},
    {kMost, 1, 1, kAny, kAny, kAny, Is(1), kAny, kAnyInning, 6398},
    {kMost, 1, 1, kAny, kAny, kAny, Is(2), kAny, kAnyInning, 6399},
    {0x80, 127, 1, kAny, kAny, kAny, kAny, kAny, kAnyInning, 6386},
    {0x800, 127, 1, kAny, kAny, kAny, kAny, kAny, kAnyInning, 6387},
    {0x200, 127, 1, kAny, kAny, kAny, kAny, kAny, kAnyInning, 6388},
    {kMost, 127, 30, kAny, From(5), kAny, kAny, kAny, kAnyInning, 6390},
    {kMost, 127, 30, kAny, {3, 4}, kAny, kAny, kAny, kAnyInning, 6391},
    {kMost, 127, 30, kAny, {-128, 2}, kAny, kAny, kAny, kAnyInning, 6392},
    {kMost, 127, 1, kAny, kAny, kAny, kAny, kAny, kAnyInning, 6389},
};
static_assert(sizeof kPitcherRules / sizeof kPitcherRules[0] == 18);

// hitKinds goes through Comment_MaskMatches, while the other masks need a plain shared bit. A
// plain AND could never accept the 0x0 found in most rows.
struct BatterRule {
  u32 occasions;
  u8 hitKinds, homeRuns, hits, rbi;
  u16 order;
  R8 teamRuns;
  i32 id;
};
// Order carries the priority here too. A batter with home-run bit 0x2 and hits bit 0x10 meets 6365
// before the row for hits alone, 6359. The occasion rows lead this table, whereas in the pitcher
// table they follow the gem rows. The closing rows go by team runs, 9 and up, 4 to 8, and 1 to 3,
// so a team without runs can end with no match.
constexpr BatterRule kBatterRules[] = {
    {0x80, 0x0, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6386},   {0x800, 0x0, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6387},
    {0x200, 0x0, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6388},  {kMost, 0x1F, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6377},
    {kMost, 0x0, 0x40, 0xFF, 0xFF, 0x1FF, kAny, 6371},  {kMost, 0x0, 0x20, 0xFF, 0xFF, 0x1FF, kAny, 6370},
    {kMost, 0x0, 0x10, 0xFF, 0xFF, 0x1FF, kAny, 6369},  {kMost, 0x0, 0x8, 0xFF, 0xFF, 0x1FF, kAny, 6368},
    {kMost, 0x0, 0x4, 0xFF, 0xFF, 0x1FF, kAny, 6367},   {kMost, 0x0, 0x7F, 0xC0, 0xFF, 0x1FF, kAny, 6361},
    {kMost, 0x0, 0x2, 0xE0, 0xFF, 0x1FF, kAny, 6366},   {kMost, 0xF, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6378},
    {kMost, 0x17, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6379}, {kMost, 0x1B, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6380},
    {kMost, 0x1D, 0x7F, 0xFF, 0xFF, 0x1FF, kAny, 6381}, {kMost, 0x0, 0x7F, 0x20, 0xFF, 0x1FF, kAny, 6360},
    {kMost, 0x0, 0x2, 0x10, 0xFF, 0x1FF, kAny, 6365},   {kMost, 0x0, 0x7F, 0x10, 0xFF, 0x1FF, kAny, 6359},
    {kMost, 0x0, 0x2, 0x8, 0xFF, 0x1FF, kAny, 6364},    {kMost, 0x0, 0x7F, 0xFF, 0x80, 0x1FF, kAny, 6376},
    {kMost, 0x0, 0x7F, 0x8, 0xFF, 0x1FF, kAny, 6358},   {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x1, kAny, 6350},
    {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x40, kAny, 6353},   {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x80, kAny, 6354},
    {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x100, kAny, 6355},  {kMost, 0x0, 0x2, 0x4, 0xFF, 0x1FF, kAny, 6363},
    {kMost, 0x0, 0x7F, 0xFF, 0x40, 0x1FF, kAny, 6375},  {kMost, 0x0, 0x7F, 0xFF, 0x20, 0x1FF, kAny, 6374},
    {kMost, 0x0, 0x7F, 0xFF, 0x10, 0x1FF, kAny, 6373},  {kMost, 0x0, 0x7F, 0xFF, 0x8, 0x1FF, kAny, 6372},
    {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x1FF, From(9), 6349}, {kMost, 0x0, 0x7F, 0x4, 0xFF, 0x1FF, kAny, 6357},
    {kMost, 0x0, 0x2, 0x2, 0xFF, 0x1FF, kAny, 6362},    {kMost, 0x0, 0x7F, 0x2, 0xFF, 0x1FF, kAny, 6356},
    {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x4, kAny, 6351},    {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x8, kAny, 6352},
    {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x1FF, {4, 8}, 6348}, {kMost, 0x0, 0x7F, 0xFF, 0xFF, 0x1FF, {1, 3}, 6347},
};
static_assert(sizeof kBatterRules / sizeof kBatterRules[0] == 38);

// Reads a little-endian 32-bit word at a byte offset. Without settings the answer is 0, which
// callers cannot tell from a stored 0.
i32 PregameWord(u32 at) {
  const u8* p = Pregame_GetSettings();
  return p ? static_cast<i32>(ReadLE32(p + at)) : 0;
}

// The byte is read as signed, so a stored 200 comes back as -56. A null line reads as 0.
i32 LineByte(const GamePlayerLine* line, u32 at) { return line ? static_cast<i8>(line->b[at]) : 0; }

GameTeam* TeamOfSide(i32 side) { return side == 1 ? HomeTeam : VisitorTeam; }

// The record's own side picks the team to search; a null record or a side without a team gives
// null.
Player* FindPlayer(const PlayerRecord* record) {
  if (!record) return nullptr;
  GameTeam* team = TeamOfSide(PR_GetI8(record, PR_GAME_SIDE) != 0 ? 1 : 0);
  return team ? Team_FindPlayerByRoster(team, record) : nullptr;
}

// The runs a side scored in innings 1 to `last`.
i32 RunsThrough(i32 side, i32 last) {
  // A last inning below 1 skips the loop and gives 0, which is what a game in its first inning
  // needs.
  i32 runs = 0;
  for (i32 inning = 1; inning <= last; ++inning) runs += Comment_InningRunsRange(inning, side);
  return runs;
}

i32 SeriesResultClip(i32 occasion, const PlayoffSeries* series, i32 winner) {
  const i32 length = series->word[PLAYOFF_SERIES_WORD_LENGTH];
  const i32 played = series->word[PLAYOFF_SERIES_WORD_PLAYED];
  // These two occasions depend only on whether the series is a single game; the standing is not
  // consulted.
  if (occasion == 2 || occasion == 4) {
    if (length == 1) return occasion == 2 ? 11799 : 11801;
    return occasion == 2 ? 11819 : 11821;
  }
  // The wins that take the series: 2 of 3, 3 of 5 or 4 of 7. Any other length gives 0, skips the
  // deciding-win test and ends at -1.
  const i32 needed = length == 3 ? 2 : length == 5 ? 3 : length == 7 ? 4 : 0;
  const i32 side = Playoffs_GetSeriesTeam(series, 0) == winner ? 0 : 1;
  // The one added is the game just finished, which the stored wins do not yet hold. In the same
  // way, played counts the games before this one.
  const i32 w = Playoffs_CountSeriesWins(series, side) + 1;
  // Must come before the switch, whose cases assume the series is still open.
  if (needed > 0 && w >= needed) return occasion == 1 ? 11819 : occasion == 3 ? 11821 : 11824;
  // For length 3, played 0 leaves the winner 1-0 ahead. Played 1 can only mean 1-1 here, since 2-0
  // has already returned.
  switch (length) {
    case 3:
      if (played == 0) return 11811;
      if (played == 1) return 11817;
      return -1;
    case 5:
      switch (played) {
        case 0: return 11803;
        // One win after two games is 1-1; otherwise the winner leads 2-0.
        case 1: return w == 1 ? 11815 : 11811;
        // Two wins after three games is a 2-1 lead; otherwise the winner still trails 1-2.
        case 2: return w == 2 ? 11811 : 11813;
        case 3: return 11817;
        default: return -1;
      }
    case 7:
      switch (played) {
        case 0: return 11803;
        case 1: return w == 1 ? 11815 : 11807;
        // After three games w = 2 is 2-1, w = 3 is 3-0, and what is left is 1-2.
        case 2: return w == 2 ? 11805 : w == 3 ? 11811 : 11809;
        // After four games w = 3 is 3-1, w = 2 is level at 2-2, and what is left is 1-3.
        case 3: return w == 3 ? 11811 : w == 2 ? 11815 : 11813;
        case 4: return w == 3 ? 11811 : 11813;
        case 5: return 11817;
        default: return -1;
      }
    default: return -1;
  }
}

// The result line of an ordinary game (and every occasion without one of
// its own), played with the winner's name or the winning pitcher's.
void OrdinaryResult(bool homeWon, i32 winnerRuns, i32 loserRuns, i32 nameClip) {
  const i32 visitors = GStats_GetTeamRuns(0), home = GStats_GetTeamRuns(1);
  const i32 inning = gGame.inning;
  auto say = [&](i32 id, i32 clip) { PlayCommentMacro(id, clip, kCategory); };
  // Tests run from special to general and the first hit returns. This one catches visitors who
  // were not ahead before the current inning: level at 3-3 after eight and winning in the ninth
  // gives 7090.
  if (!homeWon && RunsThrough(0, inning - 1) - RunsThrough(1, inning - 1) <= 0) return say(7090, nameClip);
  if (visitors == 1 && home == 0) return say(7094, nameClip);
  if (visitors == 2 && home == 0) return say(7096, nameClip);
  if (visitors == 3 && home <= 2) return say(7098, nameClip);
  if (visitors == 2 && home == 1) return say(7100, nameClip);
  GameStatsTeam* block = GStats_GetTeamBlock(homeWon ? 1 : 0);
  // Handle 0 means no pitcher, so it must not count as a match between two empty handles.
  const bool samePitcher = block->currentPitcher != 0 && block->currentPitcher == block->starter;
  const GamePlayerLine* pitcher = GStats_ResolveLine(block->currentPitcher);
  if (inning >= 6 && samePitcher) {
    const i32 hits = LineByte(pitcher, GPL_HITS_ALLOWED), runs = LineByte(pitcher, GPL_RUNS_ALLOWED);
    if (hits == 0) {
      // This line names the pitcher himself, so his name clip replaces the winner's name used by
      // the other results.
      const Player* player = FindPlayer(pitcher ? GStats_GetLinePlayer(pitcher) : nullptr);
      const i32 clip = Comment_GetPlayerNameClip(player, 1);
      return say(runs == 0 && LineByte(pitcher, 58) == 0 ? 7102 : 7104, clip);
    }
  }
  InningLine game{};
  GStats_SumInningLines(&game, block, 0);
  if (inning >= 6 && !samePitcher && game.c[IL_HITS] == 0) return say(7106, nameClip);
  if (inning >= 6 && samePitcher && LineByte(pitcher, GPL_RUNS_ALLOWED) == 0) return say(7108, nameClip);
  const i32 margin = winnerRuns - loserRuns;
  // Margins group as up to 1, 2 to 3, 4 to 5, and 6 or more. A 6-2 home win with no earlier match
  // has margin 4 and gets 7116.
  if (homeWon) return say(margin <= 1 ? 7112 : margin <= 3 ? 7114 : margin <= 5 ? 7116 : 7118, nameClip);
  say(margin <= 1 ? 7120 : margin <= 3 ? 7122 : margin <= 5 ? 7124 : 7126, nameClip);
}

// The player of the game: one clip on how he won it, then his name.
void PlayerOfTheGame(i32 winnerRuns, i32 loserRuns) {
  PlayerRecord* record = HUD_GetPlayerOfTheGame();
  if (!record) return;
  const i32 side = PR_GetI8(record, PR_GAME_SIDE) != 0 ? 1 : 0;
  const GamePlayerLine* line = GStats_FindPlayerLine(side, record);
  Player* player = FindPlayer(record);
  const i32 name = Comment_GetPlayerNameClip(player, 4);
  i32 clip;
  // Position 1 marks a pitcher, as in CommentSel_PlayerOfTheGameName. For everyone else, a
  // recorded entry inning above 0 means a substitute and outranks the split at six winning runs.
  if (PR_GetI8(record, PR_POSITION) != 1) {
    const bool substitute = line && ReadLE16(line->b + GPL_INNING_ENTERED) > 0;
    clip = substitute ? 11490 : winnerRuns < 6 ? 11483 : 11487;
  } else if (PR_GetChar(record, PR_STAFF_ROLE) != 'S') {
    clip = 11498;
  } else if (loserRuns == 0) {
    // Checked before his own line, so a shutout gets 11504 even when he also allowed no hits.
    clip = 11504;
  } else if (LineByte(line, GPL_HITS_ALLOWED) == 0 && LineByte(line, GPL_RUNS_ALLOWED) == 0 && LineByte(line, 58) == 0) {
    clip = 11500;
  } else if (LineByte(line, GPL_HITS_ALLOWED) == 0) {
    clip = 11502;
  } else {
    clip = Lib_Rand() % 2 == 0 ? 11494 : 11495;
  }
  Comment_PlayClipPair(clip, name, kCategory, 0.0f);
  // Index -1 for a player who was not found makes the name step skip the clip lookup and go to the
  // rules.
  CommentSel_PlayerOfTheGameName(record, player ? player->index : -1, side);
}

}  // namespace

i32 Comment_InningRunsRange(i32 inning, i32 side) {
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  if (!block || inning < 1) return 0;
  InningLine line{};
  // An inning past the current one is cut back to the current one, so callers may ask beyond the
  // end.
  GStats_SumInningLines(&line, block, inning > gGame.inning ? gGame.inning : inning);
  return line.c[IL_RUNS];
}

i32 CommentSel_PitcherOfTheGameRules(const PlayerRecord* record, const Player* player) {
  const u32 occasion = Comment_GetOccasionMask();
  const u8 gem = Comment_PitcherGemMask(player), role = Comment_PitcherRoleMask(record);
  // Looking up the line needs the player's side as well as the record. Without them the line is
  // null and its numbers below all read as 0.
  const GamePlayerLine* line = player && player->team && record ? GStats_FindPlayerLine(player->team->side, record) : nullptr;
  const i32 hits = LineByte(line, GPL_HITS_ALLOWED), innings = LineByte(line, GPL_INNINGS);
  const i32 runs = LineByte(line, GPL_RUNS_ALLOWED), b61 = LineByte(line, 61), b92 = LineByte(line, 92);
  const u32 inning = Comment_InningHalfBit(gGame.inning, 0);
  for (const PitcherRule& r : kPitcherRules) {
    if ((r.occasions & occasion) && (r.gem & gem) && (r.role & role) && In(r.hits, hits) && In(r.innings, innings) &&
        In(r.runs, runs) && In(r.byte61, b61) && In(r.byte92, b92) && (r.inning & inning))
      return r.id;
  }
  return -1;
}

i32 CommentSel_BatterOfTheGameRules(const Player* player) {
  const u32 occasion = Comment_GetOccasionMask();
  const u8 kinds = Comment_PlayerHitKindsMask(player), homeRuns = Comment_PlayerHomeRunsMask(player);
  const u8 hits = Comment_PlayerHitsMask(player), rbi = Comment_PlayerRbiMask(player);
  const u32 order = Comment_BattingOrderMask(player);
  const i32 teamRuns = player && player->team ? GStats_GetTeamRuns(player->team->side) : 0;
  for (const BatterRule& r : kBatterRules) {
    // Team runs are clamped to the signed-byte range of the bounds, so a total above 127 still
    // falls within From(9).
    if ((r.occasions & occasion) && Comment_MaskMatches(r.hitKinds, kinds) && (r.homeRuns & homeRuns) &&
        (r.hits & hits) && (r.rbi & rbi) && (r.order & order) && In(r.teamRuns, Comment_Clamp(teamRuns, -128, 127)))
      return r.id;
  }
  return -1;
}

void CommentSel_PlayerOfTheGameName(PlayerRecord* record, i32 index, i32 home) {
  Player* player = FindPlayer(record);
  SpokenNameRecord* names = home ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips();
  // The index is checked against the side's slots before the array is touched; a bad index or no
  // array gives -1.
  const i16 clip = names && index >= 0 && index < COMMENT_SIDE_SLOTS ? Comment_GetNameClip(&names[index], 12) : -1;
  if (clip >= 0 && !Comment_UseGenericName(player)) {
    Comment_PlayClip(clip, kCategory, 0.0f);
    return;
  }
  // A null record is sent to the batter rules.
  const i32 id = record && PR_GetI8(record, PR_POSITION) == 1 ? CommentSel_PitcherOfTheGameRules(record, player)
                                                               : CommentSel_BatterOfTheGameRules(player);
  // A result of -1 means no row fitted, and no name line is spoken.
  if (id > 0) PlayComment(id, kCategory);
}

void CommentSel_GameOver() {
  // 1. The occasion: a series game counts while the series goes on.
  PlayoffSeries* series = Playoffs_GetCurrentSeries();
  // Once played equals length the series no longer counts; the occasion becomes 0 and the ordinary
  // result is used.
  const bool seriesOn = series && series->word[PLAYOFF_SERIES_WORD_PLAYED] != series->word[PLAYOFF_SERIES_WORD_LENGTH];
  const i32 occasion = seriesOn ? Comment_GetGameOccasion() : 0;
  // 2. The winner (a tie counts for the visitors).
  const i32 visitorsRuns = GStats_GetTeamRuns(0), homeRuns = GStats_GetTeamRuns(1);
  const bool homeWon = homeRuns > visitorsRuns;
  const i32 winner = PregameWord(homeWon ? PREGAME_OFFSET_HOME_TEAM : PREGAME_OFFSET_AWAY_TEAM);
  const i32 winnerRuns = homeWon ? homeRuns : visitorsRuns, loserRuns = homeWon ? visitorsRuns : homeRuns;
  // Picked once, so whichever result line is chosen receives the same clip.
  const i32 nameClip = Comment_PickOfPair(winner);
  // 3. The result.
  if (occasion == 1 || occasion == 3 || occasion == 5 || occasion == 2 || occasion == 4) {
    // A standing with no clip gives -1. The result is then left out and the remaining parts still
    // follow.
    const i32 clip = series ? SeriesResultClip(occasion, series, winner) : -1;
    if (clip >= 0) Comment_PlayClipPair(clip, nameClip, kCategory, 0.0f);
  } else if (occasion == 6) {
    PlayCommentMacro(7200, nameClip, kCategory);
  } else {
    OrdinaryResult(homeWon, winnerRuns, loserRuns, nameClip);
  }
  // 4, 5. The player of the game and his name.
  PlayerOfTheGame(winnerRuns, loserRuns);
  // 6. Day or night.
  const i32 night = PregameWord(PREGAME_OFFSET_CONDITIONS);
  if (night == 0 || night == 1) {
    PlayComment(6962, kCategory);
  } else {
    Comment_PlayClip(11515, kCategory, 0.0f);
  }
  // 7. The innings.
  const i32 inning = gGame.inning;
  // Nine innings or fewer share 6963, innings 10 to 18 have one line each (12 gives 6966), and 19
  // or more share 6973.
  PlayComment(inning <= 9 ? 6963 : inning <= 18 ? 6963 + inning - 9 : 6973, kCategory);
  // 8. The winner's team.
  if (winner >= 0 && winner < kTeamLines) PlayComment(kTeamLineBase + winner, kCategory);
  // 9. The score, while the clips have its numbers.
  if (winnerRuns <= kScoreClipRuns && loserRuns >= 0)
    Comment_PlayClipPair(kTrailerClip + loserRuns, kLeaderClip + winnerRuns, kCategory, 0.0f);
  // 10, 11. A closing clip and the ballpark's sign-off.
  Comment_PlayClip(Lib_Rand() % 2 == 0 ? 11573 : 11574, kCategory, 0.0f);
  const i32 park = gGame.settings ? static_cast<i32>(gGame.settings->word[GAMESETTINGS_WORD_BALLPARK]) : 0;
  // The sign-offs are two numbers apart: ballpark 3 gives 11582.
  const i32 signOff = kSignOffClip + 2 * park;
  Comment_PlayClip(signOff, kCategory, 0.0f);
  // 12. The sign-off's end ends the end-of-game scene (a silent commentary
  // leaves the scene its own length).
  if (!Comment_IsDataLoaded()) return;
  LastAudioOfGameClipListener* last = LastAudioOfGameClipListener_Instance();
  // Set before the listener joins the list, so it already knows which clip to wait for.
  last->clip = signOff;
  sLastClipListed = Audio_AddListener(Audio_GetListenerList(), last) != 0;
  // Set even when the list refused the listener, because that is one of the cases the silence
  // check must finish.
  sLastClipAwaited = true;
}

void Comment_CheckLastClipOfGame(f32 silence) {
  if (!sLastClipAwaited) return;
  AudioListenerList* list = Audio_GetListenerList();
  LastAudioOfGameClipListener* last = LastAudioOfGameClipListener_Instance();
  // Being gone from the list means finished only if the listener was once on it; a refused one
  // would otherwise look finished at once.
  if (sLastClipListed && !Audio_HasListener(list, last)) {
    sLastClipAwaited = false;  // it heard its clip end (or the list was cleared)
    return;
  }
  // Both conditions are needed: a pause between queued parts can also be silent, and the scene
  // must not end there.
  if (silence < kLastClipNet || Comment_GetQueueCount() != 0) return;
  // Cleared before the callback, so a later update cannot end the scene a second time.
  sLastClipAwaited = false;
  // Taken off the list before being called directly, so a late clip end cannot reach it through
  // the list as well.
  if (sLastClipListed) Audio_RemoveListener(list, last);
  last->onClipPlayed();
}

void Comment_ForgetLastClipOfGame() { sLastClipAwaited = sLastClipListed = false; }
