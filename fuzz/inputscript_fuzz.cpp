// The input-file parser on arbitrary bytes: it must never crash or hang,
// and every event it accepts must come back unchanged through the writer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/inputscript.h"

// Parses the input, formats the accepted events behind a fresh header into a second text, parses
// that and compares the two lists position by position, so order counts too. Any mismatch aborts,
// which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputScript script;
  Input_ParseScript(reinterpret_cast<const char*>(data), size, &script);
  // Refusal is all or nothing: no events may remain, and at least one error must say why.
  if (script.refused) {
    if (!script.events.empty() || script.errors.empty()) std::abort();
    return 0;
  }
  std::string text = Input_FileHeader();
  for (const InputEvent& e : script.events) {
    char line[INPUT_MAX_LINE + 2];
    int n = Input_FormatEvent(e, line, sizeof line);
    if (n <= 0) std::abort();
    text.append(line, static_cast<size_t>(n));
  }
  InputScript back;
  Input_ParseScript(text.data(), text.size(), &back);
  // The equal sizes checked here let the loop index both lists by one count.
  if (back.refused || back.errorCount != 0 || back.events.size() != script.events.size()) std::abort();
  for (size_t i = 0; i < back.events.size(); ++i) {
    const InputEvent& a = script.events[i];
    const InputEvent& b = back.events[i];
    if (a.frame != b.frame || a.type != b.type) std::abort();
    // From here on, only the fields that belong to the event's type are compared.
    if (a.type == INPUT_EVENT_PAD && (a.port != b.port || !Input_SamePortState(a.pad, b.pad))) std::abort();
    if (a.type == INPUT_EVENT_KEYBOARDS && a.keyboards != b.keyboards) std::abort();
    if (a.type == INPUT_EVENT_AWAIT &&
        (a.awaitKind != b.awaitKind || a.within != b.within || std::strncmp(a.name, b.name, INPUT_AWAIT_NAME) != 0))
      std::abort();
    if (a.type == INPUT_EVENT_KEYS) {
      if (a.keyCount != b.keyCount) std::abort();
      for (int k = 0; k < a.keyCount; ++k)
        if (a.keys[k] != b.keys[k]) std::abort();
    }
  }
  return 0;
}
