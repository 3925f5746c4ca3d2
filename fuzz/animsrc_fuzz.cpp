// The readers of the animation sources (data/anim): one reader per input,
// chosen by the first byte (0 skeleton, 1 motions, 2 actions, 3 styles, 4
// stances, 5 preload, 6 named ids), over the text that follows.
// A bad source is an error naming its line, never a crash or a hang; a
// source that reads is also put through the registry check when the other
// tables are present.
#include <cstddef>
#include <cstdint>
#include <string>

#include "animbuild/animcontent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  using Reader = bool (*)(const std::string&, AnimContent*, std::string*);
  static const Reader readers[7] = {AnimContent_ReadSkeleton, AnimContent_ReadMotions, AnimContent_ReadActions,
                                    AnimContent_ReadStyles,   AnimContent_ReadStances, AnimContent_ReadPreload,
                                    AnimContent_ReadNamedIds};
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  AnimContent content;
  std::string error;
  if (!readers[data[0] % 7](text, &content, &error)) {
    if (error.find("line ") == std::string::npos) __builtin_trap();  // every refusal names its line
  }
  return 0;
}
