// The statistics server's loop and its request reader. The records live in
// memory and in one file (DATA/stats.dat), rewritten whole after every
// store through a temporary file.
#include "statsserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <nettle/blowfish.h>
#include <nettle/sha1.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

// The slow fault sends at most 16 bytes every 100 ms, about 160 bytes a second.
constexpr size_t kSlowBytes = 16;
constexpr int kSlowEveryMs = 100;
constexpr int kSplitPauseMs = 50;
// Eight bytes without a terminating zero, so it is compared and written by its size and not as a C
// string.
constexpr char kDataMagic[8] = {'V', 'S', 'T', 'A', 'T', 'D', 'B', '1'};
// Armed by StatsServer_TestStopBeforeRename and cleared by the next write that reaches it, so it
// stops one write and not those after it.
std::atomic<bool> sStopBeforeRename{false};

// Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more does
// not shift into a sign bit. The bytes 01 02 00 00 give 513.
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void PutLe32(std::string* out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out->append(b, 4);
}

// Four running byte sums, one for each index modulo 4, each starting at 0xFF and wrapping at 256.
// Summing starts at index 8, so a body of 8 bytes or fewer gives 0xFFFFFFFF. With nine bytes, the
// last being 1, the first sum is 255 + 1 + 8 = 264, kept as 8, and the result is 0xFFFFFF08.
uint32_t Checksum(const uint8_t* body, size_t n) {
  uint8_t s[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  for (size_t i = 8; i < n; ++i) s[i % 4] = static_cast<uint8_t>(s[i % 4] + body[i] + i);
  return Le32(s);
}

// Blowfish (big-endian block halves, as Nettle reads them) under the SHA-1 of
// the greeting and the message's random bytes.
void Cipher(uint8_t* buffer, size_t n, const uint8_t* greeting, const uint8_t* random, bool decipher) {
  // All 20 bytes of the SHA-1 form the key. Greeting first, then random: the other end must hash
  // them in the same order. As the greeting belongs to one connection, a message enciphered for
  // another does not decipher here.
  uint8_t key[SHA1_DIGEST_SIZE];
  sha1_ctx sha;
  sha1_init(&sha);
  sha1_update(&sha, 16, greeting);
  sha1_update(&sha, 16, random);
  sha1_digest(&sha, sizeof key, key);
  blowfish_ctx bf;
  (void)blowfish_set_key(&bf, sizeof key, key);
  // Works in place on whole 8-byte blocks, so n must be a multiple of 8. Frame pads to that and
  // Answer refuses other lengths.
  if (decipher)
    blowfish_decrypt(&bf, n, buffer, buffer);
  else
    blowfish_encrypt(&bf, n, buffer, buffer);
}

// getrandom may return fewer bytes than asked for or be interrupted, so the loop goes on until the
// buffer is full. It reports no failure and does not return before then.
void Random(uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = getrandom(out + got, n - got, 0);
    if (r > 0) got += static_cast<size_t>(r);
  }
}

// A bounded reader: a field past the end marks the message bad.
struct Reader {
  const uint8_t* p;
  size_t left;
  bool bad = false;
  uint32_t U32() {
    if (left < 4) {
      bad = true;
      left = 0;
      return 0;
    }
    const uint32_t v = Le32(p);
    p += 4;
    left -= 4;
    return v;
  }
  std::string Name() {
    if (left < 16) {
      bad = true;
      left = 0;
      return "";
    }
    // The field is always 16 bytes wide. The name ends at the first zero byte, or fills all 16
    // when there is none, so strnlen is needed here and not strlen.
    std::string name(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 16));
    p += 16;
    left -= 16;
    return name;
  }
};

// A name fit for the log: printable, at most 16 characters.
std::string LogName(const std::string& name) {
  std::string s;
  // Control characters and bytes above 0x7E become '?', so a name sent by a client cannot break a
  // log line or start a new one. An empty name is logged as "-".
  for (char c : name) s.push_back(c >= 0x20 && c <= 0x7E ? c : '?');
  return s.empty() ? "-" : s;
}

// One client, from greeting to close. The request collects in `in` until Answer finds it complete;
// the greeting and then the reply are queued in `out`, and `sent` counts through both. A
// connection carries one request and is closed after its reply.
struct Connection {
  int fd = -1;
  std::string peer;     // address:port
  std::string address;  // address only (the rate limit's key)
  // Sent in the clear as the first 16 bytes of `out`, and then part of the key for both the
  // request and the reply.
  uint8_t greeting[16];
  // The limit for the whole connection, set once on accept and not extended by traffic.
  Clock::time_point deadline;
  std::string in;
  std::string out;
  size_t sent = 0;
  // Set when the reply is queued. From then on nothing more is parsed, and the connection ends
  // once the queued bytes are out.
  bool answered = false;
  // No limit by default; the close-early fault lowers it so that sending stops partway through the
  // reply.
  size_t sendLimit = std::string::npos;
  Clock::time_point nextSend;
};

// A fixed window for one address. A count of 0 marks a window not yet begun, in which case start
// has no meaning.
struct RateWindow {
  Clock::time_point start;
  int count = 0;
};

}  // namespace

int StatsServer_FaultByName(const std::string& name) {
  static const char* const kNames[] = {"none", "refuse", "text", "bad-checksum", "split-header",
                                       "close-early", "oversize-count", "slow"};
  // The position in the table is the number returned, so reordering the names changes which fault
  // each one selects. An unknown name gives -1.
  for (int i = 0; i < static_cast<int>(sizeof kNames / sizeof kNames[0]); ++i)
    if (name == kNames[i]) return i;
  return -1;
}

// ---- The data file: magic, u32 record count, each record (name 16 bytes,
// u32 type, u32 item count, items of id, type, value), then the checksum
// (u32, FNV-1a over everything before it). ----

std::string StatsServer_EncodeData(const StatsServerData& data) {
  std::string out(kDataMagic, sizeof kDataMagic);
  uint32_t count = 0;
  // Counts pairs of name and type, not names: one player with two types of record adds 2. The
  // decoder reads exactly this many records.
  for (const auto& [name, types] : data) count += static_cast<uint32_t>(types.size());
  PutLe32(&out, count);
  for (const auto& [name, types] : data) {
    for (const auto& [type, items] : types) {
      // Names take a fixed 16 bytes: longer ones are cut, shorter ones filled with zeros that
      // Reader::Name strips again.
      std::string padded = name.substr(0, 16);
      padded.resize(16, '\0');
      out += padded;
      PutLe32(&out, type);
      PutLe32(&out, static_cast<uint32_t>(items.size()));
      for (const auto& [id, item] : items) {
        PutLe32(&out, id);
        PutLe32(&out, item.type);
        PutLe32(&out, item.value);
      }
    }
  }
  // Covers everything written so far, the magic included. The sum is appended after the loop, so
  // it is not part of its own input.
  uint32_t h = 2166136261u;
  for (char c : out) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  PutLe32(&out, h);
  return out;
}

bool StatsServer_DecodeData(const std::string& bytes, StatsServerData* data, std::string* cause) {
  // Emptied first, and again if the records turn out malformed, so a failed decode never leaves
  // half a file's records behind.
  data->clear();
  // The smallest file is 16 bytes: 8 of magic, 4 of count and 4 of checksum. This test also keeps
  // the size - 4 below from wrapping.
  if (bytes.size() < sizeof kDataMagic + 8 || std::memcmp(bytes.data(), kDataMagic, sizeof kDataMagic) != 0) {
    *cause = "not a statistics data file (no header)";
    return false;
  }
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < bytes.size() - 4; ++i)
    h = (h ^ static_cast<uint8_t>(bytes[i])) * 16777619u;
  const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
  if (Le32(raw + bytes.size() - 4) != h) {
    *cause = "checksum mismatch (damaged or cut short)";
    return false;
  }
  // The reader sees just the part between the magic and the checksum, so a record cannot run into
  // the checksum.
  Reader r{raw + sizeof kDataMagic, bytes.size() - sizeof kDataMagic - 4};
  const uint32_t count = r.U32();
  for (uint32_t i = 0; i < count && !r.bad; ++i) {
    const std::string name = r.Name();
    const uint32_t type = r.U32();
    const uint32_t items = r.U32();
    // An item is 12 bytes, so with 30 bytes left no more than 2 can follow. Testing this before
    // the loop keeps a wrong count from running it billions of times.
    if (r.bad || items > r.left / 12) {
      r.bad = true;
      break;
    }
    // If a name and type occur twice, their items merge and the later value of an id wins. A
    // record without items still makes an entry.
    auto& record = (*data)[name][type];
    for (uint32_t k = 0; k < items; ++k) {
      const uint32_t id = r.U32();
      StatsServerItem item;
      item.type = r.U32();
      item.value = r.U32();
      record[id] = item;
    }
  }
  // Bytes left over are as wrong as missing ones: the record count and the length have to agree
  // exactly.
  if (r.bad || r.left != 0) {
    data->clear();
    *cause = "records run past the end or leave bytes over";
    return false;
  }
  return true;
}

void StatsServer_TestStopBeforeRename(bool stop) { sStopBeforeRename.store(stop); }

namespace {
// The tests' hook VARDLE_TEST_STATS_HOLD_WRITE=N: the N-th write of the data
// file holds between its flush and its rename (saying so on stderr), so a
// test can kill the server there.
void HoldBeforeRename() {
  // Counted over the whole process, and just while the variable is set, because an unset one
  // returns before the increment. The first counted write is number 1.
  static int writes = 0;
  const char* hold = std::getenv("VARDLE_TEST_STATS_HOLD_WRITE");
  if (!hold || ++writes != std::atoi(hold)) return;
  std::fprintf(stderr, "statsserver: holding write %d before its rename\n", writes);
  std::fflush(stderr);
  std::this_thread::sleep_for(std::chrono::seconds(60));
}
}  // namespace

// The new contents are completed under a temporary name and then renamed over the old file, so a
// reader finds either the old file or the new one, whole. On false the old data file is still in
// place, though the temporary may remain.
bool StatsServer_WriteDataFile(const std::string& path, const StatsServerData& data) {
  const std::string bytes = StatsServer_EncodeData(data);
  const std::string temporary = path + ".tmp";
  // Truncating clears what an interrupted write may have left under this name. Mode 0600 lets only
  // the owner read a newly made file.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t at = 0;
  while (at < bytes.size()) {
    // write may take fewer bytes than offered, so the loop continues from where it stopped.
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    at += static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename. Otherwise a power loss could leave the final
  // name on a file whose contents were never written.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || sStopBeforeRename.exchange(false)) return false;
  HoldBeforeRename();
  return ::rename(temporary.c_str(), path.c_str()) == 0;
}

// The server's whole state. The connections, rate windows and account list belong to the thread
// that runs StatsServer_Run and have no lock; `data` is guarded by dataLock, because
// StatsServer_Data copies it from other threads.
struct StatsServer {
  StatsServerConfig config;
  int listener = -1;
  uint16_t port = 0;
  std::vector<std::unique_ptr<Connection>> connections;
  StatsServerData data;
  std::mutex dataLock;  // the tests' copies against the background loop
  std::string dataPath;
  std::string accountsPath;
  std::vector<std::string> accounts;
  // The file's state at the last read, compared by RefreshAccounts. It has a meaning only while
  // accountsSeen is true.
  struct stat accountsStat {};
  bool accountsSeen = false;
  std::map<std::string, RateWindow> rates;
  // Set by StatsServer_Stop and read by the background loop between turns, hence atomic.
  std::atomic<bool> stop{false};
  std::thread background;

  void Log(const std::string& line) {
    if (config.log) {
      config.log(line);
    } else {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
  }

  // The accounts file, read again when it changed (inode, size or time).
  void RefreshAccounts() {
    struct stat st {};
    // Without the file there are no accounts, so every store that holds a record is refused.
    // Clearing accountsSeen makes the file be read again when it returns, even with the same
    // inode, size and time.
    if (::stat(accountsPath.c_str(), &st) != 0) {
      accounts.clear();
      accountsSeen = false;
      return;
    }
    if (accountsSeen && st.st_ino == accountsStat.st_ino && st.st_size == accountsStat.st_size &&
        st.st_mtim.tv_sec == accountsStat.st_mtim.tv_sec && st.st_mtim.tv_nsec == accountsStat.st_mtim.tv_nsec)
      return;
    // This state was taken before the file is opened, so an edit made in between normally shows as
    // a difference on the next call and the file is read again.
    accountsStat = st;
    accountsSeen = true;
    accounts.clear();
    std::ifstream in(accountsPath);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      // The name runs to the first tab, and whatever follows is ignored. Without a tab, find gives
      // npos and the whole line is the name.
      const std::string name = line.substr(0, line.find('\t'));
      // Names of 1 to 15 characters are accepted. A name that fills all 16 bytes of the message
      // field therefore never matches an account.
      if (!name.empty() && name.size() < 16) accounts.push_back(name);
    }
  }

  // Looks at the file on every call, so an account added or removed counts from the next record
  // checked, without a restart. The comparison is exact, case included.
  bool IsAccount(const std::string& name) {
    RefreshAccounts();
    return std::find(accounts.begin(), accounts.end(), name) != accounts.end();
  }

  // -> false when the address is over its requests a minute.
  bool TakeRate(const std::string& address) {
    // A new address gets an entry with count 0, which starts its window just below.
    RateWindow& w = rates[address];
    const Clock::time_point now = Clock::now();
    if (w.count == 0 || now - w.start >= std::chrono::minutes(1)) {
      w.start = now;
      w.count = 0;
    }
    // With a rate of 30, the first 30 requests of a window pass and the 31st is refused until a
    // minute after the first. Refused requests are not counted, so they do not lengthen the wait.
    if (w.count >= config.rate) return false;
    w.count += 1;
    return true;
  }

  // The reply message around a plain body, enciphered unless plain replies.
  std::string Frame(uint32_t kind, const std::string& body, const uint8_t* greeting) {
    // Taken over the plain body before padding and enciphering, so the receiver has to decipher
    // and cut to the plain length before checking it.
    uint32_t checksum = Checksum(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    if (config.fault == STATSFAULT_BAD_CHECKSUM) checksum ^= 0x5A5A5A5Au;
    std::string out;
    if (config.plain_replies) {
      // A plain reply has an 8-byte header: the kind in the low byte with the length from bit 8
      // up, then the checksum. The top bit stays clear, which tells it from an enciphered one.
      PutLe32(&out, kind | static_cast<uint32_t>(body.size()) << 8);
      PutLe32(&out, checksum);
      return out + body;
    }
    std::string padded = body;
    // Rounds up to whole cipher blocks: 13 bytes become 16, 16 stay 16 and an empty body stays
    // empty.
    padded.resize((body.size() + 7) / 8 * 8, '\0');
    uint8_t random[16];
    // New random bytes for every reply, so the reply's key differs from the request's although the
    // greeting is the same.
    Random(random, sizeof random);
    Cipher(reinterpret_cast<uint8_t*>(padded.data()), padded.size(), greeting, random, false);
    PutLe32(&out, kind | static_cast<uint32_t>(padded.size()) << 8 | 0x80000000u);
    PutLe32(&out, checksum);
    // The header word carries the padded length; this one carries the true length, by which the
    // receiver drops the padding. With the random bytes the header comes to 28 bytes, the layout
    // Answer expects of a request.
    PutLe32(&out, static_cast<uint32_t>(body.size()));
    out.append(reinterpret_cast<const char*>(random), sizeof random);
    return out + padded;
  }

  // Expects records that CheckRecords has already passed, since it does not test r.bad. The reply
  // repeats the request's names, types and ids in their order, with the stored values filled in.
  std::string Fetch(Reader& r, uint32_t count, std::string* what) {
    std::string body;
    PutLe32(&body, 0);
    // The oversize-count fault changes just this number; the records that follow are still those
    // asked for.
    PutLe32(&body, config.fault == STATSFAULT_OVERSIZE_COUNT ? STATSSERVER_RECORDS_MAX + 1 : count);
    std::lock_guard<std::mutex> lock(dataLock);
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name = r.Name();
      const uint32_t type = r.U32();
      const uint32_t items = r.U32();
      // A request may hold several records, but the log line names the first.
      if (i == 0) *what = LogName(name) + " fetch type " + std::to_string(type);
      std::string padded = name;
      padded.resize(16, '\0');
      body += padded;
      PutLe32(&body, type);
      PutLe32(&body, items);
      // Stays null for an unknown name or type. The items are then answered with default values,
      // so a missing record is not an error.
      const std::map<uint32_t, StatsServerItem>* stored = nullptr;
      const auto byName = data.find(name);
      if (byName != data.end()) {
        const auto byType = byName->second.find(type);
        if (byType != byName->second.end()) stored = &byType->second;
      }
      for (uint32_t k = 0; k < items; ++k) {
        const uint32_t id = r.U32();
        // Request items have the same three words as stored ones. The type and value mean nothing
        // in a fetch but must be read past to reach the next id.
        r.U32();
        r.U32();
        StatsServerItem item;
        if (stored) {
          const auto at = stored->find(id);
          if (at != stored->end()) item = at->second;
        }
        PutLe32(&body, id);
        PutLe32(&body, item.type);
        PutLe32(&body, item.value);
      }
    }
    return body;
  }

  // -> false when a name is no account (nothing stored).
  bool Store(Reader r, uint32_t count, std::string* what) {
    // Held until the file is written, so that a copy taken by StatsServer_Data is from before or
    // after the whole store and not from its middle.
    std::lock_guard<std::mutex> lock(dataLock);
    // All changes go into a copy. If the third record names no account, the first two are dropped
    // with it, and neither memory nor the file has changed.
    StatsServerData changed = data;
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name = r.Name();
      const uint32_t type = r.U32();
      const uint32_t items = r.U32();
      if (i == 0) *what = LogName(name) + " store type " + std::to_string(type);
      if (!IsAccount(name)) {
        *what += " (no such account)";
        return false;
      }
      auto& record = changed[name][type];
      for (uint32_t k = 0; k < items; ++k) {
        const uint32_t id = r.U32();
        StatsServerItem item;
        item.type = r.U32();
        item.value = r.U32();
        // Items of other types are read past and dropped without refusing the store. Ids not
        // mentioned in the request keep their old values.
        if (item.type == 1 || item.type == 3) record[id] = item;
      }
    }
    // The file comes before memory: if it cannot be written the client is refused, and fetches go
    // on serving what the file still holds.
    if (!StatsServer_WriteDataFile(dataPath, changed)) {
      *what += " (the data file could not be written)";
      return false;
    }
    data = std::move(changed);
    return true;
  }

  // Ranks everyone with a record of type `board` and builds one page: the number ranked, the rows
  // on the page, their names, the number of fields, then the fields row by row. `first` is a rank
  // counted from 1, or 0 to find the page by name.
  std::string Board(uint32_t board, const std::string& name, uint32_t first, uint32_t rows,
                    const std::vector<uint32_t>& fields) {
    std::lock_guard<std::mutex> lock(dataLock);
    struct Row {
      std::string name;
      uint32_t points;
      // Points into `data`, so it is good only while dataLock is held, which lasts to the end of
      // this method.
      const std::map<uint32_t, StatsServerItem>* items;
    };
    std::vector<Row> ranked;
    for (const auto& [user, types] : data) {
      const auto at = types.find(board);
      if (at == types.end()) continue;
      // The item with id 0xFFFFFFFE holds the value players are ranked by, compared as unsigned. A
      // record without it ranks with 0 points.
      const auto points = at->second.find(0xFFFFFFFEu);
      ranked.push_back({user, points == at->second.end() ? 0u : points->second.value, &at->second});
    }
    // Equal points are ordered by name, so the ranking does not shift between two requests and
    // pages fit together.
    std::sort(ranked.begin(), ranked.end(), [](const Row& a, const Row& b) {
      return a.points != b.points ? a.points > b.points : a.name < b.name;
    });
    // Opens the page that contains the named player. At index 23 with 10 rows, 23 / 10 * 10 + 1 =
    // 21, so the page starts at rank 21. An unranked name gets the first page, and the test on
    // rows avoids dividing by zero.
    if (first == 0 && !name.empty()) {
      first = 1;
      for (size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].name == name && rows > 0) first = static_cast<uint32_t>(i / rows * rows + 1);
    }
    if (first == 0) first = 1;
    // A start past the end is brought back to the end, giving an empty page; without this the
    // subtraction below would wrap.
    const size_t from = std::min<size_t>(first - 1, ranked.size());
    const size_t count = std::min<size_t>(rows, ranked.size() - from);
    std::string body;
    PutLe32(&body, static_cast<uint32_t>(ranked.size()));
    PutLe32(&body, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      std::string padded = ranked[from + i].name;
      padded.resize(16, '\0');
      body += padded;
    }
    PutLe32(&body, static_cast<uint32_t>(fields.size()));
    for (size_t i = 0; i < count; ++i) {
      for (uint32_t id : fields) {
        const auto at = ranked[from + i].items->find(id);
        // A field the player has no value for is sent as a default item, so every row has the same
        // length.
        const StatsServerItem item = at == ranked[from + i].items->end() ? StatsServerItem{} : at->second;
        PutLe32(&body, id);
        PutLe32(&body, item.type);
        PutLe32(&body, item.value);
      }
    }
    return body;
  }

  // The records of a fetch or store: -> false when they break the limits.
  static bool CheckRecords(Reader r, uint32_t* count) {
    *count = r.U32();
    // The reader was passed by value, so this walk leaves the caller's position alone and Fetch or
    // Store can read the same records afterwards.
    if (r.bad || *count > STATSSERVER_RECORDS_MAX) return false;
    uint32_t total = 0;
    for (uint32_t i = 0; i < *count; ++i) {
      r.Name();
      r.U32();
      const uint32_t items = r.U32();
      // total never exceeds the maximum, so the subtraction cannot wrap, as adding a huge items to
      // total could. The bound by left also keeps items * 12 below from overflowing.
      if (r.bad || items > STATSSERVER_ITEMS_MAX - total || items > r.left / 12) return false;
      total += items;
      r.p += items * 12;
      r.left -= items * 12;
    }
    // The records have to fill the body exactly; surplus bytes are refused.
    return r.left == 0;
  }

  // Tries to answer the bytes received so far: 0 means more are needed, 1 that *reply is ready (a
  // refusal included), -1 that the header is unusable and the connection should be closed. It is
  // called again with the longer input after each read, so nothing may be changed before the
  // message is complete.
  int Answer(const uint8_t greeting[16], const uint8_t* message, size_t length, const std::string& address,
             std::string* reply, std::string* what) {
    if (length < 8) return 0;
    const uint32_t word0 = Le32(message);
    const uint32_t kind = word0 & 0xFF;
    // Bits 0-7 are the kind, bits 8-27 the enciphered length, and bit 31 must be set with 28-30
    // clear. 0x80002002 is kind 2 with 0x20 = 32 bytes following the header.
    const uint32_t wire = (word0 >> 8) & 0xFFFFF;
    if (!(word0 & 0x80000000u) || (word0 & 0x70000000u) || wire == 0 || wire % 8 != 0 ||
        wire > STATSSERVER_REQUEST_MAX) {
      *what = "unreadable header";
      return -1;
    }
    // The header is 28 bytes: the word above, the checksum at 4, the plain length at 8 and the
    // random bytes at 12. The length was checked first, so the server does not wait for a message
    // it would refuse.
    if (length < 28 + wire) return 0;
    const uint32_t plain = Le32(message + 8);
    const auto refuse = [&](const std::string& why) {
      *what += (what->empty() ? "" : " ") + std::string("refused: ") + why;
      *reply = Frame(130, "", greeting);
      return 1;
    };
    // The plain length may not exceed what was sent, and has to cover at least the first word read
    // below.
    if (plain > wire || plain < 4) return refuse("bad length");
    // A copy, because deciphering works in place and the received bytes must stay unchanged.
    std::string body(reinterpret_cast<const char*>(message + 28), wire);
    auto* b = reinterpret_cast<uint8_t*>(body.data());
    Cipher(b, wire, greeting, message + 12, true);
    if (Checksum(b, plain) != Le32(message + 4)) return refuse("bad checksum");
    // The reader ends at the plain length, so padding is never taken for data.
    Reader r{b, plain};
    if (r.U32() != STATSSERVER_MAGIC) return refuse("bad first word");
    // Counted after the checksum and first word have passed, so garbled messages do not use up an
    // address's allowance.
    if (!TakeRate(address)) return refuse("over " + std::to_string(config.rate) + " requests a minute");
    if (config.fault == STATSFAULT_REFUSE) return refuse("fault");
    if (config.fault == STATSFAULT_TEXT) {
      *what = "text (fault)";
      *reply = Frame(255, std::string("Statistics server busy.") + '\0', greeting);
      return 1;
    }
    if (kind == 1 || kind == 2) {
      uint32_t count = 0;
      if (!CheckRecords(r, &count)) return refuse("records past the limits or the body");
      // CheckRecords worked on a copy, so the count has to be read again here to bring this reader
      // to the first record.
      r.U32();  // the count, checked
      if (kind == 1) {
        const std::string out = Fetch(r, count, what);
        *what += " -> records";
        *reply = Frame(131, out, greeting);
        return 1;
      }
      if (!Store(r, count, what)) return refuse("not stored");
      *what += " -> done";
      *reply = Frame(129, "", greeting);
      return 1;
    }
    if (kind == 3) {
      const uint32_t board = r.U32();
      const std::string name = r.Name();
      const uint32_t first = r.U32();
      const uint32_t rows = r.U32();
      const uint32_t count = r.U32();
      *what = LogName(name) + " board " + std::to_string(board);
      // Each number is bounded before the two are multiplied, so the order of the tests matters.
      // What remains must be exactly the listed field ids, 4 bytes each.
      if (r.bad || board < 1 || board > 4 || rows > STATSSERVER_ROWS_MAX || count > STATSSERVER_FIELDS_MAX ||
          rows * count > STATSSERVER_BOARD_ITEMS_MAX || r.left != count * 4)
        return refuse("board query past the limits");
      std::vector<uint32_t> fields(count);
      for (uint32_t& f : fields) f = r.U32();
      *reply = Frame(132, Board(board, name, first, rows, fields), greeting);
      *what += " -> page";
      return 1;
    }
    return refuse("kind " + std::to_string(kind));
  }

  void Accept() {
    // Takes every waiting connection and stops when accept4 fails, normally because none is left.
    // This needs a non-blocking listener; a blocking one would hold up the whole loop here.
    for (;;) {
      sockaddr_in from{};
      socklen_t size = sizeof from;
      const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      // Over the limit, a client is accepted and closed at once, without a greeting, so that it
      // does not stay in the listen queue.
      if (static_cast<int>(connections.size()) >= config.max_connections) {
        ::close(fd);
        continue;
      }
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      char address[INET_ADDRSTRLEN] = "?";
      ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
      c->address = address;
      c->peer = c->address + ":" + std::to_string(ntohs(from.sin_port));
      c->deadline = Clock::now() + std::chrono::milliseconds(STATSSERVER_DEADLINE_MS);
      c->nextSend = Clock::now();
      Random(c->greeting, sizeof c->greeting);
      // The greeting is queued like any other output and goes out in the next turn's Step.
      c->out.assign(reinterpret_cast<const char*>(c->greeting), sizeof c->greeting);
      connections.push_back(std::move(c));
    }
  }

  // -> false when the connection is done with.
  bool Step(Connection* c, short revents) {
    // Checked on every turn, whether or not anything arrived, so a silent client or one that does
    // not read its reply is dropped too.
    if (Clock::now() >= c->deadline) return false;
    if (!c->answered && (revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[4096];
      const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, 0);
      // Zero bytes means the peer closed before its request was complete. The three excluded
      // errors just mean there is nothing to read now.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
      if (n > 0) {
        c->in.append(buffer, static_cast<size_t>(n));
        std::string reply, what;
        const int got = Answer(c->greeting, reinterpret_cast<const uint8_t*>(c->in.data()), c->in.size(),
                               c->address, &reply, &what);
        // Input is also cut off beyond the largest possible message, 28 bytes of header and the
        // largest body, so a client cannot make the buffer grow without end.
        if (got < 0 || c->in.size() > 28 + STATSSERVER_REQUEST_MAX) {
          Log("statsserver: " + c->peer + " " + (what.empty() ? "request too long" : what) + " (closed)");
          return false;
        }
        if (got > 0) {
          Log("statsserver: " + c->peer + " " + what);
          c->out += reply;
          c->answered = true;
          // The greeting's 16 bytes plus half of the reply: a 28-byte reply stops after 14 bytes,
          // inside its header.
          if (config.fault == STATSFAULT_CLOSE_EARLY) c->sendLimit = 16 + reply.size() / 2;
        }
      }
    }
    const size_t limit = std::min(c->out.size(), c->sendLimit);
    while (c->sent < limit) {
      size_t n = limit - c->sent;
      // The split-header fault paces just the bytes up to 24, which are the greeting and the first
      // 8 of the reply; the rest follows at full speed.
      const bool paced = config.fault == STATSFAULT_SLOW || (config.fault == STATSFAULT_SPLIT_HEADER && c->answered &&
                                                            c->sent < 16 + 8);
      if (paced) {
        // Too early for the next piece: the connection is kept and looked at again on a later
        // turn.
        if (Clock::now() < c->nextSend) return true;
        if (config.fault == STATSFAULT_SLOW) {
          n = std::min(n, kSlowBytes);
        } else {
          // Pieces end at offsets 16, 21 and 24. With the greeting already out, the header's first
          // word and checksum arrive as 5 bytes and then 3, so the client has to join them.
          n = std::min(n, c->sent < 16 ? 16 - c->sent : c->sent < 21 ? 21 - c->sent : 24 - c->sent);
        }
        c->nextSend = Clock::now() + std::chrono::milliseconds(config.fault == STATSFAULT_SLOW ? kSlowEveryMs
                                                                                              : kSplitPauseMs);
      }
      // MSG_NOSIGNAL turns a send to a closed peer into an error here; without it SIGPIPE would by
      // default end the process.
      const ssize_t w = ::send(c->fd, c->out.data() + c->sent, n, MSG_NOSIGNAL);
      if (w < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      c->sent += static_cast<size_t>(w);
      // One piece a turn when paced, so the pause happens between turns and does not hold up other
      // clients.
      if (paced) return true;
    }
    return !c->answered;  // all of the answer sent: the close ends it
  }
};

StatsServer* StatsServer_Start(const StatsServerConfig& config, std::string* error) {
  // Owned here until the end, so every early return frees the server. The caller receives it from
  // release and gives it back through StatsServer_Stop.
  auto server = std::make_unique<StatsServer>();
  server->config = config;
  server->dataPath = config.data_dir + "/stats.dat";
  server->accountsPath = config.accounts_file.empty() ? config.data_dir + "/accounts.txt" : config.accounts_file;
  const auto load = [&](const std::string& path, bool* present) {
    std::ifstream in(path, std::ios::binary);
    *present = static_cast<bool>(in);
    // A missing file is no error and is reported through *present. A file that exists but does not
    // decode stops the start, so damaged data is not replaced by an empty set at the next store.
    if (!in) return true;
    std::ostringstream s;
    s << in.rdbuf();
    std::string cause;
    if (StatsServer_DecodeData(s.str(), &server->data, &cause)) return true;
    *error = path + ": " + cause;
    return false;
  };
  bool present = false;
  if (!load(server->dataPath, &present)) return nullptr;
  // The seed file is used just when there is no data file yet. Its records stay in memory until
  // the first store writes them out.
  if (!present && !config.seed_file.empty()) {
    if (!load(config.seed_file, &present)) return nullptr;
    if (!present) {
      *error = config.seed_file + ": cannot be read";
      return nullptr;
    }
  }
  server->listener = Tool_ListenTcp(config.bind_address, config.port, 128, &server->port, error);
  if (server->listener < 0) return nullptr;
  return server.release();
}

void StatsServer_Stop(StatsServer* server) {
  if (!server) return;
  // The order matters: the background thread has to be told to stop and joined before the sockets
  // are closed and the server deleted, since it uses both on each turn.
  server->stop.store(true);
  if (server->background.joinable()) server->background.join();
  for (auto& c : server->connections) ::close(c->fd);
  ::close(server->listener);
  delete server;
}

uint16_t StatsServer_Port(const StatsServer* server) { return server->port; }

StatsServerData StatsServer_Data(StatsServer* server) {
  std::lock_guard<std::mutex> lock(server->dataLock);
  // The copy is made before the lock is released, so the caller's data does not change under it.
  return server->data;
}

int StatsServer_Answer(StatsServer* server, const uint8_t greeting[16], const uint8_t* message, size_t length,
                       const std::string& peerAddress, std::string* reply, std::string* what) {
  // Answers a message without a socket. The rate limit and the configured faults apply as they do
  // for a connection, and a store does write the data file.
  return server->Answer(greeting, message, length, peerAddress, reply, what);
}

// One turn of the server: wait for events, step every connection, then accept new ones. Call it in
// a loop from one thread at a time.
void StatsServer_Run(StatsServer* server, int wait_ms) {
  std::vector<pollfd> fds;
  // The listener is entry 0, so connection i is entry i + 1. Nothing may add or remove connections
  // until the stepping below is done.
  fds.push_back({server->listener, POLLIN, 0});
  bool paced = false;
  const Clock::time_point now = Clock::now();
  for (auto& c : server->connections) {
    // Writability is asked for only while bytes are waiting. An idle socket is nearly always
    // writable, and poll would otherwise return at once every time.
    short events = c->sent < c->out.size() ? POLLOUT : 0;
    if (!c->answered) events |= POLLIN;
    // A paced connection waits for the clock and not for its socket, so it drops POLLOUT and the
    // poll below is cut to at most 10 ms for a longer wait.
    if (c->nextSend > now) {
      paced = true;
      events &= ~POLLOUT;
    }
    fds.push_back({c->fd, events, 0});
  }
  ::poll(fds.data(), fds.size(), paced ? std::min(wait_ms, 10) : wait_ms);
  const size_t before = server->connections.size();
  std::vector<std::unique_ptr<Connection>> kept;
  for (size_t i = 0; i < before; ++i) {
    Connection* c = server->connections[i].get();
    // Called even without events, because deadlines and paced sends depend on the time.
    if (server->Step(c, fds[i + 1].revents)) {
      kept.push_back(std::move(server->connections[i]));
    } else {
      ::shutdown(c->fd, SHUT_WR);
      char drain[4096];
      // Closing a socket with unread input can make TCP send a reset, which may destroy the reply
      // before the client has read it. So up to 16 x 4,096 = 65,536 bytes are read away first, and
      // the bound keeps a client that goes on sending from holding up the loop.
      for (int k = 0; k < 16 && ::recv(c->fd, drain, sizeof drain, 0) > 0; ++k) {
      }
      ::close(c->fd);
    }
  }
  server->connections = std::move(kept);
  // Accepting comes last because a new connection has no entry in fds; it is first stepped on the
  // next turn.
  if (fds[0].revents & POLLIN) server->Accept();
}

void StatsServer_RunInBackground(StatsServer* server) {
  // While this thread runs, nobody else may call StatsServer_Run on the same server. Each turn
  // waits 5 ms at most for events, so StatsServer_Stop is noticed quickly.
  server->background = std::thread([server] {
    while (!server->stop.load()) StatsServer_Run(server, 5);
  });
}
