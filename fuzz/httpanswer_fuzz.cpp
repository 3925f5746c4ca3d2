// The HTTP client's answer reader takes whatever a server sends: any bytes,
// fed in any pieces, must end in a whole answer, a failure or a wish for
// more, keep no more body than its cap, and give the same fed at once.
// Input: a mode byte (bit 0 the cap's mode, bits 1-7 the cap in 16-byte
// steps), a piece length byte, then the answer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/http.h"

namespace {

struct Result {
  int result;
  int status;
  std::string body;
  uint64_t received;
};

Result Read(const uint8_t* data, size_t size, uint32_t cap, int mode, size_t piece) {
  HttpAnswerReader* r = HttpAnswer_New(cap, mode);
  int result = HTTP_ANSWER_MORE;
  for (size_t at = 0; at < size && result == HTTP_ANSWER_MORE; at += piece) {
    const size_t n = size - at < piece ? size - at : piece;
    result = HttpAnswer_Feed(r, data + at, static_cast<uint32_t>(n));
  }
  if (result == HTTP_ANSWER_MORE) result = HttpAnswer_Close(r);
  uint32_t length = 0;
  const uint8_t* body = HttpAnswer_Body(r, &length);
  Result out{result, HttpAnswer_Status(r), body ? std::string(reinterpret_cast<const char*>(body), length) : "",
             HttpAnswer_Received(r)};
  if (length > cap) std::abort();
  if (result != HTTP_ANSWER_DONE && result != HTTP_ANSWER_FAILED) std::abort();
  if (out.status != 0 && (out.status < 100 || out.status > 599)) std::abort();
  HttpAnswer_Free(r);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int mode = data[0] & 1 ? HTTP_CAP_DROP : HTTP_CAP_FAIL;
  const uint32_t cap = static_cast<uint32_t>(data[0] >> 1) * 16;
  const size_t piece = data[1] ? data[1] : 1;
  const Result whole = Read(data + 2, size - 2, cap, mode, size);
  const Result pieces = Read(data + 2, size - 2, cap, mode, piece);
  if (whole.result != pieces.result || whole.status != pieces.status || whole.body != pieces.body) std::abort();
  return 0;
}
