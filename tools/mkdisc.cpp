// mkdisc: the command-line disc builder.
//
//   mkdisc iso OUT.iso [--volume NAME] TREE...
//       Writes an ISO 9660 image of the folders TREE..., merged: a file of a
//       later tree replaces the file of the same path (any case) of an
//       earlier one. A missing tree is skipped (a staging folder nobody has
//       written to yet).
//   mkdisc dir OUT.dir FOLDER
//       Writes a ".dir" archive of the files of FOLDER in name order; every
//       sub-folder becomes a nested archive entry named after the folder.
//
// Outputs are written to a temporary name and renamed, so an interrupted
// build never leaves a half-written disc behind.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& p, std::vector<u8>* out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}


std::string UpperKey(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool BuildArchive(const fs::path& folder, std::vector<u8>* out, std::string* error) {
  std::vector<fs::directory_entry> items;
  for (const auto& e : fs::directory_iterator(folder)) items.push_back(e);
  std::sort(items.begin(), items.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  std::vector<DirArchiveEntry> entries;
  for (const auto& e : items) {
    DirArchiveEntry entry;
    entry.name = e.path().filename().string();
    if (e.is_directory()) {
      if (!BuildArchive(e.path(), &entry.data, error)) return false;
    } else if (e.is_regular_file()) {
      if (!ReadFile(e.path(), &entry.data)) {
        *error = "cannot read " + e.path().string();
        return false;
      }
    } else {
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return DiscBuild_WriteDirArchive(entries, DirArchiveOptions{}, out, error);
}

int Usage() {
  std::fprintf(stderr,
               "usage: mkdisc iso OUT.iso [--volume NAME] TREE...\n"
               "       mkdisc dir OUT.dir FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string mode = argv[1];
  fs::path outPath = argv[2];
  std::string error;
  std::vector<u8> bytes;

  if (mode == "dir") {
    if (argc != 4) return Usage();
    if (!BuildArchive(argv[3], &bytes, &error)) {
      std::fprintf(stderr, "mkdisc: %s\n", error.c_str());
      return 1;
    }
  } else if (mode == "iso") {
    std::string volume = "VARDLE";
    std::map<std::string, DiscFile> files;  // by upper-cased path
    for (int i = 3; i < argc; ++i) {
      if (std::strcmp(argv[i], "--volume") == 0 && i + 1 < argc) {
        volume = argv[++i];
        continue;
      }
      fs::path tree = argv[i];
      if (!fs::is_directory(tree)) continue;
      for (const auto& e : fs::recursive_directory_iterator(tree)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), tree).generic_string();
        DiscFile f;
        f.path = rel;
        if (!ReadFile(e.path(), &f.data)) {
          std::fprintf(stderr, "mkdisc: cannot read %s\n", e.path().c_str());
          return 1;
        }
        files[UpperKey(rel)] = std::move(f);
      }
    }
    std::vector<DiscFile> list;
    for (auto& [key, f] : files) list.push_back(std::move(f));
    if (!DiscBuild_WriteIso(list, volume.c_str(), &bytes, &error)) {
      std::fprintf(stderr, "mkdisc: %s\n", error.c_str());
      return 1;
    }
  } else {
    return Usage();
  }

  if (outPath.has_parent_path()) fs::create_directories(outPath.parent_path());
  if (!DiscBuild_WriteHostFile(outPath.string(), bytes)) {
    std::fprintf(stderr, "mkdisc: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}
