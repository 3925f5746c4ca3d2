// The host layer's HTTP client against our web server's test faults and a
// one-answer server: the framings, broken answers, caps, a refused
// connection, a slow server aborted or timed out; and the answer reader fed
// byte strings.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "http_support.h"
#include "platform/http.h"

namespace {

// Drives asynchronous HTTP clients against servers started inside the test process, then feeds the
// answer reader directly without sockets. StartClientGet builds a client and sends its request,
// OnClientDone records the completion in a ClientOutcome, and the test polls that record until
// calls reaches 1 before it reads the status, body and counters through the client's handle. The
// completion may come from another thread, hence the atomics. An outcome has to outlive its
// client's run, because the client holds a bare pointer to it, and results have to be read before
// Http_DestroyClient, after which the handle answers nothing.
struct ClientOutcome {
  std::atomic<int> calls{0};
  std::atomic<int> error{-1};
};

// The error is stored before the count goes up, so a waiter that sees calls at 1 also sees the
// final error, not the initial -1. Counting instead of setting a flag lets a second completion
// show up as 2.
void OnClientDone(int, int error, void* arg) {
  ClientOutcome* o = static_cast<ClientOutcome*>(arg);
  o->error.store(error);
  o->calls.fetch_add(1);
}

// Starts a GET of the URL with the cap -> the client (running).
int StartClientGet(const std::string& text, ClientOutcome* outcome, u32 cap = 1 << 20, int mode = HTTP_CAP_FAIL) {
  // The checks in this helper are EXPECT and not ASSERT because ASSERT returns without a value,
  // which a function returning int cannot do.
  HttpUrl* url = Http_ParseUrl(text.c_str());
  EXPECT_NE(url, nullptr) << text;
  const int client = Http_CreateClient();
  EXPECT_GT(client, 0);
  EXPECT_EQ(Http_SetUrl(client, url), 0);
  // The URL is freed before the client opens, so the client must not depend on the caller's
  // HttpUrl after Http_SetUrl.
  Http_FreeUrl(url);
  EXPECT_EQ(Http_SetMethod(client, HTTP_METHOD_GET), 0);
  EXPECT_EQ(Http_SetClientName(client, "R8TSports"), 0);
  EXPECT_EQ(Http_SetCallback(client, OnClientDone, outcome), 0);
  EXPECT_EQ(Http_SetAsync(client, 1), 0);
  EXPECT_EQ(Http_SetBodyCap(client, cap, mode), 0);
  // Everything is set before this call, since an open client refuses changes: Http_SetMethod then
  // gives -1.
  EXPECT_EQ(Http_Open(client), 0);
  EXPECT_EQ(Http_Request(client), 0);
  return client;
}

// Copies by the reported length, so a zero byte would not cut the body short. A null body becomes
// an empty string, which lets failed answers be compared like the others.
std::string ClientBody(int client) {
  u32 length = 0;
  const u8* body = Http_GetBody(client, &length);
  return body ? std::string(reinterpret_cast<const char*>(body), length) : std::string();
}

// Steps 7 letters at a time modulo 26: a, h, o, v, c and so on. As 7 and 26 share no factor, the
// pattern repeats only after 26 bytes, so a lost, doubled or shifted piece changes the text unless
// the shift is a multiple of 26.
std::string FilePattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i * 7 % 26));
  return s;
}

// Gives each test its own data folder and checks that the test leaves no client behind. The
// servers are locals of the test bodies, so they have stopped by the time TearDown counts.
class HttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Write("news.txt", "Short news.");
    data_.Write("rosters.txt", "big.ros\tA big file\n");
    data_.Write("big.ros", FilePattern(3000));
    // Clients of an earlier test may still be winding down. The wait lets them finish so they
    // don't raise the baseline; if some remain after it, the baseline includes them and TearDown
    // judges only this test's own.
    HttpTest_WaitFor([] { return Http_TestClientCount() == 0; });
    baseline_ = Http_TestClientCount();
  }
  void TearDown() override {
    // Runs even when a test stopped at a failed ASSERT, so the 30 ms limit of the slow-server test
    // is not left in place for the next one.
    Http_TestSetLimits(0, 0);
    // Polls because a client destroyed while running may be freed a little later than
    // Http_DestroyClient returns.
    EXPECT_TRUE(HttpTest_WaitFor([this] { return Http_TestClientCount() == baseline_; })) << "every client freed";
  }
  WebServerConfig Config(WebServerFault fault, int status = 500) const {
    WebServerConfig c;
    c.data_dir = data_.Folder();
    c.fault = fault;
    c.fault_status = status;
    return c;
  }
  HttpDataDir data_;
  int baseline_ = 0;
};

TEST_F(HttpClient, FramingsAndFaultsOfOurServer) {
  // One row per exchange. A completion error of 0 means a whole answer arrived, whatever its
  // status: 404 and 503 both complete with 0. With error 1 the client keeps neither status nor
  // body, even if part of the body had come in.
  struct Case {
    const char* what;
    WebServerFault fault;
    int faultStatus;
    const char* path;
    u32 cap;
    int mode;
    int error;      // the completion's
    int status;     // 0: no answer kept
    size_t length;  // of the kept body
  };
  const Case cases[] = {
      // what                 fault               st.  path          cap   mode           err status length
      {"content-length",      WEBFAULT_NONE,      0,   "/big.ros",   4000, HTTP_CAP_FAIL, 0,  200,   3000},
      {"chunked (3 chunks)",  WEBFAULT_CHUNKED,   0,   "/big.ros",   4000, HTTP_CAP_FAIL, 0,  200,   3000},
      {"until the close",     WEBFAULT_NO_LENGTH, 0,   "/big.ros",   4000, HTTP_CAP_FAIL, 0,  200,   3000},
      {"truncated body",      WEBFAULT_TRUNCATE,  0,   "/big.ros",   4000, HTTP_CAP_FAIL, 1,  0,     0},
      {"closed unanswered",   WEBFAULT_CLOSE,     0,   "/big.ros",   4000, HTTP_CAP_FAIL, 1,  0,     0},
      {"status fault",        WEBFAULT_STATUS,    503, "/big.ros",   4000, HTTP_CAP_FAIL, 0,  503,   3000},
      {"not found",           WEBFAULT_NONE,      0,   "/other.ros", 4000, HTTP_CAP_FAIL, 0,  404,   10},
      {"exact cap",           WEBFAULT_NONE,      0,   "/big.ros",   3000, HTTP_CAP_FAIL, 0,  200,   3000},
      {"over cap, announced", WEBFAULT_NONE,      0,   "/big.ros",   2999, HTTP_CAP_FAIL, 1,  0,     0},
      {"over cap, chunked",   WEBFAULT_CHUNKED,   0,   "/big.ros",   1500, HTTP_CAP_FAIL, 1,  0,     0},
      {"over cap, dropped",   WEBFAULT_NONE,      0,   "/big.ros",   100,  HTTP_CAP_DROP, 0,  200,   100},
  };
  for (const Case& c : cases) {
    // The fault is part of the server's configuration, so each row gets a fresh server, on a port
    // of its own choosing.
    HttpServerRun server(Config(c.fault, c.faultStatus));
    ClientOutcome outcome;
    const int client = StartClientGet(server.Url(c.path), &outcome, c.cap, c.mode);
    ASSERT_TRUE(HttpTest_WaitFor([&] { return outcome.calls.load() == 1; })) << c.what;
    EXPECT_EQ(outcome.error.load(), c.error) << c.what;
    EXPECT_EQ(Http_GetStatus(client), c.status) << c.what;
    EXPECT_EQ(ClientBody(client).size(), c.length) << c.what;
    if (c.status == 200) {
      // Compares the kept prefix, so the dropping row must hold the first 100 bytes of the file
      // and not just any 100.
      EXPECT_EQ(ClientBody(client), FilePattern(3000).substr(0, c.length)) << c.what;
    }
    // The label is turned into a std::string because comparing two char pointers would compare
    // addresses.
    if (std::string(c.what) == "over cap, announced") {
      // The announced 3000 is over the cap of 2999, so the client gives up before it takes any
      // body byte.
      EXPECT_EQ(Http_GetReceived(client), 0u) << "stopped at the head";
    }
    if (std::string(c.what) == "over cap, chunked") {
      // A chunked answer announces no total, so the cap of 1500 can only trip while data arrives.
      // At most 2000 of the 3000 bytes may have been taken by then.
      EXPECT_LE(Http_GetReceived(client), 2000u) << "stopped early";
    }
    if (c.fault == WEBFAULT_NONE && c.status == 200) {
      // This is the announced length, not the kept one: it stays 3000 in the row that keeps only
      // 100 bytes.
      EXPECT_EQ(Http_GetContentLength(client), 3000);
    }
    Http_DestroyClient(client);
    // Destroying a finished client must not run its completion a second time.
    EXPECT_EQ(outcome.calls.load(), 1) << c.what;
  }
}

// The refusal arrives through the completion: Http_Request itself still returns 0, as
// StartClientGet checks.
TEST_F(HttpClient, RefusedConnectionFails) {
  ClientOutcome outcome;
  const int client = StartClientGet("http://127.0.0.1:" + std::to_string(HttpTest_ClosedPort()) + "/latestnews", &outcome);
  ASSERT_TRUE(HttpTest_WaitFor([&] { return outcome.calls.load() == 1; }));
  EXPECT_EQ(outcome.error.load(), 1);
  EXPECT_EQ(Http_GetStatus(client), 0);
  Http_DestroyClient(client);
}

TEST_F(HttpClient, SlowServerAbortedOrOutwaited) {
  HttpServerRun server(Config(WEBFAULT_SLOW));
  {
    ClientOutcome outcome;
    const int client = StartClientGet(server.Url("/big.ros"), &outcome);
    // Waiting for the length proves that the head has arrived, so the abort lands in the middle of
    // the body and not before the connection is up.
    ASSERT_TRUE(HttpTest_WaitFor([&] { return Http_GetContentLength(client) == 3000; })) << "the length is announced";
    Http_Abort(client);
    // An aborted client still reports, with error 1, unlike a destroyed one.
    ASSERT_TRUE(HttpTest_WaitFor([&] { return outcome.calls.load() == 1; }));
    EXPECT_EQ(outcome.error.load(), 1);
    EXPECT_LT(Http_GetReceived(client), 3000u);
    Http_DestroyClient(client);
  }
  {
    // The server sends every 100 ms: a 30 ms limit without progress ends it.
    Http_TestSetLimits(0, 30);
    ClientOutcome outcome;
    const int client = StartClientGet(server.Url("/big.ros"), &outcome);
    ASSERT_TRUE(HttpTest_WaitFor([&] { return outcome.calls.load() == 1; }));
    EXPECT_EQ(outcome.error.load(), 1);
    Http_DestroyClient(client);
  }
  {
    // Destroyed while running: it ends, and its completion never runs.
    ClientOutcome outcome;
    const int client = StartClientGet(server.Url("/big.ros"), &outcome);
    // The outcome dies with this block while the client may still be winding down, so a late
    // completion would write to a dead object. TearDown later waits until the client is really
    // freed.
    Http_DestroyClient(client);
    EXPECT_EQ(outcome.calls.load(), 0);
    EXPECT_EQ(Http_GetStatus(client), 0) << "a destroyed handle answers nothing";
    EXPECT_EQ(Http_SetMethod(client, HTTP_METHOD_GET), -1);
  }
}

TEST_F(HttpClient, RequestCarriesMethodNameHeadersAndBody) {
  // Our own server does not show the raw request, so a one-answer server records it for an exact
  // comparison.
  CannedServer canned("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  HttpUrl* url = Http_ParseUrl(("http://127.0.0.1:" + std::to_string(canned.Port()) + "/a/b?c").c_str());
  ASSERT_NE(url, nullptr);
  ClientOutcome outcome;
  const int client = Http_CreateClient();
  const HttpHeader headers[] = {{"Content-Type", "application/x-www-form-urlencoded"}};
  // The failed open does no lasting harm: the same client takes its URL and opens further down.
  EXPECT_EQ(Http_Open(client), -1) << "no URL yet";
  ASSERT_EQ(Http_SetUrl(client, url), 0);
  Http_FreeUrl(url);
  ASSERT_EQ(Http_SetMethod(client, HTTP_METHOD_POST), 0);
  ASSERT_EQ(Http_SetClientName(client, "R8TSports"), 0);
  ASSERT_EQ(Http_SetBody(client, "x=1\n", 4), 0);
  ASSERT_EQ(Http_SetCallback(client, OnClientDone, &outcome), 0);
  ASSERT_EQ(Http_SetAsync(client, 1), 0);
  // Sent as it stands, this value would end its line and add a second header named Injected. The
  // refused call must also leave nothing behind, as the expected request below has no X-Bad.
  const HttpHeader split[] = {{"X-Bad", "a\r\nInjected: 1"}};
  EXPECT_EQ(Http_SetHeaders(client, split, 1), -1) << "no line break inside a header";
  ASSERT_EQ(Http_SetHeaders(client, headers, 1), 0);
  ASSERT_EQ(Http_Open(client), 0);
  // The refused change must have no effect either: the request that goes out is still a POST.
  EXPECT_EQ(Http_SetMethod(client, HTTP_METHOD_GET), -1) << "settled once open";
  ASSERT_EQ(Http_Request(client), 0);
  ASSERT_TRUE(HttpTest_WaitFor([&] { return outcome.calls.load() == 1; }));
  EXPECT_EQ(outcome.error.load(), 0);
  EXPECT_EQ(ClientBody(client), "ok");
  // Request() joins the server's thread first, so the text is complete. The comparison fixes the
  // order too: the client's own headers, then the caller's, then the length, which is 4 for x, =,
  // 1 and the line feed.
  EXPECT_EQ(canned.Request(),
            "POST /a/b?c HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(canned.Port()) +
                "\r\nUser-Agent: R8TSports\r\nConnection: close\r\nContent-Type: "
                "application/x-www-form-urlencoded\r\nContent-Length: 4\r\n\r\nx=1\n");
  Http_DestroyClient(client);
}

// A missing port becomes 80, but a missing path is refused, not turned into a slash. Ports must
// lie in 1 to 65535, so 0 and 65536 mark the two edges.
TEST(HttpUrlParse, OnlyPlainHttpUrls) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/latestnews", true, "127.0.0.1", 8080, "/latestnews"},
      {"http://news.test/", true, "news.test", 80, "/"},
      {"https://news.test/", false, "", 0, ""},
      {"http://news.test", false, "", 0, ""},
      {"http://:80/", false, "", 0, ""},
      {"http://h:0/", false, "", 0, ""},
      {"http://h:65536/", false, "", 0, ""},
      {"http://h:123456/", false, "", 0, ""},
      {"http://h x/", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    HttpUrl* url = Http_ParseUrl(c.text);
    EXPECT_EQ(url != nullptr, c.ok) << c.text;
    // EXPECT carries on after a failure, so a null URL in a row that should parse has to be kept
    // from being dereferenced here.
    if (url && c.ok) {
      EXPECT_STREQ(url->host, c.host) << c.text;
      EXPECT_EQ(url->port, c.port) << c.text;
      EXPECT_STREQ(url->path, c.path) << c.text;
    }
    // Refused rows pass null, so Http_FreeUrl has to accept it.
    Http_FreeUrl(url);
  }
}

// Feeds the answer whole, then byte by byte: both give the same.
TEST(HttpAnswer, ReaderCases) {
  // Unlike the client, the reader keeps what it had when it failed: 4 bytes of an announced 9 give
  // FAILED with status 200 and the body "half". The status is 0 only if the status line itself was
  // not accepted.
  struct Case {
    const char* what;
    std::string bytes;
    bool closed;   // the server closes after the bytes
    u32 cap;
    int mode;
    int result;
    int status;
    std::string body;
  };
  // Chunk sizes are hexadecimal: "3;x=y" brings 3 bytes and "A" brings 10, which makes the 13-byte
  // body, with extension and trailer skipped. Chunked framing wins over a Content-Length of 1, so
  // "ab" is kept whole. At a cap of 4, a fifth byte fails the answer but leaves "1234"; in drop
  // mode with a cap of 2 the answer completes with "12".
  const Case cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 200, "hello"},
      {"bare LF lines", "HTTP/1.0 404 Not Found\nContent-Length: 2\n\nno", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 404, "no"},
      {"interim 100 first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 200, "x"},
      {"chunked, extension, trailer", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3;x=y\r\nabc\r\nA\r\n0123456789\r\n0\r\nT: 1\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 200, "abc0123456789"},
      {"chunked over a length", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 200, "ab"},
      {"until close", "HTTP/1.1 200 OK\r\n\r\nall of it", true, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 200, "all of it"},
      {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_DONE, 204, ""},
      {"short body at close", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", true, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, "half"},
      {"chunk cut at close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, "ab"},
      {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"huge chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFF\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"chunk without its end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\naXY\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, "a"},
      {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"bad status line", "HTTP/2 200 OK\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 0, ""},
      {"status out of range", "HTTP/1.1 700 Odd\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 0, ""},
      {"header without colon", "HTTP/1.1 200 OK\r\nNoColon\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"head over 8 KiB", "HTTP/1.1 200 OK\r\nX: " + std::string(8200, 'a') + "\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"length over cap", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", false, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, ""},
      {"close body over cap", "HTTP/1.1 200 OK\r\n\r\n12345", true, 4, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 200, "1234"},
      {"dropped past cap", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n12345", false, 2, HTTP_CAP_DROP, HTTP_ANSWER_DONE, 200, "12"},
      {"nothing", "", true, 64, HTTP_CAP_FAIL, HTTP_ANSWER_FAILED, 0, ""},
  };
  for (const Case& c : cases) {
    // Network reads can split an answer anywhere, such as between CR and LF or inside a chunk
    // size, so the reader has to carry its state across calls.
    for (bool bytewise : {false, true}) {
      HttpAnswerReader* r = HttpAnswer_New(c.cap, c.mode);
      // Starting at MORE lets the row without bytes skip feeding and go straight to the close.
      int result = HTTP_ANSWER_MORE;
      const u8* p = reinterpret_cast<const u8*>(c.bytes.data());
      if (bytewise) {
        // Stops at the first final result, so a finished or failed reader is not fed again.
        for (size_t i = 0; i < c.bytes.size() && result == HTTP_ANSWER_MORE; ++i) result = HttpAnswer_Feed(r, p + i, 1);
      } else if (!c.bytes.empty()) {
        result = HttpAnswer_Feed(r, p, static_cast<u32>(c.bytes.size()));
      }
      // The close settles only an open answer: a body without a length becomes DONE, while a short
      // length or a cut chunk becomes FAILED.
      if (c.closed && result == HTTP_ANSWER_MORE) result = HttpAnswer_Close(r);
      EXPECT_EQ(result, c.result) << c.what << (bytewise ? " (bytewise)" : "");
      EXPECT_EQ(HttpAnswer_Status(r), c.status) << c.what;
      u32 length = 0;
      const u8* body = HttpAnswer_Body(r, &length);
      EXPECT_EQ(body ? std::string(reinterpret_cast<const char*>(body), length) : std::string(), c.body) << c.what;
      HttpAnswer_Free(r);
    }
  }
}

}  // namespace
