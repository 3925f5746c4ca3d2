/*
 * Answers keyboard requests from one static state filled from the input choke point. The first
 * request in an update step that is not made to fail fetches that step's keys; later ones reuse
 * them. The return value says whether a request was accepted, while its outcome waits in
 * lastResult for KbIo_Sync. Unread keys carry over to later steps.
 */
#include "platform/kbio.h"

#include <cstring>

#include "platform/inputscript.h"

namespace {

// The keyboard library's state: reset by KbIo_Init.
struct KbIoState {
  // Needed because fetchStep starts at 0, which could also be a real step.
  bool fetched = false;  // the choke point was asked for fetchStep
  u32 fetchStep = 0;
  int connected = 0;
  int lastResult = KBIO_OK;
  int failures = 0;
  int bufferCount = 0;
  u16 buffer[KBIO_MAX_KEYS] = {};
};
KbIoState sKb;

// Asks the choke point once per update step.
void Fetch() {
  u32 step = Input_GetStep();
  if (sKb.fetched && sKb.fetchStep == step) return;
  sKb.fetched = true;
  sKb.fetchStep = step;
  InputKeyboardRead r;
  Input_ReadKeyboard(step, &r);
  sKb.connected = r.keyboards > KBIO_MAX_KEYBOARDS ? KBIO_MAX_KEYBOARDS : r.keyboards;
  if (sKb.connected == 0) {
    sKb.bufferCount = 0;
    return;
  }
  // Appends behind unread keys and drops what does not fit: with 50 waiting and 32 arriving, 12
  // are kept.
  for (int i = 0; i < r.keyCount && sKb.bufferCount < KBIO_MAX_KEYS; ++i)
    sKb.buffer[sKb.bufferCount++] = r.keys[i];
}

// The common front of every request: injected failure, then the keyboard.
int Request(int keyboard) {
  // An injected failure skips the fetch and leaves lastResult alone, so KbIo_Sync still reports
  // the earlier request.
  if (sKb.failures > 0) {
    --sKb.failures;
    return KBIO_ERROR;
  }
  Fetch();
  sKb.lastResult = (keyboard >= 0 && keyboard < sKb.connected) ? KBIO_OK : KBIO_NOT_CONNECTED;
  return KBIO_OK;
}

}  // namespace

int KbIo_Init(int* maxKeyboards) {
  // Also cancels injected failures, so inject them after this call.
  sKb = KbIoState{};
  *maxKeyboards = KBIO_MAX_KEYBOARDS;
  return KBIO_OK;
}

int KbIo_GetInfo(KbIoInfo* info) {
  if (sKb.failures > 0) {
    --sKb.failures;
    return KBIO_ERROR;
  }
  Fetch();
  std::memset(info, 0, sizeof *info);
  info->maxConnect = KBIO_MAX_KEYBOARDS;
  info->nowConnect = sKb.connected;
  for (int i = 0; i < sKb.connected; ++i) info->status[i] = 1;
  sKb.lastResult = KBIO_OK;
  return KBIO_OK;
}

int KbIo_Sync(int* result) {
  *result = sKb.lastResult;
  return KBIO_OK;
}

int KbIo_SetLEDStatus(int keyboard, int) { return Request(keyboard); }
int KbIo_SetLEDMode(int keyboard, int) { return Request(keyboard); }
int KbIo_SetRepeat(int keyboard, int, int) { return Request(keyboard); }
int KbIo_SetCodeType(int keyboard, int) { return Request(keyboard); }
int KbIo_SetArrangement(int keyboard, int) { return Request(keyboard); }
int KbIo_SetReadMode(int keyboard, int) { return Request(keyboard); }

int KbIo_ClearBuffer(int keyboard) {
  int r = Request(keyboard);
  // Request has already fetched, so keys that arrived this step are discarded too.
  if (r == KBIO_OK && keyboard == 0) sKb.bufferCount = 0;
  return r;
}

int KbIo_Read(int keyboard, KbIoData* data) {
  int r = Request(keyboard);
  if (r != KBIO_OK) return r;
  std::memset(data, 0, sizeof *data);
  // For a missing keyboard the read is still accepted with zeroed data; only KbIo_Sync tells this
  // from no keys typed.
  if (sKb.lastResult != KBIO_OK) return KBIO_OK;
  if (keyboard == 0) {
    data->len = sKb.bufferCount;
    std::memcpy(data->keycode, sKb.buffer, static_cast<size_t>(sKb.bufferCount) * sizeof(u16));
    sKb.bufferCount = 0;
  }
  return KBIO_OK;
}

void KbIo_InjectFailures(int count) { sKb.failures = count; }
