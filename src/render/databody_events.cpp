#include "render/databody_events.h"

// Fixed data: the event channel ids the animation data carry, by kind.
const u32 gDataBodyEventChannelIds[DATABODY_EVENT_KIND_COUNT] = {
    0x031D4765, 0x031FDE80, 0x0E8EA874, 0x069A2385,                          // kinds 0-3
    0x0A0FA9B0, 0x0A0FA9B1, 0x0A0FA9B2, 0x0A0FA9B3, 0x0A0FA9B4,              // kinds 4-8
    0x0A0FA9B5, 0x0A0FA9B6, 0x0A0FA9B7, 0x0A0FA9B8, 0x0A0FA9B9,              // kinds 9-13
    0x0A0FA9C0, 0x0A0FA9C1, 0x0A0FA9C2, 0x0A0FA9C3, 0x0A0FA9C4, 0x0A0FA9C5,  // kinds 14-19
    0x00FACA91, 0x00FACA94, 0x00FACA95, 0x00FACA97, 0x00FACA98,              // kinds 20-24
    0x056CD3D2, 0x06DC0592, 0x0B579365, 0x01CCF0B8, 0x080E7032,              // kinds 25-29
    0x0F0A951C, 0x013F8347, 0x019309C0, 0x057AB3D7, 0x086DD1CC,              // kinds 30-34
};

i32 DataBody_FindEventKind(u32 channelId) {
  for (i32 k = 0; k < DATABODY_EVENT_KIND_COUNT; ++k)
    if (gDataBodyEventChannelIds[k] == channelId) return k;
  return -1;
}
