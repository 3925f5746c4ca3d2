// ".dir" archive writer: header, entry table, then every entry's data from
// a whole sector, in table order.
#include <cstring>

#include "discbuild/discbuild.h"

// Builds the archive in two passes: the first checks each entry and assigns its start sector, the
// second fills a zeroed buffer with header, table and data. *archive is not touched until the
// checks have passed, so a refusal leaves its old contents. DiscBuild_MakeDirArchive wraps this
// with default header words and turns a refusal into an empty vector.
bool DiscBuild_WriteDirArchive(const std::vector<DirArchiveEntry>& entries,
                               const DirArchiveOptions& options, std::vector<u8>* archive,
                               std::string* error) {
  const u32 S = DISCBUILD_SECTOR;
  u64 tableEnd = DIRARCHIVE_HEADER_SIZE + u64{DIRARCHIVE_ENTRY_SIZE} * entries.size();
  // With 63 entries the table ends at exactly 2048 and data starts in sector 1; a 64th moves it to
  // sector 2.
  u64 next = (tableEnd + S - 1) / S;  // first data sector
  std::vector<u32> starts;
  for (const DirArchiveEntry& e : entries) {
    if (e.name.empty() || e.name.size() > DIRARCHIVE_NAME_SIZE) {
      if (error) *error = "entry name '" + e.name + "' must have 1 to 24 characters";
      return false;
    }
    if (e.data.size() > 0xFFFFFFFFull) {
      if (error) *error = e.name + ": entry larger than 4 GB";
      return false;
    }
    starts.push_back(static_cast<u32>(next));
    // An empty entry adds no sectors, so it shares its start with the entry after it. The 64-bit
    // sum keeps the size check below exact.
    next += (e.data.size() + S - 1) / S;
  }
  if (next * S > 0xFFFFFFFFull) {
    if (error) *error = "archive larger than 4 GB";
    return false;
  }
  archive->assign(static_cast<size_t>(next * S), 0);
  u8* a = archive->data();
  std::memcpy(a, "DIRF", 4);
  WriteLE32(a + 4, options.headerWord1);
  WriteLE32(a + 8, options.headerWord2);
  WriteLE32(a + 12, static_cast<u32>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    u8* rec = a + DIRARCHIVE_HEADER_SIZE + i * DIRARCHIVE_ENTRY_SIZE;
    WriteLE32(rec, starts[i]);
    WriteLE32(rec + 4, static_cast<u32>(entries[i].data.size()));
    std::memcpy(rec + 8, entries[i].name.data(), entries[i].name.size());
    if (!entries[i].data.empty())
      std::memcpy(a + static_cast<size_t>(starts[i]) * S, entries[i].data.data(), entries[i].data.size());
  }
  return true;
}

std::vector<u8> DiscBuild_MakeDirArchive(const std::vector<DirArchiveEntry>& entries) {
  std::vector<u8> out;
  std::string error;
  if (!DiscBuild_WriteDirArchive(entries, DirArchiveOptions{}, &out, &error)) out.clear();
  return out;
}

std::vector<u8> DiscBuild_Bytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }
