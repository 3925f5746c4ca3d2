// Writing a built file on the host: through a temporary beside it, renamed
// into place, so an interrupted build never leaves half a file that the
// build system would take as up to date.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "discbuild/discbuild.h"

bool DiscBuild_WriteHostFile(const std::string& path, const std::vector<u8>& bytes) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}
