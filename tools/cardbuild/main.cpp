// cardbuild DIR [--unformatted] [--save NAME[:BYTES]]... [--partial NAME]...
//               [--damaged NAME]... [--filler NAME:KB]... [--count LETTER N]
//               [--settings records=N,profiles=A+B,created=N,scores=N,broken,size=+-N]
//               [--icon FILE]
// Writes a memory card folder for tests (see cardbuild.h); --icon writes
// the save icon instead (the sample disc's ICONS\ZORVVIEW.ICO).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "cardbuild.h"
#include "platform/clock.h"
#include "platform/memcard.h"
#include "save/cardformat.h"

// Returns exit status 2 so that callers can write "return Usage()"; a failed build or icon write
// exits with 1.
static int Usage() {
  std::fprintf(stderr,
               "usage: cardbuild DIR [--unformatted] [--save NAME[:BYTES]]... [--partial NAME]...\n"
               "                     [--damaged NAME]... [--filler NAME:KB]... [--count LETTER N]\n"
               "                     [--settings records=N,profiles=A+B,created=N,scores=N,broken,size=+-N]\n"
               "       cardbuild --icon FILE\n");
  return 2;
}

// Collects the options into one CardBuildSpec and writes the card only after all of them have
// parsed, so a usage error leaves no half-built card. Options may repeat, and saves are written in
// the order given.
int main(int argc, char** argv) {
  // Has to precede the next check, which rejects a first argument starting with a dash.
  if (argc == 3 && std::strcmp(argv[1], "--icon") == 0) {
    const std::vector<u8> icon = CardBuild_Icon();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    return out ? 0 : 1;
  }
  if (argc < 2 || argv[1][0] == '-') return Usage();
  // The card's times come from the console clock: the virtual date, so a
  // card built twice is the same.
  Clock_SetVirtual(true);
  CardBuildSpec spec;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the option's value and moves i past it, so the loop does not read it as an option;
    // null when the arguments have run out.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--unformatted") {
      spec.formatted = false;
    } else if (a == "--save" || a == "--partial") {
      const char* v = next();
      if (!v) return Usage();
      CardBuildSave s;
      std::string text = v;
      const size_t colon = text.find(':');
      s.name = text.substr(0, colon);
      // "FFranc1:2048" gives the name FFranc1 and 2048 bytes; without a colon the default of 1024
      // stays.
      if (colon != std::string::npos) s.dataBytes = static_cast<u32>(std::strtoul(text.c_str() + colon + 1, nullptr, 10));
      s.dataFile = a == "--save";
      spec.saves.push_back(s);
    } else if (a == "--settings") {
      const char* v = next();
      // Fresh for each --settings, so keys left out fall back to the defaults and not to an
      // earlier option's values.
      CardBuildSettings settings;
      if (!v || !CardBuild_ParseSettings(v, &settings)) return Usage();
      CardBuildSave s;
      s.name = CARD_SETTINGS_NAME;
      // Because bytes is set, CardBuild_SaveData passes the file through as built, including a
      // broken check word or changed size.
      s.bytes = CardBuild_SettingsFile(settings);
      spec.saves.push_back(s);
    } else if (a == "--damaged") {
      const char* v = next();
      if (!v) return Usage();
      spec.damaged.push_back(v);
    } else if (a == "--filler") {
      const char* v = next();
      // The colon is required here, so the find below always succeeds; "OTHER:64" means one file
      // of 64 KB.
      if (!v || !std::strchr(v, ':')) return Usage();
      const std::string text = v;
      const size_t colon = text.find(':');
      spec.filler.emplace_back(text.substr(0, colon), static_cast<u32>(std::strtoul(text.c_str() + colon + 1, nullptr, 10)));
    } else if (a == "--count") {
      const char* letter = next();
      const char* n = next();
      if (!letter || !n) return Usage();
      // Only the first character of the letter argument counts, and a count of zero or less adds
      // nothing.
      CardBuild_AddDefaultSaves(&spec, letter[0], std::atoi(n), 1024);
    } else {
      return Usage();
    }
  }
  const int ok = CardBuild_Write(spec, argv[1]);
  // Releases the card selected by CardBuild_Write, after success and failure alike.
  McCard_Reset();
  return ok ? 0 : 1;
}
