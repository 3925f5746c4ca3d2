// The franchise's event log for tests: one line per creation, attachment,
// rollover and coach-draft pick, written to the game log when the test game
// log is asked for (VARDLE_TEST_GAME_LOG), and to a test's sink.
#pragma once

// printf-style; the line gets no line feed of its own.
void Franchise_Log(const char* format, ...);
// Tests: every line also goes to sink; null stops.
void Franchise_SetLogSink(void (*sink)(const char* line));
