/*
 * Drives the memory-card layer, the save-name rules, the card texts and the format step against a
 * card held in memory, and checks the exact results. The fixtures set up the card first, reset the
 * layer and initialise it, and then poll, because the slot record describes the card as the last
 * poll found it. Saves go through a start call and repeated polls until the step machine stops;
 * the same card is then listed, read back and deleted through the layer. The card, the layer and
 * the clock are global, so each fixture, and the count test that has none, resets the card and the
 * layer before the next test runs.
 */
#include "save/memcard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cardbuild.h"
#include "frontend/shell_menus.h"
#include "platform/clock.h"
#include "platform/memcard.h"

namespace {

// Gives each test a fresh formatted card in memory and an initialised layer that has not yet
// polled. A test that needs the slot record calls MemCard_Poll(1) itself.
class CardLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The virtual clock makes the dates on saves predictable: SaveListReadDelete expects its save
    // to be modified at exactly 13:05:00 on 4/6/2026, which a running clock could not give.
    Clock_SetVirtual(true);
    McCard_UseMemory(true);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    // The icon is written beside the data of a save and counts towards its listed size. The bytes
    // belong to the fixture, so they last as long as the test, and TearDown withdraws the pointer
    // before they are freed.
    MemCard_SetIconSource(icon_.data(), static_cast<u32>(icon_.size()));
  }
  void TearDown() override {
    MemCard_SetIconSource(nullptr, 0);
    MemCard_ResetLayer();
    McCard_Reset();
  }
  // Writes a save through the step machine -> the polls it took (-1 failed).
  static int Save(const char* name, const std::string& data) {
    u32 status = 0;
    if (!MemCard_SaveToCard(0, name, data.data(), static_cast<u32>(data.size()), &status)) return -1;
    // Counts the polls that report work still to do; the final call, which returns 0, is not
    // counted. Only a status of 1 at the end is success, so a write that stops early gives -1 and
    // not a short count.
    int polls = 0;
    while (MemCard_PollWrite(&status)) ++polls;
    return status == 1 ? polls : -1;
  }
  // 9,000 bytes round up to 9 KB, which is the 9 in the listed size checked by SaveListReadDelete.
  std::vector<u8> icon_ = std::vector<u8>(9000, 0x5A);
};

// Poll results to the slot record.
TEST_F(CardLayer, PollResultsToTheRecord) {
  // One row is a change to the card followed by the slot record expected after a forced poll. An
  // empty change polls the same card again, which must give the same record as before.
  struct Case {
    const char* what;
    void (*change)();
    bool present, unformatted, pattern;
    u32 state;
  };
  // The rows run in order on one card and build on each other: "same" needs the formatted card of
  // the row before it, and "none" needs the card already removed. In the "refused" row a header
  // file with foreign contents makes the card read as absent, neither present nor unformatted.
  const Case cases[] = {
      // what                change                                                 present unform pattern state
      {"new formatted", [] {}, true, false, true, MEMCARD_STATE_NORMAL},
      {"same", [] {}, true, false, true, MEMCARD_STATE_NORMAL},
      {"removed", [] { McCard_SetPresent(false); }, false, false, false, 0},
      {"none", [] {}, false, false, false, 0},
      {"new unformatted", [] { McCard_UseMemory(false); }, true, true, false, MEMCARD_STATE_UNFORMATTED},
      {"refused", [] { McCard_UseMemory(false); McCard_MemPut(".vardle-card", "other", 5); }, false, false, false, 0},
      {"new formatted again", [] { McCard_UseMemory(true); }, true, false, true, MEMCARD_STATE_NORMAL},
  };
  for (const Case& c : cases) {
    c.change();
    ASSERT_EQ(MemCard_Poll(1), 1) << c.what;
    // The pointer is fetched again after each poll. For slot 0 it is there even with no card, when
    // the record has an empty pattern and a state of 0.
    const MemCardSlotRecord* r = MemCard_GetSlotRecord(0);
    EXPECT_EQ(MemCard_IsCardPresent(0), c.present ? 1 : 0) << c.what;
    EXPECT_EQ(MemCard_IsUnformatted(0), c.unformatted ? 1 : 0) << c.what;
    EXPECT_EQ(r->pattern[0] != '\0', c.pattern) << c.what;
    EXPECT_EQ(r->state, c.state) << c.what;
    u32 state = 99;
    // The state can be read only where the pattern is set, so an unformatted card answers 0 here
    // although it counts as present and its record holds MEMCARD_STATE_UNFORMATTED.
    EXPECT_EQ(MemCard_GetCardState(0, &state), c.pattern ? 1 : 0) << c.what;
    if (c.pattern) {
      EXPECT_EQ(r->capacity, MEMCARD_CAPACITY_BYTES) << c.what;
      // 0x7CF800 is 8,189,952 bytes, which is 7,998 KB, the same figure as capacityKB on the next
      // line.
      EXPECT_EQ(r->free, 0x7CF800u) << c.what;  // an empty card
      EXPECT_EQ(r->capacityKB, 7998u) << c.what;
    }
  }
  // Any slot index but 0 reads as no card.
  EXPECT_EQ(MemCard_IsCardPresent(1), 0);
  EXPECT_EQ(MemCard_GetSlotRecord(1), nullptr);
  char label[MEMCARD_LABEL_BYTES];
  MemCard_GetSlotLabel(0, label);
  EXPECT_STREQ(label, "MEMORY CARD slot 1");
  // A buffer of 5 bytes cannot hold the 18 characters of the label, so the copy is refused. Slot 1
  // is refused even with enough room.
  EXPECT_EQ(MemCard_CopyLabel(0, label, 5), 0);
  EXPECT_EQ(MemCard_CopyLabel(1, label, 48), 0);
}

TEST_F(CardLayer, UnforcedPollsEveryTenthCallAndNoneWhileBusy) {
  std::vector<int> ran;
  // Calls 0, 10 and 20 run and the others return 0, so a screen may call this on every frame
  // without reading the card each time. The count begins at the layer's reset, which is why the
  // very first call runs.
  for (int call = 0; call < 21; ++call) ran.push_back(MemCard_Poll(0));
  for (int call = 0; call < 21; ++call) EXPECT_EQ(ran[call], call % 10 == 0 ? 1 : 0) << call;
  EXPECT_EQ(MemCard_Poll(1), 1);
  MemCard_SetBusy(1);
  // Busy outranks the forced flag: while a write or a format is under way even MemCard_Poll(1)
  // does nothing.
  EXPECT_EQ(MemCard_Poll(1), 0);
  MemCard_SetBusy(0);
}

// Finds the exact card sizes at which the answer changes between room for everything, room for the
// settings alone and no room. After that come the two answers that do not depend on size.
TEST_F(CardLayer, CheckSpaceByRoom) {
  const u32 settings = SaveGame_SettingsFileSize();
  EXPECT_EQ(settings % 8192, 0u);
  // Clusters that leave exactly `bytes` free on an empty card.
  auto clustersFor = [](u64 bytes) { return static_cast<u32>((bytes + 2048 + 1023) / 1024); };
  // The second row fits the settings file and its extra bytes to the cluster, and the third has
  // one cluster, 1,024 bytes, less, so the boundary is tested from both sides. The formula adds
  // back the 2,048 bytes an empty card has in use and rounds up to whole clusters.
  struct Case {
    u32 clusters;
    i32 status;
  } cases[] = {
      {MC_CLUSTERS, MEMCARD_ROOM_ALL},
      {clustersFor(u64{settings} + CARD_SAVE_EXTRA_BYTES), MEMCARD_ROOM_SETTINGS},
      {clustersFor(u64{settings} + CARD_SAVE_EXTRA_BYTES) - 1, MEMCARD_NO_ROOM},
      {clustersFor(u64{settings} + CARD_GAME_SAVE_BYTES + CARD_SAVE_EXTRA_BYTES), MEMCARD_ROOM_ALL},
  };
  for (const auto& c : cases) {
    McCard_SetCapacity(c.clusters);
    EXPECT_EQ(MemCard_CheckSpace(), c.status) << c.clusters;
  }
  McCard_UseMemory(false);
  EXPECT_EQ(MemCard_CheckSpace(), MEMCARD_UNFORMATTED);
  McCard_SetPresent(false);
  EXPECT_EQ(MemCard_CheckSpace(), MEMCARD_NO_CARD);
  u32 lacking = 0;
  EXPECT_EQ(MemCard_HasRoom(0, 100, &lacking), 0);
  // With no card nothing is subtracted as free, so the shortfall is the whole need: the 100 bytes
  // asked for, CARD_SAVE_EXTRA_BYTES and 1,024 more.
  EXPECT_EQ(lacking, 100u + CARD_SAVE_EXTRA_BYTES + 1024);
}

TEST(CardKinds, KindsListsAndNames) {
  // The first letter of the name decides the kind, and the three flags say which lists show it. A
  // damaged save is shown in all three, so that the player can see it; the options file is shown
  // in none. A franchise can be loaded as a game or for its roster, and so is in both load lists.
  struct Case {
    const char* name;
    i32 kind;
    bool roster, rosterLoad, load;
  } cases[] = {
      // name      kind                 roster rosterLoad load
      {"RRoste1", SAVEKIND_ROSTER, true, true, false},
      {"EExhib1", SAVEKIND_EXHIBITION, false, false, true},
      {"FFranc1", SAVEKIND_FRANCHISE, false, true, true},
      {"Dxyz", SAVEKIND_DAMAGED, true, true, true},
      {"OOptions", SAVEKIND_OTHER, false, false, false},
      {"", SAVEKIND_OTHER, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveGame_KindOfName(c.name), c.kind) << c.name;
    EXPECT_EQ(SaveGame_ListFilter(c.name, SAVEKIND_ROSTER), c.roster ? 1 : 0) << c.name;
    EXPECT_EQ(SaveGame_ListFilter(c.name, SAVEKIND_ROSTER_LOAD), c.rosterLoad ? 1 : 0) << c.name;
    EXPECT_EQ(SaveGame_ListFilter(c.name, SAVEKIND_LOAD), c.load ? 1 : 0) << c.name;
  }
  EXPECT_EQ(SaveGame_KindOfName(nullptr), SAVEKIND_OTHER);
  EXPECT_STREQ(SaveGame_KindName(SAVEKIND_DAMAGED), "Damaged");
  // SAVEKIND_LOAD selects a list and is not the kind of any one save, so it has no name to show.
  EXPECT_EQ(SaveGame_KindName(SAVEKIND_LOAD), nullptr);
  EXPECT_EQ(SaveGame_KindName(SAVEKIND_OTHER), nullptr);
  // 0xC2000 bytes are 776 KB; the need comes to 852 KB, 76 KB more than the data alone.
  EXPECT_EQ(MemCard_NeededKB(0xC2000), 852u);
}

TEST(CardDates, FormatDate) {
  const u64 t = CardTime_Pack(2004, 3, 5, 14, 7, 9);
  char out[32];
  // 18 is the smallest buffer size taken, although this date fills only 7 bytes with its
  // terminator. The size is checked before anything is written: with 17 the call returns 0 and the
  // buffer keeps its old text.
  EXPECT_EQ(MemCard_FormatDate(t, out, 18), 1);
  EXPECT_STREQ(out, "3/5/04");
  // The date has no leading zeros and a two-digit year, while the time below it is on the 24-hour
  // clock with two digits in each part.
  EXPECT_EQ(MemCard_FormatDateTime(t, out, 32), 1);
  EXPECT_STREQ(out, "3/5/04\n14:07:09");
  std::strcpy(out, "untouched");
  EXPECT_EQ(MemCard_FormatDate(t, out, 17), 0);
  EXPECT_STREQ(out, "untouched");
}

// The 95 printable characters against the table of two-byte codes.
TEST(CardChars, AllPrintableCharacters) {
  // Holds the codes of the characters that are not digits or letters, in ascending character
  // order: 95 - 10 - 26 - 26 = 33. An entry out of place would shift the expected code of every
  // one after it.
  const u16 punct[33] = {0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196,
                         0x817B, 0x8143, 0x817C, 0x8144, 0x815E, 0x8146, 0x8147, 0x8171, 0x8181, 0x8172, 0x8148,
                         0x8197, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x816F, 0x8162, 0x8170, 0x8150};
  int p = 0;
  for (int c = 32; c < 127; ++c) {
    // Digits and letters lie in three unbroken runs, so their codes are computed: 'C' is 0x8260 +
    // 2 = 0x8262. Any other character takes the next table entry, and p moves on only then.
    u16 want;
    if (c >= '0' && c <= '9') want = static_cast<u16>(0x824F + c - '0');
    else if (c >= 'A' && c <= 'Z') want = static_cast<u16>(0x8260 + c - 'A');
    else if (c >= 'a' && c <= 'z') want = static_cast<u16>(0x8281 + c - 'a');
    else want = punct[p++];
    const char text[2] = {static_cast<char>(c), 0};
    u8 out[64];
    MemCard_ToCardChars(text, out, 64);
    // The high byte is stored first, whatever the byte order of the host.
    EXPECT_EQ((out[0] << 8) | out[1], want) << c;
    EXPECT_EQ(out[2], 0) << c;
  }
  EXPECT_EQ(p, 33);
  u8 out[64];
  MemCard_ToCardChars("A\x01" "B", out, 64);  // an unknown code is skipped
  // Bytes 2 and 3 are 0x8261, the code of 'B', directly behind the two bytes of 'A': a skipped
  // character leaves no gap. The literal is in two pieces because \x01B would be read as one hex
  // number.
  EXPECT_EQ(out[2], 0x82);
  EXPECT_EQ(out[3], 0x61);
}

// Builds the expected icon.sys by hand and compares all 964 bytes, so that a stray value in a
// field left at zero fails as well.
TEST(CardIconSys, TheFranchiseSaveBlock) {
  u8 want[964] = {};
  std::memcpy(want, "PS2D", 4);
  // The byte offset of the title's line break: the first line has 13 characters of two bytes each,
  // 26 bytes.
  want[6] = 26;
  for (int i = 0; i < 16; ++i) want[16 + i * 4] = 255;
  // 1.0 and 0.5 as little-endian floats, spelled out in bytes so that the expected block does not
  // depend on the host.
  const u8 one[4] = {0x00, 0x00, 0x80, 0x3F}, half[4] = {0x00, 0x00, 0x00, 0x3F};
  for (int l = 0; l < 3; ++l) {
    // Steps of 16 bytes move a row and steps of 4 move a column, so the ones fall on the diagonal
    // at 80, 100 and 120: each of the three lights points along its own axis.
    std::memcpy(want + 80 + l * 16 + l * 4, one, 4);
    std::memcpy(want + 128 + l * 16 + l * 4, half, 4);
    std::memcpy(want + 176 + l * 4, half, 4);
  }
  // "ZORV Baseball  Franc1"
  const u16 title[] = {0x8279, 0x826E, 0x8271, 0x8275, 0x8140, 0x8261, 0x8281, 0x8293, 0x8285, 0x8282, 0x8281,
                       0x828C, 0x828C, 0x8140, 0x8140, 0x8265, 0x8292, 0x8281, 0x828E, 0x8283, 0x8250};
  for (size_t i = 0; i < sizeof title / sizeof title[0]; ++i) {
    want[192 + i * 2] = static_cast<u8>(title[i] >> 8);
    want[192 + i * 2 + 1] = static_cast<u8>(title[i]);
  }
  for (int at : {260, 324, 388}) std::memcpy(want + at, "ZORVVIEW.ICO", 12);
  MemCard_BuildIconSys("Franc1");
  EXPECT_EQ(std::memcmp(MemCard_GetIconSys(), want, 964), 0);
}

// A game save written, listed, measured, read and deleted.
TEST_F(CardLayer, SaveListReadDelete) {
  ASSERT_EQ(MemCard_Poll(1), 1);
  char name[16];
  SaveGame_MakeFileName(name, SAVEKIND_FRANCHISE, nullptr);
  // With no name given, the first free number is used. The same call gives FFranc2 once FFranc1 is
  // on the card.
  EXPECT_STREQ(name, "FFranc1");
  std::string data(CARD_GAME_SAVE_BYTES, '\0');
  // A pattern that changes from byte to byte shows up blocks written twice or in the wrong order,
  // which a constant fill would hide.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  const int polls = Save(name, data);
  // Open, start, 13 polls of 64 KB (the last closes), then icon.sys's open,
  // start and poll; the step to the root finishes.
  EXPECT_EQ(polls, 2 + 13 + 3);
  EXPECT_FALSE(MemCard_IsBusy());
  SaveGame_MakeFileName(name, SAVEKIND_FRANCHISE, nullptr);
  EXPECT_STREQ(name, "FFranc2");

  MemCardListEntry e;
  ASSERT_EQ(MemCard_ListFirst(0, &e), 1);
  EXPECT_STREQ(e.name, "FFranc1");
  EXPECT_STREQ(e.path, "/BASLUS-53168FFranc1");
  // Each file is rounded up to a whole KB: 776 for the data, 1 for the 964 bytes of icon.sys and 9
  // for the 9,000 bytes of the icon, then 2 for the directory, 788 in all.
  EXPECT_EQ(e.sizeKB, 776u + 1 + 9 + 2);  // three files and (3 - 1) / 2 + 1 KB of directory
  EXPECT_EQ(e.modified, CardTime_Pack(2026, 4, 6, 13, 5, 0));
  EXPECT_EQ(MemCard_ListNext(1, &e), 0);
  MemCard_ListEnd(1);

  std::string back(CARD_GAME_SAVE_BYTES, '\0');
  u32 status = 0, size = 0;
  ASSERT_EQ(MemCard_ReadSave(0, "FFranc1", back.data(), &status, CARD_GAME_SAVE_BYTES, &size), 1);
  EXPECT_EQ(status, 1u);
  EXPECT_EQ(size, CARD_GAME_SAVE_BYTES);
  EXPECT_EQ(back, data);
  char small[64] = {};
  ASSERT_EQ(MemCard_ReadSave(0, "FFranc1", small, &status, 60, &size), 1);  // stops at the buffer
  EXPECT_EQ(std::memcmp(small, data.data(), 60), 0);
  // The limit was 60 bytes in a buffer of 64, so byte 60 is still zero unless the read ran past
  // its limit.
  EXPECT_EQ(small[60], 0);
  EXPECT_EQ(MemCard_ReadSave(0, "FFranc9", small, &status, 60), 0);
  EXPECT_EQ(status, CARD_STATUS_FAILED);

  // A temporary left by a failed write goes with the directory.
  McCard_MemPut("BASLUS-53168FFranc1/.icon.sys.tmp", "x", 1);
  EXPECT_EQ(MemCard_DeleteSave(0, "FFranc1"), 1);
  EXPECT_EQ(MemCard_FindSave(0, "FFranc1"), 0);
  EXPECT_EQ(MemCard_DeleteSave(0, "FFranc1"), 0);
}

// Outside-made directories: a missing data file lists without a date and
// cannot be loaded; a long or unprintable name lists as damaged.
TEST_F(CardLayer, OddDirectories) {
  McCard_MemPut("BASLUS-53168SNoData", nullptr, 0);
  McCard_MemPut("BASLUS-53168SNoData/icon.sys", "x", 1);
  McCard_MemPut("BASLUS-53168Ftoolongname", nullptr, 0);
  McCard_MemPut("BASLUS-53168E\x7F", nullptr, 0);
  ASSERT_EQ(MemCard_Poll(1), 1);
  std::vector<std::string> names;
  std::vector<int> hasData;
  MemCardListEntry e;
  // The handle from MemCard_ListFirst is passed to each MemCard_ListNext, and a handle of 0 or
  // less means there is nothing to list.
  for (int h = MemCard_ListFirst(0, &e); h > 0;) {
    names.push_back(e.name);
    hasData.push_back(e.hasData);
    if (!MemCard_ListNext(h, &e)) break;
  }
  MemCard_ListEnd(1);
  ASSERT_EQ(names.size(), 3u);
  // A damaged name is the letter D, then at most 7 characters of the directory's own name with
  // unprintable ones shown as '?': "Ftoolongname" becomes "DFtoolon". The entries come in name
  // order, not in the order they were put on the card.
  EXPECT_EQ(names[0], "DE?");
  EXPECT_EQ(names[1], "DFtoolon");
  EXPECT_EQ(names[2], "SNoData");
  EXPECT_EQ(hasData[2], 0);
  for (const std::string& n : {names[0], names[1]}) EXPECT_EQ(SaveGame_KindOfName(n.c_str()), SAVEKIND_DAMAGED);
  u32 status = 0;
  char buf[8];
  EXPECT_EQ(MemCard_ReadSave(0, "SNoData", buf, &status, 8), 0);
}

// The texts exactly as the console maker requires them.
TEST(CardTexts, EveryTextByteExact) {
  // n is the number of the text and v its variant. The rows compare the raw texts, with %s and %d
  // still in them, so a change to a placeholder fails here too.
  struct Row {
    int n, v;
    const char* text;
  } rows[] = {
      {1, 0, "The memory card(8MB)(for PlayStation>2) in %s was removed during use.  Load failed."},
      {2, 0, "The memory card(8MB)(for PlayStation>2) in %s was removed during use.  Save failed."},
      {3, 0, "The memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1 is unusable."},
      {4, 0, "There is no memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1."},
      {5, 0, "There is no memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1.  Some files require up to %d kb.  Do you wish to continue?"},
      {6, 0, "The memory card(8MB)(for PlayStation>2) inserted into %s is unformatted.  Do you wish to format this card?"},
      {7, 0, "Formatting memory card(8 MB)(For PlayStation>2) in %s.  %s"},
      {8, 0, "The memory card(8 MB)(For PlayStation>2) was removed during use.  Format Failed."},
      {9, 0, "There is less than %d kb available on the memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1.  Some files require up to %d kb.  Do you wish to continue anyway?"},
      {10, 0, "Do not remove memory card(8MB)(for PlayStation>2), reset, or power off."},
      {11, 0, "Saving %s to memory card(8MB)(for PlayStation>2) in %s.  %s"},
      {12, 0, "The memory card(8MB)(for PlayStation>2) in MEMORY CARD slot 1 has insufficient space to save user data.  You need %d kb free to save user data.  Do you wish to continue without saving?"},
      {13, 0, "Data cannot be saved because a memory card (8MB) (for PlayStation>2) is not inserted.  Do you want to continue the game without saving?"},
      {14, 0, "Saving"},
      {14, 1, "Loading"},
      {15, 0, "Loading.  %s"},
      {15, 1, "Loading saved settings.  %s"},
      {16, 0, "Save completed successfully."},
      {16, 1, "Autosave completed successfully."},
      {16, 2, "Load completed successfully."},
      {16, 3, "Saved settings loaded successfully."},
      {17, 0, "Format failed."},
      {17, 1, "Format Successful."},
      {18, 0, "There is insufficient space.  Up to %d kb are needed to save this data."},
      {19, 0, "Damaged save type not supported."},
      {19, 1, "That name already exists.  Please enter another."},
      {20, 0, "More Than 25 save files exist.  Not all files may be visible."},
      {21, 0, "All save game slots (25) are used.  You may not save a game until one is deleted."},
      {22, 0, "Save all Settings, User Records and Data?\nNOTE: This will overwrite your current Settings, User Records and Data."},
      {23, 0, "An autosave file has been found. Would you like to load the autosave?\nNote: All unsaved Settings, User Records and Data will be lost!"},
      {24, 0, "Do you wish to restore your custom audio settings?"},
      {25, 0, "If you exit without saving, your downloaded roster will be lost!  Are you sure?"},
      {26, 0, "Load the %s?  You will lose any unsaved roster."},
      {26, 1, "Load the %s game?  You will lose any unsaved roster."},
      {27, 0, "Do you wish to delete %s?"},
  };
  for (const Row& r : rows) {
    ASSERT_NE(SaveGame_CardText(r.n, r.v), nullptr) << r.n << "/" << r.v;
    EXPECT_STREQ(SaveGame_CardText(r.n, r.v), r.text) << r.n << "/" << r.v;
  }
  // A variant or a number past the end gives null, not a neighbouring text.
  EXPECT_EQ(SaveGame_CardText(14, 2), nullptr);
  EXPECT_EQ(SaveGame_CardText(28, 0), nullptr);
}

}  // namespace

namespace {

// The format step as its dialog drives it: opened, first shown, then a
// frame that polls the format to its end.
class CardFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock_SetVirtual(true);
    McCard_UseMemory(false);
    MemCard_ResetLayer();
    MemCard_Init(1, 0);
    // The poll puts the unformatted state in the slot record, which the tests check before they
    // run the step.
    MemCard_Poll(1);
  }
  void TearDown() override {
    MemCard_ResetLayer();
    McCard_Reset();
  }
  static void RunStep() {
    char text[256];
    // The first argument says what the dialog wants: 0 when it opens, 4 to fill in the text, 1
    // when it is first shown and 2 on a frame. The format starts at 1, so that the warning is on
    // the screen before the card is touched.
    SaveGame_FormatStep(0, 0, nullptr);
    SaveGame_FormatStep(4, 0, text);
    EXPECT_STREQ(text,
                 "Formatting memory card(8 MB)(For PlayStation>2) in MEMORY CARD slot 1.  Do not remove memory "
                 "card(8MB)(for PlayStation>2), reset, or power off.");
    SaveGame_FormatStep(1, 0, nullptr);
    EXPECT_EQ(SaveGame_FormatStarted(), 1);
    EXPECT_EQ(MemCard_IsBusy(), 1);
    // This single frame takes the format to its end, whether it succeeds or fails, and the tests
    // read the result straight afterwards.
    SaveGame_FormatStep(2, 0, nullptr);
  }
};

TEST_F(CardFormat, SuccessWritesTheHeaderAndTheCardIsFoundAgain) {
  ASSERT_EQ(MemCard_IsUnformatted(0), 1);
  RunStep();
  EXPECT_EQ(SaveGame_FormatStarted(), 0);
  EXPECT_EQ(SaveGame_FormatResult(), 1);
  EXPECT_EQ(MemCard_IsBusy(), 0);
  EXPECT_TRUE(McCard_IsFormatted());
  EXPECT_EQ(MemCard_CheckSpace(), MEMCARD_ROOM_ALL);
}

TEST_F(CardFormat, FailuresWithTheCardInAndGone) {
  // The fault strikes the first card operation after this call. Both kinds give a result of 0 and
  // clear the busy flag; the space check afterwards tells a card that is still in from one that
  // has gone.
  McCard_InjectFault(1, MC_FAULT_FAIL);
  RunStep();
  EXPECT_EQ(SaveGame_FormatResult(), 0);
  EXPECT_EQ(MemCard_IsBusy(), 0);
  EXPECT_FALSE(McCard_IsFormatted());
  EXPECT_EQ(MemCard_CheckSpace(), MEMCARD_UNFORMATTED);  // still in
  McCard_InjectFault(1, MC_FAULT_REMOVED);
  RunStep();
  EXPECT_EQ(SaveGame_FormatResult(), 0);
  EXPECT_EQ(MemCard_CheckSpace(), MEMCARD_NO_CARD);
}

// The start-up count: fewer than 25 saves report the count done at once;
// 25 put up text 21 instead, whose close reports it.
TEST(CardCount, TwentyFourAndTwentyFive) {
  for (int saves : {24, 25}) {
    Clock_SetVirtual(true);
    CardBuildSpec spec;
    // With 24 saves the options file makes a 25th directory, so a count that took every directory
    // would reach the limit and fail the first pass.
    CardBuild_AddDefaultSaves(&spec, 'E', saves, 1024);
    spec.saves.push_back(CardBuildSave{"OOptions", 1024, true, {}});  // not a save of the lists
    ASSERT_EQ(CardBuild_Write(spec, nullptr), 1);
    MemCard_ResetLayer();
    MemCard_Init(1, 0);
    // Cleared first, so that a 1 afterwards can come only from the count.
    Shell_SetCardScanDone(0);
    SaveGame_CountSavesAtStartup();
    EXPECT_EQ(Shell_IsCardScanDone(), saves < 25 ? 1 : 0) << saves;
    MemCard_ResetLayer();
    McCard_Reset();
  }
}

}  // namespace
