// Timer 0, the interrupt controller and the vertical blank, as the console
// start-up drives them. Timer 0 counts 9,216,000 ticks a second in a 16-bit
// count whose overflow raises interrupt cause 9; the vertical blank raises
// cause 2 sixty times a second.
//
// The host's tick source is the monotonic clock in live play and a virtual
// clock in headless and scripted (--input) runs, where each frame advances
// time by exactly one 16,667 µs step; so those runs are deterministic, and
// headless ones run as fast as the machine allows. Interrupts are delivered on the main thread: an
// overflow is raised right after the count read that saw it, and a
// vertical blank when the flip waits for one.
#pragma once

#include "platform/types.h"

inline constexpr int INTC_VBLANK_START = 2;
inline constexpr int INTC_TIMER0 = 9;
inline constexpr u32 TIMER_MODE_OVERFLOW_FLAG = 1u << 11;
inline constexpr u64 TIMER_TICKS_PER_SECOND = 9216000;

using IntcHandler = int (*)(int cause);

// -> handler id (>= 0), -1 when no room.
int Intc_AddHandler(int cause, IntcHandler handler);
int Intc_RemoveHandler(int cause, int id);
void Intc_Enable(int cause);
void Intc_Disable(int cause);

// Timer 0's registers. Writing the count restarts the count from that value.
void Timer0_WriteCount(u16 count);
u16 Timer0_ReadCount();
void Timer0_WriteMode(u32 mode);
u32 Timer0_ReadMode();
void Timer0_WriteCompare(u16 value);
void Timer0_WriteHold(u16 value);

// The tick source. Virtual: time moves only by Clock_AdvanceVirtual.
void Clock_SetVirtual(bool on);
bool Clock_IsVirtual();
// Paced: on the virtual clock, the vertical blank still waits for the next
// 1/60 s of real time (shortened or lengthened by the rate trim), so a
// scripted run in a window is watched at the game's own speed while its
// steps stay those of the headless run. Off: the virtual clock's vertical
// blank comes at once. The real clock is always paced.
void Clock_SetPaced(bool on);
bool Clock_IsPaced();
void Clock_AdvanceVirtual(u64 microseconds);
u64 Clock_VirtualMicroseconds();
// The monotonic clock runs faster (positive) or slower than real time by
// `ppm` parts per million from now on. A playing sound device trims it so
// the game keeps pace with the device's own clock. The virtual clock and a
// test's tick source ignore it.
void Clock_SetRateTrim(i32 ppm);
// Test hook: ticks since the timer started come from this function instead.
using ClockTickSource = u64 (*)();
void Clock_SetTickSource(ClockTickSource source);

// While a network interface is up, a stepped run (headless or scripted) is
// paced as well: the vertical blank waits for the next 1/rate s of the wall
// clock, since the online protocols count frames against a real network.
// The virtual clock still moves one step a frame. 0 (the default) turns it
// off; a window run keeps its own pacing.
void Clock_SetNetworkRate(int framesPerSecond);
int Clock_GetNetworkRate();
// Test seam of that pacer: the wall clock in nanoseconds and the sleep to a
// moment of it (null restores the steady clock).
using ClockPacerNow = u64 (*)();
using ClockPacerSleep = void (*)(u64 untilNs);
void Clock_SetPacerSource(ClockPacerNow now, ClockPacerSleep sleep);

// Waits for the next vertical blank and raises it (on the virtual clock
// unpaced: at once).
void Vblank_WaitNext();

// Calendar clock of the host: year (full), month, day, hour, minute, second.
void Clock_GetLocalTime(int out[6]);
