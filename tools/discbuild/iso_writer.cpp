// ISO 9660 image writer: one volume, 2048-byte sectors, names kept as the
// game spells them (upper-cased, up to 30 characters, version ";1").
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#include "discbuild/discbuild.h"

namespace {

// Turns a flat list of paths into a complete disc image in memory: a tree of Nodes is built from
// the paths, its folders are numbered and the extents are fixed, and only then is the image
// allocated and filled. Sizing and writing are separate passes that share RecordLength and
// PathTableRecordLength and must pack records alike. Children have to be sorted before DirBytes
// measures them, since the gaps at sector ends depend on the order of the records.
constexpr u32 S = DISCBUILD_SECTOR;
constexpr u32 PVD_SECTOR = 16;
constexpr u32 FIRST_FREE_SECTOR = 18;  // after the descriptor and terminator
constexpr size_t MAX_FILE_ID = 30;     // without ";1"
constexpr size_t MAX_DIR_ID = 31;

// A folder owns its children through unique_ptr, so raw pointers to nodes stay valid when a
// children vector grows or is sorted. The file bytes stay in the caller's DiscFile. A null parent
// marks the root.
struct Node {
  std::string name;  // as written: "NAME.EXT;1" for files, "NAME" for folders
  bool isDir = false;
  const std::vector<u8>* data = nullptr;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  u32 extent = 0;
  u32 size = 0;        // bytes (folders: whole sectors)
  u16 number = 0;      // folder number in the path table, from 1
};

// A both-byte-order field holds the little-endian copy first, then the big-endian one: 0x0800 is
// stored as 00 08 08 00.
void PutBoth16(u8* p, u16 v) {
  WriteLE16(p, v);
  p[2] = static_cast<u8>(v >> 8);
  p[3] = static_cast<u8>(v);
}
void PutBoth32(u8* p, u32 v) {
  WriteLE32(p, v);
  p[4] = static_cast<u8>(v >> 24);
  p[5] = static_cast<u8>(v >> 16);
  p[6] = static_cast<u8>(v >> 8);
  p[7] = static_cast<u8>(v);
}
void PutBE32(u8* p, u32 v) {
  p[0] = static_cast<u8>(v >> 24);
  p[1] = static_cast<u8>(v >> 16);
  p[2] = static_cast<u8>(v >> 8);
  p[3] = static_cast<u8>(v);
}
void PutText(u8* p, size_t width, const char* text) {
  std::memset(p, ' ', width);
  size_t n = std::min(width, std::strlen(text));
  std::memcpy(p, text, n);
}

u32 Sectors(u64 bytes) { return static_cast<u32>((bytes + S - 1) / S); }

// Callers add the stricter rules on dots: none in a folder name, at most one in a file name. A ';'
// is refused, so a version must be cut off before the call.
bool ValidName(const std::string& name, size_t maxLen) {
  if (name.empty() || name.size() > maxLen || name == "." || name == "..") return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The fixed part is 33 bytes and a record must have an even length: a 1-byte identifier gives 34,
// the 12 bytes of README.TXT;1 give 33 + 12 + 1 = 46.
u32 RecordLength(size_t idLength) { return static_cast<u32>(33 + idLength + ((idLength & 1) ? 0 : 1)); }

// Writes one directory record; returns its length.
u32 PutRecord(u8* p, const u8* id, size_t idLength, u32 extent, u32 size, bool isDir) {
  u32 len = RecordLength(idLength);
  std::memset(p, 0, len);
  p[0] = static_cast<u8>(len);
  PutBoth32(p + 2, extent);
  PutBoth32(p + 10, size);
  // Recording date: 2000-01-01 00:00:00 GMT, fixed so images repeat exactly.
  p[18] = 100;
  p[19] = 1;
  p[20] = 1;
  p[25] = isDir ? 2 : 0;
  PutBoth16(p + 28, 1);  // volume sequence number
  p[32] = static_cast<u8>(idLength);
  std::memcpy(p + 33, id, idLength);
  return len;
}

// Bytes of a folder's records packed so that none crosses a sector end.
u32 DirBytes(const Node& dir) {
  // Only measures; the put lambda in DiscBuild_WriteIso repeats the rule when it writes. With 2040
  // bytes used, a 46-byte record moves to 2048 and ends at 2094, so the folder takes 4096 bytes.
  u32 pos = 0;
  auto add = [&](u32 len) {
    if (pos % S + len > S) pos = (pos / S + 1) * S;
    pos += len;
  };
  add(RecordLength(1));
  add(RecordLength(1));
  for (const auto& c : dir.children) add(RecordLength(c->name.size()));
  return Sectors(pos) * S;
}

u32 PathTableRecordLength(const Node& dir) {
  // The root's identifier is one zero byte rather than its empty name: 8 + 1 + 1 for padding is 10
  // bytes. A folder IOP takes 8 + 3 + 1 = 12.
  size_t idLen = dir.parent ? dir.name.size() : 1;
  return static_cast<u32>(8 + idLen + (idLen & 1));
}

}  // namespace

bool DiscBuild_WriteIso(const std::vector<DiscFile>& files, const char* volumeId,
                        std::vector<u8>* image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Node root;
  root.isDir = true;

  // Tree from the paths.
  for (const DiscFile& f : files) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : f.path) {
      if (c == '\\' || c == '/') {
        // Empty parts are dropped, so a leading or doubled separator changes nothing.
        if (!cur.empty()) parts.push_back(Upper(cur));
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) parts.push_back(Upper(cur));
    if (parts.empty()) return fail("empty path");
    if (f.data.size() > 0xFFFFFFFFull) return fail(f.path + ": file larger than 4 GB");
    Node* dir = &root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      if (!ValidName(parts[i], MAX_DIR_ID) || parts[i].find('.') != std::string::npos)
        return fail(f.path + ": folder name '" + parts[i] + "' cannot be written");
      Node* next = nullptr;
      for (auto& c : dir->children)
        if (c->name == parts[i]) next = c.get();
      if (next && !next->isDir) return fail(f.path + ": '" + parts[i] + "' is a file");
      if (!next) {
        dir->children.push_back(std::make_unique<Node>());
        next = dir->children.back().get();
        next->name = parts[i];
        next->isDir = true;
        next->parent = dir;
      }
      dir = next;
    }
    std::string leaf = parts.back();
    size_t semi = leaf.find(';');
    // A version in the path is discarded and replaced by ;1 below, so LIBSD.IRX;2 and LIBSD.IRX
    // count as the same file.
    if (semi != std::string::npos) leaf.resize(semi);
    if (!ValidName(leaf, MAX_FILE_ID) || std::count(leaf.begin(), leaf.end(), '.') > 1)
      return fail(f.path + ": file name '" + leaf + "' cannot be written");
    leaf += ";1";
    for (auto& c : dir->children)
      if (c->name == leaf || (c->isDir && c->name + ";1" == leaf))
        return fail(f.path + ": named twice");
    dir->children.push_back(std::make_unique<Node>());
    Node* n = dir->children.back().get();
    n->name = leaf;
    n->data = &f.data;
    n->size = static_cast<u32>(f.data.size());
    n->parent = dir;
  }

  // Folders in path-table order: by level, then parent, then name.
  std::vector<Node*> dirs;
  std::vector<Node*> fileNodes;
  // The queue visits breadth first, and each folder is sorted before its subfolders are queued,
  // which yields the path-table order. A parent gets its number before its children, with the root
  // at 1.
  std::deque<Node*> queue{&root};
  while (!queue.empty()) {
    Node* d = queue.front();
    queue.pop_front();
    std::sort(d->children.begin(), d->children.end(),
              [](const auto& a, const auto& b) { return a->name < b->name; });
    dirs.push_back(d);
    d->number = static_cast<u16>(dirs.size());
    for (auto& c : d->children) (c->isDir ? queue.push_back(c.get()) : fileNodes.push_back(c.get()));
  }
  if (dirs.size() > 0xFFFF) return fail("too many folders");

  u32 pathTableSize = 0;
  for (Node* d : dirs) pathTableSize += PathTableRecordLength(*d);
  u32 ptSectors = Sectors(pathTableSize);
  u32 lTable = FIRST_FREE_SECTOR;
  u32 mTable = lTable + ptSectors;
  // With path tables of one sector each, L is at 18, M at 19 and the root folder at 20; a
  // one-sector root puts the next extent at 21.
  u64 next = mTable + ptSectors;
  for (Node* d : dirs) {
    d->size = DirBytes(*d);
    d->extent = static_cast<u32>(next);
    next += d->size / S;
  }
  // An empty file gets an extent but no sectors, so the next file starts at the same place.
  for (Node* f : fileNodes) {
    f->extent = static_cast<u32>(next);
    next += Sectors(f->size);
  }
  // Allows at most 2097151 sectors, which keeps byte offsets within 32 bits. Extents cut by the
  // casts above are never written, because this returns first.
  if (next > 0xFFFFFFFFull / S) return fail("image larger than 4 GB");
  u32 total = static_cast<u32>(next);

  image->assign(static_cast<size_t>(total) * S, 0);
  u8* img = image->data();

  // Primary volume descriptor.
  u8* pvd = img + PVD_SECTOR * S;
  pvd[0] = 1;
  std::memcpy(pvd + 1, "CD001", 5);
  pvd[6] = 1;
  PutText(pvd + 8, 32, "");
  PutText(pvd + 40, 32, Upper(volumeId ? volumeId : "").c_str());
  PutBoth32(pvd + 80, total);
  PutBoth16(pvd + 120, 1);
  PutBoth16(pvd + 124, 1);
  PutBoth16(pvd + 128, static_cast<u16>(S));
  PutBoth32(pvd + 132, pathTableSize);
  WriteLE32(pvd + 140, lTable);
  PutBE32(pvd + 148, mTable);
  const u8 dot = 0;
  // The root's own record is embedded here; its 34 bytes end at 190, where the next text field
  // starts.
  PutRecord(pvd + 156, &dot, 1, root.extent, root.size, true);
  PutText(pvd + 190, 128, "");
  PutText(pvd + 318, 128, "");
  PutText(pvd + 446, 128, "");
  PutText(pvd + 574, 128, "MKDISC");
  PutText(pvd + 702, 37, "");
  PutText(pvd + 739, 37, "");
  PutText(pvd + 776, 37, "");
  for (int i = 0; i < 4; ++i) {
    // Creation, modification, expiration, effective: fixed or unset.
    u8* date = pvd + 813 + i * 17;
    std::memcpy(date, i < 2 ? "2000010100000000" : "0000000000000000", 16);
    date[16] = 0;
  }
  pvd[881] = 1;

  u8* term = img + (PVD_SECTOR + 1) * S;
  term[0] = 255;
  std::memcpy(term + 1, "CD001", 5);
  term[6] = 1;

  // Path tables (L little-endian, M big-endian).
  u32 off = 0;
  // Records have the same length in both tables, so one offset serves both; only the byte order of
  // extent and parent number differs. The root names itself, number 1, as its parent.
  for (Node* d : dirs) {
    u8* l = img + lTable * S + off;
    u8* m = img + mTable * S + off;
    size_t idLen = d->parent ? d->name.size() : 1;
    const u8* id = d->parent ? reinterpret_cast<const u8*>(d->name.data()) : &dot;
    u16 parentNo = d->parent ? d->parent->number : 1;
    l[0] = m[0] = static_cast<u8>(idLen);
    WriteLE32(l + 2, d->extent);
    PutBE32(m + 2, d->extent);
    WriteLE16(l + 6, parentNo);
    m[6] = static_cast<u8>(parentNo >> 8);
    m[7] = static_cast<u8>(parentNo);
    std::memcpy(l + 8, id, idLen);
    std::memcpy(m + 8, id, idLen);
    off += PathTableRecordLength(*d);
  }

  // Directories.
  for (Node* d : dirs) {
    u8* base = img + static_cast<size_t>(d->extent) * S;
    u32 pos = 0;
    auto put = [&](const u8* id, size_t idLen, u32 extent, u32 size, bool isDir) {
      u32 len = RecordLength(idLen);
      // Has to match DirBytes, or records would run past the sectors reserved for the folder. The
      // skipped bytes stay zero from the assign, and a zero length byte ends the records of a
      // sector.
      if (pos % S + len > S) pos = (pos / S + 1) * S;
      pos += PutRecord(base + pos, id, idLen, extent, size, isDir);
    };
    const u8 parentId = 1;
    Node* parent = d->parent ? d->parent : d;
    put(&dot, 1, d->extent, d->size, true);
    put(&parentId, 1, parent->extent, parent->size, true);
    for (auto& c : d->children)
      put(reinterpret_cast<const u8*>(c->name.data()), c->name.size(), c->extent, c->size, c->isDir);
  }

  // Files.
  for (Node* f : fileNodes)
    if (f->size) std::memcpy(img + static_cast<size_t>(f->extent) * S, f->data->data(), f->size);
  return true;
}
