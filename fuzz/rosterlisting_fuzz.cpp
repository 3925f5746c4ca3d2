// The roster listing comes from the roster server: any bytes must give at
// most 256 entries, each a non-empty title and a file name fit for a URL.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/http/download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int count = Download_ParseListing(data, static_cast<u32>(size));
  if (count < 0 || count > DOWNLOAD_LISTING_MAX || count != Download_GetListingCount()) std::abort();
  if (size > static_cast<size_t>(DOWNLOAD_LISTING_BYTES) && count != 0) std::abort();
  for (int i = 0; i < count; ++i) {
    const char* name = Download_GetListingName(i);
    const char* title = Download_GetListingTitle(i);
    const size_t n = std::strlen(name);
    if (n == 0 || n > DOWNLOAD_NAME_MAX || name[0] == '.' || std::strlen(title) == 0) std::abort();
    for (size_t k = 0; k < n; ++k)
      if (!std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-", name[k])) std::abort();
    for (const char* p = title; *p; ++p)
      if (static_cast<uint8_t>(*p) < 32) std::abort();
    if (static_cast<uint8_t>(title[0]) <= 32 || static_cast<uint8_t>(title[std::strlen(title) - 1]) <= 32) std::abort();
  }
  if (*Download_GetListingName(count) != '\0') std::abort();
  return 0;
}
