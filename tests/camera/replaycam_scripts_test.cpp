// The program's 45 replay camera scripts: four of them word for word, the
// timing of every script (its playback and camera-kind instructions) and
// its length, and every script played over a recorded play to its end with
// the camera above the ground.
#include <cmath>
#include <sstream>

#include "anim/character.h"
#include "camera/replaycam_fixture.h"

namespace {

// The playback and camera-kind instructions of each script, in order.
const char* const kTiming[REPLAYCAM_SCRIPT_COUNT] = {
    "anchor 3; seek m5 - 30; to m5 + 20 at 0.25",  // 0
    "anchor 15; seek m3 - 50; to m3 + 30 at 0.25",  // 1
    "anchor 14; seek m2 - 30; to m2 at 0.25; to m2 + 50 at 0.25",  // 2
    "anchor 3; seek m1 - 20; to m1 at 0.25; hold 150; to m1 + 50 at 0.25",  // 3
    "anchor 0; seek m1 - 15; to m1 at 0.5; hold 90; to m1 + 35 at 0.25",  // 4
    "anchor 3; seek m1 - 20; to m1 at 0.25; hold 140; to m1 + 15 at 0.15",  // 5
    "anchor 3; seek m4 - 30; to m4 + 20 at 0.25",  // 6
    // 7
    "anchor 5; seek m7 - 30; follow; to m7 + 95 at 0.3; anchor 3; seek m1 - 20; "
    "to m1 at 0.25; hold 150; to m1 + 50 at 0.25",
    "anchor 5; seek m7 - 30; follow; to m7 + 95 at 0.3",  // 8
    "anchor 5; seek m7 - 30; follow; to m7 + 50 at 0.25",  // 9
    "anchor 5; seek m7 - 30; follow; to m7 + 50 at 0.25",  // 10
    "anchor 4; seek m6 - 30; to m6 + 20 at 0.25",  // 11
    "anchor 3; seek m5 - 30; to m5 + 20 at 0.25; hold 150; to m5 + 100 at 0.25",  // 12
    "anchor 3; seek m4 - 30; to m4 + 20 at 0.25; anchor 0; seek m1 - 30; to m1 + 20 at 0.25",  // 13
    "anchor 14; seek m2 - 10; to m2 + 50 at 0.25; anchor 0; seek m1 - 20; to m1 + 30 at 0.25",  // 14
    "anchor 7; seek m8 - 30; to m8 + 200 at 0.5",  // 15
    // 16
    "anchor 3; seek m11 - 60; to m11 + 60 at 0.25; anchor 3; seek m9 - 70; ball; fixed eye; "
    "to m9 + 45 at 0.25",
    // 17
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.5; anchor 3; seek m10 - 50; "
    "to m10 + 50 at 0.5; to m10 + 200 at 0.5; anchor 3; seek m9 - 50; ball; fixed eye; "
    "to m9 + 50 at 0.5",
    // 18
    "anchor 3; seek m11 - 60; to m10 - 40 at 0.5; to m10 - 10 at 0.5; to m10 + 25 at 0.5; "
    "to m10 + 150 at 0.5; anchor 3; seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    // 19
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.5; anchor 3; seek m10 - 20; "
    "to m10 - 5 at 0.5; hold 150; to m10 + 100 at 0.25; anchor 3; seek m9 - 50; ball; "
    "fixed eye; to m9 + 50 at 0.5",
    // 20
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.75; anchor 3; seek m10 - 50; "
    "to m10 + 10 at 1; to m10 + 60 at 0.15; to m10 + 200 at 0.5; anchor 3; seek m9 - 50; "
    "ball; fixed eye; to m9 + 50 at 0.5",
    // 21
    "anchor 3; seek m11 - 60; to m11 + 60 at 0.25; anchor 3; seek m9 - 70; ball; fixed eye; "
    "to m9 + 45 at 0.25",
    // 22
    "anchor 3; seek m11 - 60; to m11 + 10 at 0.5; seek m10 - 30; to m10 + 30 at 0.5; "
    "to m10 + 200 at 0.5; anchor 3; seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    // 23
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.5; to m10 + 10 at 0.5; seek m10 - 30; "
    "to m10 + 30 at 0.5; seek m10 - 30; to m10 + 30 at 0.5; seek m10 - 30; "
    "to m10 + 30 at 0.5; seek m10 - 30; to m10 + 30 at 0.5; to m10 + 200 at 0.5; anchor 3; "
    "seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    "anchor 6; seek m0 - 30; to m0 + 40 at 0.25",  // 24
    "anchor 6; seek m0 - 30; to m0 + 40 at 0.25",  // 25
    "anchor 6; seek m0 - 30; to m0 + 40 at 0.25",  // 26
    "anchor 3; seek m10 - 50; to m10 + 100 at 0.5",  // 27
    "anchor 3; seek m10 - 50; to m10 + 100 at 0.5",  // 28
    "anchor 10; seek m12 - 60; to m12 + 50 at 0.25",  // 29
    "anchor 10; seek m12 - 20; to m12 + 50 at 0.25",  // 30
    "anchor 11; seek m14 - 20; to m14 + 50 at 0.25",  // 31
    "anchor 9; seek m13 - 20; to m13 + 50 at 0.25",  // 32
    "anchor 3; seek m17 - 80; to m17 + 80 at 0.5",  // 33
    "anchor 12; seek m15 - 20; to m15 + 60 at 0.25",  // 34
    // 35
    "anchor 3; seek m11 - 60; to m11 + 60 at 0.25; anchor 3; seek m9 - 70; ball; fixed eye; "
    "to m9 + 45 at 0.25",
    // 36
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.5; anchor 3; seek m10 - 50; "
    "to m10 + 50 at 0.5; anchor 3; seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    // 37
    "anchor 3; seek m11 - 60; to m10 - 40 at 0.5; to m10 - 10 at 0.5; to m10 + 25 at 0.5; "
    "to m10 + 75 at 0.5; anchor 3; seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    // 38
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.5; anchor 3; seek m10 - 20; "
    "to m10 - 5 at 0.5; hold 150; to m10 + 60 at 0.25; anchor 3; seek m9 - 50; ball; "
    "fixed eye; to m9 + 50 at 0.5",
    // 39
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.75; anchor 3; seek m10 - 50; "
    "to m10 + 10 at 1; to m10 + 60 at 0.15; anchor 3; seek m9 - 50; ball; fixed eye; "
    "to m9 + 50 at 0.5",
    // 40
    "anchor 3; seek m11 - 60; to m11 + 60 at 0.25; anchor 3; seek m9 - 70; ball; fixed eye; "
    "to m9 + 45 at 0.25",
    // 41
    "anchor 3; seek m11 - 60; to m11 + 10 at 0.5; seek m10 - 30; to m10 + 30 at 0.5; "
    "to m10 + 100 at 0.5; anchor 3; seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    // 42
    "anchor 3; seek m11 - 60; to m11 + 30 at 0.5; to m10 + 10 at 0.5; seek m10 - 30; "
    "to m10 + 30 at 0.5; seek m10 - 30; to m10 + 30 at 0.5; seek m10 - 30; "
    "to m10 + 30 at 0.5; seek m10 - 30; to m10 + 30 at 0.5; to m10 + 100 at 0.5; anchor 3; "
    "seek m9 - 50; ball; fixed eye; to m9 + 50 at 0.5",
    "anchor 3; seek m10 - 40; fixed eye; to m10 + 40 at 0.25",  // 43
    "anchor 3; seek m10 - 40; fixed eye; to m10 + 40 at 0.25",  // 44
};

// Word counts indexed by script id, covering opcodes and operands together. Script 24 shows the
// sum: tag 2, anchor 2, seek 3, target 4, orbit 5, orbit move 6, key to mark 4, no-op 1 and end 1
// make 28. The table catches an added or lost camera instruction that the timing text leaves out,
// and its entries add up to the 2620 checked below.
const i32 kWords[REPLAYCAM_SCRIPT_COUNT] = {28, 33, 48, 55, 42, 66, 28, 86, 35, 35, 35, 28, 55, 52, 52,
                                            28, 47, 94, 91, 97, 129, 47, 92, 197, 28, 28, 28, 28, 28, 28,
                                            28, 28, 28, 28, 28, 47, 70, 91, 97, 105, 47, 92, 197, 33, 33};

// The words of a listing line after its name.
std::vector<std::string> Operands(std::istringstream* in) {
  // The caller has already taken the name off the stream, so what is left is operands. An
  // instruction without any gives an empty vector, which is why Timing tests the name before it
  // indexes.
  std::vector<std::string> out;
  for (std::string t; *in >> t;) out.push_back(t);
  return out;
}
// Writes a mark and its offset the way kTiming spells them, so that the texts compare equal: "5"
// and "-30" give "m5 - 30", "5" and "20" give "m5 + 20", and a zero offset is dropped to give
// "m5". The minus sign is cut off and written again with spaces around it.
std::string Signed(const std::string& mark, const std::string& offset) {
  if (offset == "0") return "m" + mark;
  if (offset[0] == '-') return "m" + mark + " - " + offset.substr(1);
  return "m" + mark + " + " + offset;
}

// A script's timing, from the listing of its words.
std::string Timing(const u32* words, i32 count) {
  // Going through the listing lets the expected timings stay readable text, but it ties this test
  // to the listing's names and number format as well as to the script words. A change in either
  // shows up as a timing mismatch.
  std::istringstream listing(ReplayCam_List(words, static_cast<size_t>(count)));
  std::string out;
  for (std::string line; std::getline(listing, line);) {
    std::istringstream in(line);
    // Stays empty on a blank line. The prefix test further down then copies that blank line into
    // item, and the empty check skips it.
    std::string name;
    in >> name;
    const std::vector<std::string> o = Operands(&in);
    std::string item;
    if (name == "REPLAYCAM_ANCHOR") item = "anchor " + o[0];
    if (name == "REPLAYCAM_SEEK") item = "seek " + Signed(o[0], o[1]);
    if (name == "REPLAYCAM_KEY_TO_MARK") item = "to " + Signed(o[0], o[1]) + " at " + o[2];
    // A key at speed 0 keeps the picture still for its step count: the words ACC0DE07 00000096
    // 00000000 would be a move, while ACC0DE14 00000096 00000000 is this key and reads "hold 150".
    // No script in kTiming has a "key" entry, so a key at another speed fails the comparison.
    if (name == "REPLAYCAM_KEY") item = o[1] == "0" ? "hold " + o[0] : "key " + o[0] + " at " + o[1];
    // Only mode 2 is written out. A target mode with another first operand leaves item empty and
    // does not appear in the timing.
    if (name == "REPLAYCAM_MODE_TARGET" && o[0] == "2") item = "follow";
    // The expected ball setting gets the short word. With other operands the whole listing line
    // goes into the timing, so the mismatch message shows the operands that differ.
    if (name == "REPLAYCAM_BALL_MODE") item = o == std::vector<std::string>{"1", "0", "0", "0"} ? "ball" : line;
    if (name == "REPLAYCAM_EYE") item = "fixed eye";
    // This runs last so that it overrides nothing: a line without the prefix matched none of the
    // names above. Putting it into the text makes stray data words fail the comparison instead of
    // vanishing.
    if (name.rfind("REPLAYCAM_", 0) != 0) item = line;  // words that are no instruction
    // Tags, targets, orbits, camera moves, the no-op and the end reach this point with nothing to
    // say. Their presence is covered by the word count, and for four scripts by the exact words.
    if (item.empty()) continue;
    out += (out.empty() ? "" : "; ") + item;
  }
  return out;
}

using ReplayCamScriptsTest = ReplayCamTest;

TEST_F(ReplayCamScriptsTest, FourScriptsKeepTheirExactWords) {
  // The words are kept as hex text separated by spaces. In script 24 the group ACC0DE15 00000000
  // 00000028 00004000 is mark 0, offset 40 and speed 0x4000 / 65536 = 0.25, the "to m0 + 40 at
  // 0.25" of kTiming.
  struct Exact {
    i32 id;
    const char* hex;
  };
  const Exact exact[] = {
    {7,
     "ACC0DE00 00000000 ACC0DE01 00000005 ACC0DE13 00000007 FFFFFFE2 ACC0DE06 00000002 "
     "00000000 00000000 00038000 ACC0DE05 FFFCE929 0000359D 001E0000 0000C90F ACC0DE0B "
     "000001F4 00000002 00000000 00000000 00038000 ACC0DE0A 000001F4 FFFEA37F 0000359D "
     "001E0000 0000C90F ACC0DE15 00000007 0000005F 00004CCC ACC0DE01 00000003 ACC0DE13 "
     "00000001 FFFFFFEC ACC0DE02 00536A80 0007807F 00048000 ACC0DE05 0002355D 000005EE "
     "001B60C0 0000C90F ACC0DE0A 000000F0 000233D4 00001238 000C0000 0000C90F ACC0DE15 "
     "00000001 00000000 00004000 ACC0DE07 00000096 0057F6FF 0000C9FF 00028B7F ACC0DE0A "
     "00000096 0004B601 000001FD 000E6C00 0000B07C ACC0DE14 00000096 00000000 ACC0DE02 "
     "0057F6FF 0000C9FF 00028B7F ACC0DE05 0004B601 000001FD 000E6C00 0000B07C ACC0DE15 "
     "00000001 00000032 00004000 ACC0DE12 ACC0DE16 "},
    {12,
     "ACC0DE00 00000000 ACC0DE01 00000003 ACC0DE13 00000005 FFFFFFE2 ACC0DE02 FFFD6041 "
     "000AC1C0 00048000 ACC0DE05 0002275F 00005756 000C0000 0000C90F ACC0DE15 00000005 "
     "00000014 00004000 ACC0DE0A 000000C8 0002275F 00005756 000C0000 0000C90F ACC0DE07 "
     "00000096 00009900 FFF86601 0002FD40 ACC0DE0A 00000096 FFFEA532 00001BC8 000C0000 "
     "0000C90F ACC0DE14 00000096 00000000 ACC0DE02 00009900 FFF86601 0002FD40 ACC0DE05 "
     "FFFEA532 00001BC8 000C0000 0000C90F ACC0DE15 00000005 00000064 00004000 ACC0DE12 "
     "ACC0DE16 "},
    {16,
     "ACC0DE00 00000000 ACC0DE01 00000003 ACC0DE13 0000000B FFFFFFC4 ACC0DE02 000770A3 "
     "00050F5C 00015EB8 ACC0DE05 0000E333 000011EA 00F835C2 00001201 ACC0DE15 0000000B "
     "0000003C 00004000 ACC0DE01 00000003 ACC0DE13 00000009 FFFFFFBA ACC0DE03 00000001 "
     "00000000 00000000 00000000 ACC0DE04 FFE5E3D8 0058EB85 000A0000 00000477 ACC0DE09 "
     "000001F4 FFE5E3D8 0058EB85 000A0000 00002CAE ACC0DE15 00000009 0000002D 00004000 "
     "ACC0DE12 ACC0DE16 "},
    {24,
     "ACC0DE00 00000000 ACC0DE01 00000006 ACC0DE13 00000000 FFFFFFE2 ACC0DE02 00000000 "
     "00000000 00008000 ACC0DE05 FFFC8265 0000359D 001C0000 0000C90F ACC0DE0A 00000118 "
     "FFFE4133 0000359D 00280000 0000C90F ACC0DE15 00000000 00000028 00004000 ACC0DE12 "
     "ACC0DE16 "},
  };
  for (const Exact& g : exact) {
    std::istringstream in(g.hex);
    std::vector<u32> want;
    // Base 16 is given because the text has no 0x prefix. Negative operands are stored as their
    // 32-bit pattern, so FFFFFFE2 is compared as an unsigned word and stands for -30.
    for (std::string t; in >> t;) want.push_back(static_cast<u32>(std::stoul(t, nullptr, 16)));
    i32 count = 0;
    const u32* words = ReplayCam_GetScript(g.id, &count);
    // Has to stop the test here, since the next line builds a vector from this pointer.
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(std::vector<u32>(words, words + count), want) << "script " << g.id;
  }
}

TEST_F(ReplayCamScriptsTest, EveryScriptKeepsItsTimingAndLength) {
  i32 total = 0;
  for (i32 id = 0; id < REPLAYCAM_SCRIPT_COUNT; ++id) {
    i32 count = 0;
    const u32* words = ReplayCam_GetScript(id, &count);
    ASSERT_NE(words, nullptr) << id;
    EXPECT_EQ(count, kWords[id]) << "script " << id;
    // One side is a std::string, so this compares the characters and not the pointers.
    EXPECT_EQ(Timing(words, count), kTiming[id]) << "script " << id;
    // Tag 0 first; the no-op and the end last.
    ASSERT_GE(count, 4) << id;
    EXPECT_EQ(words[0], REPLAYCAM_TAG) << id;
    EXPECT_EQ(words[1], 0u) << id;
    EXPECT_EQ(words[count - 2], REPLAYCAM_NOP) << id;
    EXPECT_EQ(words[count - 1], REPLAYCAM_END) << id;
    total += count;
  }
  EXPECT_EQ(total, 2620);
  // Starts away from zero so that the check below proves the failed lookup wrote the count. Id 45
  // is the first one past the table, whose ids run from 0 to 44.
  i32 count = 7;
  EXPECT_EQ(ReplayCam_GetScript(45, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReplayCam_GetScript(-1, &count), nullptr);
}

// A recorded play with every mark set (the home run's lead-in, contact and
// call in order) and the anchors of the choice filled: every script plays
// to its end, and its eye stays above the ground and within 300 ft of
// home plate.
TEST_F(ReplayCamScriptsTest, EveryScriptPlaysToItsEnd) {
  // Declared outside the loop because the script state keeps its address while each script plays.
  // It stands about 192 ft from home plate, inside the 300 ft limit for an eye placed relative to
  // it.
  CharBody fielder{};
  fielder.position[0] = 120.0f;
  fielder.position[1] = 150.0f;
  for (i32 id = 0; id < REPLAYCAM_SCRIPT_COUNT; ++id) {
    *State() = ReplayScriptState{};
    // The reset above clears the marks, so they are set again for each script, and before Begin,
    // which leaves them alone but already resolves the first seek and key.
    for (i32 m = 0; m < REPLAY_MARKS; ++m) State()->marks[m] = 500;
    // Marks 11, 10 and 9 need to rise in this order because some scripts run from one to the next.
    // Script 23 goes from m11 + 30 to m10 + 10, here 330 to 410; with both marks at 500 it would
    // go backwards, from 530 to 510.
    State()->marks[11] = 300;
    State()->marks[10] = 400;
    State()->marks[9] = 520;
    for (i32 a = 4; a < REPLAY_ANCHORS; ++a) {
      // These entries keep the zeros of the reset, as do those below 4. Scripts 15 and 34, which
      // name anchors 7 and 12, therefore play with zero entries there.
      if (a == 7 || a == 8 || a == 12 || a == 13) continue;
      State()->anchors[a][0] = 150.0f;
      State()->anchors[a][1] = 100.0f;
    }
    // Used by the scripts with a "follow" entry, 7 to 10. Without a body the follow mode falls
    // back to the anchor, and their following camera would go untested.
    State()->followed = &fielder;
    gBall.position = Vec3{200.0f, 210.0f, 40.0f};
    i32 count = 0;
    const u32* words = ReplayCam_GetScript(id, &count);
    ASSERT_EQ(Begin(words, static_cast<size_t>(count)), 1) << id;
    // The limit turns an endless script into a failure, as Play then returns exactly 20000 steps.
    // Script 23, with its four repeated windows, needs about 1360.
    const std::vector<Step> steps = Play(20000);
    ASSERT_LT(steps.size(), 20000u) << "script " << id << " ends";
    for (size_t k = 0; k < steps.size(); ++k) {
      const Step& s = steps[k];
      ASSERT_GT(s.eye.z, 0.0f) << "script " << id << " step " << k;
      // The length is taken from the origin and includes the height.
      ASSERT_LT(Vec3_Length(s.eye), 300.0f) << "script " << id << " step " << k;
      ASSERT_GT(s.view, 0.0f) << "script " << id << " step " << k;
      ASSERT_LT(s.view, 1.6f) << "script " << id << " step " << k;
    }
  }
}

}  // namespace
