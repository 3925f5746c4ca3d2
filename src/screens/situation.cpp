// The situation game: its record, the test of a finished game and the page
// on which the player sets it up before choosing the teams.
#include "screens/situation.h"

#include <cstring>

#include "base/event.h"
#include "base/str_format.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "frontend/shell_start.h"
#include "hud/ticker.h"
#include "screens/listview.h"

namespace {

// The words lie here as plain bytes and go through ReadLE32 and WriteLE32. The bytes outlive the
// situation flag: going back from the page clears the flag alone, so a reader must test the flag
// before it believes them.
u8 sRecord[SITUATION_RECORD_SIZE];

// The word must be below SITUATION_WORD_COUNT, as nothing tests it here. Word 13, the last, lands
// at byte 52 of the 56.
void Put(u32 word, i32 value) { WriteLE32(sRecord + 4 * word, static_cast<u32>(value)); }

// Without a pregame record every word reads as 0, which callers can't tell from a stored 0.
i32 PregameWord(u32 offset) {
  const u8* pregame = Pregame_GetSettings();
  return pregame ? static_cast<i32>(ReadLE32(pregame + offset)) : 0;
}

// Without a pregame record the write is dropped silently.
void SetPregameWord(u32 offset, i32 value) {
  if (u8* pregame = Pregame_GetSettings()) WriteLE32(pregame + offset, static_cast<u32>(value));
}

// ---- The page's options --------------------------------------------------

const char* const kHalfNames[] = {"Top of the Inning", "Bottom of the Inning", nullptr};
// A name's place is the value Situation_RunnersOf decodes, so the two must change together: place
// 5, "1st and 3rd base", puts runners on first and third. The closing null ends the count in
// ValueCount.
const char* const kMenOnBaseNames[] = {"Bases empty",      "1st base",         "2nd base",         "3rd base",
                                       "1st and 2nd base", "1st and 3rd base", "2nd and 3rd base", "Bases loaded",
                                       nullptr};

// In these tables a positive count makes a numeric option, and a count of 0 makes one whose
// choices are the name list.
const OptionValueTable kInning = {"Starting Inning", 9, nullptr};
const OptionValueTable kHalf = {"Half Inning", 0, kHalfNames};
const OptionValueTable kOuts = {"Number of outs", 3, nullptr};
const OptionValueTable kHomeScore = {"Home score", 20, nullptr};
const OptionValueTable kAwayScore = {"Away score", 20, nullptr};
const OptionValueTable kHomeOrder = {"Home batting order", 9, nullptr};
const OptionValueTable kAwayOrder = {"Away batting order", 9, nullptr};
const OptionValueTable kMenOnBase = {"Men On Base", 0, kMenOnBaseNames};

// These numbers index sOptions and kHelp, so both tables must keep this order.
enum PageRow : i32 {
  ROW_INNING,
  ROW_HALF,
  ROW_OUTS,
  ROW_HOME_SCORE,
  ROW_AWAY_SCORE,
  ROW_HOME_ORDER,
  ROW_AWAY_ORDER,
  ROW_MEN_ON_BASE,
};

OptionDef sOptions[SITUATION_PAGE_ROWS] = {
    {&kInning, 0, 0, 1, -1, -1, -1, 0, nullptr, 0},    {&kHalf, 0, 0, 0, -1, -1, -1, 0, nullptr, 0},
    {&kOuts, 0, 0, 0, -1, -1, -1, 0, nullptr, 0},      {&kHomeScore, 0, 0, 0, -1, -1, -1, 0, nullptr, 0},
    {&kAwayScore, 0, 0, 0, -1, -1, -1, 0, nullptr, 0}, {&kHomeOrder, 0, 0, 1, -1, -1, -1, 0, nullptr, 0},
    {&kAwayOrder, 0, 0, 1, -1, -1, -1, 0, nullptr, 0}, {&kMenOnBase, 0, 0, 0, -1, -1, -1, 0, nullptr, 0},
};

// The rows with the values the page starts from.
OptionRow sRows[SITUATION_PAGE_ROWS + 1] = {
    {&sOptions[ROW_INNING], 1, 0, 0, {}},     {&sOptions[ROW_HALF], 0, 0, 0, {}},
    {&sOptions[ROW_OUTS], 0, 0, 0, {}},       {&sOptions[ROW_HOME_SCORE], 0, 0, 0, {}},
    {&sOptions[ROW_AWAY_SCORE], 0, 0, 0, {}}, {&sOptions[ROW_HOME_ORDER], 1, 0, 0, {}},
    {&sOptions[ROW_AWAY_ORDER], 1, 0, 0, {}}, {&sOptions[ROW_MEN_ON_BASE], 0, 0, 0, {}},
    {},
};

const char* const kHelp[SITUATION_PAGE_ROWS] = {
    "For situation mode, this will be the starting inning.",
    "For situation mode, this will be the half inning.",
    "For situation mode, this is the number of outs.",
    "For situation mode, this is the home team's score.",
    "For situation mode, this is the away team's score.",
    "For the home team, this is the current spot in the batting order.",
    "For the away team, this is the current spot in the batting order.",
    "For situation mode, the number of men currently on base.",
};

// The number of values an option offers.
i32 ValueCount(const OptionValueTable* values) {
  // A positive count wins and the names are not read, so numeric tables may leave them null.
  if (values->rangeCount > 0) return values->rangeCount;
  i32 n = 0;
  while (values->names[n]) ++n;
  return n;
}

// A row's current value, held to the option's values (an unset option
// gives its first).
i32 RowValue(i32 row) {
  const OptionDef& option = sOptions[row];
  const i32 first = option.first;
  // The last value is inclusive: an option with first 1 and nine values ends at 9, so a current
  // value of 12 reads as 9 and one of 0 reads as 1.
  const i32 last = first + ValueCount(option.values) - 1;
  const i32 value = option.current;
  return value < first ? first : value > last ? last : value;
}

void* AdvancePage() {
  i32 first = 0, second = 0, third = 0;
  Situation_RunnersOf(RowValue(ROW_MEN_ON_BASE), &first, &second, &third);
  // The roster check comes before anything is stored: when it fails, the ticker, the record and
  // the situation flag stay as they were.
  if (!Shell_CheckRostersThenGoto(0, SYM_TeamSelect1_Menu)) return Screen_ReplyInt(-1);
  Ticker_BuildEntries(PregameWord(PREGAME_OFFSET_AWAY_TEAM), PregameWord(PREGAME_OFFSET_HOME_TEAM));
  // The batting-order rows count from 1 and the record from 0, so spot 1 is stored as 0 and spot 9
  // as 8. The start flag is 0 because the teams are still to be chosen; no game is requested yet.
  Situation_Begin(0, 0, 0, RowValue(ROW_INNING), RowValue(ROW_HALF), RowValue(ROW_OUTS), RowValue(ROW_HOME_ORDER) - 1,
                  RowValue(ROW_AWAY_ORDER) - 1, 0, RowValue(ROW_HOME_SCORE), RowValue(ROW_AWAY_SCORE), first, second,
                  third);
  Screen_GotoMenu(nullptr, SYM_TeamSelect1_Menu);
  return Screen_ReplyInt(0);
}

}  // namespace

u8* Settings_GetSituation() { return sRecord; }

// A word number past the end gives 0. A negative one does too, since it turns into a large
// unsigned number.
i32 Situation_GetWord(u32 word) {
  return word < SITUATION_WORD_COUNT ? static_cast<i32>(ReadLE32(sRecord + 4 * word)) : 0;
}

void Situation_Begin(i32 carried0, i32 carried1, i32 carried2, i32 inning, i32 half, i32 outs, i32 homeOrder,
                     i32 awayOrder, i32 start, i32 homeScore, i32 awayScore, i32 onFirst, i32 onSecond, i32 onThird) {
  SetPregameWord(PREGAME_OFFSET_SITUATION, 1);
  if (outs >= 3) {
    // The half is over: the next one starts with none out.
    outs = 0;
    // Three outs in the top of the 7th become the bottom of the 7th; three outs in the bottom
    // become the top of the 8th.
    if (half == 0) {
      half = 1;
    } else {
      half = 0;
      inning += 1;
    }
  }
  Put(SITUATION_WORD_INNING, inning);
  Put(SITUATION_WORD_HALF, half);
  Put(SITUATION_WORD_OUTS, outs);
  Put(SITUATION_WORD_HOME_SCORE, homeScore);
  Put(SITUATION_WORD_AWAY_SCORE, awayScore);
  Put(SITUATION_WORD_RUNNER_FIRST, onFirst);
  Put(SITUATION_WORD_RUNNER_SECOND, onSecond);
  Put(SITUATION_WORD_RUNNER_THIRD, onThird);
  Put(SITUATION_WORD_CARRIED0, carried0);
  Put(SITUATION_WORD_CARRIED1, carried1);
  Put(SITUATION_WORD_CARRIED2, carried2);
  Put(SITUATION_WORD_HOME_ORDER, homeOrder);
  Put(SITUATION_WORD_AWAY_ORDER, awayOrder);
  // The join word is written on this path too, because the record is reused and could still hold
  // the 1 of an earlier join. Any start value other than 0 takes the join path below.
  if (start == 0) {
    Put(SITUATION_WORD_JOIN, 0);
    return;
  }
  // The quick simulation's game goes on as a played one.
  Put(SITUATION_WORD_JOIN, 1);
  Event_Init();
  Shell_RequestGameStart(0);
  SetPregameWord(PREGAME_OFFSET_HOME_BALLPARK, PregameWord(PREGAME_OFFSET_BALLPARK));
}

i32 Situation_IsGameOver() {
  const i32 inning = Situation_GetWord(SITUATION_WORD_INNING);
  const i32 half = Situation_GetWord(SITUATION_WORD_HALF);
  const i32 outs = Situation_GetWord(SITUATION_WORD_OUTS);
  const i32 home = Situation_GetWord(SITUATION_WORD_HOME_SCORE);
  const i32 away = Situation_GetWord(SITUATION_WORD_AWAY_SCORE);
  // Before the last scheduled inning no score ends the game. Extra innings pass this test as well.
  if (inning < PregameWord(PREGAME_OFFSET_INNINGS)) return 0;
  // A home lead ends the game as soon as the bottom half is reached: at 5-4 in the bottom of the
  // 9th of nine, the home team has no need to bat.
  if (home > away && ((half == 0 && outs >= 3) || half != 0)) return 1;
  // A home lead in the bottom half has already returned, so this line decides the visitors' lead,
  // which needs the third out. A tie is never over.
  if (home != away && half != 0 && outs >= 3) return 1;
  return 0;
}

// Only event 4 writes the text, and its buffer must hold 256 bytes. The answer is 0 for every
// event.
int Situation_GameOverAnswer(int event, int, char* text) {
  if (event == 4 && text) Str_Format(text, 256, "%s", SITUATION_GAME_OVER_TEXT);
  return 0;
}

// The three pointers must be valid, as each is written every time. A value outside 0-7 leaves all
// bases empty.
void Situation_RunnersOf(i32 menOnBase, i32* first, i32* second, i32* third) {
  *first = menOnBase == 1 || menOnBase == 4 || menOnBase == 5 || menOnBase == 7;
  *second = menOnBase == 2 || menOnBase == 4 || menOnBase == 6 || menOnBase == 7;
  *third = menOnBase == 3 || menOnBase == 5 || menOnBase == 6 || menOnBase == 7;
}

// This is the live table the page itself works on, not a copy, so changes made through it show on
// the page.
OptionRow* Situation_GetPageRows() { return sRows; }

// A row outside the page gives an empty text, never null.
const char* Situation_RowHelp(i32 row) { return row >= 0 && row < SITUATION_PAGE_ROWS ? kHelp[row] : ""; }

void* Situation_PageHandler(const ScreenMessage& m) {
  if (m.menu != SYM_Situation_Rules_Menu) return nullptr;
  switch (m.kind) {
    // The row values are applied on this message, before the list is opened on startOfScreen. Both
    // cases return null even though they did their work, so the chain still sees the message.
    case SYM_firstOfScreen:
      OptList_ApplyRowValues(sRows);
      return nullptr;
    case SYM_startOfScreen:
      OptList_Open(sRows, OptList_DefaultLayout());
      ListView_Open(0, SYM_RULES_SCREEN, 0);
      Shell_SetMenuSoundMask(2);
      // The game runs in exhibition mode; what marks it as a situation game is the separate flag
      // that Situation_Begin sets on advance.
      if (u8* pregame = Pregame_GetSettings()) pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
      return nullptr;
    case SYM_BackButton:
      // Clearing the flag puts the record out of force, so a later exhibition does not start from
      // it.
      SetPregameWord(PREGAME_OFFSET_SITUATION, 0);
      return Screen_ReplyInt(0);
    case SYM_advanceButton:
      return AdvancePage();
    default:
      return nullptr;
  }
}
