// The host's record of the saves (VARDLE_TEST_SAVE_LOG): one line per save,
// load and delete with the kind, the name, the result and the SHA-256 of the
// bytes written or taken.
#pragma once

#include "platform/types.h"

void SaveLog_Write(const char* what, i32 kind, const char* name, int result, const u8* data, u32 size);
// The SHA-256 of bytes as 64 hex characters and the terminator.
void SaveLog_Hash(const u8* data, u32 size, char out[65]);
