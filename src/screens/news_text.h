// The franchise news texts as other screens show them.
#pragma once

#include "platform/types.h"

struct NewsEntry;

// One news item as a line of text, its subject (a PlayerRecord, or the
// coach's record for kinds 12-14; null none) filling the kind's format.
void StatTable_FormatNewsItem(char* out, i32 capacity, const NewsEntry* item, const void* subject);
