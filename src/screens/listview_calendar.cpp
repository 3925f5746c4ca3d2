// The month calendar's cells: a grid of six weeks of seven days from
// Sunday for the month of list 0's date. Each cell is a day box (the shapes
// of "calendar_dayrect__PC1": plain, the calendar date, dimmed) with the
// day number and the side-0 team's game of the day, and the opponent's
// logo. The movie places a week's first box at depths 1-6 of its clip, so
// a request's place names its week and the seven boxes are drawn from it,
// 76 pixels apart, with their logos (shapes 1-30 after the box's three, 0
// none): six places keep the grid inside the runtime's 400 display-list
// entries. A movie that places the logos apart ("TeamLogo_Floop", one a
// cell at depths 1-42, image = team + 1) is answered too.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/text.h"
#include "screens/listview.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 kLeagueTeams = 30;
constexpr i32 kTextLeft = 4, kTextTop = 2;
constexpr i32 kBoxWidth = 76, kBoxHeight = 40;
constexpr i32 kBoxImages = 3;                 // the logos' shapes follow the box's
constexpr f32 kLogoX = 60.0f, kLogoY = 26.0f;  // the logo's centre in its box  // a day box of the movie's grid

// The cell's date: the list's month, its first day in the grid's first week.
void CellDate(u8* out, const u8* listDate, i32 cell) {
  u8 first[SEASON_DATE_SIZE];
  std::memcpy(first, listDate, sizeof first);
  first[DATE_DAY] = 1;
  Calendar_SetTime(first, 0);
  const i32 lead = Calendar_WeekdayOf(first);
  Calendar_AddTime(out, first, (cell - lead) * 2400, nullptr, nullptr);
  out[DATE_WEEKDAY] = static_cast<u8>(Calendar_WeekdayOf(out));
}

bool InSeason(const u8* date) {
  const u8* record = Season_GetRecord();
  if (!record) return false;
  const i32 key = Calendar_DateKey(date);
  return key >= Calendar_DateKey(record + SEASON_OPENING_DAY) && key <= Calendar_DateKey(record + SEASON_THIRD_DATE);
}

FlashPlace* PlaceOf(FlashRtcObject* object) { return object && object->mark == 0xBABA ? object->place : nullptr; }

}  // namespace

CalendarCell ListView_GetCalendarCell(i32 cell) {
  CalendarCell c{};
  c.image = CALENDAR_CELL_DIMMED;
  const ListSlot* slot = ListView_GetSlot(0);
  if (!slot || cell < 0 || cell >= CALENDAR_CELLS) return c;
  u8 date[SEASON_DATE_SIZE];
  CellDate(date, slot->date, cell);
  const i32 day = static_cast<i8>(date[DATE_DAY]);
  const bool inMonth = date[DATE_MONTH] == slot->date[DATE_MONTH];
  const bool inSeason = InSeason(date);
  if (inMonth && inSeason) {
    c.image = Schedule_IsSameDate(date, gSeasonDay.calendarDate) ? CALENDAR_CELL_CHOSEN : CALENDAR_CELL_PLAIN;
  }
  const i32 team = Season_GetSideTeam(0);
  const u8* game = inMonth && inSeason && team >= 0 ? Schedule_FindNextGameOnDate(date, nullptr, team) : nullptr;
  const size_t room = sizeof c.text;
  if (!game) {
    std::snprintf(c.text, room, "%d", day);
    return c;
  }
  const i32 visitor = game[SCHEDULE_VISITOR_TEAM], home = game[SCHEDULE_HOME_TEAM];
  if (visitor >= kLeagueTeams || home >= kLeagueTeams) {
    std::snprintf(c.text, room, "%d\nAll-Star", day);
    return c;
  }
  const bool road = visitor == team;
  const i32 opponent = road ? home : visitor;
  c.logo = opponent + 1;
  const char* at = road ? "@ " : "";
  if (!ScheduleEntry_IsPlayed(game)) {
    std::snprintf(c.text, room, road ? "%d\n@" : "%d", day);
    return c;
  }
  const i32 own = game[road ? SCHEDULE_VISITOR_RUNS : SCHEDULE_HOME_RUNS];
  const i32 their = game[road ? SCHEDULE_HOME_RUNS : SCHEDULE_VISITOR_RUNS];
  std::snprintf(c.text, room, "%d\n%s%s%d-%d", day, at, own > their ? "W " : "L ", own, their);
  return c;
}

void* ListView_DrawCalendarDay(char* out, FlashRtcObject* object, i32 size, u16 symbol) {
  FlashPlace* place = PlaceOf(object);
  if (!place || symbol != SYM_calendar_dayrect__PC1 || !out || size <= 0) return nullptr;
  const i32 week = place->depth - 1;
  if (week < 0 || week >= CALENDAR_WEEKS) return nullptr;
  // The boxes and logos, then the week's texts as one positioned text: the
  // day numbers on the first line, the games on the second, each at its
  // box's left edge in the lists' colours (the boxes are light).
  CalendarCell cells[7];
  i32 x0 = 0, y0 = 0;
  Flash_GetObjectPosition(object, &x0, &y0);
  for (i32 day = 0; day < 7; ++day) {
    const CalendarCell& c = cells[day] = ListView_GetCalendarCell(week * 7 + day);
    object->image = c.image;
    Screen_DrawObjectImage(object);
    if (c.logo > 0) {
      object->image = kBoxImages + c.logo;
      Flash_MoveObjectBy(object, kLogoX, kLogoY);
      Screen_DrawObjectImage(object);
      Flash_MoveObjectBy(object, -kLogoX, -kLogoY);
    }
    Flash_MoveObjectBy(object, static_cast<f32>(kBoxWidth), 0.0f);
  }
  Flash_MoveObjectBy(object, -7.0f * static_cast<f32>(kBoxWidth), 0.0f);
  out[0] = 0;
  for (i32 line = 0; line < 2; ++line) {
    i32 pen = 0;
    for (i32 day = 0; day < 7; ++day) {
      const CalendarCell& c = cells[day];
      const char* split = std::strchr(c.text, '\n');
      char part[sizeof c.text];
      if (line == 0) {
        const size_t n = split ? static_cast<size_t>(split - c.text) : std::strlen(c.text);
        std::memcpy(part, c.text, n);
        part[n] = 0;
      } else {
        std::snprintf(part, sizeof part, "%s", split ? split + 1 : "");
      }
      const i32 colour = c.image == CALENDAR_CELL_DIMMED ? 3 : c.image == CALENDAR_CELL_CHOSEN ? 8 : 4;
      if (part[0]) pen = StatTable_AppendAlignedText(out, size, part, day * kBoxWidth, pen, LIST_ALIGN_LEFT, colour);
    }
    if (line == 0) StatTable_AppendNewline(out, size);
  }
  Text_Reset();
  Screen_SelectFont(SYM_AGMdCn15);
  Text_SetBox(x0 + kTextLeft, y0 + kTextTop, 7 * kBoxWidth, kBoxHeight);
  Text_SetAlignment(SYM_JustifyLeft);
  Text_SetPendingText(out);
  Text_Flush();
  // The week is drawn here; the runtime draws nothing more for it.
  object->image = -1;
  object->again = 0;
  return object;
}

void* ListView_DrawCalendarLogo(char* out, FlashRtcObject* object, i32 size, u16 symbol) {
  FlashPlace* place = PlaceOf(object);
  if (!place || symbol != SYM_TeamLogo_Floop) return nullptr;
  const CalendarCell c = ListView_GetCalendarCell(place->depth - 1);
  if (out && size > 0) out[0] = 0;
  object->image = c.logo > 0 ? c.logo : -1;
  object->again = 0;
  return object;
}
