// The console's HTTP library as the account post and the downloads use it,
// over the host's BSD sockets: a client is made from a parsed URL, given its
// settings (URL, method, client name, body, completion callback, the
// asynchronous mode, extra headers), opened and sent. The transfer runs on a
// worker thread of its own and the completion callback runs there when it
// ends; the main thread reads the announced length and the bytes received
// while it runs, and may abort it.
//
// HTTP/1.1 with "Connection: close"; a body by Content-Length, chunked, or
// until the server closes. "http://" only (no TLS). A connect gets 10 s and
// a transfer fails after 30 s without progress. Clients are handles: a
// handle that was destroyed is refused by every call (0, null or -1), so a
// late call from the main thread never reaches a freed client.
#pragma once

#include "platform/types.h"

inline constexpr int HTTP_METHOD_GET = 0;
inline constexpr int HTTP_METHOD_POST = 1;

// What happens to a body longer than the client's cap.
inline constexpr int HTTP_CAP_FAIL = 0;  // the transfer fails as soon as it is known
inline constexpr int HTTP_CAP_DROP = 1;  // the first cap bytes are kept, the rest read and dropped

// A parsed "http://host[:port]/path" URL.
struct HttpUrl {
  char host[256];
  u16 port;
  char path[1024];  // starts with "/"
};

// One extra request header.
struct HttpHeader {
  const char* name;
  const char* value;
};

// Called once on the worker thread when the transfer ends: error 0 when a
// whole answer came, else 1 (no connection, a broken or over-long answer,
// time limits, an abort).
using HttpDoneFn = void (*)(int client, int error, void* arg);

// Parses the URL -> a new record, or null when it is not an http:// URL of
// a host, an optional port (1-65535) and a path.
HttpUrl* Http_ParseUrl(const char* text);
void Http_FreeUrl(HttpUrl* url);

// A new client -> its handle (above 0), or -1.
int Http_CreateClient();
// Aborts a running transfer and frees the client. From the client's own
// completion callback it takes effect when the callback returns; from any
// other thread it waits for the worker to end (an abort ends it at once).
// The completion never runs after a destroy from another thread.
void Http_DestroyClient(int client);

// Settings -> 0, or -1 for an unknown handle, a client already open, or a
// bad value. The client keeps its own copies.
int Http_SetUrl(int client, const HttpUrl* url);
int Http_SetMethod(int client, int method);
int Http_SetClientName(int client, const char* name);  // sent as User-Agent
int Http_SetBody(int client, const void* data, u32 length);
int Http_SetCallback(int client, HttpDoneFn done, void* arg);
int Http_SetAsync(int client, int on);  // only the asynchronous mode is served
int Http_SetHeaders(int client, const HttpHeader* headers, int count);
// The cap on the body before anything is kept, and what a longer body does
// (default: 64 KiB, HTTP_CAP_FAIL).
int Http_SetBodyCap(int client, u32 cap, int mode);
// Opens the client for a request (needs a URL, the asynchronous mode and a
// callback) -> 0 or -1.
int Http_Open(int client);
// Starts the transfer on its worker thread -> 0 or -1.
int Http_Request(int client);
// Ends a running transfer at once: its completion gets error 1.
void Http_Abort(int client);

// The answer. While the transfer runs: the length the server announced
// (-1 before it is known or without one) and the body bytes received so far
// (0 for an unknown handle). After the completion: the status (0 without an
// answer) and the body (null with length 0 when empty), valid until the
// client is destroyed.
i32 Http_GetContentLength(int client);
u32 Http_GetReceived(int client);
int Http_GetStatus(int client);
const u8* Http_GetBody(int client, u32* length);

// ---- The answer reader (the workers' parser, also fuzzed) ----
inline constexpr int HTTP_ANSWER_MORE = 0;    // wants more bytes
inline constexpr int HTTP_ANSWER_DONE = 1;    // a whole answer
inline constexpr int HTTP_ANSWER_FAILED = 2;  // a broken answer or a body over a failing cap
inline constexpr u32 HTTP_ANSWER_HEAD_MAX = 8192;  // status line and headers together

struct HttpAnswerReader;
HttpAnswerReader* HttpAnswer_New(u32 cap, int capMode);
void HttpAnswer_Free(HttpAnswerReader* reader);
// Feeds bytes as they arrive -> HTTP_ANSWER_*. Bytes after a whole answer
// are ignored.
int HttpAnswer_Feed(HttpAnswerReader* reader, const u8* data, u32 length);
// The server closed: a body that runs until the close ends here -> DONE,
// anything unfinished -> FAILED.
int HttpAnswer_Close(HttpAnswerReader* reader);
int HttpAnswer_Status(const HttpAnswerReader* reader);          // 0 before the status line
i64 HttpAnswer_ContentLength(const HttpAnswerReader* reader);   // -1 unknown
u64 HttpAnswer_Received(const HttpAnswerReader* reader);        // body bytes seen (kept or dropped)
const u8* HttpAnswer_Body(const HttpAnswerReader* reader, u32* length);

// ---- Test controls ----
// While set, Http_CreateClient makes no client.
void Http_TestFailCreate(bool fail);
// The connect and the no-progress limits in milliseconds (0: 10 s and 30 s).
void Http_TestSetLimits(u32 connectMs, u32 idleMs);
// The number of clients alive (made and not yet freed).
int Http_TestClientCount();
