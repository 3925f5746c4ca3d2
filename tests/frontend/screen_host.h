// A scripted test host for the screen layer: it answers loadMovie with a
// compiled fixture (after a given number of null answers), records every
// message it receives, and lets a test answer the rest.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cstring>

#include "frontend/shell.h"
#include "movie_fixtures.h"

struct HostMessage {
  u16 kind;
  u16 object;
  u16 menu;
  i32 argument;
  bool operator==(const HostMessage& o) const {
    return kind == o.kind && object == o.object && menu == o.menu && argument == o.argument;
  }
};

class TestHost {
 public:
  std::vector<u8> data;
  int nullLoads = 0;  // loadMovie answers null this many times first
  std::vector<HostMessage> log;
  std::function<void*(const ScreenMessage&)> answer;  // every other message

  TestHost() {
    Screen_Shutdown();
    sCurrent = this;
  }
  ~TestHost() {
    Screen_Shutdown();
    sCurrent = nullptr;
  }
  // Requests the fixture NAME (or data already set) as screen set `set`.
  void Request(const std::string& fixture, const char* set = "ATTRACT") {
    if (!fixture.empty()) data = MovieTest_Fixture(fixture);
    set_ = set;
    Screen_RequestLoad(set_, Handler, this);
  }
  // Compiles a source held in memory and requests it.
  void RequestSource(const std::string& source, const char* set = "ATTRACT") {
    MovieBuildOutput out;
    std::string error;
    EXPECT_TRUE(MovieTest_Compile(source, &out, &error)) << error;
    data = out.data;
    Request("", set);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Screen_Update(1.0f / 60.0f);
  }
  size_t Count(u16 kind) const {
    size_t n = 0;
    for (const HostMessage& m : log) n += m.kind == kind;
    return n;
  }

  static void* Handler(const ScreenMessage& m) {
    TestHost* h = sCurrent;
    h->log.push_back({m.kind, m.object, m.menu, m.argument});
    if (m.kind == SYM_loadMovie) {
      if (h->nullLoads > 0) {
        --h->nullLoads;
        return nullptr;
      }
      h->reply_ = *static_cast<const FlashLoadMovieReply*>(m.reply);
      h->reply_.resource = h->data.data();
      h->reply_.size = static_cast<u32>(h->data.size());
      return &h->reply_;
    }
    return h->answer ? h->answer(m) : nullptr;
  }

 private:
  static inline TestHost* sCurrent = nullptr;
  const char* set_ = "ATTRACT";
  FlashLoadMovieReply reply_{};
};

// The clip held by the first place named `name` (null when none).
inline FlashSprite* HostTest_Clip(const char* name) {
  FlashObjectRef ref;
  return Flash_FindObjectById(&ref, Flash_LookupSymbolId(name)) ? ref.place->child : nullptr;
}

inline i32 HostTest_Global(const char* name) {
  const FlashValue* v = Flash_GetVariable(&Flash_GetPlayer()->globals, Flash_LookupSymbolId(name));
  if (v->type != FLASH_INTEGER) return v->type == FLASH_UNDEFINED ? -1000 : -2000;
  i32 n;
  std::memcpy(&n, v->data, 4);
  return n;
}
