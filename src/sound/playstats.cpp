// Play statistics for the commentary: the fly-catch fielder, the outs, the
// throws and the contact of the play running.
#include "sound/playstats.h"

#include <new>

#include "anim/character.h"
#include "base/staticinit.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/onfield.h"

namespace {

// Gathers what happens in a play from the director's events and answers queries about it.
// PlayStats sees an event first, notes the fly catch itself, then passes the event down its own
// list to three member listeners, which append to one vector each. Attaching the object to a list
// empties these records, so they must be read before the next attach. Fielders are taken from
// gBall.holder as the event arrives, so a late event would name the wrong player.
constexpr u32 PLAYSTATE_FLY_CAUGHT = 22;
constexpr u8 OUT_NO_BASE = 5;

// Storage for the one object: built on first use, destroyed by the static
// registry at exit. Never saved.
alignas(PlayStats) unsigned char sStorage[sizeof(PlayStats)];
PlayStats* sInstance = nullptr;

void DestroyInstance() {
  if (!sInstance) return;
  sInstance->~PlayStats();
  sInstance = nullptr;
}
StaticInitRegistrar sPlayStatsInit(60, "play statistics", [] {}, DestroyInstance);

}  // namespace

template <>
AudioEventResult PlayStats::InfoEventListener<PlayStats::OutInfo>::handle(AudioListenerList*, const EventMessage* m,
                                                                          AudioEventResult current) {
  if (m->code != EVT_PLAYER_OUT) return current;
  Player* player = BattingTeam ? Team_GetPlayerAtPosition(BattingTeam, static_cast<i32>(m->a)) : nullptr;
  // Bases 0 to 4 are kept; a larger word, say 7, is stored as 5.
  const u8 base = m->b <= 4 ? static_cast<u8>(m->b) : OUT_NO_BASE;
  records.push_back(OutInfo{player, gBall.holder, base});
  return current;
}

template <>
AudioEventResult PlayStats::InfoEventListener<PlayStats::ThrowInfo>::handle(AudioListenerList*, const EventMessage* m,
                                                                            AudioEventResult current) {
  if (m->code != EVT_THROW_TO_BASE) return current;
  // A throw without a ball holder still appends a zeroed record, so indexes keep counting throw
  // events.
  ThrowInfo info = {};
  if (Player* holder = gBall.holder) {
    info.thrower = holder;
    info.action = holder->character ? static_cast<i16>(holder->character->actionId) : 0;
    info.base = static_cast<u8>(m->a);
  }
  records.push_back(info);
  return current;
}

template <>
AudioEventResult PlayStats::InfoEventListener<PlayStats::HitInfo>::handle(AudioListenerList*, const EventMessage* m,
                                                                          AudioEventResult current) {
  if (m->code == EVT_BAT_CONTACT) records.push_back(HitInfo{static_cast<u8>(m->a), static_cast<u8>(m->b)});
  return current;
}

PlayStats::PlayStats() : AudioEventListener("PlayStats") {
  Audio_AddListener(&ownList, &outs);
  Audio_AddListener(&ownList, &throws);
  Audio_AddListener(&ownList, &hits);
  members = {&outs, &throws, &hits};
  for (IInitable* m : members) m->init();
  flyCatchFielder = nullptr;
}

AudioEventResult PlayStats::handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) {
  // The first catch wins: once a fielder is set, later fly-caught states leave him until the next
  // attach.
  if (m->code == EVT_PLAY_STATE && m->a == PLAYSTATE_FLY_CAUGHT && !flyCatchFielder) flyCatchFielder = gBall.holder;
  // The members get a fresh result and their answer is dropped, so this listener hands on the
  // caller's result unchanged.
  Audio_DispatchToListeners(&ownList, m, AudioEventResult{});
  return current;
}

void PlayStats::attach(AudioListenerList*) {
  flyCatchFielder = nullptr;
  for (IInitable* m : members) m->init();
}

PlayStats* PlayStats_Instance() {
  // Built in place in static storage, which is why DestroyInstance calls the destructor directly
  // and never deletes.
  if (!sInstance) sInstance = new (sStorage) PlayStats();
  return sInstance;
}

Player* Comment_GetFlyCatchFielder(const PlayStats* stats) { return stats ? stats->flyCatchFielder : nullptr; }

void Comment_GetThrowRecord(PlayStats::ThrowInfo* out, const PlayStats* stats, i32 index) {
  *out = PlayStats::ThrowInfo{};
  if (!stats) return;
  const i32 n = static_cast<i32>(stats->throws.records.size());
  // With 3 records, index -1 reads record 2, while -4 becomes -1 and leaves the zeroed output.
  const i32 at = index < 0 ? n + index : index;
  if (at >= 0 && at < n) *out = stats->throws.records[static_cast<size_t>(at)];
}

// Base 0 counts as no base, which also covers the zeroed record of a failed lookup.
int Comment_ThrowRecordHasBase(const PlayStats::ThrowInfo* record) { return record && record->base > 0 ? 1 : 0; }
