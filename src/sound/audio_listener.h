// The audio listeners: objects that hear the game's events through the
// audio director before its own routing runs, kept in small lists of at
// most eight in descending priority. The director keeps one list; the 3D
// audio keeps a second of its own.
#pragma once

#include "base/event.h"
#include "platform/types.h"

struct AudioListenerList;

// AUDIO_CLAIM_*: the claim flags in the first byte of a result.
inline constexpr u8 AUDIO_CLAIM_LINE = 1;       // a line was spoken
inline constexpr u8 AUDIO_CLAIM_ANNOUNCER = 2;  // an announcer cue was started

// What a listener answers; a non-zero first byte claims the event, and the
// director's own routing of that event is skipped. A dispatch starts from
// an all-zero result.
struct AudioEventResult {
  u8 claim;
  u8 reserved[3];
};
static_assert(sizeof(AudioEventResult) == 4);

// Listeners are static objects of their modules; a list never owns them.
class AudioEventListener {
 public:
  explicit AudioEventListener(const char* name = "listener") : name_(name) {}
  virtual ~AudioEventListener() = default;
  // Called for each event with the list that delivers it and the result so
  // far; a listener with nothing to say returns `current` unchanged.
  virtual AudioEventResult handle(AudioListenerList* list, const EventMessage* message,
                                  AudioEventResult current) = 0;
  // The list's sort key, higher first.
  virtual i32 priority() = 0;
  // Called each time the listener is added to a list (also when it is
  // already there).
  virtual void attach(AudioListenerList*) {}
  // Called when the listener leaves a list, singly or by clearing (also
  // when a removal did not find it).
  virtual void reset(AudioListenerList*) {}

  const char* name() const { return name_; }
  // Set once the list's refusal of this listener has been traced.
  bool refusalTraced = false;

 private:
  const char* name_;
};

inline constexpr u32 AUDIO_LISTENERS_MAX = 8;

// Listener pointers in descending priority, then the count.
struct AudioListenerList {
  AudioEventListener* entries[AUDIO_LISTENERS_MAX];
  u32 count;
};

// The director's list; its count is cleared the first time it is asked for.
AudioListenerList* Audio_GetListenerList();
// -> 1 when the listener is in the list afterwards (its attach is called),
// 0 for a null listener or a full list (nothing changes; traced once per
// listener). Equal priorities keep the order of adding; a listener already
// listed stays where it is.
int Audio_AddListener(AudioListenerList* list, AudioEventListener* listener);
// -> 1 when it was listed and is removed, 0 otherwise; its reset is called
// either way (not for a null listener).
int Audio_RemoveListener(AudioListenerList* list, AudioEventListener* listener);
// Raw insert at `index` (nothing for a null listener, an index past the
// count or a full list).
void Audio_InsertListenerAt(AudioListenerList* list, AudioEventListener* listener, u32 index);
// Offers the event to each entry in order; the count is read again after
// every call, so a listener may remove itself or others. -> the last
// claiming result, else `initial`.
AudioEventResult Audio_DispatchToListeners(AudioListenerList* list, const EventMessage* message,
                                           AudioEventResult initial);
// Empties the list, telling each entry's reset, last entry first.
void Audio_ClearListeners(AudioListenerList* list);
// Count 0 without telling anyone.
void Audio_ResetListenerCount(AudioListenerList* list);
// 1 when the listener is in the list.
int Audio_HasListener(const AudioListenerList* list, const AudioEventListener* listener);

// The director's two routes, run when no listener claimed an event: the
// in-game routing and Ziv Azuz's.
void Audio_RouteEvent(const EventMessage* message);
void Audio_RouteDuelEvent(const EventMessage* message);
// The director's count of unpaused game steps since its last reset.
i32 Audio_GetUnpausedSteps();
