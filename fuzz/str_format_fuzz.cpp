// Format texts can come from data (dialog texts are used as formats): any
// format with any argument list must stay inside the output buffer and the
// arguments.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/str_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string format(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const uint8_t*>("")), size);

  // Every text argument also reads safely as a length-prefixed text: its
  // first byte is below its length.
  static char longText[258];
  if (longText[0] == 0) {
    std::memset(longText, 'w', 256);
    longText[0] = 100;
    longText[256] = '\0';
  }
  const char* shortText = "\x02hi";
  char out[512];
  Str_Format(out, sizeof out, format.c_str(), 42, shortText, -2.25, -1, i64{-5000000000}, longText, 300, 0.3125,
             u8{255}, static_cast<const void*>(out), 7, 1e300, -0x180, shortText, 3);
  char small[7];
  Str_Format(small, sizeof small, format.c_str(), 5, 5, 5, shortText, 1.5, 5, 5, 5);
  Str_Format(small, 1, format.c_str());
  return 0;
}
