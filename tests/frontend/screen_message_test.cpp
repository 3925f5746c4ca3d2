// The screen message protocol: what a host handler receives, how integer
// and text answers come back, and the fallbacks of unanswered queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "movie_fixtures.h"

namespace {

// What the test handler saw and answers; reset by each test.
struct HandlerState {
  ScreenMessage last{};
  int calls = 0;
  enum Mode { NONE, INT, RAW_BUFFER, TEXT, FOREIGN_TEXT } mode = NONE;
  i32 value = 0;
  std::string text;
};
HandlerState sHandler;

void* TestHandler(const ScreenMessage& m) {
  sHandler.last = m;
  ++sHandler.calls;
  switch (sHandler.mode) {
    case HandlerState::INT: return Screen_ReplyInt(sHandler.value);
    case HandlerState::RAW_BUFFER: return m.reply;  // the buffer, first word untouched
    case HandlerState::TEXT: return Screen_ReplyText(sHandler.text.c_str());
    case HandlerState::FOREIGN_TEXT: {
      static const char kElsewhere[] = "not in the buffer";
      const char* p = kElsewhere;
      std::memcpy(m.reply, &p, sizeof p);
      return m.reply;
    }
    case HandlerState::NONE: break;
  }
  return nullptr;
}

class ScreenMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sHandler = HandlerState{};
    screen_->hostHandler = TestHandler;
    screen_->currentMenu = 1385;
    screen_->frameTime = 0.0166f;
    Screen_SetCurrent(screen_.get());
  }
  void TearDown() override { Screen_SetCurrent(nullptr); }
  MovieTestScreen screen_;
};

TEST_F(ScreenMessageTest, AHandlerReceivesTheMessageAsSent) {
  int reply = 0;
  EXPECT_EQ(Screen_SendMessage(nullptr, SYM_XButton, 992, 3, &reply), nullptr);
  EXPECT_EQ(sHandler.calls, 1);
  EXPECT_EQ(sHandler.last.kind, SYM_XButton);
  EXPECT_EQ(sHandler.last.object, 992);
  EXPECT_EQ(sHandler.last.menu, 1385);
  EXPECT_EQ(sHandler.last.reserved, 0);
  EXPECT_FLOAT_EQ(sHandler.last.frameTime, 0.0166f);
  EXPECT_EQ(sHandler.last.argument, 3);
  EXPECT_EQ(sHandler.last.reply, &reply);
  // An event carries no argument and no reply.
  Screen_SendEvent(screen_.get(), SYM_startOfFrame, 1385);
  EXPECT_EQ(sHandler.last.kind, SYM_startOfFrame);
  EXPECT_EQ(sHandler.last.argument, 0);
  EXPECT_EQ(sHandler.last.reply, nullptr);
  // No screen, or a screen without a handler: nothing is sent.
  Screen_SetCurrent(nullptr);
  EXPECT_EQ(Screen_QueryInt(nullptr, SYM_intDataRequest, 1, 0), 0);
  EXPECT_EQ(sHandler.calls, 2);
}

TEST_F(ScreenMessageTest, IntegerQueriesAndTheirFallbacks) {
  struct Case {
    const char* what;
    HandlerState::Mode mode;
    i32 value;
    i32 queryInt, queryOr, marker;
  } cases[] = {
      // what                   mode                   answer  QueryInt  QueryIntOr(77)  QueryMarker
      {"unanswered",            HandlerState::NONE,    0,      0,        77,             17},
      {"answered 0",            HandlerState::INT,     0,      0,        0,              17},
      {"answered a menu",       HandlerState::INT,     1385,   1385,     1385,           1385},
      {"answered -1",           HandlerState::INT,     -1,     -1,       -1,             0xFFFF},
      {"low 16 bits zero",      HandlerState::INT,     0x10000, 0x10000, 0x10000,        17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sHandler.mode = c.mode;
    sHandler.value = c.value;
    EXPECT_EQ(Screen_QueryInt(nullptr, SYM_intDataRequest, 5, 9), c.queryInt);
    EXPECT_EQ(Screen_QueryIntData(nullptr, 5, 9), c.queryInt);
    EXPECT_EQ(sHandler.last.argument, 9);
    EXPECT_EQ(Screen_QueryIntOr(nullptr, 5, 77), c.queryOr);
    EXPECT_EQ(sHandler.last.kind, SYM_intDataRequest);
    EXPECT_EQ(sHandler.last.argument, 77);  // the default goes as the argument
    EXPECT_EQ(Screen_QueryMarker(nullptr, SYM_startupMarker), c.marker);
    EXPECT_EQ(sHandler.last.kind, SYM_markerDataRequest);
    EXPECT_EQ(sHandler.last.argument, 1);
  }
  // The cell's reference addresses its integer.
  FlashIntReplyCell* cell = Screen_GetIntReplyCell();
  EXPECT_EQ(Screen_ReplyInt(42), &cell->ref);
  EXPECT_EQ(*cell->ref, 42);
  cell->ref = nullptr;
  Screen_ResetIntReplyCell();
  EXPECT_EQ(cell->ref, &cell->value);
}

TEST_F(ScreenMessageTest, TextAnswersComeThroughTheReplyBuffer) {
  const char* fallback = "initial";
  // Unanswered: no reply; the caller shows the field's initial text.
  void* answer = Screen_RequestString(nullptr, 992, 0, fallback);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(sHandler.last.kind, SYM_stringDataRequest);
  EXPECT_EQ(sHandler.last.reply, Screen_GetReplyBuffer(nullptr));
  // The buffer returned without touching its first word: the fallback.
  sHandler.mode = HandlerState::RAW_BUFFER;
  answer = Screen_RequestString(nullptr, 992, 0, fallback);
  EXPECT_EQ(Screen_ReadTextReply(answer, fallback), fallback);
  // A text written through the helper, from byte 16.
  sHandler.mode = HandlerState::TEXT;
  sHandler.text = "Home 3  Away 2";
  answer = Screen_RequestString(nullptr, 992, 0, fallback);
  const char* text = Screen_ReadTextReply(answer, fallback);
  EXPECT_STREQ(text, "Home 3  Away 2");
  EXPECT_EQ(text, reinterpret_cast<const char*>(Screen_GetReplyBuffer(nullptr)) + 16);
  // A first word pointing outside the buffer is not read.
  sHandler.mode = HandlerState::FOREIGN_TEXT;
  EXPECT_EQ(Screen_ReadTextReply(Screen_RequestString(nullptr, 992, 0, fallback), fallback), nullptr);
  // Another pointer than the buffer gives no text.
  char other[32] = {};
  EXPECT_EQ(Screen_ReadTextReply(other, fallback), nullptr);
}

TEST_F(ScreenMessageTest, TheTextHelperCutsAt2031CharactersAndTerminates) {
  u8* buffer = Screen_GetReplyBuffer(nullptr);
  struct Case {
    size_t length;
    size_t kept;
  } cases[] = {{0, 0}, {1, 1}, {2031, 2031}, {2032, 2031}, {5000, 2031}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::memset(buffer, 0x55, MOVIE_REPLY_BUFFER_SIZE);
    const std::string text(c.length, 'q');
    EXPECT_EQ(Screen_ReplyText(text.c_str()), buffer);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(buffer) + 16), c.kept);
    EXPECT_EQ(buffer[MOVIE_REPLY_BUFFER_SIZE - 1], c.kept == 2031 ? 0 : 0x55);
  }
  // A text the handler wrote itself without a terminator is cut at the
  // buffer's end.
  std::memset(buffer + 16, 'z', MOVIE_REPLY_BUFFER_SIZE - 16);
  const char* start = reinterpret_cast<const char*>(buffer) + 100;
  std::memcpy(buffer, &start, sizeof start);
  const char* text = Screen_ReadTextReply(buffer, nullptr);
  ASSERT_EQ(text, start);
  EXPECT_EQ(std::strlen(text), MOVIE_REPLY_BUFFER_SIZE - 100 - 1);
}

}  // namespace
