// The push buffer's command memory: every writer's bytes, room reservation
// and the chunk copy, the overflow halt, the upload chain across kicks, the
// pending register list and the dump.
#include <functional>
#include <string>

#include "halt_catcher.h"
#include "platform/kit/gs.h"
#include "pushbuf_support.h"

namespace {

// One row of the writer table. The expected values are functions of the command's main address
// because some payloads hold addresses inside the command itself, which depend on where the
// command memory was placed.
struct WriterCase {
  const char* name;
  std::function<void(CPushBuffer*)> write;
  u64 tag;
  u16 number;
  // Whole command in bytes, the 16-byte header included. It agrees with the low half of a 0x7...
  // tag, which counts the quadwords after the header: tag 0x70000005 goes with 16 + 5 * 16 = 96.
  u16 size;
  // Expected header word and payload words, given the command's main address.
  std::function<u32(u32 at)> word;
  std::function<std::vector<u32>(u32 at)> payload;
};

alignas(16) u8 gChain[64];  // a GS chain: first word 5 (qwords)
// Maps the chain on the first call and returns the same address afterwards. The writer and the
// expected payload both call this, so a second mapping could make them disagree.
u32 ChainAddress() {
  static u32 address = [] {
    WriteLE32(gChain, 5);
    return DevMem_Map(gChain, sizeof gChain);
  }();
  return address;
}

const f32 kMatrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const u32 kSix[6] = {11, 22, 33, 44, 55, 66};
const u64 kTwoQwords[4] = {0x1111111122222222, 0x3333333344444444, 0x5555555566666666, 0x7777777788888888};
const u64 kUv = 0x3F0000003E800000;  // u 0.25, v 0.5
const u64 kPatch[3] = {0x0000000100000002, 0x0000000300000004, 0x0000000500000006};
// A texture register block: qword 0 is not copied, qwords 1-4 are.
const u64 kRegs[10] = {0xDEAD, 0xBEEF, 1, 2, 3, 4, 5, 6, 7, 8};

// Gives a braced list a vector type, and its parentheses keep the list's commas from splitting the
// arguments of the EXPECT macros.
std::vector<u32> Words(std::initializer_list<u32> w) { return w; }
std::vector<u32> Zeros(size_t n) { return std::vector<u32>(n, 0); }
// Low word first, the order in which a little-endian 64-bit value lies in memory:
// 0x1111111122222222 becomes 0x22222222, 0x11111111.
std::vector<u32> Split64(const u64* q, size_t n) {
  std::vector<u32> out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(static_cast<u32>(q[i]));
    out.push_back(static_cast<u32>(q[i] >> 32));
  }
  return out;
}
std::vector<u32> Cat(std::vector<u32> a, const std::vector<u32>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<WriterCase> WriterCases() {
  auto zeroWord = [](u32) { return 0u; };
  std::vector<WriterCase> rows;
  //   name, writer, tag, number, size, word, payload
  rows.push_back({"transform slot", [](CPushBuffer* b) { PushBuf_CmdTransformSlot(b, 5); }, 0x70000001,
                  PS2CMD_SETTRANSFORMSLOT, 32, [](u32) { return 5u; }, [](u32) { return Zeros(4); }});
  // Six words are 24 bytes, so two zero words fill the payload up to 32 and keep the next command
  // on a quadword boundary.
  rows.push_back({"skin transform", [](CPushBuffer* b) { PushBuf_CmdSkinTransform(b, kSix); }, 0x70000002,
                  PS2CMD_SETSKINTRANSFORM, 48, zeroWord,
                  [](u32) { return Words({11, 22, 33, 44, 55, 66, 0, 0}); }});
  // The scale is passed last but written first, alone in its quadword, with the 64 matrix bytes
  // after it: 16 + 16 + 64 = 96.
  rows.push_back({"rigid transform", [](CPushBuffer* b) { PushBuf_CmdRigidTransform(b, kMatrix, 2.0f); }, 0x70000005,
                  PS2CMD_SETRIGIDTRANSFORM, 96, zeroWord, [](u32) {
                    std::vector<u32> w = {PbFloatBits(2.0f), 0, 0, 0};
                    for (f32 f : kMatrix) w.push_back(PbFloatBits(f));
                    return w;
                  }});
  // The first payload quadword holds the packet's quadword count and the address of its data,
  // which starts at +32, right after the header and this quadword.
  rows.push_back({"GIF packet", [](CPushBuffer* b) { PushBuf_CmdGifPacket(b, kTwoQwords, 2); }, 0x70000003,
                  PS2CMD_GIFPACKET, 64, zeroWord,
                  [](u32 at) { return Cat(Words({2, at + 32, 0, 0}), Split64(kTwoQwords, 4)); }});
  // A single register costs two data quadwords: a GIF tag with loop count 1 and the end-of-packet
  // bit (0x8001), then the value followed by the register number.
  rows.push_back({"GS register", [](CPushBuffer* b) { PushBuf_CmdGsRegister(b, 0x42, 0x0000000900000044); },
                  0x70000003, PS2CMD_GIFPACKET, 64, zeroWord, [](u32 at) {
                    return Words({2, at + 32, 0, 0, 0x8001, 0x10000000, 0x0E, 0, 0x44, 9, 0x42, 0});
                  }});
  // The writer returns the host address of the reserved data, and the caller fills it in place
  // before the stream is finished.
  rows.push_back({"reserved GIF packet", [](CPushBuffer* b) { std::memset(PushBuf_CmdReserveGifPacket(b, 1), 0xAB, 16); },
                  0x70000002, PS2CMD_GIFPACKET, 48, zeroWord,
                  [](u32 at) { return Cat(Words({1, at + 32, 0, 0}), std::vector<u32>(4, 0xABABABAB)); }});
  rows.push_back({"vertex shader constants", [](CPushBuffer* b) { PushBuf_CmdVertexShaderConst(b, 6, 2, kTwoQwords); },
                  0x70000003, PS2CMD_VERTEXSHADERCONST, 64, zeroWord,
                  [](u32) { return Cat(Words({6, 2, 0, 0}), Split64(kTwoQwords, 4)); }});
  // The last argument lands in the upper half of the first payload word, above the flags: 0x40 and
  // 0x0503 give 0x00400503.
  rows.push_back({"material", [](CPushBuffer* b) { PushBuf_CmdMaterial(b, 0x0503, 0x80FF7F01, 0x40); }, 0x70000001,
                  PS2CMD_SETMATERIAL, 32, zeroWord, [](u32) { return Words({0x00400503, 0x80FF7F01, 0, 0}); }});
  // The header word packs the third argument into the upper half and the low bits of the second
  // into the lower, so 0x13 and 2 give 0x00020003.
  rows.push_back({"uv offset", [](CPushBuffer* b) { PushBuf_CmdUvOffset(b, 0x13, 2, &kUv); }, 0x70000001,
                  PS2CMD_SETUVOFFSET, 32, [](u32) { return 0x00020003u; },
                  [](u32) { return Words({0x3E800000, 0x3F000000, 0, 0}); }});
  rows.push_back({"uv offset, none", [](CPushBuffer* b) { PushBuf_CmdUvOffset(b, 0, 0, nullptr); }, 0x70000001,
                  PS2CMD_SETUVOFFSET, 32, zeroWord, [](u32) { return Zeros(4); }});
  // The address points at the end tag at +32, whose count of 5 covers the four copied register
  // quadwords and a last one that repeats both numbers and carries the uv pair. Copying starts at
  // kRegs + 2 because two 64-bit entries make the skipped quadword.
  rows.push_back({"set texture", [](CPushBuffer* b) { PushBuf_CmdSetTexture(b, 1, 300, kRegs, &kUv); }, 0x70000007,
                  PS2CMD_SETTEXTURE, 128, zeroWord, [](u32 at) {
                    std::vector<u32> w = {300u << 16 | 1, at + 32, 0, 0, 0x70000005, 0, 0, 0};
                    w = Cat(w, Split64(kRegs + 2, 8));
                    return Cat(w, Words({1, 300, 0x3E800000, 0x3F000000}));
                  }});
  // With null pointers the command keeps its full 128 bytes and the same tag; the register block
  // and the uv pair are zeros.
  rows.push_back({"set texture, no block", [](CPushBuffer* b) { PushBuf_CmdSetTexture(b, 0, 7, nullptr, nullptr); },
                  0x70000007, PS2CMD_SETTEXTURE, 128, zeroWord, [](u32 at) {
                    std::vector<u32> w = {7u << 16, at + 32, 0, 0, 0x70000005, 0, 0, 0};
                    return Cat(Cat(w, Zeros(16)), Words({0, 7, 0, 0}));
                  }});
  // The only upload of the stream: its forward link ends the chain.
  rows.push_back({"upload texture", [](CPushBuffer* b) { PushBuf_CmdUploadTexture(b, kTwoQwords, 2, 9); }, 0x70000003,
                  PS2CMD_UPLOADTEXTURE, 64, zeroWord, [](u32) {
                    return Cat(Words({PushBuf_EmptyEndTagAddress(), 0, 0, 0}), Split64(kTwoQwords, 4));
                  }});
  // The header word points at +16, where a second DMA chain starts: a reference tag to the mapped
  // chain, then an end tag counting 2 quadwords. The three patch values fill 24 of those 32 bytes,
  // and zeros pad the rest of the command to 96.
  rows.push_back({"decompress texture", [](CPushBuffer* b) { PushBuf_CmdDecompTexture(b, ChainAddress(), kPatch); },
                  0x70000005, PS2CMD_DECOMPTEXTURE, 96, [](u32 at) { return at + 16; }, [](u32) {
                    std::vector<u32> w = {0x30000008, ChainAddress(), 0, 0, 0x70000002, 0, 0, 0};
                    return Cat(Cat(w, Split64(kPatch, 3)), Zeros(6));
                  }});
  // The mesh address sits in the upper half of the tag itself, so the command is a bare 16-byte
  // header. The last argument changes nothing but the command number, as the next row shows.
  rows.push_back({"draw mesh", [](CPushBuffer* b) { PushBuf_CmdDrawMesh(b, 0x00123450, 0); },
                  0x0012345020000000, PS2CMD_DRAWMESH, 16, zeroWord, [](u32) { return Zeros(0); }});
  rows.push_back({"draw mesh, clipped", [](CPushBuffer* b) { PushBuf_CmdDrawMesh(b, 0x00ABCDE0, 1); },
                  0x00ABCDE020000000, PS2CMD_DRAWMESHCLIP, 16, zeroWord, [](u32) { return Zeros(0); }});
  return rows;
}

TEST_F(PushBufTest, EveryWriterWritesItsTagNumberSizeAndPayload) {
  for (const WriterCase& row : WriterCases()) {
    SCOPED_TRACE(row.name);
    // Record resets the buffer for each row, so the command under test follows the head at offset
    // 48 whatever ran before it.
    std::vector<PbCommand> cmds = Record([&] { row.write(b_); });
    ASSERT_EQ(cmds.size(), 3u) << "head, the command, END";
    const PbCommand& c = cmds[1];
    const u32 at = gPbBase + c.offset;
    EXPECT_EQ(c.offset, PUSHBUF_SIZE_HEAD_UPLOAD);
    EXPECT_EQ(c.tag, row.tag);
    EXPECT_EQ(c.number, row.number);
    EXPECT_EQ(c.size, row.size);
    EXPECT_EQ(c.word, row.word(at));
    EXPECT_EQ(c.payload, row.payload(at));
  }
}

TEST_F(PushBufTest, HeadAndEndMakeNinetySixBytesAndNoUploadsEndOnTheStaticTag) {
  std::vector<PbCommand> cmds = Record([] {});
  ASSERT_EQ(gPbStream.size(), 96u);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].number, PS2CMD_UPLOADTEXTURE);
  EXPECT_EQ(cmds[0].tag, 0x70000002u);
  EXPECT_EQ(cmds[0].payload, Words({PushBuf_EmptyEndTagAddress(), 0, 0, 0, 0x70000000, 0, 0, 0}));
  EXPECT_EQ(cmds[1].number, PS2CMD_NONE);
  EXPECT_EQ(cmds[1].tag, 0x70000002u);
  EXPECT_EQ(cmds[1].size, 48);
  EXPECT_EQ(cmds[1].payload, Words({0x70000000, 0, 0, 0, 0, 0, 0, 0}));
  // The static tag is an empty DMA end tag in the device space.
  const u8* tag = PushBuf_HostAddress(PushBuf_EmptyEndTagAddress(), 16);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(ReadLE32(tag), 0x70000000u);
  EXPECT_EQ(ReadLE32(tag + 4) | ReadLE32(tag + 8) | ReadLE32(tag + 12), 0u);
  EXPECT_EQ(gPbProcessed, 1);
}

// Follows the forward links through a kick. Every upload must patch the link of the one before it,
// and by then that link may have been copied out of the scratch chunk to main memory.
TEST_F(PushBufTest, UploadsLinkEachToTheNextAcrossAKick) {
  const u64 one[2] = {0x70000000, 0};
  u32 linkAfterKick = 0;
  std::vector<PbCommand> cmds = Record([&] {
    PushBuf_CmdUploadTexture(b_, one, 1, 4);  // at stream offset 48
    // A packet that no longer fits moves to the next chunk: the kick copies
    // the upload out and its link becomes the uncached main address.
    const u32 room = b_->chunkEnd - b_->write;
    // The command takes 32 bytes besides its data, so it is exactly as long as the room left.
    // Ending on the chunk end is enough to force the kick.
    PushBuf_CmdReserveGifPacket(b_, (room - 32) / 16);
    // Read before the second upload, which moves the link on to its own field.
    linkAfterKick = b_->uploadLink;
    PushBuf_CmdUploadTexture(b_, one, 1, 6);
  });
  EXPECT_EQ(linkAfterKick, (gPbBase + 48 + 16) | PUSHBUF_UNCACHED);
  ASSERT_EQ(cmds.size(), 5u);
  const PbCommand& head = cmds[0];
  const PbCommand& first = cmds[1];
  const PbCommand& second = cmds[3];
  ASSERT_EQ(second.number, PS2CMD_UPLOADTEXTURE);
  // The kick copied out 96 bytes, head and first upload, and the packet took 14336 - 96 = 14240,
  // so the second upload starts at 96 + 14240 = 14336.
  EXPECT_EQ(second.offset, PUSHBUF_CHUNK_BYTES) << "the second upload opens the second chunk";
  EXPECT_EQ(head.payload[0], gPbBase + first.offset + 32);
  // The count travels with the link in the preceding command: the head holds the first upload's 4,
  // and the first upload holds the second's 6.
  EXPECT_EQ(head.payload[1], 4u);
  EXPECT_EQ(first.payload[0], gPbBase + second.offset + 32);
  EXPECT_EQ(first.payload[1], 6u);
  EXPECT_EQ(second.payload[0], PushBuf_EmptyEndTagAddress());
  EXPECT_EQ(second.payload[1], 0u);
}

TEST_F(PushBufTest, ACommandEndingOnTheChunkEndMovesToTheNextChunk) {
  // Pins the boundary of the room check from both sides, one quadword apart.
  struct Case {
    u32 shortBy;  // bytes between the command's end and the chunk end
    bool kicks;
  };
  const Case cases[] = {{0, true}, {16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortBy);
    PushBuf_Reset(b_);
    PushBuf_BeginBuffer(b_);
    const u32 room = b_->chunkEnd - b_->write - c.shortBy;
    PushBuf_CmdReserveGifPacket(b_, (room - 32) / 16);
    // Without a kick nothing has reached main memory and the packet follows the 48-byte head. With
    // one, the head alone is copied out and the packet starts the chunk anew.
    EXPECT_EQ(b_->fill - b_->base, c.kicks ? 48u : 0u);
    EXPECT_EQ(b_->write - b_->chunkStart, c.kicks ? room : 48 + room);
  }
}

TEST_F(PushBufTest, TheKickPastTheLastWholeChunkHalts) {
  PushBuf_Reset(b_);
  PushBuf_BeginBuffer(b_);
  // 0x50000 bytes less the 256-byte tail less one chunk.
  const u32 lastAllowed = 0x50000 - 256 - PUSHBUF_CHUNK_BYTES;
  ASSERT_EQ(lastAllowed, 313088u);
  u32 before = 0;
  testing::internal::CaptureStdout();
  bool halted = false;
  // Each packet is 32 + 800 * 16 = 12832 bytes, so a chunk holds one. The first kick copies 12880
  // bytes with the head and later ones 12832: the fill reaches 308016, and the next kick takes it
  // to 320848, past the limit, on the 26th pass. The bound of 40 just keeps a missing halt from
  // looping on.
  for (int i = 0; i < 40 && !halted; ++i) {
    before = b_->fill - b_->base;
    try {
      PushBuf_CmdReserveGifPacket(b_, 800);
    } catch (const HaltError&) {
      halted = true;
    }
  }
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(halted);
  EXPECT_LE(before, lastAllowed);
  // The halt comes after the fill has advanced, so the fill is already past the limit when the
  // error is caught.
  EXPECT_GT(b_->fill - b_->base, lastAllowed);
  EXPECT_EQ(out,
            "CPushBuffer::NewCommand Failed AutoKick...Auto kick not supported so increase push buffer size\n");
}

TEST_F(PushBufTest, ACommandLargerThanAChunkHaltsInsteadOfOverrunningTheScratchpad) {
  PushBuf_Reset(b_);
  PushBuf_BeginBuffer(b_);
  testing::internal::CaptureStdout();
  // The data alone fills a chunk and the 32 bytes before it no longer fit, so even a kick could
  // not make room.
  EXPECT_HALT(PushBuf_CmdReserveGifPacket(b_, PUSHBUF_CHUNK_BYTES / 16));
  testing::internal::GetCapturedStdout();
}

TEST_F(PushBufTest, PendingRegistersFlushAsOneGifPacket) {
  std::vector<PbCommand> cmds = Record([&] {
    PushBuf_QueueRegister(b_, 0x3B, 0x8000000000);
    PushBuf_QueueRegister(b_, 0x00, 0x1C);
    PushBuf_QueueRegister(b_, 0x44, PUSHBUF_DIMX);
    PushBuf_FlushRegisters(b_);
    EXPECT_EQ(b_->pendingCount, 0);
    // The second flush must not leave an empty packet behind; the count of three commands below
    // depends on it.
    PushBuf_FlushRegisters(b_);  // empty: writes nothing
  });
  ASSERT_EQ(cmds.size(), 3u);
  const PbCommand& c = cmds[1];
  EXPECT_EQ(c.number, PS2CMD_GIFPACKET);
  EXPECT_EQ(c.size, 32 + 16 * 4);
  const u32 at = gPbBase + c.offset;
  // Three queued registers make four quadwords with the GIF tag, whose loop count is 3 (0x8003).
  // They keep the order in which they were queued.
  EXPECT_EQ(c.payload, Words({4, at + 32, 0, 0, 0x8003, 0x10000000, 0x0E, 0, 0, 0x80, 0x3B, 0, 0x1C, 0, 0, 0,
                              0x71603524, 0x60712435, 0x44, 0}));
}

TEST_F(PushBufTest, FinishingABatchQueuesTexaAndDimxAndForgetsTheTexture) {
  PushBuf_Reset(b_);
  PushBuf_BeginBuffer(b_);
  // A made-up non-null address, there to show that the field is cleared; no texture lies behind
  // it.
  b_->currentTexture = reinterpret_cast<KitTexture*>(0x10);
  // This call finishes the buffer itself and so runs the capture, which is why the test does not
  // go through Record.
  PushBuf_FlushRegistersAndFinish(b_);
  std::vector<PbCommand> cmds = PbSplit(gPbStream);
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[1].payload, Words({3, gPbBase + cmds[1].offset + 32, 0, 0, 0x8002, 0x10000000, 0x0E, 0, 0, 0x80,
                                    0x3B, 0, 0x71603524, 0x60712435, 0x44, 0}));
  EXPECT_EQ(b_->currentTexture, nullptr);
}

TEST_F(PushBufTest, TheDumpPrintsEveryCommandAndResetsTheFill) {
  // Replaces the capture installed by SetUp, so the finish below prints the stream and leaves
  // gPbStream empty.
  b_->process = PushBufferDump;
  PushBuf_Reset(b_);
  PushBuf_BeginBuffer(b_);
  PushBuf_CmdDrawMesh(b_, 0x00100000, 0);
  PushBuf_CmdUvOffset(b_, 0, 0, nullptr);
  PushBuf_CmdTransformSlot(b_, 3);
  testing::internal::CaptureStdout();
  PushBuf_FinishBuffer(b_);
  const std::string out = testing::internal::GetCapturedStdout();
  char tag[32];
  // The head's link is an address known only at run time, so its line is formatted here instead of
  // being part of the fixed text.
  std::snprintf(tag, sizeof tag, "0x%08x \n", PushBuf_EmptyEndTagAddress());
  // Sizes are printed without the 16-byte header, as in 48 - 16 = 32 for the head. The uv offset
  // line is different: it shows the command number and the whole 32 bytes, and no payload words
  // follow it.
  const std::string expected = std::string("0: PS2CMD_UPLOADTEXTURE 32\n") + tag +
                               "0x00000000 \n0x00000000 \n0x00000000 \n0x70000000 \n0x00000000 \n0x00000000 \n"
                               "0x00000000 \n"
                               "1: PS2CMD_DRAWMESH 0\n"
                               "2: INVALID: 15 32 \n"
                               "3: ****INVALID**** 16\n0x00000000 \n0x00000000 \n0x00000000 \n0x00000000 \n"
                               "4: PS2CMD_NONE 32\n0x70000000 \n0x00000000 \n0x00000000 \n0x00000000 \n"
                               "0x00000000 \n0x00000000 \n0x00000000 \n0x00000000 \n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(b_->fill, b_->base);
}

TEST_F(PushBufTest, OpenRefusesMemoryItCannotHave) {
  testing::internal::CaptureStdout();
  EXPECT_HALT(PushBuf_Open(0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "PushBuf_Open: cannot allocate 0 bytes of command memory\n");
}

TEST_F(PushBufTest, OpenSetsTheLimitAndTheInterpreter) {
  EXPECT_EQ(b_->capacity, PUSHBUF_COMMAND_MEMORY);
  EXPECT_EQ(b_->base % 16, 0u);
  EXPECT_EQ(b_->limit, b_->base + PUSHBUF_COMMAND_MEMORY - 256);
  EXPECT_EQ(b_->fill, b_->base);
  // The capacity is rounded down to whole quadwords: 1000 becomes 62 * 16 = 992. Reopening also
  // puts the normal process operation back in place of the capture, and the next test's SetUp
  // restores the full size.
  PushBuf_Open(1000);
  EXPECT_EQ(PushBuf_Get()->capacity, 992u);
  EXPECT_EQ(PushBuf_Get()->process, PushBuf_Process);
  EXPECT_EQ(gPushBufGlobals.passCounter, 0u);
}

}  // namespace
