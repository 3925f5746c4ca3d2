// The frame dumper: writes the display's picture as a PNG file every N
// frames of the main loop (--dump-frames DIR, --dump-every N), so a run,
// headless or not, leaves pictures to look at and compare.
#pragma once

#include <string>

#include "platform/types.h"

// Starts dumping into dir (made when missing; its parent must exist)
// every `every` frames (1 or more). -> 1, or 0 with a message when dir
// is not a folder that can be made or every is below 1 (nothing starts).
int FrameDump_Start(const char* dir, i32 every);
// Stops dumping (no file is written after it).
void FrameDump_Stop();
// Called by the main loop once at the end of each frame, numbered from 1:
// writes the picture when the frame is due. A file that cannot be written
// is reported and skipped.
void FrameDump_AfterFrame(u32 frame);
// 1 when dumping is on and FrameDump_AfterFrame will write that frame.
bool FrameDump_WillWrite(u32 frame);
// 1 while dumping is on.
bool FrameDump_IsOn();
// Files written since the start.
u32 FrameDump_WrittenCount();

// The schedule: frame (from 1) is written when it is a multiple of every.
bool FrameDump_IsDue(u32 frame, i32 every);
// The file of a frame: dir + "/frame-" + the frame in six digits or more
// + ".png".
std::string FrameDump_FileName(const char* dir, u32 frame);
// Writes a display picture (RGBA rows) as an 8-bit RGB PNG (the display's
// alpha is not part of the picture). -> 1 written, 0 failed.
int FrameDump_WritePng(const char* path, const u8* rgba, i32 width, i32 height);
