// The animation memory and the motion banks: the permanent pools, the
// set-up that reads the body and bat banks and the codec's shared tables
// from the disc, the five static skeletons with their shared matrix stack,
// the in-game phase with its dynamic-loading buffer, the residency of
// motions loaded on demand, and the decode-on-use rule of the channels.
//
// Disc formats: docs/formats/canim.md (motions) and docs/formats/animbank.md
// (list files, on-demand motion files, codebooks and histogram).
#pragma once

#include "anim/animcodec.h"
#include "anim/animtables.h"
#include "anim/resbuf.h"
#include "base/mem.h"
#include "platform/types.h"

// ---- sizes (bytes) ----
inline constexpr u32 ANIM_DATA_SIZE = 6403584;          // "Animation Permanent AnimData"
inline constexpr u32 ANIM_BUFFERS_SIZE = 3073024;       // "Animation Permanent AnimBuffers"
inline constexpr u32 ANIM_RESOURCE_BUFFER_SIZE = 3008512;  // "Animation Resource Buffer"
inline constexpr u32 ANIM_INGAME_POOL_SIZE = 1805440;   // "Animation"
inline constexpr u32 ANIM_DYNAMIC_SLACK = 1024;         // "AnimationHeapDynamicLoading" over the buffer
inline constexpr u32 ANIM_PRELOAD_BUDGET = 1146880;     // decoded bytes of a game's preload
inline constexpr u32 ANIM_DATA_GRANULE = 16;
inline constexpr u32 ANIM_RESOURCE_ALIGNMENT = 4;
// A game's in-game phase; the player editor's preview uses 230,400 / 1,572,864.
inline constexpr u32 ANIM_GAME_HEAP_SIZE = 1521664;
inline constexpr u32 ANIM_GAME_BUFFER_SIZE = 281600;

// ---- banks ----
inline constexpr i32 ANIM_BANK_BODY = 0;
inline constexpr i32 ANIM_BANK_BAT = 1;
inline constexpr i32 ANIM_BODY_MOTION_COUNT = 1631;
inline constexpr i32 ANIM_BAT_MOTION_COUNT = 300;
inline constexpr u32 ANIM_FLAG_BODY_BANK = 0x1000;  // on a body-bank header and its mirrored copy
inline constexpr u32 ANIM_FLAG_BAT_BANK = 0x2000;
inline constexpr u32 ANIM_MOTION_NO_BLEND = 0x1000; // on a motion or action id

// The stored header inside a list file or an on-demand motion file: 60
// bytes, the 15 words of the runtime header. Its 14th word (bytes 52-55,
// where the runtime header keeps the `CAnim`) holds the byte offset of its
// motion from the block's start; the 15th (the decoded buffer) is 0.
inline constexpr u32 ANIM_STORED_HEADER_SIZE = 60;
inline constexpr u32 ANIM_STORED_HEADER_CANIM = 52;
// List-file payload (after the relocatable block's 8-byte head): u32 bank
// kind (not read), u32 count, count u32 header offsets (0 = on demand).
inline constexpr u32 ANIM_LIST_OFS_KIND = 8;
inline constexpr u32 ANIM_LIST_OFS_COUNT = 12;
inline constexpr u32 ANIM_LIST_OFS_HEADERS = 16;
// On-demand file payload: u32 offset of its stored header.
inline constexpr u32 ANIM_DYNAMIC_OFS_HEADER = 8;

// What the controllers can hold, per bank: rotation, translation and event
// channels of one motion.
struct AnimBankLimits {
  i32 rotationChannels;
  i32 translationChannels;
  i32 eventChannels;
};
inline constexpr AnimBankLimits ANIM_BODY_LIMITS = {61, 2, 35};
inline constexpr AnimBankLimits ANIM_BAT_LIMITS = {5, 5, 35};

// A motion bank (run-time record). `headers` doubles as the residency
// table of the body bank: a header pointer is 0 while the motion is not
// resident. Every id has a runtime record and a mirrored record; mirrored
// records of motions never resident read as all zero.
struct MotionBank {
  i32 count;
  AnimHeader** headers;   // count entries
  AnimHeader* mirrored;   // count records
  AnimHeader* records;    // count records: where the header pointers point
  u32 flag;               // ANIM_FLAG_BODY_BANK or ANIM_FLAG_BAT_BANK
  i32 kind;               // ANIM_BANK_*
  u8* block;              // the list file (relocated), 0 until loaded
  u32 blockSize;
  i32 onDemand;           // ids whose header offset is 0 in the list file
};

MotionBank* Anim_GetBodyBank();
MotionBank* Anim_GetBatBank();
// With mirrored 0 the header of the index, 0 when not resident; otherwise
// the bank's mirrored record of the index (valid only while the motion is
// resident). A null bank, and an index (low 16 bits) outside the bank, give 0.
AnimHeader* Anim_GetHeader(MotionBank* bank, i32 index, i32 mirrored);

// ---- skeletons ----
// Bone flags: ANIM_BONE_TRANSFORM, ANIM_BONE_PUSH and ANIM_BONE_POP
// (anim/animtables.h), and the bone controllers' two.
inline constexpr u32 ANIM_BONE_CONTROLLER = 16;    // a bone controller drives it
inline constexpr u32 ANIM_BONE_CALLBACK = 0x20;    // call the callback after its matrix

struct AnimBone;
struct AnimPoseNode;  // the sequencer's 32-byte pose node
using AnimBoneCallback = void (*)(AnimBone* bone, i32 index);

struct AnimBone {
  u32 nodeId;
  u32 flags;               // ANIM_BONE_*
  Vec3 restTranslation;    // ft
  Quat restRotation;
  f32 controllerValue;     // with the two words below: the bone controllers' data
  u32 controllerData[2];
  AnimBoneCallback callback;
};

// The one matrix stack of all skeletons ("Mstack_stack").
inline constexpr i32 ANIM_MATRIX_STACK_DEPTH = 61;
struct AnimMatrixStack {
  Mat4 current;            // scratch matrix of the walk
  Mat4* output;            // the bone matrix being written
  Mat4* outputBase;        // the bone matrices of the walk
  i32 depth;
  i8* parents;             // ANIM_MATRIX_STACK_DEPTH parent indices
};

// A static skeleton.
struct AnimHierarchy {
  AnimMatrixStack* matrixStack;
  const u8* nodeToBone;    // boneCount entries: the body bone of each node
  u8 boneCount;
  AnimBone* bones;         // boneCount records
  Mat4* currentMatrices;   // filled by the walk for bone callbacks
  AnimPoseNode* currentNodes;
};

inline constexpr i32 ANIM_HIER_BODY = 0;       // 61 bones
inline constexpr i32 ANIM_HIER_BODY_COPY = 1;  // 61 bones, the body's records
inline constexpr i32 ANIM_HIER_REDUCED = 2;    // 31 bones: 0-20, 36-42, 58-60
inline constexpr i32 ANIM_HIER_BAT = 3;        // 5 bones
inline constexpr i32 ANIM_HIER_SINGLE = 4;     // one bone
inline constexpr i32 ANIM_HIER_COUNT = 5;
inline constexpr i32 ANIM_BODY_BONES = 61;
inline constexpr i32 ANIM_REDUCED_BONES = 31;
inline constexpr i32 ANIM_BAT_BONES = 5;

// null outside 0..4.
AnimHierarchy* Anim_GetHierarchy(i32 which);
// null until Anim_InitMatrixStack.
AnimMatrixStack* Anim_GetMatrixStack();
// Copies the first key of every rotation and translation channel of the
// motion into the rest pose of the bone with the channel's bone id (ids not
// below the bone count are skipped); acquires and releases the channels.
void Anim_ApplyRestPose(AnimHierarchy* hierarchy, AnimHeader* header);

// ---- permanent set-up (front-end loading) ----
// AnimData from the game heap, AnimBuffers (a static region), the
// resource buffer and the codec scratch. Again after a set-up: nothing.
void Anim_InitPermanent();
// One action per call; the caller passes the returned step back until 0.
// A missing archive, list file, or histogram, or a list file or motion that
// fails its checks, halts naming it.
i32 Anim_LoadDataStep(i32 step);
// 1 once the codebooks and the timing code are ready, 0 while work remains.
i32 Anim_LoadCodecTablesStep();
// "Mstack_stack" from AnimData, attached to the five skeletons.
void Anim_InitMatrixStack();
// Bytes of AnimData in use (list files, codebooks, histogram, headers,
// matrix stack).
u32 Anim_GetDataBytesUsed();
i32 Anim_IsSetUp();  // the data set-up has completed
// Words of a bone's global codebook (0 when its file was missing).
i32 Anim_GetCodebookWordCount(i32 bone);

// Installs a relocatable list-file block (already in memory that outlives
// the bank) as a bank: checks the block, validates every motion against
// the codec and the bank's limits and makes its runtime headers (flag set,
// mirrored records all zero). AnimData must exist (Anim_InitPermanent) and
// the codec tables must be built. Halts naming
// the bank and id on a bad block or motion. The set-up's own path; tests
// install fixture banks with it.
void Anim_InstallBank(MotionBank* bank, i32 kind, u8* block, u32 blockSize);
// Builds the bank's mirrored records from its resident headers.
void MotionBank_BuildMirrored(MotionBank* bank, u32 flag);
// All 15 words; a copy with a motion goes back to state 0x100, not decoded.
void AnimHeader_Copy(AnimHeader* to, const AnimHeader* from);

// ---- decoded channels ----
// The motion's channels exist after the call and one more user holds them;
// a null header or one without a motion is ignored. A motion that cannot
// get its decoded size + 792 bytes halts ("animation buffer full").
void Anim_AcquireDecoded(AnimHeader* header);
// One user fewer; the channels stay decoded until the buffer needs room.
void Anim_ReleaseDecoded(AnimHeader* header);
// Eviction callback of the resource buffer (tag = the header's tag).
void Anim_OnDecodedEvicted(u32 tag, void* data);
// Every resident header and non-empty mirrored record: not decoded, 0x100.
void Anim_ResetBankDecodeState(MotionBank* bank);
// Frees every unreferenced decoded block, resets the buffer to one free
// block, and both banks' decode states.
void Anim_ResetResidency();
ResourceBuffer* Anim_GetResourceBuffer();
// The resource-buffer tag of a bank header (runtime or mirrored record);
// 0 for any other address.
u32 Anim_GetHeaderTag(const AnimHeader* header);
AnimHeader* Anim_GetHeaderFromTag(u32 tag);

// ---- in-game phase ----
void Anim_InitInGame(u32 heapSize, u32 bufferSize);
void Anim_ShutdownInGame();
void Anim_GameInitStep();
// The phase's pool for controller caches and poses, null outside a phase.
MemPool* Anim_GetInGamePool();
// The dynamic-loading buffer, null outside a phase.
ResourceBuffer* Anim_GetDynamicBuffer();

// Reference-counted residency of a body motion (bit 0x1000 stripped).
// Motions of the list file are always resident and left alone.
void Anim_MakeResident(i32 motionId);
void Anim_ReleaseResident(i32 motionId);
// Loads an on-demand motion into the dynamic-loading buffer. -> its header.
AnimHeader* Anim_LoadMotion(i32 motionId);
// The dynamic buffer's callback: frees the motion's decoded blocks and
// clears both its records and the bank's pointer (tag = motion id).
void Anim_UnloadMotion(u32 tag, void* data);
// Checks an on-demand motion file in memory (relocation, header offset,
// codec validation, bank limits) and makes its header in `out`.
// -> 0 when accepted, else a text naming the fault (static).
const char* Anim_ParseDynamicMotion(u8* block, u32 blockSize, AnimHeader* out);
// The same checks for a list file: 0 when accepted, else the fault; *badId
// gets the id of a refused motion (-1 for the block itself).
const char* Anim_CheckListFile(u8* block, u32 blockSize, i32 kind, i32* badId);

// ---- game preload ----
struct AnimPreloadRecord {
  i32 count;  // motions acquired
  i32 bytes;  // their decoded bytes
};
// The game's preload ids (78 body motion ids, some repeated).
const u16* Anim_GetPreloadIds(i32* count);
void Anim_PreloadGameMotions(AnimPreloadRecord* record);
void Anim_UnloadGameMotions(AnimPreloadRecord* record);
// The same over any list of ids (the game's uses the table above).
void Anim_PreloadMotionList(AnimPreloadRecord* record, const u16* ids, i32 count);
void Anim_UnloadMotionList(AnimPreloadRecord* record, const u16* ids);

// The motion's name (its "<name>.bin" in "animdata\animload.dir").
const char* Motion_GetName(i32 motionId);
