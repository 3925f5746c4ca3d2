// The audio listener list: a short list of listener pointers in descending
// priority, offered every event before the director's own routing.
#include "sound/audio_listener.h"

#include "platform/sys.h"

namespace {

// Keeps listener pointers packed at the front of a fixed array, sorted by priority. Adding finds
// the slot and leaves the shifting to the raw insert; dispatch walks front to back and hands each
// listener the result so far; removing and clearing end in the listener's reset.
i32 PriorityOf(AudioEventListener* listener) { return listener->priority(); }

}  // namespace

int Audio_AddListener(AudioListenerList* list, AudioEventListener* listener) {
  if (!list || !listener) return 0;
  if (list->count >= AUDIO_LISTENERS_MAX) {
    if (!listener->refusalTraced) {
      listener->refusalTraced = true;
      Sys_Trace("audio: listener list full, %s refused", listener->name());
    }
    return 0;
  }
  bool placed = false;
  for (u32 i = 0; i < list->count && !placed; ++i) {
    // The strict compare puts a newcomer behind its equals: with 5, 3, 3 listed, a new 3 goes to
    // index 3 and a 4 to index 1. A listed listener meets its own entry before any lower one, as
    // long as its priority has not changed.
    if (PriorityOf(list->entries[i]) < PriorityOf(listener)) {
      Audio_InsertListenerAt(list, listener, i);
      placed = true;
    } else if (list->entries[i] == listener) {
      placed = true;  // already listed: it stays where it is
    }
  }
  if (!placed) Audio_InsertListenerAt(list, listener, list->count);
  listener->attach(list);
  return 1;
}

void Audio_InsertListenerAt(AudioListenerList* list, AudioEventListener* listener, u32 index) {
  if (!list || !listener || index > list->count || list->count >= AUDIO_LISTENERS_MAX) return;
  // Moves from the end down, so that no pointer is overwritten before it has been copied.
  for (u32 j = list->count; j > index; --j) list->entries[j] = list->entries[j - 1];
  list->entries[index] = listener;
  ++list->count;
}

int Audio_RemoveListener(AudioListenerList* list, AudioEventListener* listener) {
  if (!list || !listener) return 0;
  int found = 0;
  for (u32 i = 0; i < list->count; ++i) {
    if (list->entries[i] != listener) continue;
    for (u32 j = i + 1; j < list->count; ++j) list->entries[j - 1] = list->entries[j];
    --list->count;
    found = 1;
    break;
  }
  listener->reset(list);
  return found;
}

AudioEventResult Audio_DispatchToListeners(AudioListenerList* list, const EventMessage* message,
                                           AudioEventResult initial) {
  AudioEventResult result = initial;
  // The count is read again after every call: a handler may remove itself
  // or others, and entries already offered are not revisited.
  for (u32 i = 0; list && i < list->count; ++i) {
    AudioEventListener* entry = list->entries[i];
    if (!entry) continue;
    const AudioEventResult r = entry->handle(list, message, result);
    if (r.claim != 0) result = r;
  }
  return result;
}

void Audio_ClearListeners(AudioListenerList* list) {
  if (!list) return;
  for (u32 i = list->count; i > 0; --i) {
    AudioEventListener* entry = list->entries[i - 1];
    // The count drops before the reset call, so the listener no longer finds itself in the list;
    // the zero after the loop drops whatever a reset added.
    list->count = i - 1;
    if (entry) entry->reset(list);
  }
  list->count = 0;
}

void Audio_ResetListenerCount(AudioListenerList* list) {
  if (list) list->count = 0;
}

int Audio_HasListener(const AudioListenerList* list, const AudioEventListener* listener) {
  for (u32 i = 0; list && i < list->count; ++i)
    if (list->entries[i] == listener) return 1;
  return 0;
}
