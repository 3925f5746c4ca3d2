// Scene-layer streams: memory and file streams, little-endian values, and
// the chunk framing all of the layer's files share (docs/formats/chunks.md).
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// File interface: the layer opens no file by itself; the disc file system
// installs a table of functions through which every file stream reads.
// ---------------------------------------------------------------------------

struct KitFileInterface {
  void* (*open)(const char* path, const char* mode);  // null when absent
  int (*close)(void* file);
  u32 (*read)(void* file, void* dst, u32 bytes);      // at the current position; -> bytes read
  int (*seek)(void* file, i32 offset, int whence);    // 0 start, 1 current, 2 end; -> 0 ok
  i32 (*tell)(void* file);
  i32 (*size)(void* file);                            // bytes, -1 when unknown
};

// The installed interface (null: no file can be opened).
void Kit_FileSetInterface(const KitFileInterface* files);
const KitFileInterface* Kit_FileGetInterface();
// An interface over the host's files (for tools and tests, never the game).
const KitFileInterface* Kit_FileHostInterface();

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

inline constexpr i32 KIT_STREAM_NONE = 0;
inline constexpr i32 KIT_STREAM_FILE = 1;
inline constexpr i32 KIT_STREAM_MEMORY = 2;
inline constexpr i32 KIT_STREAM_READ = 1;
inline constexpr i32 KIT_STREAM_WRITE = 2;

// A stream record. It may be set up in place (Kit_StreamInit*) and then
// needs no close unless it owns a file; streams from Kit_StreamOpen* are
// allocated and freed by Kit_StreamClose.
struct KitStream {
  i32 type;
  i32 access;
  u32 position;  // bytes from the stream's start
  u32 size;      // bytes readable (read) or written (write)
  // Memory streams.
  u8* memory;
  u32 capacity;  // write streams: allocated bytes
  // File streams.
  const KitFileInterface* files;
  void* file;
  u32 fileStart;  // where the stream's byte 0 lies in the file
  i32 ownsFile;
  i32 allocated;  // the record itself came from Kit_StreamOpen*
  i32 failed;     // a read or write came short
};

// Read access over size bytes at data (not copied; must outlive the stream).
void Kit_StreamInitMemory(KitStream* stream, const void* data, u32 size);
KitStream* Kit_StreamOpenMemory(const void* data, u32 size);
// A growing memory stream for writing.
KitStream* Kit_StreamOpenMemoryWrite();
// Read access over length bytes of an open file from byte start.
void Kit_StreamInitFile(KitStream* stream, const KitFileInterface* files, void* file, u32 start, u32 length,
                        int ownsFile);
// Opens a file through the installed interface for reading. Null when none
// is installed or the file is absent.
KitStream* Kit_StreamOpenFile(const char* path);
// Closes an owned file, frees written memory and an allocated record.
void Kit_StreamClose(KitStream* stream);
// Written bytes of a memory write stream (valid until the next write or close).
const u8* Kit_StreamGetMemory(const KitStream* stream, u32* size);

// -> bytes read (short at the end, which also sets failed).
u32 Kit_StreamRead(KitStream* stream, void* dst, u32 bytes);
// -> 1 when every byte came.
int Kit_StreamReadU32(KitStream* stream, u32* out);
int Kit_StreamReadI32(KitStream* stream, i32* out);
int Kit_StreamReadU16(KitStream* stream, u16* out);
int Kit_StreamReadF32(KitStream* stream, f32* out);
int Kit_StreamReadF32s(KitStream* stream, f32* out, u32 count);
// -> 1 when written.
int Kit_StreamWrite(KitStream* stream, const void* src, u32 bytes);
int Kit_StreamWriteU32(KitStream* stream, u32 value);
int Kit_StreamWriteU16(KitStream* stream, u16 value);
int Kit_StreamWriteF32(KitStream* stream, f32 value);
int Kit_StreamWriteF32s(KitStream* stream, const f32* values, u32 count);
// -> 1 when the bytes were there to skip.
int Kit_StreamSkip(KitStream* stream, u32 bytes);
u32 Kit_StreamTell(const KitStream* stream);
u32 Kit_StreamRemaining(const KitStream* stream);

// ---------------------------------------------------------------------------
// Chunks: a 16-byte header {type, length of the body, version, build}
// followed by the body. Every chunk the layer writes carries version
// 0x36003 and build 0xFFFF.
// ---------------------------------------------------------------------------

inline constexpr u32 KIT_CHUNK_HEADER_SIZE = 16;
inline constexpr u32 KIT_STREAM_VERSION = 0x36003;
inline constexpr u32 KIT_STREAM_BUILD = 0xFFFF;

// Chunk types. 0x0B, 0x10, 0x16 and 0x1B are the types the game's readers
// look for; the others are this layer's own.
inline constexpr u32 KIT_CHUNK_STRUCT = 0x01;
inline constexpr u32 KIT_CHUNK_WORLD = 0x0B;
inline constexpr u32 KIT_CHUNK_CLUMP = 0x10;
inline constexpr u32 KIT_CHUNK_TEXDICT = 0x16;
inline constexpr u32 KIT_CHUNK_ANIMATION = 0x1B;
inline constexpr u32 KIT_CHUNK_STRING = 0x80;
inline constexpr u32 KIT_CHUNK_EXTENSION = 0x81;
inline constexpr u32 KIT_CHUNK_FRAME_LIST = 0x82;
inline constexpr u32 KIT_CHUNK_GEOMETRY_LIST = 0x83;
inline constexpr u32 KIT_CHUNK_GEOMETRY = 0x84;
inline constexpr u32 KIT_CHUNK_MATERIAL_LIST = 0x85;
inline constexpr u32 KIT_CHUNK_MATERIAL = 0x86;
inline constexpr u32 KIT_CHUNK_TEXTURE_REF = 0x87;
inline constexpr u32 KIT_CHUNK_ATOMIC = 0x88;
inline constexpr u32 KIT_CHUNK_NATIVE_TEXTURE = 0x89;

struct KitChunkHeader {
  u32 type;
  u32 length;
  u32 version;
  u32 build;
};

// Reads a header; 0 when short, or when the length runs past the stream.
int Kit_StreamReadChunkHeader(KitStream* stream, KitChunkHeader* out);
// Skips chunks until one of the type; its header is consumed. -> 1 with
// the body's length and the version (either may be null), 0 when the
// stream ends first or a chunk does not fit.
int Kit_StreamFindChunk(KitStream* stream, u32 type, u32* length, u32* version);
int Kit_StreamWriteChunkHeader(KitStream* stream, u32 type, u32 length);
