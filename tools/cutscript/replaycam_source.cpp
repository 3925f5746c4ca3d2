// The replay camera scripts' assembler, lister and table writer.
#include "cutscript/replaycam_source.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "camera/replaycam_code.h"

namespace {

bool Refuse(const std::string& file, int line, const std::string& why, std::string* error) {
  *error = file + " line " + std::to_string(line) + ": " + why;
  return false;
}

bool ParseHex(const std::string& t, u32* out) {
  if (t.size() < 3 || t.size() > 10 || t[0] != '0' || (t[1] != 'x' && t[1] != 'X')) return false;
  u32 v = 0;
  for (size_t i = 2; i < t.size(); ++i) {
    const char c = t[i];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<u32>(d);
  }
  *out = v;
  return true;
}

// A signed decimal integer within i32, or a hex word.
bool ParseInteger(const std::string& t, u32* out) {
  if (ParseHex(t, out)) return true;
  size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  if (i == t.size() || t.size() - i > 10) return false;
  i64 v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<u32>(static_cast<i32>(v));
  return true;
}

// A decimal (at most 12 fraction digits) as 16.16 fixed point, truncated
// toward zero (0.3 is 0x4CCC), or a hex word.
bool ParseFixed(const std::string& t, u32* out) {
  if (ParseHex(t, out)) return true;
  const bool negative = !t.empty() && t[0] == '-';
  size_t i = negative ? 1 : 0;
  i64 whole = 0, fraction = 0, scale = 1;
  int digits = 0, fractionDigits = 0;
  for (; i < t.size() && t[i] != '.'; ++i, ++digits) {
    if (t[i] < '0' || t[i] > '9' || digits >= 5) return false;
    whole = whole * 10 + (t[i] - '0');
  }
  if (i < t.size()) {
    for (++i; i < t.size(); ++i, ++fractionDigits) {
      if (t[i] < '0' || t[i] > '9' || fractionDigits >= 12) return false;
      fraction = fraction * 10 + (t[i] - '0');
      scale *= 10;
    }
    if (fractionDigits == 0) return false;
  }
  if (digits == 0) return false;
  const i64 magnitude = whole * 65536 + fraction * 65536 / scale;
  if (magnitude > (negative ? i64{1} << 31 : (i64{1} << 31) - 1)) return false;
  *out = static_cast<u32>(static_cast<i32>(negative ? -magnitude : magnitude));
  return true;
}

// The shortest decimal that ParseFixed turns into the word.
std::string FixedText(u32 word) {
  const i64 v = static_cast<i32>(word);
  const i64 a = v < 0 ? -v : v;
  i64 p = 1;
  for (int k = 0;; ++k, p *= 10) {
    const i64 q = (a * p + 65535) / 65536;  // the least k-digit decimal at or above a / 65536
    if (q * 65536 >= (a + 1) * p) continue;
    std::string out = v < 0 ? "-" : "";
    out.append(std::to_string(q / p));
    if (k > 0) out.append(".").append(std::to_string(q % p + p).substr(1));  // k digits, leading zeros kept
    return out;
  }
}

std::string WordText(u32 word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

std::string OperandText(char kind, u32 word) {
  if (kind == 'f') return FixedText(word);
  if (kind == 'w') return WordText(word);
  return std::to_string(static_cast<i32>(word));
}

int OpcodeByName(const std::string& name) {
  for (u32 n = 0; n < REPLAYCAM_OP_COUNT; ++n)
    if (name == REPLAYCAM_NAMES[n]) return static_cast<int>(n);
  return -1;
}

// One instruction's listing, or "" when the words there are none.
std::string ListInstruction(const u32* w, size_t left, size_t* length) {
  const int count = ReplayCam_OperandCount(w[0]);
  *length = 1;
  if (count < 0 || left <= static_cast<size_t>(count)) return "";
  const u32 n = w[0] - REPLAYCAM_FIRST_OP;
  std::string text = REPLAYCAM_NAMES[n];
  for (int i = 0; i < count; ++i) text.append(" ").append(OperandText(REPLAYCAM_OPERANDS[n][i], w[1 + i]));
  *length = 1 + static_cast<size_t>(count);
  return text;
}

}  // namespace

bool ReplayCam_Assemble(const std::string& file, const std::string& text, std::vector<u32>* words,
                        std::string* error) {
  words->clear();
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream tokens(line);
    std::string name;
    if (!(tokens >> name)) continue;
    std::vector<std::string> operands;
    for (std::string t; tokens >> t;) operands.push_back(t);
    if (name == "WORD") {
      if (operands.empty()) return Refuse(file, number, "WORD without a word", error);
      for (const std::string& t : operands) {
        u32 w = 0;
        if (!ParseHex(t, &w)) return Refuse(file, number, "not a hex word: " + t, error);
        words->push_back(w);
      }
      continue;
    }
    const int op = OpcodeByName(name);
    if (op < 0) return Refuse(file, number, "unknown instruction " + name, error);
    const std::string kinds = REPLAYCAM_OPERANDS[op];
    if (operands.size() != kinds.size())
      return Refuse(file, number, name + " takes " + std::to_string(kinds.size()) + " operands", error);
    words->push_back(REPLAYCAM_FIRST_OP + static_cast<u32>(op));
    for (size_t i = 0; i < kinds.size(); ++i) {
      u32 w = 0;
      const bool ok = kinds[i] == 'f' ? ParseFixed(operands[i], &w) : ParseInteger(operands[i], &w);
      if (!ok)
        return Refuse(file, number,
                      "operand " + std::to_string(i + 1) + " of " + name + " is not " +
                          (kinds[i] == 'f' ? "a number within +-32768" : "an integer"),
                      error);
      words->push_back(w);
    }
  }
  return true;
}

bool ReplayCam_AssembleAll(const std::string& dir, std::vector<std::vector<u32>>* scripts, std::string* error) {
  scripts->assign(REPLAYCAM_SCRIPT_COUNT, {});
  for (int id = 0; id < REPLAYCAM_SCRIPT_COUNT; ++id) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d.txt", id);
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in) {
      *error = std::string("cannot read ") + name;
      return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<u32>& words = (*scripts)[static_cast<size_t>(id)];
    if (!ReplayCam_Assemble(name, text, &words, error)) return false;
    if (words.empty() || words.back() != REPLAYCAM_END) {
      *error = std::string(name) + ": the script does not end with REPLAYCAM_END";
      return false;
    }
  }
  return true;
}

std::string ReplayCam_List(const u32* words, size_t count) {
  std::string out;
  size_t i = 0;
  while (i < count) {
    size_t length = 1;
    std::string text = ListInstruction(words + i, count - i, &length);
    if (text.empty()) {
      // A word that is no opcode on its own; an instruction cut short with
      // all that is left.
      length = ReplayCam_OperandCount(words[i]) < 0 ? 1 : count - i;
      text = "WORD";
      for (size_t k = 0; k < length; ++k) text.append(" ").append(WordText(words[i + k]));
    }
    out += text + "\n";
    i += length;
  }
  return out;
}

std::string ReplayCam_DataSource(const std::vector<std::vector<u32>>& scripts) {
  std::string out;
  out += "// Generated by `cutscript replaycam build data/replaycams src/camera/replaycams_data.cpp`\n";
  out += "// from the sources in data/replaycams (docs/formats/replaycam.md): do not edit.\n";
  out += "#include \"camera/replaycam_code.h\"\n\n";
  out += "// Script i is words OFFSETS[i] .. OFFSETS[i + 1].\n";
  out += "const u16 REPLAYCAM_OFFSETS[REPLAYCAM_SCRIPT_COUNT + 1] = {\n";
  size_t total = 0;
  for (size_t i = 0; i < scripts.size(); ++i) {
    out += "    " + std::to_string(total) + ",  // " + std::to_string(i) + "\n";
    total += scripts[i].size();
  }
  out += "    " + std::to_string(total) + ",\n};\n\n";
  out += "// One instruction a line, with its listing.\n";
  out += "const u32 REPLAYCAM_WORDS[] = {\n";
  for (size_t i = 0; i < scripts.size(); ++i) {
    out += "    // " + std::to_string(i) + "\n";
    const std::vector<u32>& w = scripts[i];
    size_t at = 0;
    while (at < w.size()) {
      size_t length = 1;
      std::string text = ListInstruction(w.data() + at, w.size() - at, &length);
      if (text.empty()) length = 1;
      std::string line = "   ";
      for (size_t k = 0; k < length; ++k) line.append(" ").append(WordText(w[at + k])).append(",");
      out += line + (text.empty() ? "" : "  // " + text) + "\n";
      at += length;
    }
  }
  out += "};\n";
  out += "static_assert(sizeof(REPLAYCAM_WORDS) == 4 * " + std::to_string(total) + ");\n";
  return out;
}
