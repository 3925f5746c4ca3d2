// The front-end tests' movies: the fixtures of tests/frontend/movies as the
// test build compiled them, and screens entered from them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/movie.h"
#include "moviebuild/moviebuild.h"

inline std::vector<u8> MovieTest_ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string MovieTest_SourceDir() { return std::string(VARDLE_SOURCE_DIR) + "/tests/frontend/movies/"; }

// "mvdata.bin" of the compiled fixture NAME (tests/frontend/movies/NAME.movie.txt).
inline std::vector<u8> MovieTest_Fixture(const std::string& name) {
  return MovieBuild_MovieData(MovieTest_ReadFile(std::string(VARDLE_BINARY_DIR) + "/tests/movies/" + name + ".bin"));
}

// A screen record on the heap (it is large), entered from a resource the
// caller keeps alive; made current while it lives.
struct MovieTestScreen {
  std::unique_ptr<FlashScreen> screen = std::make_unique<FlashScreen>();
  MovieTestScreen() { Screen_SetCurrent(nullptr); }
  void Enter(const std::vector<u8>& data, const char* set) {
    Flash_EnterMovie(screen.get(), set, data.data(), static_cast<u32>(data.size()), "test.bin");
    Screen_SetCurrent(screen.get());
  }
  ~MovieTestScreen() {
    if (Screen_GetCurrent() == screen.get()) Screen_SetCurrent(nullptr);
  }
  FlashScreen* operator->() { return screen.get(); }
  FlashScreen* get() { return screen.get(); }
};

// Compiles a source held in memory (includes from the fixtures' folder).
inline bool MovieTest_Compile(const std::string& text, MovieBuildOutput* out, std::string* error) {
  return MovieBuild_CompileText(MovieTest_SourceDir() + "test.movie.txt", text, MovieBuild_HostReader(), out, error);
}
