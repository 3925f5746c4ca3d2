/*
 * Exercises the event bus with four shared listener records whose callbacks append to one log, so
 * the order of deliveries can be compared as a list of strings. The fixture empties the bus and
 * the log before each test. A separate test at the end checks that Err_Error prints its text and
 * halts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/event.h"
#include "halt_catcher.h"
#include "platform/sys.h"

namespace {

// Each listener appends "name:code:a" to the shared log when called.
std::vector<std::string> gLog;
EventListener gA, gB, gC, gLate;

void Record(const char* name, const EventMessage* m) {
  gLog.push_back(std::string(name) + ":" + std::to_string(m->code) + ":" + std::to_string(m->a));
}
void OnA(const EventMessage* m) { Record("A", m); }
void OnB(const EventMessage* m) { Record("B", m); }
void OnC(const EventMessage* m) { Record("C", m); }
void OnLate(const EventMessage* m) { Record("Late", m); }

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Event_Init();
    gLog.clear();
  }
};

// Code lists end at a 0, so kNone selects no codes at all.
const u8 kCodes5[] = {5, 0};
const u8 kCodes5And7[] = {5, 7, 0};
const u8 kNone[] = {0};

TEST_F(EventBusTest, DeliversInRegistrationOrderByMask) {
  EXPECT_EQ(Event_RegisterListener(&gA, "A", OnA, kCodes5And7), 1);
  EXPECT_EQ(Event_RegisterListener(&gB, "B", OnB, kCodes5), 2);
  // The return value is the number of registered listeners; C counts as the third although it
  // listens to nothing.
  EXPECT_EQ(Event_RegisterListener(&gC, "C", OnC, kNone), 3);
  Event_Post(5, 1, 0);
  Event_Post(7, 2, 0);
  Event_Post(9, 3, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"A:5:1", "B:5:1", "A:7:2"}));
  EXPECT_STREQ(gA.name, "A");
}

TEST_F(EventBusTest, MaskCoversAllFourWordsAndDuplicatesOnce) {
  const u8 codes[] = {31, 32, 127, 127, 64, 0};
  Event_RegisterListener(&gA, "A", OnA, codes);
  // These codes touch both edges of a 32-bit mask word: 31 is the last bit of word 0, 32 the first
  // of word 1, 127 the last of word 3. 33 was not asked for and must stay silent.
  for (u8 code : {u8{31}, u8{32}, u8{33}, u8{64}, u8{127}, u8{0}}) Event_Post(code, code, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"A:31:31", "A:32:32", "A:64:64", "A:127:127"}));
}

TEST_F(EventBusTest, CodeZeroIsNeverDelivered) {
  const u8 codes[] = {1, 0, 2};  // the list ends at the 0
  Event_RegisterListener(&gA, "A", OnA, codes);
  Event_Post(0, 0, 0);
  Event_Post(2, 0, 0);
  EXPECT_TRUE(gLog.empty());
}

// A listener that registers another during the post: the new one is
// reached in the same delivery.
void OnRegistering(const EventMessage* m) {
  Record("A", m);
  Event_RegisterListener(&gLate, "Late", OnLate, kCodes5);
}
// A listener that unregisters itself: the walk goes on to its successor.
void OnLeaving(const EventMessage* m) {
  Record("B", m);
  // Null arguments unregister the record, here while the bus is still inside its callback.
  Event_RegisterListener(&gB, nullptr, nullptr, nullptr);
}
// A listener that posts a nested event.
void OnNesting(const EventMessage* m) {
  Record("A", m);
  // A also listens to 7, so without this test the nested post would call back here and post 7
  // endlessly.
  if (m->code == 5) Event_Post(7, 9, 0);
}

TEST_F(EventBusTest, ReentrantRegisterUnregisterAndNestedPosts) {
  Event_RegisterListener(&gA, "A", OnRegistering, kCodes5);
  Event_RegisterListener(&gB, "B", OnLeaving, kCodes5);
  Event_RegisterListener(&gC, "C", OnC, kCodes5);
  Event_Post(5, 1, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"A:5:1", "B:5:1", "C:5:1", "Late:5:1"}));
  // Late made it four, and B took itself out.
  EXPECT_EQ(Event_GetListenerCount(), 3);

  Event_Init();
  gLog.clear();
  Event_RegisterListener(&gA, "A", OnNesting, kCodes5And7);
  Event_RegisterListener(&gC, "C", OnC, kCodes5And7);
  Event_Post(5, 1, 0);
  // The nested post runs to its end inside A's callback, so C sees 7 before the outer 5 reaches
  // it.
  EXPECT_EQ(gLog, (std::vector<std::string>{"A:5:1", "A:7:9", "C:7:9", "C:5:1"}));
}

TEST_F(EventBusTest, UnregisterAndInit) {
  Event_RegisterListener(&gA, "A", OnA, kCodes5);
  EXPECT_EQ(Event_RegisterListener(&gB, nullptr, nullptr, nullptr), 0);  // not registered
  EXPECT_EQ(Event_GetListenerCount(), 1);
  Event_Init();
  Event_Post(5, 1, 0);
  EXPECT_TRUE(gLog.empty());
  EXPECT_NE(gA.mask[0], 0u);  // the record keeps its mask
}

TEST(ErrError, PrintsThePlainMessageAndHalts) {
  testing::internal::CaptureStdout();
  // No arguments are formatted in: the %d must come out as it stands.
  EXPECT_HALT(Err_Error("invalid iBank %d"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "********Err_Error:invalid iBank %d\n");
}

}  // namespace
