// Fuzz target of the dialog and ticker files: arbitrary bytes as either
// file go through the checking pass; a file it accepts is bound, every
// dialog record is opened and three of its pages are laid out, and every
// ticker starts and advances. A refusal is a fault, never a crash, a halt
// or a read outside the bytes (the input sits in a block of exactly its
// size).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frontend/dialog.h"
#include "fuzz_buffer.h"
#include "platform/sys.h"

namespace {

void HaltIsAFault(const char*) { std::abort(); }

int Fill(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, "filled %s %d");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static FuzzBuffer buffer(1u << 16);
  static DialogFile file;
  Sys_SetHaltHook(HaltIsAFault);
  u8* bytes = buffer.Take(size);
  if (size) std::memcpy(bytes, data, size);
  const u32 n = static_cast<u32>(size);

  if (DialogFile_Bind(&file, bytes, n, DIALOG_NAME_ENTRIES - 1) == nullptr) {
    Dialog_InstallFiles(&file, nullptr);
    DialogBox* box = Dialog_GetBox();
    for (u32 k = 0; k < file.recordCount; ++k) {
      *box = DialogBox{};
      box->record = DialogFile_Record(&file, k);
      box->callback = Fill;
      Dialog_ClearLayout();
      for (i32 page = 0; page < 3; ++page) {
        box->page = page;
        box->blink = page & 1;
        Dialog_LayoutPass();
        if (Dialog_GetLayout()->outLength >= 2048 || Dialog_GetLayout()->lineRecords > DIALOG_LINE_RECORDS)
          std::abort();
      }
    }
    *box = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
  }

  if (DialogFile_Bind(&file, bytes, n, TICKER_NAME_ENTRIES - 1) == nullptr) {
    Dialog_InstallFiles(nullptr, &file);
    const ScreenMessage request{SYM_spriteInfoRequest, SYM_Ticker_Background_Pix, 0, 0, 0.0f, 0, nullptr};
    for (u32 k = 1; k <= file.nameCount; ++k) {
      Ticker_Reset();
      Ticker_Start(file.names[k]);
      for (int round = 0; round < 6; ++round) {
        for (int t = 0; t < 241; ++t) Ticker_Tick();
        Ticker_Handler(request);
      }
    }
    Ticker_Reset();
    Dialog_InstallFiles(nullptr, nullptr);
  }
  return 0;
}
