// The account form's date rules, the registration post's body and its
// answers, against our web server and a one-answer server.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "http_support.h"
#include "online/http/account.h"
#include "platform/http.h"

namespace {

// Atomic because the completion may run on another thread while the test polls these two.
std::atomic<int> gPostCalls{0};
std::atomic<int> gPostResult{-1};
void OnPosted(int result) {
  // The result is stored before the count goes up, so a waiter that sees the count at 1 also sees
  // this result.
  gPostResult.store(result);
  gPostCalls.fetch_add(1);
}

void FillForm(const char* name, const char* password) {
  // The reset also puts the date back to January 1, 1975, which the fields below do not touch.
  Account_ResetForm();
  // The getters return the form's own buffers, so the copy writes straight into the form and the
  // text has to fit the field.
  std::strcpy(Account_GetUserName(), name);
  std::strcpy(Account_GetPassword(), password);
  std::strcpy(Account_GetPasswordAgain(), password);
  std::strcpy(Account_GetFirstName(), "Ada");
  std::strcpy(Account_GetLastName(), "Lovelace");
  std::strcpy(Account_GetEmail(), "ada@example.com");
  std::strcpy(Account_GetZipCode(), "12345");
}

// Posts the form and waits for the completion -> its result.
int PostForm() {
  // Cleared before the post starts; clearing afterwards could wipe out a completion that had
  // already come.
  gPostCalls.store(0);
  gPostResult.store(-1);
  // 1 says only that the post was started. How it ended comes through OnPosted.
  EXPECT_EQ(PostAccountCreation(OnPosted), 1);
  EXPECT_TRUE(HttpTest_WaitFor([] { return gPostCalls.load() == 1; }));
  // The client may still be there for a moment after the completion, so its closing is waited for
  // separately. The next post then starts with none open.
  EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; })) << "the client is closed";
  return gPostResult.load();
}

TEST(AccountForm, BodyAtTheStartValues) {
  Account_ResetForm();
  std::strcpy(Account_GetUserName(), "abcd");
  // Empty fields are still sent with their names. The argument false writes the password as it is;
  // true puts *** in its place.
  EXPECT_EQ(Account_BuildPostBody(false),
            "cmd=create&username=abcd&password=&first_name=&last_name=&month=1&day=1&year=1975&email=&zipcode="
            "&submit=Submit\n");
  EXPECT_STREQ(Account_GetMonthName(), "January");
  EXPECT_EQ(Account_GetMonthNumber(), 1);
}

TEST(AccountForm, ReservedCharactersAreEncodedAndOurServerDecodesThem) {
  // Every character that has a meaning in a form body is in this password: & becomes %26, = %3D, +
  // %2B, % %25, and the space a plus sign.
  FillForm("ab cd", "p&w=+%d x");
  // Left unencoded, this & would start a second username field; the count of one per name in get
  // would then fail.
  std::strcpy(Account_GetFirstName(), "A&username=x");
  std::strcpy(Account_GetLastName(), "O'Neil-Smith_~.");
  const std::string body = Account_BuildPostBody(false);
  EXPECT_NE(body.find("password=p%26w%3D%2B%25d+x&"), std::string::npos) << body;
  std::vector<std::pair<std::string, std::string>> fields;
  ASSERT_TRUE(WebServer_DecodeForm(body, &fields));
  auto get = [&](const char* name) {
    // Counts how often the name occurs, so a duplicate is noticed and not just covered by the last
    // value.
    int seen = 0;
    std::string value;
    for (const auto& f : fields)
      if (f.first == name) ++seen, value = f.second;
    EXPECT_EQ(seen, 1) << name;
    return value;
  };
  EXPECT_EQ(get("username"), "ab cd");
  EXPECT_EQ(get("password"), "p&w=+%d x");
  EXPECT_EQ(get("first_name"), "A&username=x");
  EXPECT_EQ(get("last_name"), "O'Neil-Smith_~.");
  EXPECT_EQ(get("submit"), "Submit");
  // The masked body must not hold the encoded password either, so its beginning is searched for in
  // that form.
  EXPECT_EQ(Account_BuildPostBody(true).find("p%26"), std::string::npos);
  EXPECT_NE(Account_BuildPostBody(true).find("&password=***&"), std::string::npos);
}

TEST(AccountForm, DateRules) {
  enum Step { NEXT_MONTH, PREV_MONTH, NEXT_DAY, PREV_DAY, NEXT_YEAR, PREV_YEAR };
  struct Case {
    const char* what;
    // Months count from 0 here, while Account_GetMonthNumber counts from 1, hence the - 1 in the
    // comparisons.
    int month, day, year;  // before (month 0-11)
    Step step;
    // The length belongs to the month after the step. From January 31, 2001 the next month answers
    // 28, and the day is cut from 31 to 28 with it.
    int answer;            // the month length answered
    int toMonth, toDay, toYear;
  };
  const Case cases[] = {
      // what                        before          step        len  after
      {"Jan 31 -> Feb",              0, 31, 2001,    NEXT_MONTH, 28,  1, 28, 2001},
      {"Jan 31 -> Feb, leap",        0, 31, 2000,    NEXT_MONTH, 29,  1, 29, 2000},
      {"Jan 31 -> Feb, 1996 leap",   0, 31, 1996,    NEXT_MONTH, 29,  1, 29, 1996},
      {"December stays",             11, 5, 1990,    NEXT_MONTH, 31,  11, 5, 1990},
      {"January stays",              0, 5, 1990,     PREV_MONTH, 31,  0, 5, 1990},
      {"Mar 31 -> Feb",              2, 31, 1999,    PREV_MONTH, 28,  1, 28, 1999},
      {"May 31 -> Apr 30",           4, 31, 1999,    PREV_MONTH, 30,  3, 30, 1999},
      {"1905 stays",                 5, 1, 1905,     PREV_YEAR,  30,  5, 1, 1905},
      {"2004 stays",                 5, 1, 2004,     NEXT_YEAR,  30,  5, 1, 2004},
      {"Feb 29 2000 -> 2001",        1, 29, 2000,    NEXT_YEAR,  28,  1, 28, 2001},
      {"Feb 29 2000 -> 1999",        1, 29, 2000,    PREV_YEAR,  28,  1, 28, 1999},
      {"day up",                     1, 27, 2000,    NEXT_DAY,   29,  1, 28, 2000},
      {"day stops at the length",    1, 28, 2001,    NEXT_DAY,   28,  1, 28, 2001},
      {"day down",                   1, 2, 2001,     PREV_DAY,   28,  1, 1, 2001},
      {"day stops at 1",             1, 1, 2001,     PREV_DAY,   28,  1, 1, 2001},
  };
  for (const Case& c : cases) {
    // The reset gives January 1, 1975. Year and month are set before the day because they decide
    // its limit: February 29 can be reached only once the year is 2000. The year steps stop at
    // 1905 and 2004, so a row outside that range would never leave its loop.
    Account_ResetForm();
    // Reach the starting date with the steps themselves.
    while (Account_GetYear() < c.year) Account_NextYear();
    while (Account_GetYear() > c.year) Account_PrevYear();
    while (Account_GetMonthNumber() - 1 < c.month) Account_NextMonth();
    while (Account_GetDay() < c.day) Account_NextDay();
    // Makes sure the starting date was reached, so a later mismatch is due to the step under test.
    ASSERT_EQ(Account_GetYear(), c.year) << c.what;
    ASSERT_EQ(Account_GetMonthNumber() - 1, c.month) << c.what;
    ASSERT_EQ(Account_GetDay(), c.day) << c.what;
    i32 answer = 0;
    switch (c.step) {
      case NEXT_MONTH: answer = Account_NextMonth(); break;
      case PREV_MONTH: answer = Account_PrevMonth(); break;
      case NEXT_DAY: answer = Account_NextDay(); break;
      case PREV_DAY: answer = Account_PrevDay(); break;
      case NEXT_YEAR: answer = Account_NextYear(); break;
      case PREV_YEAR: answer = Account_PrevYear(); break;
    }
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(Account_GetMonthNumber() - 1, c.toMonth) << c.what;
    EXPECT_EQ(Account_GetDay(), c.toDay) << c.what;
    EXPECT_EQ(Account_GetYear(), c.toYear) << c.what;
  }
}

TEST(AccountPost, AnswersGiveResultAndErrorKind) {
  struct Case {
    const char* what;
    // Sent as it stands, status line and all. "transfer error" promises 50 bytes and delivers 5;
    // an empty string stands for a server that answers nothing.
    std::string answer;  // what the server sends
    // 1 needs both status 200 and <SUCCESS> in capitals: <success> with 200 fails, and so does the
    // right mark with 500.
    int result;
    // 0 means the name is taken, 1 any other failure in these rows. "already exists" is found in
    // any mix of letters and with status 409 as well as 200.
    int kind;            // -1: not looked at (success)
  };
  // Rows alternate between the two kinds, so each shows its own.
  const Case cases[] = {
      {"success", "HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\n<html><SUCCESS></html>", 1, -1},
      {"exists in capitals", "HTTP/1.1 409 Conflict\r\nContent-Length: 22\r\n\r\nACCOUNT ALREADY EXISTS", 0, 0},
      {"transfer error", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", 0, 1},
      {"exists with 200", "HTTP/1.1 200 OK\r\nContent-Length: 23\r\n\r\nThe name already exists", 0, 0},
      {"200 without the mark", "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nwhatever", 0, 1},
      {"exists again", "HTTP/1.1 409 Conflict\r\nContent-Length: 14\r\n\r\nalready exists", 0, 0},
      {"no answer text", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 0, 1},
      {"exists once more", "HTTP/1.1 409 Conflict\r\nContent-Length: 14\r\n\r\nAlready Exists", 0, 0},
      {"mark in other letters", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<success>", 0, 1},
      {"mark but 500", "HTTP/1.1 500 Oops\r\nContent-Length: 9\r\n\r\n<SUCCESS>", 0, 1},
      {"no answer at all", "", 0, 1},
  };
  for (const Case& c : cases) {
    // A new server for each row, ready before the form is posted.
    CannedServer canned(c.answer);
    FillForm("abcd", "secret1");
    EXPECT_EQ(PostForm(), c.result) << c.what;
    if (c.kind >= 0) {
      EXPECT_EQ(Account_GetErrorKind(), c.kind) << c.what;
    }
    const std::string request = canned.Request();
    // rfind with position 0 looks only at the very start, so the request has to begin with this
    // line.
    EXPECT_EQ(request.rfind("POST /nq_auth/servlets/login HTTP/1.1\r\n", 0), 0u) << c.what;
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nUser-Agent: R8TSports\r\n"), std::string::npos);
    // The + 4 steps over the blank line that ends the headers. The form has not changed since the
    // post, so building the body again gives what should have been sent, real password included.
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), Account_BuildPostBody(false)) << c.what;
  }
}

TEST(AccountPost, ClientThatCannotBeMadeAnswersZeroWithoutCompletion) {
  FillForm("abcd", "secret1");
  gPostCalls.store(0);
  // A switch that outlives the call, so it is turned off again right after the post for the sake
  // of later tests.
  Http_TestFailCreate(true);
  EXPECT_EQ(PostAccountCreation(OnPosted), 0);
  Http_TestFailCreate(false);
  // When PostAccountCreation returns 0 the callback is not called, so a caller must not wait for
  // it.
  EXPECT_EQ(gPostCalls.load(), 0);
  EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; }));
}

TEST(AccountPost, OurServerRegistersOnceAndTheOutputNeverHoldsThePassword) {
  // Declared before the server, so the folder outlives it.
  HttpDataDir data;
  WebServerConfig config;
  config.data_dir = data.Folder();
  HttpServerRun server(config);
  testing::internal::CaptureStdout();
  // "Pw" and "42" come through form encoding unchanged, so searching for them finds the password
  // raw or encoded. Neither occurs in the other fields.
  FillForm("Slugger 9", "Pw&=+% 42");
  const int first = PostForm();
  std::strcpy(Account_GetUserName(), "sLUGGER 9");  // the same name in other letters
  const int second = PostForm();
  // Read at once, because the third post fails in another way and replaces it.
  const int secondKind = Account_GetErrorKind();
  std::strcpy(Account_GetUserName(), "Slugger 10");
  // With a new name the account no longer clashes, so the short zip code is what is left to
  // refuse.
  std::strcpy(Account_GetZipCode(), "1234");  // our server checks the form too
  const int third = PostForm();
  const int thirdKind = Account_GetErrorKind();
  // The results wait in variables until the capture has ended, so the messages of the checks below
  // reach the real output.
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(secondKind, 0);
  // The form's code posts a four-digit zip code without complaint, so this refusal is the server's
  // answer.
  EXPECT_EQ(third, 0);
  EXPECT_EQ(thirdKind, 1);
  EXPECT_EQ(output.find("Pw"), std::string::npos) << output;
  EXPECT_EQ(output.find("42"), std::string::npos) << output;
  // The body is printed in its masked form, which shows that the searches above looked through
  // output that really contains the post.
  EXPECT_NE(output.find("username=Slugger+9&password=***&first_name=Ada"), std::string::npos) << output;
  EXPECT_NE(output.find("Error: Account already exists.\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Error: You must type a valid 5 digit zip code!\n"), std::string::npos) << output;
  EXPECT_EQ(server.Log().find("Pw"), std::string::npos) << "nor the server's log";
  // The account is in the accounts file as the lobby login needs it.
  const std::string accounts = HttpTest_ReadFile(data.Folder() + "/accounts.txt");
  // The fields are stored decoded, with tabs between them, and the posted year 1975, month 1 and
  // day 1 become 1975-01-01.
  EXPECT_NE(accounts.find("Slugger 9\tPw&=+% 42\tAda\tLovelace\tada@example.com\t12345\t1975-01-01\t"), std::string::npos);
}

}  // namespace
