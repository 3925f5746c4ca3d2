// The file-backed kit streams and the kit file interface, over a disc image
// built in memory from the input. The first byte is the length of an
// operation script taken from the bytes after it (at most 64); the rest is
// the content of the disc's files: "F.BIN", "D\G.TXT", and entries of the
// archive "A.DIR". The script drives KitOpen/KitRead/KitReadLine/KitSeek/
// KitTell/KitEndOfFile on "F.BIN", checked against the content (a file
// reads as its content zero-filled to whole sectors); then Kit_StreamOpenFile
// (through the kit interface) and Resource_OpenEntryStream (through the
// archive) read their streams, also checked against the content.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "disc/skyfs_local.h"
#include "discbuild/discbuild.h"
#include "fuzz_buffer.h"
#include "fuzz_disc.h"
#include "platform/kit/kit_stream.h"
#include "resource/loader.h"

namespace {

const SkyFSKitFileFunctions* gKit = nullptr;
// Room for one read: at most 8 x 6000 bytes, or a line of 12000.
FuzzBuffer gReadRoom(8 * 6000 + 1);

// The disc's files and the content padded to whole sectors, their buffers
// kept from one input to the next; emptied after each input, so that each
// fills them from empty.
struct Files {
  std::vector<DiscFile> disc = {{"F.BIN", {}}, {"D\\G.TXT", {}}, {"E.BIN", {}}, {"A.DIR", {}}};
  std::vector<DirArchiveEntry> archive = {{"ONE", {}}, {"TWO", {}}, {"EMPTY", {}}};
  std::vector<u8> padded;
  Files() { disc[3].data.reserve(3u << 20); }  // the archive of a 1 MB content
  void Empty() {
    for (DiscFile& d : disc) d.data.clear();
    for (DirArchiveEntry& e : archive) e.data.clear();
    padded.clear();
  }
};
Files gFiles;

// The kit's file interface over the disc's kit functions.
SkyFSKitFile* AsFile(void* f) { return static_cast<SkyFSKitFile*>(f); }
void* KOpen(const char* path, const char* mode) { return gKit->open(path, mode); }
int KClose(void* f) { return gKit->close(AsFile(f)); }
u32 KRead(void* f, void* dst, u32 n) { return static_cast<u32>(gKit->read(dst, 1, n, AsFile(f))); }
int KSeek(void* f, i32 offset, int whence) { return gKit->seek(AsFile(f), offset, whence); }
i32 KTell(void* f) { return gKit->tell(AsFile(f)); }
i32 KSize(void* f) {
  i32 here = gKit->tell(AsFile(f));
  if (gKit->seek(AsFile(f), 0, 2) != 0) return -1;
  i32 size = gKit->tell(AsFile(f));
  gKit->seek(AsFile(f), here, 0);
  return size;
}
const KitFileInterface kDiscFiles = {KOpen, KClose, KRead, KSeek, KTell, KSize};

struct Script {
  const u8* p;
  size_t n;
  u32 Take(int bytes) {
    u32 v = 0;
    for (int i = 0; i < bytes && n > 0; ++i, --n) v |= u32{*p++} << (8 * i);
    return v;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Whether got bytes read at `pos` are want's from there, zeros past its end.
// (Whole runs compared at once: a comparison a byte costs much under the
// fuzzer's instrumentation.)
bool SameAs(const u8* got, u32 count, const std::vector<u8>& want, size_t pos) {
  static const u8 kZeros[9000] = {};
  const size_t inWant = pos < want.size() ? std::min<size_t>(count, want.size() - pos) : 0;
  return (inWant == 0 || std::memcmp(got, want.data() + pos, inWant) == 0) &&
         std::memcmp(got + inWant, kZeros, count - inWant) == 0;
}

// Reads a stream in pieces of the script's sizes and compares with want.
void ReadStream(KitStream* s, const std::vector<u8>& want, Script script) {
  u32 pos = 0;
  for (int i = 0; i < 64 && pos < s->size; ++i) {
    u32 n = script.n ? script.Take(2) % 9000 + 1 : 4096;
    u8* buf = gReadRoom.Take(n, 0xCD);
    u32 got = Kit_StreamRead(s, buf, n);
    Check(got <= n && got <= s->size - pos);
    Check(SameAs(buf, got, want, pos));
    pos += got;
    if (got == 0) break;
  }
  const i32 allocated = s->allocated;
  Kit_StreamInitFile(s, s->files, s->file, s->fileStart, s->size, s->ownsFile);
  s->allocated = allocated;
  KitChunkHeader h;
  for (int i = 0; i < 64 && Kit_StreamReadChunkHeader(s, &h); ++i)
    if (!Kit_StreamSkip(s, h.length)) break;
}

void PlayKitFile(const std::vector<u8>& file, Script script) {
  SkyFSKitFile* f = gKit->open("cdrom0:\\f.bin", "r");
  Check(f != nullptr);
  i64 pos = 0;
  const i64 size = static_cast<i64>(file.size());
  while (script.n > 0) {
    switch (script.Take(1) % 7) {
      case 0:
      case 1: {  // read elements of 1-8 bytes
        const u32 element = script.Take(1) % 8 + 1;
        const u32 count = script.Take(2) % 6000;
        u8* buf = gReadRoom.Take(static_cast<size_t>(element) * count + 1, 0xCD);
        const size_t got = gKit->read(buf, element, count, f);
        const i64 bytes = pos < size ? std::min<i64>(i64{element} * count, size - pos) : 0;
        Check(got == static_cast<size_t>(bytes / element));
        Check(bytes == 0 || std::memcmp(buf, file.data() + pos, static_cast<size_t>(bytes)) == 0);
        pos += bytes;
        break;
      }
      case 2: {  // a line
        const int maximum = static_cast<int>(script.Take(2) % 12000);
        char* buf = reinterpret_cast<char*>(gReadRoom.Take(static_cast<size_t>(maximum) + 1, 0xCD));
        char* line = gKit->readLine(buf, maximum, f);
        if (line) Check(std::strlen(line) < static_cast<size_t>(maximum));
        pos = gKit->tell(f);
        break;
      }
      case 3: {  // seek
        const i32 offset = static_cast<i32>(script.Take(4));
        const int whence = static_cast<int>(script.Take(1) % 4);
        const i64 base = whence == 0 ? 0 : whence == 1 ? pos : size;
        const i64 to = base + offset;
        const bool ok = whence < 3 && to >= 0 && to <= 0x7FFFFFFF;
        Check(gKit->seek(f, offset, whence) == (ok ? 0 : -1));
        if (ok) pos = to;
        break;
      }
      case 4:
        Check(gKit->endOfFile(f) == (pos >= size ? 1 : 0));
        break;
      case 5:
        Check(gKit->tell(f) == pos);
        break;
      default:  // close and open again
        Check(gKit->close(f) == 0);
        f = gKit->open("F.BIN;1", "r");
        Check(f != nullptr);
        pos = 0;
        break;
    }
  }
  Check(gKit->close(f) == 0);
}

}  // namespace

// The kit interface is installed once. Its file records come in blocks made
// as they are first wanted; one open makes the first block here, and every
// input closes what it opens, so each input finds the same free records.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SkyFS_KitFileReset();
  SkyFS_InstallFileInterface("");
  gKit = SkyFS_GetKitFileFunctions();
  Check(gKit != nullptr);
  FuzzQuiet quiet;
  Check(gKit->open("NOTHERE.BIN", "r") == nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  size_t scriptSize = size ? std::min<size_t>({data[0], 64, size - 1}) : 0;
  const Script script{size ? data + 1 : data, scriptSize};
  const size_t skip = size ? 1 + scriptSize : 0;
  // The disc's files: "F.BIN" and "D\G.TXT" hold the content, "A.DIR" has
  // it and its second half as entries.
  Files& f = gFiles;
  constexpr size_t kRoom = (1u << 20) + SKYFS_SECTOR;
  FuzzRefill(&f.disc[0].data, data + skip, data + size, kRoom);
  const std::vector<u8>& content = f.disc[0].data;
  FuzzRefill(&f.disc[1].data, content.begin(), content.end(), kRoom);
  FuzzRefill(&f.archive[0].data, content.begin(), content.end(), kRoom);
  FuzzRefill(&f.archive[1].data, content.begin() + static_cast<std::ptrdiff_t>(content.size() / 2), content.end(), kRoom);
  const std::vector<u8>& tail = f.archive[1].data;
  std::string error;
  if (!DiscBuild_WriteDirArchive(f.archive, DirArchiveOptions{}, &f.disc[3].data, &error)) std::abort();
  std::vector<u8>* image = FuzzDisc_ImageBuffer();
  if (!DiscBuild_WriteIso(f.disc, "FUZZ", image, &error)) std::abort();

  FuzzQuiet quiet;
  if (!FuzzDisc_Open(*image)) std::abort();
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();

  // A file reads as its content zero-filled to whole sectors.
  std::vector<u8>& padded = f.padded;
  FuzzRefill(&padded, content.begin(), content.end(), kRoom);
  padded.resize((content.size() + SKYFS_SECTOR - 1) / SKYFS_SECTOR * SKYFS_SECTOR, 0);
  PlayKitFile(padded, script);
  Check(gKit->exists("d\\g.txt") == 1);
  Check(gKit->exists("NOTHERE.BIN") == 0);

  const KitFileInterface* previous = Kit_FileGetInterface();
  Kit_FileSetInterface(&kDiscFiles);
  for (const char* path : {"F.BIN", "cdrom0:\\D\\G.TXT;1", "E.BIN", "MISSING"}) {
    if (KitStream* s = Kit_StreamOpenFile(path)) {
      ReadStream(s, padded, script);
      Kit_StreamClose(s);
    }
  }
  Kit_FileSetInterface(previous);

  if (int dir = SkyFS_OpenDir("A.DIR", 0)) {
    for (int i = -1; i <= SkyFS_GetEntryCount(dir); ++i) {
      KitStream s;
      const u32 bytes = Resource_OpenEntryStream(i, dir, &s);
      if (!bytes) continue;
      char name[SKYFS_DIR_NAME_SIZE + 1];
      u32 entrySize = 0;
      Check(SkyFS_GetEntryByIndex(dir, i, name, &entrySize) && entrySize == bytes);
      ReadStream(&s, std::strcmp(name, "TWO") == 0 ? tail : content, script);
      Kit_StreamClose(&s);
    }
    SkyFS_CloseDir(dir);
  }
  SkyFS_Init();
  Cdvd_CloseImage();
  f.Empty();
  return 0;
}
