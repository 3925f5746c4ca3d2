/*
 * Builds the motion banks, codec tables and skeletons at start-up and then manages which motions
 * are resident and decoded. Anim_InitPermanent makes the pools, after which the caller drives
 * Anim_LoadDataStep by passing back each number it returns until it gets 10. A bank header
 * describes a packed motion; Anim_AcquireDecoded unpacks it into a shared resource buffer, and
 * when a block leaves that buffer its tag leads back to the header that must forget it. Motions
 * absent from the list files are read one by one into a second buffer, which exists only between
 * Anim_InitInGame and Anim_ShutdownInGame.
 */
#include "anim/animdata.h"

#include <cstring>

#include "anim/anim.h"
#include "anim/animskeleton.h"
#include "base/event.h"
#include "base/list.h"
#include "base/str_format.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "platform/sys.h"
#include "resource/resource.h"

namespace {

constexpr const char* ANIMDATA_DIR = "animdata\\animdata.dir";
constexpr const char* CADATA_DIR = "animdata\\cadata.dir";
constexpr const char* ANIMLOAD_DIR = "animdata\\animload.dir";
constexpr const char* BODY_LIST = "animbodylist.bin";
constexpr const char* BAT_LIST = "animbatlist.bin";
constexpr const char* HISTOGRAM = "animcompress.th";
constexpr u32 CODEBOOK_READ_GRANULE = 2048;

// ---------------------------------------------------------------------------
// Permanent animation memory. Set up by Anim_InitPermanent (again on every
// call: tests set up from scratch), never freed, never saved.
// ---------------------------------------------------------------------------

// "Animation Permanent AnimBuffers": a reserved static region.
alignas(64) u8 sAnimBuffers[ANIM_BUFFERS_SIZE];
// Laid over sAnimBuffers; the decoded-motion buffer and the codec's scratch memory are taken from
// it.
MemPool sAnimBuffersPool;
// Holds what lasts as long as the banks do: list blocks, header records, codebook copies, the
// histogram and the matrix stack.
MemPool sAnimData;
bool sPermanent = false;
// True once step 9 of Anim_LoadDataStep has installed both banks and filled the rest poses;
// sPermanent only says that the pools exist.
bool sSetUp = false;
ResourceBuffer sResourceBuffer;
u8* sScratch = nullptr;

MotionBank sBody;
MotionBank sBat;

// The set-up's step machine: the open archive and the last list read.
int sDataDir = 0;
// Written by the reading step and tested by the step after it, so a failed read is reported one
// step later.
bool sListReadOk = false;
u8* sListBlock = nullptr;
u32 sListSize = 0;

// Codec tables: the step machine of its own and the codebook tables handed
// to the codec.
i32 sCodecState = 0;
// The next bone whose codebook is to be requested; it moves on even when that bone has no file.
i32 sCodebookBone = 0;
int sCadataDir = 0;
// One read is outstanding at a time, because sCodebookRequest is a single record and the temporary
// buffers are released by heap marks.
bool sCodebookInFlight = false;
struct CodebookRequest {
  u32 size;
  u8* buffer;
  int mark;
  i32 bone;
};
// Static because the queued read keeps its address until OnCodebookLoaded runs, long after the
// step that filled it has returned.
CodebookRequest sCodebookRequest;
i32 sCodebookCounts[ANIMCODEC_BONE_COUNT];
const u32* sCodebookWords[ANIMCODEC_BONE_COUNT];

// Skeletons: the five hierarchies over their own bone records.
AnimBone sBodyBones[ANIM_BODY_BONES];
AnimBone sBodyCopyBones[ANIM_BODY_BONES];
AnimBone sReducedBones[ANIM_REDUCED_BONES];
AnimBone sBatBones[ANIM_BAT_BONES];
AnimBone sSingleBone[1];
// Shared by the body hierarchy and its copy; only their bone records are separate.
u8 sBodyMap[ANIM_BODY_BONES];
u8 sReducedMap[ANIM_REDUCED_BONES];
u8 sBatMap[ANIM_BAT_BONES];
u8 sSingleMap[1];
AnimHierarchy sHierarchies[ANIM_HIER_COUNT];
AnimMatrixStack* sMatrixStack = nullptr;

// ---------------------------------------------------------------------------
// The in-game phase: opened by Anim_InitInGame, closed by
// Anim_ShutdownInGame; never saved.
// ---------------------------------------------------------------------------
bool sInGame = false;
MemPool sAnimationPool;      // "Animation"
MemPool sInGamePool;         // "AnimationHeapInGame"
MemPool sDynamicPool;        // "AnimationHeapDynamicLoading"
ResourceBuffer sDynamicBuffer;  // "DynamicLoadingResourceBuffer"

[[noreturn]] void Fatal(const char* message) { Err_Error(message); }

const char* BankName(i32 kind) { return kind == ANIM_BANK_BAT ? "bat" : "body"; }
i32 BankCount(i32 kind) { return kind == ANIM_BANK_BAT ? ANIM_BAT_MOTION_COUNT : ANIM_BODY_MOTION_COUNT; }
const AnimBankLimits& BankLimits(i32 kind) { return kind == ANIM_BANK_BAT ? ANIM_BAT_LIMITS : ANIM_BODY_LIMITS; }
u32 BankFlag(i32 kind) { return kind == ANIM_BANK_BAT ? ANIM_FLAG_BAT_BANK : ANIM_FLAG_BODY_BANK; }

// Wipes every field, block and blockSize included, so whoever still needs those must hold them
// elsewhere before calling.
void ClearBank(MotionBank* bank, i32 kind) {
  std::memset(bank, 0, sizeof(*bank));
  bank->kind = kind;
  bank->flag = BankFlag(kind);
}

// Checks one stored header and its motion. -> 0, or the fault.
const char* CheckMotion(const u8* block, u32 blockSize, u32 headerOffset, const AnimBankLimits& limits,
                        bool validate, u32* motionOffset) {
  // The headerOffset > blockSize test has to stand before the subtraction: both are unsigned, and
  // a larger offset would wrap to a huge remainder and pass.
  if (headerOffset < 8 || headerOffset % 4 != 0 || headerOffset > blockSize ||
      blockSize - headerOffset < ANIM_STORED_HEADER_SIZE)
    return "header offset outside its block";
  // The stored motion offset counts from the start of the block, not from the header that holds
  // it.
  u32 at = ReadLE32(block + headerOffset + ANIM_STORED_HEADER_CANIM);
  if (at < 8 || at % 4 != 0 || at >= blockSize) return "motion offset outside its block";
  *motionOffset = at;
  // Without validation only the offsets have been checked. Steps 3 and 6 stop here, since
  // AnimCodec_Validate needs tables that are loaded later.
  if (!validate) return nullptr;
  int result = AnimCodec_Validate(block + at, blockSize - at);
  if (result != ANIMCODEC_OK) return AnimCodec_ResultName(result);
  const u8* m = block + at;
  // A motion can be well formed for the codec and still have more channels than the bank's limits
  // allow, so the counts are compared separately.
  if (ReadLE16(m + CANIM_OFS_ROTATION_CHANNELS) > limits.rotationChannels ||
      ReadLE16(m + CANIM_OFS_TRANSLATION_CHANNELS) > limits.translationChannels ||
      ReadLE16(m + CANIM_OFS_EVENT_CHANNELS) > limits.eventChannels)
    return "more channels than a controller holds";
  return nullptr;
}

// Relocates the block in place, then checks the count and each stored header. badId stays -1 when
// the block as a whole is at fault and names the motion otherwise, which is how BankFault picks
// its message. During set-up the same block comes through twice, first for structure and then with
// validation.
const char* CheckList(u8* block, u32 blockSize, i32 kind, bool validate, i32* badId) {
  *badId = -1;
  if (!block || blockSize < ANIM_LIST_OFS_HEADERS || !Reloc_FixupBlock(block, blockSize))
    return "not a relocatable block";
  u32 count = ReadLE32(block + ANIM_LIST_OFS_COUNT);
  if (count != static_cast<u32>(BankCount(kind))) return "wrong motion count";
  // Dividing the room instead of multiplying the count avoids overflow: 400 bytes after the
  // table's start hold at most 100 offsets.
  if ((blockSize - ANIM_LIST_OFS_HEADERS) / 4 < count) return "header table outside its block";
  for (u32 id = 0; id < count; ++id) {
    u32 offset = ReadLE32(block + ANIM_LIST_OFS_HEADERS + 4 * id);
    // A zero offset is not a fault: the list has no data for this motion, and Anim_LoadMotion
    // reads it from a file of its own when it is wanted.
    if (offset == 0) continue;
    u32 motion;
    if (const char* fault = CheckMotion(block, blockSize, offset, BankLimits(kind), validate, &motion)) {
      *badId = static_cast<i32>(id);
      return fault;
    }
  }
  return nullptr;
}

[[noreturn]] void BankFault(i32 kind, i32 id, const char* name, const char* fault) {
  char text[256];
  if (id >= 0) {
    Str_Format(text, sizeof(text), "animation bank %s: motion %d refused: %s", BankName(kind), id, fault);
  } else {
    Str_Format(text, sizeof(text), "animation bank %s: %s refused: %s", BankName(kind), name, fault);
  }
  Fatal(text);
}

// Only forgets the decoded block and the lists; it frees nothing, so the block must be gone
// already or belong to another header. Flags outside the state mask survive, and a header without
// a motion is left untouched.
void ResetHeaderDecode(AnimHeader* h) {
  if (!h->canim) return;
  h->flags = (h->flags & ~ANIM_STATE_MASK) | ANIM_STATE_COMPRESSED;
  h->decoded = nullptr;
  h->eventList = nullptr;
  h->staticTranslationList = nullptr;
  h->staticRotationList = nullptr;
  h->translationList = nullptr;
  h->rotationList = nullptr;
}

bool IsDecoded(const AnimHeader* h) {
  return h->canim && h->decoded && (h->flags & ANIM_STATE_MASK) == ANIM_STATE_DECODED;
}

// Tags of decoded blocks: bits 20-21 the bank (1 body, 2 bat), bit 16 the
// mirrored record, bits 0-15 the index. Never 0.
constexpr u32 TAG_BANK_SHIFT = 20;
// Lies above the 16 index bits, so a motion and its mirrored record have different tags and are
// decoded, counted and evicted separately.
constexpr u32 TAG_MIRRORED = 0x10000;

MotionBank* BankOfKind(i32 kind) { return kind == ANIM_BANK_BAT ? &sBat : &sBody; }

// Binds each hierarchy to its bones and map and clears the matrix stack pointers.
// Anim_InitMatrixStack therefore has to come after this, or the hierarchies are left without a
// stack.
void InitHierarchies() {
  const struct {
    AnimBone* bones;
    u8* map;
    i32 count;
  } table[ANIM_HIER_COUNT] = {
      {sBodyBones, sBodyMap, ANIM_BODY_BONES},        // ANIM_HIER_BODY
      {sBodyCopyBones, sBodyMap, ANIM_BODY_BONES},    // ANIM_HIER_BODY_COPY
      {sReducedBones, sReducedMap, ANIM_REDUCED_BONES},  // ANIM_HIER_REDUCED
      {sBatBones, sBatMap, ANIM_BAT_BONES},           // ANIM_HIER_BAT
      {sSingleBone, sSingleMap, 1},                   // ANIM_HIER_SINGLE
  };
  for (i32 i = 0; i < ANIM_HIER_COUNT; ++i) {
    AnimSkeleton_GetRecords(i, table[i].bones, table[i].map, table[i].count);
    AnimHierarchy& h = sHierarchies[i];
    h.matrixStack = nullptr;
    h.nodeToBone = table[i].map;
    h.boneCount = static_cast<u8>(table[i].count);
    h.bones = table[i].bones;
    h.currentMatrices = nullptr;
    h.currentNodes = nullptr;
  }
  sMatrixStack = nullptr;
}

// The second body skeleton and the reduced one share the body's rest pose.
void ShareBodyRestPose() {
  for (i32 i = 0; i < ANIM_BODY_BONES; ++i) {
    sBodyCopyBones[i].restTranslation = sBodyBones[i].restTranslation;
    sBodyCopyBones[i].restRotation = sBodyBones[i].restRotation;
  }
  for (i32 i = 0; i < ANIM_REDUCED_BONES; ++i) {
    u8 bone = sReducedMap[i];
    // A reduced bone whose map entry is no body bone keeps the rest pose it already has.
    if (bone >= ANIM_BODY_BONES) continue;
    sReducedBones[i].restTranslation = sBodyBones[bone].restTranslation;
    sReducedBones[i].restRotation = sBodyBones[bone].restRotation;
  }
}

// Reads one list file of the open archive into AnimData (steps 1 and 4).
void ReadListFile(const char* name, const char* tag) {
  u32 size = SkyFS_GetEntrySize(sDataDir, name);
  sListBlock = nullptr;
  sListSize = size;
  sListReadOk = false;
  // A missing or empty file leaves sListReadOk false, so the RequireListRead of the next step
  // stops the program with the file's name.
  if (size == 0) return;
  sListBlock = static_cast<u8*>(Mem_PoolAlloc(&sAnimData, tag, size, 0));
  sListReadOk = SkyFS_ReadEntryPart(sDataDir, name, sListBlock, 0, static_cast<i32>(size)) != 0;
}

// Steps 2 and 5: the read must have succeeded (waiting for ever on a
// failed read would hang the loading screen).
void RequireListRead(const char* name) {
  if (sListReadOk) return;
  char text[160];
  Str_Format(text, sizeof(text), "animation data: %s\\%s cannot be read", ANIMDATA_DIR, name);
  Fatal(text);
}

// Steps 3 and 6: the block's structure; its motions are validated once the
// codec's tables exist (Anim_InstallBank at step 9).
void CheckListStructure(MotionBank* bank, i32 kind, const char* name) {
  i32 badId;
  if (const char* fault = CheckList(sListBlock, sListSize, kind, false, &badId)) BankFault(kind, badId, name, fault);
  // Parked in the bank until step 9, because reading the bat list overwrites sListBlock and
  // sListSize.
  bank->block = sListBlock;
  bank->blockSize = sListSize;
}

// Completes one queued codebook read: copies the words from the temporary buffer into AnimData and
// hands the arrays to the codec again. A failed or short read is not fatal; the bone's count stays
// 0 and the next step goes on to the next bone.
void OnCodebookLoaded(void* userData, i32 bytes, i32 error) {
  CodebookRequest* request = static_cast<CodebookRequest*>(userData);
  sCodebookInFlight = false;
  // The read was asked for in whole granules, so bytes may exceed the entry's size but must not
  // fall below it.
  if (bytes > 0 && static_cast<u32>(bytes) >= request->size && error == 0) {
    // Only whole words count: an entry of 10 bytes gives 2 words, and 8 bytes are copied.
    u32 words = request->size / 4;
    u32* copy = static_cast<u32*>(Mem_PoolAlloc(&sAnimData, "Global Codebook", request->size, 0));
    std::memcpy(copy, request->buffer, size_t{words} * 4);
    sCodebookCounts[request->bone] = static_cast<i32>(words);
    sCodebookWords[request->bone] = copy;
    AnimCodec_SetCodebooks(sCodebookCounts, sCodebookWords);
  }
  // Done on failure as well. The mark was pushed before the temporary buffer was allocated, so
  // popping it gives that buffer back.
  Mem_PopMark(request->mark);
}

}  // namespace

// ---------------------------------------------------------------------------
// Banks and headers
// ---------------------------------------------------------------------------

MotionBank* Anim_GetBodyBank() { return &sBody; }
MotionBank* Anim_GetBatBank() { return &sBat; }

// Only the low 16 bits of the index are used. The plain form gives null for a motion that is not
// resident, but the mirrored form still returns a record, zeroed in that case, so callers must
// also test canim.
AnimHeader* Anim_GetHeader(MotionBank* bank, i32 index, i32 mirrored) {
  if (!bank || !bank->headers) return nullptr;
  u32 i = static_cast<u32>(index) & 0xFFFF;
  if (i >= static_cast<u32>(bank->count)) return nullptr;
  return mirrored ? &bank->mirrored[i] : bank->headers[i];
}

// Finds the header by its address within the banks' record arrays, so a copy kept elsewhere gives
// 0. Body motion 5 gives 0x100005, and the mirrored record of bat motion 5 gives 0x210005.
u32 Anim_GetHeaderTag(const AnimHeader* header) {
  for (i32 kind = ANIM_BANK_BODY; kind <= ANIM_BANK_BAT; ++kind) {
    const MotionBank* b = BankOfKind(kind);
    if (!b->records || !header) continue;
    u32 bank = static_cast<u32>(kind + 1) << TAG_BANK_SHIFT;
    if (header >= b->records && header < b->records + b->count)
      return bank | static_cast<u32>(header - b->records);
    if (header >= b->mirrored && header < b->mirrored + b->count)
      return bank | TAG_MIRRORED | static_cast<u32>(header - b->mirrored);
  }
  return 0;
}

// The reverse of Anim_GetHeaderTag. It returns the record even when the motion is not resident, so
// canim has to be checked. Blocks of the dynamic buffer carry bare motion ids instead and do not
// go through here.
AnimHeader* Anim_GetHeaderFromTag(u32 tag) {
  u32 bank = tag >> TAG_BANK_SHIFT;
  if (bank < 1 || bank > 2) return nullptr;
  MotionBank* b = BankOfKind(static_cast<i32>(bank - 1));
  u32 index = tag & 0xFFFF;
  if (!b->records || index >= static_cast<u32>(b->count)) return nullptr;
  return (tag & TAG_MIRRORED) ? &b->mirrored[index] : &b->records[index];
}

// The copy starts out compressed. Were it to keep the decoded pointers, two headers would share
// one block while the block's tag led back to only one of them, and the other would be left
// dangling on eviction.
void AnimHeader_Copy(AnimHeader* to, const AnimHeader* from) {
  *to = *from;
  ResetHeaderDecode(to);
}

// The record array is allocated on the first call and reused afterwards. Motions that are not
// resident leave zeroed mirrored records, which Anim_MakeResident fills in later.
void MotionBank_BuildMirrored(MotionBank* bank, u32 flag) {
  if (!bank->mirrored) {
    u32 bytes = static_cast<u32>(bank->count) * static_cast<u32>(sizeof(AnimHeader));
    bank->mirrored = static_cast<AnimHeader*>(Mem_PoolAlloc(&sAnimData, "Mirrored Animation Headers", bytes, 0));
  }
  std::memset(bank->mirrored, 0, size_t{static_cast<u32>(bank->count)} * sizeof(AnimHeader));
  for (i32 i = 0; i < bank->count; ++i) {
    AnimHeader* h = bank->headers[i];
    if (!h) continue;
    h->flags |= flag;
    AnimHeader_Copy(&bank->mirrored[i], h);
    bank->mirrored[i].flags |= flag;
  }
}

// Relocates the caller's block and validates its motions against the codec, so the codec tables
// must be loaded first.
const char* Anim_CheckListFile(u8* block, u32 blockSize, i32 kind, i32* badId) {
  i32 unused;
  return CheckList(block, blockSize, kind, true, badId ? badId : &unused);
}

// Validates before touching the bank, so a refused file stops the program with the old contents in
// place. The block has to outlive the bank, which keeps a pointer to it.
void Anim_InstallBank(MotionBank* bank, i32 kind, u8* block, u32 blockSize) {
  i32 badId;
  const char* name = kind == ANIM_BANK_BAT ? BAT_LIST : BODY_LIST;
  if (const char* fault = CheckList(block, blockSize, kind, true, &badId)) BankFault(kind, badId, name, fault);
  // Also drops the block that step 3 or 6 parked here; it is set again below from the arguments.
  ClearBank(bank, kind);
  bank->count = BankCount(kind);
  bank->block = block;
  bank->blockSize = blockSize;
  u32 count = static_cast<u32>(bank->count);
  bank->records = static_cast<AnimHeader*>(
      Mem_PoolAlloc(&sAnimData, kind == ANIM_BANK_BAT ? "AnimBatHeaders" : "AnimBodyHeaders",
                    count * static_cast<u32>(sizeof(AnimHeader)), 0));
  // Kept apart from the records so that a null entry can mean not resident while the record itself
  // keeps a fixed address. Anim_GetHeaderTag relies on those addresses, and Anim_LoadMotion fills
  // the record in later.
  bank->headers = static_cast<AnimHeader**>(
      Mem_PoolAlloc(&sAnimData, "AnimHeader table", count * static_cast<u32>(sizeof(AnimHeader*)), 0));
  std::memset(bank->records, 0, size_t{count} * sizeof(AnimHeader));
  for (u32 id = 0; id < count; ++id) {
    u32 offset = ReadLE32(block + ANIM_LIST_OFS_HEADERS + 4 * id);
    bank->headers[id] = nullptr;
    if (offset == 0) {
      bank->onDemand += 1;
      continue;
    }
    u32 motion = ReadLE32(block + offset + ANIM_STORED_HEADER_CANIM);
    AnimCodec_InitHeader(&bank->records[id], block + motion);
    bank->headers[id] = &bank->records[id];
  }
  MotionBank_BuildMirrored(bank, bank->flag);
}

// ---------------------------------------------------------------------------
// Decoded channels
// ---------------------------------------------------------------------------

ResourceBuffer* Anim_GetResourceBuffer() { return sPermanent ? &sResourceBuffer : nullptr; }

// Adds a reference if the motion is already decoded; otherwise takes a block and decodes into it.
// A full buffer or a refused motion ends the program, so callers need no error path, and each call
// is to be matched by Anim_ReleaseDecoded.
void Anim_AcquireDecoded(AnimHeader* header) {
  if (!header || !header->canim) return;
  if (IsDecoded(header)) {
    ResourceBuffer_AddRef(header->decoded);
    return;
  }
  // The block needs a tag because Anim_OnDecodedEvicted has nothing else to find the header by;
  // hence only headers inside the banks can be decoded.
  u32 tag = Anim_GetHeaderTag(header);
  if (tag == 0) Fatal("animation: decode of a header outside the motion banks");
  // The slack belongs to the decoder's working room, and the same total is passed to
  // AnimCodec_Decode as its limit.
  u32 need = header->decodedSize + ANIMCODEC_DECODE_SLACK;
  void* block = sPermanent ? ResourceBuffer_Alloc(&sResourceBuffer, tag, need) : nullptr;
  char text[160];
  if (!block) {
    Str_Format(text, sizeof(text), "animation buffer full: motion %d needs %u bytes", static_cast<i32>(tag & 0xFFFF),
               need);
    Fatal(text);
  }
  int result = ANIMCODEC_OK;
  if (!AnimCodec_Decode(header->canim, header, static_cast<u8*>(block), need, sScratch, &result)) {
    Str_Format(text, sizeof(text), "animation bank %s: motion %d refused: %s",
               BankName(static_cast<i32>((tag >> TAG_BANK_SHIFT) - 1)), static_cast<i32>(tag & 0xFFFF),
               AnimCodec_ResultName(result));
    Fatal(text);
  }
}

// Gives up one reference without freeing or resetting anything. The header stays decoded, so a
// later acquire that finds the block still there costs only a reference.
void Anim_ReleaseDecoded(AnimHeader* header) {
  if (!header || !IsDecoded(header)) return;
  if (ResourceBuffer_GetRefCount(header->decoded) > 0) ResourceBuffer_Release(header->decoded);
}

// Called by the resource buffer with the tag given at allocation. The header is reset only if it
// still points to this very block; one that was reset or decoded elsewhere in the meantime keeps
// its state.
void Anim_OnDecodedEvicted(u32 tag, void* data) {
  AnimHeader* h = Anim_GetHeaderFromTag(tag);
  if (!h || !h->canim || h->decoded != data) return;
  ResetHeaderDecode(h);
}

// The mirrored records are walked in full, since ResetHeaderDecode passes over those without a
// motion. Frees no blocks.
void Anim_ResetBankDecodeState(MotionBank* bank) {
  if (!bank || !bank->headers) return;
  for (i32 i = 0; i < bank->count; ++i) {
    if (bank->headers[i]) ResetHeaderDecode(bank->headers[i]);
    ResetHeaderDecode(&bank->mirrored[i]);
  }
}

// Empties the buffer and then clears both banks outright, so that no header is left pointing into
// memory that will be handed out again.
void Anim_ResetResidency() {
  if (!sPermanent) return;
  ResourceBuffer_Evict(&sResourceBuffer, 0);
  ResourceBuffer_Reset(&sResourceBuffer);
  Anim_ResetBankDecodeState(&sBody);
  Anim_ResetBankDecodeState(&sBat);
}

// ---------------------------------------------------------------------------
// Skeletons
// ---------------------------------------------------------------------------

AnimHierarchy* Anim_GetHierarchy(i32 which) {
  return which >= 0 && which < ANIM_HIER_COUNT ? &sHierarchies[which] : nullptr;
}

AnimMatrixStack* Anim_GetMatrixStack() { return sMatrixStack; }

// Takes the first key of each channel as the bone's rest value. Animated channels are read after
// the static ones and win where both name a bone; bones without a channel keep what they had. A
// null or missing header changes nothing.
void Anim_ApplyRestPose(AnimHierarchy* hierarchy, AnimHeader* header) {
  if (!hierarchy || !header || !header->canim) return;
  Anim_AcquireDecoded(header);
  const AnimChannelList* rotations[2] = {header->staticRotationList, header->rotationList};
  for (const AnimChannelList* list : rotations) {
    if (!list) continue;
    const AnimChannel* c = AnimHeader_Channels(header, list);
    for (i32 i = 0; i < list->count; ++i) {
      if (c[i].boneId >= hierarchy->boneCount || c[i].keyCount < 1) continue;
      hierarchy->bones[c[i].boneId].restRotation = AnimHeader_RotationKeys(header, c[i])[0];
    }
  }
  const AnimChannelList* translations[2] = {header->staticTranslationList, header->translationList};
  for (const AnimChannelList* list : translations) {
    if (!list) continue;
    const AnimChannel* c = AnimHeader_Channels(header, list);
    for (i32 i = 0; i < list->count; ++i) {
      if (c[i].boneId >= hierarchy->boneCount || c[i].keyCount < 1) continue;
      hierarchy->bones[c[i].boneId].restTranslation = AnimHeader_TranslationKeys(header, c[i])[0];
    }
  }
  // Released only now, because the keys just read lie in the decoded block.
  Anim_ReleaseDecoded(header);
}

// Needs the AnimData pool and the hierarchies of Anim_InitPermanent, so it runs after it; calling
// that again clears the pointers set here.
void Anim_InitMatrixStack() {
  u32 bytes = static_cast<u32>(sizeof(AnimMatrixStack)) + ANIM_MATRIX_STACK_DEPTH;
  sMatrixStack = static_cast<AnimMatrixStack*>(Mem_PoolAlloc(&sAnimData, "Mstack_stack", bytes, 0));
  std::memset(static_cast<void*>(sMatrixStack), 0, bytes);
  Mat4_Identity(&sMatrixStack->current);
  // The parents bytes follow the structure in the same allocation, which is why
  // ANIM_MATRIX_STACK_DEPTH was added to its size.
  sMatrixStack->parents = reinterpret_cast<i8*>(sMatrixStack + 1);
  for (AnimHierarchy& h : sHierarchies) h.matrixStack = sMatrixStack;
}

// ---------------------------------------------------------------------------
// Permanent set-up
// ---------------------------------------------------------------------------

void Anim_InitPermanent() {
  void* data = Mem_Alloc("Animation Permanent AnimData", ANIM_DATA_SIZE, 0);
  Mem_InitPool(&sAnimData, "Animation Permanent AnimData", data, ANIM_DATA_SIZE, ANIM_DATA_GRANULE, 0);
  Mem_InitPool(&sAnimBuffersPool, "Animation Permanent AnimBuffers", sAnimBuffers, ANIM_BUFFERS_SIZE,
               ANIM_DATA_GRANULE, 0);
  void* region = Mem_PoolAlloc(&sAnimBuffersPool, "Animation Resource Buffer", ANIM_RESOURCE_BUFFER_SIZE, 0);
  ResourceBuffer_Init(&sResourceBuffer, region, ANIM_RESOURCE_BUFFER_SIZE, ANIM_RESOURCE_ALIGNMENT,
                      Anim_OnDecodedEvicted);
  sScratch = static_cast<u8*>(
      Mem_PoolAlloc(&sAnimBuffersPool, "Animation AnimCodec DecompGlobal Temp Buffer", ANIMCODEC_SCRATCH_SIZE, 0));
  ClearBank(&sBody, ANIM_BANK_BODY);
  ClearBank(&sBat, ANIM_BANK_BAT);
  for (i32 b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
    sCodebookCounts[b] = 0;
    sCodebookWords[b] = nullptr;
  }
  AnimCodec_ResetHuffmanTables();
  // The codec is given the arrays while all counts are still 0, so nothing from an earlier set-up
  // stays in use.
  AnimCodec_SetCodebooks(sCodebookCounts, sCodebookWords);
  sCodecState = 0;
  sCodebookBone = 0;
  sCodebookInFlight = false;
  sDataDir = sCadataDir = 0;
  sListBlock = nullptr;
  sListSize = 0;
  sListReadOk = false;
  InitHierarchies();
  // Set last: until now Anim_GetResourceBuffer returns null and Anim_ResetResidency does nothing.
  sPermanent = true;
  sSetUp = false;
}

// Does one piece of work per call and returns 0 until the tables are built, then 1. State 0 opens
// the directory, state 1 requests one codebook per call, and state 2 builds the Huffman tables.
// Finishing puts the state back to 0, so a further call would load everything again.
i32 Anim_LoadCodecTablesStep() {
  switch (sCodecState) {
    case 0:
      sCadataDir = SkyFS_OpenDir(CADATA_DIR, 1);
      if (!sCadataDir) Fatal("animation data: animdata\\cadata.dir cannot be opened");
      sCodebookBone = 0;
      sCodecState = 1;
      return 0;
    case 1: {
      // Returns instead of waiting, so the caller's loop keeps running while the read is under
      // way. The last codebook is waited for here too, before the state moves on.
      if (sCodebookInFlight) return 0;
      if (sCodebookBone < ANIMCODEC_BONE_COUNT) {
        char name[32];
        Str_Format(name, sizeof(name), "%s%0.2d%s", "bone_id_", sCodebookBone, ".gc");
        int mark = Mem_PushMark();
        u32 size = SkyFS_GetEntrySize(sCadataDir, name);
        bool queued = false;
        if (size != 0) {
          // Rounded up to whole granules: 5000 bytes become 6144. The request keeps the true size,
          // which the callback uses for checking and copying.
          u32 rounded = (size + CODEBOOK_READ_GRANULE - 1) / CODEBOOK_READ_GRANULE * CODEBOOK_READ_GRANULE;
          u8* buffer = static_cast<u8*>(Mem_AllocTop("CAnim data temp buffer", rounded, 0));
          // The request and the flag are set before queueing, so they are already right should the
          // callback run before the call returns.
          sCodebookRequest = {size, buffer, mark, sCodebookBone};
          sCodebookInFlight = true;
          queued = SkyFS_QueueEntryRead(sCadataDir, name, buffer, rounded, &sCodebookRequest, OnCodebookLoaded,
                                        SKYFS_QUEUE_NORMAL) != 0;
          if (!queued) sCodebookInFlight = false;
        }
        // With no read queued no callback will come, so the mark is popped here. A bone without a
        // file simply keeps an empty codebook.
        if (!queued) Mem_PopMark(mark);
        sCodebookBone += 1;
        return 0;
      }
      sCodecState = 2;
      return 0;
    }
    default: {
      // Reached only when no codebook read is outstanding, so the directory can be closed. It is
      // reopened with the same second argument as the list directory, which is also read by
      // SkyFS_ReadEntryPart.
      SkyFS_CloseDir(sCadataDir);
      sCadataDir = SkyFS_OpenDir(CADATA_DIR, 0);
      u32 size = sCadataDir ? SkyFS_GetEntrySize(sCadataDir, HISTOGRAM) : 0;
      if (size < 8 || size % 4 != 0) Fatal("animation data: animdata\\cadata.dir\\animcompress.th missing or malformed");
      u8* histogram = static_cast<u8*>(Mem_PoolAlloc(&sAnimData, "Timing Histogram", size, 0));
      if (!SkyFS_ReadEntryPart(sCadataDir, HISTOGRAM, histogram, 0, static_cast<i32>(size)))
        Fatal("animation data: animdata\\cadata.dir\\animcompress.th cannot be read");
      // The timing code's arrays belong to AnimData like the rest of the
      // tables.
      MemPool* previous = Mem_GetCurrentPool();
      Mem_SetCurrentPool(&sAnimData);
      int result = AnimCodec_BuildHuffmanTables(reinterpret_cast<const u32*>(histogram), static_cast<i32>(size / 4),
                                                ANIMCODEC_SCRATCH_SIZE, sScratch);
      // Restored before the result is looked at, so the change of pool ends whatever the outcome.
      Mem_SetCurrentPool(previous);
      if (result != ANIMCODEC_OK) {
        char text[160];
        Str_Format(text, sizeof(text), "animation data: animcompress.th refused: %s", AnimCodec_ResultName(result));
        Fatal(text);
      }
      SkyFS_CloseDir(sCadataDir);
      sCadataDir = 0;
      sCodecState = 0;
      return 1;
    }
  }
}

// Runs one step and returns the number of the next. Step 8 returns itself while the codec tables
// are loading, and 10 means done. The caller has to stop at 10, since that number yields 0, and 0
// would start over.
i32 Anim_LoadDataStep(i32 step) {
  switch (step) {
    case 0:
      sDataDir = SkyFS_OpenDir(ANIMDATA_DIR, 0);
      if (!sDataDir) Fatal("animation data: animdata\\animdata.dir cannot be opened");
      return 1;
    case 1:
      ReadListFile(BODY_LIST, "AnimBodyList");
      return 2;
    case 2:
      RequireListRead(BODY_LIST);
      return 3;
    case 3:
      CheckListStructure(&sBody, ANIM_BANK_BODY, BODY_LIST);
      return 4;
    case 4:
      ReadListFile(BAT_LIST, "AnimBatList");
      return 5;
    case 5:
      RequireListRead(BAT_LIST);
      return 6;
    case 6:
      CheckListStructure(&sBat, ANIM_BANK_BAT, BAT_LIST);
      return 7;
    case 7:
      // Falls through so that the first codec step runs in this same call; later calls enter at 8
      // and do not close the directory again.
      SkyFS_CloseDir(sDataDir);
      sDataDir = 0;
      [[fallthrough]];
    case 8:
      if (!Anim_LoadCodecTablesStep()) return 8;
      [[fallthrough]];
    case 9: {
      // The motions are validated against the codec's tables, so their
      // headers are made here rather than when the lists were read.
      u8* body = sBody.block;
      u32 bodySize = sBody.blockSize;
      u8* bat = sBat.block;
      u32 batSize = sBat.blockSize;
      Anim_InstallBank(&sBody, ANIM_BANK_BODY, body, bodySize);
      Anim_InstallBank(&sBat, ANIM_BANK_BAT, bat, batSize);
      // Motion 0 of each bank supplies the rest pose. This must follow the bank's installation,
      // which makes the header and its tag.
      Anim_ApplyRestPose(&sHierarchies[ANIM_HIER_BODY], Anim_GetHeader(&sBody, 0, 0));
      Anim_ApplyRestPose(&sHierarchies[ANIM_HIER_BAT], Anim_GetHeader(&sBat, 0, 0));
      // Has to come after the body's rest pose has been applied, as it copies from those bones.
      ShareBodyRestPose();
      sSetUp = true;
      return 10;
    }
    default:
      return 0;
  }
}

u32 Anim_GetDataBytesUsed() {
  if (!sPermanent) return 0;
  // The pool is used from both ends, so both parts are added: with start 0, bottom 300, top 900
  // and end 1000 the result is 400.
  return static_cast<u32>((sAnimData.bottom - sAnimData.start) + (sAnimData.end - sAnimData.top));
}

i32 Anim_IsSetUp() { return sSetUp ? 1 : 0; }

i32 Anim_GetCodebookWordCount(i32 bone) {
  return bone >= 0 && bone < ANIMCODEC_BONE_COUNT ? sCodebookCounts[bone] : 0;
}

// ---------------------------------------------------------------------------
// In-game phase and residency
// ---------------------------------------------------------------------------

void Anim_GameInitStep() {}

MemPool* Anim_GetInGamePool() { return sInGame ? &sInGamePool : nullptr; }
ResourceBuffer* Anim_GetDynamicBuffer() { return sInGame ? &sDynamicBuffer : nullptr; }

// Nests the pools: the Animation block is split into the in-game heap and a dynamic part that
// holds the motion file buffer. Both sizes plus the slack have to fit in ANIM_INGAME_POOL_SIZE.
void Anim_InitInGame(u32 heapSize, u32 bufferSize) {
  void* animation = Mem_Alloc("Animation", ANIM_INGAME_POOL_SIZE, 0);
  Mem_InitPool(&sAnimationPool, "Animation", animation, ANIM_INGAME_POOL_SIZE, ANIM_DATA_GRANULE, 0);
  void* heap = Mem_PoolAlloc(&sAnimationPool, "AnimationHeap", heapSize, 0);
  Mem_InitPool(&sInGamePool, "AnimationHeapInGame", heap, heapSize, ANIM_DATA_GRANULE, 0);
  void* dynamic = Mem_PoolAlloc(&sAnimationPool, "AnimationHeapDynamicLoading", bufferSize + ANIM_DYNAMIC_SLACK, 0);
  Mem_InitPool(&sDynamicPool, "AnimationHeapDynamicLoading", dynamic, bufferSize + ANIM_DYNAMIC_SLACK,
               ANIM_DATA_GRANULE, 0);
  void* buffer = Mem_PoolAlloc(&sDynamicPool, "DynamicLoadingResourceBuffer", bufferSize, 0);
  // Anim_UnloadMotion is the buffer's callback, so that a header is dropped together with the file
  // block it came from.
  ResourceBuffer_Init(&sDynamicBuffer, buffer, bufferSize, ANIM_RESOURCE_ALIGNMENT, Anim_UnloadMotion);
  sInGame = true;
  Anim_ResetResidency();
  Sys_Trace("anim: in-game phase opened (%u / %u bytes), residency reset", heapSize, bufferSize);
}

// The dynamic buffer is shut down before the residency reset because Anim_UnloadMotion frees
// decoded blocks, and those must still be in the resource buffer then. The reset also happens when
// no phase was open.
void Anim_ShutdownInGame() {
  if (sInGame) ResourceBuffer_Shutdown(&sDynamicBuffer);
  Anim_ResetResidency();
  if (sInGame) Mem_PoolReset(&sInGamePool);
  sInGame = false;
  Sys_Trace("anim: in-game phase closed, residency reset");
}

// Reads a file holding a single motion and checks it against the body limits. The block is
// relocated in place, and out is written only on success.
const char* Anim_ParseDynamicMotion(u8* block, u32 blockSize, AnimHeader* out) {
  if (!block || blockSize < ANIM_DYNAMIC_OFS_HEADER + 4 || !Reloc_FixupBlock(block, blockSize))
    return "not a relocatable block";
  u32 headerOffset = ReadLE32(block + ANIM_DYNAMIC_OFS_HEADER);
  u32 motion;
  if (const char* fault = CheckMotion(block, blockSize, headerOffset, ANIM_BODY_LIMITS, true, &motion)) return fault;
  AnimCodec_InitHeader(out, block + motion);
  return nullptr;
}

// Reads a body motion's file and fills its existing record. Any failure ends the program, so the
// result is not null. The id indexes the record array directly and must lie below the bank's
// count, as Anim_MakeResident ensures.
AnimHeader* Anim_LoadMotion(i32 motionId) {
  char name[48];
  char text[200];
  Str_Format(name, sizeof(name), "%s.bin", Motion_GetName(motionId));
  if (!sInGame) {
    Str_Format(text, sizeof(text), "animation: motion %d loaded outside an in-game phase", motionId);
    Fatal(text);
  }
  ResourceManager* resources = Main_GetResources();
  int dir = Resource_OpenAnimLoadDir(resources);
  if (!dir) Fatal("animation data: animdata\\animload.dir cannot be opened");
  u32 size = SkyFS_GetEntrySize(dir, name);
  if (size == 0) {
    Str_Format(text, sizeof(text), "animation bank body: motion %d: %s missing from %s", motionId, name, ANIMLOAD_DIR);
    Fatal(text);
  }
  // Tagged 0 until the header is complete. Should the callback see it like that, Anim_UnloadMotion
  // compares ownerBlock and leaves motion 0 alone.
  void* block = ResourceBuffer_Alloc(&sDynamicBuffer, 0, size);
  if (!block) {
    Str_Format(text, sizeof(text), "animation buffer full: motion %d needs %u bytes", motionId, size);
    Fatal(text);
  }
  if (!SkyFS_ReadEntryPart(dir, name, block, 0, static_cast<i32>(size))) {
    Str_Format(text, sizeof(text), "animation data: %s\\%s cannot be read", ANIMLOAD_DIR, name);
    Fatal(text);
  }
  Resource_CloseAnimLoadDir(resources);
  AnimHeader* header = &sBody.records[motionId];
  if (const char* fault = Anim_ParseDynamicMotion(static_cast<u8*>(block), size, header)) {
    Str_Format(text, sizeof(text), "animation bank body: motion %d refused (%s): %s", motionId, name, fault);
    Fatal(text);
  }
  // A non-null ownerBlock is what tells a motion loaded on demand from one in the list file; the
  // reference counting below depends on it.
  header->ownerBlock = block;
  ResourceBuffer_SetTag(block, static_cast<u32>(motionId));
  sBody.headers[motionId] = header;
  return header;
}

void Anim_MakeResident(i32 motionId) {
  // Keeps the low 16 bits except bit 12, so 0x1005 and 5 mean the same motion. The result cannot
  // be negative, which leaves only the upper bound to test.
  i32 id = motionId & 0xEFFF;
  if (!sBody.headers || id >= sBody.count) return;
  if (AnimHeader* h = sBody.headers[id]) {
    // Motions of the list file have no block of their own and stay for good, so there is nothing
    // to count.
    if (h->ownerBlock) ResourceBuffer_AddRef(h->ownerBlock);
    return;
  }
  AnimHeader* h = Anim_LoadMotion(id);
  h->flags |= ANIM_FLAG_BODY_BANK;
  // The mirrored record was zeroed while the motion was absent, so it is copied anew after each
  // load.
  AnimHeader_Copy(&sBody.mirrored[id], h);
  sBody.mirrored[id].flags |= ANIM_FLAG_BODY_BANK;
}

void Anim_ReleaseResident(i32 motionId) {
  i32 id = motionId & 0xEFFF;
  if (!sBody.headers || id >= sBody.count || !sInGame) return;
  AnimHeader* h = sBody.headers[id];
  if (!h || !h->ownerBlock) return;
  // Held in a local because Anim_UnloadMotion zeroes the header, and the block is still needed
  // after the release.
  void* block = h->ownerBlock;
  ResourceBuffer_Release(block);
  if (ResourceBuffer_GetRefCount(block) == 0) ResourceBuffer_Free(&sDynamicBuffer, block);
}

// Callback of the dynamic buffer, where the tag is the bare motion id. The ownerBlock test ignores
// blocks that never became this motion's. Both the plain and the mirrored record are cleared,
// since both were made from the block that is going away.
void Anim_UnloadMotion(u32 tag, void* data) {
  if (!sBody.headers || tag >= static_cast<u32>(sBody.count)) return;
  AnimHeader* h = sBody.headers[tag];
  if (!h || h->ownerBlock != data) return;
  AnimHeader* records[2] = {h, &sBody.mirrored[tag]};
  for (AnimHeader* r : records) {
    if (IsDecoded(r)) {
      // Copied out first, as resetting the header would clear r->decoded. All references are then
      // dropped, whoever holds them, because the packed source is about to vanish.
      void* decoded = r->decoded;
      while (ResourceBuffer_GetRefCount(decoded) > 0) ResourceBuffer_Release(decoded);
      ResourceBuffer_Free(&sResourceBuffer, decoded);
    }
    std::memset(static_cast<void*>(r), 0, sizeof(AnimHeader));
  }
  // Marks the motion as not resident, so the next Anim_MakeResident loads it again.
  sBody.headers[tag] = nullptr;
}

// ---------------------------------------------------------------------------
// Game preload
// ---------------------------------------------------------------------------

void Anim_PreloadMotionList(AnimPreloadRecord* record, const u16* ids, i32 count) {
  record->count = 0;
  record->bytes = 0;
  for (i32 i = 0; i < count; ++i) {
    AnimHeader* h = Anim_GetHeader(&sBody, ids[i], 0);
    if (!h || !h->canim) {
      // Every preload id is a motion of the list file; stopping keeps the
      // unload's walk over the first `count` ids right.
      Sys_Trace("anim: preload stops at motion %d, not resident", ids[i]);
      return;
    }
    // Added in 64 bits so the sum cannot wrap. The total has to stay below the budget: if that
    // were 1000 with 900 used, a motion of 99 would be taken and one of 100 would end the preload,
    // even if smaller ones follow.
    if (static_cast<u64>(static_cast<u32>(record->bytes)) + h->decodedSize >= ANIM_PRELOAD_BUDGET) return;
    Anim_AcquireDecoded(h);
    record->bytes += static_cast<i32>(h->decodedSize);
    // Counts the leading ids that were acquired; Anim_UnloadMotionList walks exactly these, so it
    // must be given the same list in the same order.
    record->count += 1;
  }
}

void Anim_UnloadMotionList(AnimPreloadRecord* record, const u16* ids) {
  for (i32 i = 0; i < record->count; ++i) {
    AnimHeader* h = Anim_GetHeader(&sBody, ids[i], 0);
    // Blocks that still have references are left in the buffer for their users.
    if (h && IsDecoded(h) && ResourceBuffer_GetRefCount(h->decoded) == 0)
      ResourceBuffer_Free(&sResourceBuffer, h->decoded);
  }
  record->count = 0;
}

void Anim_PreloadGameMotions(AnimPreloadRecord* record) {
  i32 count = 0;
  const u16* ids = Anim_GetPreloadIds(&count);
  Anim_PreloadMotionList(record, ids, count);
}

void Anim_UnloadGameMotions(AnimPreloadRecord* record) {
  i32 count = 0;
  const u16* ids = Anim_GetPreloadIds(&count);
  // Keeps a record with too large a count from walking past the end of the id table.
  if (record->count > count) record->count = count;
  Anim_UnloadMotionList(record, ids);
}
