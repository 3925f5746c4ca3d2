// The music player: one track set at a time, its body streamed as parent
// stream 0 (track 0, left) with child stream 1 (track 1, right).
#include "sound/music.h"

#include <new>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/sfx_local.h"
#include "sound/sound.h"
#include "sound/sound_local.h"
#include "sound/voice.h"

namespace {

struct SetFiles {
  const char* body;
  const char* header;
};
// Indexed by set number, and sets may share files. The entry without files must not reach OpenSet;
// Music_StartTrackSet turns MUSIC_SET_SILENCE away first. The ";1" is the ISO 9660 file version.
constexpr SetFiles kSets[MUSIC_SETS] = {
    {"AUDIO\\18-TRACK.MIB;1", "AUDIO\\18-TRACK.MIH;1"}, {"AUDIO\\CRWDIDLE.MIB;1", "AUDIO\\CRWDIDLE.MIH;1"},
    {nullptr, nullptr},
    {"AUDIO\\24-TRACK.MIB;1", "AUDIO\\24-TRACK.MIH;1"}, {"AUDIO\\18-TRACK.MIB;1", "AUDIO\\18-TRACK.MIH;1"},
    {"AUDIO\\31-TRACK.MIB;1", "AUDIO\\31-TRACK.MIH;1"}, {"AUDIO\\35-TRACK.MIB;1", "AUDIO\\35-TRACK.MIH;1"},
    {"AUDIO\\38-TRACK.MIB;1", "AUDIO\\38-TRACK.MIH;1"}, {"AUDIO\\51-TRACK.MIB;1", "AUDIO\\51-TRACK.MIH;1"},
};

struct MusicStream {
  u32 blockSize;
  u16 left, right;
  u16 pitch;
  // The open stream slot of each set, -1 when closed.
  i32 slot[MUSIC_SETS];
};

struct MusicPlayer {
  f32 volume;
  i32 current[2];
  u32 playing;
};

MusicStream sStream = {};
MusicPlayer* sPlayer = nullptr;
i32 sPlayingSet = -1;

u32 Word(const u8* p, u32 index) { return ReadLE32(p + 4 * index); }

// 4096 stands for a volume of 1.0, so the top of 1.4 gives 5734. Each voice sounds on its own side
// only. Needs a player.
void ApplyVolume() {
  const i32 side = static_cast<i32>(4096.0f * sPlayer->volume);
  SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {sStream.left, side, 0});
  SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {sStream.right, 0, side});
}

// Reads the header and opens the body. -> 1 when the set can start.
int OpenSet(i32 set) {
  static u8 header[AUDIO_HEADER_CAPACITY];
  const u32 size = Audio_ReadHeader(kSets[set].header, header, sizeof(header));
  u32 block = 0, rate = 0, tracks = 0;
  const char* reason = Music_CheckHeader(header, size, &block, &rate, &tracks);
  // A refused header leaves the stream settings untouched.
  if (reason) {
    Sys_Trace("audio: track set %d refused (%s)", static_cast<int>(set), reason);
    SfxLog_Set(set, 1);
    return 0;
  }
  sStream.blockSize = block;
  // Pitch 4096 plays at 48000 Hz; 44100 gives 3763, rounded down. The header check caps the rate,
  // so the product fits 32 bits and the result 16.
  sStream.pitch = static_cast<u16>(rate * 4096u / 48000u);
  // Room for two blocks of each track: 2 tracks of 4096 bytes take 16384.
  SOUND_Command(SOUND_CMD_STREAM_BUFFER, {0, static_cast<i32>(AUDIO_SOUND_MEMORY_START), static_cast<i32>(2 * tracks * block)});
  const i32 slot = StreamSlot_Open(SkyFS_MakeDiscPath(kSets[set].body), 0);
  if (slot >= 0) StreamSlot_OpenFile(slot);
  sStream.slot[set] = slot;
  SOUND_FlushCommands(0);
  return slot >= 0;
}

}  // namespace

// The outputs are written only when the header passes; otherwise the reason comes back and they
// keep their values.
const char* Music_CheckHeader(const u8* header, u32 size, u32* blockSize, u32* rate, u32* tracks) {
  if (!header || size < 4 * MUSIC_HEADER_WORDS) return "no header";
  const u32 t = Word(header, 2), r = Word(header, 3), b = Word(header, 4);
  if (t < 2 || t > 16) return "track count";
  // The track count is bounded first, so this size sum cannot overflow.
  if (size < 4 * (MUSIC_HEADER_WORDS + t)) return "short header";
  if (r < 8000 || r > 48000) return "sample rate";
  if (b == 0 || b % 2048 != 0) return "block size";
  // Multiplied in 64 bits, as a huge block size could wrap round in 32 and pass.
  if (u64{2} * t * b > MUSIC_BUFFER_LIMIT) return "buffer size";
  *blockSize = b;
  *rate = r;
  *tracks = t;
  return nullptr;
}

void Music_CreatePlayer() {
  sPlayer = new (Mem_Alloc("Music Guru", sizeof(MusicPlayer), 0)) MusicPlayer{1.0f, {-1, -1}, 0};
  sStream = MusicStream{};
  sStream.left = 0;
  sStream.right = 1;
  // Slot 0 is a valid slot, so zeroed entries would look open.
  for (i32& s : sStream.slot) s = -1;
  sPlayingSet = -1;
}

// Only the pointer is dropped: nothing is stopped or freed here, and later start and volume calls
// return at once.
void Music_ForgetPlayer() {
  sPlayer = nullptr;
  sPlayingSet = -1;
}

void Music_StartTrackSet(i32 set, i32 player) {
  if (!sPlayer) return;
  // Stopping clears the playing flag, so the second call goes straight on. It comes before the set
  // is checked, so asking for MUSIC_SET_SILENCE ends the music and starts nothing.
  if (sPlayer->playing) {
    Music_StopTrackSets();
    Music_StartTrackSet(set, player);
    return;
  }
  if (set < 0 || set >= MUSIC_SETS || set == MUSIC_SET_SILENCE) return;
  if (!OpenSet(set)) return;
  const i32 p = player == 1 ? 1 : 0;
  sPlayer->current[p] = set;
  sPlayer->playing = 1;
  sPlayingSet = set;
  const i32 side = static_cast<i32>(4096.0f * sPlayer->volume);
  const i32 block = static_cast<i32>(sStream.blockSize);
  SOUND_PlayStream(sStream.slot[set], 0, sStream.left, side, 0, sStream.pitch, 0, 0, 0);
  SOUND_SetStreamParent_Int(0, 0, block);
  // The right track's two blocks lie behind the left track's two, hence the offset: 8192 for
  // blocks of 4096.
  SOUND_SetStreamChild_Int(1, 0, sStream.right, 1, 0, side, AUDIO_SOUND_MEMORY_START + 2 * sStream.blockSize);
  ApplyVolume();
  SOUND_FlushCommands(0);
  Sys_Trace("audio: set %d started", static_cast<int>(set));
  SfxLog_Set(set, 0);
}

void Music_Restart(i32 set, i32 player) { Music_StartTrackSet(set, player); }

void Music_StopTrackSets() {
  if (sPlayer && sPlayer->playing) {
    sPlayer->playing = 0;
    SOUND_Command(SOUND_CMD_RELEASE_STREAM, {0});
    if (sPlayingSet >= 0) {
      // The slot is found through sPlayingSet, so it must be closed before that is reset.
      StreamSlot_Close(sStream.slot[sPlayingSet]);
      sStream.slot[sPlayingSet] = -1;
    }
    sPlayer->current[0] = sPlayer->current[1] = -1;
    sPlayingSet = -1;
    SfxLog_Set(-1, 0);
  }
  SOUND_FlushCommands(0);
}

void Music_SetVolume(f32 level) {
  if (!sPlayer) return;
  // Held between 0.01 and 1.0, then scaled by 1.4: a level of 0.5 is stored as 0.7.
  f32 v = level < 1.0f ? level : 1.0f;
  v = v > 0.01f ? v : 0.01f;
  sPlayer->volume = v * 1.4f;
  ApplyVolume();
}

// Returns the scaled value, so handing it back to Music_SetVolume would scale it twice.
f32 Music_GetVolume() { return sPlayer ? sPlayer->volume : 0.0f; }
int Music_IsPlaying() { return sPlayer && sPlayer->playing ? 1 : 0; }
i32 Music_GetCurrentSet(i32 player) { return sPlayer ? sPlayer->current[player == 1 ? 1 : 0] : -1; }
