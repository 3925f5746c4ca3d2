// A table of AI profiles in the statistics archive ("BATTINGPROFILES.stats",
// "PITCHPROFILES.stats"): a 12-byte header whose third word is the record
// count, then fixed-size records. The header is checked against the entry's
// size before anything is taken from the heap; a table that is missing or
// does not fit leaves none, and the caller's built-in profile serves.
#pragma once

#include "platform/types.h"

struct ProfileTable {
  const char* entry;        // the archive entry, also the name in messages
  u32 recordSize;
  const char* heapTag;      // the image's heap block
  const char* builtInNote;  // what serves without a table, for the messages
  const u8* records;        // image + 12 while a table is kept; null: none
  u32 count;
  char refusal[96];         // the last check's message
};

// Null when the data (or a header with the entry's size) holds count >= 1
// whole records, else the message.
const char* ProfileTable_Check(ProfileTable* table, const u8* data, u32 size);
// Keeps the records of an image already in memory, or reports the refusal.
void ProfileTable_LoadFromMemory(ProfileTable* table, const u8* data, u32 size);
// Reads the entry from the archive into the heap and keeps its records.
void ProfileTable_Load(ProfileTable* table, int archive);
void ProfileTable_Forget(ProfileTable* table);
// The record of an index (records 0..count-1, any other index record 0);
// null without a table.
const u8* ProfileTable_Record(const ProfileTable* table, i32 index);
