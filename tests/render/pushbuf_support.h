// The push-buffer tests' stream: the command memory opened afresh, the
// process operation replaced by a capture of the finished stream, and a
// reader that splits the captured bytes into commands.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/types.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_stream.h"
#include "platform/kit/kit_objects.h"
#include "render/pushbuf.h"

// One command of a captured stream; offset from the stream's start.
struct PbCommand {
  u32 offset;
  u64 tag;
  u16 number;
  u16 size;
  u32 word;
  std::vector<u32> payload;  // the words from +16 on
};

// The last finished stream (main-memory bytes from base to fill) and the
// base it was captured from.
// The clump of a model file's bytes (null when there is none).
inline KitClump* ReadClump(const std::vector<u8>& bytes) {
  KitStream s;
  Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length = 0;
  if (!Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr)) return nullptr;
  return Kit_ClumpStreamRead(&s, length);
}

inline std::vector<u8> gPbStream;
inline u32 gPbBase = 0;
inline int gPbProcessed = 0;

inline void PbCapture(CPushBuffer* b) {
  gPbBase = b->base;
  const u32 n = b->fill - b->base;
  const u8* p = PushBuf_HostAddress(b->base, n);
  gPbStream.assign(p, p + (p ? n : 0));
  ++gPbProcessed;
}

inline std::vector<PbCommand> PbSplit(const std::vector<u8>& s) {
  std::vector<PbCommand> out;
  size_t at = 0;
  while (at + 16 <= s.size()) {
    PbCommand c{};
    c.offset = static_cast<u32>(at);
    c.tag = ReadLE32(&s[at]) | static_cast<u64>(ReadLE32(&s[at + 4])) << 32;
    c.number = ReadLE16(&s[at + 8]);
    c.size = ReadLE16(&s[at + 10]);
    c.word = ReadLE32(&s[at + 12]);
    if (c.size < 16 || at + c.size > s.size()) break;
    for (u32 k = 16; k + 4 <= c.size; k += 4) c.payload.push_back(ReadLE32(&s[at + k]));
    out.push_back(c);
    if (c.number == PS2CMD_NONE) break;
    at += c.size;
  }
  return out;
}

// Every test starts with 0x50000 bytes of command memory and the capture.
class PushBufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
    b_ = PushBuf_Get();
    b_->process = PbCapture;
    gPbStream.clear();
    gPbProcessed = 0;
  }
  void TearDown() override {
    if (PushBuf_IsBatchOpen()) PushBuf_EndBatch();
  }
  // Begin, the writes, finish; -> the stream's commands.
  template <class Fn>
  std::vector<PbCommand> Record(Fn write) {
    PushBuf_Reset(b_);
    PushBuf_BeginBuffer(b_);
    write();
    PushBuf_FinishBuffer(b_);
    return PbSplit(gPbStream);
  }
  // Host bytes of the last n bytes written into the current chunk.
  const u8* LastWritten(u32 n) { return b_->scratch + (b_->write - n - PUSHBUF_SCRATCHPAD); }
  CPushBuffer* b_ = nullptr;
};

inline u32 PbFloatBits(f32 f) {
  u32 u;
  std::memcpy(&u, &f, 4);
  return u;
}
