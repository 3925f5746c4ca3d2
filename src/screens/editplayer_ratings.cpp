// The player editor's rating pages: hitting, fielding, fundamentals and the
// first pitching page (rows of record bytes with their ranges; an overall
// row moves a pair of ratings together), the pitch repertoire with its
// check boxes, and the per-pitch control, movement and speed rows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/playerrecord.h"
#include "play/pitcher.h"
#include "screens/createdplayers.h"
#include "screens/editplayer.h"
#include "screens/editplayer_local.h"
#include "screens/listview.h"

namespace {

// Packs kind into the high 16 bits and object into the low 16, so one switch can match both at
// once.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr i32 EFFECT_CHANGE = 0;
constexpr i32 EFFECT_MOVE = 5;
// The shift is applied to the working copy's byte itself: StartPage subtracts it and the end of
// the page adds it back. The row's range of 1 to 100 therefore means 28 to 127 in the record, and
// 127 is the highest value Stored can read as positive.
constexpr i32 STAMINA_SHOWN_OFFSET = 27;  // Pitching 1 shows and edits stamina - 27
constexpr i32 CREATED_SPEED_FLOOR = 60;   // a created pitcher throws nothing slower
constexpr i32 PITCH3_PAGE_ROWS = 12;
constexpr i32 SLIDERS = 13;
constexpr i32 CHECKBOXES = 12;

// The two rows after an overall row must be its ratings, because the code reads them as row + 1
// and row + 2. Its own range is not consulted; StepOverall clamps both ratings itself.
constexpr EditRatingRow O = {EDIT_ROW_OVERALL, 1, 100};
constexpr EditRatingRow R(i16 offset) { return {offset, 1, 100}; }

// clang-format off
constexpr EditRatingRow kHitting[] = {
    O, R(98), R(61),   O, R(251), R(252),   O, R(253), R(254),   O, R(255), R(256)};
// Fielding proficiencies 232-239: catcher, first, second, third, shortstop,
// left, center, right.
constexpr EditRatingRow kFielding[] = {
    R(120), R(122), R(188), R(59), R(123),
    R(232), R(233), R(234), R(235), R(236), R(237), R(238), R(239)};
constexpr EditRatingRow kFundamentals[] = {R(307), R(306), R(58), R(261), R(117), R(100), R(102)};
constexpr EditRatingRow kPitching1[] = {
    O, R(86), R(87),   O, R(257), R(258),   O, R(259), R(260),   R(328), R(329), R(PR_STAMINA)};
// clang-format on
static_assert(std::size(kHitting) == 12 && std::size(kFielding) == 13 && std::size(kFundamentals) == 7 &&
              std::size(kPitching1) == 12);

// The rating page on screen; rebuilt at every start.
EditRatingState sRating;

// Steps and toggles write straight into this copy; the source record changes only at the commit.
PlayerRecord& Work() { return EditPlayer_GetState()->work; }
u8* W() { return Work().bytes; }

bool IsPitching2(u16 menu) { return menu == SYM_Rosters_CPPitching2_Menu || menu == SYM_Rosters_EPPitching2_Menu; }
bool HasOverallRows(u16 menu) { return menu == SYM_Rosters_CPHitting_Menu || menu == SYM_Rosters_CPPitching1_Menu; }

void SetRows(const EditRatingRow* rows, i32 count, i32 visible) {
  for (i32 r = 0; r < count; ++r) sRating.rows[r] = rows[r];
  sRating.rowCount = count;
  sRating.visibleRows = visible;
}

// Reads the byte as signed, so 128 and up come out negative. Not for an overall row, whose offset
// of -1 would index before the record's bytes.
i32 Stored(i32 row) { return static_cast<i8>(W()[sRating.rows[row].offset]); }

// ---- The repertoire ----

i32 SlotKind(i32 slot) { return W()[EDIT_PITCH_SLOT_BYTES[slot].kind]; }

bool InRepertoire(i32 kind) {
  for (i32 s = 0; s < EDIT_PITCH_SLOTS; ++s)
    if (SlotKind(s) == kind) return true;
  return false;
}

// Returns -1 when all five slots hold a pitch.
i32 FirstEmptySlot() {
  for (i32 s = 0; s < EDIT_PITCH_SLOTS; ++s)
    if (SlotKind(s) == EDIT_PITCH_NONE) return s;
  return -1;
}

// The zeroed control byte matters: TogglePitch gives a new pitch its starting ratings only when it
// finds 0 there.
void ClearSlot(i32 slot) {
  const EditPitchSlot& b = EDIT_PITCH_SLOT_BYTES[slot];
  W()[b.kind] = EDIT_PITCH_NONE;
  W()[b.control] = W()[b.movement] = W()[b.speed] = 0;
}

// Copies byte by byte through the offset table, since a slot's four bytes are scattered over the
// record.
void CopySlot(i32 to, i32 from) {
  const EditPitchSlot& t = EDIT_PITCH_SLOT_BYTES[to];
  const EditPitchSlot& f = EDIT_PITCH_SLOT_BYTES[from];
  W()[t.kind] = W()[f.kind];
  W()[t.control] = W()[f.control];
  W()[t.movement] = W()[f.movement];
  W()[t.speed] = W()[f.speed];
}

// The cursor's pitch kind in or out of the repertoire. The fastball stays,
// and five pitches are the most a pitcher throws.
void TogglePitch(i32 kind) {
  // Also keeps out 255, which would otherwise match an empty slot as if it were a pitch.
  if (kind < 0 || kind >= PITCH_TYPE_COUNT) return;
  if (InRepertoire(kind)) {
    if (kind == 0) {
      DMV_ShowDialog(SYM_CreatePlayer_MustHaveFastball_Dialog, SYM_dialog_choice, nullptr);
      return;
    }
    // The search needs no bound, because InRepertoire has just found the kind in one of the slots.
    i32 slot = 0;
    while (SlotKind(slot) != kind) ++slot;
    // Later pitches move up with their ratings so the used slots stay together: taking 3 out of 0,
    // 3, 7, 255, 255 leaves 0, 7, 255, 255, 255. The last slot is cleared afterwards, or a full
    // repertoire would keep its fifth pitch twice.
    for (i32 s = slot; s + 1 < EDIT_PITCH_SLOTS; ++s) CopySlot(s, s + 1);
    ClearSlot(EDIT_PITCH_SLOTS - 1);
    return;
  }
  const i32 slot = FirstEmptySlot();
  if (slot < 0) {
    DMV_ShowDialog(SYM_CreatePlayer_TooManyPitches_Dialog, SYM_dialog_choice, nullptr);
    return;
  }
  const EditPitchSlot& b = EDIT_PITCH_SLOT_BYTES[slot];
  W()[b.kind] = static_cast<u8>(kind);
  // Ratings already present in an empty slot are kept; only a control of 0 brings in the starting
  // values.
  if (W()[b.control] == 0) {
    W()[b.control] = 50;
    W()[b.movement] = 50;
    W()[b.speed] = 80;
  }
}

// Pitching 3: three rows for each pitch in slot order; the speed row's
// range is the kind's mph range, held at 60 and up for a created pitcher.
void BuildPitchRows(bool create) {
  i32 count = 0;
  // Five pitches need 15 of the 17 rows. The bound admits a pitch only when all three of its rows
  // fit, which the row / 3 and row % 3 arithmetic elsewhere depends on.
  for (i32 s = 0; s < EDIT_PITCH_SLOTS && count + 3 <= EDIT_RATING_MAX_ROWS; ++s) {
    const i32 kind = SlotKind(s);
    // An empty slot's 255 fails this test too, so it gets no rows.
    if (kind >= PITCH_TYPE_COUNT) continue;
    const EditPitchSlot& b = EDIT_PITCH_SLOT_BYTES[s];
    f32 low = 0, high = 0;
    Pitcher_GetPitchSpeedRange(kind, &low, &high);
    i32 minimum = static_cast<i32>(low);
    // A range starting at 55 would start at 60 here, while one starting at 72 keeps its 72.
    if (create) minimum = std::max(minimum, CREATED_SPEED_FLOOR);
    sRating.rows[count++] = R(static_cast<i16>(b.control));
    sRating.rows[count++] = R(static_cast<i16>(b.movement));
    sRating.rows[count++] = {static_cast<i16>(b.speed), static_cast<u8>(minimum), static_cast<u8>(high)};
  }
  sRating.rowCount = count;
  // Five pitches make 15 rows for a window of 12, so the page can scroll by three.
  sRating.visibleRows = std::min(PITCH3_PAGE_ROWS, count);
}

// The kind of Pitching 3's row (its slot's).
i32 PitchKindOfRow(i32 row) {
  // Counts used slots only, skipping the same ones as BuildPitchRows; the two must agree. Row 7
  // gives 7 / 3 = 2, the third used slot.
  i32 seen = 0;
  for (i32 s = 0; s < EDIT_PITCH_SLOTS; ++s) {
    const i32 kind = SlotKind(s);
    if (kind >= PITCH_TYPE_COUNT) continue;
    if (seen++ == row / 3) return kind;
  }
  return -1;
}

// ---- Cursor and values ----

i32 CursorRow() { return sRating.firstRow + sRating.cursor; }

// The two ratings of an overall row as real numbers and their ratio.
void TakePair(i32 row) {
  sRating.pairRow = row;
  // Raising both to at least 1 keeps the division below from meeting zero and the ratio above it.
  sRating.first = static_cast<f32>(std::max(Stored(row + 1), 1));
  sRating.second = static_cast<f32>(std::max(Stored(row + 2), 1));
  sRating.ratio = sRating.first / sRating.second;
}

void MoveCursor(i32 delta) {
  const i32 last = sRating.rowCount - 1;
  const i32 row = CursorRow();
  // The cursor stops at both ends without wrapping, and a refused move makes no sound. This also
  // covers a page with no rows.
  if (row + delta < 0 || row + delta > last) return;
  const i32 cursor = sRating.cursor + delta;
  if (cursor < 0) {
    --sRating.firstRow;
  } else if (cursor >= sRating.visibleRows) {
    ++sRating.firstRow;
  } else {
    sRating.cursor = cursor;
  }
  Shell_SetScrollBarPos(SYM_scrollV1_floop, sRating.firstRow);
  Shell_PlayMenuEffect(EFFECT_MOVE);
  // The pair is dropped on each move, so ratings stepped singly in the meantime are read afresh
  // when the cursor returns to their overall row.
  sRating.pairRow = -1;
  if (sRating.rows[CursorRow()].offset == EDIT_ROW_OVERALL) TakePair(CursorRow());
}

// One step of an overall row: the real overall (first + 3 x second) / 4
// moves by exactly one, the ratio of the two kept.
bool StepOverall(i32 row, i32 step) {
  if (sRating.pairRow != row) TakePair(row);
  const f32 q = sRating.ratio;
  // With first = q x second the overall is second x (q + 3) / 4, so one step adds 4 / (3 + q) to
  // second and q times that to first. From 60 and 40, q is 1.5: they become 61.33 and 40.89, and
  // the overall goes from 45 to 46. Once a rating is held at 1 or 100, the exact step and the
  // ratio no longer hold.
  sRating.first = std::clamp(sRating.first + 4.0f * q * static_cast<f32>(step) / (3.0f + q), 1.0f, 100.0f);
  sRating.second = std::clamp(sRating.second + 4.0f * static_cast<f32>(step) / (3.0f + q), 1.0f, 100.0f);
  u8* w = W();
  // The bytes take the whole part, 61 and 40 in that example, while the fractions stay in sRating
  // for the next step.
  const u8 first = static_cast<u8>(static_cast<i32>(sRating.first));
  const u8 second = static_cast<u8>(static_cast<i32>(sRating.second));
  // Compares the bytes, not the real numbers, so a step that only moves the fractions makes no
  // sound.
  const bool changed = w[sRating.rows[row + 1].offset] != first || w[sRating.rows[row + 2].offset] != second;
  w[sRating.rows[row + 1].offset] = first;
  w[sRating.rows[row + 2].offset] = second;
  return changed;
}

bool StepSingle(i32 row, i32 step) {
  const EditRatingRow& r = sRating.rows[row];
  const i32 before = Stored(row);
  // A value outside its range is pulled in by the first step either way: a stored 0 in a 1 to 100
  // row becomes 1 even when stepped down.
  const i32 value = std::clamp(before + step, static_cast<i32>(r.minimum), static_cast<i32>(r.maximum));
  W()[r.offset] = static_cast<u8>(value);
  return value != before;
}

void StepValue(i32 step) {
  const i32 row = CursorRow();
  // A Pitching 3 page without pitches has no row under the cursor.
  if (row < 0 || row >= sRating.rowCount) return;
  const bool changed =
      sRating.rows[row].offset == EDIT_ROW_OVERALL ? StepOverall(row, step) : StepSingle(row, step);
  if (changed) Shell_PlayMenuEffect(EFFECT_CHANGE);
}

void StartPage(u16 menu) {
  // Each start puts the cursor and the window back at the top.
  sRating = EditRatingState{};
  sRating.menu = menu;
  sRating.pairRow = -1;
  OptList_Close();
  switch (menu) {
    case SYM_Rosters_CPHitting_Menu: SetRows(kHitting, 12, 12); break;
    case SYM_Rosters_CPFielding_Menu: SetRows(kFielding, 13, 13); break;
    case SYM_Rosters_CPFundamentals_Menu: SetRows(kFundamentals, 7, 7); break;
    case SYM_Rosters_CPPitching1_Menu:
      SetRows(kPitching1, 12, 12);
      // Each start must be matched by one end of the page, or the shift accumulates. A stamina
      // below 27 wraps in the byte and the addition undoes it: 20 becomes 249, then 20 again.
      W()[PR_STAMINA] = static_cast<u8>(W()[PR_STAMINA] - STAMINA_SHOWN_OFFSET);
      break;
    case SYM_Rosters_CPPitching2_Menu:
    case SYM_Rosters_EPPitching2_Menu:
      // Only the counts are set; the rows stay zeroed, so EditPlayer_GetRatingValue refuses this
      // page. The list view handles its cursor and scrolling.
      sRating.rowCount = sRating.visibleRows = PITCH_TYPE_COUNT;
      ListView_Open(0, menu, 0);
      ListView_CountRows(0);
      ListView_InitScrollBars(0);
      break;
    default:
      BuildPitchRows(menu == SYM_Rosters_CPPitching3_Menu);
      Shell_InitScrollBar(SYM_scrollV1_floop, sRating.rowCount, PITCH3_PAGE_ROWS, 1);
      break;
  }
  if (sRating.rowCount > 0 && sRating.rows[0].offset == EDIT_ROW_OVERALL && HasOverallRows(menu)) TakePair(0);
}

// ---- Values for the movie ----

void* ReplyRows() {
  static char text[512];
  i32 length = 0;
  text[0] = 0;
  for (i32 line = 0; line < sRating.visibleRows; ++line) {
    const i32 value = EditPlayer_GetRatingValue(sRating.firstRow + line);
    if (value < 0) break;
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%d\n", value);
  }
  return Screen_ReplyText(text);
}

// The display name of a kind; "2-Seam FB" is written without its hyphen.
const char* PitchName(i32 kind) {
  // The result is used without a check, so callers must pass a kind from 0 to PITCH_TYPE_COUNT -
  // 1.
  const PitchType* type = Pitcher_GetPitchType(kind);
  return std::strcmp(type->name, "2-Seam FB") == 0 ? "2Seam FB" : type->name;
}

// The repertoire's visible list rows: their kinds' names, one a line.
void* ReplyListNames() {
  static char text[512];
  i32 length = 0;
  text[0] = 0;
  const i32 rows = ListView_GetVisibleRows(0);
  for (i32 line = 0; line < rows; ++line) {
    const i32 kind = ListView_GetListRow(0, line);
    if (kind < 0 || kind >= PITCH_TYPE_COUNT) break;
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%s\n", PitchName(kind));
  }
  return Screen_ReplyText(text);
}

void* ReplyPitchLabels(bool kinds) {
  static char text[512];
  static constexpr const char* kRatingNames[3] = {"Control", "Movement", "Speed"};
  i32 length = 0;
  text[0] = 0;
  for (i32 line = 0; line < sRating.visibleRows; ++line) {
    const i32 row = sRating.firstRow + line;
    if (row >= sRating.rowCount) break;
    const char* label = kRatingNames[row % 3];
    // The name stands on the first of a pitch's three rows. The others get empty lines, which keep
    // the text level with the rows even when the window starts in the middle of a pitch.
    if (kinds) label = row % 3 ? "" : PitchName(PitchKindOfRow(row));
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%s\n", label);
  }
  return Screen_ReplyText(text);
}

// Fundamentals leads on to Pitching 1 for a pitcher and commits for anyone else; the two Pitching
// 3 pages commit. Other pages get null, leaving the message unanswered here.
void* Advance(u16 menu) {
  if (menu == SYM_Rosters_CPFundamentals_Menu) {
    if (PR_IsPitcher(&Work())) {
      Screen_GotoMenu(nullptr, SYM_Rosters_CPPitching1_Menu);
    } else {
      EditPlayer_Commit(menu, true, false);
    }
    return Screen_ReplyInt(-1);
  }
  if (menu == SYM_Rosters_CPPitching3_Menu) {
    EditPlayer_Commit(menu, true, true);
    return Screen_ReplyInt(-1);
  }
  if (menu == SYM_Rosters_EPPitching3_Menu) {
    EditPlayer_Commit(menu, false, true);
    return Screen_ReplyInt(-1);
  }
  return nullptr;
}

}  // namespace

// The pointer stays the same, but its contents are replaced at each page start.
const EditRatingState* EditPlayer_GetRatingState() { return &sRating; }

i32 EditPlayer_GetRatingValue(i32 row) {
  if (row < 0 || row >= sRating.rowCount || IsPitching2(sRating.menu)) return -1;
  // Integer division drops the fraction: 61 and 40 give 181 / 4, shown as 45.
  if (sRating.rows[row].offset == EDIT_ROW_OVERALL) return (Stored(row + 1) + 3 * Stored(row + 2)) / 4;
  return Stored(row);
}

// Exact kind and object pairs are tried first, then the numbered sliders and check boxes, and last
// the messages that depend on kind alone.
void* EditPlayer_RatingPagesHandler(const ScreenMessage& m) {
  if (!EditPlayer_IsRatingPage(m.menu)) return nullptr;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_RulesDisp_Field): return ReplyRows();
    case Key(SYM_stringDataRequest, SYM_PitchRating_Field): return ReplyPitchLabels(false);
    case Key(SYM_stringDataRequest, SYM_PitchType_Field):
      return IsPitching2(m.menu) ? ReplyListNames() : ReplyPitchLabels(true);
    case Key(SYM_intDataRequest, SYM_StatLineBackrnd_Pix): return Screen_ReplyInt(sRating.cursor);
    case Key(SYM_spriteInfoRequest, SYM_scrollThumb_floop): {
      auto* thumb = static_cast<FlashRtcObject*>(m.reply);
      return thumb && Shell_PlaceScrollThumb(thumb, Shell_GetScrollBar(SYM_scrollV1_floop)) ? thumb : nullptr;
    }
    default: break;
  }
  if (m.kind == SYM_intDataRequest && m.object >= SYM_Slider_1 && m.object < SYM_Slider_1 + SLIDERS) {
    // Sliders are numbered by visible line, so the first visible row is added; a slider past the
    // last row is answered with -1.
    const i32 row = sRating.firstRow + (m.object - SYM_Slider_1);
    return Screen_ReplyInt(EditPlayer_GetRatingValue(row));
  }
  if (m.kind == SYM_intDataRequest && m.object >= SYM_Checkbox_1 && m.object < SYM_Checkbox_1 + CHECKBOXES) {
    const i32 kind = ListView_GetListRow(0, m.object - SYM_Checkbox_1);
    // The upper bound keeps 255 from matching an empty slot; a negative row matches none, as slot
    // kinds are read unsigned.
    return Screen_ReplyInt(kind < PITCH_TYPE_COUNT && InRepertoire(kind) ? 1 : 0);
  }
  const bool repertoire = IsPitching2(m.menu);
  switch (m.kind) {
    case SYM_firstOfScreen: EditPlayer_CountPageFirst(2); return nullptr;
    case SYM_startOfScreen:
      EditPlayer_CountPageStart();
      StartPage(m.menu);
      return nullptr;
    case SYM_endOfScreen:
      if (m.menu == SYM_Rosters_CPPitching1_Menu)
        W()[PR_STAMINA] = static_cast<u8>(W()[PR_STAMINA] + STAMINA_SHOWN_OFFSET);
      // Only the edit flow releases the preview here, and clearing the flag makes it happen once
      // per request.
      if (!EditPlayer_IsCreatePage(m.menu) && EditPlayer_GetState()->release) {
        EditPlayer_StopPreview(1);
        EditPlayer_GetState()->release = 0;
      }
      return nullptr;
    case SYM_upButton:
    case SYM_downButton:
      if (repertoire) return nullptr;  // the list view moves its cursor
      MoveCursor(m.kind == SYM_downButton ? +1 : -1);
      return Screen_ReplyInt(-1);
    case SYM_leftButton:
    case SYM_rightButton:
      // The repertoire page has no values to step, but the press is still answered.
      if (!repertoire) StepValue(m.kind == SYM_rightButton ? +1 : -1);
      return Screen_ReplyInt(-1);
    case SYM_actionButton:
    case SYM_XButton:  // the movie's pages hand Square on as it is
      if (!repertoire) return nullptr;
      TogglePitch(ListView_GetListRow(0, ListView_GetCursorRow(0)));
      return Screen_ReplyInt(-1);
    case SYM_advanceButton: return Advance(m.menu);
    default: return nullptr;
  }
}
