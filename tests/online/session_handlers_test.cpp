// The session manager's handlers fed directly: pongs, the lists' caps and
// removals keeping order, short replies, and the match data's modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/session.h"
#include "platform/sys.h"

namespace {

enum { kLogin = 0, kText = 15, kUserJoined = 16, kUserLeft = 17, kGameAdded = 18, kGameRemoved = 19 };

struct Message {
  LobbyEvent event{};
  std::vector<u8> bytes;
  Message& Word(u32 w) {
    const u8* p = reinterpret_cast<const u8*>(&w);
    bytes.insert(bytes.end(), p, p + 4);
    return *this;
  }
  Message& Text(const std::string& s, size_t pad = 0) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.insert(bytes.end(), pad ? pad - s.size() : 1, 0);
    return *this;
  }
  void To(int handler, u32 sender = 0) {
    event.length = static_cast<u16>(bytes.size());
    event.sender = sender;
    Online_TestHandler(handler)(&event, bytes.empty() ? nullptr : bytes.data());
  }
};

class SessionHandlers : public testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    Online_Reset();
    Online_TestFillUsers(0);
    while (Online_GetGameCount() > 0) Message().Word(static_cast<u32>(Online_GetGameId(0))).To(kGameRemoved);
  }
};

TEST_F(SessionHandlers, APongsSecondLetterSetsOrClearsTheUsersPongFlag) {
  Online_TestFillUsers(2);
  struct Case {
    const char* pong;
    int flag;
  };
  const Case cases[] = {{"BC", 1}, {"BB", 0}, {"BC", 1}};
  for (const Case& c : cases) {
    Online_GetUserByIndex(1)->ping_outstanding = 1;
    Message().Word(0).Text(c.pong).To(kText, 1001);
    EXPECT_EQ(Online_GetUserPongFlag(1), c.flag) << c.pong;
    EXPECT_EQ(Online_GetUserByIndex(1)->ping_outstanding, 0) << c.pong;
    EXPECT_EQ(Online_GetUserPongFlag(0), 0);
  }
}

TEST_F(SessionHandlers, TheSixtyFifthUserAndRoomAreDroppedAndRemovalsKeepOrder) {
  for (int i = 0; i < 65; ++i) {
    Message().Text("u" + std::to_string(i), 16).Word(2000 + i).Word(0).To(kUserJoined);
    Message().Text("g" + std::to_string(i), 16).Word(2).Word(1).Word(0).Word(0).Word(3000 + i).To(kGameAdded);
  }
  ASSERT_EQ(Online_GetUserCount(), 64);
  ASSERT_EQ(Online_GetGameCount(), 64);
  EXPECT_EQ(Online_FindUser(2064), nullptr);
  EXPECT_EQ(Online_FindGame("g64"), -1);
  Message().Word(2010).To(kUserLeft);
  Message().Word(3010).To(kGameRemoved);
  EXPECT_EQ(Online_GetUserCount(), 63);
  EXPECT_EQ(Online_GetGameCount(), 63);
  for (int i = 0; i < 63; ++i) {
    const int was = i < 10 ? i : i + 1;
    EXPECT_EQ(Online_GetLobbyUserId(i), 2000 + was) << i;
    EXPECT_EQ(Online_GetGameId(i), 3000 + was) << i;
  }
  // An id nobody has changes nothing.
  Message().Word(9999).To(kUserLeft);
  EXPECT_EQ(Online_GetUserCount(), 63);
}

TEST_F(SessionHandlers, ShortAndOverlongMessagesStayInsideThePayload) {
  // A user text whose count runs past the payload is ignored.
  static std::string got;
  got = "none";
  Online_SetTextCallback([](const LobbyEvent*, u8*, const char* text) { got = text; });
  Message().Word(50).Text("Dlost").To(kText, 1000);
  EXPECT_EQ(got, "none");
  // A text without its zero still arrives terminated.
  Message m;
  m.Word(0);
  for (char ch : std::string("Exyz")) m.bytes.push_back(static_cast<u8>(ch));
  m.To(kText, 1000);
  EXPECT_EQ(got, "Exyz");
  Online_SetTextCallback(nullptr);
  // A name of 16 bytes without a zero is cut to 15 characters; a data
  // length longer than the payload copies what is there.
  Message().Text("ABCDEFGHIJKLMNOP", 16).Word(77).To(kGameAdded);
  Message().Text("ABCDEFGHIJKLMNOP", 16).Word(2).Word(1).Word(0).Word(0).Word(77).To(kGameAdded);
  ASSERT_EQ(Online_GetGameCount(), 1);  // the first was too short
  EXPECT_STREQ(Online_GetGameName(0), "ABCDEFGHIJKLMNO");
  Message().Text("longdata", 16).Word(555).Word(100000).Text("abc").To(kUserJoined);
  ASSERT_EQ(Online_GetUserCount(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Online_GetUserData(555))), "abc");
  // A reply too short for its words changes nothing and ends the wait.
  Online_TestSetState(ONLINE_LOGIN_WAIT);
  Message().To(kLogin);
  EXPECT_EQ(Online_GetState(), ONLINE_READY);
}

TEST_F(SessionHandlers, MatchDataOfAnUnknownModeSendsNothingAndFails) {
  const u8 data[4] = {1, 2, 3, 4};
  EXPECT_EQ(Online_SendMatchData(data, 4, 2), 0);
  EXPECT_EQ(Online_SendMatchData(data, 4, -1), 0);
  // Without a session the lobby library refuses the others.
  EXPECT_EQ(Online_SendMatchData(data, 4, 1), 0);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
}

}  // namespace
