// The injury table "INJURIES.stats" of "STATS\STATS.dir" from the source
// data/league/injuries.txt; docs/formats/injuries.md describes both.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The whole file (stats header and 88-byte rows); false with a message
// naming the source line on a fault.
bool InjuryGen_Build(const std::string& text, std::vector<u8>* out, std::string* error);
