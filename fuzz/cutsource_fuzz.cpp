// Fuzz target of the cut-scene script compiler: the input is a source text
// (a template, the script table or a bare script), read by each reader
// over a motion table of the compiler's own making. A refusal always names
// its line, never a crash or a hang; a script that compiles lists to text
// that compiles back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cutscript/cutsource.h"

namespace {

// 1631 motions: every seventh a loop, every fifth one-shot with a release
// at frame 24, named "m<id>".
const CutMotionTable& Motions() {
  static const CutMotionTable table = [] {
    CutMotionTable t;
    for (i32 id = 0; id < 1631; ++id) {
      CutMotion m;
      m.loop = id % 7 == 0;
      m.frames = 31 + id % 90;
      m.releaseFrame = !m.loop && id % 5 == 0 ? 24 : -1;
      t.motions.push_back(m);
      std::string name = "m";
      name += std::to_string(id);
      t.ids[name] = id;
    }
    return t;
  }();
  return table;
}

void RefusalNamesItsLine(const std::string& error) {
  if (error.find(" line ") == std::string::npos) std::abort();
}

// A compiled script's listing compiles back to its bytes.
void RoundTrip(const std::vector<u8>& code) {
  std::vector<u8> again;
  std::string error;
  if (!CutSource_CompileText("listing", CutSource_List(code), Motions(), &again, &error) || again != code)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<u8> code;
  std::string error;
  if (CutSource_CompileText("t.cut", text, Motions(), &code, &error)) {
    RoundTrip(code);
  } else {
    RefusalNamesItsLine(error);
  }
  // As a template, with an argument of each parameter's kind.
  CutSources sources;
  CutTemplate t;
  if (CutSource_ReadTemplate("t.cut", text, &t, &error)) {
    CutScriptRow row;
    row.name = "T";
    row.tpl = t.name;
    row.line = 1;
    for (const CutParam& p : t.params)
      row.args.push_back(p.kind == CUTPARAM_ACTOR ? "batter" : p.kind == CUTPARAM_SPOT ? "1b" : "left");
    sources.templates[t.name] = t;
    if (CutSource_CompileScript(sources, Motions(), row, &code, &error)) {
      RoundTrip(code);
    } else {
      RefusalNamesItsLine(error);
    }
  } else {
    RefusalNamesItsLine(error);
  }
  // As the script table (its rows then name templates that do not exist).
  if (CutSource_ReadScripts("scripts.txt", text, &sources.rows, &error)) {
    if (!CutSource_CompileScript(sources, Motions(), sources.rows.back(), &code, &error)) RefusalNamesItsLine(error);
  } else {
    RefusalNamesItsLine(error);
  }
  return 0;
}
