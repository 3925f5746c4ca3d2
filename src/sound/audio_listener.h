// The sound system's audio listeners: objects that hear the sound system's
// events (a one-byte event code first in each message), kept in one list of
// at most eight in descending priority.
#pragma once

#include "platform/types.h"

struct AudioListenerList;

// What a listener's handle operation answers; the default passed in comes
// back when the listener has nothing to add.
struct AudioHandleResult {
  i32 value;
};

// An audio event: the code in byte 0, then the event's own words.
struct AudioMessage {
  u8 code;
  u32 a;
  u32 b;
};

class AudioEventListener {
 public:
  virtual ~AudioEventListener() = default;
  virtual AudioHandleResult Handle(AudioListenerList* list, const AudioMessage* message,
                                   AudioHandleResult defaultResult) = 0;
  virtual i32 Priority() = 0;
  virtual void Attach(AudioListenerList* list) = 0;
  virtual void Reset() = 0;
};

inline constexpr u32 AUDIO_LISTENERS_MAX = 8;

// The single listener list.
AudioListenerList* Audio_GetListenerList();
// -> 1 when added (its attach is called), 0 for a null listener or a full
// list.
int Audio_AddListener(AudioListenerList* list, AudioEventListener* listener);
// -> 1 when it was listed and is removed (its reset is called), else 0.
int Audio_RemoveListener(AudioListenerList* list, AudioEventListener* listener);
// 1 when the listener is in the list.
int Audio_HasListener(AudioListenerList* list, const AudioEventListener* listener);

// Test controls of the stand-in (removed with it): delivers an event with
// that code to every listed listener, in list order; empties the list.
void Audio_StandInDeliver(u8 code);
void Audio_StandInClearListeners();
