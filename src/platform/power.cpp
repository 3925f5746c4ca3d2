/*
 * Signals and PowerOff_Press only set a shared flag, which PowerOff_Dispatch turns into a
 * callback.
 */
#include "platform/power.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t sPressed = 0;
PowerOffCallback sCallback = nullptr;

extern "C" void OnSignal(int) { sPressed = 1; }
}  // namespace

void PowerOff_SetCallback(PowerOffCallback callback) {
  sCallback = callback;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

void PowerOff_Press() { sPressed = 1; }

void PowerOff_Dispatch() {
  if (sPressed && sCallback) {
    // Cleared before the call, so a press during the callback is kept.
    sPressed = 0;
    sCallback();
  }
}
