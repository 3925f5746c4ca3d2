// audiobuild score SCORE.txt OUT.MIH OUT.MIB
//     A stereo track set (docs/formats/trackset.md) from a text score
//     (docs/formats/score.md): the loop rendered at the score's rate and
//     written in rows of the score's block size per track.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audiobuild/commands.h"
#include "audiobuild/score.h"
#include "audiobuild/synth.h"

namespace {

bool Write(const std::string& path, const std::vector<u8>& bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int Command_Score(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: audiobuild score SCORE.txt OUT.MIH OUT.MIB\n");
    return 2;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::fprintf(stderr, "audiobuild: cannot read %s\n", argv[2]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  Score score;
  std::string error;
  if (!Score_Parse(text.str(), &score, &error)) {
    std::fprintf(stderr, "audiobuild: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::vector<std::vector<i16>> tracks(2);
  Score_Render(score, &tracks[0], &tracks[1]);
  std::vector<u8> header, body;
  TrackSet_Write(tracks, score.rate, score.block, &header, &body);
  if (!Write(argv[3], header) || !Write(argv[4], body)) {
    std::fprintf(stderr, "audiobuild: cannot write the track set\n");
    return 1;
  }
  return 0;
}
