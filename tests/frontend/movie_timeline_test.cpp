// Timelines: frames, scripts, jumps, labels, buttons, the move flag, clip
// control for game code and the tag reader's value formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "screen_host.h"

namespace {

class Timeline : public ::testing::Test {
 protected:
  TestHost host;
  void SetUp() override {
    host.Request("timeline");
    host.Step();
  }
  static FlashSprite* Clip(const char* name) { return HostTest_Clip(name); }
  static std::vector<i32> Depths(const FlashSprite* s) {
    std::vector<i32> d;
    for (const FlashPlace* p = s->places; p; p = p->next) d.push_back(p->depth);
    return d;
  }
  static void ClearGlobals() {
    for (const char* n : {"Ran_1", "Ran_2", "Ran_3", "Ran_4"}) {
      FlashValue zero;
      Flash_MakeInt(&zero, 0);
      Flash_SetVariable(&Flash_GetPlayer()->globals, Flash_LookupSymbolId(n), zero);
    }
  }
};

TEST_F(Timeline, AOneFrameClipStopsWithoutAStopAction) {
  FlashSprite* one = Clip("One_Clip");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->frameCount, 1);
  EXPECT_EQ(one->flags & SPRITE_PLAYING, 0);
  host.Step(3);
  EXPECT_EQ(one->currentFrame, 1);
  EXPECT_EQ(one->targetFrame, 1);
}

TEST_F(Timeline, ABackwardGotoRemovesLaterPlacesAndRunsOnlyTheTargetFrameScripts) {
  FlashSprite* back = Clip("Back_Clip");
  ASSERT_NE(back, nullptr);
  host.Step(3);  // frames 2, 3, 4 (frame 4 jumps back to 2)
  EXPECT_EQ(back->currentFrame, 4);
  EXPECT_EQ(Depths(back), (std::vector<i32>{1, 2, 3, 4}));
  EXPECT_EQ(HostTest_Global("Ran_4"), 1);
  ClearGlobals();
  host.Step();
  EXPECT_EQ(back->currentFrame, 2);
  EXPECT_EQ(Depths(back), (std::vector<i32>{1, 2}));
  EXPECT_EQ(HostTest_Global("Ran_1"), 0);  // frame 1 was replayed silently
  EXPECT_EQ(HostTest_Global("Ran_2"), 1);
  EXPECT_EQ(HostTest_Global("Ran_3"), 0);
  host.Step();
  EXPECT_EQ(back->currentFrame, 3);
  EXPECT_EQ(HostTest_Global("Ran_3"), 1);
}

TEST_F(Timeline, LabelsJumpAndATargetPastTheEndIsClamped) {
  FlashSprite* labels = Clip("Labels_Clip");
  ASSERT_NE(labels, nullptr);
  host.Step();  // frame 2: goto Lab_C, stopped
  EXPECT_EQ(labels->targetFrame, 3);
  EXPECT_EQ(labels->flags & SPRITE_PLAYING, 0);
  host.Step(2);
  EXPECT_EQ(labels->currentFrame, 3);
  EXPECT_EQ(Flash_FindMarkerFrame(nullptr, Flash_LookupSymbolId("Lab_C"), labels->character), 3);
  EXPECT_EQ(Flash_FindMarkerAtFrame(nullptr, 1, labels->character), Flash_LookupSymbolId("Lab_A"));
  EXPECT_EQ(Flash_FindMarkerFrame(nullptr, Flash_LookupSymbolId("Lab_C"), 0), 0);  // not a root marker
  // Targets are clamped to the clip's 4 frames; a bias is added first.
  struct Case {
    i32 frame, bias, target;
  } cases[] = {{9, 0, 4}, {4, 0, 4}, {2, 1, 3}, {2, 5, 4}};
  for (const Case& c : cases) {
    FlashValue v;
    Flash_MakeInt(&v, c.frame);
    Flash_GotoClipFrame(Flash_GetPlayer(), v, labels, c.bias, 0);
    EXPECT_EQ(labels->targetFrame, c.target) << c.frame << " + " << c.bias;
  }
}

TEST_F(Timeline, AMissingLabelRestartsTheClip) {
  FlashSprite* lost = Clip("Lost_Clip");
  ASSERT_NE(lost, nullptr);
  host.Step(2);  // frame 3: goto a label the movie lacks
  EXPECT_EQ(lost->currentFrame, 3);
  EXPECT_EQ(lost->targetFrame, 0);
  host.Step();
  EXPECT_EQ(lost->currentFrame, 0);
  host.Step();
  EXPECT_EQ(lost->currentFrame, 1);
}

TEST_F(Timeline, ClipGotoFrameArrivesWithinTheSameScreenFrame) {
  FlashSprite* outer = Clip("Outer_Clip");
  ASSERT_NE(outer, nullptr);
  outer->flags |= SPRITE_RTC_CLIP;
  // The walk asks the host after the clip has advanced; the jump it makes
  // then is played before the walk goes on.
  i32 seen = -1;
  host.answer = [&](const ScreenMessage& m) -> void* {
    if (m.kind != SYM_filmLoopInfoRequest) return nullptr;
    FlashObjectRef* ref = static_cast<FlashObjectRef*>(m.reply);
    Flash_ClipGotoFrame(ref, 1);
    return ref;
  };
  host.Step();  // frame 2, then the walk sends it to 1
  EXPECT_EQ(outer->currentFrame, 1);
  host.answer = nullptr;
  outer->flags &= static_cast<u16>(~SPRITE_RTC_CLIP);
  FlashObjectRef ref;
  ASSERT_NE(Flash_FindObjectById(&ref, Flash_LookupSymbolId("Outer_Clip")), nullptr);
  EXPECT_EQ(ref.mark, 0x3333);
  EXPECT_EQ(Flash_ClipGotoFrame(&ref, 3), outer);
  EXPECT_NE(outer->flags & SPRITE_CATCH_UP, 0);
  seen = Flash_GetClipFrame(&ref);
  EXPECT_EQ(seen, 1);
  Flash_AdvanceSprite(outer);
  EXPECT_EQ(Flash_GetClipFrame(&ref), 3);
  EXPECT_EQ(outer->flags & SPRITE_CATCH_UP, 0);
  // Frozen clips are not advanced; hidden ones still are.
  Flash_SetClipFrozen(&ref, 1);
  EXPECT_EQ(Flash_IsClipFrozen(&ref), 1);
  Flash_ClipGotoFrame(&ref, 1);
  host.Step();
  EXPECT_EQ(outer->currentFrame, 3);
}

TEST_F(Timeline, AButtonWithOnlyAnOverStateShowsNothingWhenUp) {
  FlashSprite* over = Clip("Over_Button");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->flags & (SPRITE_CLIP | SPRITE_PLAYING), 0);
  EXPECT_NE(over->flags & SPRITE_BUTTON, 0);
  EXPECT_NE(over->flags & SPRITE_HAS_HIT_AREA, 0);
  EXPECT_EQ(over->buttonState, BUTTON_STATE_UP);
  EXPECT_EQ(over->places, nullptr);
  over->requestedState = BUTTON_STATE_OVER;
  host.Step();
  EXPECT_EQ(Depths(over), (std::vector<i32>{1}));
  // The press button shows its up record, then its down record.
  FlashSprite* press = Clip("Press_Button");
  EXPECT_EQ(Depths(press), (std::vector<i32>{1}));
  press->requestedState = BUTTON_STATE_DOWN;
  host.Step();
  EXPECT_EQ(Depths(press), (std::vector<i32>{2}));
}

TEST_F(Timeline, AButtonScriptSeesItsOwnPlaceAndStopsTheClipHoldingIt) {
  FlashSprite* press = Clip("Press_Button");
  FlashSprite* inner = Clip("Inner_Clip");
  ASSERT_NE(press, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Flash_OwningClip(press), inner);
  inner->flags |= SPRITE_PLAYING;
  press->pendingCondition = BUTTON_COND_PRESS;
  host.Step();
  EXPECT_EQ(press->pendingCondition, 0);
  const FlashValue* who = Flash_GetVariable(&Flash_GetPlayer()->globals, Flash_LookupSymbolId("Who"));
  EXPECT_EQ(Flash_ValuePlace(*who), press->holder);
  EXPECT_EQ(inner->flags & SPRITE_PLAYING, 0);
  EXPECT_EQ(HostTest_Global("Pressed"), 1);  // a release record counts as a press
  // No record answers another condition.
  press->pendingCondition = BUTTON_COND_ROLL_OVER;
  EXPECT_EQ(Flash_RunButtonActions(press), 0);
  EXPECT_EQ(press->lastDrawnFrame, -1);
  EXPECT_EQ(Flash_IsInsideClipNamed(press->places, Flash_LookupSymbolId("Inner_Clip")), 1);
  EXPECT_EQ(Flash_IsInsideClipNamed(press->places, Flash_LookupSymbolId("Outer_Clip")), 1);
  EXPECT_EQ(Flash_IsInsideClipNamed(press->places, Flash_LookupSymbolId("Back_Clip")), 0);
}

TEST_F(Timeline, TheMoveFlagAndPlacesAtUsedDepths) {
  FlashSprite* moves = Clip("Moves_Clip");
  ASSERT_NE(moves, nullptr);
  // A move with a character at an empty depth places it; one without does
  // nothing.
  EXPECT_EQ(Depths(moves), (std::vector<i32>{5, 7}));
  FlashPlace* seven = Flash_FindPlaceByDepth(moves, 7);
  EXPECT_EQ(seven->child, nullptr);  // a bitmap
  host.Step();  // place 7 again, without the move flag: the same place changes
  EXPECT_EQ(Flash_FindPlaceByDepth(moves, 7), seven);
  EXPECT_EQ(Depths(moves), (std::vector<i32>{5, 7}));
  ASSERT_NE(seven->child, nullptr);  // now a clip
  EXPECT_FLOAT_EQ(seven->matrix.m[6], 3.0f);
  EXPECT_FLOAT_EQ(seven->matrix.m[7], 4.0f);
}

// A tag played again after its bytes changed in place is read anew: the
// timeline keeps what it read of a tag only while the bytes are the same.
TEST_F(Timeline, ATagPlayedAgainAfterItsBytesChangedIsReadAnew) {
  FlashSprite* moves = Clip("Moves_Clip");
  ASSERT_NE(moves, nullptr);
  host.Step();  // frame 2: place 7 at 3, 4
  FlashPlace* seven = Flash_FindPlaceByDepth(moves, 7);
  ASSERT_NE(seven, nullptr);
  ASSERT_FLOAT_EQ(seven->matrix.m[6], 3.0f);
  // The tag: PlaceObject2 with a character and a matrix at depth 7.
  std::vector<u8>& d = host.data;
  const u8 head[] = {static_cast<u8>(PLACE_HAS_CHARACTER | PLACE_HAS_MATRIX), 7, 0};
  size_t at = 0;
  for (size_t i = 0; i + 6 < d.size() && !at; ++i)
    if (d[i] == TAG_PLACE_OBJECT2 && std::memcmp(&d[i + 3], head, sizeof head) == 0) at = i;
  ASSERT_NE(at, 0u);
  const u8* body = &d[at + 3];
  const u8* end = body + ReadLE16(&d[at + 1]);
  d[at + 9] ^= 0x20;  // a bit of the translation
  FlashReader r;
  Flash_ReaderInit(&r, body + 5, end);
  FlashMatrix want;
  Flash_ReadMatrix(&r, &want);
  ASSERT_NE(want.m[6], 3.0f);
  host.Step(3);  // past the last frame, frame 1, then frame 2 again
  EXPECT_EQ(Flash_FindPlaceByDepth(moves, 7), seven);
  EXPECT_EQ(std::memcmp(seven->matrix.m, want.m, sizeof want.m), 0);
}

// The reader's value formats on hand-made bytes.
TEST(TagReader, ValueFormats) {
  struct Case {
    const char* what;
    std::vector<u8> bytes;
    std::function<void(FlashReader*)> check;
  } cases[] = {
      {"double: two little-endian halves, the high half first", {0, 0, 0xF0, 0x3F, 0, 0, 0, 0},
       [](FlashReader* r) { EXPECT_EQ(Flash_ReadDouble(r), 1.0); }},
      {"colour, red low", {0x11, 0x22, 0x33, 0x44},
       [](FlashReader* r) { EXPECT_EQ(Flash_ReadColor(r, 1), 0x44332211u); }},
      {"colour without alpha", {0x11, 0x22, 0x33},
       [](FlashReader* r) { EXPECT_EQ(Flash_ReadColor(r, 0), 0xFF332211u); }},
      // has-add 1, has-mul 1, 9 bits: multiply 255, 0, 0, 255, then add 255,
      // -255, 0, 0.
      {"colour transform: multiply, then add, times 1/255",
       [] {
         std::vector<u8> out;
         u64 acc = 0;
         int n = 0;
         auto put = [&](u32 v, int bits) {
           for (int i = bits - 1; i >= 0; --i) {
             acc = acc << 1 | ((v >> i) & 1);
             if (++n == 8) {
               out.push_back(static_cast<u8>(acc));
               acc = 0;
               n = 0;
             }
           }
         };
         put(1, 1);
         put(1, 1);
         put(9, 4);
         for (i32 v : {255, 0, 0, 255, 255, -255, 0, 0}) put(static_cast<u32>(v) & 0x1FF, 9);
         if (n) out.push_back(static_cast<u8>(acc << (8 - n)));
         return out;
       }(),
       [](FlashReader* r) {
         FlashColorTransform c;
         Flash_ReadColorTransform(r, &c, 1);
         EXPECT_FLOAT_EQ(c.mul[0], 1.0f);
         EXPECT_FLOAT_EQ(c.mul[1], 0.0f);
         EXPECT_FLOAT_EQ(c.add[0], 1.0f);
         EXPECT_FLOAT_EQ(c.add[1], -1.0f);
       }},
      // No scale, no rotation, 6-bit translation 20, -20 twips = 1, -1 pixels.
      {"matrix: twips times 0.05", {0b00001100, 0b10100101, 0b10000000},
       [](FlashReader* r) {
         FlashMatrix m;
         Flash_ReadMatrix(r, &m);
         EXPECT_FLOAT_EQ(m.m[0], 1.0f);
         EXPECT_FLOAT_EQ(m.m[4], 1.0f);
         EXPECT_FLOAT_EQ(m.m[6], 1.0f);
         EXPECT_FLOAT_EQ(m.m[7], -1.0f);
       }},
      {"past the end: 0, and the overrun noted", {0x01},
       [](FlashReader* r) {
         EXPECT_EQ(Flash_ReadU16(r), 1u);
         EXPECT_EQ(r->overrun, 1);
       }},
      {"a string without its terminator reads empty", {'a', 'b'},
       [](FlashReader* r) {
         EXPECT_STREQ(Flash_ReadString(r), "");
         EXPECT_EQ(r->overrun, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlashReader r;
    Flash_ReaderInit(&r, c.bytes.data(), c.bytes.data() + c.bytes.size());
    c.check(&r);
  }
}

// The bit-field records (rectangle, matrix, colour transform) and runs of
// bit fields, on seeded random bytes of every length up to past the
// longest record, against reading bit by bit: the values, the bytes taken,
// the overrun past the end and the bits left pending for the next read.
TEST(TagReader, BitFieldsReadAsBitByBit) {
  struct Reference {
    const std::vector<u8>& bytes;
    size_t bit = 0;
    bool overrun = false;
    u32 Take(i32 n) {
      u32 v = 0;
      for (i32 i = 0; i < n; ++i, ++bit) {
        const size_t at = bit / 8;
        if (at >= bytes.size()) overrun = true;
        const u32 byte = at < bytes.size() ? bytes[at] : 0u;
        v = v << 1 | ((byte >> (7 - bit % 8)) & 1u);
      }
      return v;
    }
    i32 Signed(i32 n) {
      if (n <= 0) return 0;
      const u32 v = Take(n);
      return n == 32 ? static_cast<i32>(v) : static_cast<i32>((v ^ (1u << (n - 1))) - (1u << (n - 1)));
    }
    size_t Taken() const { return std::min((bit + 7) / 8, bytes.size()); }
    i32 Pending() const { return static_cast<i32>((bit + 7) / 8 * 8 - bit); }
  };
  std::mt19937 random(105);
  for (int round = 0; round < 400; ++round) {
    std::vector<u8> bytes(static_cast<size_t>(round % 30));
    for (u8& b : bytes) b = static_cast<u8>(random());
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << bytes.size() << " bytes");
    auto expectState = [&bytes](const FlashReader& r, const Reference& ref, i32 pending) {
      EXPECT_EQ(static_cast<size_t>(r.position - bytes.data()), ref.Taken());
      EXPECT_EQ(r.overrun != 0, ref.overrun);
      EXPECT_EQ(r.bitCount, pending);
    };
    FlashReader r;
    {
      Flash_ReaderInit(&r, bytes.data(), bytes.data() + bytes.size());
      Reference ref{bytes};
      i32 rect[4];
      Flash_ReadRect(&r, rect);
      const i32 n = static_cast<i32>(ref.Take(5));
      for (i32 v : rect) EXPECT_EQ(v, ref.Signed(n));
      expectState(r, ref, ref.Pending());
      EXPECT_EQ(Flash_ReadBits(&r, 11), ref.Take(11)) << "the pending bits come next";
      expectState(r, ref, ref.Pending());
    }
    {
      Flash_ReaderInit(&r, bytes.data(), bytes.data() + bytes.size());
      Reference ref{bytes};
      FlashMatrix m;
      Flash_ReadMatrix(&r, &m);
      f32 want[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
      for (int pair = 0; pair < 2; ++pair) {
        if (!ref.Take(1)) continue;
        const i32 n = static_cast<i32>(ref.Take(5));
        want[pair == 0 ? 0 : 1] = static_cast<f32>(ref.Signed(n)) * (1.0f / 65536.0f);
        want[pair == 0 ? 4 : 3] = static_cast<f32>(ref.Signed(n)) * (1.0f / 65536.0f);
      }
      const i32 n = static_cast<i32>(ref.Take(5));
      want[6] = static_cast<f32>(ref.Signed(n)) * 0.05f;
      want[7] = static_cast<f32>(ref.Signed(n)) * 0.05f;
      for (int i = 0; i < 9; ++i) EXPECT_EQ(m.m[i], want[i]) << "entry " << i;
      expectState(r, ref, 0);
    }
    for (i32 alpha = 0; alpha < 2; ++alpha) {
      Flash_ReaderInit(&r, bytes.data(), bytes.data() + bytes.size());
      Reference ref{bytes};
      FlashColorTransform c;
      Flash_ReadColorTransform(&r, &c, alpha);
      const u32 hasAdd = ref.Take(1), hasMul = ref.Take(1);
      const i32 n = static_cast<i32>(ref.Take(4));
      for (int i = 0; i < 4; ++i) {
        const bool read = i < 3 || alpha;
        EXPECT_EQ(c.mul[i], hasMul && read ? static_cast<f32>(ref.Signed(n)) * 0.003921569f : 1.0f);
      }
      for (int i = 0; i < 4; ++i) {
        const bool read = i < 3 || alpha;
        EXPECT_EQ(c.add[i], hasAdd && read ? static_cast<f32>(ref.Signed(n)) * 0.003921569f : 0.0f);
      }
      expectState(r, ref, 0);
    }
    {
      Flash_ReaderInit(&r, bytes.data(), bytes.data() + bytes.size());
      Reference ref{bytes};
      for (i32 n : {3, 0, 9, 32, 1, 17, 8, 5, 24}) {
        EXPECT_EQ(Flash_ReadBits(&r, n), ref.Take(n)) << n << " bits";
        expectState(r, ref, ref.Pending());
      }
    }
  }
}

TEST(TagReader, RotationComesBeforeTheObjectsTransform) {
  FlashDrawState s;
  Flash_RootDrawState(&s);
  s.matrix.m[6] = 100.0f;  // translated
  FlashRtcObject o{0, 0, 0, 0, 0xBABA, nullptr, &s};
  Flash_RotateObject(&o, 90.0f);
  // It turns about its own origin and keeps its translation.
  EXPECT_NEAR(s.matrix.m[0], 0.0f, 1e-6);
  EXPECT_NEAR(s.matrix.m[1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(s.matrix.m[6], 100.0f);
  EXPECT_FLOAT_EQ(s.matrix.m[7], 0.0f);
}

// A film loop moved on from where its clip stands and stretched about its
// own origin; each marks the state changed, and a reference without a
// state is left alone.
TEST(TagReader, AFilmLoopMovesByADeltaAndScalesAboutItsOrigin) {
  FlashDrawState s;
  Flash_RootDrawState(&s);
  s.matrix.m[6] = 60.0f;  // where the movie placed it
  s.matrix.m[7] = 96.0f;
  FlashObjectRef ref{0, 0, 0, nullptr, &s};
  Flash_MoveLoopBy(&ref, 125.0f, 36.0f);
  EXPECT_FLOAT_EQ(s.matrix.m[6], 185.0f);
  EXPECT_FLOAT_EQ(s.matrix.m[7], 132.0f);
  EXPECT_EQ(s.changed, 1);
  s.changed = 0;
  s.matrix.m[3] = 0.5f;  // a skew term goes with x
  Flash_ScaleLoop(&ref, 1.5f, 2.0f);
  EXPECT_FLOAT_EQ(s.matrix.m[0], 1.5f);
  EXPECT_FLOAT_EQ(s.matrix.m[3], 0.75f);
  EXPECT_FLOAT_EQ(s.matrix.m[4], 2.0f);
  EXPECT_FLOAT_EQ(s.matrix.m[6], 185.0f) << "the translation stays";
  EXPECT_EQ(s.changed, 1);
  FlashObjectRef none{0, 0, 0, nullptr, nullptr};
  Flash_MoveLoopBy(&none, 1.0f, 1.0f);
  Flash_ScaleLoop(&none, 2.0f, 2.0f);
  Flash_MoveLoopBy(nullptr, 1.0f, 1.0f);
}

}  // namespace
