// Fuzz target of the action interpreter: arbitrary bytes as one action
// block in the DoAction of a small movie (compiled by our movie compiler
// around them). A movie that passes the checking pass is loaded; the block
// runs once directly, after which the stack holds exactly one value more
// than before, and then the movie plays a few frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/movie.h"
#include "frontend/shell.h"
#include "moviebuild/moviebuild.h"
#include "platform/sys.h"

namespace {

void HaltIsAFault(const char*) { std::abort(); }

FlashLoadMovieReply sReply;

void* Host(const ScreenMessage& m) { return m.kind == SYM_loadMovie ? &sReply : nullptr; }

// The last DoAction tag of the root's stream.
const u8* LastDoAction(const FlashScreen* s, const u8** end) {
  const u8* root = reinterpret_cast<const u8*>(s->characters[0]);
  const u8* found = nullptr;
  for (const u8* at = root;;) {
    const u32 code = at[0];
    const u32 length = ReadLE16(at + 1);
    if (code == TAG_DO_ACTION) {
      found = at + TAG_HEADER_SIZE;
      *end = found + length;
    }
    if (code == TAG_END) return found;
    at += TAG_HEADER_SIZE + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 60000) return 0;
  Sys_SetHaltHook(HaltIsAFault);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[data[i] >> 4];
    hex += kDigits[data[i] & 15];
  }
  const std::string source =
      "movie ATTRACT\nclip Inner\n  frame\n  frame\nend\nbutton Press\n  record up Inner 1\n  on press stop\nend\n"
      "root\n  frame\n    place 1 Inner name=Inner_Clip\n    place 2 Press name=Press_Button\n"
      "    script set Ran_1 0\n    script hex " + hex + "\n  frame\nend\n";
  MovieBuildOutput out;
  std::string error;
  if (!MovieBuild_CompileText("fuzz.movie.txt", source, MovieBuild_HostReader(), &out, &error)) std::abort();
  const u32 n = static_cast<u32>(out.data.size());
  char fault[160];
  if (!Flash_CheckMovie(out.data.data(), n, "ATTRACT", fault, sizeof fault)) return 0;
  sReply = FlashLoadMovieReply{nullptr, out.data.data(), n, nullptr};
  Screen_RequestLoad("ATTRACT", Host, nullptr);
  Screen_Update(1.0f / 60.0f);
  FlashScreen* s = Screen_GetCurrent();
  if (!s) std::abort();
  const u8* end = nullptr;
  const u8* block = LastDoAction(s, &end);
  if (!block) std::abort();
  FlashPlayer* player = Flash_GetPlayer();
  FlashReader r;
  Flash_ReaderInit(&r, block, end);
  const u32 before = player->depth;
  Flash_ExecuteActions(player, &r, s->sprites);
  FlashValue result;
  Flash_PopValue(player, &result);
  if (player->depth != before || result.type != FLASH_OBJECT) std::abort();
  for (int frame = 0; frame < 8; ++frame) Screen_Update(1.0f / 60.0f);
  if (player->depth != 0) std::abort();
  Screen_Shutdown();
  return 0;
}
