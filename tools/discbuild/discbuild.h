// Writers of the disc formats the game reads: the ISO 9660 disc image and
// the ".dir" archive. They work in memory so the tests can build tiny
// fixtures with them; the command-line builder (mkdisc) writes the sample
// disc with the same code.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr u32 DISCBUILD_SECTOR = 2048;

// ---------------------------------------------------------------------------
// ISO 9660 image
// ---------------------------------------------------------------------------

// One file of the image. The path is relative to the image root, with '\'
// or '/' between folders ("IOP\LIBSD.IRX"); names are written upper-cased
// with the version ";1". Folders are made from the paths.
struct DiscFile {
  std::string path;
  std::vector<u8> data;
};

// Writes a complete image: 16 empty system sectors, the primary volume
// descriptor at sector 16, the set terminator at 17, both path tables, the
// directories (a directory larger than one sector continues in the next;
// no record crosses a sector boundary) and the files, each starting on its
// own sector. Returns false with a message in *error when a name cannot be
// written (empty, more than 30 characters for a file or 31 for a folder, a
// character outside A-Z 0-9 _ - .) or a path names a file and a folder.
bool DiscBuild_WriteIso(const std::vector<DiscFile>& files, const char* volumeId,
                        std::vector<u8>* image, std::string* error);

// ---------------------------------------------------------------------------
// ".dir" archive
// ---------------------------------------------------------------------------

// One entry of an archive: its name (at most 24 characters, written
// NUL-padded, without terminator when exactly 24) and its bytes. A nested
// archive is an entry whose bytes are another archive.
struct DirArchiveEntry {
  std::string name;
  std::vector<u8> data;
};

// Archive layout: a 32-byte header {"DIRF", word 1, word 2, entry count,
// 16 bytes}, the 32-byte entry table {start sector, size, name[24]} in the
// order given, then each entry's data from a whole sector, padded with
// zeros to the next sector; the archive ends on a sector boundary.
inline constexpr u32 DIRARCHIVE_HEADER_SIZE = 32;
inline constexpr u32 DIRARCHIVE_ENTRY_SIZE = 32;
inline constexpr u32 DIRARCHIVE_NAME_SIZE = 24;

struct DirArchiveOptions {
  u32 headerWord1 = 0;
  u32 headerWord2 = 0;
};

// Returns false with a message when a name is empty or longer than 24.
bool DiscBuild_WriteDirArchive(const std::vector<DirArchiveEntry>& entries,
                               const DirArchiveOptions& options, std::vector<u8>* archive,
                               std::string* error);
// Convenience for tests: the archive, or a halt-free empty vector on error.
std::vector<u8> DiscBuild_MakeDirArchive(const std::vector<DirArchiveEntry>& entries);

// Writes a built file on the host whole or not at all (a temporary renamed
// into place). -> false when it could not be written.
bool DiscBuild_WriteHostFile(const std::string& path, const std::vector<u8>& bytes);

// Helpers for building entries from text.
std::vector<u8> DiscBuild_Bytes(const std::string& text);
