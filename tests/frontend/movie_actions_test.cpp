// The action interpreter: the value stack, the actions the scripts use,
// calls, and the limits that end a block with the stack restored.
#include <gtest/gtest.h>

#include <cstring>

#include "screen_host.h"

namespace {

// A small assembler of action records.
struct Block {
  std::vector<u8> b;
  Block& Op(u8 code) {
    b.push_back(code);
    return *this;
  }
  Block& Rec(u8 code, const std::vector<u8>& data) {
    b.push_back(code);
    b.push_back(static_cast<u8>(data.size()));
    b.push_back(static_cast<u8>(data.size() >> 8));
    b.insert(b.end(), data.begin(), data.end());
    return *this;
  }
  static void Str(std::vector<u8>* d, const std::string& s) {
    d->push_back(PUSH_STRING);
    d->insert(d->end(), s.begin(), s.end());
    d->push_back(0);
  }
  static void Int(std::vector<u8>* d, i32 n) {
    d->push_back(PUSH_INTEGER);
    for (int i = 0; i < 4; ++i) d->push_back(static_cast<u8>(static_cast<u32>(n) >> (8 * i)));
  }
  Block& PushStr(const std::string& s) {
    std::vector<u8> d;
    Str(&d, s);
    return Rec(ACTION_PUSH, d);
  }
  Block& PushInt(i32 n) {
    std::vector<u8> d;
    Int(&d, n);
    return Rec(ACTION_PUSH, d);
  }
};

class Actions : public ::testing::Test {
 protected:
  TestHost host;
  FlashPlayer* player = nullptr;
  FlashSprite* clip = nullptr;
  void SetUp() override {
    host.Request("timeline");
    host.Step();
    player = Flash_GetPlayer();
    clip = HostTest_Clip("Back_Clip");
    ASSERT_NE(clip, nullptr);
  }
  // Runs the block (an End is added) -> the depth after, less the depth before.
  i32 Run(Block block) {
    block.Op(ACTION_END);
    code_ = block.b;
    FlashReader r;
    Flash_ReaderInit(&r, code_.data(), code_.data() + code_.size());
    const i32 before = static_cast<i32>(player->depth);
    Flash_ExecuteActions(player, &r, clip);
    return static_cast<i32>(player->depth) - before;
  }
  const FlashValue& Var(const char* name) {
    return *Flash_GetVariable(&player->globals, Flash_LookupSymbolId(name));
  }
  std::vector<u8> code_;
};

TEST_F(Actions, AStopBlockLeavesOneNullObjectThatTheFramePlayerDrops) {
  clip->flags |= SPRITE_PLAYING;
  EXPECT_EQ(Run(Block().Op(ACTION_STOP)), static_cast<i32>(2 + 2 * sizeof(void*)));
  EXPECT_EQ(clip->flags & SPRITE_PLAYING, 0);
  FlashValue v;
  Flash_PopValue(player, &v);
  EXPECT_EQ(v.type, FLASH_OBJECT);
  EXPECT_EQ(Flash_ValuePlace(v), nullptr);
  EXPECT_EQ(player->depth, 0u);
  // And through the frame player: every block leaves the stack as it was.
  host.Step(6);
  EXPECT_EQ(player->depth, 0u);
}

TEST_F(Actions, IfAndJumpRunBothBranchesAndPushesStopAtABoolean) {
  // Ran_1 = 7 through an If (offset past the store) and a Jump.
  Block b;
  b.PushStr("Ran_1").PushInt(7);
  b.Rec(0x9D, {0x10, 0x00});  // If: would skip the store
  b.Rec(0x99, {0x10, 0x00});  // Jump: likewise
  b.Op(ACTION_SET_VARIABLE);
  // Ran_2 = the Push's boolean: one undefined value, the integer after it dropped.
  std::vector<u8> d;
  Block::Str(&d, "Ran_2");
  d.push_back(5);  // boolean
  d.push_back(1);
  Block::Int(&d, 99);
  b.Rec(ACTION_PUSH, d).Op(ACTION_SET_VARIABLE);
  // Ran_3 = a null push, Ran_4 = a register push: the same.
  for (const char* n : {"Ran_3", "Ran_4"}) {
    std::vector<u8> e;
    Block::Str(&e, n);
    e.push_back(n[4] == '3' ? 2 : 4);
    e.push_back(0);
    b.Rec(ACTION_PUSH, e).Op(ACTION_SET_VARIABLE);
  }
  Run(b);
  EXPECT_EQ(HostTest_Global("Ran_1"), 7);
  EXPECT_EQ(Var("Ran_2").type, FLASH_UNDEFINED);
  EXPECT_EQ(Var("Ran_3").type, FLASH_UNDEFINED);
  EXPECT_EQ(Var("Ran_4").type, FLASH_UNDEFINED);
}

TEST_F(Actions, GotoFrameZeroGoesToFrameOneAndGotoFrame2TakesLabelsAndBiases) {
  struct Case {
    const char* what;
    Block block;
    i32 target;
    bool playing;
  } cases[] = {
      {"GotoFrame 0", Block().Rec(ACTION_GOTO_FRAME, {0, 0}), 1, true},
      {"GotoFrame 2", Block().Rec(ACTION_GOTO_FRAME, {2, 0}), 3, true},
      {"GotoFrame2 integer, bias 1, stopped", Block().PushInt(2).Rec(ACTION_GOTO_FRAME2, {2, 1, 0}), 3, false},
      {"GotoFrame2 a label of another clip", Block().PushStr("Lab_C").Rec(ACTION_GOTO_FRAME2, {1}), 0, true},
      {"GotoFrame2 a double leaves the target", Block().Rec(ACTION_PUSH, {6, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0})
                                                  .Rec(ACTION_GOTO_FRAME2, {1}), 2, true},
  };
  for (Case& c : cases) {
    clip->flags |= SPRITE_PLAYING;
    clip->targetFrame = 2;
    Run(c.block);
    EXPECT_EQ(clip->targetFrame, c.target) << c.what;
    EXPECT_EQ((clip->flags & SPRITE_PLAYING) != 0, c.playing) << c.what;
  }
}

TEST_F(Actions, ThisParentPropertiesAndTheOtherActions) {
  Block b;
  // Ran_1 = this, Ran_2 = _parent (the root's place: none).
  b.PushStr("Ran_1").PushStr("this").Op(ACTION_GET_VARIABLE).Op(ACTION_SET_VARIABLE);
  b.PushStr("Ran_2").PushStr("_parent").Op(ACTION_GET_VARIABLE).Op(ACTION_SET_VARIABLE);
  // Ran_3 = property 4 (the current frame); property 0 into Ran_4 by target.
  b.PushStr("Ran_3").PushStr("").PushInt(4).Op(0x22).Op(ACTION_SET_VARIABLE);
  b.PushStr("Ran_4").PushInt(0).Op(0x22);
  // Unsupported property 3: the index itself; SetProperty, SetMember and
  // NewObject leave what they say; the rest is skipped.
  b.PushStr("Who").PushStr("").PushInt(3).Op(0x22).Op(ACTION_SET_VARIABLE);
  b.PushStr("x").PushInt(0).PushInt(5).Op(0x23);
  b.PushStr("o").PushStr("m").PushInt(1).Op(0x4F);
  b.PushStr("Pressed").PushInt(0).PushStr("Object").Op(0x40).Op(ACTION_SET_VARIABLE);
  b.Op(0x0A).Op(0x0B).Op(0x0E).Op(0x12).Rec(0x83, {'u', 0, 't', 0}).Rec(0x8A, {1, 0, 0}).Rec(0x8D, {0})
      .Rec(0x9A, {0});
  b.PushInt(1).Op(ACTION_POP);
  EXPECT_EQ(Run(b), static_cast<i32>(2 + 2 * sizeof(void*)));
  EXPECT_EQ(Flash_ValuePlace(Var("Ran_1")), clip->holder);
  EXPECT_EQ(Var("Ran_2").type, FLASH_OBJECT);
  EXPECT_EQ(Flash_ValuePlace(Var("Ran_2")), nullptr);
  EXPECT_EQ(HostTest_Global("Ran_3"), clip->currentFrame);
  f64 x;
  ASSERT_EQ(Var("Ran_4").type, FLASH_DOUBLE);
  std::memcpy(&x, Var("Ran_4").data, 8);
  EXPECT_EQ(x, 1.2345000505447388);
  EXPECT_EQ(HostTest_Global("Who"), 3);
  const FlashValue& made = Var("Pressed");
  ASSERT_EQ(made.type, FLASH_STRING);
  EXPECT_STREQ(reinterpret_cast<const char*>(made.data), "Object");
}

TEST_F(Actions, ConstantPoolsStringsAndTheirLimits) {
  // A count whose low byte is 128 or more reads no constant; an index past
  // the pool pushes the undefined value; strings are cut at 63 characters.
  const std::string longText(80, 'z');
  Block b;
  b.Rec(ACTION_CONSTANT_POOL, {0x01, 0x00, 'R', 'a', 'n', '_', '1', 0});
  b.Rec(ACTION_PUSH, {PUSH_CONSTANT8, 0}).PushStr(longText).Op(ACTION_SET_VARIABLE);
  b.Rec(ACTION_CONSTANT_POOL, {0x81, 0x00, 'R', 'a', 'n', '_', '2', 0});
  b.PushStr("Ran_2").Rec(ACTION_PUSH, {PUSH_CONSTANT8, 0}).Op(ACTION_SET_VARIABLE);
  Run(b);
  const FlashValue& cut = Var("Ran_1");
  ASSERT_EQ(cut.type, FLASH_STRING);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(cut.data)), FLASH_STRING_MAX);
  EXPECT_EQ(cut.length, FLASH_STRING_MAX + 1);
  EXPECT_EQ(Var("Ran_2").type, FLASH_UNDEFINED);
}

TEST_F(Actions, EachLimitEndsItsBlockWithTheStackRestored) {
  FlashValue keep;
  Flash_MakeInt(&keep, 12345);
  ASSERT_TRUE(Flash_PushValue(player, keep));
  const u32 base = player->depth;
  // The stack: 500 integers do not fit in 2,048 bytes.
  Block overflow;
  for (int i = 0; i < 500; ++i) overflow.PushInt(i);
  overflow.PushStr("Ran_1").PushInt(1).Op(ACTION_SET_VARIABLE);
  // The globals: 64 at most.
  Block globals;
  for (int i = 0; i < 70; ++i)  // 70 names of the shared table
    globals.PushStr(gFlashSymbolTable[300 + i].name).PushInt(i).Op(ACTION_SET_VARIABLE);
  globals.PushStr("Ran_2").PushInt(1).Op(ACTION_SET_VARIABLE);
  struct Case {
    const char* what;
    Block block;
    const char* after;
  } cases[] = {{"stack", overflow, "Ran_1"}, {"globals", globals, "Ran_2"}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->globals.count = 0;
    EXPECT_EQ(Run(c.block), static_cast<i32>(2 + 2 * sizeof(void*)));
    EXPECT_EQ(Var(c.after).type, FLASH_UNDEFINED);  // the block ended first
    FlashValue result;
    Flash_PopValue(player, &result);
    EXPECT_EQ(result.type, FLASH_OBJECT);
    EXPECT_EQ(player->depth, base);
  }
  // A block that pops more than it pushed gets undefined values, never the
  // values below its own.
  Run(Block().Op(ACTION_POP).Op(ACTION_POP).PushInt(777).PushInt(888));
  FlashValue v;
  Flash_PopValue(player, &v);
  EXPECT_EQ(v.type, FLASH_OBJECT);
  Flash_PopValue(player, &v);
  EXPECT_EQ(v.type, FLASH_INTEGER);
  EXPECT_EQ(std::memcmp(v.data, keep.data, 4), 0);
  // One warning a screen and character.
  EXPECT_EQ(Screen_GetCurrent()->actionWarnings, std::vector<i32>{clip->character});
  // Below the stack: the undefined value.
  Flash_PopValue(player, &v);
  EXPECT_EQ(v.type, FLASH_UNDEFINED);
}

TEST(ActionCalls, DefinedFunctionsDoNotRunUndefinedOnesPopTheirArguments) {
  TestHost host;
  host.Request("actions");
  host.Step();
  FlashSprite* scripted = HostTest_Clip("Scripted_Clip");
  ASSERT_NE(scripted, nullptr);
  FlashPlayer* player = Flash_GetPlayer();
  EXPECT_EQ(player->depth, 0u);
  // Helper's body (a Stop) never ran; each call's result is the null object.
  EXPECT_NE(scripted->flags & SPRITE_PLAYING, 0);
  for (const char* n : {"Called", "Undef", "Glued"}) {
    const FlashValue* v = Flash_GetVariable(&player->globals, Flash_LookupSymbolId(n));
    EXPECT_EQ(v->type, FLASH_OBJECT) << n;
    EXPECT_EQ(Flash_ValuePlace(*v), nullptr) << n;
  }
  // A variable that holds no function is no function to call.
  FlashValue notAFunction;
  Flash_MakeObject(&notAFunction, scripted->holder);
  Flash_SetVariable(&player->globals, Flash_LookupSymbolId("Helper"), notAFunction);
  FlashValue two;
  Flash_MakeInt(&two, 0);
  Flash_PushValue(player, two);
  Flash_CallFunction(player, nullptr, scripted, Flash_LookupSymbolId("Helper"));
  FlashValue r;
  Flash_PopValue(player, &r);
  EXPECT_EQ(r.type, FLASH_OBJECT);
  EXPECT_EQ(player->depth, 0u);
}

TEST(ActionCalls, TheNinthParameterEndsTheBlock) {
  // Nine parameter names in a function defined and called in one block of
  // a movie.
  std::string def = "9B";
  std::vector<u8> d = {'N', 'i', 'n', 'e', 0, 9, 0};
  for (int i = 0; i < 9; ++i) {
    d.push_back(static_cast<u8>('p'));
    d.push_back(static_cast<u8>('0' + i));
    d.push_back(0);
  }
  d.push_back(0);
  d.push_back(0);
  char h[8];
  std::snprintf(h, sizeof h, "%02X%02X", static_cast<unsigned>(d.size() & 255), static_cast<unsigned>(d.size() >> 8));
  def += h;
  for (u8 c : d) {
    std::snprintf(h, sizeof h, "%02X", c);
    def += h;
  }
  // Push 0 arguments, "Nine"; CallFunction; then Ran_1 = 1 (never reached).
  const std::string call = "960B000700000000004E696E65003D";
  const std::string src = "movie ATTRACT\nroot\n  frame\n    script set Nine 0; set Ran_1 0\n    script hex " + def +
                          call + "; set Ran_1 1\nend\n";
  TestHost host;
  host.RequestSource(src);
  host.Step();
  EXPECT_EQ(HostTest_Global("Ran_1"), 0);
  EXPECT_EQ(Flash_GetPlayer()->depth, 0u);
  EXPECT_EQ(Screen_GetCurrent()->actionWarnings, std::vector<i32>{0});
}

}  // namespace
