// Which clip says what, and the three blocks of the archive.
#include <algorithm>
#include <cstdlib>

#include "audiobuild/speechfile.h"
#include "commentbuild/commentbuild.h"
#include "discbuild/discbuild.h"

namespace {

// Record numbers from CommentBuild_NameRecord end at 2241, so the highest cue made from this base
// is 1646 + 2241 = 3887, which fits the i16 slots of a name record.
constexpr i32 kAnnouncerNameCueBase = 1646;


// Writes the low byte first and overwrites in place: the four bytes at `at` must already exist, so
// callers size the block before they patch it.
void Put32(std::vector<u8>* b, u32 at, u32 v) {
  for (int i = 0; i < 4; ++i) (*b)[at + static_cast<u32>(i)] = static_cast<u8>(v >> (8 * i));
}
void Put16(std::vector<u8>* b, u32 at, u16 v) {
  (*b)[at] = static_cast<u8>(v);
  (*b)[at + 1] = static_cast<u8>(v >> 8);
}

// The first run of `count` free clips from `from`; -1 when none is left.
i32 FreeRun(const std::vector<bool>& taken, i32 count, i32* from) {
  while (*from < COMMENTBUILD_CLIPS && taken[static_cast<size_t>(*from)]) ++*from;
  // `*from` stops at the lowest free clip and does not move past holes that are too short. With
  // only clip 2 taken and a count of 3, the scan finds two free clips at 0, jumps to 3 and returns
  // 3; clips 0 and 1 stay open for a later, shorter run.
  for (i32 at = *from; at + count <= COMMENTBUILD_CLIPS; ++at) {
    i32 n = 0;
    while (n < count && !taken[static_cast<size_t>(at + n)]) ++n;
    if (n == count) return at;
    // Lands on the taken clip that broke the run, and the loop's own ++at then steps over it. No
    // start in between could have worked, as its run would hit the same clip.
    at += n;
  }
  return -1;
}

}  // namespace

// Places texts in order of how little freedom they have: clips with a given id first, then the
// lines, which need adjacent clips, then the names, which take single clips from the holes left
// over. Placing names or lines earlier could occupy an id that an authored clip claims. `*out` is
// assigned only at the end, so a refused plan leaves it as it was.
bool CommentBuild_Plan(const CommentTexts& texts, const std::vector<CommentPlayerName>& names, CommentPlan* out,
                       std::string* error) {
  CommentPlan plan;
  plan.clipText.assign(COMMENTBUILD_CLIPS, "");
  plan.lines.assign(COMMENTBUILD_LINES, {});
  plan.names.assign(COMMENTBUILD_NAME_RECORDS, {});
  std::vector<bool> taken(COMMENTBUILD_CLIPS, false);
  for (const CommentClipText& c : texts.clips) {
    if (c.id < 0 || c.id >= COMMENTBUILD_CLIPS) {
      *error = c.where + ": clip " + std::to_string(c.id) + " outside 0-" + std::to_string(COMMENTBUILD_CLIPS - 1);
      return false;
    }
    if (taken[static_cast<size_t>(c.id)]) {
      *error = c.where + ": clip " + std::to_string(c.id) + " given twice";
      return false;
    }
    taken[static_cast<size_t>(c.id)] = true;
    plan.clipText[static_cast<size_t>(c.id)] = c.text;
    ++plan.rawClips;
  }
  // Holds pointers into texts.lines, which must stay unchanged while the plan is made; sorting
  // them leaves the caller's order alone.
  std::vector<const CommentLineText*> lines;
  std::vector<bool> seen(COMMENTBUILD_LINES, false);
  for (const CommentLineText& l : texts.lines) {
    if (l.id < 0 || l.id >= COMMENTBUILD_LINES) {
      *error = l.where + ": line " + std::to_string(l.id) + " outside 0-" + std::to_string(COMMENTBUILD_LINES - 1);
      return false;
    }
    if (seen[static_cast<size_t>(l.id)]) {
      *error = l.where + ": line " + std::to_string(l.id) + " given twice";
      return false;
    }
    const size_t n = l.alternatives.size();
    if (n == 0 || n > COMMENTBUILD_MAX_ALTERNATIVES ||
        std::any_of(l.alternatives.begin(), l.alternatives.end(), [](const std::string& a) { return a.empty(); })) {
      *error = l.where + ": line " + std::to_string(l.id) + " needs 1-255 alternatives, none empty";
      return false;
    }
    seen[static_cast<size_t>(l.id)] = true;
    lines.push_back(&l);
  }
  // Ids are unique by now, so the sorted order, and with it the clip numbers given out, does not
  // depend on where a line stands in the sources.
  std::sort(lines.begin(), lines.end(), [](const CommentLineText* a, const CommentLineText* b) { return a->id < b->id; });
  i32 from = 0;
  for (const CommentLineText* l : lines) {
    const i32 count = static_cast<i32>(l->alternatives.size());
    const i32 first = FreeRun(taken, count, &from);
    if (first < 0) {
      *error = l->where + ": line " + std::to_string(l->id) + ": more than 17349 clips";
      return false;
    }
    for (i32 i = 0; i < count; ++i) {
      taken[static_cast<size_t>(first + i)] = true;
      plan.clipText[static_cast<size_t>(first + i)] = l->alternatives[static_cast<size_t>(i)];
    }
    // A line is stored as a first clip and a count, which is why its alternatives must be
    // neighbours: {120, 3} means clips 120, 121 and 122.
    plan.lines[static_cast<size_t>(l->id)] = {first, count};
    plan.lineClips += count;
  }
  for (const CommentPlayerName& p : names) {
    const i32 record = CommentBuild_NameRecord(p.playerId);
    if (record < 0) {
      *error = "player " + std::to_string(p.playerId) + " (" + p.full + ") has no name record";
      return false;
    }
    CommentNameRecord& r = plan.names[static_cast<size_t>(record)];
    // A slot 1 of zero or more means an earlier entry has already filled this record. The test
    // relies on an unset slot being negative, since 0 is a valid clip.
    if (r.fixed[1] >= 0) {
      *error = "player " + std::to_string(p.playerId) + " (" + p.full + ") named twice";
      return false;
    }
    // The full name goes to slot 1 and the family name to slot 0, each with its own search, so the
    // two clips need not be adjacent. A one-word name still takes two clips with the same text.
    for (const auto& [use, text] : {std::pair<i32, const std::string*>{1, &p.full}, {0, &p.family}}) {
      const i32 clip = FreeRun(taken, 1, &from);
      if (clip < 0) {
        *error = "player " + std::to_string(p.playerId) + " (" + p.full + "): more than 17349 clips";
        return false;
      }
      taken[static_cast<size_t>(clip)] = true;
      plan.clipText[static_cast<size_t>(clip)] = *text;
      r.fixed[use] = static_cast<i16>(clip);
      ++plan.nameClips;
    }
    // Uses 16 and 17 are the ballpark announcer's: his speech file speaks
    // name record r as cue 1646 + r.
    r.fixed[3] = r.fixed[4] = static_cast<i16>(kAnnouncerNameCueBase + record);
  }
  *out = std::move(plan);
  return true;
}

// Wraps a payload in an 8-byte header and appends the list of its pointer words as 16-bit steps.
// `pointers` holds payload offsets in strictly rising order, because each step is the distance
// from the previous marked word. The values in those words must already count from the block's
// start, which is the payload offset plus 8.
std::vector<u8> CommentBuild_RelocBlock(const std::vector<u8>& payload, const std::vector<u32>& pointers) {
  std::vector<u8> block(8 + payload.size(), 0);
  std::copy(payload.begin(), payload.end(), block.begin() + 8);
  block.resize((block.size() + 3) / 4 * 4, 0);
  const u32 list = static_cast<u32>(block.size());
  Put32(&block, 4, list);
  u32 position = 0;
  auto step = [&](u32 v) {
    block.push_back(static_cast<u8>(v));
    block.push_back(static_cast<u8>(v >> 8));
  };
  for (u32 p : pointers) {
    // Distances start from the block's first byte: pointers {4, 12} give 12, then 20 - 12 = 8.
    u32 gap = p + 8 - position;
    // Skips cover whole 32 KB units and the marking step is 1..0x7FFF; a
    // gap that is a whole number of units cannot be written (our marked
    // words lie a few bytes apart).
    if (gap == 0 || gap % 32768u == 0) std::abort();
    // A gap of 70000 becomes the skip 0x8002 for two units, leaving 4464 for the marking step.
    // Skipping whole units keeps the remainder, so the abort above also ensures that the last step
    // is not 0.
    while (gap > 0x7FFF) {
      const u32 units = std::min<u32>(gap / 32768u, 0x7FFF);
      step(0x8000 | units);
      gap -= units * 32768u;
    }
    step(gap);
    position = p + 8;
  }
  // A skip of no units ends the list. The loop above cannot write this value, as it runs only for
  // gaps of at least one unit.
  step(0x8000);
  block.resize((block.size() + 3) / 4 * 4, 0);
  return block;
}

std::vector<u8> CommentBuild_MacroBlock(const std::vector<u32>& starts, const std::vector<u32>& lengths) {
  return SpeechFile_ClipTable(starts, lengths);
}

// Lays out a pointer to the entries, then 8 bytes of count and list pointer per line, then 4 bytes
// per line for its first clip. For two lines the entries start at 8 and the lists at 24. Lines
// without clips keep their entry, so the line number remains the index.
std::vector<u8> CommentBuild_BankBlock(const std::vector<CommentLinePlan>& lines) {
  const u32 entries = 8, listsAt = entries + static_cast<u32>(lines.size()) * 8;
  std::vector<u8> payload(listsAt + lines.size() * 4, 0);
  std::vector<u32> pointers = {4};
  Put32(&payload, 4, entries + 8);  // block offsets: payload + 8
  for (size_t n = 0; n < lines.size(); ++n) {
    const u32 e = entries + static_cast<u32>(n) * 8, list = listsAt + static_cast<u32>(n) * 4;
    Put32(&payload, e, static_cast<u32>(lines[n].count));
    Put32(&payload, e + 4, list + 8);
    Put16(&payload, list + 2, static_cast<u16>(lines[n].first));
    pointers.push_back(e + 4);
  }
  return CommentBuild_RelocBlock(payload, pointers);
}

std::vector<u8> CommentBuild_NamesBlock(const std::vector<CommentNameRecord>& records) {
  const u32 recordsAt = 4;
  // The end of the payload so far, where the next variant list goes. With one record it starts at
  // 4 + 16 = 20, and a list of three moves it on by 6.
  u32 variantsAt = recordsAt + static_cast<u32>(records.size()) * 16;
  std::vector<u8> payload(variantsAt, 0);
  std::vector<u32> pointers = {0};
  Put32(&payload, 0, recordsAt + 8);
  for (size_t i = 0; i < records.size(); ++i) {
    const CommentNameRecord& r = records[i];
    const u32 at = recordsAt + static_cast<u32>(i) * 16;
    for (int f = 0; f < 5; ++f) Put16(&payload, at + 2 * static_cast<u32>(f), static_cast<u16>(r.fixed[f]));
    Put16(&payload, at + 10, r.mask);
    // Without variants the pointer word stays 0 and is not marked for relocation, so it still
    // reads as null after loading.
    if (r.variants.empty()) continue;
    Put32(&payload, at + 12, variantsAt + 8);
    pointers.push_back(at + 12);
    payload.resize(variantsAt + 2 * r.variants.size(), 0);
    for (size_t v = 0; v < r.variants.size(); ++v) Put16(&payload, variantsAt + 2 * static_cast<u32>(v), static_cast<u16>(r.variants[v]));
    variantsAt = static_cast<u32>(payload.size());
  }
  return CommentBuild_RelocBlock(payload, pointers);
}

bool CommentBuild_Archive(const std::vector<u8>& macro, const std::vector<u8>& bank, const std::vector<u8>& names,
                          std::vector<u8>* archive, std::string* error) {
  return DiscBuild_WriteDirArchive(
      {{"CommentMacro.xml.bin", macro}, {"CommentBank.xml.bin", bank}, {"UniqueNameList.xml.bin", names}}, {},
      archive, error);
}

std::string CommentBuild_TextTable(const CommentPlan& plan) {
  std::string out;
  for (size_t i = 0; i < plan.clipText.size(); ++i)
    if (!plan.clipText[i].empty()) out += "clip " + std::to_string(i) + " " + plan.clipText[i] + "\n";
  for (size_t n = 0; n < plan.lines.size(); ++n)
    if (plan.lines[n].count > 0)
      out += "line " + std::to_string(n) + " " + std::to_string(plan.lines[n].first) + " " +
             std::to_string(plan.lines[n].count) + "\n";
  return out;
}
