// Stand-in for the push buffer's material filter and current look until
// mesh drawing exists: the values are kept for tests, nothing reads them.
#include "render/pushbuf_look.h"

namespace {
PushBufLookState sState;  // set by the appearance, read by tests; never saved
}  // namespace

void PushBuf_SetMaterialFilter(const u8* list, i32 count) {
  sState.filter = list;
  sState.filterCount = count;
  ++sState.calls;
}
void PushBuf_SetLook(const u8* table) {
  sState.look = table;
  ++sState.calls;
}
const PushBufLookState* PushBuf_StandInGetLookState() { return &sState; }
