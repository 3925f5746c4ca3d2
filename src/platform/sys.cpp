/*
 * Writes the program's console text, ends the process on a halt, and reads the command line into
 * the host options. Ordinary text goes to stdout, while warnings, traces and refusals go to
 * stderr; the printing calls flush at once so the two keep their order when shared. Parsing works
 * on a local copy and hands it to the caller; Host_GetOptions sees the result only after
 * Host_SetOptions has stored it. The halt hook, the options and the trace switch are plain
 * file-level variables without locking.
 */
#include "platform/sys.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef VARDLE_DEFAULT_DISC
// Used only when the build does not define its own path. A relative name like this one is looked
// up from the working directory.
#define VARDLE_DEFAULT_DISC "vardle.iso"
#endif

namespace {
SysHaltHook sHaltHook = nullptr;
HostOptions sOptions;
}  // namespace

void Sys_Print(const char* text) {
  // The text is not a format string, so percent signs print as they are, and no newline is added.
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void Sys_Printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stdout, fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

void Sys_Warnf(const char* fmt, ...) {
  // What the game printed so far comes first when both streams go to one
  // terminal or file.
  std::fflush(stdout);
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
  std::fflush(stderr);
}

static bool sTrace = true;
void Sys_SetTraceEnabled(bool on) { sTrace = on; }
void Sys_Trace(const char* fmt, ...) {
  // Tested before the flush, so a disabled trace has no effect on either stream.
  if (!sTrace) return;
  std::fflush(stdout);
  std::fputs("host: ", stderr);
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

SysHaltHook Sys_SetHaltHook(SysHaltHook hook) {
  // The previous hook is returned so that a caller can install its own for a while and put the old
  // one back.
  SysHaltHook old = sHaltHook;
  sHaltHook = hook;
  return old;
}

void Sys_Halt(const char* reason) {
  std::fflush(stdout);
  // The hook runs before the message. If it returns, the process still ends; a caller of Sys_Halt
  // goes on only if the hook leaves some other way.
  if (sHaltHook) sHaltHook(reason);
  std::fprintf(stderr, "vardle: halted (%s)\n", reason ? reason : "");
  // Ends with status 3 without running atexit handlers or static destructors. Buffered output is
  // not sure to be written by _Exit, hence the flush of stdout at the top.
  std::_Exit(3);
}

const char* Host_DefaultDiscPath() { return VARDLE_DEFAULT_DISC; }

const HostOptions& Host_GetOptions() { return sOptions; }
// The structure is copied but the strings are not: paths from Host_ParseArgs still point into
// argv, which has to outlive the options.
void Host_SetOptions(const HostOptions& options) { sOptions = options; }

// Shared by the help text and by refusals; both must pass exactly one string for the %s.
static constexpr const char* kUsageLine = "usage: %s [options] [-- game arguments]\n";

static void PrintUsage(const char* argv0) {
  std::printf(kUsageLine, argv0);
  // The values at the end fill the placeholders in order: the default disc, then the largest
  // --frames, --scale and --dump-every. A new placeholder in the text needs its value at the
  // matching place.
  std::printf(
      "  --disc PATH    disc image to play (default: %s)\n"
      "  --card DIR     the folder that is the memory card in slot 1 (default:\n"
      "                 $XDG_DATA_HOME/vardle/card1); made when missing\n"
      "  --headless     run without a window on a virtual clock\n"
      "  --frames N     leave through the quit mode after N frames (0 to %d)\n"
      "  --input FILE   play controller and keyboard input from FILE, one update step a\n"
      "                 frame (a window shows them at 60 frames a second)\n"
      "  --record FILE  record the input read on every update step to FILE\n"
      "  --scale N      the window shows the picture at 640 N x 480 N (1 to %d; default 2)\n"
      "  --dump-frames DIR\n"
      "                 write the picture as DIR/frame-NNNNNN.png (640 x 448) every\n"
      "                 --dump-every frames of the main loop\n"
      "  --dump-every N the frames between two written pictures (1 to %d; default 60)\n"
      "  --dump-audio FILE\n"
      "                 write the sound as a WAV file (PCM, 48,000 Hz, 16-bit, stereo),\n"
      "                 one 800-frame block per update step\n"
      "  --online-server HOST\n"
      "                 the online servers' host, a name or a dotted address (lobby\n"
      "                 port 9090, statistics port 19999; default 127.0.0.1)\n"
      "  --online-http-port N\n"
      "                 the port of the registration, news and roster servers (1 to\n"
      "                 65535; default 8080)\n"
      "  --help         show this text\n"
      "  --             end of the options: every argument after it goes to the game\n"
      "                 unchanged; any other argument is refused\n",
      Host_DefaultDiscPath(), HOST_MAX_FRAMES, HOST_MAX_SCALE, HOST_MAX_FRAMES);
  std::fflush(stdout);
}

// A refused command line: the reason, then the usage line, on stderr.
__attribute__((format(printf, 2, 3))) static int Refuse(const char* argv0, const char* fmt, ...) {
  std::fputs("vardle: ", stderr);
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
  std::fputc('\n', stderr);
  std::fprintf(stderr, kUsageLine, argv0);
  std::fflush(stderr);
  // Returned so that the parser can print and leave in one statement.
  return -1;
}

// Returns 0 to go on, 1 after showing the help and -1 for a refused line; *out is written only for
// 0. Arguments are taken from left to right, so a repeated option keeps its last value, and --help
// wins only over what follows it.
int Host_ParseArgs(int argc, char** argv, HostOptions* out) {
  HostOptions o;
  const char* argv0 = argc > 0 && argv[0] ? argv[0] : "vardle";
  // Without a "--" the first game argument lies just past the end of argv, with none to pass on.
  o.gameArgFirst = argc > 0 ? argc : 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Takes the next argument whatever it looks like, so "--disc --headless" names a disc called
    // "--headless". Moving i on keeps the loop from reading the value as an option.
    auto value = [&](const char*& into) -> bool {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (std::strcmp(a, "--") == 0) {
      // For "vardle --headless -- a b", argc is 5 and i is 2, so the first game argument is 3 and
      // the count is 5 - 3 = 2.
      o.gameArgFirst = i + 1;
      o.gameArgCount = argc - (i + 1);
      break;
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      PrintUsage(argv0);
      return 1;
    } else if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--disc") == 0) {
      if (!value(o.discPath)) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--card") == 0) {
      if (!value(o.cardDir)) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--input") == 0) {
      if (!value(o.inputPath)) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--record") == 0) {
      if (!value(o.recordPath)) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--dump-frames") == 0) {
      if (!value(o.dumpDir)) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--dump-audio") == 0) {
      if (!value(o.dumpAudioPath)) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--online-server") == 0) {
      // An empty host name is refused here, whereas the path options accept an empty string.
      if (!value(o.onlineServer) || !*o.onlineServer) return Refuse(argv0, "%s needs a value", a);
    } else if (std::strcmp(a, "--online-http-port") == 0) {
      const char* v = nullptr;
      if (!value(v)) return Refuse(argv0, "%s needs a value", a);
      char* end = nullptr;
      // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
      // number.
      errno = 0;
      long long n = std::strtoll(v, &end, 10);
      // The end pointer must reach the terminator, so "80x" is refused. An empty value needs its
      // own test because there the end pointer is at the terminator too.
      if (*v == '\0' || *end != '\0' || errno == ERANGE || n < 1 || n > 65535)
        return Refuse(argv0, "%s needs a whole number from 1 to 65535, not '%s'", a, v);
      o.onlineHttpPort = static_cast<i32>(n);
    } else if (std::strcmp(a, "--frames") == 0 || std::strcmp(a, "--dump-every") == 0 ||
               std::strcmp(a, "--scale") == 0) {
      const char* v = nullptr;
      if (!value(v)) return Refuse(argv0, "%s needs a value", a);
      const bool frames = std::strcmp(a, "--frames") == 0;
      const bool scale = std::strcmp(a, "--scale") == 0;
      // The three options share one check and differ only in range: --frames may be 0, the other
      // two start at 1, and --scale has its own upper end.
      const long long low = frames ? 0 : 1;
      const long long high = scale ? HOST_MAX_SCALE : HOST_MAX_FRAMES;
      char* end = nullptr;
      errno = 0;
      long long n = std::strtoll(v, &end, 10);
      if (*v == '\0' || *end != '\0' || errno == ERANGE || n < low || n > high)
        return Refuse(argv0, "%s needs a whole number from %lld to %lld, not '%s'", a, low, high, v);
      (frames ? o.frames : scale ? o.scale : o.dumpEvery) = static_cast<i32>(n);
    } else {
      return Refuse(argv0, "unknown argument '%s' (arguments for the game go after --)", a);
    }
  }
  // Filled in after the loop, so the default applies only when no --disc was given.
  if (!o.discPath) o.discPath = Host_DefaultDiscPath();
  *out = o;
  return 0;
}
