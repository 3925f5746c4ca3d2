#include "platform/sys.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef VARDLE_DEFAULT_DISC
#define VARDLE_DEFAULT_DISC "vardle.iso"
#endif

namespace {
SysHaltHook sHaltHook = nullptr;
HostOptions sOptions;
}  // namespace

void Sys_Print(const char* text) {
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

static bool sTrace = true;
void Sys_SetTraceEnabled(bool on) { sTrace = on; }
void Sys_Trace(const char* fmt, ...) {
  if (!sTrace) return;
  std::fputs("host: ", stdout);
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stdout, fmt, ap);
  va_end(ap);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

SysHaltHook Sys_SetHaltHook(SysHaltHook hook) {
  SysHaltHook old = sHaltHook;
  sHaltHook = hook;
  return old;
}

void Sys_Halt(const char* reason) {
  std::fflush(stdout);
  if (sHaltHook) sHaltHook(reason);
  std::fprintf(stderr, "vardle: halted (%s)\n", reason ? reason : "");
  std::_Exit(3);
}

const char* Host_DefaultDiscPath() { return VARDLE_DEFAULT_DISC; }

const HostOptions& Host_GetOptions() { return sOptions; }
void Host_SetOptions(const HostOptions& options) { sOptions = options; }

static void PrintUsage(const char* argv0) {
  std::printf(
      "usage: %s [options]\n"
      "  --disc PATH    disc image to play (default: %s)\n"
      "  --card DIR     folder holding the memory cards (default: $XDG_DATA_HOME/vardle)\n"
      "  --headless     run without a window on a virtual clock\n"
      "  --frames N     leave through the quit mode after N frames\n"
      "  --input FILE   play controller and keyboard input from FILE\n"
      "  --record FILE  record the input read on every update step to FILE\n"
      "  --help         show this text\n",
      argv0, Host_DefaultDiscPath());
}

int Host_ParseArgs(int argc, char** argv, HostOptions* out) {
  HostOptions o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vardle: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      PrintUsage(argv[0]);
      return 1;
    } else if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--disc") == 0) {
      if (!(o.discPath = value(a))) return -1;
    } else if (std::strcmp(a, "--card") == 0) {
      if (!(o.cardDir = value(a))) return -1;
    } else if (std::strcmp(a, "--input") == 0) {
      if (!(o.inputPath = value(a))) return -1;
    } else if (std::strcmp(a, "--record") == 0) {
      if (!(o.recordPath = value(a))) return -1;
    } else if (std::strcmp(a, "--frames") == 0) {
      const char* v = value(a);
      if (!v) return -1;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (*v == '\0' || *end != '\0' || n < 0 || n > 0x7FFFFFFF) {
        std::fprintf(stderr, "vardle: --frames needs a whole number, not '%s'\n", v);
        return -1;
      }
      o.frames = static_cast<i32>(n);
    } else {
      std::fprintf(stderr, "vardle: unknown option '%s' (try --help)\n", a);
      return -1;
    }
  }
  if (!o.discPath) o.discPath = Host_DefaultDiscPath();
  *out = o;
  return 0;
}
