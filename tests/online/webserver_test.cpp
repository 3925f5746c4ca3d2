// Our web server seen from a plain socket: the registration's rules, a name
// taken in other letters, the accounts file written safely, what it serves
// and refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "http_support.h"
#include "lobbyserver.h"

namespace {

// One exchange over a fresh connection -> what came back (until the close).
std::string ExchangeRaw(uint16_t port, const std::string& request) {
  // The port is reached over loopback.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  // A failed connection gives back an empty string. AnswerStatus turns that into 0, which no test
  // expects, so the failure shows up as a wrong status.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return "";
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  // Nothing here parses the answer's length. The loop ends when the server closes the connection
  // or recv fails, so it depends on the server closing after one answer. A connection held open
  // would leave the test waiting.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return answer;
}

int AnswerStatus(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }
// The body starts after the first blank line, past its four bytes. Without a blank line the result
// is empty.
std::string AnswerBody(const std::string& answer) {
  const size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

// Starts from a form that passes each rule and replaces values by name, so a test names just what
// it wants wrong. A name that is not in the list changes nothing. Values go in as they are,
// without escaping: a case writes "+" or "%09" itself when it wants the server to decode one.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::pair<std::string, std::string>> fields = {
      {"cmd", "create"},      {"username", "Rookie 7"}, {"password", "hunter22"}, {"first_name", "Ty"},
      {"last_name", "Cobb"},  {"month", "12"},          {"day", "18"},            {"year", "2004"},
      {"email", "ty@cobb.org"}, {"zipcode", "30301"},   {"submit", "Submit"}};
  for (const auto& [name, value] : changes)
    for (auto& f : fields)
      if (f.first == name) f.second = value;
  std::string body;
  for (const auto& f : fields) body += (body.empty() ? "" : "&") + f.first + "=" + f.second;
  // PostRaw counts this newline in Content-Length, so the server receives it as part of the body,
  // right behind the last value.
  return body + "\n";
}

std::string PostRaw(uint16_t port, const std::string& body) {
  return ExchangeRaw(port, "POST /nq_auth/servlets/login HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
}

// googletest builds a new fixture object for each test and runs SetUp before the body. The tests
// start their server themselves, after the files are in place, which lets one of them replace the
// index first.
class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Write("news.txt", "News!");
    // An index line is a file name, a tab and a title. The comment line and the blank line must
    // not show up in the listing.
    data_.Write("rosters.txt", "# index\nopen.ros\tOpening day\n\nsecond.ros\tSecond\n");
    data_.Write("open.ros", "OPEN");
    data_.Write("second.ros", "2");
    // On disk but not in the index, so a 404 for it can only come from the index check.
    data_.Write("hidden.ros", "not listed");
    config_.data_dir = data_.Folder();
  }
  HttpDataDir data_;
  WebServerConfig config_;
};

// Each case breaks one thing in an otherwise valid form, so the refusal must come from that rule.
// The message is only a part of the expected answer text.
TEST_F(WebServerTest, EachRegistrationRuleRefuses) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> changes;
    const char* message;
  };
  // The values sit close to the limits: names and passwords of 3 and of 16 characters are both
  // refused. February 30 fails even in 2000, a leap year with 29 days, and February 29 fails in
  // 1999, which is none. The years 1904 and 2005 are refused while the 2004 of the default form
  // passes.
  const Case cases[] = {
      {{{"username", "abc"}}, "user name"},
      {{{"username", "abcd+"}}, "user name"},  // ends in a blank
      {{{"username", "ab_cd"}}, "user name"},
      {{{"username", "abcdefghijklmnop"}}, "user name"},
      {{{"password", "abc"}}, "password"},
      {{{"password", "abcdefghijklmnop"}}, "password"},
      {{{"password", "abc%09d"}}, "password"},  // a tab would split the accounts line
      {{{"first_name", ""}}, "first name"},
      {{{"last_name", ""}}, "last name"},
      {{{"email", "tc@.org"}}, "email"},       // "@" at index 2, not below L - 5
      {{{"email", "@abc.org"}}, "email"},
      {{{"email", "ty@cobb.info"}}, "email"},
      {{{"zipcode", "3030"}}, "zip"},
      {{{"zipcode", "3030a"}}, "zip"},
      {{{"month", "13"}}, "birth date"},
      {{{"month", "2"}, {"day", "30"}, {"year", "2000"}}, "birth date"},
      {{{"month", "2"}, {"day", "29"}, {"year", "1999"}}, "birth date"},
      {{{"year", "1904"}}, "birth date"},
      {{{"year", "2005"}}, "birth date"},
      {{{"day", "x"}}, "birth date"},
      {{{"cmd", "delete"}}, "Unknown command"},
  };
  HttpServerRun server(config_);
  for (const Case& c : cases) {
    const std::string answer = PostRaw(server.Port(), FormBody(c.changes));
    EXPECT_EQ(AnswerStatus(answer), 400) << FormBody(c.changes);
    EXPECT_NE(AnswerBody(answer).find(c.message), std::string::npos) << AnswerBody(answer);
  }
  // "zz" is not a pair of hexadecimal digits, so the body cannot be decoded.
  EXPECT_EQ(AnswerStatus(PostRaw(server.Port(), "cmd=create&username=%zz")), 400) << "a bad escape";
  EXPECT_EQ(AnswerStatus(PostRaw(server.Port(), FormBody({}) + "&cmd=create")), 400) << "a name given twice";
  // One server took all the refused forms above, so a single look at the end covers every one of
  // them: a stream on a missing file tests false.
  EXPECT_FALSE(std::ifstream(data_.Folder() + "/accounts.txt")) << "nothing stored";
  // The age rule against the server's date.
  WebAccount account;
  std::vector<std::pair<std::string, std::string>> fields;
  // Decoding and checking are called directly here because WebServer_CheckForm takes today's date
  // as arguments; the result then does not hang on the clock of the machine.
  ASSERT_TRUE(WebServer_DecodeForm(FormBody({{"year", "2004"}, {"month", "12"}, {"day", "18"}}), &fields));
  EXPECT_NE(WebServer_CheckForm(fields, 2017, 12, 17, &account).find("13 years"), std::string::npos);
  EXPECT_EQ(WebServer_CheckForm(fields, 2017, 12, 18, &account), "") << "on the birthday";
  // Born on December 18, 2004, so 13 from December 18, 2017. November 30 has the higher day but
  // the earlier month: comparing days without months would let it through.
  EXPECT_NE(WebServer_CheckForm(fields, 2017, 11, 30, &account).find("13 years"), std::string::npos);
  EXPECT_NE(WebServer_CheckForm(fields, 2003, 1, 1, &account).find("13 years"), std::string::npos) << "negative age";
}

TEST_F(WebServerTest, DuplicateNameInOtherLettersAndTheAccountsFile) {
  HttpServerRun server(config_);
  const std::string first = PostRaw(server.Port(), FormBody({}));
  EXPECT_EQ(AnswerStatus(first), 200);
  EXPECT_EQ(AnswerBody(first), "<SUCCESS>");
  // "+" decodes to a blank, so this is "rOOKIE 7", the first name in other letters. The password
  // differs, so the name alone decides.
  const std::string again = PostRaw(server.Port(), FormBody({{"username", "rOOKIE+7"}, {"password", "other1"}}));
  EXPECT_EQ(AnswerStatus(again), 409);
  EXPECT_EQ(AnswerBody(again), "Account already exists.");
  EXPECT_EQ(AnswerStatus(PostRaw(server.Port(), FormBody({{"username", "Rookie+8"}}))), 200);
  const std::string path = data_.Folder() + "/accounts.txt";
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask strips the file type bits from st_mode. Only the owner may read or write the file,
  // which matters because the passwords in it can be read back as typed, as the comparison below
  // shows.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The lobby server logs both in with their passwords.
  std::vector<std::pair<std::string, std::string>> accounts;
  std::string problems;
  ASSERT_TRUE(LobbyServer_ReadAccounts(path, &accounts, &problems));
  EXPECT_EQ(problems, "");
  // The first spelling and password stand, the refused "other1" left no trace, and the accounts
  // come in the order they registered.
  EXPECT_EQ(accounts, (std::vector<std::pair<std::string, std::string>>{{"Rookie 7", "hunter22"}, {"Rookie 8", "hunter22"}}));
  EXPECT_EQ(server.Log().find("hunter22"), std::string::npos) << server.Log();
}

TEST_F(WebServerTest, StoppedBetweenWriteAndRenameLeavesTheFileLoadable) {
  HttpServerRun server(config_);
  ASSERT_EQ(AnswerStatus(PostRaw(server.Port(), FormBody({}))), 200);
  const std::string path = data_.Folder() + "/accounts.txt";
  const std::string before = HttpTest_ReadFile(path);
  // The switch is not turned off again below, yet the last registration succeeds: it stops one
  // write only.
  WebServer_TestStopBeforeRename(true);
  EXPECT_EQ(AnswerStatus(PostRaw(server.Port(), FormBody({{"username", "Second"}}))), 500);
  EXPECT_EQ(HttpTest_ReadFile(path), before) << "the old file stands whole";
  // The tab ends the name field, so this finds an account line and not just the word.
  EXPECT_NE(HttpTest_ReadFile(path + ".tmp").find("Second\t"), std::string::npos) << "the new one never replaced it";
  std::vector<std::pair<std::string, std::string>> accounts;
  std::string problems;
  ASSERT_TRUE(LobbyServer_ReadAccounts(path, &accounts, &problems));
  EXPECT_EQ(accounts.size(), 1u);
  // The next write goes through over the stale temporary file.
  EXPECT_EQ(AnswerStatus(PostRaw(server.Port(), FormBody({{"username", "Second"}}))), 200);
  ASSERT_TRUE(LobbyServer_ReadAccounts(path, &accounts, &problems));
  // The same vector held one account before the call. Two, not three, shows that reading replaces
  // its contents.
  EXPECT_EQ(accounts.size(), 2u);
}

TEST_F(WebServerTest, ServesIndexedFilesOnly) {
  HttpServerRun server(config_);
  struct Case {
    std::string request;
    int status;
    std::string body;
  };
  // "/../open.ros" ends in an indexed name and still gets 404, so the path is not shortened before
  // the lookup. The second 9000-byte header never ends, and the last request announces a body that
  // is never sent: both must be refused without waiting for the rest.
  const Case cases[] = {
      {"GET /latestnews HTTP/1.1\r\n\r\n", 200, "News!"},
      {"GET /rosterlisting HTTP/1.1\r\n\r\n", 200, "Opening day\r\nopen.ros\r\nSecond\r\nsecond.ros\r\n"},
      {"GET /open.ros HTTP/1.1\r\n\r\n", 200, "OPEN"},
      {"GET /hidden.ros HTTP/1.1\r\n\r\n", 404, "Not found."},
      {"GET /rosters.txt HTTP/1.1\r\n\r\n", 404, "Not found."},
      {"GET /accounts.txt HTTP/1.1\r\n\r\n", 404, "Not found."},
      {"GET /../x HTTP/1.1\r\n\r\n", 404, "Not found."},
      {"GET /../open.ros HTTP/1.1\r\n\r\n", 404, "Not found."},
      {"POST /latestnews HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 404, "Not found."},
      {"GET /nq_auth/servlets/login HTTP/1.1\r\n\r\n", 404, "Not found."},
      {"NONSENSE\r\n\r\n", 400, "Bad request."},
      {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 400, "Chunked requests are not served."},
      {"GET /x HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", 413, "The request is too large."},
      {"GET /x HTTP/1.1\r\nX: " + std::string(9000, 'a'), 413, "The request is too large."},
      {"POST /nq_auth/servlets/login HTTP/1.1\r\nContent-Length: 9000\r\n\r\n", 413, "The request is too large."},
  };
  for (const Case& c : cases) {
    const std::string answer = ExchangeRaw(server.Port(), c.request);
    EXPECT_EQ(AnswerStatus(answer), c.status) << c.request.substr(0, 60);
    EXPECT_EQ(AnswerBody(answer), c.body) << c.request.substr(0, 60);
    // The length must match the body exactly; "News!" gives 5.
    if (c.status == 200) {
      EXPECT_NE(answer.find("\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n"), std::string::npos);
    }
  }
  const std::string log = server.Log();
  // Requests refused as malformed or too large are logged as well, so the newlines must equal the
  // number of cases.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(std::size(cases))) << "one line a request";
  EXPECT_NE(log.find(" GET /open.ros -> 200 4 bytes\n"), std::string::npos) << log;
}

TEST_F(WebServerTest, RefusesABadIndex) {
  // Replaces the index from SetUp with one whose name leads out of the data folder.
  data_.Write("rosters.txt", "../etc.ros\tEscape\n");
  WebServerConfig config = config_;
  // Port 0 lets the system pick a free port, so a busy port cannot be the reason for the refusal.
  config.port = 0;
  std::string error;
  EXPECT_EQ(WebServer_Start(config, &error), nullptr);
  EXPECT_NE(error.find("rosters.txt line 1"), std::string::npos) << error;
}

}  // namespace
