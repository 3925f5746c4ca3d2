// Play statistics for the commentary: a listener of the director's list
// that remembers, for the play running, who caught the fly ball, which
// throws were made, who was put out and how the ball was hit. Adding it to
// the list forgets the previous play; the director's clearing at the end
// of a play leaves the records readable until the next play.
#pragma once

#include <vector>

#include "sound/audio_listener.h"

struct Player;

class PlayStats final : public AudioEventListener {
 public:
  // Something that forgets its records on `init`.
  class IInitable {
   public:
    virtual ~IInitable() = default;
    virtual void init() = 0;
  };
  class IInitableListener : public AudioEventListener, public IInitable {
   public:
    using AudioEventListener::AudioEventListener;
  };

  struct OutInfo {
    Player* player;  // the batting side's player put out
    Player* holder;  // the ball holder at that moment
    u8 base;         // 0-4, 5 none
  };
  struct ThrowInfo {
    Player* thrower;  // the ball holder; all zero without one
    i16 action;       // his action id
    u8 base;          // the throw's target base
  };
  struct HitInfo {
    u8 kind;  // the contact's two words
    u8 zone;
  };

  // One kind of record, appended on one event code.
  template <typename T>
  class InfoEventListener final : public IInitableListener {
   public:
    InfoEventListener() : IInitableListener("PlayStats member") {}
    AudioEventResult handle(AudioListenerList* list, const EventMessage* message, AudioEventResult current) override;
    i32 priority() override { return 0; }
    void init() override { records.clear(); }  // emptied, never freed
    std::vector<T> records;
  };

  PlayStats();
  AudioEventResult handle(AudioListenerList* list, const EventMessage* message, AudioEventResult current) override;
  i32 priority() override { return 4; }
  // Each addition to a list starts a new play.
  void attach(AudioListenerList* list) override;

  Player* flyCatchFielder = nullptr;
  InfoEventListener<OutInfo> outs;
  InfoEventListener<ThrowInfo> throws;
  InfoEventListener<HitInfo> hits;
  AudioListenerList ownList = {};
  std::vector<IInitable*> members;
};

// The one object, made by whichever caller needs it first and destroyed at
// the program's orderly exit.
PlayStats* PlayStats_Instance();

Player* Comment_GetFlyCatchFielder(const PlayStats* stats);
// Copies the throw at `index` (negative: from the end, -1 the last); all
// zeros outside the records.
void Comment_GetThrowRecord(PlayStats::ThrowInfo* out, const PlayStats* stats, i32 index);
int Comment_ThrowRecordHasBase(const PlayStats::ThrowInfo* record);
