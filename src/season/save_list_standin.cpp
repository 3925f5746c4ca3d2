// Stand-in for the memory card's save list until the saves exist: the
// saves a test sets, else none.
#include <vector>

#include "season/list_sources.h"

namespace {
std::vector<SaveListEntry> sEntries;
}  // namespace

const SaveListEntry* SaveList_GetEntry(i32 row) {
  if (row < 0 || row >= static_cast<i32>(sEntries.size())) return nullptr;
  return &sEntries[static_cast<size_t>(row)];
}

void SaveList_StandInSetEntries(const SaveListEntry* entries, i32 count) {
  sEntries.assign(entries, entries + (entries && count > 0 ? count : 0));
}
