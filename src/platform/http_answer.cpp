// The HTTP answer reader: the status line, the headers, then the body by
// Content-Length, chunked, or until the close. It keeps at most `cap` body
// bytes; what lies past the cap fails the answer or is dropped, by the mode.
// The status line and headers together are held to 8 KiB, a chunk-size line
// to 64 bytes.
#include <cstring>
#include <string>
#include <vector>

#include "platform/http.h"

namespace {

// The head states lead to one of three body framings. Chunked reading loops SIZE, DATA, END until
// a size of 0 leads to TRAILERS. DONE and FAILED are final: Feed takes no more bytes in them.
enum ReadState : u8 {
  READ_STATUS,
  READ_HEADERS,
  READ_BODY_LENGTH,
  READ_BODY_CLOSE,
  READ_CHUNK_SIZE,
  READ_CHUNK_DATA,
  READ_CHUNK_END,
  READ_TRAILERS,
  READ_DONE,
  READ_FAILED,
};

// Counts the bytes before the newline, so a CR uses up one of the 64.
constexpr u32 kChunkLineMax = 64;

bool EqualNoCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

}  // namespace

struct HttpAnswerReader {
  u32 cap = 0;
  int capMode = HTTP_CAP_FAIL;
  ReadState state = READ_STATUS;
  std::string line;       // the line being read (head, chunk sizes, trailers)
  u32 headBytes = 0;      // status lines, headers and trailers so far
  int status = 0;
  i64 contentLength = -1;
  bool chunked = false;
  u64 remaining = 0;      // of the body (by length) or of the chunk
  // Counts dropped bytes too, so in drop mode it can exceed body.size().
  u64 received = 0;
  std::vector<u8> body;
};

namespace {

// The failure sticks: later feeds return it without reading, and Close keeps it.
int Fail(HttpAnswerReader* r) {
  r->state = READ_FAILED;
  return HTTP_ANSWER_FAILED;
}

// Takes body bytes: kept up to the cap; past it the answer fails or they
// are dropped.
bool TakeBody(HttpAnswerReader* r, const u8* data, u64 n) {
  r->received += n;
  if (r->body.size() < r->cap) {
    // With cap 10, 8 bytes held and 5 arriving, room is 2: two are kept and received becomes 13.
    // Fail mode then returns false, drop mode true.
    const u64 room = r->cap - r->body.size();
    r->body.insert(r->body.end(), data, data + (n < room ? n : room));
  }
  return !(r->capMode == HTTP_CAP_FAIL && r->received > r->cap);
}

// "HTTP/1.x NNN[ reason]" -> the status, or 0.
int ParseStatusLine(const std::string& s) {
  // Twelve characters is the shortest valid line, as in "HTTP/1.1 200". Testing the size first
  // keeps the indexes up to 11 inside the string.
  if (s.size() < 12 || s.compare(0, 7, "HTTP/1.") != 0 || s[7] < '0' || s[7] > '9' || s[8] != ' ') return 0;
  int status = 0;
  for (int i = 9; i < 12; ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    status = status * 10 + (s[i] - '0');
  }
  if (s.size() > 12 && s[12] != ' ') return 0;
  return status >= 100 && status <= 599 ? status : 0;
}

// The end of the head: where the body starts, by its framing.
int StartBody(HttpAnswerReader* r) {
  // These two statuses end at the blank line, whatever length or coding the headers gave.
  if (r->status == 204 || r->status == 304) {
    r->state = READ_DONE;
    return HTTP_ANSWER_DONE;
  }
  if (r->chunked) {
    r->contentLength = -1;  // a length beside chunked framing means nothing
    r->state = READ_CHUNK_SIZE;
    return HTTP_ANSWER_MORE;
  }
  if (r->contentLength >= 0) {
    // A declared length over the cap fails before a body byte is read. A length equal to the cap
    // passes.
    if (r->capMode == HTTP_CAP_FAIL && static_cast<u64>(r->contentLength) > r->cap) return Fail(r);
    // An empty body must finish here: Feed notices the end of a body only while handling a further
    // byte, and none may come.
    if (r->contentLength == 0) {
      r->state = READ_DONE;
      return HTTP_ANSWER_DONE;
    }
    r->remaining = static_cast<u64>(r->contentLength);
    r->state = READ_BODY_LENGTH;
    return HTTP_ANSWER_MORE;
  }
  // With neither framing given, the end is known only when the caller reports it through
  // HttpAnswer_Close.
  r->state = READ_BODY_CLOSE;
  return HTTP_ANSWER_MORE;
}

// One whole line of the head (CR removed).
int HeadLine(HttpAnswerReader* r, const std::string& s) {
  if (r->state == READ_STATUS) {
    r->status = ParseStatusLine(s);
    if (r->status == 0) return Fail(r);
    r->state = READ_HEADERS;
    return HTTP_ANSWER_MORE;
  }
  if (r->state == READ_TRAILERS) {
    if (!s.empty()) return HTTP_ANSWER_MORE;
    r->state = READ_DONE;
    return HTTP_ANSWER_DONE;
  }
  if (s.empty()) {
    // The framing fields are reset so the interim answer's headers can't shape the real one.
    // headBytes is kept, so all the heads of one exchange share the same limit.
    if (r->status < 200) {  // an interim answer: its real one follows
      r->status = 0;
      r->contentLength = -1;
      r->chunked = false;
      r->state = READ_STATUS;
      return HTTP_ANSWER_MORE;
    }
    return StartBody(r);
  }
  const size_t colon = s.find(':');
  // A line starting with a blank, the old form of a continued header, is refused rather than
  // joined to the one before.
  if (colon == std::string::npos || colon == 0 || s[0] == ' ' || s[0] == '\t') return Fail(r);
  const std::string name = s.substr(0, colon);
  const std::string value = Trim(s.substr(colon + 1));
  if (EqualNoCase(name, "content-length")) {
    // Fifteen digits stay far below the i64 limit, so the sum below can't overflow.
    if (value.empty() || value.size() > 15) return Fail(r);
    i64 n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return Fail(r);
      n = n * 10 + (c - '0');
    }
    // A repeated length is accepted if it agrees with the first.
    if (r->contentLength >= 0 && r->contentLength != n) return Fail(r);
    r->contentLength = n;
  } else if (EqualNoCase(name, "transfer-encoding")) {
    if (!EqualNoCase(value, "chunked")) return Fail(r);  // no other coding is understood
    r->chunked = true;
  }
  return HTTP_ANSWER_MORE;
}

// "HEX[;extensions]" -> the chunk's size, or -1.
i64 ParseChunkSize(const std::string& s) {
  i64 n = 0;
  size_t i = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    // Fifteen hex digits are 60 bits, so n stays positive in an i64. Leading zeros count as digits
    // here.
    if (i >= 15) return -1;
    n = n * 16 + d;
  }
  if (i == 0) return -1;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && s[i] != ';') return -1;
  return n;
}

}  // namespace

HttpAnswerReader* HttpAnswer_New(u32 cap, int capMode) {
  HttpAnswerReader* r = new HttpAnswerReader;
  r->cap = cap;
  // Any mode other than drop becomes fail, so the later tests see just two values.
  r->capMode = capMode == HTTP_CAP_DROP ? HTTP_CAP_DROP : HTTP_CAP_FAIL;
  return r;
}

void HttpAnswer_Free(HttpAnswerReader* reader) { delete reader; }

// The bytes may be split anywhere between calls, since a partial line waits in r->line and a
// partial body in remaining. It returns as soon as the answer is done, leaving later bytes of the
// buffer unread.
int HttpAnswer_Feed(HttpAnswerReader* r, const u8* data, u32 length) {
  u32 at = 0;
  while (at < length) {
    switch (r->state) {
      case READ_DONE:
        return HTTP_ANSWER_DONE;
      case READ_FAILED:
        return HTTP_ANSWER_FAILED;
      case READ_STATUS:
      case READ_HEADERS:
      case READ_TRAILERS:
      case READ_CHUNK_SIZE:
      case READ_CHUNK_END: {
        const u8 c = data[at++];
        const bool head = r->state != READ_CHUNK_SIZE && r->state != READ_CHUNK_END;
        // CR and LF count as well. The test of head comes first, so chunk-size lines don't use up
        // the head's allowance.
        if (head && ++r->headBytes > HTTP_ANSWER_HEAD_MAX) return Fail(r);
        if (c != '\n') {
          if (!head && r->line.size() >= kChunkLineMax) return Fail(r);
          r->line.push_back(static_cast<char>(c));
          continue;
        }
        std::string s;
        // The swap also empties r->line for the next line.
        s.swap(r->line);
        if (!s.empty() && s.back() == '\r') s.pop_back();
        int result;
        if (r->state == READ_CHUNK_SIZE) {
          const i64 size = ParseChunkSize(s);
          if (size < 0) return Fail(r);
          r->remaining = static_cast<u64>(size);
          // A size of 0 must skip READ_CHUNK_DATA, because the last chunk has no data and no line
          // end of its own.
          r->state = size == 0 ? READ_TRAILERS : READ_CHUNK_DATA;
          result = HTTP_ANSWER_MORE;
        } else if (r->state == READ_CHUNK_END) {
          if (!s.empty()) return Fail(r);
          r->state = READ_CHUNK_SIZE;
          result = HTTP_ANSWER_MORE;
        } else {
          result = HeadLine(r, s);
        }
        if (result != HTTP_ANSWER_MORE) return result;
        break;
      }
      case READ_BODY_LENGTH:
      case READ_CHUNK_DATA: {
        const u64 left = length - at;
        // At least one byte is left here, and remaining is above 0 in both states, so each pass
        // moves forward. For 100 bytes left and 30 remaining, 30 are taken and the loop reads the
        // rest as the next state.
        const u64 n = left < r->remaining ? left : r->remaining;
        if (!TakeBody(r, data + at, n)) return Fail(r);
        at += static_cast<u32>(n);
        r->remaining -= n;
        if (r->remaining == 0) {
          if (r->state == READ_CHUNK_DATA) {
            r->state = READ_CHUNK_END;
          } else {
            r->state = READ_DONE;
            return HTTP_ANSWER_DONE;
          }
        }
        break;
      }
      case READ_BODY_CLOSE:
        if (!TakeBody(r, data + at, length - at)) return Fail(r);
        at = length;
        break;
    }
  }
  // Reached when the buffer is used up. A call with length 0 comes straight here and reports the
  // current state.
  return r->state == READ_DONE ? HTTP_ANSWER_DONE : r->state == READ_FAILED ? HTTP_ANSWER_FAILED : HTTP_ANSWER_MORE;
}

// A close completes just the body framed by it. In any other unfinished state the answer was cut
// short and fails.
int HttpAnswer_Close(HttpAnswerReader* r) {
  if (r->state == READ_BODY_CLOSE) r->state = READ_DONE;
  if (r->state != READ_DONE) r->state = READ_FAILED;
  return r->state == READ_DONE ? HTTP_ANSWER_DONE : HTTP_ANSWER_FAILED;
}

int HttpAnswer_Status(const HttpAnswerReader* r) { return r->state == READ_STATUS ? 0 : r->status; }
// It is -1 when no length was given, and also once a chunked body starts.
i64 HttpAnswer_ContentLength(const HttpAnswerReader* r) { return r->contentLength; }
u64 HttpAnswer_Received(const HttpAnswerReader* r) { return r->received; }
// The pointer leads into the reader's own buffer, so a later Feed may move it and HttpAnswer_Free
// ends it.
const u8* HttpAnswer_Body(const HttpAnswerReader* r, u32* length) {
  *length = static_cast<u32>(r->body.size());
  return r->body.empty() ? nullptr : r->body.data();
}
