// The memory-card library over two stores: a folder on the PC and memory.
// The card logic (handles, temporaries, commits, listings, space, the
// comparison with the last information call) is shared; a store only does
// the primitive host operations, each counted for fault injection.
#include "platform/memcard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "platform/inputscript.h"
#include "platform/iop.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {

// The card's header: a hidden file in its root. A folder without it is an
// unformatted card; a header of another kind is a refused card.
constexpr const char* kHeaderName = ".vardle-card";
constexpr char kHeaderMagic[8] = {'V', 'R', 'D', 'L', 'C', 'A', 'R', 'D'};
constexpr u32 kHeaderVersion = 1;
constexpr u32 kHeaderBytes = 16;  // magic, version, format serial (LE)
constexpr const char* kTempSuffix = ".tmp";

// One name in a listing. Directories report size 0, and the folder store leaves their date zeroed.
struct StoreEntry {
  std::string name;
  bool dir = false;
  u64 size = 0;
  McDateTime modified{};
};

// The primitive host operations. Paths are relative to the card's root:
// "" the root, "DIR", "DIR/FILE". Results 0 (or a count) or MC_ERR_*.
class CardStore {
 public:
  virtual ~CardStore() = default;
  // 0 missing, 1 a usable folder, -1 not a readable, writable folder.
  virtual int Probe() = 0;
  virtual int List(const std::string& dir, std::vector<StoreEntry>* out) = 0;
  virtual int ReadAll(const std::string& path, std::string* out) = 0;
  virtual int MakeDir(const std::string& path) = 0;
  virtual int RemoveDir(const std::string& path) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Starts an empty file that takes any number of Append calls until Flush stamps and closes it.
  // Drop abandons the open file without deleting it.
  virtual int Create(const std::string& path) = 0;
  virtual int Append(const std::string& path, const void* data, u32 size) = 0;  // -> bytes
  virtual int Flush(const std::string& path, const McDateTime& stamp) = 0;        // and close
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int FlushDir(const std::string& dir) = 0;
  virtual void Drop(const std::string&) {}  // forget an open temporary (no host call counted)
};

// struct tm counts months from 0 and years from 1900, so March 2024 becomes month 2 and year 124.
void ToTm(const McDateTime& t, struct tm* out) {
  *out = {};
  out->tm_sec = t.second;
  out->tm_min = t.minute;
  out->tm_hour = t.hour;
  out->tm_mday = t.day;
  out->tm_mon = t.month - 1;
  out->tm_year = t.year - 1900;
}
// Works in UTC, matching the timegm in FolderStore::Flush, so a stamp reads back unchanged in
// whatever time zone the machine uses.
McDateTime FromTime(time_t t) {
  struct tm tm {};
  gmtime_r(&t, &tm);
  McDateTime d{};
  d.second = static_cast<u8>(tm.tm_sec);
  d.minute = static_cast<u8>(tm.tm_min);
  d.hour = static_cast<u8>(tm.tm_hour);
  d.day = static_cast<u8>(tm.tm_mday);
  d.month = static_cast<u8>(tm.tm_mon + 1);
  d.year = static_cast<u16>(tm.tm_year + 1900);
  return d;
}

// ENOTEMPTY and EEXIST share a result because POSIX lets rmdir report a directory with contents as
// either one.
int FromErrno(int e) {
  if (e == ENOSPC || e == EDQUOT) return MC_ERR_NOSPACE;
  if (e == ENOENT) return MC_ERR_NOTFOUND;
  if (e == ENOTEMPTY || e == EEXIST) return MC_ERR_NOTEMPTY;
  return MC_ERR_FAILED;
}

// --- The folder store -------------------------------------------------------
class FolderStore final : public CardStore {
 public:
  explicit FolderStore(std::string root) : root_(std::move(root)) {}
  ~FolderStore() override {
    // Closes files that were created but never flushed. Their temporaries stay on disk until
    // RemoveStaleTemporaries finds them at a later mount.
    for (auto& [path, fd] : open_) ::close(fd);
  }
  int Probe() override {
    struct stat st {};
    // A missing path is told apart from an unusable one because McCard_UseFolder creates the
    // folder only in the first case.
    if (::stat(root_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    if (!S_ISDIR(st.st_mode)) return -1;
    return ::access(root_.c_str(), R_OK | W_OK | X_OK) == 0 ? 1 : -1;
  }
  int List(const std::string& dir, std::vector<StoreEntry>* out) override {
    out->clear();
    const std::string full = Full(dir);
    DIR* d = ::opendir(full.c_str());
    if (!d) return Fail("list", dir, errno);
    while (struct dirent* e = ::readdir(d)) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      struct stat st {};
      // Links are not followed, so a symbolic link shows up as neither a directory nor a regular
      // file and the next test leaves it out. An entry that vanished since readdir is passed over
      // too.
      if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
      StoreEntry entry;
      entry.name = e->d_name;
      entry.dir = S_ISDIR(st.st_mode);
      entry.size = entry.dir ? 0 : static_cast<u64>(st.st_size);
      if (!entry.dir) entry.modified = FromTime(st.st_mtim.tv_sec);
      out->push_back(std::move(entry));
    }
    ::closedir(d);
    return 0;
  }
  int ReadAll(const std::string& path, std::string* out) override {
    out->clear();
    const int fd = ::open(Full(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail("read", path, errno);
    char buf[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        // The error number is saved first because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return Fail("read", path, e);
      }
      if (n == 0) break;
      out->append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
  }
  int MakeDir(const std::string& path) override {
    if (::mkdir(Full(path).c_str(), 0777) != 0 && errno != EEXIST) return Fail("make directory", path, errno);
    return 0;
  }
  int RemoveDir(const std::string& path) override {
    if (::rmdir(Full(path).c_str()) != 0) return Fail("remove directory", path, errno);
    return 0;
  }
  int Remove(const std::string& path) override {
    Drop(path);
    if (::unlink(Full(path).c_str()) != 0) return Fail("remove", path, errno);
    return 0;
  }
  int Create(const std::string& path) override {
    Drop(path);
    const int fd = ::open(Full(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fail("create", path, errno);
    // Open files are found again by path. The Drop above closes an earlier descriptor for the same
    // path, which this assignment would otherwise leak.
    open_[path] = fd;
    return 0;
  }
  int Append(const std::string& path, const void* data, u32 size) override {
    auto it = open_.find(path);
    if (it == open_.end()) return MC_ERR_FAILED;
    const char* p = static_cast<const char*>(data);
    u32 done = 0;
    while (done < size) {
      const ssize_t n = ::write(it->second, p + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail("write", path, errno);
      }
      // A write may take fewer bytes than asked. If 100 of 300 go through, the loop carries on
      // from byte 100.
      done += static_cast<u32>(n);
    }
    return static_cast<int>(done);
  }
  int Flush(const std::string& path, const McDateTime& stamp) override {
    auto it = open_.find(path);
    if (it == open_.end()) return MC_ERR_FAILED;
    const int fd = it->second;
    // The descriptor leaves the map before anything can fail, so it is closed exactly once, here,
    // and a later Drop of the same path finds nothing.
    open_.erase(it);
    struct tm tm {};
    ToTm(stamp, &tm);
    struct timespec times[2] = {{timegm(&tm), 0}, {timegm(&tm), 0}};
    int rc = 0;
    // The times are set before fsync so that they are flushed along with the contents.
    if (::futimens(fd, times) != 0 || ::fsync(fd) != 0) rc = Fail("flush", path, errno);
    // A close error counts only when nothing failed earlier, so the first cause is the one
    // returned.
    if (::close(fd) != 0 && rc == 0) rc = Fail("close", path, errno);
    return rc;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (::rename(Full(from).c_str(), Full(to).c_str()) != 0) return Fail("rename", to, errno);
    return 0;
  }
  int FlushDir(const std::string& dir) override {
    // Syncing a file does not by itself make its directory entry durable, so after a rename,
    // removal or creation the directory is synced too.
    const int fd = ::open(Full(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail("flush directory", dir, errno);
    const int rc = ::fsync(fd) == 0 ? 0 : Fail("flush directory", dir, errno);
    ::close(fd);
    return rc;
  }
  void Drop(const std::string& path) override {
    auto it = open_.find(path);
    if (it == open_.end()) return;
    ::close(it->second);
    open_.erase(it);
  }

 private:
  std::string Full(const std::string& path) const { return path.empty() ? root_ : root_ + "/" + path; }
  int Fail(const char* what, const std::string& path, int e) const {
    // A missing file is an ordinary answer, for instance when ProbeKind looks for the header of an
    // unformatted card, so it gives no warning.
    if (e != ENOENT) Sys_Warnf("host: card: %s %s: %s\n", what, Full(path).c_str(), std::strerror(e));
    return FromErrno(e);
  }
  std::string root_;
  std::map<std::string, int> open_;
};

// --- The memory store -------------------------------------------------------
class MemoryStore final : public CardStore {
 public:
  struct Node {
    bool dir = false;
    std::string data;
    McDateTime modified{};
  };
  std::map<std::string, Node> nodes;  // "DIR", "DIR/FILE", root files "FILE"

  int Probe() override { return 1; }
  int List(const std::string& dir, std::vector<StoreEntry>* out) override {
    out->clear();
    if (!dir.empty() && !IsDir(dir)) return MC_ERR_NOTFOUND;
    const std::string prefix = dir.empty() ? "" : dir + "/";
    for (const auto& [path, node] : nodes) {
      // Keys are full paths, so a listing is a prefix match. For "A" the prefix is "A/": "A/F"
      // yields "F", and "A" itself does not match. For the root the prefix is empty, and the slash
      // test below drops "A/F" but keeps "A".
      if (path.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = path.substr(prefix.size());
      if (rest.empty() || rest.find('/') != std::string::npos) continue;
      StoreEntry e;
      e.name = rest;
      e.dir = node.dir;
      e.size = node.dir ? 0 : node.data.size();
      e.modified = node.modified;
      out->push_back(std::move(e));
    }
    return 0;
  }
  int ReadAll(const std::string& path, std::string* out) override {
    auto it = nodes.find(path);
    if (it == nodes.end() || it->second.dir) return MC_ERR_NOTFOUND;
    *out = it->second.data;
    return 0;
  }
  int MakeDir(const std::string& path) override {
    if (!ParentExists(path)) return MC_ERR_NOTFOUND;
    auto it = nodes.find(path);
    // An existing directory counts as success, as in the folder store; a file of that name is an
    // error.
    if (it != nodes.end()) return it->second.dir ? 0 : MC_ERR_FAILED;
    nodes[path].dir = true;
    return 0;
  }
  int RemoveDir(const std::string& path) override {
    if (!IsDir(path)) return MC_ERR_NOTFOUND;
    const std::string prefix = path + "/";
    auto next = nodes.upper_bound(path);
    if (next != nodes.end() && next->first.compare(0, prefix.size(), prefix) == 0) return MC_ERR_NOTEMPTY;
    nodes.erase(path);
    return 0;
  }
  int Remove(const std::string& path) override {
    auto it = nodes.find(path);
    if (it == nodes.end() || it->second.dir) return MC_ERR_NOTFOUND;
    nodes.erase(it);
    return 0;
  }
  int Create(const std::string& path) override {
    if (!ParentExists(path)) return MC_ERR_NOTFOUND;
    Node& n = nodes[path];
    if (n.dir) return MC_ERR_FAILED;
    n.data.clear();
    return 0;
  }
  int Append(const std::string& path, const void* data, u32 size) override {
    auto it = nodes.find(path);
    if (it == nodes.end() || it->second.dir) return MC_ERR_FAILED;
    // There is no open state here: data goes straight into the node, Flush merely sets the date,
    // and the inherited Drop does nothing.
    it->second.data.append(static_cast<const char*>(data), size);
    return static_cast<int>(size);
  }
  int Flush(const std::string& path, const McDateTime& stamp) override {
    auto it = nodes.find(path);
    if (it == nodes.end()) return MC_ERR_FAILED;
    it->second.modified = stamp;
    return 0;
  }
  int Rename(const std::string& from, const std::string& to) override {
    auto it = nodes.find(from);
    if (it == nodes.end() || it->second.dir) return MC_ERR_NOTFOUND;
    // The node is moved out before its key is erased, then stored over whatever the target name
    // held, as rename does on a real folder.
    Node n = std::move(it->second);
    nodes.erase(it);
    nodes[to] = std::move(n);
    return 0;
  }
  int FlushDir(const std::string& dir) override { return dir.empty() || IsDir(dir) ? 0 : MC_ERR_NOTFOUND; }

 private:
  bool IsDir(const std::string& path) const {
    auto it = nodes.find(path);
    return it != nodes.end() && it->second.dir;
  }
  bool ParentExists(const std::string& path) const {
    const size_t slash = path.rfind('/');
    // A path without a slash sits in the root, which has no node of its own and always exists.
    return slash == std::string::npos || IsDir(path.substr(0, slash));
  }
};

// --- The card ---------------------------------------------------------------
enum CardKind { KIND_NONE, KIND_REFUSED, KIND_UNFORMATTED, KIND_FORMATTED };

// One open file. A read handle holds the whole file in data from the moment it is opened. A create
// handle writes to a temporary, which McCard_Close renames to the final name, and keeps a copy in
// data only when it may also be read.
struct Handle {
  bool used = false;
  bool create = false;
  bool readable = false;
  // Set by AppendTo on the first failed write and not cleared afterwards, so later writes are
  // refused and McCard_Close discards the temporary instead of replacing the old file with a
  // partial one.
  bool failed = false;
  std::string dir;    // "" the root
  std::string name;   // final name
  std::string temp;   // the temporary's path (create)
  std::string data;   // read: the file; create-read-write: what was written
  // The read position moves independently of written, so writing does not disturb where the next
  // read starts.
  u64 pos = 0;
  u64 written = 0;
  u32 presence = 0;   // the insertion it belongs to
};

// The card library's state: reset by McCard_Reset; never saved.
struct CardState {
  std::unique_ptr<CardStore> store;
  // Points into the object owned by store, so the two must be replaced together.
  MemoryStore* memory = nullptr;  // the store, when it is the memory one
  std::string folder;
  bool present = true;
  u32 presence = 1;             // counts insertions; handles of an older one fail
  bool livePresent = true;      // the folder was there at the last information call
  u32 capacity = MC_CLUSTERS;
  u32 used = 0;                 // clusters in use, while usedValid
  bool usedValid = false;       // cleared by every change the card makes
  CardKind lastKind = KIND_NONE;
  u32 lastSerial = 0;
  std::string cwd;              // "" the root
  Handle handles[MC_MAX_OPEN];
  // The started write.
  i32 writeFd = -1;
  // Borrowed from the caller, who must keep the buffer alive until McCard_WritePoll returns 0.
  const u8* writeData = nullptr;
  u32 writeSize = 0;
  u32 writeDone = 0;
  // The started format.
  bool formatting = false;
  // Fault injection.
  u32 ops = 0;
  // Compared with ops, so this is an absolute operation number, not a countdown.
  u32 faultAt = 0;
  i32 faultKind = MC_FAULT_NONE;
};
CardState sCard;

// Counts one host operation and answers the armed fault: MC_FAULT_* or 0.
i32 CountOp() {
  ++sCard.ops;
  if (sCard.faultKind == MC_FAULT_NONE || sCard.ops != sCard.faultAt) return MC_FAULT_NONE;
  const i32 kind = sCard.faultKind;
  // Disarmed before it takes effect, so an injected fault strikes once.
  sCard.faultKind = MC_FAULT_NONE;
  // A removal goes through the normal path, so handles, the started write and the started format
  // are invalidated just as when the card is pulled.
  if (kind == MC_FAULT_REMOVED) McCard_SetPresent(false);
  return kind;
}
i32 FaultError(i32 kind) { return kind == MC_FAULT_NOSPACE ? MC_ERR_NOSPACE : kind == MC_FAULT_REMOVED ? MC_ERR_NOCARD : MC_ERR_FAILED; }

// After each host operation the test hook VARDLE_TEST_CARD_DELAY_MS
// traces it and pauses, so a test can stop the program between two.
void AfterOp(const char* name) {
  // The setting is read on the first call and kept for the rest of the run.
  static const int delay = Host_TestCardDelayMs();
  if (delay <= 0) return;
  Sys_Trace("card op %u %s", static_cast<unsigned>(sCard.ops), name);
  usleep(static_cast<useconds_t>(delay) * 1000u);
}

// Each primitive through the fault check.
#define CARD_OP(name, call)                \
  do {                                     \
    const i32 fault_ = CountOp();          \
    if (fault_) return FaultError(fault_); \
    const int result_ = (call);            \
    AfterOp(name);                         \
    return result_;                        \
  } while (0)

// The Op functions are the counted way into the store. An injected fault returns before the store
// is called, so a failed operation has no effect on the host. Probes, space scans and some cleanup
// call the store directly and do not shift the count.
int OpList(const std::string& dir, std::vector<StoreEntry>* out) { CARD_OP("list", sCard.store->List(dir, out)); }
int OpReadAll(const std::string& path, std::string* out) { CARD_OP("read", sCard.store->ReadAll(path, out)); }
int OpMakeDir(const std::string& path) { CARD_OP("mkdir", sCard.store->MakeDir(path)); }
int OpRemoveDir(const std::string& path) { CARD_OP("rmdir", sCard.store->RemoveDir(path)); }
int OpRemove(const std::string& path) { CARD_OP("remove", sCard.store->Remove(path)); }
int OpCreate(const std::string& path) { CARD_OP("create", sCard.store->Create(path)); }
int OpFlush(const std::string& path, const McDateTime& t) { CARD_OP("flush", sCard.store->Flush(path, t)); }
int OpRename(const std::string& from, const std::string& to) { CARD_OP("rename", sCard.store->Rename(from, to)); }
int OpFlushDir(const std::string& dir) { CARD_OP("flushdir", sCard.store->FlushDir(dir)); }
int OpAppend(const std::string& path, const void* data, u32 size) {
  const i32 fault = CountOp();
  // Written out by hand because a short write must really store something: 4096 bytes leave 2048
  // in the file, and AppendTo notices the difference. A 1-byte write cannot be halved and fails
  // through FaultError instead.
  if (fault == MC_FAULT_SHORT && size > 1) {
    return sCard.store->Append(path, data, size / 2);
  }
  if (fault) return FaultError(fault);
  const int result = sCard.store->Append(path, data, size);
  AfterOp("append");
  return result;
}
#undef CARD_OP

bool Hidden(const std::string& name) { return !name.empty() && name[0] == '.'; }
bool IsTemp(const std::string& name) {
  const size_t n = std::strlen(kTempSuffix);
  // Both the leading dot and the suffix are required: ".A.tmp" is a temporary, while "A.tmp" is a
  // user's file and must survive the cleanup.
  return Hidden(name) && name.size() > n && name.compare(name.size() - n, n, kTempSuffix) == 0;
}
// GoodName refuses a leading dot, so a temporary cannot collide with a file opened through the
// library.
std::string TempName(const std::string& name) { return "." + name + kTempSuffix; }

// A name the card takes: no "/", "\", control byte, not empty, no leading ".".
bool GoodName(const std::string& name) {
  // The length test leaves room for the terminating zero that McCard_GetDir copies into its
  // fixed-size name field.
  if (name.empty() || name[0] == '.' || name.size() >= MC_NAME_BYTES) return false;
  // Bytes are compared as unsigned, so values of 128 and above are accepted instead of looking
  // like negative control codes.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  return true;
}

// Splits a card path into its components, from the current directory.
// -> 0, or MC_ERR_NAME; ".." and deeper than DIR/FILE are refused.
int SplitPath(const char* path, std::vector<std::string>* parts) {
  parts->clear();
  if (!path) return MC_ERR_NAME;
  std::string p = path;
  if (p.empty() || p[0] != '/') {
    // A relative path starts with the current directory as its first component, so with "A"
    // current, "F" becomes A and F, and an empty path names A itself.
    if (!sCard.cwd.empty()) parts->push_back(sCard.cwd);
  }
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string c = p.substr(i, j - i);
    // Empty pieces are dropped, so "/A//F/" also splits into A and F. A piece such as ".." comes
    // through here and is turned down by GoodName, so a caller that uses a component as a name has
    // to check it.
    if (!c.empty()) parts->push_back(c);
    i = j + 1;
  }
  // The current directory counts towards the limit: with "A" current, "B/C" makes three components
  // and is refused.
  if (parts->size() > 2) return MC_ERR_NAME;
  return 0;
}

// Goes by the result of the last McCard_GetInfo and does not look at the store. After a reset, a
// removal or a first format, the other calls answer MC_ERR_NOCARD until McCard_GetInfo has seen a
// formatted card.
bool ReadyCard() { return sCard.store && sCard.present && sCard.lastKind == KIND_FORMATTED; }
bool CardSlot(int port, int slot) { return port == 0 && slot == 0; }

// The card's current kind and header serial, from the store.
CardKind ProbeKind(u32* serial) {
  *serial = 0;
  if (!sCard.store || !sCard.present) return KIND_NONE;
  // The store is asked directly, without CountOp, so polling for the card does not use up
  // operations that a test is counting.
  const int probe = sCard.store->Probe();
  if (probe == 0) return KIND_NONE;
  if (probe < 0) return KIND_REFUSED;
  std::string header;
  const int rc = sCard.store->ReadAll(kHeaderName, &header);
  if (rc == MC_ERR_NOTFOUND) return KIND_UNFORMATTED;
  if (rc != 0) return KIND_REFUSED;
  if (header.size() != kHeaderBytes || std::memcmp(header.data(), kHeaderMagic, 8) != 0) return KIND_REFUSED;
  auto le32 = [&](size_t at) {
    u32 v = 0;
    // The cast to u8 matters where char is signed: a byte of 0x80 would otherwise extend into the
    // higher bits.
    for (int b = 0; b < 4; ++b) v |= static_cast<u32>(static_cast<u8>(header[at + b])) << (8 * b);
    return v;
  };
  if (le32(8) != kHeaderVersion) return KIND_REFUSED;
  *serial = le32(12);
  return KIND_FORMATTED;
}

McDateTime ClockStamp() {
  u8 bcd[6];
  Cd_ReadClock(bcd);
  // The clock gives two decimal digits per byte: 0x59 is 5 * 10 + 9 = 59. The year has two digits
  // as well and is placed in the 2000s.
  auto dec = [](u8 b) { return static_cast<u8>((b >> 4) * 10 + (b & 15)); };
  McDateTime t{};
  t.year = static_cast<u16>(2000 + dec(bcd[0]));
  t.month = dec(bcd[1]);
  t.day = dec(bcd[2]);
  t.hour = dec(bcd[3]);
  t.minute = dec(bcd[4]);
  t.second = dec(bcd[5]);
  return t;
}

// Rounds up to whole clusters: 0 bytes take 0, 1 byte takes 1, and one byte over a full cluster
// takes 2.
u32 KbOf(u64 bytes) { return static_cast<u32>((bytes + MC_CLUSTER_BYTES - 1) / MC_CLUSTER_BYTES); }

// Clusters in use: a directory as the save listing counts it (its files'
// KB and one KB per two entries), a file in the root by its KB. Hidden
// names (the header, temporaries) are not counted. The size of `skip`
// (a file being replaced) is left out.
u32 ScanUsedClusters(const std::string& skip) {
  std::vector<StoreEntry> root;
  // If the root cannot be listed the card counts as full, so writes are refused instead of relying
  // on an unknown amount of space.
  if (sCard.store->List("", &root) != 0) return sCard.capacity;
  u64 used = 0;
  for (const StoreEntry& e : root) {
    if (Hidden(e.name)) continue;
    if (!e.dir) {
      if (e.name != skip) used += KbOf(e.size);
      continue;
    }
    std::vector<StoreEntry> files;
    sCard.store->List(e.name, &files);
    u32 n = 0;
    for (const StoreEntry& f : files) {
      if (Hidden(f.name)) continue;
      ++n;
      if (e.name + "/" + f.name != skip) used += KbOf(f.size);
    }
    // A directory costs one cluster even when empty, then one more for every two further entries:
    // 0, 1 or 2 files give 1, 3 or 4 give 2, and 5 give 3.
    used += (n == 0 ? 0 : (n - 1) / 2) + 1;
  }
  // Capping at the capacity keeps the unsigned subtraction in McCard_GetInfo from wrapping, for
  // example after McCard_SetCapacity shrinks the card below what it holds.
  return used > sCard.capacity ? sCard.capacity : static_cast<u32>(used);
}

// The same, kept between the card's own changes (a poll need not look at
// every file); a write measures afresh, leaving out the file it replaces.
u32 UsedClusters(const std::string& skip) {
  // A scan that leaves a file out is neither taken from the cached total nor stored in it, since
  // that number holds for one file alone.
  if (!skip.empty()) return ScanUsedClusters(skip);
  if (!sCard.usedValid) {
    sCard.used = ScanUsedClusters(skip);
    sCard.usedValid = true;
  }
  return sCard.used;
}

// Removes the temporaries a crash or a pulled card left behind.
void RemoveStaleTemporaries() {
  std::vector<StoreEntry> root;
  if (sCard.store->List("", &root) != 0) return;
  for (const StoreEntry& e : root) {
    if (!e.dir) {
      if (IsTemp(e.name)) sCard.store->Remove(e.name);
      continue;
    }
    if (Hidden(e.name)) continue;
    std::vector<StoreEntry> files;
    sCard.store->List(e.name, &files);
    for (const StoreEntry& f : files)
      if (!f.dir && IsTemp(f.name)) sCard.store->Remove(e.name + "/" + f.name);
  }
}

Handle* GetHandle(i32 fd) {
  if (fd < 0 || fd >= MC_MAX_OPEN || !sCard.handles[fd].used) return nullptr;
  return &sCard.handles[fd];
}
// A handle outlives its card: the slot stays used until McCard_Close, but once presence has moved
// on, reads and writes through it fail.
bool HandleLive(const Handle& h) { return sCard.present && h.presence == sCard.presence && ReadyCard(); }

void DropTemp(Handle& h) {
  if (!h.create || !sCard.store) return;
  // Drop runs even when the card is gone, so that the descriptor is released. Deleting the
  // temporary needs the card to be present.
  sCard.store->Drop(h.temp);
  if (sCard.present) OpRemove(h.temp);
}

// Appends to a handle being created, with the card's space checked first.
i32 AppendTo(Handle& h, const void* data, u32 size) {
  // An earlier write failure takes precedence over a missing card in the result.
  if (!HandleLive(h) || h.failed) return h.failed ? MC_ERR_FAILED : MC_ERR_NOCARD;
  const std::string path = h.dir.empty() ? h.name : h.dir + "/" + h.name;
  // The final path is passed, not the temporary's, because the rename will replace that file and
  // so its clusters come free. Temporaries are hidden and therefore uncounted, which is why the
  // new file's full size so far is added here. With a capacity of 100 and 98 used by other files,
  // it may fill two clusters, and the byte that starts a third is refused.
  const u32 used = UsedClusters(path);
  if (used + KbOf(h.written + size) > sCard.capacity) {
    h.failed = true;
    return MC_ERR_NOSPACE;
  }
  const int n = OpAppend(h.temp, data, size);
  // A short write is reported as a lack of space, and the handle is spoiled because the temporary
  // now holds part of the block.
  if (n < 0 || static_cast<u32>(n) != size) {
    h.failed = true;
    return n < 0 ? n : MC_ERR_NOSPACE;
  }
  if (h.readable) h.data.append(static_cast<const char*>(data), size);
  h.written += size;
  return n;
}

}  // namespace

// --- The card library ---------------------------------------------------------

i32 McCard_GetInfo(int port, int slot, i32* type, i32* freeClusters, i32* format) {
  if (type) *type = 0;
  if (freeClusters) *freeClusters = 0;
  if (format) *format = 0;
  if (!CardSlot(port, slot)) return MC_INFO_NONE;
  u32 serial = 0;
  const CardKind kind = ProbeKind(&serial);
  // A folder that comes or goes in live play is a card inserted or pulled;
  // the recorder keeps it so a replay sees the same.
  if (sCard.store && sCard.present) {
    const bool live = kind != KIND_NONE;
    // Recorded on a change only, not on each poll. A card taken out through McCard_SetPresent
    // skips this block, so it is not recorded here as a folder that vanished.
    if (live != sCard.livePresent) Input_RecordCard(live);
    sCard.livePresent = live;
  }
  // For a formatted card the serial must match as well. McCard_FormatPoll raises it, so a
  // reformatted card is reported as a new one.
  const bool same = kind == sCard.lastKind && (kind != KIND_FORMATTED || serial == sCard.lastSerial);
  const bool mount = !same && (kind == KIND_FORMATTED || kind == KIND_UNFORMATTED);
  if (!same) {
    ++sCard.presence;  // open handles of the old card fail from now on
    sCard.usedValid = false;
  }
  sCard.lastKind = kind;
  sCard.lastSerial = serial;
  if (kind == KIND_NONE) return MC_INFO_NONE;
  if (type) *type = MC_CARD_TYPE;
  if (kind == KIND_FORMATTED) {
    // Done on mounting and not on each poll, because files being written have temporaries of the
    // same form. At this point presence has already moved on, so no live handle owns one.
    if (mount) RemoveStaleTemporaries();
    if (format) *format = 1;
    if (freeClusters) *freeClusters = static_cast<i32>(sCard.capacity - UsedClusters(std::string()));
  }
  if (mount) sCard.cwd.clear();
  if (same) return MC_INFO_SAME;
  return kind == KIND_FORMATTED ? MC_INFO_NEW_FORMATTED : kind == KIND_UNFORMATTED ? MC_INFO_NEW_UNFORMATTED : MC_INFO_REFUSED;
}

i32 McCard_Open(int port, int slot, const char* path, i32 mode) {
  if (!CardSlot(port, slot) || !ReadyCard()) return MC_ERR_NOCARD;
  std::vector<std::string> parts;
  // An empty list of components means the root, which cannot be opened as a file.
  if (SplitPath(path, &parts) != 0 || parts.empty()) return MC_ERR_NAME;
  for (const std::string& c : parts)
    if (!GoodName(c)) return MC_ERR_NAME;
  i32 fd = -1;
  for (i32 i = 0; i < MC_MAX_OPEN; ++i)
    if (!sCard.handles[i].used) {
      fd = i;
      break;
    }
  if (fd < 0) return MC_ERR_FAILED;
  // The handle is built in a local and stored at the end, so the error returns in between leave
  // the slot free.
  Handle h;
  h.used = true;
  h.presence = sCard.presence;
  h.name = parts.back();
  if (parts.size() == 2) h.dir = parts[0];
  const std::string final = h.dir.empty() ? h.name : h.dir + "/" + h.name;
  if (mode == MC_OPEN_READ) {
    // The whole file is read at once, so later reads do not go to the host and do not see a newer
    // version of it.
    const int rc = OpReadAll(final, &h.data);
    if (rc != 0) return rc;
    h.readable = true;
  } else if (mode == MC_OPEN_CREATE_WRITE || mode == MC_OPEN_CREATE_READWRITE) {
    h.create = true;
    h.readable = mode == MC_OPEN_CREATE_READWRITE;
    // The temporary lies in the same directory as its target, so the commit is a plain rename and
    // a single directory flush covers it. An existing file keeps its contents until McCard_Close.
    h.temp = h.dir.empty() ? TempName(h.name) : h.dir + "/" + TempName(h.name);
    const int rc = OpCreate(h.temp);
    if (rc != 0) {
      sCard.store->Drop(h.temp);
      return rc;
    }
  } else {
    return MC_ERR_FAILED;
  }
  sCard.handles[fd] = std::move(h);
  return fd;
}

i32 McCard_Read(i32 fd, void* buf, i32 size) {
  Handle* h = GetHandle(fd);
  if (!h || !h->readable || size < 0) return MC_ERR_FAILED;
  if (!HandleLive(*h)) return MC_ERR_NOCARD;
  // The data is already in memory, but the read still counts as an operation so that tests can
  // make it fail.
  const i32 fault = CountOp();
  if (fault) return FaultError(fault);
  const u64 left = h->data.size() > h->pos ? h->data.size() - h->pos : 0;
  // Reads stop at the end: with 10 bytes and the position at 8, a request for 16 returns 2 and the
  // next one returns 0.
  const u32 n = static_cast<u32>(std::min<u64>(left, static_cast<u64>(size)));
  if (n) std::memcpy(buf, h->data.data() + h->pos, n);
  h->pos += n;
  return static_cast<i32>(n);
}

i32 McCard_Write(i32 fd, const void* buf, i32 size) {
  Handle* h = GetHandle(fd);
  // A direct write is refused while a started write is running on the same handle, as the two
  // would mix their data.
  if (!h || !h->create || size < 0 || sCard.writeFd == fd) return MC_ERR_FAILED;
  return AppendTo(*h, buf, static_cast<u32>(size));
}

// Stores the request and writes nothing yet; each McCard_WritePoll then moves it one step on.
// There is one started write for the whole card, so a second is refused even on another handle.
i32 McCard_WriteStart(i32 fd, const void* buf, i32 size) {
  Handle* h = GetHandle(fd);
  if (!h || !h->create || size < 0 || sCard.writeFd >= 0) return MC_ERR_FAILED;
  if (!HandleLive(*h)) return MC_ERR_NOCARD;
  sCard.writeFd = fd;
  sCard.writeData = static_cast<const u8*>(buf);
  sCard.writeSize = static_cast<u32>(size);
  sCard.writeDone = 0;
  return 0;
}

// Returns 1 while data remains, without touching result, and 0 when finished, with the total
// written or an error in result. For a size of two and a half steps, the first two polls return 1
// and the third returns 0. A size of 0 finishes on the first poll.
i32 McCard_WritePoll(i32* result) {
  if (sCard.writeFd < 0) {
    if (result) *result = MC_ERR_FAILED;
    return 0;
  }
  Handle* h = GetHandle(sCard.writeFd);
  i32 rc = 0;
  if (!h) {
    rc = MC_ERR_FAILED;
  } else {
    const u32 n = std::min(MC_WRITE_STEP, sCard.writeSize - sCard.writeDone);
    rc = n ? AppendTo(*h, sCard.writeData + sCard.writeDone, n) : 0;
    if (rc >= 0) {
      sCard.writeDone += n;
      if (sCard.writeDone < sCard.writeSize) return 1;
      rc = static_cast<i32>(sCard.writeDone);
    }
  }
  sCard.writeFd = -1;
  sCard.writeData = nullptr;
  if (result) *result = rc;
  return 0;
}

i32 McCard_Close(i32 fd) {
  Handle* h = GetHandle(fd);
  if (!h) return MC_ERR_FAILED;
  if (sCard.writeFd == fd) sCard.writeFd = -1;
  // The slot is emptied first, so the handle is closed whichever way the function returns. For a
  // created file this call is the commit, and its result tells whether the file was saved.
  Handle done = std::move(*h);
  *h = Handle();
  if (!done.create) return HandleLive(done) ? 0 : MC_ERR_NOCARD;
  if (!HandleLive(done)) {
    DropTemp(done);
    return MC_ERR_NOCARD;
  }
  if (done.failed) {
    DropTemp(done);
    return MC_ERR_FAILED;
  }
  const std::string final = done.dir.empty() ? done.name : done.dir + "/" + done.name;
  sCard.usedValid = false;
  // The order protects the old file: the contents reach the disk under the temporary name before
  // the rename gives them the final one. A stop in between leaves the old file and a temporary
  // that the next mount removes.
  int rc = OpFlush(done.temp, ClockStamp());
  if (rc == 0) rc = OpRename(done.temp, final);
  // Once the rename has worked there is no temporary left to drop. If the directory flush then
  // fails, the call reports an error although the new contents already stand under the final name.
  if (rc == 0) return OpFlushDir(done.dir) == 0 ? 0 : MC_ERR_FAILED;
  DropTemp(done);
  return rc;
}

i32 McCard_MkDir(int port, int slot, const char* path) {
  if (!CardSlot(port, slot) || !ReadyCard()) return MC_ERR_NOCARD;
  std::vector<std::string> parts;
  // Directories exist at the root only. With a current directory set, a relative name has two
  // components and is refused, so it must be given as "/DIR".
  if (SplitPath(path, &parts) != 0 || parts.size() != 1 || !GoodName(parts[0])) return MC_ERR_NAME;
  std::vector<StoreEntry> root;
  int rc = OpList("", &root);
  if (rc != 0) return rc;
  // The name is looked up here because both stores treat making an existing directory as success,
  // while the caller has to be told about it.
  for (const StoreEntry& e : root)
    if (e.name == parts[0]) return e.dir ? MC_ERR_NOTEMPTY : MC_ERR_FAILED;
  // The one cluster is what ScanUsedClusters charges for an empty directory.
  if (UsedClusters(std::string()) + 1 > sCard.capacity) return MC_ERR_NOSPACE;
  sCard.usedValid = false;
  rc = OpMakeDir(parts[0]);
  if (rc == 0) rc = OpFlushDir("");
  return rc;
}

i32 McCard_ChDir(int port, int slot, const char* path) {
  if (!CardSlot(port, slot) || !ReadyCard()) return MC_ERR_NOCARD;
  std::vector<std::string> parts;
  const std::string saved = sCard.cwd;
  if (path && path[0] == '/') sCard.cwd.clear();
  const int split = SplitPath(path, &parts);
  sCard.cwd = saved;
  // Directories do not nest: with "A" current, "B" would mean A/B and is refused, while "/B" moves
  // across and "/" returns to the root.
  if (split != 0 || parts.size() > 1) return MC_ERR_NAME;
  if (parts.empty()) {
    sCard.cwd.clear();
    return 0;
  }
  if (!GoodName(parts[0])) return MC_ERR_NAME;
  std::vector<StoreEntry> files;
  // The listing itself is not used; it shows that the directory exists before the current one is
  // changed.
  const int rc = OpList(parts[0], &files);
  if (rc != 0) return rc;
  sCard.cwd = parts[0];
  return 0;
}

// Fills up to max entries and returns how many match. With a null table it counts the matches and
// ignores max.
i32 McCard_GetDir(int port, int slot, const char* pattern, McDirEntry* table, i32 max) {
  if (!CardSlot(port, slot) || !ReadyCard()) return MC_ERR_NOCARD;
  std::vector<std::string> parts;
  if (SplitPath(pattern, &parts) != 0 || parts.empty()) return MC_ERR_NAME;
  std::string glob = parts.back();
  const std::string dir = parts.size() == 2 ? parts[0] : std::string();
  if (!dir.empty() && !GoodName(dir)) return MC_ERR_NAME;
  // A star works only as the last character: "SAVE*" matches names starting with SAVE, "*" matches
  // every visible name, and anything else must match exactly.
  const bool prefix = !glob.empty() && glob.back() == '*';
  if (prefix) glob.pop_back();
  std::vector<StoreEntry> entries;
  const int rc = OpList(dir, &entries);
  if (rc != 0) return rc;
  // readdir promises no order, so sorting by name gives both stores the same listing.
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.name < b.name; });
  i32 count = 0;
  for (const StoreEntry& e : entries) {
    if (Hidden(e.name) || e.name.size() >= MC_NAME_BYTES) continue;
    if (prefix ? e.name.compare(0, glob.size(), glob) != 0 : e.name != glob) continue;
    if (table) {
      if (count >= max) break;
      McDirEntry& out = table[count];
      out = McDirEntry{};
      // The stores keep a single date per file, which serves for both fields.
      out.created = e.modified;
      out.modified = e.modified;
      out.size = static_cast<u32>(std::min<u64>(e.size, 0xFFFFFFFFu));
      out.attributes = e.dir ? MC_ATTR_DIR : MC_ATTR_FILE;
      std::memcpy(out.name, e.name.c_str(), e.name.size() + 1);
    }
    ++count;
  }
  return count;
}

i32 McCard_Delete(int port, int slot, const char* path) {
  if (!CardSlot(port, slot) || !ReadyCard()) return MC_ERR_NOCARD;
  std::vector<std::string> parts;
  if (SplitPath(path, &parts) != 0 || parts.empty()) return MC_ERR_NAME;
  for (const std::string& c : parts)
    if (!GoodName(c)) return MC_ERR_NAME;
  const std::string target = parts.size() == 2 ? parts[0] + "/" + parts[1] : parts[0];
  std::vector<StoreEntry> entries;
  // The parent is listed to learn whether the target exists and whether it is a file or a
  // directory, since the two are removed differently.
  int rc = OpList(parts.size() == 2 ? parts[0] : std::string(), &entries);
  if (rc != 0) return rc;
  sCard.usedValid = false;
  const StoreEntry* found = nullptr;
  for (const StoreEntry& e : entries)
    if (e.name == parts.back()) found = &e;
  if (!found) return MC_ERR_NOTFOUND;
  if (!found->dir) {
    rc = OpRemove(target);
  } else {
    // Our temporaries go with the directory; any other file keeps it.
    std::vector<StoreEntry> files;
    rc = OpList(target, &files);
    if (rc != 0) return rc;
    // Every name is checked before the first removal, so a directory refused for its contents is
    // left complete.
    for (const StoreEntry& f : files)
      if (!IsTemp(f.name)) return MC_ERR_NOTEMPTY;
    for (const StoreEntry& f : files) {
      sCard.store->Drop(target + "/" + f.name);
      rc = OpRemove(target + "/" + f.name);
      if (rc != 0) return rc;
    }
    rc = OpRemoveDir(target);
    // The current directory must not name a directory that is gone, so it falls back to the root.
    if (rc == 0 && sCard.cwd == target) sCard.cwd.clear();
  }
  if (rc == 0) rc = OpFlushDir(parts.size() == 2 ? parts[0] : std::string());
  return rc;
}

i32 McCard_FormatStart(int port, int slot) {
  // ReadyCard is not asked for, since an unformatted card is what usually needs formatting.
  if (!CardSlot(port, slot) || !sCard.store || !sCard.present || sCard.formatting) return MC_ERR_NOCARD;
  sCard.formatting = true;
  return 0;
}

i32 McCard_FormatPoll(i32* result) {
  if (!sCard.formatting) {
    if (result) *result = MC_ERR_FAILED;
    return 0;
  }
  // The whole format runs within this one poll. The flag is cleared first, so success and failure
  // alike allow a new start.
  sCard.formatting = false;
  sCard.usedValid = false;
  auto finish = [&](i32 rc) {
    if (result) *result = rc;
    return 0;
  };
  u32 serial = 0;
  const CardKind kind = ProbeKind(&serial);
  if (kind == KIND_NONE) return finish(MC_ERR_NOCARD);
  // Refused covers two cases: a header that is not recognised may be replaced, but a folder that
  // cannot be used stops here.
  if (sCard.store->Probe() < 0) return finish(MC_ERR_FAILED);
  u8 header[kHeaderBytes] = {};
  std::memcpy(header, kHeaderMagic, 8);
  // ProbeKind gives serial 0 for a card that is not formatted, so its first format writes 1; a
  // card with serial 4 goes to 5 and looks new to McCard_GetInfo.
  const u32 next = serial + 1;
  for (int b = 0; b < 4; ++b) {
    header[8 + b] = static_cast<u8>(kHeaderVersion >> (8 * b));
    header[12 + b] = static_cast<u8>(next >> (8 * b));
  }
  // Adding 1 skips the header name's own dot. The result still starts with a dot and ends in the
  // suffix, so IsTemp recognises one left behind.
  const std::string tempPath = std::string(".") + (kHeaderName + 1) + kTempSuffix;
  int rc = OpCreate(tempPath);
  if (rc == 0) {
    const int n = OpAppend(tempPath, header, kHeaderBytes);
    rc = n == static_cast<int>(kHeaderBytes) ? 0 : n < 0 ? n : MC_ERR_NOSPACE;
  }
  if (rc == 0) rc = OpFlush(tempPath, ClockStamp());
  // As with saved files, the header is completed under another name first, so an interrupted
  // format leaves the previous header in force.
  if (rc == 0) rc = OpRename(tempPath, kHeaderName);
  if (rc == 0) rc = OpFlushDir("");
  if (rc != 0) {
    sCard.store->Drop(tempPath);
    if (sCard.present) sCard.store->Remove(tempPath);
    // If an injected fault pulled the card midway, the caller hears that there is no card instead
    // of the step's own error.
    return finish(sCard.present ? rc : MC_ERR_NOCARD);
  }
  return finish(0);
}

i32 McCard_GetEntSpace(int port, int slot) {
  if (!CardSlot(port, slot) || !ReadyCard()) return MC_ERR_NOCARD;
  return MC_FREE_ENTRIES;
}

// --- Backends and test controls ----------------------------------------------

void McCard_Reset() {
  for (Handle& h : sCard.handles) h = Handle();
  // Replacing the state destroys the store, which closes its descriptors, and also returns the
  // capacity, operation count and armed fault to their defaults.
  sCard = CardState();
}

int McCard_Init() {
  // A store chosen earlier, such as one from McCard_UseMemory, is kept.
  if (!sCard.store) McCard_UseFolder(Host_CardSlotDir().c_str());
  return 1;
}

void McCard_UseMemory(bool formatted) {
  McCard_Reset();
  auto store = std::make_unique<MemoryStore>();
  if (formatted) {
    MemoryStore::Node header;
    header.data.assign(kHeaderMagic, 8);
    // These eight bytes follow the magic: version 1 and serial 1, both with the low byte first, as
    // ProbeKind reads them.
    const u8 rest[8] = {kHeaderVersion, 0, 0, 0, 1, 0, 0, 0};
    header.data.append(reinterpret_cast<const char*>(rest), 8);
    store->nodes[kHeaderName] = header;
  }
  // The raw pointer is taken before the move empties the local; the object itself stays at the
  // same address.
  sCard.memory = store.get();
  sCard.store = std::move(store);
}

int McCard_UseFolder(const char* dir) {
  McCard_Reset();
  sCard.folder = dir ? dir : "";
  sCard.store = std::make_unique<FolderStore>(sCard.folder);
  if (sCard.folder.empty()) return 0;
  // Only a missing folder is created and formatted. An existing one returns 1 as it is, even if
  // unusable, and McCard_GetInfo reports its state.
  if (sCard.store->Probe() != 0) return 1;
  // A missing card folder is a fresh card put in the slot: its parents and
  // itself are made, and it is formatted.
  std::string path;
  size_t i = 0;
  while (i != std::string::npos) {
    // Each round takes one more component: "/a/b" makes "/a" and then "/a/b". Starting the search
    // at i + 1 steps over a leading slash, and existing directories are accepted.
    const size_t j = sCard.folder.find('/', i + 1);
    path = sCard.folder.substr(0, j);
    if (!path.empty() && ::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      Sys_Warnf("host: card: cannot make %s: %s\n", path.c_str(), std::strerror(errno));
      return 0;
    }
    i = j;
  }
  sCard.lastKind = KIND_NONE;
  i32 result = 0;
  // Start and poll are called back to back because the poll does all the work. lastKind stays
  // KIND_NONE, so the next McCard_GetInfo announces a new card.
  McCard_FormatStart(0, 0);
  McCard_FormatPoll(&result);
  if (result != 0) return 0;
  Sys_Warnf("host: card: new card %s\n", sCard.folder.c_str());
  return 1;
}

std::string Host_CardSlotDir() {
  // The option wins, then XDG_DATA_HOME, then HOME, then the current directory. Empty values count
  // as unset.
  const char* named = Host_GetOptions().cardDir;
  if (named && *named) return named;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/vardle/card1";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/vardle/card1";
}

void McCard_SetPresent(bool present) {
  // Repeating the same state does nothing, so a second removal does not count as another change of
  // card.
  if (present == sCard.present) return;
  sCard.present = present;
  if (!present) {
    // Whatever was open belongs to the card that left; a card put back is
    // a new card to the next information call.
    ++sCard.presence;
    sCard.usedValid = false;
    sCard.lastKind = KIND_NONE;
    sCard.writeFd = -1;
    sCard.formatting = false;
  }
}
bool McCard_IsPresent() {
  // Asks the store afresh and leaves lastKind alone, so checking does not hide a change from
  // McCard_GetInfo.
  u32 serial = 0;
  return ProbeKind(&serial) != KIND_NONE;
}
bool McCard_IsFormatted() {
  u32 serial = 0;
  return ProbeKind(&serial) == KIND_FORMATTED;
}
void McCard_SetCapacity(u32 clusters) {
  sCard.capacity = clusters;
  sCard.usedValid = false;
}

void McCard_InjectFault(u32 k, i32 kind) {
  // k counts from the next operation: with 10 done, k = 3 strikes the 13th. A k of 0 names an
  // operation already past, so it does not fire.
  sCard.faultAt = sCard.ops + k;
  sCard.faultKind = kind;
}
u32 McCard_HostOpCount() { return sCard.ops; }

// Puts a node straight into the memory store, bypassing handles, space checks and operation
// counts. Null data with a plain name makes a directory; a path with a slash also creates its
// directory. Returns 0 when the memory store is not in use.
int McCard_MemPut(const char* path, const void* data, u32 size) {
  if (!sCard.memory || !path) return 0;
  sCard.usedValid = false;
  std::string p = path;
  const size_t slash = p.find('/');
  MemoryStore::Node node;
  if (slash == std::string::npos && !data) {
    node.dir = true;
  } else {
    if (slash != std::string::npos) sCard.memory->nodes[p.substr(0, slash)].dir = true;
    node.data.assign(static_cast<const char*>(data), size);
    node.modified = ClockStamp();
  }
  sCard.memory->nodes[p] = std::move(node);
  return 1;
}

void McCard_MemNames(std::string* out) {
  out->clear();
  if (!sCard.memory) return;
  // The map is ordered by path, so the text comes out the same for the same contents. Hidden names
  // are included, which lets a caller see the header and any temporaries.
  for (const auto& [path, node] : sCard.memory->nodes) {
    *out += path;
    *out += node.dir ? "/\n" : "\n";
  }
}
