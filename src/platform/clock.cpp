#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

struct Handler {
  int cause;
  IntcHandler fn;
};

// Interrupt controller and timer registers; reset never (they live as long
// as the process, like the hardware).
Handler sHandlers[8];
bool sEnabled[16];

bool sVirtual = false;
bool sPaced = false;
u64 sVirtualUs = 0;
ClockTickSource sTickSource = nullptr;
std::chrono::steady_clock::time_point sTimerOrigin = std::chrono::steady_clock::now();
// The trimmed monotonic clock: nanoseconds reached at the last change of
// the trim, and the moment of that change.
i32 sTrimPpm = 0;
u64 sTrimBaseNs = 0;
std::chrono::steady_clock::time_point sTrimAt = sTimerOrigin;
u64 sOriginTicks = 0;           // ticks of the source when the count was written
u64 sCountOffset = 0;           // count value written at that moment
u64 sOverflowsDelivered = 0;    // overflows raised since the count was written
u32 sMode = 0;

std::chrono::steady_clock::time_point sNextVblank = std::chrono::steady_clock::now();

u64 TrimmedNanoseconds(std::chrono::steady_clock::time_point now) {
  const u64 ns = static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now - sTrimAt).count());
  const i64 extra = static_cast<i64>(ns / 1000000) * sTrimPpm + static_cast<i64>(ns % 1000000) * sTrimPpm / 1000000;
  return sTrimBaseNs + static_cast<u64>(static_cast<i64>(ns) + extra);
}

u64 SourceTicks() {
  if (sTickSource) return sTickSource();
  if (sVirtual) {
    // The smallest tick count whose microsecond reading is the virtual time,
    // so ticks x 1000 / 9216 gives back exactly the virtual microseconds.
    return (sVirtualUs * 9216 + 999) / 1000;
  }
  return TrimmedNanoseconds(std::chrono::steady_clock::now()) * 9216 / 1000000;
}

void Raise(int cause) {
  if (cause < 0 || cause >= 16 || !sEnabled[cause]) return;
  for (const Handler& h : sHandlers)
    if (h.fn && h.cause == cause) h.fn(cause);
}

}  // namespace

int Intc_AddHandler(int cause, IntcHandler handler) {
  for (int i = 0; i < 8; ++i) {
    if (!sHandlers[i].fn) {
      sHandlers[i] = Handler{cause, handler};
      return i;
    }
  }
  return -1;
}

int Intc_RemoveHandler(int cause, int id) {
  if (id < 0 || id >= 8 || sHandlers[id].cause != cause) return -1;
  sHandlers[id] = Handler{0, nullptr};
  return 0;
}

void Intc_Enable(int cause) {
  if (cause >= 0 && cause < 16) sEnabled[cause] = true;
}
void Intc_Disable(int cause) {
  if (cause >= 0 && cause < 16) sEnabled[cause] = false;
}

void Timer0_WriteCount(u16 count) {
  sOriginTicks = SourceTicks();
  sCountOffset = count;
  sOverflowsDelivered = 0;
}

u16 Timer0_ReadCount() {
  u64 total = SourceTicks() - sOriginTicks + sCountOffset;
  u64 overflows = total >> 16;
  // An overflow becomes visible right after the read that crossed it: the
  // count has wrapped, the interrupt follows.
  while (sOverflowsDelivered < overflows) {
    ++sOverflowsDelivered;
    sMode |= TIMER_MODE_OVERFLOW_FLAG;
    Raise(INTC_TIMER0);
  }
  return static_cast<u16>(total & 0xFFFF);
}

void Timer0_WriteMode(u32 mode) {
  // Writing the overflow flag back as 1 clears it, as on the hardware.
  u32 flag = sMode & TIMER_MODE_OVERFLOW_FLAG;
  if (mode & TIMER_MODE_OVERFLOW_FLAG) flag = 0;
  sMode = (mode & ~TIMER_MODE_OVERFLOW_FLAG) | flag;
}
u32 Timer0_ReadMode() { return sMode; }
void Timer0_WriteCompare(u16) {}
void Timer0_WriteHold(u16) {}

void Clock_SetVirtual(bool on) { sVirtual = on; }
bool Clock_IsVirtual() { return sVirtual; }
void Clock_SetPaced(bool on) { sPaced = on; }
bool Clock_IsPaced() { return sPaced; }
void Clock_AdvanceVirtual(u64 microseconds) { sVirtualUs += microseconds; }
u64 Clock_VirtualMicroseconds() { return sVirtualUs; }
void Clock_SetTickSource(ClockTickSource source) { sTickSource = source; }
void Clock_SetRateTrim(i32 ppm) {
  if (ppm == sTrimPpm) return;
  const auto now = std::chrono::steady_clock::now();
  sTrimBaseNs = TrimmedNanoseconds(now);
  sTrimAt = now;
  sTrimPpm = ppm;
}

namespace {
int sNetworkRate = 0;
u64 sNetworkNextNs = 0;
u64 SteadyNowNs() {
  return static_cast<u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}
void SteadySleepNs(u64 untilNs) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(untilNs)));
}
ClockPacerNow sPacerNow = SteadyNowNs;
ClockPacerSleep sPacerSleep = SteadySleepNs;
}  // namespace

void Clock_SetNetworkRate(int framesPerSecond) {
  if (framesPerSecond != sNetworkRate) sNetworkNextNs = 0;
  sNetworkRate = framesPerSecond > 0 ? framesPerSecond : 0;
}
int Clock_GetNetworkRate() { return sNetworkRate; }
void Clock_SetPacerSource(ClockPacerNow now, ClockPacerSleep sleep) {
  sPacerNow = now ? now : SteadyNowNs;
  sPacerSleep = sleep ? sleep : SteadySleepNs;
  sNetworkNextNs = 0;
}

void Vblank_WaitNext() {
  if (sVirtual && !sPaced && sNetworkRate > 0) {
    const u64 period = 1000000000ull / static_cast<u64>(sNetworkRate);
    const u64 now = sPacerNow();
    if (sNetworkNextNs <= now) {
      sNetworkNextNs = now + period;
    } else {
      sPacerSleep(sNetworkNextNs);
      sNetworkNextNs += period;
    }
  } else if (!sVirtual || sPaced) {
    // Sleep to the next 1/60 s boundary instead of spinning. A paced
    // virtual clock takes its step from real time here: the trim a sound
    // device sets shortens or lengthens the period, so the device is fed
    // at its own rate.
    auto now = std::chrono::steady_clock::now();
    const auto period =
        sVirtual ? std::chrono::nanoseconds(16666667LL * 1000000 / (1000000 + sTrimPpm)) :
                   std::chrono::nanoseconds(std::chrono::microseconds(16667));
    if (sNextVblank <= now) {
      sNextVblank = now + period;
    } else {
      std::this_thread::sleep_until(sNextVblank);
      sNextVblank += period;
    }
  }
  Raise(INTC_VBLANK_START);
}

void Clock_GetLocalTime(int out[6]) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  out[0] = tm.tm_year + 1900;
  out[1] = tm.tm_mon + 1;
  out[2] = tm.tm_mday;
  out[3] = tm.tm_hour;
  out[4] = tm.tm_min;
  out[5] = tm.tm_sec;
}
