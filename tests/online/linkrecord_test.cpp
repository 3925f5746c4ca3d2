// The match link's input records: packing a poll record, the game-state
// stamp by application mode, unpacking into a controller slot, and the
// stamp comparison field by field.
#include <gtest/gtest.h>

#include <cstring>

#include "core/appdir.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "online/link_local.h"

namespace {

class LinkRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gAppDirector.current;
    gGame.playState = 9;
    gGame.framesInState = 70;  // 70 & 31 = 6
    gBall.position.x = 12.5f;
    Game_SeedRandom(77);
  }
  void TearDown() override { gAppDirector.current = saved_; }
  static LinkInputRecord Packed(u8 mode) {
    gAppDirector.current = mode;
    PadSlot poll{};
    LinkInputRecord r{};
    LinkRecord_Pack(&r, &poll);
    return r;
  }
  static u32 Stamp(const LinkInputRecord& r) { return ReadLE32(r.bytes + LINK_RECORD_OFFSET_STAMP); }
  static f32 BallX(const LinkInputRecord& r) {
    const u32 bits = ReadLE32(r.bytes + LINK_RECORD_OFFSET_BALL_X);
    f32 x;
    std::memcpy(&x, &bits, sizeof(x));
    return x;
  }
  u8 saved_ = 0;
};

TEST_F(LinkRecordTest, TheStampIsWholeOnlyWhileAGameIsInProgress) {
  struct Case {
    u8 mode;
    bool whole;
  };
  const Case cases[] = {
      {APPDIR_MODE_SHELLDMV, false},  {APPDIR_MODE_GAMEINIT, false}, {APPDIR_MODE_GAME, true},
      {APPDIR_MODE_TRAXA, true},      {APPDIR_MODE_GAMETOSHELL, false},
  };
  for (const Case& c : cases) {
    const LinkInputRecord r = Packed(c.mode);
    const u32 s = Stamp(r);
    EXPECT_EQ(s & 31u, c.mode) << int(c.mode);
    if (c.whole) {
      EXPECT_EQ((s >> 5) & 31u, 9u) << int(c.mode);
      EXPECT_EQ((s >> 10) & 31u, 6u) << int(c.mode);
      EXPECT_EQ((s >> 15) & 511u, static_cast<u32>(Game_GetRandomPosition()) & 511u) << int(c.mode);
      EXPECT_EQ(s >> 24, 1u) << int(c.mode);
      EXPECT_EQ(BallX(r), 12.5f) << int(c.mode);
    } else {
      EXPECT_EQ(s, c.mode) << int(c.mode) << ": only the mode";
      EXPECT_EQ(BallX(r), 0.0f) << int(c.mode);
    }
  }
  // Two consoles in the front end agree whatever their game blocks hold.
  const LinkInputRecord a = Packed(APPDIR_MODE_SHELLDMV);
  gGame.playState = 3;
  gBall.position.x = -4.0f;
  const LinkInputRecord b = Packed(APPDIR_MODE_SHELLDMV);
  EXPECT_EQ(LinkRecord_CompareState(&a, &b), 1);
}

TEST_F(LinkRecordTest, EachStampFieldAloneMakesADifference) {
  struct Case {
    const char* field;
    int offset;  // byte of the record
    u32 mask;    // bits of that byte's word (stamp) to flip, or 0 for the ball
  };
  const Case cases[] = {
      {"mode", LINK_RECORD_OFFSET_STAMP, 1u << 0},          {"play state", LINK_RECORD_OFFSET_STAMP, 1u << 5},
      {"state steps", LINK_RECORD_OFFSET_STAMP, 1u << 14},  {"random position", LINK_RECORD_OFFSET_STAMP, 1u << 23},
      {"seeded", LINK_RECORD_OFFSET_STAMP, 1u << 24},       {"ball x", LINK_RECORD_OFFSET_BALL_X, 1u << 0},
  };
  const LinkInputRecord a = Packed(APPDIR_MODE_GAME);
  for (const Case& c : cases) {
    LinkInputRecord b = a;
    WriteLE32(b.bytes + c.offset, ReadLE32(b.bytes + c.offset) ^ c.mask);
    EXPECT_EQ(LinkRecord_CompareState(&a, &b), 0) << c.field;
  }
  // Buttons, sync and the reserved bytes are no part of the stamp.
  LinkInputRecord b = a;
  WriteLE32(b.bytes, ReadLE32(b.bytes) ^ (LINK_RECORD_SYNC | 5u));
  b.bytes[LINK_RECORD_OFFSET_RESERVED] ^= 0xFF;
  EXPECT_EQ(LinkRecord_CompareState(&a, &b), 1);
  // The ball is compared as a float: -0.0 is 0.0.
  LinkInputRecord zeroA = a, zeroB = a;
  WriteLE32(zeroA.bytes + LINK_RECORD_OFFSET_BALL_X, 0u);
  WriteLE32(zeroB.bytes + LINK_RECORD_OFFSET_BALL_X, 0x80000000u);
  EXPECT_EQ(LinkRecord_CompareState(&zeroA, &zeroB), 1);
  // A difference composes the two diagnostic lines from the first record.
  LinkInputRecord c = a;
  WriteLE32(c.bytes + LINK_RECORD_OFFSET_STAMP, ReadLE32(c.bytes + LINK_RECORD_OFFSET_STAMP) ^ 1u);
  ASSERT_EQ(LinkRecord_CompareState(&a, &c), 0);
  EXPECT_STREQ(LinkRecord_GetMismatchText(), "Game State = 9\nGame State Frame = 6\n");
}

TEST_F(LinkRecordTest, PackAndUnpackRoundTrip) {
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  struct Case {
    f32 value;
    i8 packed;
    f32 unpacked;
  };
  const Case cases[] = {
      {1.0f, 127, 1.0f}, {0.5f, 63, 63 / 127.0f}, {-1.0f, -127, -1.0f}, {0.0f, 0, 0.0f}, {-0.004f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    PadSlot poll{};
    poll.flags = PAD_FLAG_CONNECTED;
    for (f32& a : poll.current.analog) a = c.value;
    poll.current.held[PAD_BUTTON_CROSS] = 1;
    poll.current.held[PAD_BUTTON_R3] = 7;  // any non-zero word is held
    LinkInputRecord r{};
    r.bytes[LINK_RECORD_OFFSET_RESERVED] = 0xAB;
    r.bytes[LINK_RECORD_OFFSET_RESERVED + 1] = 0xCD;
    WriteLE32(r.bytes, LINK_RECORD_SYNC | LINK_RECORD_SLOT_MASK);  // the first word is rebuilt
    LinkRecord_Pack(&r, &poll);
    EXPECT_EQ(ReadLE32(r.bytes), LINK_RECORD_CONNECTED | (1u << PAD_BUTTON_CROSS) | (1u << PAD_BUTTON_R3)) << c.value;
    for (int i = 0; i < PAD_ANALOG_COUNT; ++i)
      EXPECT_EQ(static_cast<i8>(r.bytes[LINK_RECORD_OFFSET_ANALOG + i]), c.packed) << c.value;
    EXPECT_EQ(r.bytes[LINK_RECORD_OFFSET_RESERVED], 0xAB) << "bytes 10-11 keep what the record held";
    EXPECT_EQ(r.bytes[LINK_RECORD_OFFSET_RESERVED + 1], 0xCD);
    PadSlot slot{};
    slot.flags = 6;            // other flag bits stay
    slot.shared[3] = 99;       // other words stay
    slot.current.pressed[0] = 5;
    LinkRecord_Unpack(&slot, &r);
    EXPECT_EQ(slot.flags, 7u);
    EXPECT_EQ(slot.shared[3], 99u);
    EXPECT_EQ(slot.current.pressed[0], 5u);
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
      EXPECT_EQ(slot.current.held[i], i == PAD_BUTTON_CROSS || i == PAD_BUTTON_R3 ? 1u : 0u) << i;
    for (f32 a : slot.current.analog) EXPECT_EQ(a, c.unpacked) << c.value;
  }
  // A blank record: a connected controller with nothing held, analog 0.
  LinkInputRecord blank;
  LinkRecord_Blank(&blank);
  PadSlot slot{};
  for (f32& a : slot.current.analog) a = 0.3f;
  slot.current.held[2] = 1;
  LinkRecord_Unpack(&slot, &blank);
  EXPECT_EQ(slot.flags & PAD_FLAG_CONNECTED, PAD_FLAG_CONNECTED);
  for (u32 h : slot.current.held) EXPECT_EQ(h, 0u);
  for (f32 a : slot.current.analog) EXPECT_EQ(a, 0.0f);
}

}  // namespace
