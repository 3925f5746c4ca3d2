// moviebuild: the movie compiler.
//
//   moviebuild movie SOURCE OUT.bin [PICTURES]
//       A movie file (a ".dir" archive of "mvdata.bin" and "SET.txd") from
//       a movie source (docs/formats/moviesrc.md); the textures of the
//       recipe file PICTURES (drawn by a builder) join its dictionary.
//   moviebuild data SOURCE OUT
//       The screen resource "mvdata.bin" alone (fuzz seeds).
//   moviebuild dump FILE
//       The listing of a movie file or a screen resource.
//   moviebuild dlg HELPSCREEN.txt TICKERS.txt FOLDER
//       "helpscreen.dlg" and "tickers.dlg" in FOLDER from their sources
//       (docs/formats/dialogsrc.md).
//   moviebuild symbols SYMBOLS.txt OUT.cpp OUT.h
//       The program's symbol table and the header of its ids from
//       data/movies/symbols.txt.
//
// Refusals name their file and line. Outputs are written to a temporary
// name and renamed.
#include <cstdio>
#include <string>
#include <vector>

#include "discbuild/discbuild.h"
#include "moviebuild/moviebuild.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: moviebuild movie SOURCE OUT.bin [PICTURES]\n"
               "       moviebuild data SOURCE OUT\n"
               "       moviebuild dump FILE\n"
               "       moviebuild dlg HELPSCREEN.txt TICKERS.txt FOLDER\n"
               "       moviebuild symbols SYMBOLS.txt OUT.cpp OUT.h\n");
  return 2;
}

bool Write(const std::string& path, const std::string& text) {
  return DiscBuild_WriteHostFile(path, std::vector<u8>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string op = argv[1];
  const MovieSourceReader reader = MovieBuild_HostReader();
  std::string error;
  if ((op == "movie" && (argc == 4 || argc == 5)) || (op == "data" && argc == 4)) {
    MovieBuildOutput movie;
    std::vector<u8> out;
    std::string pictures;
    if (argc == 5 && !reader(argv[4], &pictures)) {
      std::fprintf(stderr, "moviebuild: cannot read %s\n", argv[4]);
      return 1;
    }
    if (!MovieBuild_Compile(argv[2], reader, &movie, &error, pictures) ||
        (op == "movie" && !MovieBuild_File(movie, &out, &error))) {
      std::fprintf(stderr, "moviebuild: %s\n", error.c_str());
      return 1;
    }
    if (op == "data") out = movie.data;
    if (!DiscBuild_WriteHostFile(argv[3], out)) {
      std::fprintf(stderr, "moviebuild: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (op == "dump" && argc == 3) {
    std::string bytes;
    if (!reader(argv[2], &bytes)) {
      std::fprintf(stderr, "moviebuild: cannot read %s\n", argv[2]);
      return 1;
    }
    std::fputs(MovieBuild_Dump(std::vector<u8>(bytes.begin(), bytes.end())).c_str(), stdout);
    return 0;
  }
  if (op == "dlg" && argc == 5) {
    const char* outputs[2] = {"helpscreen.dlg", "tickers.dlg"};
    for (int i = 0; i < 2; ++i) {
      std::string source;
      if (!reader(argv[2 + i], &source)) {
        std::fprintf(stderr, "moviebuild: cannot read %s\n", argv[2 + i]);
        return 1;
      }
      std::vector<u8> file;
      if (!MovieBuild_Dialogs(argv[2 + i], source, &file, &error)) {
        std::fprintf(stderr, "moviebuild: %s\n", error.c_str());
        return 1;
      }
      const std::string out = std::string(argv[4]) + "/" + outputs[i];
      if (!DiscBuild_WriteHostFile(out, file)) {
        std::fprintf(stderr, "moviebuild: cannot write %s\n", out.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (op == "symbols" && argc == 5) {
    std::string text, cpp, header;
    if (!reader(argv[2], &text)) {
      std::fprintf(stderr, "moviebuild: cannot read %s\n", argv[2]);
      return 1;
    }
    if (!MovieBuild_Symbols(text, &cpp, &header, &error)) {
      std::fprintf(stderr, "moviebuild: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    if (!Write(argv[3], cpp) || !Write(argv[4], header)) {
      std::fprintf(stderr, "moviebuild: cannot write the symbol table\n");
      return 1;
    }
    return 0;
  }
  return Usage();
}
