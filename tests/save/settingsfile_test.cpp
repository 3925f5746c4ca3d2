// The settings file: its size and layout, the autosave and the autoload in
// their dialog boxes, and the main menu's card checks, on a card in memory.
#include <cstring>
#include <string>
#include <vector>

#include "../frontend/dialog_fixture.h"
#include "frontend/dialog.h"
#include "base/mem.h"
#include "franchise/gm_highscore.h"
#include "frontend/pregame.h"
#include "league/statsdb.h"
#include "platform/clock.h"
#include "platform/memcard.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/savegame.h"
#include "screens/createdplayers.h"
#include "screens/profile.h"
#include "support/user_block.h"
#include "cardbuild.h"

namespace {

// Runs the settings file through its save and load flows against a card held in memory, with
// simulated keys answering the dialog boxes and host.Step() moving time on. The fixture changes
// the game's state, autosaves it, reads the raw file back and takes snapshots of the saved parts,
// so a test can compare bytes on the card with state in memory. The random seed has to be set
// before defaults are made, or two sets of defaults cannot be compared. Later tests cover the card
// checks, saves cut by a fault and files made by the card builder.
constexpr const char* kBoxes = R"(
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Generic_NO_YES_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog LoadFailedCorrupted_Dialog dialog_choice
  H "The save is damaged and could not be loaded."
  Z "OK"
end
dialog Saving_Dialog dialog_vmu
  F
end
)";

// McCard_Open takes this path with its leading slash, while the McCard_MemPut calls below name the
// same file without it.
constexpr const char* kDataPath = "/BASLUS-53168OOptions/BASLUS-53168OOptions";

std::vector<u8> Bytes(const u8* p, u32 n) { return std::vector<u8>(p, p + n); }

// Owns the memory behind the pool and the icon. Both vectors are members, so they outlive
// TearDown, which takes the pool and the icon pointer out of use before they are freed.
class SettingsFileTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    heap_.resize(1u << 20);
    // The previous pool has to be remembered before the switch below, because TearDown puts it
    // back.
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Load(kBoxes);
    Clock_SetVirtual(true);
    // The card goes into memory before the layer is reset and started, so MemCard_Init finds it
    // there.
    McCard_UseMemory(true);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    MemCard_SetIconSource(icon_.data(), static_cast<u32>(icon_.size()));
    SaveGame_ResetSettingsFileState();
    UserBlockFixture_Load();
    Pregame_SetRecord(nullptr);
    // Making the defaults draws random numbers, so a fixed seed gives each test the same starting
    // state.
    StatsDB_SeedFranchiseRandom(99);
    SaveGame_UseDefaultSettings(0);
  }
  void TearDown() override {
    SaveGame_ResetSettingsFileState();
    MemCard_SetIconSource(nullptr, 0);
    MemCard_ResetLayer();
    McCard_Reset();
    // Restored before the base class tears down, so nothing there works on a pool whose storage
    // belongs to this fixture.
    Mem_SetCurrentPool(saved_);
    DialogTest::TearDown();
  }

  // The open box's dialog (0 none); a closing box counts as closed.
  static u16 OpenDialog() {
    const DialogBox* b = Dialog_GetBox();
    return b->record && b->closeCountdown == 0 ? b->dialog : 0;
  }
  // Steps until the box `dialog` is open and shown (at most `frames`).
  bool StepUntilOpen(u16 dialog, int frames = 400) {
    // The box is looked at before each step, so one that is already open costs no frame. After the
    // last step there is no further look, and the result is false.
    for (int i = 0; i < frames; ++i) {
      if (OpenDialog() == dialog && DMV_IsDialogShown()) return true;
      host.Step();
    }
    return false;
  }
  // Answers the open choice box: 0 the first line, 1 the second.
  void Choose(int line) {
    // A failed ASSERT in a helper leaves only the helper. The calling test runs on, with the
    // failure recorded.
    ASSERT_TRUE(StepUntilShown());
    for (int i = 0; i < line; ++i) {
      Key(SYM_downButton);
      host.Step();  // a key a frame
    }
    Key(SYM_actionButton);
    // Gives the answer time to act and the box time to close. Callers look at the next box
    // straight after this.
    host.Step(16);
  }
  // The box's text with its line breaks as spaces.
  static std::string Flat() {
    std::string t = Shown();
    // Shown() marks a line break with '|', so a sentence wrapped over two lines could not be
    // searched for as one string.
    for (char& c : t)
      if (c == '|') c = ' ';
    return t;
  }
  // The owners' parts the settings file carries, for comparisons.
  struct Parts {
    // Byte copies, so a snapshot stays as it was when the game's state changes later. The live
    // settings record is not among them, only its backup, so tests read the live one separately.
    std::vector<u8> backup, users, created, table;
    bool operator==(const Parts& o) const {
      return backup == o.backup && users == o.users && created == o.created && table == o.table;
    }
  };
  static Parts Now() {
    u32 u = 0;
    // The block's length comes back through u, and the braces below are evaluated from left to
    // right, after this call.
    const u8* block = UserRec_GetSaveBlock(&u);
    return {Bytes(Shell_GetBackupSettings(), PREGAME_SIZE), Bytes(block, u),
            Bytes(reinterpret_cast<const u8*>(EditPlayer_GetCreatedPlayers()), CREATED_PLAYERS_SIZE),
            Bytes(GMHighScore_GetTable(), GM_HIGHSCORE_TABLE_SIZE)};
  }
  // Some state of every part that differs from the defaults.
  static void MakeChanges(const char* userName, i32 innings, i32 score) {
    UserBlockFixture_Create(userName);
    // Writes to the live settings record, not to the backup that Now() copies. The autosave brings
    // the backup up to date.
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_INNINGS, static_cast<u32>(innings));
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
    PlayerRecord* p = EditPlayer_GetCreatedPlayer(0);
    PR_SetI8(p, PR_TEAM, CREATED_TEAM_IN_USE);
    PR_SetText(p, PR_NAME, 24, "Made Up");
    std::strcpy(reinterpret_cast<char*>(GMHighScore_GetTable()), "A Manager");
    // The score follows directly after the fixed-size name field at the table's start.
    WriteLE32(GMHighScore_GetTable() + GM_HIGHSCORE_NAME_BYTES, static_cast<u32>(score));
  }
  static std::vector<u8> CardFile() {
    std::vector<u8> out;
    const i32 fd = McCard_Open(0, 0, kDataPath, MC_OPEN_READ);
    if (fd < 0) return out;
    // Room for 65536 bytes, twice the 32768 of the file tested here. A longer file would come back
    // cut to that length.
    out.resize(1u << 16);
    const i32 n = McCard_Read(fd, out.data(), static_cast<i32>(out.size()));
    McCard_Close(fd);
    // A failed or empty read gives an empty vector, the same as a file that cannot be opened.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
  }
  // Offers the autosave, answers yes and runs it to its end.
  void Autosave() {
    // The order matters: the offer opens the question and sets the autosave on, the answer starts
    // the save, and SaveGame_AutosaveOffered() turns 1 only when the flow has ended. By then the
    // on flag has been taken back to 0.
    ASSERT_EQ(SaveGame_OfferAutosave(), 1);
    EXPECT_EQ(SaveGame_IsAutosaveOn(), 1);
    ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
    Choose(1);
    for (int i = 0; i < 400 && !SaveGame_AutosaveOffered(); ++i) host.Step();
    EXPECT_EQ(SaveGame_AutosaveOffered(), 1);
    EXPECT_EQ(SaveGame_IsAutosaveOn(), 0) << "collected";
  }
  // Runs the autoload (or the defaults) to the box it ends on.
  void Autoload() {
    // The same seed as in the bad-file test, so defaults made by this flow can be matched against
    // defaults made there directly.
    StatsDB_SeedFranchiseRandom(7);
    SaveGame_LoadSettingsOrDefaults();
    for (int i = 0; i < 200; ++i) {
      host.Step();
      // The saving box is on screen during the load as well as for its success text, so the
      // dialog's number alone cannot tell the end. The load is over once SaveGame_AutoloadStep is
      // no longer the box's callback.
      if (DMV_GetDialogCallback() != SaveGame_AutoloadStep && OpenDialog() && DMV_IsDialogShown()) break;
    }
  }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  std::vector<u8> icon_ = std::vector<u8>(9000, 0x5A);
};

// The sizes show that everything except the user block takes 9084 bytes. 7300 + 9084 is exactly
// 16384, two blocks; one byte more needs a third. 15768 + 9084 = 24852 goes up to 32768, and 23960
// + 9084 = 33044 goes up to 40960.
TEST(SettingsFileSize, RaisedToWholeBlocksOf8192) {
  // U -> S
  const struct { u32 users, size; } cases[] = {
      {0, 16384}, {7300, 16384}, {7301, 24576}, {15768, 32768}, {15769 + 8191, 40960}};
  for (const auto& c : cases) EXPECT_EQ(SaveGame_SettingsFileSizeFor(c.users), c.size) << c.users;
}

TEST_F(SettingsFileTest, TheAutosaveWritesTheLaidOutFile) {
  // The offsets written as numbers below hold only for a user block of this size, so a change of
  // it stops the test here.
  ASSERT_EQ(UserRec_GetSaveSize(), 15768u);
  ASSERT_EQ(SaveGame_SettingsFileSize(), 32768u);
  MakeChanges("USER0", 3, 240);
  Autosave();
  EXPECT_EQ(OpenDialog(), 0) << "the completion box closed itself";
  // The file as the test lays it out: check word, settings with the game
  // mode 0, user block, created players, table, zeros.
  std::vector<u8> want(32768, 0);
  const Parts p = Now();
  EXPECT_EQ(p.backup[PREGAME_OFFSET_GAME_MODE], PREGAME_GAME_MODE_EXHIBITION) << "the backup keeps its mode";
  EXPECT_EQ(ReadLE32(p.backup.data() + PREGAME_OFFSET_INNINGS), 3u) << "the live settings were backed up";
  std::memcpy(want.data() + 4, p.backup.data(), PREGAME_SIZE);
  // The game mode is byte 1 of the settings, which start after the four bytes of the check word,
  // so it lies at 5 in the file.
  want[5] = 0;
  std::memcpy(want.data() + 504, p.users.data(), p.users.size());
  // The parts follow each other without gaps: 4 + 500 = 504 for the users, 504 + 15768 = 16272 for
  // the created players, and 8300 bytes later, at 24572, the table.
  std::memcpy(want.data() + 504 + 15768, p.created.data(), p.created.size());
  std::memcpy(want.data() + 8804 + 15768, p.table.data(), p.table.size());
  // The sum covers everything after the word itself, the zeros at the end included, so it can only
  // be taken once all parts are in place. The word is stored low byte first.
  const u32 word = SaveGame_Crc32(SAVEGAME_CRC_START, want.data() + 4, 32768 - 4) + SAVEGAME_CHECK_ADDEND;
  for (int i = 0; i < 4; ++i) want[static_cast<size_t>(i)] = static_cast<u8>(word >> (8 * i));
  EXPECT_EQ(CardFile(), want);
}

TEST_F(SettingsFileTest, TheAutosaveShowsItsProgressAndPopsItsMark) {
  // Measured in the fixture's own pool, so the save's buffer shows up as the difference.
  const u32 freeBefore = Mem_GetFreeSize();
  ASSERT_EQ(SaveGame_OfferAutosave(), 1);
  EXPECT_EQ(Flat().find("Save all Settings, User Records and Data? NOTE: This will overwrite"), 0u) << Shown();
  Choose(1);
  ASSERT_TRUE(StepUntilOpen(SYM_Saving_Dialog));
  host.Step();  // its first shown frame
  EXPECT_NE(Flat().find("Saving user data to memory card(8MB)(for PlayStation>2) in MEMORY CARD slot 1."),
            std::string::npos)
      << Shown();
  EXPECT_LT(Mem_GetFreeSize(), freeBefore) << "the buffer is taken";
  for (int i = 0; i < 200 && Flat().find("Autosave completed") == std::string::npos; ++i) host.Step();
  EXPECT_NE(Flat().find("Autosave completed successfully."), std::string::npos);
  // The buffer is given back by the time the completion text shows, while the box is still open.
  EXPECT_EQ(Mem_GetFreeSize(), freeBefore);
  EXPECT_EQ(SaveGame_AutosaveOffered(), 0) << "not before the box closes";
  // The completion box closes by itself, without a key. These frames let its time run out.
  host.Step(80);
  EXPECT_EQ(SaveGame_AutosaveOffered(), 1);
}

TEST_F(SettingsFileTest, TheAutoloadAppliesEveryPart) {
  MakeChanges("USER0", 3, 240);
  Autosave();
  const Parts saved = Now();
  // Everything changed again, the live record too.
  UserBlockFixture_Create("USER1");
  StatsDB_SeedFranchiseRandom(99);
  SaveGame_UseDefaultSettings(0);
  // Guards the test itself: if the state still matched the save, a load that did nothing would
  // pass.
  ASSERT_FALSE(Now() == saved);
  Autoload();
  EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog);
  EXPECT_EQ(Shown(), "Saved settings loaded successfully.");
  Parts loaded = Now();
  EXPECT_EQ(loaded.users, saved.users);
  // The created players come back as their check leaves them.
  CreatedPlayerTable checked;
  std::memcpy(&checked, saved.created.data(), CREATED_PLAYERS_SIZE);
  // Loading runs this check on the created players, so the expected bytes are a copy of the saved
  // ones put through the same check.
  EditPlayer_ValidateCreatedPlayers(&checked);
  EXPECT_EQ(loaded.created, Bytes(reinterpret_cast<const u8*>(&checked), CREATED_PLAYERS_SIZE));
  EXPECT_EQ(loaded.table, saved.table);
  std::vector<u8> wantBackup = saved.backup;
  // The file carries game mode 0 whatever the backup held, so the exhibition mode set before the
  // save does not return.
  wantBackup[PREGAME_OFFSET_GAME_MODE] = 0;
  EXPECT_EQ(loaded.backup, wantBackup);
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_INNINGS), 3u) << "the live record restored";
  EXPECT_EQ(Profile_ValidateIndex(2), 0) << "USER1 was made after the save";
}

TEST_F(SettingsFileTest, ABadFileChangesNothingAndStartsTheDefaults) {
  MakeChanges("USER0", 3, 240);
  Autosave();
  const std::vector<u8> good = CardFile();
  ASSERT_EQ(good.size(), 32768u);
  // The state the defaults give, from the same draws as the flow's.
  StatsDB_SeedFranchiseRandom(7);
  SaveGame_UseDefaultSettings(0);
  const Parts defaults = Now();
  struct Case {
    const char* what;
    std::vector<u8> file;
  };
  std::vector<u8> badWord = good, shortFile = good, longFile = good, badTable = good;
  // Byte 100 lies in the settings part. One changed bit leaves the length right but the stored
  // check word wrong.
  badWord[100] ^= 1;
  shortFile.pop_back();
  longFile.push_back(0);
  // A high-score name without its end, with a matching check word.
  std::memset(badTable.data() + 8804 + 15768, 'x', GM_HIGHSCORE_NAME_BYTES);
  // With the word made to match again, the refusal must come from the table's own check and not
  // from the sum.
  const u32 word = SaveGame_CheckWord(badTable.data(), 32768);
  for (int i = 0; i < 4; ++i) badTable[static_cast<size_t>(i)] = static_cast<u8>(word >> (8 * i));
  const Case cases[] = {{"bad check word", badWord}, {"one byte short", shortFile},
                        {"one byte long", longFile}, {"high-score table refused", badTable}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(McCard_MemPut("BASLUS-53168OOptions/BASLUS-53168OOptions", c.file.data(),
                            static_cast<u32>(c.file.size())),
              1);
    // Tried directly first, then through the dialog flow, which must answer the refusal with the
    // defaults and the damaged-file box.
    EXPECT_EQ(SaveGame_ApplySettingsFile(c.file.data(), static_cast<u32>(c.file.size())), 0);
    Autoload();
    EXPECT_EQ(OpenDialog(), SYM_LoadFailedCorrupted_Dialog);
    EXPECT_TRUE(Now() == defaults);
    // Closes the box so that the next case does not find it still open.
    Choose(0);
  }
}

TEST_F(SettingsFileTest, ACardPulledDuringTheReadShowsTheLoadFailedText) {
  Autosave();
  StatsDB_SeedFranchiseRandom(7);
  SaveGame_LoadSettingsOrDefaults();
  // No frame runs between the start of the load and the card's removal, so the flow meets the
  // missing card in its own steps. It ends in a box other than the one for a damaged file.
  McCard_SetPresent(false);
  host.Step(120);
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(Flat(),
            "The memory card(8MB)(for PlayStation>2) in MEMORY CARD slot 1 was removed during use.  Load failed. OK");
}

TEST_F(SettingsFileTest, NoToTheAudioQuestionKeepsAllButTheAudioBlock) {
  MakeChanges("USER0", 3, 240);
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MUSIC, 5);
  Autosave();
  // The live record's music differs from the file's.
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MUSIC, 2);
  SaveGame_LoadSettingsOrDefaults();
  ASSERT_TRUE(StepUntilOpen(SYM_Generic_NO_YES_Dialog));
  EXPECT_EQ(Shown(), "Do you wish to restore your custom audio settings?|No|Yes");
  // The first line is No. The rest of the file is still applied, but the audio block goes to the
  // defaults, neither to the file's 5 nor to what was live.
  Choose(0);
  const u8* live = Pregame_GetSettings();
  EXPECT_EQ(ReadLE32(live + PREGAME_OFFSET_INNINGS), 3u);
  EXPECT_EQ(std::memcmp(live + PREGAME_AUDIO_BLOCK, Shell_GetDefaultSettings() + PREGAME_AUDIO_BLOCK,
                        PREGAME_AUDIO_BLOCK_END - PREGAME_AUDIO_BLOCK),
            0);
}

TEST_F(SettingsFileTest, RoomForTheSettingsOnlyStillAutosaves) {
  // Enough for the 108 kb the settings need but below the 884 kb the larger files may take, which
  // is the middle answer of the space check.
  McCard_SetCapacity(200);
  MemCard_Poll(1);
  ASSERT_EQ(MemCard_CheckSpace(), MEMCARD_ROOM_SETTINGS);
  Autosave();
  EXPECT_EQ(CardFile().size(), 32768u);
}

TEST_F(SettingsFileTest, TheAutosaveQuestionsOfACardWithoutRoomOrWithoutACard) {
  // card state, answer -> finished (yes: go on without saving), or offered again
  const struct { const char* what; bool noCard; int answer; bool finished; } cases[] = {
      {"no room, yes", false, 1, true}, {"no room, no", false, 0, false},
      {"no card, yes", true, 1, true},  {"no card, no", true, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The offered flag stays set after a finished case, so without this reset a later "no" would
    // seem finished too.
    SaveGame_ResetSettingsFileState();
    if (c.noCard) McCard_SetPresent(false);
    else McCard_SetCapacity(60);
    // Makes the card layer notice the changed card before the flow asks about it.
    MemCard_Poll(1);
    SaveGame_StartAutosave();
    ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
    ASSERT_TRUE(StepUntilShown());
    EXPECT_EQ(Flat().find(c.noCard ? "Data cannot be saved" : "The memory card(8MB)(for PlayStation>2) in "
                                                               "MEMORY CARD slot 1 has insufficient space to save "
                                                               "user data.  You need 108 kb free"),
              0u)
        << Shown();
    Choose(c.answer);
    EXPECT_EQ(SaveGame_AutosaveOffered(), c.finished ? 1 : 0);
    McCard_SetPresent(true);
    McCard_SetCapacity(MC_CLUSTERS);
    MemCard_Poll(1);
    // After a "no" the question may be open again, so it is dropped before the next case sets up
    // its card.
    DMV_AbortDialog();
    host.Step(16);
  }
}

TEST_F(SettingsFileTest, AFormatAskedForByTheAutosaveOffersItAgain) {
  // Without the memory card set up, the slot reads as an unformatted card.
  McCard_UseMemory(false);
  MemCard_Poll(1);
  SaveGame_StartAutosave();
  EXPECT_EQ(SaveGame_IsFormatRequested(), 1);
  Choose(1);  // format
  for (int i = 0; i < 60 && OpenDialog() != SYM_Season_Custom_Dialog; ++i) host.Step();
  EXPECT_EQ(Shown(), "Format Successful.|OK");
  Choose(0);
  EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Shown().find("Save all Settings"), 0u);
}

TEST_F(SettingsFileTest, TheStartUpCheckByCardStatus) {
  // status set-up, the box asked (0 none), its text's start
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*setUp)();
    u16 dialog;
    const char* text;
  };
  const Case cases[] = {
      {"unformatted", [] { McCard_UseMemory(false); }, SYM_TradeVerify_Dialog,
       "The memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1 is unformatted."},
      {"no card", [] { McCard_SetPresent(false); }, SYM_TradeVerify_Dialog,
       "There is no memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1.  Some files require up to "
       "884 kb."},
      {"room for the settings only", [] { McCard_SetCapacity(200); }, SYM_TradeVerify_Dialog,
       "There is less than 884 kb available on the memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot "
       "1.  Some files require up to 884 kb."},
      {"no room", [] { McCard_SetCapacity(60); }, SYM_TradeVerify_Dialog, "There is less than 884 kb"},
      {"room, no settings file", [] {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings back a formatted card after the unformatted case. Capacity and presence are restored
    // at the end of each round.
    McCard_UseMemory(true);
    c.setUp();
    MemCard_Poll(1);
    StatsDB_SeedFranchiseRandom(3);
    SaveGame_StartupCardCheck();
    host.Step(4);
    EXPECT_EQ(OpenDialog(), c.dialog);
    if (c.dialog) {
      EXPECT_EQ(Flat().find(c.text), 0u) << Shown();
    }
    DMV_AbortDialog();
    host.Step(16);
    McCard_SetCapacity(MC_CLUSTERS);
    McCard_SetPresent(true);
  }
  // With a settings file the start-up check loads it.
  McCard_UseMemory(true);
  MemCard_Poll(1);
  Autosave();
  SaveGame_StartupCardCheck();
  // Only the start of the load is checked: its box is up and its step is the callback.
  EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog);
  EXPECT_EQ(DMV_GetDialogCallback(), SaveGame_AutoloadStep);
}

TEST_F(SettingsFileTest, TheNoCardQuestionLooksAgainEveryThirtyFrames) {
  McCard_SetPresent(false);
  MemCard_Poll(1);
  SaveGame_StartupCardCheck();
  ASSERT_TRUE(StepUntilOpen(SYM_TradeVerify_Dialog));
  // There is no MemCard_Poll here on purpose of the check: only the box's own look can find the
  // card.
  McCard_SetPresent(true);
  host.Step(32);  // the look at frame 30, then the box closes
  EXPECT_EQ(OpenDialog(), 0) << "the card was found: the check ran again and found room";
}

TEST_F(SettingsFileTest, ThePeriodicCheckLooksAfterFifteenThenEveryThirtyAndOnlyAfterNoCard) {
  Autosave();
  // A card in the slot from the start: nothing is asked.
  for (int call = 0; call < 100; ++call) SaveGame_PeriodicCardCheck();
  EXPECT_EQ(SaveGame_IsPeriodicCheckArmed(), 0);
  EXPECT_EQ(OpenDialog(), 0);
  // Pulled: the look after the next 30 calls arms the check.
  SaveGame_ResetSettingsFileState();
  McCard_SetPresent(false);
  for (int call = 1; call <= 14; ++call) SaveGame_PeriodicCardCheck();
  EXPECT_EQ(SaveGame_IsPeriodicCheckArmed(), 0);
  SaveGame_PeriodicCardCheck();  // the 15th call looks
  EXPECT_EQ(SaveGame_IsPeriodicCheckArmed(), 1);
  McCard_SetPresent(true);
  // Calls 16 to 44 must pass without a look, although the card is back. Call 45 finds it, and the
  // file saved at the test's start leads to the question.
  for (int call = 1; call <= 29; ++call) SaveGame_PeriodicCardCheck();
  EXPECT_EQ(OpenDialog(), 0);
  SaveGame_PeriodicCardCheck();  // 30 calls later
  EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(SaveGame_IsPeriodicCheckArmed(), 0) << "examined once";
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Shown().find("An autosave file has been found."), 0u);
  Choose(1);
  EXPECT_EQ(DMV_GetDialogCallback(), SaveGame_AutoloadStep);
}

}  // namespace

namespace {

// An autosave cut at every host operation of the card: the data file is at
// every moment the old one or the new one, and it always loads.
TEST_F(SettingsFileTest, AnAutosaveCutAnywhereLeavesAWholeFile) {
  UserBlockFixture_Create("USER0");
  Autosave();
  const std::vector<u8> before = CardFile();
  UserBlockFixture_Create("USER1");
  // A full save is counted first, which gives the number of places where a cut can fall.
  const u32 opsBefore = McCard_HostOpCount();
  Autosave();
  const u32 ops = McCard_HostOpCount() - opsBefore;
  const std::vector<u8> after = CardFile();
  ASSERT_EQ(before.size(), 32768u);
  ASSERT_NE(before, after);
  ASSERT_GT(ops, 3u);
  int keptOld = 0;
  for (u32 k = 1; k <= ops; ++k) {
    SCOPED_TRACE(k);
    // Each round starts from the old file, put there before the fault is set. The game's state
    // still holds both users, so a round that completes writes the same bytes as `after`.
    ASSERT_EQ(McCard_MemPut("BASLUS-53168OOptions/BASLUS-53168OOptions", before.data(),
                            static_cast<u32>(before.size())),
              1);
    SaveGame_ResetSettingsFileState();
    McCard_InjectFault(k, MC_FAULT_FAIL);
    // If the offer returns 0 there is no question to answer, and the round goes straight to
    // looking at the file.
    if (SaveGame_OfferAutosave()) {
      Choose(1);
      for (int i = 0; i < 400 && !SaveGame_AutosaveOffered(); ++i) host.Step();
    }
    // Cleared before the file is read back, so a fault that has not struck yet cannot hit the
    // test's own reading.
    McCard_InjectFault(0, MC_FAULT_NONE);
    DMV_AbortDialog();
    host.Step(16);
    MemCard_Poll(1);
    const std::vector<u8> file = CardFile();
    std::string names;
    McCard_MemNames(&names);
    ASSERT_TRUE(file == before || file == after) << file.size() << " " << names;
    keptOld += file == before;
  }
  EXPECT_GT(keptOld, 0) << "some cuts came before the new file's close";
  // The previous file autoloads with its profiles: USER0, not USER1.
  ASSERT_EQ(McCard_MemPut("BASLUS-53168OOptions/BASLUS-53168OOptions", before.data(),
                          static_cast<u32>(before.size())),
            1);
  Autoload();
  EXPECT_EQ(Flat(), "Saved settings loaded successfully.");
  EXPECT_EQ(Profile_ValidateIndex(1), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(Profile_GetUser(1) + USER_NAME), "USER0");
  EXPECT_EQ(Profile_ValidateIndex(2), 0);
}

}  // namespace

namespace {

TEST_F(SettingsFileTest, CardbuildsFilesAreTakenOrRefusedAsTheySay) {
  // spec -> taken
  const struct { const char* spec; int taken; } cases[] = {
      {"records=10,profiles=USER0+USER1,created=2,scores=10", 1},
      {"records=10,profiles=USER0,broken", 0},
      {"records=10,size=-1", 0},
      {"records=10,size=1", 0},
      {"records=9", 0},  // another U: another size
  };
  // The order counts: only the first file is taken, and the checks after the loop still find its
  // users and players, so the four refused files left the state alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    CardBuildSettings spec;
    ASSERT_EQ(CardBuild_ParseSettings(c.spec, &spec), 1);
    const std::vector<u8> file = CardBuild_SettingsFile(spec);
    EXPECT_EQ(SaveGame_ApplySettingsFile(file.data(), static_cast<u32>(file.size())), c.taken);
  }
  EXPECT_STREQ(reinterpret_cast<const char*>(Profile_GetUser(2) + USER_NAME), "USER1");
  EXPECT_EQ(EditPlayer_CountCreatedPlayers(), 2);
  // A game save of the image's size carries a correct check word.
  const std::string image = CardBuild_SaveData(CardBuildSave{"EExhib1", CARD_GAME_SAVE_BYTES, true, {}});
  const u8* bytes = reinterpret_cast<const u8*>(image.data());
  // The word stored in a game save follows the same rule as the one in the settings file, here
  // over the save's full length.
  EXPECT_EQ(SaveGame_ReadCheckWord(bytes), SaveGame_CheckWord(bytes, CARD_GAME_SAVE_BYTES));
}

}  // namespace
