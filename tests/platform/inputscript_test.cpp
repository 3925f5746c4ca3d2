/*
 * Checks the text format for scripted input and the backend that plays and records it. The format
 * tests turn text into events with Parse and events into text with Input_FormatEvent, and hold the
 * two directions to each other. The backend tests start a script or the default ports, move
 * through step numbers, and compare what each step answers or what the recorder wrote. The
 * backend's state outlives a single test, so the InputBackend fixture stops it after each one. A
 * recording is read back after Input_Stop has ended it.
 */
#include "platform/inputscript.h"

#include "platform/memcard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

InputScript Parse(const std::string& text) {
  InputScript s;
  Input_ParseScript(text.data(), text.size(), &s);
  return s;
}

// Binary mode keeps line endings as they are, since recordings are compared byte for byte. A file
// that cannot be opened gives an empty string, which then fails the comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Compares the fields that the event's type uses and ignores the rest. The round-trip test depends
// on this: it reuses one pad event, and parsing text cannot bring back a field that the line does
// not carry.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
  if (a.frame != b.frame || a.type != b.type) return false;
  switch (a.type) {
    case INPUT_EVENT_PAD:
      return a.port == b.port && a.pad.kind == b.pad.kind && Input_SamePortState(a.pad, b.pad);
    case INPUT_EVENT_KEYBOARDS:
      return a.keyboards == b.keyboards;
    case INPUT_EVENT_SEED:
    case INPUT_EVENT_FRANCHISE_SEED:
      return a.seed == b.seed;
    case INPUT_EVENT_CARD:
      return a.card == b.card;
    case INPUT_EVENT_AWAIT:
      // name is a char array, so one side is made a std::string; comparing the arrays directly
      // would compare addresses.
      return a.awaitKind == b.awaitKind && a.within == b.within && std::string(a.name) == b.name;
    default:
      // Key events end up here. The count is compared first, so the loop stays within the keys
      // that both events hold.
      if (a.keyCount != b.keyCount) return false;
      for (int i = 0; i < a.keyCount; ++i)
        if (a.keys[i] != b.keys[i]) return false;
      return true;
  }
}

TEST(InputScript, ParsesEachKindOfLine) {
  // The nine lines give five events. Blank lines and comments may stand before the header and
  // between events, a tab separates as well as a space, and the header may end in a carriage
  // return and newline.
  InputScript s = Parse(
      "# a comment before the header\n"
      "\n"
      "vardle-input 1\r\n"
      "0 pad 0 analog start cross lx=168 ry=0\n"
      "  # indented comment\n"
      "3\tpad 1 digital up\n"
      "3 keyboards 2\n"
      "7 key a Z 1 # enter escape up f12 0x8004\n"
      "9 pad 0 none\n");
  ASSERT_FALSE(s.refused);
  EXPECT_EQ(s.errorCount, 0u);
  ASSERT_EQ(s.events.size(), 5u);

  const InputEvent& pad = s.events[0];
  EXPECT_EQ(pad.type, INPUT_EVENT_PAD);
  EXPECT_EQ(pad.port, 0);
  EXPECT_EQ(pad.pad.kind, INPUT_PAD_ANALOG);
  EXPECT_EQ(pad.pad.buttons, INPUT_BUTTON_START | INPUT_BUTTON_CROSS);
  EXPECT_EQ(pad.pad.stick[INPUT_STICK_LX], 168);
  EXPECT_EQ(pad.pad.stick[INPUT_STICK_LY], 128);  // not given: centred
  EXPECT_EQ(pad.pad.stick[INPUT_STICK_RY], 0);

  EXPECT_EQ(s.events[1].frame, 3u);
  EXPECT_EQ(s.events[1].pad.kind, INPUT_PAD_DIGITAL);
  EXPECT_EQ(s.events[2].keyboards, 2);

  const InputEvent& keys = s.events[3];
  // Inside a key line "#" is a key and does not start a comment. Single characters stand for their
  // own code, names such as enter and f12 map to fixed codes, and 0x8004 is taken as written.
  const u16 expected[] = {'a', 'Z', '1', '#', 10, 0x8029, 0x8052, 0x8045, 0x8004};
  ASSERT_EQ(keys.keyCount, 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(keys.keys[i], expected[i]) << "key " << i;
  EXPECT_EQ(s.events[4].pad.kind, INPUT_PAD_NONE);
}

// Each bad line sits between two good ones: it is reported with its line
// number and skipped, and the lines around it are kept.
TEST(InputScript, ReportsAndSkipsMalformedLines) {
  const char* bad[] = {
      "x pad 0 analog",             // frame not a number
      "-1 pad 0 analog",            // negative frame
      "4294967296 pad 0 analog",    // frame too large
      "5",                          // nothing after the frame
      "5 stick 0",                  // unknown line kind
      "5 pad 2 analog",             // no such port
      "5 pad 0",                    // no kind
      "5 pad 0 joystick",           // unknown kind
      "5 pad 0 analog jump",        // unknown button
      "5 pad 0 analog lx=256",      // stick out of range
      "5 pad 0 analog lx=",         // stick without value
      "5 pad 0 analog lx=-3",       // negative stick
      "5 pad 0 none start",         // buttons on an empty port
      "5 keyboards 9",              // too many keyboards
      "5 keyboards",                // no count
      "5 keyboards 1 2",            // two counts
      "5 key",                      // no key
      "5 key ctrl",                 // unknown key name
      "5 key 0x0000",               // key code 0 is no key
      "5 key 0x12G4",               // bad hex
      "5 key a\x01",                // control character
      "5 key \xC3\xA9",             // not ASCII
      "5 seed",                     // no seed
      "5 seed x",                   // seed not a number
      "5 seed 4294967296",          // seed too large
      "5 seed 1 2",                 // two seeds
      "5 franchise-seed",           // no seed
      "5 franchise-seed 4294967296",  // seed too large
      "5 card",                     // no word
      "5 card gone",                // neither in nor out
      "5 card in out",              // two words
      "1 pad 0 analog",             // earlier than the line before
  };
  for (const char* line : bad) {
    // The good lines stand at frames 2 and 6, so a bad line at frame 5 is in order and its one
    // error comes from the fault under test. The last row is the exception: its frame 1 is itself
    // the fault, because it lies before 2.
    std::string text = std::string("vardle-input 1\n2 pad 0 analog\n") + line + "\n6 pad 1 digital\n";
    InputScript s = Parse(text);
    EXPECT_FALSE(s.refused) << line;
    EXPECT_EQ(s.errorCount, 1u) << line;
    ASSERT_EQ(s.events.size(), 2u) << line;
    EXPECT_EQ(s.events[1].frame, 6u) << line;
    ASSERT_EQ(s.errors.size(), 1u) << line;
    // Lines are counted from 1 with the header included, which makes the bad line the third.
    EXPECT_EQ(s.errors[0].rfind("line 3: ", 0), 0u) << line << " -> " << s.errors[0];
  }
}

TEST(InputScript, BoundsLineLengthAndKeptErrors) {
  std::string text = "vardle-input 1\n0 key " + std::string(300, 'a') + "\n1 pad 0 analog\n";
  InputScript s = Parse(text);
  EXPECT_EQ(s.errorCount, 1u);
  // The event after the long line is kept, so parsing picks up again at the next newline.
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].frame, 1u);

  // A line of 2 MB with no newline at all is one error, not a hang.
  std::string huge = "vardle-input 1\n" + std::string(2u << 20, '7');
  s = Parse(huge);
  EXPECT_EQ(s.errorCount, 1u);
  EXPECT_TRUE(s.events.empty());

  // Every bad line counts; only the first few texts are kept.
  std::string many = "vardle-input 1\n";
  for (int i = 0; i < 100; ++i) many += "bad\n";
  s = Parse(many);
  EXPECT_EQ(s.errorCount, 100u);
  EXPECT_EQ(s.errors.size(), static_cast<size_t>(INPUT_MAX_KEPT_ERRORS));

  // 33 keys on one line is more than one line may hold.
  std::string keys = "vardle-input 1\n0 key";
  for (int i = 0; i < 33; ++i) keys += " a";
  EXPECT_EQ(Parse(keys + "\n").errorCount, 1u);
}

TEST(InputScript, RefusesFilesWithoutHeaderOrTooLarge) {
  // The header must be the first line that is neither blank nor a comment, and it must carry
  // version 1. An event before it refuses the whole file, even though a valid header follows.
  const char* refused[] = {
      "",
      "# only a comment\n",
      "0 pad 0 analog\nvardle-input 1\n",
      "vardle-input 2\n0 pad 0 analog\n",
      "vardle-input\n",
  };
  for (const char* text : refused) {
    InputScript s = Parse(text);
    EXPECT_TRUE(s.refused) << text;
    EXPECT_TRUE(s.events.empty()) << text;
    // A refusal still leaves at least one text that says why.
    EXPECT_FALSE(s.errors.empty()) << text;
  }
  // The text is INPUT_MAX_FILE + 15 bytes long and holds nothing but a valid header and blank
  // lines, so its size is the sole reason to refuse it.
  std::string big = "vardle-input 1\n" + std::string(INPUT_MAX_FILE, '\n');
  EXPECT_TRUE(Parse(big).refused);
}

TEST(InputScript, FormatsEveryEventSoItParsesBack) {
  std::vector<InputEvent> events;
  InputEvent e{};
  e.type = INPUT_EVENT_PAD;
  // Every button at once, and sticks at both ends of their range as well as between them.
  e.pad = {INPUT_PAD_PRESSURE_OFF, {0, 255, 128, 17}, 0xFFFF};
  e.port = 1;
  events.push_back(e);
  for (int kind = 0; kind < INPUT_PAD_KIND_COUNT; ++kind) {
    // Frames must not fall from one event to the next, because the parser counts a line earlier
    // than the one before as an error. New events belong at a frame no lower than the last.
    e.frame += 1;
    e.port = 0;
    e.pad = {static_cast<u8>(kind), {128, 128, 128, 128}, 0};
    // Each kind gets a button bit of its own, 1 << (kind * 2), so a mixed-up row would show. The
    // empty port keeps 0, since the parser refuses buttons on it.
    if (kind != INPUT_PAD_NONE) e.pad.buttons = static_cast<u16>(1u << (kind * 2));
    events.push_back(e);
  }
  InputEvent kb{};
  // Above 2147483647, so a frame number passed through a signed 32-bit value would not survive the
  // round trip.
  kb.frame = 4000000000u;
  kb.type = INPUT_EVENT_KEYBOARDS;
  kb.keyboards = 8;
  events.push_back(kb);
  InputEvent keys{};
  keys.frame = 4000000000u;
  keys.type = INPUT_EVENT_KEYS;
  // Mixes printable characters with codes that cannot stand bare in a line: a space or a tab would
  // be read as a separator and a newline would end the line.
  const u16 codes[] = {'a', '~', '#', 32, 10, 8, 9, 0x8029, 0x804F, 0x8004, 0x0001, 0xFFFF, 0x7F};
  for (u16 c : codes) keys.keys[keys.keyCount++] = c;
  events.push_back(keys);
  for (u8 type : {INPUT_EVENT_SEED, INPUT_EVENT_FRANCHISE_SEED})
    for (u32 seed : {0u, 4242u, 4294967295u}) {
      InputEvent sd{};
      sd.frame = 4000000001u;
      sd.type = type;
      sd.seed = seed;
      events.push_back(sd);
    }
  // A within of 0 means no bound. The parser refuses "within 0", so the formatter has to leave the
  // word out for this event to come back without an error.
  for (u32 within : {0u, 1u, 4294967295u}) {
    InputEvent aw{};
    aw.frame = 4000000002u;
    aw.type = INPUT_EVENT_AWAIT;
    aw.awaitKind = within == 1 ? INPUT_AWAIT_DIALOG : INPUT_AWAIT_MENU;
    aw.within = within;
    std::snprintf(aw.name, sizeof aw.name, "%s", within == 1 ? "Network_OK" : "TeamSelect1_Menu");
    events.push_back(aw);
  }

  std::string text = Input_FileHeader();
  for (const InputEvent& ev : events) {
    // The two extra bytes are for the newline and the terminating zero. The returned length counts
    // the newline but not the zero, hence INPUT_MAX_LINE + 1 in the check below.
    char line[INPUT_MAX_LINE + 2];
    int n = Input_FormatEvent(ev, line, sizeof line);
    ASSERT_GT(n, 0);
    EXPECT_LE(n, INPUT_MAX_LINE + 1);
    text += line;
  }
  InputScript back = Parse(text);
  EXPECT_EQ(back.errorCount, 0u) << (back.errors.empty() ? "" : back.errors[0]);
  ASSERT_EQ(back.events.size(), events.size()) << text;
  for (size_t i = 0; i < events.size(); ++i) EXPECT_TRUE(SameEvent(events[i], back.events[i])) << "event " << i << "\n" << text;
}

TEST(InputScript, FormatRefusesWhatItCannotWrite) {
  char line[INPUT_MAX_LINE + 2];
  InputEvent e{};
  e.type = INPUT_EVENT_PAD;
  // Ports are 0 and 1, so 2 is the first that cannot be written. The port is put right before the
  // next check, which leaves the 4-byte buffer as the one reason for its refusal.
  e.port = 2;
  EXPECT_EQ(Input_FormatEvent(e, line, sizeof line), 0);
  e.port = 0;
  e.pad.kind = INPUT_PAD_ANALOG;
  EXPECT_EQ(Input_FormatEvent(e, line, 4), 0);  // does not fit
  InputEvent keys{};
  keys.type = INPUT_EVENT_KEYS;
  EXPECT_EQ(Input_FormatEvent(keys, line, sizeof line), 0);  // no key
}

// Stops the backend even when a failed ASSERT has left the test early; a script still running
// would otherwise answer the next test's reads.
class InputBackend : public ::testing::Test {
 protected:
  void TearDown() override { Input_Stop(); }
};

TEST_F(InputBackend, DefaultPortsWithoutScript) {
  Input_Stop();
  InputPortState p;
  Input_ReadPort(0, 0, &p);
  EXPECT_EQ(p.kind, INPUT_PAD_ANALOG);
  EXPECT_EQ(p.buttons, 0);
  EXPECT_EQ(p.stick[INPUT_STICK_LX], INPUT_STICK_CENTRE);
  Input_ReadPort(1, 0, &p);
  EXPECT_EQ(p.kind, INPUT_PAD_NONE);
  InputKeyboardRead k;
  Input_ReadKeyboard(0, &k);
  EXPECT_EQ(k.keyboards, 0);
  EXPECT_EQ(k.keyCount, 0);
}

TEST_F(InputBackend, ScriptGivesEachStepItsStateAndKeysOnce) {
  const std::string text =
      "vardle-input 1\n"
      "2 pad 1 digital square\n"
      "4 keyboards 1\n"
      "4 key q\n"
      "5 key w e\n"
      "6 pad 1 none\n";
  ASSERT_EQ(Input_StartScript(text.data(), text.size(), nullptr), 1);
  // step -> port 1's kind
  const struct {
    u32 step;
    u8 kind;
  } cases[] = {{0, INPUT_PAD_NONE}, {1, INPUT_PAD_NONE}, {2, INPUT_PAD_DIGITAL}, {5, INPUT_PAD_DIGITAL}, {6, INPUT_PAD_NONE}};
  // Steps rise from row to row and skip 3 and 4, which shows that the state from frame 2 holds
  // until the line at frame 6 changes it.
  for (const auto& c : cases) {
    InputPortState p;
    Input_ReadPort(1, c.step, &p);
    EXPECT_EQ(p.kind, c.kind) << "step " << c.step;
    Input_ReadPort(0, c.step, &p);
    EXPECT_EQ(p.kind, INPUT_PAD_NONE) << "a script starts with empty ports";
  }
  // Keys of steps 4 and 5 were passed before anyone asked: both wait and
  // come in one read, then never again.
  InputKeyboardRead k;
  // The port reads above have already taken the script to step 6, past the key lines at 4 and 5.
  // The read must give q, w and e in the order of the script.
  Input_ReadKeyboard(6, &k);
  EXPECT_EQ(k.keyboards, 1);
  ASSERT_EQ(k.keyCount, 3);
  EXPECT_EQ(k.keys[0], 'q');
  EXPECT_EQ(k.keys[2], 'e');
  Input_ReadKeyboard(7, &k);
  EXPECT_EQ(k.keyCount, 0);
}

TEST_F(InputBackend, RefusedScriptStartsNothing) {
  const std::string text = "no header\n";
  EXPECT_EQ(Input_StartScript(text.data(), text.size(), nullptr), 0);
  InputPortState p;
  Input_ReadPort(0, 0, &p);
  EXPECT_EQ(p.kind, INPUT_PAD_ANALOG);  // the default ports answer
}

TEST_F(InputBackend, RecorderWritesWhatWasReadWhenItChanges) {
  const std::string path = testing::TempDir() + "inputscript_recorder.txt";
  ASSERT_EQ(Input_StartDefault(path.c_str()), 1);
  InputPortState p;
  InputKeyboardRead k;
  // A recording starts from empty ports and no keyboard, so port 1 and the keyboard never differ
  // from it and write nothing. Port 0 changes to analog at its first read, step 3, and then stays
  // the same.
  for (u32 step = 3; step < 6; ++step) {
    Input_ReadPort(0, step, &p);
    Input_ReadPort(0, step, &p);  // a second read of a step writes nothing
    Input_ReadPort(1, step, &p);
    Input_ReadKeyboard(step, &k);
  }
  Input_Stop();
  EXPECT_EQ(ReadFile(path), "vardle-input 1\n3 pad 0 analog\n");
  std::remove(path.c_str());
}

TEST_F(InputBackend, RecordingNeverGoesBackInFrames) {
  const std::string path = testing::TempDir() + "inputscript_backwards.txt";
  const std::string text = "vardle-input 1\n0 pad 0 digital\n0 pad 1 analog\n";
  ASSERT_EQ(Input_StartScript(text.data(), text.size(), path.c_str()), 1);
  InputPortState p;
  // Port 0 is written at frame 9. Port 1 is then read at step 4, but a line for frame 4 would be
  // refused on playback, so its change has to be recorded at frame 9 too.
  Input_ReadPort(0, 9, &p);
  Input_ReadPort(1, 4, &p);  // a caller stepping backwards
  Input_Stop();
  InputScript back = Parse(ReadFile(path));
  EXPECT_EQ(back.errorCount, 0u);
  ASSERT_EQ(back.events.size(), 2u);
  EXPECT_EQ(back.events[1].frame, 9u);
  std::remove(path.c_str());
}

}  // namespace

namespace {

// A seed line holds from its frame on; the last one reached wins.
TEST_F(InputBackend, SeedLinesHoldFromTheirFrame) {
  const std::string text =
      "vardle-input 1\n"
      "3 seed 100\n"
      "8 seed 4294967295\n";
  ASSERT_EQ(Input_StartScript(text.data(), text.size(), nullptr), 1);
  const struct {
    u32 step;
    int found;
    u32 seed;
  } cases[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 100}, {7, 1, 100}, {8, 1, 4294967295u}, {50, 1, 4294967295u}};
  for (const auto& c : cases) {
    // Input_GetScriptSeed takes no step of its own; it answers for the step begun last.
    Input_BeginStep(c.step);
    u32 seed = 1;
    EXPECT_EQ(Input_GetScriptSeed(&seed), c.found) << "step " << c.step;
    if (c.found) {
      EXPECT_EQ(seed, c.seed) << "step " << c.step;
    }
  }
  Input_Stop();
  u32 seed;
  EXPECT_EQ(Input_GetScriptSeed(&seed), 0) << "no script, no seed";
}

TEST_F(InputBackend, RecorderWritesTheSeedAtItsStep) {
  const std::string path = testing::TempDir() + "inputscript_seed.txt";
  ASSERT_EQ(Input_StartDefault(path.c_str()), 1);
  // Input_RecordSeed is given no step either, so the line's 12 comes from this call.
  Input_BeginStep(12);
  Input_RecordSeed(86399999u);
  Input_Stop();
  EXPECT_EQ(ReadFile(path), "vardle-input 1\n12 seed 86399999\n");
  std::remove(path.c_str());
  // Without a recording nothing is written anywhere.
  Input_RecordSeed(5);
}

// The franchise generator's seed line holds from its frame on, apart from
// the game generator's; the recorder writes it as a line of its own.
TEST_F(InputBackend, FranchiseSeedLinesStandApartFromTheGameSeed) {
  const std::string text =
      "vardle-input 1\n"
      "3 seed 100\n"
      "5 franchise-seed 86399999\n";
  ASSERT_EQ(Input_StartScript(text.data(), text.size(), nullptr), 1);
  const struct {
    u32 step;
    int gameFound, franchiseFound;
  } cases[] = {{2, 0, 0}, {4, 1, 0}, {5, 1, 1}, {90, 1, 1}};
  for (const auto& c : cases) {
    Input_BeginStep(c.step);
    // Both start at 1, a value that no line sets, so the checks below also show that a lookup that
    // finds nothing leaves its output alone. At step 4 game is 100 while franchise is still 1.
    u32 game = 1, franchise = 1;
    EXPECT_EQ(Input_GetScriptSeed(&game), c.gameFound) << "step " << c.step;
    EXPECT_EQ(Input_GetScriptFranchiseSeed(&franchise), c.franchiseFound) << "step " << c.step;
    EXPECT_EQ(game, c.gameFound ? 100u : 1u) << "step " << c.step;
    EXPECT_EQ(franchise, c.franchiseFound ? 86399999u : 1u) << "step " << c.step;
  }
  Input_Stop();

  const std::string path = testing::TempDir() + "inputscript_franchise_seed.txt";
  ASSERT_EQ(Input_StartDefault(path.c_str()), 1);
  Input_BeginStep(254);
  Input_RecordFranchiseSeed(4242u);
  Input_Stop();
  EXPECT_EQ(ReadFile(path), "vardle-input 1\n254 franchise-seed 4242\n");
  std::remove(path.c_str());
}

// Card lines pull and insert the memory card from their frame on; a script
// starts with the card in; the recorder writes what the card library saw.
TEST_F(InputBackend, CardLinesPullAndInsertTheCard) {
  // The card belongs to the card library, which the fixture does not reset, so the test does that
  // itself at its end.
  McCard_UseMemory(true);
  const std::string text = "vardle-input 1\n4 card out\n9 card in\n";
  ASSERT_EQ(Input_StartScript(text.data(), text.size(), nullptr), 1);
  const struct {
    u32 step;
    bool in;
  } cases[] = {{0, true}, {3, true}, {4, false}, {8, false}, {9, true}, {50, true}};
  for (const auto& c : cases) {
    Input_BeginStep(c.step);
    EXPECT_EQ(McCard_IsPresent(), c.in) << "step " << c.step;
  }
  Input_Stop();

  const std::string path = testing::TempDir() + "inputscript_card.txt";
  ASSERT_EQ(Input_StartDefault(path.c_str()), 1);
  Input_BeginStep(30);
  Input_RecordCard(false);
  Input_BeginStep(31);
  Input_RecordCard(true);
  Input_Stop();
  const std::string recorded = ReadFile(path);
  EXPECT_EQ(recorded, "vardle-input 1\n30 card out\n31 card in\n");
  InputScript again = Parse(recorded);
  ASSERT_EQ(again.events.size(), 2u);
  EXPECT_EQ(again.events[0].type, INPUT_EVENT_CARD);
  EXPECT_EQ(again.events[0].card, 0);
  EXPECT_EQ(again.events[1].card, 1);
  std::remove(path.c_str());
  McCard_Reset();
}

}  // namespace

namespace {

// An await line holds the script until its menu or dialog is current; the
// lines after it count their frames from the step it was met on; the
// recorder still writes the steps the game read them.
TEST_F(InputBackend, AwaitLinesHoldTheScriptUntilTheirMenuOrDialog) {
  // noteStep is the step at which the front end's name is reported, and crossFrom is where the
  // script's frame 15 must land after the wait.
  struct Case {
    const char* what;
    const char* await;  // the await line after its frame
    bool dialog;        // what the front end reports
    const char* name;
    u32 noteStep;
    long crossFrom;     // the first step with cross held, -1 never
  };
  const Case cases[] = {
      {"met at once", "await menu Online_Lobby_Menu", false, "Online_Lobby_Menu", 0, 15},
      {"met later", "await menu Online_Lobby_Menu within 100", false, "Online_Lobby_Menu", 40, 45},
      {"a dialog", "await dialog Network_OK", true, "Network_OK", 30, 35},
      {"another menu", "await menu Online_Lobby_Menu", false, "MainSel_Menu", 0, -1},
      {"a dialog of that name is no menu", "await menu Network_OK", true, "Network_OK", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = testing::TempDir() + "inputscript_await.txt";
    // The await stands at frame 10 and the cross line at 15, five frames later. Met at step 10 the
    // cross comes at 15, met at 40 it comes at 45. In the rows that do not match, the script stays
    // held for all 200 steps.
    const std::string text = std::string("vardle-input 1\n0 pad 0 analog\n10 ") + c.await +
                             "\n15 pad 0 analog cross\n16 pad 0 analog\n";
    ASSERT_EQ(Input_StartScript(text.data(), text.size(), path.c_str()), 1);
    long first = -1;
    InputPortState p;
    for (u32 step = 0; step < 200; ++step) {
      // Reported before Input_BeginStep, so the await can be met in this same step. A name
      // reported at step 0 is still current when the script reaches the await at 10.
      if (step == c.noteStep) (c.dialog ? Input_NoteDialog : Input_NoteMenu)(c.name);
      Input_BeginStep(step);
      Input_ReadPort(0, step, &p);
      if (first < 0 && (p.buttons & INPUT_BUTTON_CROSS)) first = step;
    }
    Input_Stop();
    EXPECT_EQ(first, c.crossFrom);
    if (c.crossFrom >= 0) {
      // The recording has the shifted steps and no await line, so it plays back without waiting.
      // The release follows one step after the cross, as frame 16 follows 15.
      EXPECT_EQ(ReadFile(path), "vardle-input 1\n0 pad 0 analog\n" + std::to_string(c.crossFrom) +
                                    " pad 0 analog cross\n" + std::to_string(c.crossFrom + 1) + " pad 0 analog\n");
    }
    std::remove(path.c_str());
  }
}

TEST_F(InputBackend, AnAwaitPastItsBoundEndsTheProgramWithStatus4) {
  const std::string text = "vardle-input 1\n10 await dialog Network_OK within 25\n";
  // The block runs in a child process, so its exit does not end the test program. If the await did
  // not give up, the loop would finish and exit with 0, which fails the check. The bound counts
  // from the await's own frame: 10 + 25 = 35.
  EXPECT_EXIT(
      {
        Input_StartScript(text.data(), text.size(), nullptr);
        InputPortState p;
        for (u32 step = 0; step < 100; ++step) {
          Input_BeginStep(step);
          Input_ReadPort(0, step, &p);
        }
        std::exit(0);
      },
      testing::ExitedWithCode(INPUT_AWAIT_FAILED), "await dialog Network_OK not met within 25 steps \\(from step 10 to 35\\)");
}

TEST(InputScript, AwaitLinesAreCheckedWhenParsed) {
  const InputScript s = Parse(
      "vardle-input 1\n"
      "1 await menu A\n"
      "2 await screen A\n"
      "3 await menu\n"
      "4 await menu A within 0\n"
      "5 await menu A within x\n"
      "6 await dialog 0123456789012345678901234567890123456789012345678\n"
      "7 await dialog B within 9\n");
  // Refused are the unknown word "screen", the missing name, the bounds "0" and "x", and the name
  // of 49 characters. The lines at frames 1 and 7 remain, so events[1] is the dialog B.
  EXPECT_EQ(s.errorCount, 5u);
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[1].awaitKind, INPUT_AWAIT_DIALOG);
  EXPECT_EQ(s.events[1].within, 9u);
  EXPECT_STREQ(s.events[1].name, "B");
}

}  // namespace
