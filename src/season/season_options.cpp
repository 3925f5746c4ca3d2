// The season set-up menu's 15 option rows, one per byte of the season's
// options, and their copies to and from the option bytes. The menu that
// shows them opens SeasonSettings_GetOptionRows with the option list; their
// first values are those of a new season's set-up.
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/flash_symbol_ids.h"
#include "season/season_new.h"
#include "season/season_record.h"

namespace {

constexpr i8 kChoices = 0;

const char* const kOffOn[] = {"Off", "On", nullptr};
const char* const kLengths[] = {"10 Games", "20 Games", "40 Games", "82 Games", "120 Games", "162 Games", nullptr};
const char* const kDrafts[] = {"Off", "Random Order", "Fixed Order", "Serpentine", nullptr};
const char* const kFormats[] = {"1-1-1", "1-1-3", "1-3-5", "3-3-3", "3-3-5", "3-5-5",
                                "3-5-7", "5-5-5", "5-5-7", "5-7-7", "7-7-7", nullptr};
const char* const kInjuryManagement[] = {"Always off", "Minor injuries only", "Always on", nullptr};

// label, choices (null: the numbers 1-30), first value
struct OptionText {
  const char* label;
  const char* const* choices;
  i16 firstValue;
};
constexpr OptionText kOptions[SEASON_SETTINGS_COUNT] = {
    {"Number Of Players", nullptr, 1},               // 0
    {"Season Length", kLengths, 5},                  // 1
    {"Fantasy Draft", kDrafts, 0},                   // 2
    {"Playoff Format", kFormats, 6},                 // 3
    {"Injuries", kOffOn, 1},                         // 4
    {"CPU Trading", kOffOn, 1},                      // 5
    {"Hitter Fatigue", kOffOn, 1},                   // 6
    {"Depth Chart Subs", kOffOn, 1},                 // 7
    {"Injury Management", kInjuryManagement, 1},     // 8
    {"CPU Trade Proposals", kOffOn, 1},              // 9
    {"Lineup Management", kOffOn, 0},                // 10
    {"Pitching Rotation Mgmt", kOffOn, 0},           // 11
    {"Auto Minors Mgmt", kOffOn, 0},                 // 12
    {"All Fictional Players", kOffOn, 0},            // 13
    {"Trade Deadline", kOffOn, 1},                   // 14
};

struct Options {
  OptionValueTable values[SEASON_SETTINGS_COUNT];
  OptionDef defs[SEASON_SETTINGS_COUNT];
  OptionRow rows[SEASON_SETTINGS_COUNT + 1];
};

// The option rows and their current values: set up at their first use;
// the values are the menu's, not saved with a season.
Options& Rows() {
  static Options o = [] {
    Options t{};
    for (u32 b = 0; b < SEASON_SETTINGS_COUNT; ++b) {
      const OptionText& x = kOptions[b];
      t.values[b] = {x.label, x.choices ? 0 : 30, x.choices};
      t.defs[b] = OptionDef{&t.values[b], kChoices, 0, static_cast<i16>(x.choices ? 0 : 1), -1, -1, x.firstValue, 0,
                            nullptr, 0};
    }
    return t;
  }();
  for (u32 b = 0; b < SEASON_SETTINGS_COUNT; ++b) o.rows[b].definition = &o.defs[b];
  o.rows[SEASON_SETTINGS_COUNT].definition = nullptr;
  return o;
}

}  // namespace

OptionRow* SeasonSettings_GetOptionRows() { return Rows().rows; }

void SeasonSettings_ToMenuOptions(const SeasonSettings* settings) {
  const u8* bytes = reinterpret_cast<const u8*>(settings);
  Options& o = Rows();
  for (u32 b = 0; b < SEASON_SETTINGS_COUNT; ++b) o.defs[b].current = bytes[b];
}

void SeasonSettings_FromMenuOptions(SeasonSettings* out) {
  u8* bytes = reinterpret_cast<u8*>(out);
  const Options& o = Rows();
  for (u32 b = 0; b < SEASON_SETTINGS_COUNT; ++b) bytes[b] = static_cast<u8>(o.defs[b].current);
  // The career's rules page always plays the whole 162 games.
  const FlashScreen* screen = Screen_GetCurrent();
  if (screen && screen->currentMenu == SYM_GMCareer_Rules_Menu) out->seasonLength = 5;
}
