// The six sound levels of the pregame record, applied to the players by
// state. Each level goes to the library only when what it would store
// differs from what the player holds.
#include <cstring>

#include "commentary/commentary.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "sound/ballpark.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "sound/sound.h"

namespace {

// Reads levels out of the pregame record and hands them to one small setter per player, with
// separate level choices for the menus, the loading screen and the game.
inline constexpr i32 GAME_MODE_ZIV_AZUZ = 3;

void MusicLevel(f32 level) {
  // The compare uses the clamped level times 1.4, so level 0.5 is checked against 0.7 and level 0
  // against 0.014, while Music_SetVolume is given the level as it came.
  f32 v = level < 1.0f ? level : 1.0f;
  v = v > 0.01f ? v : 0.01f;
  if (Music_GetVolume() != v * 1.4f) Music_SetVolume(level);
}

void EffectsLevel(f32 level) {
  if (Sfx_GetMasterVolume() != level) Sfx_SetMasterVolume(level);
}

void SpeechLevel(f32 level) {
  if (Comment_GetSpeechVolume() != level) Comment_SetSpeechVolume(level);
}

void OrganLevel(i32 voice, f32 level) {
  if (OrganPA_GetLevel(voice) != level) OrganPA_SetLevel(voice, level);
}

}  // namespace

f32 Audio_GetLevel(u32 index) {
  const u8* record = Pregame_GetSettings();
  if (!record || index >= PREGAME_LEVEL_COUNT) return 0.0f;
  // The record holds each level as four little-endian bytes; they are joined first and then copied
  // bit for bit into the float, so no alignment is needed.
  u32 bits = ReadLE32(record + PREGAME_OFFSET_LEVELS + 4 * index);
  f32 value;
  static_assert(sizeof(value) == sizeof(bits));
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

void Audio_UpdateFrontEndLevels() {
  MusicLevel(Audio_GetLevel(PREGAME_LEVEL_MUSIC));
  EffectsLevel(Audio_GetLevel(PREGAME_LEVEL_EFFECTS));
}

void Audio_UpdateLoadingLevels() { SpeechLevel(Audio_GetLevel(PREGAME_LEVEL_ANNOUNCER)); }

void Audio_UpdateGameLevels() {
  const f32 crowd = Audio_GetLevel(PREGAME_LEVEL_CROWD), pa = Audio_GetLevel(PREGAME_LEVEL_PA);
  // During a game the music player follows the crowd level, not the music level the menus use.
  MusicLevel(crowd);
  OrganLevel(1, pa);
  const GameSettings* settings = Shell_GetGameSettings();
  const bool duel = settings && settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ;
  OrganLevel(2, duel ? 1.0f : crowd - 0.05f);
  OrganLevel(4, pa - 0.05f);
  OrganLevel(3, Audio_GetLevel(PREGAME_LEVEL_UMPIRE));
  SpeechLevel(Audio_GetLevel(PREGAME_LEVEL_ANNOUNCER));
  EffectsLevel(Audio_GetLevel(PREGAME_LEVEL_EFFECTS));
}
