// Stand-in for the sound system's listener list until the sound system
// exists: the list itself is real, but no sound module posts events; a test
// delivers them.
#include "sound/audio_listener.h"

struct AudioListenerList {
  AudioEventListener* entries[AUDIO_LISTENERS_MAX];
  u32 count;
};

namespace {
AudioListenerList sList = {};
}  // namespace

AudioListenerList* Audio_GetListenerList() { return &sList; }

int Audio_AddListener(AudioListenerList* list, AudioEventListener* listener) {
  if (!list || !listener || list->count >= AUDIO_LISTENERS_MAX) return 0;
  u32 at = list->count;
  while (at > 0 && list->entries[at - 1]->Priority() < listener->Priority()) {
    list->entries[at] = list->entries[at - 1];
    --at;
  }
  list->entries[at] = listener;
  ++list->count;
  listener->Attach(list);
  return 1;
}

int Audio_RemoveListener(AudioListenerList* list, AudioEventListener* listener) {
  if (!list || !listener) return 0;
  for (u32 i = 0; i < list->count; ++i) {
    if (list->entries[i] != listener) continue;
    for (u32 j = i + 1; j < list->count; ++j) list->entries[j - 1] = list->entries[j];
    --list->count;
    listener->Reset();
    return 1;
  }
  return 0;
}

int Audio_HasListener(AudioListenerList* list, const AudioEventListener* listener) {
  for (u32 i = 0; list && i < list->count; ++i)
    if (list->entries[i] == listener) return 1;
  return 0;
}

void Audio_StandInDeliver(u8 code) {
  const AudioMessage message = {code, 0, 0};
  // A listener may remove itself while it handles the event.
  AudioEventListener* snapshot[AUDIO_LISTENERS_MAX];
  const u32 n = sList.count;
  for (u32 i = 0; i < n; ++i) snapshot[i] = sList.entries[i];
  for (u32 i = 0; i < n; ++i) snapshot[i]->Handle(&sList, &message, AudioHandleResult{0});
}

void Audio_StandInClearListeners() { sList.count = 0; }
