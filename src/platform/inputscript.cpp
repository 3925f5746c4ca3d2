/*
 * Turns a line-based text of timed input events into a list, writes events back in the same form,
 * and replays or records them by step. The starting calls reset one shared state and fill it from
 * a script or with defaults; stopping clears it and closes the recording. Reads of ports,
 * keyboards and seeds first apply the script events due by the step, then copy out the current
 * state. Without a script, the live setters fill that same state instead. The recorder compares
 * port and keyboard reads with what it last wrote, so a recording can be fed back as a script.
 */
#include "platform/inputscript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/memcard.h"
#include "platform/sys.h"

namespace {

// --- Names ------------------------------------------------------------------

const char* const kPadKindNames[INPUT_PAD_KIND_COUNT] = {
    "none",          // INPUT_PAD_NONE
    "digital",       // INPUT_PAD_DIGITAL
    "analog",        // INPUT_PAD_ANALOG
    "pressure",      // INPUT_PAD_PRESSURE
    "analog-off",    // INPUT_PAD_ANALOG_OFF
    "pressure-off",  // INPUT_PAD_PRESSURE_OFF
};

struct ButtonName {
  const char* name;
  u16 bit;
};
// In the order the recorder writes them.
const ButtonName kButtonNames[] = {
    {"start", INPUT_BUTTON_START},       {"select", INPUT_BUTTON_SELECT},
    {"up", INPUT_BUTTON_UP},             {"down", INPUT_BUTTON_DOWN},
    {"left", INPUT_BUTTON_LEFT},         {"right", INPUT_BUTTON_RIGHT},
    {"triangle", INPUT_BUTTON_TRIANGLE}, {"circle", INPUT_BUTTON_CIRCLE},
    {"cross", INPUT_BUTTON_CROSS},       {"square", INPUT_BUTTON_SQUARE},
    {"l1", INPUT_BUTTON_L1},             {"r1", INPUT_BUTTON_R1},
    {"l2", INPUT_BUTTON_L2},             {"r2", INPUT_BUTTON_R2},
    {"l3", INPUT_BUTTON_L3},             {"r3", INPUT_BUTTON_R3},
};
// Adding or removing a row without changing this number stops the build.
static_assert(sizeof(kButtonNames) / sizeof(kButtonNames[0]) == 16);

// The order gives the index into the pad's stick array, for both reading and writing.
const char* const kStickNames[4] = {"lx", "ly", "rx", "ry"};

// A code of 0 can't be used in the table, since ParseKey returns 0 for an unknown key.
struct KeyName {
  const char* name;
  u16 code;
};
// Keys written by name. Printable characters other than space are written
// as themselves; any other code as 0xNNNN.
const KeyName kKeyNames[] = {
    {"space", 32},
    {"enter", 10},
    {"backspace", 8},
    {"tab", 9},
    {"escape", INPUT_KEY_SPECIAL | 0x29},
    {"capslock", INPUT_KEY_SPECIAL | 0x39},
    {"f1", INPUT_KEY_SPECIAL | 0x3A},
    {"f2", INPUT_KEY_SPECIAL | 0x3B},
    {"f3", INPUT_KEY_SPECIAL | 0x3C},
    {"f4", INPUT_KEY_SPECIAL | 0x3D},
    {"f5", INPUT_KEY_SPECIAL | 0x3E},
    {"f6", INPUT_KEY_SPECIAL | 0x3F},
    {"f7", INPUT_KEY_SPECIAL | 0x40},
    {"f8", INPUT_KEY_SPECIAL | 0x41},
    {"f9", INPUT_KEY_SPECIAL | 0x42},
    {"f10", INPUT_KEY_SPECIAL | 0x43},
    {"f11", INPUT_KEY_SPECIAL | 0x44},
    {"f12", INPUT_KEY_SPECIAL | 0x45},
    {"insert", INPUT_KEY_SPECIAL | 0x49},
    {"home", INPUT_KEY_SPECIAL | 0x4A},
    {"pageup", INPUT_KEY_SPECIAL | 0x4B},
    {"delete", INPUT_KEY_SPECIAL | 0x4C},
    {"end", INPUT_KEY_SPECIAL | 0x4D},
    {"pagedown", INPUT_KEY_SPECIAL | 0x4E},
    {"right", INPUT_KEY_SPECIAL | 0x4F},
    {"left", INPUT_KEY_SPECIAL | 0x50},
    {"down", INPUT_KEY_SPECIAL | 0x51},
    {"up", INPUT_KEY_SPECIAL | 0x52},
};

// The recorder writes this whole, while the parser checks its two words one by one. The two must
// change together or recordings stop being readable.
const char kHeader[] = "vardle-input 1\n";

// --- Tokens -----------------------------------------------------------------

struct Token {
  // Points into the script text and has no ending zero, so the length must go with it.
  const char* p;
  size_t n;
};

// The length is compared first, so "l" doesn't match "l1" and memcmp stays inside both strings.
bool TokenIs(const Token& t, const char* word) {
  size_t n = std::strlen(word);
  return t.n == n && std::memcmp(t.p, word, n) == 0;
}

// Decimal without sign, at most max. -> false on anything else.
bool ParseNumber(const Token& t, u64 max, u64* out) {
  // Ten digits are enough for 4294967295, and ten nines still fit in u64, so the range test can
  // wait until the end. Extra leading zeros can push a small number past the limit of ten.
  if (t.n == 0 || t.n > 10) return false;
  u64 v = 0;
  for (size_t i = 0; i < t.n; ++i) {
    if (t.p[i] < '0' || t.p[i] > '9') return false;
    v = v * 10 + static_cast<u64>(t.p[i] - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A key token -> its code, 0 when it names no key.
u16 ParseKey(const Token& t) {
  // A single character stands for its own code: "5" is 53, not 5.
  if (t.n == 1) {
    unsigned char c = static_cast<unsigned char>(t.p[0]);
    return (c > 32 && c < 127) ? c : 0;
  }
  for (const KeyName& k : kKeyNames)
    if (TokenIs(t, k.name)) return k.code;
  // Exactly four hex digits are needed. "0x0000" gives 0 and so counts as unknown.
  if (t.n == 6 && t.p[0] == '0' && t.p[1] == 'x') {
    u32 v = 0;
    for (size_t i = 2; i < 6; ++i) {
      int d = HexDigit(t.p[i]);
      if (d < 0) return 0;
      v = v * 16 + static_cast<u32>(d);
    }
    return static_cast<u16>(v);
  }
  return 0;
}

// Carries the header flag and the last accepted frame from line to line. A malformed event line is
// reported and adds no event, but the lines after it are still read.
class LineParser {
 public:
  LineParser(InputScript* out) : out_(out) {}

  // Counts every error but keeps the text of the first few, so PrintErrors can tell how many more
  // there were.
  void Error(u32 line, const char* what) {
    ++out_->errorCount;
    if (out_->errors.size() < static_cast<size_t>(INPUT_MAX_KEPT_ERRORS)) {
      char text[96];
      std::snprintf(text, sizeof text, "line %u: %s", line, what);
      out_->errors.emplace_back(text);
    }
  }

  // One line without its newline, at most INPUT_MAX_LINE characters.
  void Line(u32 number, const char* p, size_t n) {
    // Tokens need a blank between them, so n characters hold at most n / 2 + 1: "a b c" has 5
    // characters and 3 tokens. The caller must have checked the length, as the loop doesn't test
    // count.
    Token tokens[INPUT_MAX_LINE / 2 + 1];
    size_t count = 0;
    for (size_t i = 0; i < n;) {
      while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
      if (i >= n) break;
      size_t start = i;
      while (i < n && p[i] != ' ' && p[i] != '\t') ++i;
      tokens[count++] = Token{p + start, i - start};
    }
    // The count is tested first because a blank line has no tokens[0]. Comments may also stand
    // before the header.
    if (count == 0 || tokens[0].p[0] == '#') return;
    if (!headerSeen_) {
      if (count == 2 && TokenIs(tokens[0], "vardle-input") && TokenIs(tokens[1], "1")) {
        headerSeen_ = true;
      } else {
        Error(number, "the file does not start with \"vardle-input 1\"");
        // Unlike a bad event line, a bad header ends the parse: the caller's loop stops on this
        // flag and drops the events.
        out_->refused = true;
      }
      return;
    }
    InputEvent e{};
    u64 v = 0;
    if (!ParseNumber(tokens[0], 0xFFFFFFFFu, &v)) return Error(number, "frame is not a number 0-4294967295");
    e.frame = static_cast<u32>(v);
    // Equal frames are allowed and apply in file order. The comparison is with the last accepted
    // line: after 10 and a rejected line at 50, a line at 20 is still good.
    if (e.frame < lastFrame_) return Error(number, "frame is earlier than the line before");
    if (count < 2) return Error(number, "line ends after the frame");
    const Token& what = tokens[1];
    if (TokenIs(what, "pad")) {
      if (!ParsePad(number, tokens + 2, count - 2, &e)) return;
    } else if (TokenIs(what, "keyboards")) {
      if (count != 3 || !ParseNumber(tokens[2], INPUT_MAX_KEYBOARDS, &v))
        return Error(number, "keyboards needs one count 0-8");
      e.type = INPUT_EVENT_KEYBOARDS;
      e.keyboards = static_cast<u8>(v);
    } else if (TokenIs(what, "key")) {
      if (count < 3) return Error(number, "key needs at least one key");
      // Checked before the loop, so keyCount can't pass INPUT_MAX_KEYS.
      if (count - 2 > static_cast<size_t>(INPUT_MAX_KEYS)) return Error(number, "more than 32 keys");
      e.type = INPUT_EVENT_KEYS;
      for (size_t i = 2; i < count; ++i) {
        u16 code = ParseKey(tokens[i]);
        if (code == 0) return Error(number, "unknown key");
        e.keys[e.keyCount++] = code;
      }
    } else if (TokenIs(what, "seed")) {
      if (count != 3 || !ParseNumber(tokens[2], 0xFFFFFFFFu, &v))
        return Error(number, "seed needs one number 0-4294967295");
      e.type = INPUT_EVENT_SEED;
      e.seed = static_cast<u32>(v);
    } else if (TokenIs(what, "franchise-seed")) {
      if (count != 3 || !ParseNumber(tokens[2], 0xFFFFFFFFu, &v))
        return Error(number, "franchise-seed needs one number 0-4294967295");
      e.type = INPUT_EVENT_FRANCHISE_SEED;
      e.seed = static_cast<u32>(v);
    } else if (TokenIs(what, "card")) {
      if (count != 3 || !(TokenIs(tokens[2], "in") || TokenIs(tokens[2], "out")))
        return Error(number, "card needs in or out");
      e.type = INPUT_EVENT_CARD;
      e.card = TokenIs(tokens[2], "in") ? 1 : 0;
    } else if (TokenIs(what, "await")) {
      // The short form is "100 await menu NAME", 4 tokens; with "within 50" it has 6. Five tokens
      // fit neither form.
      const bool bounded = count == 6 && TokenIs(tokens[4], "within");
      if ((count != 4 && !bounded) || !(TokenIs(tokens[2], "menu") || TokenIs(tokens[2], "dialog")))
        return Error(number, "await needs menu or dialog, a name and perhaps within N");
      // Leaves room for the ending zero, which the zeroed event already holds.
      if (tokens[3].n >= static_cast<size_t>(INPUT_AWAIT_NAME)) return Error(number, "await's name is too long");
      // 0 is refused because within == 0 in the event means waiting without a limit.
      if (bounded && (!ParseNumber(tokens[5], 0xFFFFFFFFu, &v) || v == 0))
        return Error(number, "within needs a number 1-4294967295");
      e.type = INPUT_EVENT_AWAIT;
      e.awaitKind = TokenIs(tokens[2], "menu") ? INPUT_AWAIT_MENU : INPUT_AWAIT_DIALOG;
      std::memcpy(e.name, tokens[3].p, tokens[3].n);
      e.within = bounded ? static_cast<u32>(v) : 0;
    } else {
      return Error(number, "expected pad, keyboards, key, seed, franchise-seed, card or await");
    }
    // Set after all checks, so a rejected line can't move the earliest allowed frame.
    lastFrame_ = e.frame;
    out_->events.push_back(e);
  }

  bool headerSeen() const { return headerSeen_; }

 private:
  // Here t starts after the word "pad": t[0] is the port, t[1] the kind. It reports its own error
  // before returning false, so Line adds no second one.
  bool ParsePad(u32 number, const Token* t, size_t count, InputEvent* e) {
    u64 v = 0;
    if (count < 2 || !ParseNumber(t[0], INPUT_PORT_COUNT - 1, &v)) {
      Error(number, "pad needs a port 0-1 and a kind");
      return false;
    }
    e->type = INPUT_EVENT_PAD;
    e->port = static_cast<u8>(v);
    int kind = -1;
    for (int k = 0; k < INPUT_PAD_KIND_COUNT; ++k)
      if (TokenIs(t[1], kPadKindNames[k])) kind = k;
    if (kind < 0) {
      Error(number, "unknown controller kind");
      return false;
    }
    e->pad.kind = static_cast<u8>(kind);
    // Sticks the line doesn't name rest at the centre; the zeroed event would leave them at 0.
    for (u8& s : e->pad.stick) s = INPUT_STICK_CENTRE;
    if (kind == INPUT_PAD_NONE && count > 2) {
      Error(number, "an empty port has no buttons or sticks");
      return false;
    }
    for (size_t i = 2; i < count; ++i) {
      const Token& w = t[i];
      bool known = false;
      for (const ButtonName& b : kButtonNames) {
        if (TokenIs(w, b.name)) {
          // Buttons are combined by OR, so a repeated name changes nothing. For a repeated stick
          // the last value wins.
          e->pad.buttons |= b.bit;
          known = true;
        }
      }
      for (int s = 0; s < 4 && !known; ++s) {
        // "lx=200" has 6 characters, and the 3 after the equals sign are the value. "lx=" fails
        // the length test and ends as an unknown stick.
        if (w.n > 3 && std::memcmp(w.p, kStickNames[s], 2) == 0 && w.p[2] == '=') {
          if (!ParseNumber(Token{w.p + 3, w.n - 3}, 255, &v)) {
            Error(number, "stick value is not a number 0-255");
            return false;
          }
          e->pad.stick[s] = static_cast<u8>(v);
          known = true;
        }
      }
      if (!known) {
        Error(number, "unknown button or stick");
        return false;
      }
    }
    return true;
  }

  InputScript* out_;
  bool headerSeen_ = false;
  u32 lastFrame_ = 0;
};

}  // namespace

// Replaces whatever out held. Faults within lines are counted and skipped over; refused is set
// just for an oversized file or a missing header, and then no events are left.
void Input_ParseScript(const char* text, size_t size, InputScript* out) {
  *out = InputScript{};
  LineParser parser(out);
  if (size > INPUT_MAX_FILE) {
    parser.Error(0, "the file is larger than 8 MiB");
    out->refused = true;
    return;
  }
  u32 number = 0;
  size_t i = 0;
  while (i < size && !out->refused) {
    ++number;
    size_t start = i;
    while (i < size && text[i] != '\n') ++i;
    size_t n = i - start;
    if (i < size) ++i;  // the newline
    // The CR goes before the length test, so both line endings allow the same number of
    // characters.
    if (n > 0 && text[start + n - 1] == '\r') --n;
    // Line depends on this limit for its fixed token array.
    if (n > static_cast<size_t>(INPUT_MAX_LINE)) {
      parser.Error(number, "longer than 256 characters");
      continue;
    }
    bool clean = true;
    for (size_t k = 0; k < n; ++k) {
      unsigned char c = static_cast<unsigned char>(text[start + k]);
      // This runs before Line sees the text, so comments must be plain ASCII too. A tab passes
      // because it separates tokens.
      if ((c < 32 && c != '\t') || c > 126) clean = false;
    }
    if (!clean) {
      parser.Error(number, "holds a control or non-ASCII character");
      continue;
    }
    parser.Line(number, text + start, n);
  }
  // Catches text with no header to judge: empty, or nothing but blank lines, comments and lines
  // rejected above.
  if (!out->refused && !parser.headerSeen()) {
    parser.Error(number, "the file does not start with \"vardle-input 1\"");
    out->refused = true;
  }
  if (out->refused) out->events.clear();
}

const char* Input_FileHeader() { return kHeader; }

bool Input_SamePortState(const InputPortState& a, const InputPortState& b) {
  // What the buttons and sticks of an empty port hold doesn't matter, so such leftovers cause no
  // recorded line.
  if (a.kind == INPUT_PAD_NONE && b.kind == INPUT_PAD_NONE) return true;
  return a.kind == b.kind && a.buttons == b.buttons && std::memcmp(a.stick, b.stick, 4) == 0;
}

// Returns the length without the ending zero, or 0 with out untouched when the event is invalid or
// doesn't fit. Frame 120, port 0, analog, start held and the first stick value at 200 gives "120
// pad 0 analog start lx=200" and a newline.
int Input_FormatEvent(const InputEvent& e, char* out, size_t size) {
  std::string s = std::to_string(e.frame);
  if (e.type == INPUT_EVENT_PAD) {
    if (e.port >= INPUT_PORT_COUNT || e.pad.kind >= INPUT_PAD_KIND_COUNT) return 0;
    s += " pad ";
    s += std::to_string(e.port);
    s += ' ';
    s += kPadKindNames[e.pad.kind];
    // The parser refuses buttons or sticks on an empty port, so none are written.
    if (e.pad.kind != INPUT_PAD_NONE) {
      for (const ButtonName& b : kButtonNames) {
        if (e.pad.buttons & b.bit) {
          s += ' ';
          s += b.name;
        }
      }
      for (int i = 0; i < 4; ++i) {
        // Left out because the parser fills in the centre for a stick it doesn't find.
        if (e.pad.stick[i] == INPUT_STICK_CENTRE) continue;
        s += ' ';
        s += kStickNames[i];
        s += '=';
        s += std::to_string(e.pad.stick[i]);
      }
    }
  } else if (e.type == INPUT_EVENT_KEYBOARDS) {
    if (e.keyboards > INPUT_MAX_KEYBOARDS) return 0;
    s += " keyboards ";
    s += std::to_string(e.keyboards);
  } else if (e.type == INPUT_EVENT_KEYS) {
    if (e.keyCount == 0 || e.keyCount > INPUT_MAX_KEYS) return 0;
    s += " key";
    for (int i = 0; i < e.keyCount; ++i) {
      u16 code = e.keys[i];
      if (code == 0) return 0;
      s += ' ';
      const char* name = nullptr;
      // Names are tried before plain characters. Code 32 has to be written as "space", since a
      // real space would split the line.
      for (const KeyName& k : kKeyNames)
        if (k.code == code) name = k.name;
      if (name) {
        s += name;
      } else if (code > 32 && code < 127) {
        s += static_cast<char>(code);
      } else {
        char hex[8];
        // Two characters, up to four digits and the ending zero take 7 of the 8 bytes; code 200
        // becomes 0x00C8.
        std::snprintf(hex, sizeof hex, "0x%04X", code);
        s += hex;
      }
    }
  } else if (e.type == INPUT_EVENT_SEED) {
    s += " seed ";
    s += std::to_string(e.seed);
  } else if (e.type == INPUT_EVENT_FRANCHISE_SEED) {
    s += " franchise-seed ";
    s += std::to_string(e.seed);
  } else if (e.type == INPUT_EVENT_CARD) {
    s += e.card ? " card in" : " card out";
  } else if (e.type == INPUT_EVENT_AWAIT) {
    // The search is bounded because the name might lack an ending zero; n then equals the limit
    // and the event is refused.
    const size_t n = strnlen(e.name, INPUT_AWAIT_NAME);
    if (n == 0 || n >= static_cast<size_t>(INPUT_AWAIT_NAME) || e.awaitKind < INPUT_AWAIT_MENU ||
        e.awaitKind > INPUT_AWAIT_DIALOG)
      return 0;
    // A blank inside the name would be read back as two tokens, so such a name can't be written.
    for (size_t i = 0; i < n; ++i)
      if (e.name[i] <= 32 || e.name[i] > 126) return 0;
    s += e.awaitKind == INPUT_AWAIT_MENU ? " await menu " : " await dialog ";
    s.append(e.name, n);
    if (e.within) {
      s += " within ";
      s += std::to_string(e.within);
    }
  } else {
    return 0;
  }
  s += '\n';
  // The extra byte is for the ending zero.
  if (s.size() + 1 > size) return 0;
  std::memcpy(out, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}

// --- The backends -----------------------------------------------------------

namespace {

// The input backends' state: set by Input_Start*, cleared by Input_Stop.
struct InputState {
  bool started = false;
  // While this is set, the live setters are refused and Advance applies events.
  bool scripted = false;
  InputScript script;
  // Events before it have been applied and aren't applied again, even if a later call passes an
  // earlier step.
  size_t cursor = 0;  // next script event to apply
  // Without a script: port 0 an analog controller at rest, port 1 empty.
  InputPortState ports[INPUT_PORT_COUNT] = {
      {INPUT_PAD_ANALOG, {128, 128, 128, 128}, 0},
      {INPUT_PAD_NONE, {128, 128, 128, 128}, 0},
  };
  u8 keyboards = 0;
  bool hasSeed = false;  // a seed line has been reached
  u32 seed = 0;
  bool hasFranchiseSeed = false;  // a franchise-seed line has been reached
  u32 franchiseSeed = 0;
  u16 pending[INPUT_MAX_PENDING_KEYS] = {};
  int pendingCount = 0;
  // As last given to Input_BeginStep. The seed and card functions take no step of their own and
  // use this one.
  u32 step = 0;
  // The await lines: the front end's menu and open dialog as last told,
  // the shift of the frames after the last await met, and since when the
  // current await waits.
  char menu[INPUT_AWAIT_NAME] = {};
  char dialog[INPUT_AWAIT_NAME] = {};
  u64 shift = 0;
  bool awaiting = false;
  u64 awaitSince = 0;
  // The recorder: what it last wrote, so it writes changes only.
  std::FILE* record = nullptr;
  u32 recordFrame = 0;
  InputPortState recordedPorts[INPUT_PORT_COUNT] = {};
  u8 recordedKeyboards = 0;
};
InputState sInput;

const InputPortState kEmptyPort = {INPUT_PAD_NONE, {128, 128, 128, 128}, 0};

void ResetState() {
  // Closed before the state is overwritten, or the file handle would be lost.
  if (sInput.record) std::fclose(sInput.record);
  sInput = InputState{};
}

// Applies the script's events up to and including the step.
void Advance(u32 step) {
  if (!sInput.scripted) return;
  const std::vector<InputEvent>& ev = sInput.script.events;
  // The parser keeps frames in order, so the first event not yet due ends the loop. Calling again
  // for the same step finds nothing new, which lets every read call this. shift is u64, so the sum
  // can't wrap at the end of the u32 range.
  while (sInput.cursor < ev.size() && ev[sInput.cursor].frame + sInput.shift <= step) {
    const InputEvent& e = ev[sInput.cursor];
    if (e.type == INPUT_EVENT_AWAIT) {
      const char* now = e.awaitKind == INPUT_AWAIT_MENU ? sInput.menu : sInput.dialog;
      if (std::strncmp(now, e.name, INPUT_AWAIT_NAME) != 0) {
        if (!sInput.awaiting) {
          // Counting starts at the first step that finds the await due and unmet.
          sInput.awaiting = true;
          sInput.awaitSince = step;
        }
        // Unmet since step 100 with within 50, the run ends at step 150.
        if (e.within && step - sInput.awaitSince >= e.within) {
          std::fprintf(stderr, "input: await %s %s not met within %u steps (from step %llu to %u)\n",
                       e.awaitKind == INPUT_AWAIT_MENU ? "menu" : "dialog", e.name, e.within,
                       static_cast<unsigned long long>(sInput.awaitSince), step);
          // _Exit runs no exit handlers and need not flush streams, so the message is pushed out
          // first. The recording is already flushed line by line.
          std::fflush(stderr);
          std::_Exit(INPUT_AWAIT_FAILED);
        }
        // The cursor stays on the await, so the lines after it wait too, even those whose frames
        // have passed.
        return;
      }
      // Met: the lines after it count from this step.
      sInput.awaiting = false;
      // An await at frame 100 met at step 130 gives a shift of 30, so a line at frame 110 applies
      // at step 140. The shift is replaced, not added to, because e.frame is the unshifted number
      // from the file.
      sInput.shift = step - e.frame;
      ++sInput.cursor;
      continue;
    }
    ++sInput.cursor;
    if (e.type == INPUT_EVENT_PAD) {
      // The whole state is replaced, so a button the new line doesn't name is released.
      sInput.ports[e.port] = e.pad;
    } else if (e.type == INPUT_EVENT_KEYBOARDS) {
      sInput.keyboards = e.keyboards;
    } else if (e.type == INPUT_EVENT_SEED) {
      sInput.hasSeed = true;
      sInput.seed = e.seed;
    } else if (e.type == INPUT_EVENT_FRANCHISE_SEED) {
      sInput.hasFranchiseSeed = true;
      sInput.franchiseSeed = e.seed;
    } else if (e.type == INPUT_EVENT_CARD) {
      McCard_SetPresent(e.card != 0);
    } else {
      // Keys beyond the waiting room are dropped; the recorder writes only
      // keys delivered, so a replay drops nothing.
      for (int i = 0; i < e.keyCount && sInput.pendingCount < INPUT_MAX_PENDING_KEYS; ++i)
        sInput.pending[sInput.pendingCount++] = e.keys[i];
    }
  }
}

void RecordEvent(u32 step, const InputEvent& e) {
  if (!sInput.record) return;
  InputEvent stamped = e;
  // A frame loop that went back in time must not make the file unreadable.
  stamped.frame = step < sInput.recordFrame ? sInput.recordFrame : step;
  // After a line at frame 50, an event at step 40 is written as 50, because the parser rejects a
  // frame earlier than the line before.
  sInput.recordFrame = stamped.frame;
  // Room for the longest line the parser accepts, its newline and the ending zero. A longer event
  // formats to 0 and isn't written.
  char line[INPUT_MAX_LINE + 2];
  int n = Input_FormatEvent(stamped, line, sizeof line);
  if (n > 0) {
    std::fwrite(line, 1, static_cast<size_t>(n), sInput.record);
    // Flushed at once so a run that halts keeps its recording.
    std::fflush(sInput.record);
  }
}

int OpenRecord(const char* path) {
  // Not asking for a recording counts as success; 0 means the file couldn't be opened.
  if (!path) return 1;
  // Binary mode keeps the newlines as written. An existing file at the path is replaced.
  sInput.record = std::fopen(path, "wb");
  if (!sInput.record) return 0;
  std::fputs(kHeader, sInput.record);
  std::fflush(sInput.record);
  // The file starts with every port empty and no keyboard.
  for (InputPortState& p : sInput.recordedPorts) p = kEmptyPort;
  return 1;
}

void PrintErrors(const char* path, const InputScript& s) {
  for (const std::string& e : s.errors) Sys_Warnf("vardle: %s: %s\n", path, e.c_str());
  if (s.errorCount > s.errors.size())
    Sys_Warnf("vardle: %s: %u more malformed lines\n", path, static_cast<unsigned>(s.errorCount - s.errors.size()));
}

}  // namespace

// Returns 0 both for refused text and for a record file that can't be opened, and resets the state
// either way, so no half-started script remains.
int Input_StartScript(const char* text, size_t size, const char* recordPath) {
  ResetState();
  Input_ParseScript(text, size, &sInput.script);
  if (sInput.script.refused) {
    ResetState();
    return 0;
  }
  // A script starts with every port empty and no keyboard.
  for (InputPortState& p : sInput.ports) p = kEmptyPort;
  sInput.scripted = true;
  if (!OpenRecord(recordPath)) {
    ResetState();
    return 0;
  }
  sInput.started = true;
  return 1;
}

int Input_StartDefault(const char* recordPath) {
  ResetState();
  if (!OpenRecord(recordPath)) {
    ResetState();
    return 0;
  }
  sInput.started = true;
  return 1;
}

void Input_Start(const HostOptions& options) {
  // Keeps a script or default start made earlier; Input_Stop must come first to start anew.
  if (sInput.started) return;
  if (options.inputPath) {
    std::FILE* f = std::fopen(options.inputPath, "rb");
    if (!f) {
      Sys_Warnf("vardle: cannot read the input file %s\n", options.inputPath);
      Sys_Halt("input file unreadable");
    }
    std::string text;
    char buffer[4096];
    size_t n;
    // One byte past the limit is enough to refuse an oversized file.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= INPUT_MAX_FILE)
      text.append(buffer, n);
    std::fclose(f);
    // Parsed once here to print the errors and judge the text. When Input_StartScript then fails
    // on the same text, the record file must be the cause, as the message below says.
    InputScript check;
    Input_ParseScript(text.data(), text.size(), &check);
    PrintErrors(options.inputPath, check);
    if (check.refused) {
      Sys_Warnf("vardle: the input file %s is refused\n", options.inputPath);
      Sys_Halt("input file refused");
    }
    if (!Input_StartScript(text.data(), text.size(), options.recordPath)) {
      Sys_Warnf("vardle: cannot write the record file %s\n", options.recordPath);
      Sys_Halt("record file unwritable");
    }
    return;
  }
  if (!Input_StartDefault(options.recordPath)) {
    Sys_Warnf("vardle: cannot write the record file %s\n", options.recordPath);
    Sys_Halt("record file unwritable");
  }
}

void Input_Stop() { ResetState(); }

int Input_SetLivePort(int port, const InputPortState& state) {
  // Refusing live input during a script keeps the replay from being disturbed.
  if (sInput.scripted || port < 0 || port >= INPUT_PORT_COUNT || state.kind >= INPUT_PAD_KIND_COUNT) return 0;
  sInput.ports[port] = state;
  return 1;
}

int Input_SetLiveKeyboards(u8 keyboards) {
  if (sInput.scripted || keyboards > INPUT_MAX_KEYBOARDS) return 0;
  sInput.keyboards = keyboards;
  return 1;
}

int Input_PushLiveKey(u16 key) {
  // When the queue is full the new key is refused with 0, and those already waiting stay.
  if (sInput.scripted || sInput.pendingCount >= INPUT_MAX_PENDING_KEYS) return 0;
  sInput.pending[sInput.pendingCount++] = key;
  return 1;
}

// The step's card line takes effect before anything of the step looks at
// the card.
void Input_BeginStep(u32 step) {
  // Set before Advance, so anything that asks for the step while events apply sees the new one.
  sInput.step = step;
  Advance(step);
}
u32 Input_GetStep() { return sInput.step; }

void Input_ReadPort(int port, u32 step, InputPortState* out) {
  if (port < 0 || port >= INPUT_PORT_COUNT) {
    *out = kEmptyPort;
    return;
  }
  // Brings the script up to the step first, so a pad line at this step is already in what is
  // returned.
  Advance(step);
  *out = sInput.ports[port];
  // After a default start port 0 holds an analog controller while the recorder assumes an empty
  // port, so its first read writes a line. A replay needs that line, as scripts start with both
  // ports empty.
  if (sInput.record && !Input_SamePortState(*out, sInput.recordedPorts[port])) {
    InputEvent e{};
    e.type = INPUT_EVENT_PAD;
    e.port = static_cast<u8>(port);
    e.pad = *out;
    RecordEvent(step, e);
    sInput.recordedPorts[port] = *out;
  }
}

void Input_ReadKeyboard(u32 step, InputKeyboardRead* out) {
  Advance(step);
  *out = InputKeyboardRead{};
  out->keyboards = sInput.keyboards;
  // One read hands over at most INPUT_MAX_KEYS keys and leaves the rest in order for the next.
  // With a limit of 32 and 40 waiting, 8 remain.
  int n = sInput.pendingCount < INPUT_MAX_KEYS ? sInput.pendingCount : INPUT_MAX_KEYS;
  for (int i = 0; i < n; ++i) out->keys[i] = sInput.pending[i];
  out->keyCount = static_cast<u8>(n);
  // The ranges may overlap, which memcpy doesn't allow. With nothing left over, it moves 0 bytes.
  std::memmove(sInput.pending, sInput.pending + n, static_cast<size_t>(sInput.pendingCount - n) * sizeof(u16));
  sInput.pendingCount -= n;
  if (!sInput.record) return;
  // Written before the keys, so at the same frame a replay sets the keyboard count first.
  if (out->keyboards != sInput.recordedKeyboards) {
    InputEvent e{};
    e.type = INPUT_EVENT_KEYBOARDS;
    e.keyboards = out->keyboards;
    RecordEvent(step, e);
    sInput.recordedKeyboards = out->keyboards;
  }
  if (n > 0) {
    InputEvent e{};
    e.type = INPUT_EVENT_KEYS;
    e.keyCount = out->keyCount;
    for (int i = 0; i < n; ++i) e.keys[i] = out->keys[i];
    // The frame is the step of this read, not the moment a key was pushed, so a replay queues the
    // keys for that same step.
    RecordEvent(step, e);
  }
}

void Input_NoteMenu(const char* name) {
  // Null clears the name, and a long one is cut to fit. An await looks at it the next time Advance
  // runs.
  std::snprintf(sInput.menu, sizeof sInput.menu, "%s", name ? name : "");
}
void Input_NoteDialog(const char* name) {
  std::snprintf(sInput.dialog, sizeof sInput.dialog, "%s", name ? name : "");
}

int Input_GetScriptSeed(u32* seed) {
  // Applies what is due at the current step, so a seed line counts even if no port or keyboard was
  // read yet.
  Advance(sInput.step);
  // On 0 the caller's seed is left as it was. Reading doesn't use the seed up, so later calls
  // return it again until another seed line is reached.
  if (!sInput.hasSeed) return 0;
  *seed = sInput.seed;
  return 1;
}

void Input_RecordSeed(u32 seed) {
  if (!sInput.record) return;
  InputEvent e{};
  e.type = INPUT_EVENT_SEED;
  e.seed = seed;
  // Written on every call, without the comparison that ports and keyboard counts go through.
  RecordEvent(sInput.step, e);
}

int Input_GetScriptFranchiseSeed(u32* seed) {
  Advance(sInput.step);
  // Has its own flag, so a plain seed line doesn't satisfy this call, nor the other way round.
  if (!sInput.hasFranchiseSeed) return 0;
  *seed = sInput.franchiseSeed;
  return 1;
}

void Input_RecordFranchiseSeed(u32 seed) {
  if (!sInput.record) return;
  InputEvent e{};
  e.type = INPUT_EVENT_FRANCHISE_SEED;
  e.seed = seed;
  RecordEvent(sInput.step, e);
}

void Input_RecordCard(bool in) {
  if (!sInput.record) return;
  InputEvent e{};
  e.type = INPUT_EVENT_CARD;
  e.card = in ? 1 : 0;
  // Stamped with the step last begun: a card put in during step 300 gives "300 card in", unless
  // the file already holds a later frame.
  RecordEvent(sInput.step, e);
}
