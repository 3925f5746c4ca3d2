// The settings screens' vocabulary: every option's title, choices or range,
// default and help text; the pages that show them; the 40 gameplay sliders
// (34 with an option) and the four difficulty presets. The options' current
// values are the only thing here that changes; the front end's set-up
// copies them to and from the pregame record.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"

namespace {

// Display styles that Define copies into an OptionDef's kind. Plain choice lists and most number
// ranges use 0; the six volume levels and the sliders use the meter.
constexpr i8 STYLE_CHOICES = 0;
constexpr i8 STYLE_METER = 4;

// The lists of choices end in a null pointer, and that is their only length mark: Define passes a
// count of 0 for them. An entry's position is tied to the stored value, so inserting or reordering
// entries changes what existing values, defaults and presets mean.
const char* const kOffOn[] = {"Off", "On", nullptr};
const char* const kDifficulties[] = {"Rookie", "Pro", "All-Star", "Legend", nullptr};
const char* const kConditions[] = {"Day", "Night", nullptr};
const char* const kDesignatedHitter[] = {"AL Home Team", "Always On", "Always Off", nullptr};
// The difficulty presets index this list by number: 2 is "Fast" and 3 is "Real", which is also the
// default.
const char* const kPitchSpeeds[] = {"Slow", "Medium", "Fast", "Real", nullptr};
const char* const kBattingAims[] = {"True Aim", "Cursor", "Timing Only", nullptr};
const char* const kBattingSwings[] = {"2-Button", "Classic", nullptr};
// "N/A" is entry 4, the default, which goes with the Batting Aim default of 0, "True Aim". The
// presets pick only from the four real sizes, and only when the aim is "Cursor".
const char* const kCursorSizes[] = {"Very Small", "Small", "Medium", "Large", "N/A", nullptr};
const char* const kCameraViews[] = {"Low Zoom", "Low Wide", "Medium", "High", "Offset", "Overhead", "Pitcher", nullptr};
const char* const kTickerModes[] = {"Off", "On Idle", "Always On", nullptr};

// One option: its title, its choices (null: a range of `count` values from
// `first`), display style, default and help text.
struct OptionText {
  // Used directly as the index into sVocab's arrays, so it must be at least 0 and below
  // SETOPT_COUNT. Two rows with the same id would leave only the later one in effect.
  i32 option;
  const char* title;
  const char* const* choices;
  // For a range, the lowest value. A list may have an offset too: potentials start at 1, so a
  // stored 1 reads "D-" and 12 reads "A+".
  i16 first;
  // Number of values, not the highest one: first 1 with count 9 gives 1 to 9 innings, and first 0
  // with count 11 gives levels 0 to 10. Left at 0 when there are choices, since Define ignores it
  // then.
  i16 count;
  i8 style;
  // A value in the option's own units, not a position in the range: 9 means nine innings, although
  // it is the ninth step from 1, and a weight of 185 is 45 steps above the first value, 140.
  i16 defaultValue;
  // May be null, as it is for the whole player editor table; Options_GetHelp then returns null for
  // an option that does exist.
  const char* help;
};

// clang-format off
constexpr OptionText kOptions[] = {
    {SETOPT_GAME_DIFFICULTY, "Game Difficulty", kDifficulties, 0, 0, STYLE_CHOICES, 1,
     "If you're just getting started, try Rookie.  Too easy? Legend will provide you with some stiff competition."},
    {SETOPT_LENGTH_OF_GAME, "Length Of Game", nullptr, 1, 9, STYLE_CHOICES, 9,
     "Anywhere from 1 to 9 innings.  You can also get through a game more quickly by turning on Quick Play in the Presentation options."},
    {SETOPT_GAME_CONDITIONS, "Game Conditions", kConditions, 0, 0, STYLE_CHOICES, 0,
     "The difference between these options is like night and day!"},
    {SETOPT_DESIGNATED_HITTER, "Designated Hitter", kDesignatedHitter, 0, 0, STYLE_CHOICES, 0,
     "Enable or disable the DH.  AL Home Team sets the DH on only if an AL team is hosting, in accordance with official PLV rules."},
    {SETOPT_WIND, "Wind", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "Turns wind off or on.  Has no effect in domed stadiums."},
    {SETOPT_EJECTIONS, "In-game Ejections", kOffOn, 0, 0, STYLE_CHOICES, 1,
     " Turns ejections of unruly players on or off."},
    {SETOPT_INJURIES, "Injuries", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With injuries off, players will never be injured during a game (excludes simulation)."},
    {SETOPT_PITCHER_FATIGUE, "Pitcher Fatigue", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With Pitcher Fatigue off, pitchers will never tire."},
    {SETOPT_ACTIVE_BULLPEN, "Active Bullpen", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With Active Bullpen off, pitchers don't need to be warmed up before entering a game."},
    {SETOPT_CUSTOM_SLIDER, "Custom Slider", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Activates the custom settings found on the Gameplay Sliders screen."},
    {SETOPT_CONFIDENCE, "Confidence", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With confidence turned off, player ratings are not affected by confidence level, and players do not gain or lose confidence over the course of a game."},
    {SETOPT_SPEED_BOOSTS, "Speed Boosts", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With speed boosts turned off, players are no longer able to sprint faster or throw harder than normal for a short time."},
    {SETOPT_PITCH_SPEED, "Pitch Speed", kPitchSpeeds, 0, 0, STYLE_CHOICES, 3,
     "If realistic pitch speeds are too fast, try one of the slower settings."},
    {SETOPT_SWING_FEEDBACK, "Swing Feedback", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With swing feedback on, if you swing and miss, you will see a short message after the pitch telling you why you missed."},
    {SETOPT_STRIKE_ZONE, "Strike Zone", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "Turns the Strike Zone display on or off."},
    {SETOPT_PITCH_PREVIEW, "Pitch Preview", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Pitch preview shows where the next pitch will go."},
    {SETOPT_POP_FLY_LOCK, "Pop Fly Lock", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "Locks your fielder into place when he's in the right position to catch a fly ball."},
    {SETOPT_BATTING_AIM, "Batting Aim", kBattingAims, 0, 0, STYLE_CHOICES, 0,
     "With True Aim, point in the direction you want to swing...the better your aim, the better the hit."},
    {SETOPT_BATTING_SWING, "Batting Swing", kBattingSwings, 0, 0, STYLE_CHOICES, 0,
     "The two-button setup gives you separate buttons for Contact and Power swings.  The classic option simplifies matters, with only one swing button to press."},
    {SETOPT_BATTING_CURSOR_SIZE, "Batting Cursor Size", kCursorSizes, 0, 0, STYLE_CHOICES, 4,
     "If cursor Batting Aim is enabled, this option allows you to change the size of the batting cursor."},
    {SETOPT_POWER_PITCHING, "Power Pitching", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "If power pitching is turned off, you will not be able to change the amount of effort you put into a pitch."},
    {SETOPT_PITCH_CURSOR, "Pitch Cursor", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Displays an indicator that assists you in aiming your pitches."},
    {SETOPT_SMART_FIELDING, "Smart Fielding", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "If you try to run the wrong direction with a fielder, smart fielding will make you take a better route to the ball."},
    {SETOPT_SMART_THROW, "Smart Throw", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Smart throwing will pick the best base to throw to when you press any throw button.  You still need to cut off throws on your own."},
    {SETOPT_ASSISTED_BASERUNNING, "Assisted Baserunning", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Assisted baserunning automatically makes baserunning decisions for you from the moment the ball is put in play until you give them a baserunning command."},
    {SETOPT_AUTO_RESELECT, "Auto-reselect Fielder", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "With this option on, the CPU automatically switches fielders for you."},
    {SETOPT_AUTO_ROUND_BASES, "Auto-Round Bases", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "When appropriate, your runners will turn slightly past their bases without your input, just in case there is an opportunity for them to advance further."},
    {SETOPT_AWAY_BATTING_CAMERA, "Away Team Batting", kCameraViews, 0, 0, STYLE_CHOICES, 0,
     "Sets the camera view for the top of each inning."},
    {SETOPT_HOME_BATTING_CAMERA, "Home Team Batting", kCameraViews, 0, 0, STYLE_CHOICES, 0,
     "Sets the camera view for the bottom of each inning."},
    {SETOPT_FIRST_PERSON, "First Person Mode", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Activates First Person Baseball"},
    {SETOPT_THIRD_PERSON_FIELDING, "3rd Person Fielding", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Switches the First Person fielding camera to a behind-the fielder view"},
    {SETOPT_THIRD_PERSON_BATTING, "3rd Person Batting", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Switches the First Person batting camera to a catcher view"},
    {SETOPT_LEVEL_ANNOUNCER, "Announcer", nullptr, 0, 11, STYLE_METER, 8,
     "Adjust the volume of the play by play from the broadcast booth."},
    {SETOPT_LEVEL_PA, "PA Announcer", nullptr, 0, 11, STYLE_METER, 7,
     "Adjust the volume of the stadium announcer."},
    {SETOPT_LEVEL_MUSIC, "Music", nullptr, 0, 11, STYLE_METER, 8,
     "Crank up the music or turn it down.  It's your party."},
    {SETOPT_LEVEL_CROWD, "Crowd", nullptr, 0, 11, STYLE_METER, 8,
     "The crowd will roar quietly if you like."},
    {SETOPT_LEVEL_UMPIRE, "Umpire", nullptr, 0, 11, STYLE_METER, 7,
     "You won't get ejected if you tell the umpire to shut up."},
    {SETOPT_LEVEL_EFFECTS, "Game FX", nullptr, 0, 11, STYLE_METER, 10,
     "Adjust the volume of sound effects such as the crack of the bat. "},
    {SETOPT_BACKGROUND_MUSIC, "Background Music", nullptr, 1, 6, STYLE_CHOICES, 1,
     "Don't like the default background music? Change it to something else."},
    {SETOPT_VIBRATION, "Vibration", kOffOn, 0, 0, STYLE_CHOICES, 1,
     "Turn controller vibration on or off."},
    {SETOPT_QUICK_PLAY, "Quick Play", kOffOn, 0, 0, STYLE_CHOICES, 0,
     "Trims down cutscenes for a faster game."},
    {SETOPT_SPORTS_TICKER, "Sports Ticker", kTickerModes, 0, 0, STYLE_CHOICES, 1,
     "Want to see whats going on in the rest of the league? Have the Ticker shown all the time."},
};

// The player editor's options: its stats, appearance and summary rows. The
// name rows show the names being edited, one choice each; the batting
// stance, windup and stretch choices are built with the tables below.
const char* const kPositions[] = {"Pitcher",      "Catcher",      "1st Baseman",    "2nd Baseman",   "3rd Baseman",
                                  "Shortstop",    "Left Fielder", "Center Fielder", "Right Fielder", nullptr};
// Not interchangeable with the batting list below, though 0 and 1 agree: only batting has a third
// entry, "Switch".
const char* const kLeftRight[] = {"Left", "Right", nullptr};
const char* const kBatHands[] = {"Left", "Right", "Switch", nullptr};
const char* const kBuilds[] = {"Skinny", "Heavy", "Built", "Normal", nullptr};
// Stored potential 1-12 reads as the player card grades it.
const char* const kPotentials[] = {"D-", "D", "D+", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+", nullptr};
const char* const kSleeves[] = {"Long", "Short", nullptr};
const char* const kNoYes[] = {"No", "Yes", nullptr};
const char* const kTenLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", nullptr};
const char* const kThreeLetters[] = {"A", "B", "C", nullptr};
// Gloves and wristbands offer the same four words in different orders, so the lists cannot be
// merged: a stored 1 is "Left" for gloves but "Both" for wristbands.
const char* const kGloveSides[] = {"None", "Left", "Right", "Both", nullptr};
const char* const kWristbands[] = {"None", "Both", "Left", "Right", nullptr};
const char* const kSocks[] = {"Hidden Socks", "Hidden Stirrups", "Socks Over Pants", "Stirrups Over Pants", nullptr};
const char* const kMasks[] = {"Traditional", "Hockey", nullptr};
const char* const kBlank[] = {"", nullptr};

// Only the blank editor row has this style. Define stores it as the kind like the other styles, so
// the option still counts as existing.
constexpr i8 STYLE_NONE = -1;

// clang-format off
constexpr OptionText kEditorOptions[] = {
    {SETOPT_EDIT_POSITION,            "Player Position",      kPositions,    1, 0,   STYLE_CHOICES, 2, nullptr},
    {SETOPT_EDIT_UNIFORM,             "Uniform Number",       nullptr,       0, 100, STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_THROWS,              "Throws",               kLeftRight,    0, 0,   STYLE_CHOICES, 1, nullptr},
    {SETOPT_EDIT_BATS,                "Bats",                 kBatHands,     0, 0,   STYLE_CHOICES, 1, nullptr},
    {SETOPT_EDIT_WEIGHT,              "Weight (lbs)",         nullptr,     140, 161, STYLE_CHOICES, 185, nullptr},
    {SETOPT_EDIT_BUILD,               "Build",                kBuilds,       0, 0,   STYLE_CHOICES, 3, nullptr},
    {SETOPT_EDIT_AGE,                 "Age",                  nullptr,      18, 28,  STYLE_CHOICES, 25, nullptr},
    {SETOPT_EDIT_POTENTIAL,           "Potential",            kPotentials,   1, 0,   STYLE_CHOICES, 1, nullptr},
    {SETOPT_EDIT_HEAD,                "Head",                 nullptr,       0, 35,  STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_UNDERSHIRT,          "Undershirt Style",     kSleeves,      0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_ELBOW,               "Elbow Protector",      kNoYes,        0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_GLOVE_STYLE,         "Fielding Glove Style", kTenLetters,   0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_BATTING_GLOVES,      "Batting Gloves",       kGloveSides,   0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_BATTING_GLOVE_COLOR, "Batting Glove Color",  kThreeLetters, 0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_WRISTBAND_STYLE,     "Wristband Style",      kWristbands,   0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_WRISTBAND_COLOR,     "Wristband Color",      kThreeLetters, 0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_BAT_COLOR,           "Bat Color",            kTenLetters,   0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_SOCKS,               "Sock Type",            kSocks,        0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_HIGH_TOPS,           "High Top Shoes",       kNoYes,        0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_SHIN_GUARD,          "Shin Guard",           kNoYes,        0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_CATCHER_MASK,        "Catcher Mask",         kMasks,        0, 0,   STYLE_CHOICES, 0, nullptr},
    {SETOPT_EDIT_BLANK,               "",                     kBlank,        0, 0,   STYLE_NONE,    0, nullptr},
    {SETOPT_EDIT_HITTING,             "Hitting",              nullptr,       1, 100, STYLE_CHOICES, 50, nullptr},
    {SETOPT_EDIT_POWER,               "Power",                nullptr,       1, 100, STYLE_CHOICES, 50, nullptr},
    {SETOPT_EDIT_SPEED,               "Speed",                nullptr,       1, 100, STYLE_CHOICES, 50, nullptr},
    {SETOPT_EDIT_ARM_STRENGTH,        "Arm Strength",         nullptr,       1, 100, STYLE_CHOICES, 50, nullptr},
};
// clang-format on
const char* const kSummaryPitchTitles[] = {"Fastball", "Slider",      "Curveball", "Change-Up", "Screwball",
                                           "Knuckleball", "Sinker",    "Cutter",    "Splitter"};
// The pitch options must be the last ids before SETOPT_COUNT, with one title for each, because
// EnsureReady walks from SETOPT_EDIT_PITCH_FIRST to the end and uses the offset as the index into
// the titles. A new option id added after them would break the build here.
static_assert(std::size(kSummaryPitchTitles) == SETOPT_COUNT - SETOPT_EDIT_PITCH_FIRST);

// Choices built at start: the names being edited, the heights and the
// motion styles. Generic styles come first in the editor's order; the
// stance table's unused rows stay "NULL" so the list never stops on them;
// the styles named after players are numbered in table order.
constexpr i32 EDIT_HEIGHTS = 24;  // 5 ft 0 in .. 6 ft 11 in
// Stance values 0 to 4 are the generic ones, 5 to 49 are the unused rows and 50 to 123 are
// "Signature 1" to "Signature 74".
constexpr i32 EDIT_STANCES = 124;
// BuildStyleList has this 5 written out as a literal, and the windup and stretch lists rely on it
// too, so changing it here alone is not enough.
constexpr i32 EDIT_STANCE_GENERIC = 5;
constexpr i32 EDIT_STANCE_FIRST_SIGNATURE = 50;
// Five generic windups, then "Signature 1" to "Signature 55" for values 5 to 59, with no unused
// rows between them.
constexpr i32 EDIT_WINDUPS = 60;
// Five generic stretches, then "Signature 1" to "Signature 66" for values 5 to 70.
constexpr i32 EDIT_STRETCHES = 71;
// Bytes with the terminator, so a name shows at most 31 characters.
constexpr i32 EDIT_NAME_TEXT = 32;
// The longest run of styles named after players: the stances'.
constexpr i32 EDIT_SIGNATURES = EDIT_STANCES - EDIT_STANCE_FIRST_SIGNATURE;
// The three lists share one set of signature texts, so the other two may not need more than the
// stances' 74. They need 55 and 66; a longer list would make BuildStyleList index past the texts.
static_assert(EDIT_WINDUPS - 5 <= EDIT_SIGNATURES && EDIT_STRETCHES - 5 <= EDIT_SIGNATURES);
const char* const kStanceGeneric[EDIT_STANCE_GENERIC] = {"High", "Open", "Closed", "Medium", "Low"};
// Must hold at least five entries, as must the stretch list: BuildStyleList reads generic[0] to
// generic[4] whatever the array's size.
const char* const kWindupGeneric[] = {"Stretch Only", "Overhead", "Three Quarter", "Sidearm", "Submarine"};
const char* const kStretchGeneric[] = {"No Stretch", "Overhead", "Three Quarter", "Sidearm", "Submarine"};

// Storage for the texts and for the null-ended pointer lists over them. The lists point into the
// same object, so a copy of this struct would still refer to the original's texts.
struct EditorChoices {
  // Index 0 is the first name and 1 the last name, the order Options_SetNameText relies on.
  char nameTexts[2][EDIT_NAME_TEXT];
  // One list for each name: a pointer to its text, then the null that ends it.
  const char* names[2][2];
  // The longest text, 6'11", takes six bytes with its terminator.
  char heightTexts[EDIT_HEIGHTS][8];
  const char* heights[EDIT_HEIGHTS + 1];
  char signatures[EDIT_SIGNATURES][16];  // "Signature n", shared by the three lists
  // The extra slot in this and the other lists holds the closing null.
  const char* stances[EDIT_STANCES + 1];
  const char* windups[EDIT_WINDUPS + 1];
  const char* stretches[EDIT_STRETCHES + 1];
};
// Lives for the whole run, as it must: the value tables in sVocab keep pointers into it.
EditorChoices sChoices;

// Fills out[0] to out[count] for one motion style, so the array needs count + 1 slots. Below 5
// comes a generic name, then filler up to firstSignature, then the signatures from number 1. For
// stances, entry 4 is "Low", 49 is filler and 50 is "Signature 1". Windups and stretches pass 5 as
// firstSignature, so they never reach the filler branch.
void BuildStyleList(const char** out, i32 count, const char* const* generic, i32 firstSignature) {
  for (i32 i = 0; i < count; ++i) {
    if (i < 5) {
      out[i] = generic[i];
    } else if (i < firstSignature) {
      // This is a four-letter text, not a null pointer. A real null here would end the stance list
      // after its five generic entries and cut off the signatures.
      out[i] = "NULL";
    } else {
      // Stores a pointer to the shared text, so entry 5 of the windups and entry 50 of the stances
      // are the same "Signature 1" string.
      out[i] = sChoices.signatures[i - firstSignature];
    }
  }
  out[count] = nullptr;
}

// Runs once, from EnsureReady. Running it again would blank the names being edited.
void BuildEditorChoices() {
  for (i32 n = 0; n < 2; ++n) {
    sChoices.nameTexts[n][0] = 0;
    // The list points at the buffer itself, so Options_SetNameText can change the shown name by
    // rewriting the characters, with no table to rebuild.
    sChoices.names[n][0] = sChoices.nameTexts[n];
    sChoices.names[n][1] = nullptr;
  }
  for (i32 h = 0; h < EDIT_HEIGHTS; ++h) {
    // The value counts inches above five feet: 0 gives 5'0", 12 gives 6'0" and 23 gives 6'11".
    std::snprintf(sChoices.heightTexts[h], sizeof sChoices.heightTexts[h], "%d'%d\"", 5 + h / 12, h % 12);
    sChoices.heights[h] = sChoices.heightTexts[h];
  }
  sChoices.heights[EDIT_HEIGHTS] = nullptr;
  // The numbers shown start at 1 while the index starts at 0, so the last text, index 73, reads
  // "Signature 74".
  for (i32 s = 0; s < EDIT_SIGNATURES; ++s)
    std::snprintf(sChoices.signatures[s], sizeof sChoices.signatures[s], "Signature %d", s + 1);
  BuildStyleList(sChoices.stances, EDIT_STANCES, kStanceGeneric, EDIT_STANCE_FIRST_SIGNATURE);
  BuildStyleList(sChoices.windups, EDIT_WINDUPS, kWindupGeneric, 5);
  BuildStyleList(sChoices.stretches, EDIT_STRETCHES, kStretchGeneric, 5);
}

// The sliders with an option: (slider, title, help).
struct SliderText {
  // The slider's number, added to S0 to get its option id. Numbers 3 to 8 have no row here, so
  // Options_GetValue answers -1 for them and Options_SetValue ignores them.
  i32 slider;
  const char* title;
  const char* help;
};
// No range, style or default here: EnsureReady gives the same ones to every slider.
constexpr SliderText kSliders[] = {
    {0, "Offense: Power", "Adjusts how hard human-controlled batters hit the ball."},
    {1, "Offense: Baserunning Speed", "Adjusts how fast human-controlled baserunners run."},
    {2, "Offense: Stealing Success", "Adjusts how fast would-be basestealers run"},
    {9, "Defense: Catcher Errors", "Adjusts how many errors human-controlled catchers make."},
    {10, "Defense: Infield Errors", "Adjusts how many errors human-controlled infielders make."},
    {11, "Defense: Outfield Errors", "Adjusts how many errors human-controlled outfielders make."},
    {12, "Pitching: Variability", "Adjusts the level of control that human-controlled pitchers possess."},
    {13, "Pitching: Fatigue", "Adjusts the rate at which human-controlled pitchers tire."},
    {14, "Contact", "Adjusts the frequency with which CPU-controlled swings make contact."},
    {15, "Skill", "Adjusts the CPU's ability to get base hits."},
    {16, "Take Strike Overall", "Adjusts the overall frequency with which CPU batters take strikes."},
    {17, "Take Strike Ahead", "Adjusts the frequency with which CPU batters take strikes when ahead in the count."},
    {18, "Take Strike Behind", "Adjusts the frequency with which CPU batters take strikes when behind in the count."},
    {19, "Take Ball Overall", "Adjusts the overall frequency with which CPU batters take balls."},
    {20, "Take Ball Ahead", "Adjusts the frequency with which CPU batters take balls when ahead in the count."},
    {21, "Take Ball Behind", "Adjusts the frequency with which CPU batters take balls when behind in the count."},
    {22, "CPU Hitting Power", "Adjusts the CPU's hitting power"},
    {23, "Aggressive", "Adjusts the frequency with which CPU-controlled runners try to advance."},
    {24, "Steal 2nd", "Adjusts the frequency of attempted steals of second base by CPU-controlled runners."},
    {25, "Steal 3rd", "Adjusts the frequency of attempted steals of third base by CPU-controlled runners."},
    {26, "Offensive AI: Hit 'N Run", "Adjusts the frequency at which the CPU team will call for a hit-and-run."},
    {27, "Offensive AI: Sacrifice Bunt", "Adjusts the frequency at which the CPU team will try to use a sacrifice bunt to advance runners."},
    {28, "Offensive AI: Squeeze", "Adjusts the frequency at which the CPU team will call for a squeeze bunt."},
    {29, "Corner", "Adjusts the frequency with which CPU-controlled pitchers will nibble at corners."},
    {30, "Change Speed", "Adjusts the frequency with which CPU-controlled pitchers change speeds."},
    {31, "Change Location", "Adjusts the frequency with which CPU-controlled pitchers work opposite corners of the plate."},
    {32, "Throw Strike Overall", "Adjusts the overall frequency with which CPU-controlled pitchers throw strikes."},
    {33, "Throw Strike Ahead", "Adjusts the frequency with which CPU-controlled pitchers throw strikes when ahead in the count."},
    {34, "Throw Strike Behind", "Adjusts the frequency with which CPU-controlled pitchers throw strikes when behind in the count."},
    {35, "Pickoff", "Adjusts the frequency with which CPU-controlled pitchers attempt pickoffs."},
    {36, "Pitchout", "Adjusts the frequency with which CPU-controlled pitchers use pitchouts to prevent steals."},
    {37, "Defensive AI: Catching Aggr.", "Adjusts the frequency at which CPU-controlled fielders dive, leap, lunge, or take aggressive routes toward the ball."},
    {38, "Defensive AI: Throwing Aggr.", "Adjusts the frequency at which the CPU will go for the lead runner on a close play."},
    {39, "Injuries", "Adjusts the frequency of injuries in the game.  There is a max of 1 injury/game in a season, franchise, or career mode and a max of 3/game in a quick game or exhibition."},
};
// clang-format on
static_assert(std::size(kSliders) == 34);

// Slider n is option S0 + n, so the page lists below can be read against the slider numbers in
// kSliders.
constexpr i32 S0 = SETOPT_SLIDER_0;

// The pages' options in screen order (-1 ends a page).
constexpr i32 kSetupPage[] = {SETOPT_GAME_DIFFICULTY, SETOPT_LENGTH_OF_GAME, SETOPT_GAME_CONDITIONS,
                              SETOPT_DESIGNATED_HITTER, SETOPT_WIND, SETOPT_EJECTIONS, SETOPT_INJURIES,
                              SETOPT_PITCHER_FATIGUE, SETOPT_ACTIVE_BULLPEN, SETOPT_CUSTOM_SLIDER,
                              SETOPT_CONFIDENCE, SETOPT_SPEED_BOOSTS, -1};
// A page only decides where an option is shown. The player editor's options are on none of these
// pages and are reached by id instead.
constexpr i32 kGameplayPage[] = {SETOPT_PITCH_SPEED, SETOPT_SWING_FEEDBACK, SETOPT_STRIKE_ZONE,
                                 SETOPT_PITCH_PREVIEW, SETOPT_POP_FLY_LOCK, -1};
constexpr i32 kControlsPage[] = {SETOPT_BATTING_AIM, SETOPT_BATTING_SWING, SETOPT_BATTING_CURSOR_SIZE,
                                 SETOPT_POWER_PITCHING, SETOPT_PITCH_CURSOR, SETOPT_SMART_FIELDING,
                                 SETOPT_SMART_THROW, SETOPT_ASSISTED_BASERUNNING, SETOPT_AUTO_RESELECT,
                                 SETOPT_AUTO_ROUND_BASES, -1};
constexpr i32 kCameraPage[] = {SETOPT_AWAY_BATTING_CAMERA, SETOPT_HOME_BATTING_CAMERA, SETOPT_FIRST_PERSON,
                               SETOPT_THIRD_PERSON_FIELDING, SETOPT_THIRD_PERSON_BATTING, -1};
constexpr i32 kAudioPage[] = {SETOPT_LEVEL_ANNOUNCER, SETOPT_LEVEL_PA, SETOPT_LEVEL_MUSIC, SETOPT_LEVEL_CROWD,
                              SETOPT_LEVEL_UMPIRE, SETOPT_LEVEL_EFFECTS, SETOPT_BACKGROUND_MUSIC,
                              SETOPT_VIBRATION, SETOPT_QUICK_PLAY, SETOPT_SPORTS_TICKER, -1};
// The seven slider pages from here on hold 3, 3, 2, 9, 3, 8 and 6 rows, which places each of the
// 34 sliders on exactly one page. A slider added to kSliders also needs a place in one of them to
// be shown.
constexpr i32 kHumanOffense[] = {S0 + 0, S0 + 1, S0 + 2, -1};
constexpr i32 kHumanDefense[] = {S0 + 9, S0 + 10, S0 + 11, -1};
constexpr i32 kHumanPitching[] = {S0 + 12, S0 + 13, -1};
constexpr i32 kAiBatting[] = {S0 + 14, S0 + 15, S0 + 16, S0 + 17, S0 + 18, S0 + 19, S0 + 20, S0 + 21, S0 + 22, -1};
constexpr i32 kAiRunning[] = {S0 + 23, S0 + 24, S0 + 25, -1};
constexpr i32 kAiPitching[] = {S0 + 29, S0 + 30, S0 + 31, S0 + 32, S0 + 33, S0 + 34, S0 + 35, S0 + 36, -1};
// Screen order, not number order: Injuries (39) comes first, then the two defensive AI sliders and
// the three offensive ones. Use Options_OptionOfRow to turn a row into an option instead of adding
// the row to a first slider number.
constexpr i32 kMiscellaneous[] = {S0 + 39, S0 + 37, S0 + 38, S0 + 26, S0 + 27, S0 + 28, -1};

// Indexed by page number, so the order must follow the OPTPAGE ids, and there must be
// OPTPAGE_COUNT entries: a missing one would be a null pointer, which EnsureReady reads through.
constexpr const i32* kPages[OPTPAGE_COUNT] = {kSetupPage,    kGameplayPage, kControlsPage,  kCameraPage,
                                              kAudioPage,    kHumanOffense, kHumanDefense,  kHumanPitching,
                                              kAiBatting,    kAiRunning,    kAiPitching,    kMiscellaneous};
// Same order as the last seven entries of kPages, but counted from 0: name 0 belongs to the sixth
// page there, kHumanOffense.
const char* const kSliderPageNames[OPTIONS_SLIDER_PAGES] = {"Human Offense", "Human Defense", "Human Pitching",
                                                            "AI Batting",    "AI Running",    "AI Pitching",
                                                            "Miscellaneous"};

// The setup page uses all 12 rows. EnsureReady copies a list until its -1 without checking this
// limit, so a longer page needs a larger number here.
constexpr i32 MAX_PAGE_ROWS = 12;

// The run-time part: one definition and value table per option, the pages'
// row tables.
struct Vocabulary {
  // Title, count and choices of each option. The definitions point into this array, so it has to
  // stay in place along with them.
  OptionValueTable values[SETOPT_COUNT];
  // Holds each option's current value. A null `values` pointer marks an id that was never defined,
  // which is what HasOption tests.
  OptionDef definitions[SETOPT_COUNT];
  i16 defaults[SETOPT_COUNT];
  const char* help[SETOPT_COUNT];
  // Each row points at a definition instead of copying it, so a value changed by id shows on the
  // page, and the other way round. The extra row is the blank one that ends the table.
  OptionRow pages[OPTPAGE_COUNT][MAX_PAGE_ROWS + 1];
  bool ready = false;
};
Vocabulary sVocab;

// Bounds come first so that a bad id never indexes the array. Before EnsureReady has run this is
// false for any id, which is why the public functions call that first.
bool HasOption(i32 option) {
  return option >= 0 && option < SETOPT_COUNT && sVocab.definitions[option].values != nullptr;
}

// Sets up one option in all four per-option arrays. The texts and choice lists are kept as
// pointers, so callers must pass ones that last for the whole run. Both current and default start
// at defaultValue.
void Define(i32 option, const char* title, const char* const* choices, i16 first, i16 count, i8 style,
            i16 defaultValue, const char* help) {
  // A non-null choice list wins over the count, which is stored as 0 so that the two can't
  // disagree.
  sVocab.values[option] = OptionValueTable{title, choices ? 0 : count, choices};
  OptionDef& d = sVocab.definitions[option];
  // Clears the fields that are not set below.
  d = OptionDef{};
  d.values = &sVocab.values[option];
  d.kind = style;
  d.first = first;
  // Set to -1 because 0 is a real value for many options, such as "Off".
  d.excluded1 = -1;
  d.excluded2 = -1;
  d.current = defaultValue;
  sVocab.defaults[option] = defaultValue;
  sVocab.help[option] = help;
}

// Builds the tables on first use, so no start-up call is needed. Public functions that touch
// sVocab or sChoices begin with it; Options_OptionOfRow and Options_SliderPageName read only
// constant tables and do without.
void EnsureReady() {
  // Without this return, each call would put the current values back to their defaults and erase
  // the edited names.
  if (sVocab.ready) return;
  // Ids that no Define call reaches keep -1, the same answer Options_GetDefault gives for them.
  for (i16& v : sVocab.defaults) v = -1;
  for (const OptionText& o : kOptions)
    Define(o.option, o.title, o.choices, o.first, o.count, o.style, o.defaultValue, o.help);
  // The + 1 makes both ends of the slider range selectable, since Define takes a number of values
  // and not a maximum.
  for (const SliderText& s : kSliders)
    Define(S0 + s.slider, s.title, nullptr, OPTIONS_SLIDER_MIN, OPTIONS_SLIDER_MAX - OPTIONS_SLIDER_MIN + 1,
           STYLE_METER, OPTIONS_SLIDER_DEFAULT, s.help);
  // Fills the arrays whose addresses the name, height, stance, windup and stretch options take
  // below.
  BuildEditorChoices();
  for (const OptionText& o : kEditorOptions)
    Define(o.option, o.title, o.choices, o.first, o.count, o.style, o.defaultValue, o.help);
  Define(SETOPT_EDIT_FIRST_NAME, "First Name", sChoices.names[0], 0, 0, STYLE_CHOICES, 0, nullptr);
  Define(SETOPT_EDIT_LAST_NAME, "Last Name", sChoices.names[1], 0, 0, STYLE_CHOICES, 0, nullptr);
  // Default 12 is 6'0" in the height list.
  Define(SETOPT_EDIT_HEIGHT, "Height", sChoices.heights, 0, 0, STYLE_CHOICES, 12, nullptr);
  // Default 0 is "High" here, "Stretch Only" for the windup and "No Stretch" for the stretch.
  Define(SETOPT_EDIT_STANCE, "Batting Stance", sChoices.stances, 0, 0, STYLE_CHOICES, 0, nullptr);
  Define(SETOPT_EDIT_WINDUP, "Windup", sChoices.windups, 0, 0, STYLE_CHOICES, 0, nullptr);
  Define(SETOPT_EDIT_STRETCH, "Stretch", sChoices.stretches, 0, 0, STYLE_CHOICES, 0, nullptr);
  // Ids and titles advance together, so "Fastball" goes to SETOPT_EDIT_PITCH_FIRST and "Slider" to
  // the id after it. Each runs from 1 to 100 and starts at 50.
  for (i32 p = 0; p < SETOPT_COUNT - SETOPT_EDIT_PITCH_FIRST; ++p)
    Define(SETOPT_EDIT_PITCH_FIRST + p, kSummaryPitchTitles[p], nullptr, 1, 100, STYLE_CHOICES, 50, nullptr);
  // Turns each list of ids into a table of rows. An id listed on a page but never defined would
  // give a row whose definition has no values.
  for (i32 page = 0; page < OPTPAGE_COUNT; ++page) {
    i32 row = 0;
    for (const i32* o = kPages[page]; *o >= 0; ++o, ++row) {
      sVocab.pages[page][row] = OptionRow{};
      sVocab.pages[page][row].definition = &sVocab.definitions[*o];
    }
    // The loop leaves row one past the last option, and this blank row ends the table as -1 ends
    // the list. For the setup page that is index 12, the last slot.
    sVocab.pages[page][row] = OptionRow{};
  }
  sVocab.ready = true;
}

}  // namespace

// The -1 for an unknown option is not one of the listed choices, but it is returned as an ordinary
// i16, so callers must test for it before using it as an index.
i16 Options_GetValue(i32 option) {
  EnsureReady();
  return HasOption(option) ? sVocab.definitions[option].current : static_cast<i16>(-1);
}

// Stores the value as given, with no check against the range or the choices, so the caller must
// pass a valid one. Unknown options are ignored without notice.
void Options_SetValue(i32 option, i16 value) {
  EnsureReady();
  if (HasOption(option)) sVocab.definitions[option].current = value;
}

// Gives access to the live definition: a change to its current value is what Options_GetValue
// returns next. The pointer stays good for the whole run.
OptionDef* Options_GetDefinition(i32 option) {
  EnsureReady();
  return HasOption(option) ? &sVocab.definitions[option] : nullptr;
}

// Null for a page number out of range. Otherwise the table is the shared one, ended by a blank
// row, and not a copy.
OptionRow* Options_GetPageRows(i32 page) {
  EnsureReady();
  return page >= 0 && page < OPTPAGE_COUNT ? sVocab.pages[page] : nullptr;
}

// Gives the id behind a screen row, or -1 for a bad page or a row past the end. On the setup page,
// row 1 is SETOPT_LENGTH_OF_GAME and row 12 gives -1.
i32 Options_OptionOfRow(i32 page, i32 row) {
  if (page < 0 || page >= OPTPAGE_COUNT || row < 0) return -1;
  // Walks to the row instead of indexing it, so a row beyond the page stops at the -1 and nothing
  // past the list is read.
  for (i32 r = 0; kPages[page][r] >= 0; ++r)
    if (r == row) return kPages[page][r];
  return -1;
}

const char* Options_GetTitle(i32 option) {
  EnsureReady();
  return HasOption(option) ? sVocab.values[option].title : nullptr;
}

// Null has two causes: the option does not exist, or it is a player editor option, which has no
// help text.
const char* Options_GetHelp(i32 option) {
  EnsureReady();
  return HasOption(option) ? sVocab.help[option] : nullptr;
}

i32 Options_GetDefault(i32 option) {
  EnsureReady();
  return HasOption(option) ? sVocab.defaults[option] : -1;
}

// Finds the id from the definition's position in the array, so it only works for pointers handed
// out by this vocabulary. A copy of a definition lies outside the array and gives -1.
i32 Options_OptionOfDefinition(const OptionDef* definition) {
  EnsureReady();
  const OptionDef* first = sVocab.definitions;
  if (definition < first || definition >= first + SETOPT_COUNT) return -1;
  const i32 option = static_cast<i32>(definition - first);
  return HasOption(option) ? option : -1;
}

// Covers every defined option, so sliders and player editor values go back too. The name texts
// stay as they are: a name option's value is its choice number, 0, and the characters are kept in
// sChoices.
void Options_ResetValues() {
  EnsureReady();
  for (i32 option = 0; option < SETOPT_COUNT; ++option)
    if (HasOption(option)) sVocab.definitions[option].current = sVocab.defaults[option];
}

// Replaces the text of the name row and leaves the option's value alone. Other options are
// ignored.
void Options_SetNameText(i32 option, const char* text) {
  EnsureReady();
  if (option != SETOPT_EDIT_FIRST_NAME && option != SETOPT_EDIT_LAST_NAME) return;
  // Needs the last name's id to come right after the first name's, so that the difference is 0 or
  // 1.
  char* out = sChoices.nameTexts[option - SETOPT_EDIT_FIRST_NAME];
  // Cuts longer names at 31 characters and always terminates them. A null text clears the name.
  std::snprintf(out, EDIT_NAME_TEXT, "%s", text ? text : "");
}

// Takes a slider page number counted from 0, not an OPTPAGE id. Anything out of range reads as
// "Human Offense", so the result is never null.
const char* Options_SliderPageName(i32 sliderPage) {
  return kSliderPageNames[sliderPage >= 0 && sliderPage < OPTIONS_SLIDER_PAGES ? sliderPage : 0];
}

// ---- Difficulty presets ----

namespace {

// One option and the value it takes at each difficulty.
struct Preset {
  i32 option;
  i16 levels[4];  // Rookie, Pro, All-Star, Legend
};
// For the on/off options 1 is "On". The strike zone and swing feedback stay on through Pro, while
// the other aids are on for Rookie only. Pitch speed is "Fast" (2) for Rookie and "Real" (3) above
// it.
constexpr Preset kPresets[] = {
    {SETOPT_PITCH_CURSOR, {1, 0, 0, 0}},          {SETOPT_STRIKE_ZONE, {1, 1, 0, 0}},
    {SETOPT_SWING_FEEDBACK, {1, 1, 0, 0}},        {SETOPT_SMART_FIELDING, {1, 0, 0, 0}},
    {SETOPT_SMART_THROW, {1, 0, 0, 0}},           {SETOPT_ASSISTED_BASERUNNING, {1, 0, 0, 0}},
    {SETOPT_PITCH_PREVIEW, {1, 0, 0, 0}},         {SETOPT_PITCH_SPEED, {2, 3, 3, 3}},
};
// Only while Batting Aim is "Cursor".
constexpr i16 kPresetCursorSizes[4] = {OPT_CURSOR_LARGE, OPT_CURSOR_MEDIUM, 1, OPT_CURSOR_VERY_SMALL};

}  // namespace

// Overwrites the listed options with the values for one difficulty, 0 for Rookie to 3 for Legend.
// It does not set SETOPT_GAME_DIFFICULTY itself, so the caller must keep that in step. Options
// that are in no preset keep their values.
void Options_ApplyDifficultyPreset(i32 difficulty) {
  if (difficulty < 0 || difficulty > 3) return;
  for (const Preset& p : kPresets) Options_SetValue(p.option, p.levels[difficulty]);
  // Must follow the loop, which has just written the preset's pitch speed. Online, Legend's "Real"
  // becomes "Medium"; in the other order the preset would win.
  if (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_ONLINE)
    Options_SetValue(SETOPT_PITCH_SPEED, OPT_PITCH_SPEED_MEDIUM);
  // With the other aims the size is left alone, so an "N/A" stays in place instead of turning into
  // a real size.
  if (Options_GetValue(SETOPT_BATTING_AIM) == OPT_AIM_CURSOR)
    Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, kPresetCursorSizes[difficulty]);
}

// Copies the block of sliders from the backup settings over the one in the pregame record, at the
// same offset in both, so the two must share a layout. The slider options held here do not change:
// Options_GetValue returns the old values until the record is copied into them.
void Options_RestoreSavedSliders() {
  std::memcpy(Pregame_GetSettings() + PREGAME_OFFSET_SLIDERS, Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS,
              PREGAME_SLIDER_BLOCK_SIZE);
}
