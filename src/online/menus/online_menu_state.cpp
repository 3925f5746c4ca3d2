/*
 * Holds the online menus' single state object; start-up and OnlineMenu_ResetState both fill it
 * from PowerOn, zero unless set there.
 */
#include "online/menus/online_menu_state.h"

namespace {

OnlineMenuState PowerOn() {
  OnlineMenuState s{};
  s.esrb_notice_pending = 1;
  s.card_poll_countdown = 60;
  s.user_options_first = 1;
  return s;
}

OnlineMenuState sMenuState = PowerOn();

}  // namespace

OnlineMenuState* OnlineMenu_GetState() { return &sMenuState; }
void OnlineMenu_ResetState() { sMenuState = PowerOn(); }
