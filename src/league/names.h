// Generated names: two weighted lists of first and last names from
// "STATS\NAMES.dir", drawn with the franchise random generator so common
// names come up more often than rare ones. The tables live above a memory
// mark from NameDB_Load until NameDB_Free; without them every pick reads
// the list's file.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

inline constexpr const char NAMES_ARCHIVE_PATH[] = "STATS\\NAMES.dir";
inline constexpr const char NAMES_FIRST_ENTRY[] = "FIRSTNAMESDB.nam";
inline constexpr const char NAMES_LAST_ENTRY[] = "LASTNAMESDB.nam";
inline constexpr u32 NAMES_ROW_SIZE = 20;  // {text name[16]; f32 weight}
inline constexpr u32 NAMES_ROW_NAME = 16;

// One loaded name, 28 bytes.
struct NameDbEntry {
  char name[24];
  u8 weight[4];  // f32
};
static_assert(sizeof(NameDbEntry) == 28);

// Pushes a memory mark, reads both lists into tables above it, closes the
// archive and reseeds the franchise generator from the millisecond clock.
// A missing archive or list leaves that table empty.
void NameDB_Load();
// Pops the mark: both files and tables go.
void NameDB_Free();
// Both tables from memory images of the two files (the loader's reader; a
// file whose header claims more rows than it holds is read up to its last
// whole row). Call between NameDB_Load/Free's mark or under one's own.
void NameDB_LoadListsFromMemory(const u8* first, u32 firstSize, const u8* last, u32 lastSize);
// The name at a fraction 0..1 of the list's weight, written as "%s" with at
// most capacity - 1 characters ("" for an empty list).
void NameDB_PickFirstName(char* out, u32 capacity, f32 fraction);
void NameDB_PickLastName(char* out, u32 capacity, f32 fraction);
// "First Last" from two draws, at most 23 characters, into the record's
// name; clears the record's name mark (i16 316).
void NameDB_AssignRandomName(PlayerRecord* record);
// The same two draws: at most 23 characters (out >= 24 bytes), or at most
// 17 for the short form (out >= 18 bytes).
void NameDB_FormatRandomName(char* out);
void NameDB_FormatRandomShortName(char* out);
// A coach's new name: the short form (at most 17 characters) written over
// the coach record's name, from byte 0.
void NameDB_AssignRandomCoachName(u8* coach);
// Rows and weight sum of a loaded table (0: first names, 1: last names).
u32 NameDB_GetCount(i32 list);
f32 NameDB_GetWeightSum(i32 list);
