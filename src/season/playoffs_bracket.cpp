// The bracket screens' fields and navigation, and the series schedule's
// series line and pitcher lines.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "frontend/shell_chain.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/info_local.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/playoffs_menus.h"

namespace {

// The bracket's team and score fields: both kinds share the series and
// side of their two-digit suffix.
struct BracketField {
  u16 team;
  u16 score;
  // Index into a heap of series: series k is fed by series 2k+1 and 2k+2, and series 0 is the
  // final.
  i32 series;
  i32 side;
};
// The first digit of a suffix is not the series. Suffixes 00-03 hold series 3 and 4, 10-11 series
// 1, 20-21 the final, 30-31 series 2 and 40-43 series 5 and 6. The side is the low bit of the
// second digit.
constexpr BracketField kBracketFields[] = {
    {SYM_Team00_field, SYM_BracketScore00_Field, 3, 0},
    {SYM_Team01_field, SYM_BracketScore01_Field, 3, 1},
    {SYM_Team02_field, SYM_BracketScore02_Field, 4, 0},
    {SYM_Team03_field, SYM_BracketScore03_Field, 4, 1},
    {SYM_Team10_field, SYM_BracketScore10_Field, 1, 0},
    {SYM_Team11_field, SYM_BracketScore11_Field, 1, 1},
    {SYM_Team20_field, SYM_BracketScore20_Field, 0, 0},
    {SYM_Team21_field, SYM_BracketScore21_Field, 0, 1},
    {SYM_Team30_field, SYM_BracketScore30_Field, 2, 0},
    {SYM_Team31_field, SYM_BracketScore31_Field, 2, 1},
    {SYM_Team40_field, SYM_BracketScore40_Field, 5, 0},
    {SYM_Team41_field, SYM_BracketScore41_Field, 5, 1},
    {SYM_Team42_field, SYM_BracketScore42_Field, 6, 0},
    {SYM_Team43_field, SYM_BracketScore43_Field, 6, 1},
};
// Seven series with two sides each make 14 rows.
static_assert(sizeof kBracketFields / sizeof kBracketFields[0] == 14);

// The tier boxes of series 0-6.
constexpr u16 kTierBoxes[PLAYOFFS_MAX_SERIES] = {
    SYM_Tier1_Selected,  SYM_Tier2A_Selected, SYM_Tier2B_Selected, SYM_Tier3A_Selected,
    SYM_Tier3B_Selected, SYM_Tier3C_Selected, SYM_Tier3D_Selected,
};

constexpr i32 kMoveSound = 5;

// 1 after an up move on the bracket, 0 after a down move. Never saved.
i32 sLastVerticalUp = 0;

// The stored word is signed and 16 bits wide. A team outside 0-29, or one without a record, reads
// as 0, so its record prints as 0-0.
i32 TeamWord(i32 team, u32 at) {
  const u8* t = team >= 0 && team < 30 ? TeamDB_GetTeam(team) : nullptr;
  return t ? static_cast<i16>(ReadLE16(t + at)) : 0;
}

// Games a side won outright (a game with equal runs counts for neither),
// as the series line counts them.
i32 OutrightWins(const PlayoffSeries* s, i32 side) {
  i32 n = 0;
  // The loop also stops at PLAYOFF_SERIES_GAMES because the runs of both sides lie in one array: a
  // larger game index on side 0 would read side 1's runs.
  for (i32 g = 0; g < s->word[PLAYOFF_SERIES_WORD_PLAYED] && g < PLAYOFF_SERIES_GAMES; ++g)
    n += PlayoffsSeries_Runs(s, side, g) > PlayoffsSeries_Runs(s, 1 - side, g) ? 1 : 0;
  return n;
}

// The shown series' new index for a move, or the index itself.
i32 MovedSeries(i32 k, i32 direction, i32 count) {
  switch (direction) {
    // Toward the final: 3 and 4 go to 1, 5 and 6 to 2, 1 and 2 to 0. The final has no parent and
    // stays.
    case 2: return k > 0 ? (k - 1) / 2 : k;
    case -2: {
      // Children exist only where the heap has another round below.
      const i32 child = 2 * k + (sLastVerticalUp ? 1 : 2);
      // A bracket of `count` teams has count - 1 series, so count - 2 is the last index. With four
      // teams, series 1 asks for child 3 or 4, both above 2, and stays.
      return child <= count - 2 ? child : k;
    }
    // Up is one index lower within a round. Series 1 and 3 are the first of their rounds, and
    // going lower from them would land in another round.
    case 1: return k == 2 || k == 4 || k == 5 || k == 6 ? k - 1 : k;
    // The mirror of the up move: series 2 and 6 end their rounds and stay.
    case -1: return k == 1 || k == 3 || k == 4 || k == 5 ? k + 1 : k;
    default: return k;
  }
}

}  // namespace

// The index comes from the byte distance between the shown series and series 0. Without a shown
// series or a record the result is 0, the same as for the final.
i32 Playoffs_GetShownSeriesIndex() {
  const u8* shown = Playoffs_GetShownSeries();
  const PlayoffSeries* first = Playoffs_GetSeries(0);
  if (!shown || !first) return 0;
  return static_cast<i32>((shown - reinterpret_cast<const u8*>(first)) / PLAYOFFS_SERIES_SIZE);
}

void Playoffs_MoveShownSeries(i32 direction) {
  const i32 count = Playoffs_GetTeamCount();
  const i32 k = Playoffs_GetShownSeriesIndex();
  i32 next = MovedSeries(k, direction, count);
  // Up and down stay within the series the bracket has.
  if (next > count - 2) next = k;
  // A blocked move leaves before the vertical memory and the sound, so pressing against the edge
  // changes nothing.
  if (next == k) return;
  // Remembered for the next move away from the final: after going up from series 2 to 1, that move
  // takes child 3, and after a down move from 1 to 2 it takes child 6.
  if (direction == 1) sLastVerticalUp = 1;
  if (direction == -1) sLastVerticalUp = 0;
  Playoffs_SetShownSeriesIndex(next);
  Shell_PlayMenuEffect(kMoveSound);
}

// Returns 1 for a team field, 2 for a score field and 0 for a symbol that is neither. On 0 the
// outputs keep their old values, and either pointer may be null.
i32 Playoffs_BracketField(u16 field, i32* series, i32* side) {
  for (const BracketField& f : kBracketFields) {
    if (f.team != field && f.score != field) continue;
    if (series) *series = f.series;
    if (side) *side = f.side;
    return f.team == field ? 1 : 2;
  }
  return 0;
}

i32 Playoffs_TierBoxSeries(u16 box) {
  for (i32 k = 0; k < PLAYOFFS_MAX_SERIES; ++k)
    if (kTierBoxes[k] == box) return k;
  return -1;
}

// The text stays empty for a symbol outside the bracket, and for a side whose seed is still
// unknown because its feeding series is open.
void Playoffs_BracketFieldText(u16 field, char* out, i32 capacity) {
  out[0] = 0;
  i32 k = 0, side = 0;
  const i32 kind = Playoffs_BracketField(field, &k, &side);
  const PlayoffSeries* s = Playoffs_GetSeries(k);
  if (!kind || !s || PlayoffsSeries_Seed(s, side) < 0) return;
  if (kind == 1) {
    InfoText_TeamName(out, capacity, Playoffs_GetSeriesTeam(s, side));
    return;
  }
  // The score stays blank until the series has a played game, so a 0 means a side that has yet to
  // win in a started series.
  if (s->word[PLAYOFF_SERIES_WORD_PLAYED] > 0)
    std::snprintf(out, static_cast<size_t>(capacity), "%d", Playoffs_CountSeriesWins(s, side));
}

const char* Playoffs_ScheduleTitle(i32 shownSeries) {
  if (shownSeries == 0) return "World Series Schedule";
  if (shownSeries == 1 || shownSeries == 2) return "LCS Schedule";
  return "Division Series Schedule";
}

void Playoffs_SeriesLine(const PlayoffSeries* s, char* out, i32 capacity) {
  out[0] = 0;
  if (!s) return;
  const size_t cap = static_cast<size_t>(capacity);
  const i32 w0 = OutrightWins(s, 0), w1 = OutrightWins(s, 1);
  // Games are counted from 1 in the text: after three played games the line reads "Game 4 of ...".
  const i32 next = s->word[PLAYOFF_SERIES_WORD_PLAYED] + 1, length = s->word[PLAYOFF_SERIES_WORD_LENGTH];
  char name[32];
  const i32 winner = s->word[PLAYOFF_SERIES_WORD_WINNER];
  if (winner == 0 || winner == 1) {
    // The winner word only tells that the series is over. Name and score order come from the win
    // counts: with 2 and 4 wins, `top` is 1 and the line ends in "win series 4-2".
    const i32 top = w0 > w1 ? 0 : 1;
    InfoText_TeamName(name, sizeof name, Playoffs_GetSeriesTeam(s, top));
    std::snprintf(out, cap, "%s win series %d-%d", name, top ? w1 : w0, top ? w0 : w1);
  } else if (w0 + w1 > 0 && w0 != w1) {
    const i32 lead = w0 > w1 ? 0 : 1;
    InfoText_TeamName(name, sizeof name, Playoffs_GetSeriesTeam(s, lead));
    std::snprintf(out, cap, "Game %d of %d - %s lead series %d-%d", next, length, name, lead ? w1 : w0, lead ? w0 : w1);
  } else if (w0 + w1 > 0) {
    std::snprintf(out, cap, "Game %d of %d - Tied %d-%d", next, length, w0, w1);
  } else {
    std::snprintf(out, cap, "Game %d of %d", next, length);
  }
}

void Playoffs_PitcherLines(const PlayoffSeries* s, i32 side, i32 row, char* team, char* name, char* stats,
                           i32 capacity) {
  // Cleared before the first test, so an early return leaves three empty strings instead of the
  // previous row's text.
  team[0] = name[0] = stats[0] = 0;
  if (!s || row < 0 || row >= PLAYOFF_SERIES_GAMES) return;
  const i32 club = Playoffs_GetSeriesTeam(s, side);
  if (club < 0) return;
  const PlayerRecord* pitcher = nullptr;
  const char* kind = nullptr;
  if (row < s->word[PLAYOFF_SERIES_WORD_PLAYED]) {
    // The losing pitcher decides which side lost: if his player record names this club, he is
    // shown, otherwise the winning pitcher is.
    const PlayerRecord* loser = StatsDB_FindLeaguePlayerById(s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER + row]);
    if (!loser) return;  // a game without a losing pitcher shows nothing
    if (PR_GetI8(loser, PR_TEAM) == club) {
      pitcher = loser;
      kind = "Loss";
    } else {
      pitcher = StatsDB_FindLeaguePlayerById(s->word[PLAYOFF_SERIES_WORD_WIN_PITCHER + row]);
      kind = "Win";
    }
  } else {
    // A game still to come shows the first starter of the rotation, whichever row is selected.
    // `kind` stays null, which drops the "Win" or "Loss" prefix below.
    pitcher = TeamDB_GetRotationStarter(club, 0);
  }
  if (!pitcher) return;
  const size_t cap = static_cast<size_t>(capacity);
  char teamName[32];
  InfoText_TeamName(teamName, sizeof teamName, club);
  std::snprintf(team, cap, "%s (%d-%d)", teamName, TeamWord(club, TR_WINS), TeamWord(club, TR_LOSSES));
  std::snprintf(name, cap, "%.24s", PR_GetText(pitcher, PR_NAME));
  const double era = static_cast<double>(StatsDB_GetPlayerFieldFloat(pitcher, StatField::ERA));
  const i32 wins = PR_GetI8(pitcher, PR_WINS), losses = PR_GetI8(pitcher, PR_LOSSES);
  if (kind)
    std::snprintf(stats, cap, "%s (%d-%d), %2.2f ERA", kind, wins, losses, era);
  else
    std::snprintf(stats, cap, "%d-%d, %2.2f ERA", wins, losses, era);
}
