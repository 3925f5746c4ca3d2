// The playoff record of a season, as the season's life cycle hands it on.
#pragma once

#include "platform/types.h"

// Makes the postseason record (inside the season record) the current
// playoff record.
void Playoffs_Attach(u8* record);
