// Scroll bars: six bars by their film-loop symbols, and the thumb placed
// from the bar's total, page and position when the movie draws it.
#include "frontend/optlist.h"
#include "screens/screen_handlers.h"
#include "season/info_pages.h"

namespace {

// Bars are found by subtracting this symbol, so the six symbols must stay consecutive; the
// assertion below checks the distance to the last one.
constexpr u16 kFirstBar = SYM_scrollV1_floop;  // through GraphBar1
constexpr i32 kBars = 6;
static_assert(SYM_GraphBar1 == kFirstBar + kBars - 1);

ScrollBarState sBars[kBars] = {};

}  // namespace

ScrollBarState* Shell_GetScrollBar(u16 symbol) {
  if (symbol < kFirstBar || symbol >= kFirstBar + kBars) return nullptr;
  return &sBars[symbol - kFirstBar];
}

// Starting a bar again discards its old state, position included, so a position to be kept must be
// set afterwards. A symbol outside the six gives null and changes nothing.
ScrollBarState* Shell_InitScrollBar(u16 symbol, i32 total, i32 page, i32 vertical) {
  ScrollBarState* bar = Shell_GetScrollBar(symbol);
  if (bar) *bar = ScrollBarState{1, total, page, vertical, 0};
  return bar;
}

void Shell_SetScrollBarPos(u16 symbol, i32 position) {
  if (ScrollBarState* bar = Shell_GetScrollBar(symbol)) bar->position = position;
}

void Shell_ResetScrollBars() {
  for (ScrollBarState& bar : sBars) bar = ScrollBarState{};
}

i32 Shell_PlaceScrollThumb(FlashRtcObject* thumb, const ScrollBarState* bar) {
  // A page that holds the whole list leaves nothing to scroll, so the thumb is not touched and 0
  // is returned. The test on total also keeps zero out of the divisions below.
  if (!thumb || !bar || !bar->active || bar->page >= bar->total || bar->total <= 0) return 0;
  const f32 total = static_cast<f32>(bar->total);
  const f32 ratio = static_cast<f32>(bar->page) / total;
  f32 size[2];
  // The size is read before the thumb is scaled, as the move is worked out from the full length.
  Flash_GetShapeSize(thumb, size);
  const f32 length = bar->vertical ? size[1] : size[0];
  // With total 40, page 10 and length 200 the ratio is 0.25. Position 0 moves the thumb by -75 and
  // the last position, 30, by -75 + 150 = 75, equally far either side of where it began.
  const f32 move = -(1.0f - ratio) * length / 2.0f + length * static_cast<f32>(bar->position) / total;
  if (bar->vertical) {
    Flash_ScaleObject(thumb, 1.0f, ratio);
    Flash_MoveObjectBy(thumb, 0.0f, move);
  } else {
    Flash_ScaleObject(thumb, ratio, 1.0f);
    Flash_MoveObjectBy(thumb, move, 0.0f);
  }
  return 1;
}

void* Shell_ScrollBarHandler(const ScreenMessage& m) {
  if (m.kind != SYM_spriteInfoRequest || (m.object != SYM_scrollThumb_floop && m.object != SYM_GraphBar1))
    return nullptr;
  // The bar of the list whose scroll-bar widget holds the thumb.
  const u16 symbol = m.object == SYM_scrollThumb_floop ? Info_GetVerticalScrollBar(m) : Info_GetHorizontalScrollBar(m);
  if (!symbol) return nullptr;
  auto* thumb = static_cast<FlashRtcObject*>(m.reply);
  // The thumb to be changed arrives in m.reply and is returned only if it was placed; an inactive
  // bar or a list that fits its page answers null.
  return Shell_PlaceScrollThumb(thumb, Shell_GetScrollBar(symbol)) ? thumb : nullptr;
}
