// commentbuild SOURCES NAMES.txt OUT.DIR OUT.BIN TEXTS.txt [--voice tone|espeak]
//              [--cache DIR] [--workers N] [--seeds DIR]
//     The commentary's archive "AUDIO\COMMENT.DIR" and speech file
//     "AUDIO\COMMENT.BIN" from the texts of the folder SOURCES (every
//     *.txt, in name order; docs/formats/commentsrc.md) and the league
//     builder's "ID NAME" list, and the clip-text table TEXTS.txt on the
//     host. --voice espeak voices the texts with espeak-ng's library in
//     --workers processes (default 2), cached in --cache DIR; --voice tone
//     (the default) puts a tone of each text's length instead. With
//     --seeds, also the seeds of the fuzz targets "commentmacro",
//     "commentbank" and "uniquenames" (each block as the archive holds it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "commentbuild/commentbuild.h"
#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

namespace {

bool ReadAll(const fs::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteSeeds(const fs::path& dir, const CommentBuildOutput& out) {
  // A clip table whose offsets go down and past the u16 range.
  std::vector<u8> faulty = out.macro;
  WriteLE32(faulty.data() + 8 + 12 * 5, 3);
  WriteLE32(faulty.data() + 8 + 12 * 300, 900000);
  WriteLE32(faulty.data() + 8 + 12 * 17348 + 4, 0xFFFFFFF0u);
  std::vector<CommentNameRecord> variants(COMMENTBUILD_NAME_RECORDS);
  variants[7].mask = 0xA000;
  variants[7].variants = {11, 12};
  const struct {
    const char* target;
    const char* name;
    std::vector<u8> bytes;
  } seeds[] = {
      {"commentmacro", "sample", out.macro},
      {"commentmacro", "faulty", faulty},
      {"commentbank", "sample", out.bank},
      {"uniquenames", "sample", out.names},
      {"uniquenames", "variants", CommentBuild_NamesBlock(variants)},
  };
  std::error_code ec;
  for (const auto& s : seeds) {
    fs::create_directories(dir / s.target, ec);
    if (!DiscBuild_WriteHostFile((dir / s.target / s.name).string(), s.bytes)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CommentVoicing voicing;
  std::string seeds;
  bool ok = argc >= 6;
  for (int i = 6; ok && i < argc; i += 2) {
    const std::string a = argv[i];
    if (i + 1 >= argc) ok = false;
    else if (a == "--voice") voicing.mode = argv[i + 1];
    else if (a == "--cache") voicing.cacheDir = argv[i + 1];
    else if (a == "--workers") voicing.workers = std::atoi(argv[i + 1]);
    else if (a == "--seeds") seeds = argv[i + 1];
    else ok = false;
  }
  if (!ok || voicing.workers < 1 || voicing.workers > 64) {
    std::fprintf(stderr,
                 "usage: commentbuild SOURCES NAMES.txt OUT.DIR OUT.BIN TEXTS.txt [--voice tone|espeak] [--cache DIR] "
                 "[--workers N] [--seeds DIR]\n");
    return 2;
  }
  if (voicing.cacheDir.empty()) voicing.cacheDir = (fs::path(argv[4]).parent_path() / "speechcache").string();
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(argv[1], ec))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  if (ec) {
    std::fprintf(stderr, "commentbuild: cannot read the folder %s\n", argv[1]);
    return 1;
  }
  std::sort(files.begin(), files.end());
  CommentTexts texts;
  std::string error, text;
  for (const fs::path& f : files) {
    if (!ReadAll(f, &text) || !CommentBuild_ParseSource(text, f.filename().string(), &texts, &error)) {
      std::fprintf(stderr, "commentbuild: %s\n", error.empty() ? ("cannot read " + f.string()).c_str() : error.c_str());
      return 1;
    }
  }
  std::vector<CommentPlayerName> names;
  if (!ReadAll(argv[2], &text) || !CommentBuild_ParseNames(text, &names, &error)) {
    std::fprintf(stderr, "commentbuild: %s: %s\n", argv[2], error.empty() ? "cannot read" : error.c_str());
    return 1;
  }
  const auto began = std::chrono::steady_clock::now();
  CommentBuildOutput out;
  if (!CommentBuild_Build(texts, names, &voicing, &out, &error)) {
    std::fprintf(stderr, "commentbuild: %s\n", error.c_str());
    return 1;
  }
  const f64 seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count();
  if (!DiscBuild_WriteHostFile(argv[3], out.archive) || !DiscBuild_WriteHostFile(argv[4], out.speech) ||
      !DiscBuild_WriteHostFile(argv[5], std::vector<u8>(out.textTable.begin(), out.textTable.end()))) {
    std::fprintf(stderr, "commentbuild: cannot write the outputs\n");
    return 1;
  }
  if (!seeds.empty() && !WriteSeeds(seeds, out)) {
    std::fprintf(stderr, "commentbuild: cannot write the seeds in %s\n", seeds.c_str());
    return 1;
  }
  // 16-byte frames of 28 samples at 24,000 Hz.
  const f64 speech = static_cast<f64>(out.speech.size()) / 16.0 * 28.0 / 24000.0;
  std::printf("commentbuild: %d raw clips, %d line clips, %d name clips; %d voiced, %d cached in %.1f s; "
              "COMMENT.BIN %.1f MB (about %.0f min of speech), COMMENT.DIR %zu bytes\n",
              out.plan.rawClips, out.plan.lineClips, out.plan.nameClips, voicing.voiced, voicing.cached, seconds,
              static_cast<f64>(out.speech.size()) / 1e6, speech / 60.0, out.archive.size());
  return 0;
}
