// The animation data's event channel ids: the index of an id in the table
// is the event kind (0-34) that listeners of codes 90-124 act on.
#pragma once

#include "platform/types.h"

inline constexpr i32 DATABODY_EVENT_KIND_COUNT = 35;
extern const u32 gDataBodyEventChannelIds[DATABODY_EVENT_KIND_COUNT];

// The kind of an event channel id (first match), or -1 when the id is not
// in the table.
i32 DataBody_FindEventKind(u32 channelId);
