/*
 * Moves bytes between callers and either a memory block or an open file through one stream record,
 * and layers little-endian values and length-prefixed chunks on top. Typed reads and writes funnel
 * into Kit_StreamRead and Kit_StreamWrite, which advance the record's position. File streams reach
 * their data through a function table, so one must be installed before Kit_StreamOpenFile can
 * succeed. A chunk reader enters a chunk, consumes its body and then leaves it, while a nested
 * body is built in its own memory stream and wrapped by Kit_WriteChunk.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit/kit_local.h"

namespace {

// The installed file interface: set by the disc file system at start-up.
const KitFileInterface* sFiles = nullptr;

// Any mode not starting with 'w', null included, opens for reading; both forms are binary, so byte
// counts and offsets stay exact.
void* HostOpen(const char* path, const char* mode) { return std::fopen(path, mode && *mode == 'w' ? "wb" : "rb"); }
int HostClose(void* f) { return std::fclose(static_cast<std::FILE*>(f)); }
// An item size of 1 makes fread's item count a byte count.
u32 HostRead(void* f, void* dst, u32 n) { return static_cast<u32>(std::fread(dst, 1, n, static_cast<std::FILE*>(f))); }
int HostSeek(void* f, i32 offset, int whence) {
  int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  return std::fseek(static_cast<std::FILE*>(f), offset, w) == 0 ? 0 : -1;
}
i32 HostTell(void* f) { return static_cast<i32>(std::ftell(static_cast<std::FILE*>(f))); }
// Measures by seeking to the end, then restores the old position so a caller part-way through the
// file is not disturbed. Sizes that do not fit an i32 are reported as unknown.
i32 HostSize(void* f) {
  std::FILE* file = static_cast<std::FILE*>(f);
  long here = std::ftell(file);
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return size > 0x7FFFFFFF ? -1 : static_cast<i32>(size);
}
const KitFileInterface kHostFiles = {HostOpen, HostClose, HostRead, HostSeek, HostTell, HostSize};

// Makes room for extra bytes at the current position by doubling the capacity. With capacity 256
// and position 250, 10 more bytes need 260, so the block becomes 512.
int Grow(KitStream* s, u32 extra) {
  // The sum is taken in 64 bits so it cannot wrap. The cap below also keeps the doubling loop
  // finite, since it stops at 0x80000000 at the latest, which a u32 still holds.
  u64 need = static_cast<u64>(s->position) + extra;
  if (need > 0x7FFFFFFFu) return 0;
  if (need <= s->capacity) return 1;
  u32 cap = s->capacity ? s->capacity : 256;
  while (cap < need) cap *= 2;
  // The result goes to a local first: when realloc fails, the old block is still valid and still
  // belongs to the stream.
  u8* m = static_cast<u8*>(std::realloc(s->memory, cap));
  if (!m) return 0;
  s->memory = m;
  s->capacity = cap;
  return 1;
}

}  // namespace

void Kit_FileSetInterface(const KitFileInterface* files) { sFiles = files; }
const KitFileInterface* Kit_FileGetInterface() { return sFiles; }
const KitFileInterface* Kit_FileHostInterface() { return &kHostFiles; }

void Kit_StreamInitMemory(KitStream* stream, const void* data, u32 size) {
  *stream = KitStream{};
  stream->type = KIT_STREAM_MEMORY;
  stream->access = KIT_STREAM_READ;
  // The const is cast away just to share the field with write streams; the access value set above
  // makes Kit_StreamWrite refuse this stream.
  stream->memory = static_cast<u8*>(const_cast<void*>(data));
  stream->size = data ? size : 0;
}

KitStream* Kit_StreamOpenMemory(const void* data, u32 size) {
  KitStream* s = new KitStream;
  Kit_StreamInitMemory(s, data, size);
  // Set after the init call, which resets the whole record and would clear it.
  s->allocated = 1;
  return s;
}

KitStream* Kit_StreamOpenMemoryWrite() {
  KitStream* s = new KitStream{};
  s->type = KIT_STREAM_MEMORY;
  s->access = KIT_STREAM_WRITE;
  s->allocated = 1;
  return s;
}

void Kit_StreamInitFile(KitStream* stream, const KitFileInterface* files, void* file, u32 start, u32 length,
                        int ownsFile) {
  *stream = KitStream{};
  stream->type = KIT_STREAM_FILE;
  stream->access = KIT_STREAM_READ;
  stream->files = files;
  stream->file = file;
  stream->fileStart = start;
  stream->size = length;
  stream->ownsFile = ownsFile;
  // Reads happen at the file's own current position, so it must start in step with position 0 of
  // the stream. Nothing else may move the handle between reads.
  if (files && file) files->seek(file, static_cast<i32>(start), 0);
}

KitStream* Kit_StreamOpenFile(const char* path) {
  if (!sFiles || !path) return nullptr;
  void* f = sFiles->open(path, "r");
  if (!f) return nullptr;
  i32 size = sFiles->size ? sFiles->size(f) : -1;
  // An unknown size becomes 0: the stream still opens, but any read of one or more bytes comes
  // short.
  if (size < 0) size = 0;
  KitStream* s = new KitStream;
  Kit_StreamInitFile(s, sFiles, f, 0, static_cast<u32>(size), 1);
  s->allocated = 1;
  return s;
}

void Kit_StreamClose(KitStream* stream) {
  if (!stream) return;
  if (stream->type == KIT_STREAM_FILE && stream->ownsFile && stream->files && stream->file)
    stream->files->close(stream->file);
  // Written memory came from realloc in Grow and is freed here; memory under a read stream belongs
  // to the caller.
  if (stream->type == KIT_STREAM_MEMORY && stream->access == KIT_STREAM_WRITE) std::free(stream->memory);
  // Clearing the record makes a second close of one set up in place harmless.
  stream->type = KIT_STREAM_NONE;
  stream->memory = nullptr;
  stream->file = nullptr;
  if (stream->allocated) delete stream;
}

const u8* Kit_StreamGetMemory(const KitStream* stream, u32* size) {
  if (size) *size = stream->size;
  return stream->memory;
}

u32 Kit_StreamRead(KitStream* stream, void* dst, u32 bytes) {
  if (!stream || stream->access != KIT_STREAM_READ) return 0;
  // Position never exceeds size on a read stream, so this cannot wrap. With size 12 and position
  // 10, a request for 4 bytes yields 2 and sets failed.
  u32 left = stream->size - stream->position;
  u32 n = bytes < left ? bytes : left;
  if (n > 0) {
    if (stream->type == KIT_STREAM_MEMORY) {
      std::memcpy(dst, stream->memory + stream->position, n);
    } else if (stream->type == KIT_STREAM_FILE) {
      n = stream->files->read(stream->file, dst, n);
    } else {
      n = 0;
    }
  }
  stream->position += n;
  // Failed is sticky: no later success clears it, so a caller can check once after a run of reads.
  if (n < bytes) stream->failed = 1;
  return n;
}

int Kit_StreamReadU32(KitStream* stream, u32* out) {
  u8 b[4];
  if (Kit_StreamRead(stream, b, 4) != 4) return 0;
  *out = ReadLE32(b);
  return 1;
}
int Kit_StreamReadI32(KitStream* stream, i32* out) {
  u32 v;
  if (!Kit_StreamReadU32(stream, &v)) return 0;
  *out = static_cast<i32>(v);
  return 1;
}
int Kit_StreamReadU16(KitStream* stream, u16* out) {
  u8 b[2];
  if (Kit_StreamRead(stream, b, 2) != 2) return 0;
  *out = ReadLE16(b);
  return 1;
}
int Kit_StreamReadF32(KitStream* stream, f32* out) {
  u8 b[4];
  if (Kit_StreamRead(stream, b, 4) != 4) return 0;
  *out = ReadLEF32(b);
  return 1;
}
// Stops at the first short value; the elements before it are already stored.
int Kit_StreamReadF32s(KitStream* stream, f32* out, u32 count) {
  for (u32 i = 0; i < count; ++i)
    if (!Kit_StreamReadF32(stream, &out[i])) return 0;
  return 1;
}

int Kit_StreamWrite(KitStream* stream, const void* src, u32 bytes) {
  // A stream of the wrong kind is refused without setting failed.
  if (!stream || stream->access != KIT_STREAM_WRITE || stream->type != KIT_STREAM_MEMORY) return 0;
  // Room is secured before anything changes, so a failed write leaves position, size and contents
  // as they were.
  if (!Grow(stream, bytes)) {
    stream->failed = 1;
    return 0;
  }
  if (bytes) std::memcpy(stream->memory + stream->position, src, bytes);
  stream->position += bytes;
  if (stream->position > stream->size) stream->size = stream->position;
  return 1;
}
int Kit_StreamWriteU32(KitStream* stream, u32 value) {
  u8 b[4];
  WriteLE32(b, value);
  return Kit_StreamWrite(stream, b, 4);
}
int Kit_StreamWriteU16(KitStream* stream, u16 value) {
  u8 b[2];
  WriteLE16(b, value);
  return Kit_StreamWrite(stream, b, 2);
}
int Kit_StreamWriteF32(KitStream* stream, f32 value) {
  u8 b[4];
  WriteLEF32(b, value);
  return Kit_StreamWrite(stream, b, 4);
}
int Kit_StreamWriteF32s(KitStream* stream, const f32* values, u32 count) {
  for (u32 i = 0; i < count; ++i)
    if (!Kit_StreamWriteF32(stream, values[i])) return 0;
  return 1;
}

int Kit_StreamSkip(KitStream* stream, u32 bytes) {
  if (!stream || stream->access != KIT_STREAM_READ) return 0;
  if (bytes > stream->size - stream->position) {
    stream->position = stream->size;
    stream->failed = 1;
    return 0;
  }
  stream->position += bytes;
  // Memory reads index by position, but a file has its own, which must be moved to match. The
  // target is absolute, hence the added fileStart.
  if (stream->type == KIT_STREAM_FILE && bytes)
    stream->files->seek(stream->file, static_cast<i32>(stream->fileStart + stream->position), 0);
  return 1;
}

u32 Kit_StreamTell(const KitStream* stream) { return stream->position; }
u32 Kit_StreamRemaining(const KitStream* stream) {
  return stream->access == KIT_STREAM_READ ? stream->size - stream->position : 0;
}

int Kit_StreamReadChunkHeader(KitStream* stream, KitChunkHeader* out) {
  u8 b[KIT_CHUNK_HEADER_SIZE];
  if (Kit_StreamRead(stream, b, KIT_CHUNK_HEADER_SIZE) != KIT_CHUNK_HEADER_SIZE) return 0;
  out->type = ReadLE32(b);
  out->length = ReadLE32(b + 4);
  out->version = ReadLE32(b + 8);
  out->build = ReadLE32(b + 12);
  // The header is consumed and out is filled even when the length check fails.
  return out->length <= Kit_StreamRemaining(stream);
}

// Walks sibling chunks without looking inside their bodies. A body length of 0x20 in a chunk at 0
// puts the next header at 0x30. Running out of chunks sets failed, because the last header read
// comes short.
int Kit_StreamFindChunk(KitStream* stream, u32 type, u32* length, u32* version) {
  KitChunkHeader h;
  while (Kit_StreamReadChunkHeader(stream, &h)) {
    if (h.type == type) {
      if (length) *length = h.length;
      if (version) *version = h.version;
      return 1;
    }
    if (!Kit_StreamSkip(stream, h.length)) return 0;
  }
  return 0;
}

int Kit_StreamWriteChunkHeader(KitStream* stream, u32 type, u32 length) {
  u8 b[KIT_CHUNK_HEADER_SIZE];
  WriteLE32(b, type);
  WriteLE32(b + 4, length);
  WriteLE32(b + 8, KIT_STREAM_VERSION);
  WriteLE32(b + 12, KIT_STREAM_BUILD);
  return Kit_StreamWrite(stream, b, KIT_CHUNK_HEADER_SIZE);
}

// The end argument is the parent's limit as a stream position. On success the stream stands at the
// first body byte.
int Kit_EnterChunk(KitStream* stream, u32 end, u32 type, u32* length, const char* what) {
  KitChunkHeader h;
  u32 here = Kit_StreamTell(stream);
  // Testing here against end first keeps the subtraction from wrapping.
  if (here > end || end - here < KIT_CHUNK_HEADER_SIZE || !Kit_StreamReadChunkHeader(stream, &h)) {
    Kit_Complain("%s: chunk header missing or cut short", what);
    return 0;
  }
  if (h.type != type) {
    Kit_Complain("%s: chunk 0x%X found where 0x%X belongs", what, h.type, type);
    return 0;
  }
  if (h.version != KIT_STREAM_VERSION) {
    Kit_Complain("%s: chunk version 0x%X is not 0x%X", what, h.version, KIT_STREAM_VERSION);
    return 0;
  }
  // Kit_StreamReadChunkHeader checked the length against the whole stream; this is the tighter
  // check against the parent. With end 100 and a header at 80, the body may hold at most 4 bytes.
  if (h.length > end - Kit_StreamTell(stream)) {
    Kit_Complain("%s: chunk of %u bytes does not fit its parent", what, h.length);
    return 0;
  }
  *length = h.length;
  return 1;
}

// Skips whatever the reader left unread, so the next sibling header lines up even after a body
// longer than expected.
int Kit_LeaveChunk(KitStream* stream, u32 end, const char* what) {
  u32 here = Kit_StreamTell(stream);
  if (here > end) {
    Kit_Complain("%s: read past the chunk's end", what);
    return 0;
  }
  if (here < end && !Kit_StreamSkip(stream, end - here)) {
    Kit_Complain("%s: chunk cut short", what);
    return 0;
  }
  return 1;
}

int Kit_ReadString(KitStream* stream, u32 end, char* out, u32 outSize, const char* what) {
  u32 length;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRING, &length, what)) return 0;
  u32 strEnd = Kit_ChunkEnd(stream, length);
  u32 n = 0;
  int terminated = 0;
  while (Kit_StreamTell(stream) < strEnd) {
    u8 c;
    if (Kit_StreamRead(stream, &c, 1) != 1) return 0;
    // Bytes after the terminator are padding, still read so that the stream ends up at the chunk's
    // end.
    if (terminated) continue;
    if (c == 0) {
      terminated = 1;
      continue;
    }
    // One place is kept for the terminator: an outSize of 8 takes 7 characters.
    if (n + 1 >= outSize) {
      Kit_Complain("%s: name longer than %u characters", what, outSize - 1);
      return 0;
    }
    out[n++] = static_cast<char>(c);
  }
  out[n] = 0;
  if (!terminated) {
    Kit_Complain("%s: name without terminator", what);
    return 0;
  }
  return 1;
}

int Kit_WriteString(KitStream* stream, const char* text) {
  u32 n = static_cast<u32>(std::strlen(text)) + 1;
  // Rounds text plus terminator up to a multiple of 4: "abc" takes 4 bytes, "abcd" takes 8.
  u32 padded = (n + 3) & ~3u;
  static const u8 kZero[4] = {0, 0, 0, 0};
  // The zeros supply both terminator and padding, between 1 and 4 bytes, so kZero is always long
  // enough.
  return Kit_StreamWriteChunkHeader(stream, KIT_CHUNK_STRING, padded) && Kit_StreamWrite(stream, text, n - 1) &&
         Kit_StreamWrite(stream, kZero, padded - (n - 1));
}

// The body must be complete beforehand, since its length goes into the header ahead of it. It is
// copied and stays the caller's to close.
int Kit_WriteChunk(KitStream* stream, u32 type, const KitStream* body) {
  u32 size;
  const u8* data = Kit_StreamGetMemory(body, &size);
  // A body that lost a write is rejected before any byte reaches the outer stream.
  if (body->failed) return 0;
  return Kit_StreamWriteChunkHeader(stream, type, size) && (size == 0 || Kit_StreamWrite(stream, data, size));
}
