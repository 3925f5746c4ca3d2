// The screen layer: loading on request, the frame's messages, the pools and
// the draw walk, through a scripted host that records every message.
#include <gtest/gtest.h>

#include <set>

#include "frontend/shell.h"
#include "screen_host.h"

namespace {

TEST(Screen, NullLoadAnswersKeepTheRequestPendingUntilTheHostAnswers) {
  TestHost host;
  host.nullLoads = 2;
  host.Request("timeline");
  host.Step(2);
  EXPECT_EQ(Screen_GetCurrent(), nullptr);
  EXPECT_EQ(host.Count(SYM_loadMovie), 2u);
  EXPECT_EQ(host.Count(SYM_startOfFrame), 0u);
  EXPECT_EQ(Screen_IsLoaded(nullptr), 0);
  host.Step();
  ASSERT_NE(Screen_GetCurrent(), nullptr);
  EXPECT_EQ(host.Count(SYM_loadMovie), 3u);
  EXPECT_EQ(host.Count(SYM_startOfFrame), 1u);
  EXPECT_EQ(Screen_IsLoaded("ATTRACT"), 1);
  EXPECT_EQ(Screen_IsLoaded("INGAME"), 0);
  host.Step();
  EXPECT_EQ(host.Count(SYM_loadMovie), 3u);  // asked no more
}

TEST(Screen, StartOfFrameGoesOutEveryFrameWithTheMenuBeforeTheRootAdvances) {
  TestHost host;
  i32 rootFrameSeen = -1;
  host.answer = [&](const ScreenMessage& m) -> void* {
    if (m.kind == SYM_startOfFrame) rootFrameSeen = Screen_GetCurrent()->sprites->currentFrame;
    return nullptr;
  };
  host.Request("timeline");
  host.Step();
  EXPECT_EQ(rootFrameSeen, 0);  // the root had not played its first frame yet
  EXPECT_EQ(Screen_GetCurrent()->sprites->currentFrame, 1);
  Screen_GetCurrent()->currentMenu = 77;
  Screen_GetCurrent()->enteringMenu = 0;
  host.log.clear();
  host.Step(3);
  std::vector<HostMessage> starts;
  for (const HostMessage& m : host.log)
    if (m.kind == SYM_startOfFrame) starts.push_back(m);
  ASSERT_EQ(starts.size(), 3u);
  for (const HostMessage& m : starts) {
    EXPECT_EQ(m.object, 77);
    EXPECT_EQ(m.menu, 77);
  }
  EXPECT_EQ(Screen_GetCurrent()->frameCounter, 4u);
}

TEST(Screen, PlacingAtAUsedDepthReturnsTheExistingPlace) {
  TestHost host;
  host.Request("timeline");
  host.Step();
  FlashSprite* root = Screen_GetCurrent()->sprites;
  const i32 used = Flash_PlacesInUse();
  FlashPlace* one = Flash_FindPlaceByDepth(root, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Flash_PlaceObject(root, 1), one);
  EXPECT_EQ(Flash_PlacesInUse(), used);
  FlashPlace* fresh = Flash_PlaceObject(root, 900);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Flash_PlacesInUse(), used + 1);
  EXPECT_EQ(Flash_PlaceObject(root, 928), nullptr);  // past the last depth
  // The list stays in ascending depth.
  i32 last = -1;
  for (FlashPlace* p = root->places; p; p = p->next) {
    EXPECT_GT(p->depth, last);
    last = p->depth;
  }
  EXPECT_EQ(last, 900);
}

TEST(Screen, ADefinitionThatDefinesNothingLeavesThePlaceInUse) {
  TestHost host;
  host.Request("timeline");
  host.Step();
  FlashScreen* s = Screen_GetCurrent();
  FlashSprite* root = s->sprites;
  // A damaged movie whose character points at an end tag.
  static const u8 kEndTag[4] = {0, 0, 0, 0};
  const u32 c = static_cast<u32>(s->characterCount - 1);
  const uintptr_t saved = s->characters[c];
  s->characters[c] = reinterpret_cast<uintptr_t>(kEndTag);
  FlashPlace* p = Flash_PlaceObject(root, 900);
  ASSERT_NE(p, nullptr);
  const i32 used = Flash_PlacesInUse();
  Flash_SetPlaceCharacter(p, static_cast<i32>(c));
  EXPECT_EQ(Flash_PlacesInUse(), used);
  // The slot is not handed out again, so the list gains no cycle.
  FlashPlace* q = Flash_PlaceObject(root, 901);
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  std::set<const FlashPlace*> seen;
  const FlashPlace* it = root->places;
  for (; it && seen.insert(it).second; it = it->next) {}
  EXPECT_EQ(it, nullptr) << "the list meets a place twice";
  s->characters[c] = saved;
}

TEST(Screen, OnlyABackgroundOtherThanTheDefaultMakesAList) {
  TestHost host;
  host.Request("timeline");
  host.Step();
  EXPECT_EQ(Screen_HasBackground(nullptr), 1);  // the movie's 12, 34, 56
  EXPECT_EQ(Screen_GetCurrent()->backgroundColor[2], 56);
  EXPECT_EQ(Screen_GetCurrent()->backgroundColor[3], 255);
  struct Case {
    u8 rgba[4];
    i32 listed;
  } cases[] = {{{102, 153, 153, 255}, 0}, {{102, 153, 153, 0}, 0}, {{102, 153, 154, 255}, 1}, {{0, 0, 0, 255}, 1}};
  for (const Case& c : cases) {
    Screen_SetBackgroundColor(nullptr, c.rgba);
    EXPECT_EQ(Screen_HasBackground(nullptr), c.listed) << int(c.rgba[2]) << " " << int(c.rgba[3]);
  }
  Screen_SetBackgroundColor(nullptr, nullptr);
  EXPECT_EQ(Screen_HasBackground(nullptr), 0);
}

TEST(Screen, ObjectImagesCountShapesFromTheBaseCharacter) {
  TestHost host;
  host.Request("shapes");
  host.Step();
  FlashSprite* holder = HostTest_Clip("Holder_Clip");
  ASSERT_NE(holder, nullptr);
  FlashPlace* dot = holder->places;
  ASSERT_NE(dot, nullptr);
  const i32 base = dot->character;
  FlashDrawState state;
  Flash_RootDrawState(&state);
  FlashRtcObject o{0, 0, 0, 0, 0xBABA, dot, &state};
  // Image n is the n-th DefineShape after the base (the clip between is
  // not counted), whatever was drawn before; past the table nothing.
  struct Case {
    i32 image;
    i32 character;
  } cases[] = {{2, base + 3}, {1, base + 2}, {0, base}, {2, base + 3}, {3, base + 3}};
  for (const Case& c : cases) {
    o.image = c.image;
    Screen_DrawObjectImage(&o);
    EXPECT_EQ(dot->character, c.character) << "image " << c.image;
    EXPECT_EQ(dot->baseCharacter, base);
  }
}

TEST(Screen, TheHostDrawsTheImagesOfControlledShapes) {
  TestHost host;
  host.Request("shapes");
  host.Step();
  FlashSprite* holder = HostTest_Clip("Holder_Clip");
  ASSERT_NE(holder, nullptr);
  holder->flags |= SPRITE_RTC_SHAPES;
  FlashPlace* dot = holder->places;
  const i32 base = dot->character;
  // The host asks for image 1 and then image 2 of the same shape, reading
  // the shape's size and position through the state handed over.
  std::vector<i32> images;
  f32 size[2] = {0, 0}, at[2] = {0, 0};
  host.answer = [&](const ScreenMessage& m) -> void* {
    if (m.kind != SYM_spriteInfoRequest) return nullptr;
    FlashRtcObject* o = static_cast<FlashRtcObject*>(m.reply);
    EXPECT_EQ(o->mark, 0xBABA);
    EXPECT_EQ(o->place, dot);
    images.push_back(o->image);
    if (o->image == 0) {
      o->image = 1;
      o->again = 1;
      Flash_GetObjectPositionF(o, &at[0], &at[1]);
    } else {
      o->image = 2;
      o->again = 0;
    }
    return o;
  };
  host.log.clear();
  host.Step();
  ASSERT_EQ(host.Count(SYM_spriteInfoRequest), 2u);
  EXPECT_EQ(host.log.back().object, Flash_LookupSymbolId("Holder_Clip"));
  EXPECT_EQ(images, (std::vector<i32>{0, 1}));
  EXPECT_EQ(dot->character, base + 3);  // image 2 was drawn last
  EXPECT_EQ(dot->baseCharacter, base);
  // The state is the place's transform after the holder's: 100 + 4, 50 + 6.
  EXPECT_FLOAT_EQ(at[0], 104.0f);
  EXPECT_FLOAT_EQ(at[1], 56.0f);
  // The shape's size: its bounds (20 x 30 for Dot_1) through the state's scale.
  FlashDrawState s;
  Flash_RootDrawState(&s);
  s.matrix.m[0] = 2.0f;
  FlashRtcObject o{0, 0, 0, 0, 0xBABA, dot, &s};
  Flash_SetPlaceCharacter(dot, base + 2);
  Flash_GetShapeSize(&o, size);
  EXPECT_FLOAT_EQ(size[0], 40.0f);
  EXPECT_FLOAT_EQ(size[1], 30.0f);
  // A host that always asks again is asked a bounded number of times.
  host.answer = [](const ScreenMessage& m) -> void* {
    if (m.kind != SYM_spriteInfoRequest) return nullptr;
    static_cast<FlashRtcObject*>(m.reply)->again = 1;
    return m.reply;
  };
  host.log.clear();
  host.Step();
  EXPECT_EQ(host.Count(SYM_spriteInfoRequest), 64u);
}

TEST(Screen, AControlledClipTheHostDoesNotAnswerIsNeitherDrawnNorAdvanced) {
  TestHost host;
  host.Request("timeline");
  host.Step();
  FlashSprite* outer = HostTest_Clip("Outer_Clip");
  ASSERT_NE(outer, nullptr);
  outer->flags |= SPRITE_RTC_CLIP;
  outer->flags |= SPRITE_CATCH_UP;
  outer->lastDrawnFrame = 99;
  const i32 frame = outer->currentFrame;
  host.log.clear();
  Screen_DrawWalk(nullptr);
  ASSERT_EQ(host.Count(SYM_filmLoopInfoRequest), 1u);
  EXPECT_EQ(host.log.back().object, Flash_LookupSymbolId("Outer_Clip"));
  EXPECT_EQ(outer->currentFrame, frame);
  EXPECT_EQ(outer->lastDrawnFrame, 99);
}

TEST(Screen, ReleaseFreesEveryPoolSlot) {
  TestHost host;
  host.Request("timeline");
  host.Step(3);
  EXPECT_GT(Flash_SpritesInUse(), 5);
  EXPECT_GT(Flash_PlacesInUse(), 5);
  Screen_Release(nullptr);
  EXPECT_EQ(Flash_SpritesInUse(), 0);
  EXPECT_EQ(Flash_PlacesInUse(), 0);
  EXPECT_EQ(Screen_GetCurrent(), nullptr);
  EXPECT_EQ(Screen_GetRecord()->sprites, nullptr);
  EXPECT_EQ(Screen_GetRecord()->characterCount, 0);
}

TEST(Screen, AFullPoolRefusesWithOneWarning) {
  TestHost host;
  host.Request("timeline");
  host.Step();
  FlashSprite* root = Screen_GetCurrent()->sprites;
  const i32 used = Flash_PlacesInUse();
  i32 made = 0;
  for (i32 d = 100; d < 927; ++d) made += Flash_PlaceObject(root, d) != nullptr;
  EXPECT_EQ(made, static_cast<i32>(FLASH_PLACE_POOL) - used);
  EXPECT_EQ(Flash_PlacesInUse(), static_cast<i32>(FLASH_PLACE_POOL));
  EXPECT_EQ(Screen_GetCurrent()->poolWarnings & 2, 2);
  // Sprites: new clips until none is left.
  const u8* clip = Screen_GetCharacter(nullptr, 1);
  i32 sprites = 0;
  while (Flash_NewSprite(nullptr, nullptr, clip, 1)) ++sprites;
  EXPECT_EQ(Flash_SpritesInUse(), static_cast<i32>(FLASH_SPRITE_POOL));
  EXPECT_EQ(Screen_GetCurrent()->poolWarnings & 1, 1);
  // The frames go on without writing outside the pools.
  host.Step(5);
  EXPECT_EQ(Flash_PlacesInUse(), static_cast<i32>(FLASH_PLACE_POOL));
}

// A host that moves the film loop Outer_Clip on every request.
void* MoveLoop(const ScreenMessage& m) {
  if (m.kind != SYM_filmLoopInfoRequest) return nullptr;
  FlashObjectRef* ref = static_cast<FlashObjectRef*>(m.reply);
  Flash_SetLoopPosition(ref, 10.0f, 20.0f);
  return ref;
}

std::vector<HostMessage> WalkRun(bool draw) {
  TestHost host;
  host.answer = MoveLoop;
  host.Request("timeline");
  host.Step();
  HostTest_Clip("Outer_Clip")->flags |= SPRITE_RTC_CLIP;
  for (int i = 0; i < 10; ++i) {
    host.Step();
    if (draw) Screen_Render(0);
  }
  return host.log;
}

TEST(Screen, TheWalkSendsTheSameMessagesWhetherOrNotFramesAreDrawn) {
  const std::vector<HostMessage> drawn = WalkRun(true);
  const std::vector<HostMessage> undrawn = WalkRun(false);
  EXPECT_EQ(drawn, undrawn);
  size_t loops = 0;
  for (const HostMessage& m : drawn) loops += m.kind == SYM_filmLoopInfoRequest;
  EXPECT_EQ(loops, 10u);
}

}  // namespace
