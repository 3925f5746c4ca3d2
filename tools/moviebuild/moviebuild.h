// Our movie compiler (docs/formats/moviesrc.md): movie files of the screen
// sets from readable sources, the listing of a movie file, and the program's
// symbol table from data/movies/symbols.txt. Everything works in memory and
// gives the same bytes for the same sources, so tests build their fixtures
// with the same code the sample disc is built with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// Reads a source file by path: false when it cannot be read.
using MovieSourceReader = std::function<bool(const std::string& path, std::string* text)>;
// A reader of host files.
MovieSourceReader MovieBuild_HostReader();

struct MovieBuildOutput {
  std::string screenSet;   // the movie chunk's name
  std::vector<u8> data;    // "mvdata.bin"
  std::vector<u8> txd;     // "SET.txd"
};

// Compiles the source file at path (includes read through reader). false
// with "FILE:LINE: what" in *error when the source is wrong or breaks a
// runtime limit. pictures: texture recipes (texrecipe.md) a builder drew,
// whose textures join the movie's pictures at the dictionary's end.
bool MovieBuild_Compile(const std::string& path, const MovieSourceReader& reader, MovieBuildOutput* out,
                        std::string* error, const std::string& pictures = {});
// The same from a text (its includes read through reader, relative to the
// folder of path).
bool MovieBuild_CompileText(const std::string& path, const std::string& text, const MovieSourceReader& reader,
                            MovieBuildOutput* out, std::string* error);
// The movie file: a ".dir" archive of "mvdata.bin" and "SET.txd".
bool MovieBuild_File(const MovieBuildOutput& movie, std::vector<u8>* out, std::string* error);

// The listing of a screen resource, or of a movie file's "mvdata.bin":
// chunks, tables, names, markers and tag streams as text. Damaged parts are
// named, never followed outside the bytes.
std::string MovieBuild_Dump(const std::vector<u8>& bytes);
// "mvdata.bin" of a movie file (a ".dir" archive); empty when there is none.
std::vector<u8> MovieBuild_MovieData(const std::vector<u8>& file);

// The symbol table's source (one "ID NAME" line a record, in table order)
// -> the program's table (src/frontend/flash_symbols_data.cpp) and the
// header of the ids (src/frontend/flash_symbol_ids.h). false with
// "line N: what" when a line is wrong.
bool MovieBuild_Symbols(const std::string& text, std::string* dataCpp, std::string* idsHeader,
                        std::string* error);

// A dialog or ticker file (docs/formats/dialogsrc.md) from its source text.
// false with "FILE:LINE: what" in *error when the source is wrong.
bool MovieBuild_Dialogs(const std::string& path, const std::string& text, std::vector<u8>* out,
                        std::string* error);
