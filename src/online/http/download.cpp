// The news, listing and roster-file downloads. Each download's record is
// written by its start (main thread) and its completion (HTTP worker
// thread); the main thread reads it once the completion has told its wait
// screen. Nothing here is saved.
#include "online/http/download.h"

#include <atomic>
#include <cstring>
#include <string>

#include "league/statsdb.h"
#include "online/http/account.h"
#include "online/http/online_http.h"
#include "platform/http.h"
#include "save/savegame.h"

namespace {

// The news: cleared by Download_Reset.
struct NewsDownload {
  std::atomic<DownloadNewsFn> done{nullptr};
  u32 length = 0;
  std::string text;
};
NewsDownload news_download;
std::atomic<int> news_client{-1};

// The listing: the body as received (a terminator after it) and pointers to
// each entry's trimmed lines inside it; valid until the next listing starts.
std::atomic<DownloadDoneFn> listing_done{nullptr};
std::atomic<int> listing_client{-1};
char listing_buffer[DOWNLOAD_LISTING_BYTES + 1];
const char* listing_titles[DOWNLOAD_LISTING_MAX];
const char* listing_files[DOWNLOAD_LISTING_MAX];
std::atomic<int> listing_count{0};

// The roster file: cleared by Download_CloseFile.
std::atomic<DownloadDoneFn> file_done{nullptr};
std::atomic<int> file_client{-1};
std::atomic<u8> file_aborted{0};
// The announced length of the last file that arrived whole, kept when its
// client is closed.
std::atomic<u32> file_length{0};

bool IsFileName(const char* name) {
  const size_t n = std::strlen(name);
  if (n == 0 || n > DOWNLOAD_NAME_MAX || name[0] == '.') return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  }
  return true;
}

// Trims a line in place: leading and trailing bytes of value 32 or less go,
// bytes below 32 left inside become blanks.
char* TrimLine(char* line, size_t length) {
  size_t begin = 0, end = length;
  while (begin < end && static_cast<u8>(line[begin]) <= 32) ++begin;
  while (end > begin && static_cast<u8>(line[end - 1]) <= 32) --end;
  line[end] = '\0';
  for (size_t i = begin; i < end; ++i)
    if (static_cast<u8>(line[i]) < 32) line[i] = ' ';
  return line + begin;
}

// Sets up a GET client for the URL with the completion -> the client, or
// -1 (destroyed again).
int StartGet(const std::string& text, HttpDoneFn done, u32 cap, std::atomic<int>* slot) {
  HttpUrl* url = Http_ParseUrl(text.c_str());
  const int client = url ? Http_CreateClient() : -1;
  bool sent = false;
  if (client > 0) {
    slot->store(client);
    sent = Http_SetUrl(client, url) == 0 && Http_SetMethod(client, HTTP_METHOD_GET) == 0 &&
           Http_SetClientName(client, ONLINE_HTTP_CLIENT_NAME) == 0 && Http_SetCallback(client, done, nullptr) == 0 &&
           Http_SetAsync(client, 1) == 0 && Http_SetBodyCap(client, cap, HTTP_CAP_FAIL) == 0 &&
           Http_Open(client) == 0 && Http_Request(client) == 0;
  }
  Http_FreeUrl(url);
  return sent ? client : -1;
}

void Download_OnNewsDone(int client, int error, void*) {
  DownloadNewsFn done = news_download.done.load();
  if (error) {
    if (done) done(0, error);
    Download_Reset();
    return;
  }
  const int status = Http_GetStatus(client);
  int result = 0;
  if (status == 200) {
    u32 length = 0;
    const u8* body = Http_GetBody(client, &length);
    news_download.text.assign(body ? reinterpret_cast<const char*>(body) : "", body ? length : 0);
    news_download.length = length;
    result = length != 0 && body ? 1 : 0;
  }
  if (done) done(result, status);
}

void Download_OnListingDone(int client, int error, void*) {
  DownloadDoneFn done = listing_done.load();
  if (error) {
    Download_CloseListing();
    if (done) done(0);
    return;
  }
  u32 length = 0;
  const u8* body = Http_GetBody(client, &length);
  const int result = body && length >= 1 && length <= DOWNLOAD_LISTING_BYTES ? 1 : 0;
  if (result) {
    if (Http_GetStatus(client) == 200) {
      Download_ParseListing(body, length);
    } else {
      listing_count.store(0);
      std::memcpy(listing_buffer, body, length);
      listing_buffer[length] = '\0';
    }
  } else {
    listing_count.store(0);
  }
  Download_CloseListing();
  if (done) done(result);
}

void Download_OnFileDone(int client, int error, void*) {
  DownloadDoneFn done = file_done.load();
  int result = 0;
  const i32 announced = Http_GetContentLength(client);
  if (announced > 0 && !error && !file_aborted.load() && client == file_client.load())
    file_length.store(static_cast<u32>(announced));
  if (!error && !file_aborted.load() && Http_GetStatus(client) == 200) {
    u32 length = 0;
    const u8* data = Http_GetBody(client, &length);
    // The result is the roster check's: a file of another size changes
    // nothing and reports 0.
    if (data && length) result = SaveGame_ApplyDownloadedRoster(data, length);
  }
  Download_CloseFile();
  if (done) done(result);
}

}  // namespace

// A start first closes its download's client if one is still open: that
// waits for its worker, whose completion then never runs, so a completion
// always belongs to the client in the record.
int Download_StartNews(DownloadNewsFn done) {
  Download_Reset();
  news_download.done.store(done);
  if (StartGet(OnlineHttp_ServerUrl("/latestnews"), Download_OnNewsDone, DOWNLOAD_NEWS_CAP, &news_client) > 0) return 1;
  Download_Reset();
  return 0;
}

u32 Download_GetNewsLength() { return news_download.length; }
const char* Download_GetNewsText() { return news_download.text.c_str(); }

void Download_Reset() {
  const int client = news_client.exchange(-1);
  if (client > 0) Http_DestroyClient(client);
  news_download.done.store(nullptr);
  news_download.length = 0;
  news_download.text.clear();
}

int Download_StartListing(DownloadDoneFn done) {
  Download_CloseListing();
  listing_count.store(0);
  listing_done.store(done);
  // One byte over the listing's limit is kept, so a longer body is known.
  if (StartGet(OnlineHttp_ServerUrl("/rosterlisting"), Download_OnListingDone, DOWNLOAD_LISTING_BYTES + 1, &listing_client) > 0)
    return 1;
  Download_CloseListing();
  return 0;
}

int Download_GetListingCount() { return listing_count.load(); }

const char* Download_GetListingName(int entry) {
  return entry >= 0 && entry < listing_count.load() ? listing_files[entry] : "";
}

const char* Download_GetListingTitle(int entry) {
  return entry >= 0 && entry < listing_count.load() ? listing_titles[entry] : "";
}

void Download_CloseListing() {
  const int client = listing_client.exchange(-1);
  if (client > 0) Http_DestroyClient(client);
}

int Download_ParseListing(const u8* body, u32 length) {
  listing_count.store(0);
  if (!body || length > DOWNLOAD_LISTING_BYTES) return 0;
  std::memcpy(listing_buffer, body, length);
  listing_buffer[length] = '\0';
  int count = 0;
  const char* title = nullptr;
  u32 start = 0;
  for (u32 i = 0; i < length; ++i) {
    if (listing_buffer[i] != 13) continue;
    listing_buffer[i] = '\0';
    const char* line = TrimLine(listing_buffer + start, i - start);
    start = i + 1;
    if (*line == '\0') continue;
    if (!title) {
      title = line;
      continue;
    }
    if (count < DOWNLOAD_LISTING_MAX && IsFileName(line)) {
      listing_titles[count] = title;
      listing_files[count] = line;
      ++count;
    }
    title = nullptr;
  }
  listing_count.store(count);
  return count;
}

int Download_StartFile(DownloadDoneFn done, int entry) {
  Download_CloseFile();
  file_done.store(done);
  file_aborted.store(0);
  file_length.store(0);
  const char* name = Download_GetListingName(entry);
  // One byte over the player image is kept, so a longer file is refused by
  // the roster check rather than cut to fit.
  const u32 cap = StatsDB_GetImageSize() + 1;
  if (*name && StartGet(OnlineHttp_ServerUrl("/") + name, Download_OnFileDone, cap, &file_client) > 0) return 1;
  Download_CloseFile();
  return 0;
}

u32 Download_GetFileLength() {
  // A file that arrived whole before anyone asked keeps the length its
  // client announced.
  const int client = file_client.load();
  const i32 length = client > 0 ? Http_GetContentLength(client) : -1;
  return length > 0 ? static_cast<u32>(length) : file_length.load();
}

u32 Download_GetFileReceived() {
  const int client = file_client.load();
  return client > 0 ? Http_GetReceived(client) : 0;
}

void Download_AbortFile() {
  file_aborted.store(1);
  const int client = file_client.load();
  if (client > 0) Http_Abort(client);
}

void Download_CloseFile() {
  const int client = file_client.exchange(-1);
  if (client > 0) Http_DestroyClient(client);
  file_done.store(nullptr);
}
