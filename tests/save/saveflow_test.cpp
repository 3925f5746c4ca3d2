// The save, load and delete flows in their dialog boxes on a memory card in
// memory, with a small league in the persistent image: the limits, the
// names, what is written, what a load takes or refuses, the back-out
// question, and saves cut at every card operation.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../frontend/dialog_fixture.h"
#include "../league/league_support.h"
#include "base/mem.h"
#include "frontend/dialog.h"
#include "frontend/keyboard.h"
#include "frontend/pregame.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "league/statsdb.h"
#include "platform/clock.h"
#include "platform/memcard.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/save_menus.h"
#include "save/saveflow.h"
#include "save/savegame.h"
#include "save/savelog.h"
#include "save/stickyram.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "support/user_block.h"
#include "cardbuild.h"

namespace {

// The order of the answers in each box matters: Choose counts down from the first, so Choose(1) is
// "Yes" in DeleteChoice_Dialog and Choose(0) is "OK" in a box with one answer.
constexpr const char* kFlowBoxes = R"(
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog SaveChoice_Dialog dialog_choice
  H "Do you want to create a new save?"
  Z "No"
  Z "Yes"
end
dialog SaveRoster_Dialog dialog_choice
  H "Do you want to save this roster?"
  Z "No"
  Z "Yes"
end
dialog OverwriteChoice_Dialog dialog_choice
  H "Do you want to overwrite this save?"
  Z "No"
  Z "Yes"
end
dialog LoadChoice_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog DeleteChoice_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog SaveLimit_Dialog dialog_choice
  H "This is the last save."
  Z "OK"
end
dialog OverSaveLimit_Dialog dialog_choice
  H "The card is full of saves."
  Z "OK"
end
dialog LoadFailed_Dialog dialog_choice
  H "The load failed."
  Z "OK"
end
dialog LoadFailedCorrupted_Dialog dialog_choice
  H "The save is damaged."
  Z "OK"
end
dialog Check_Save_Menu dialog_choice
  H "Unsaved changes."
  Z "Cancel"
  Z "Main Menu"
  Z "Leave"
end
dialog Check_SaveRoster_Menu dialog_choice
  H "Unsaved roster changes."
  Z "Cancel"
  Z "Main Menu"
  Z "Leave"
end
dialog Saving_Dialog dialog_vmu
  F
end
dialog Loading_Dialog dialog_vmu
  F
end
)";

std::string FlowDataPath(const std::string& name) { return "/BASLUS-53168" + name + "/BASLUS-53168" + name; }

// Runs the real save, load and delete flows one frame at a time, with the buttons, the keyboard
// and the card replaced by calls. Save and LoadRow go from the list to the result box and return
// its text; the box stays open, so the test must answer it or abort it before starting another
// flow.
class SaveFlowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    heap_.resize(1u << 20);
    // The pool in use is remembered here, and TearDown puts it back before the base fixture runs,
    // because the test's own pool lies in heap_ and ends with the fixture.
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Load(kFlowBoxes);
    Clock_SetVirtual(true);
    StickyRam_Init();
    // The databases, the season and the pregame record outlive a test, so they are emptied before
    // the small league is loaded; otherwise a load could seem to work on tables left by the test
    // before.
    StatsDB_ForgetForTests();
    RosterEdit_ClearChanged();
    Pregame_SetRecord(nullptr);
    SeasonFixture_Reset();
    Playoffs_Detach();
    StatsDB_ResetState();
    PlayerTable players;
    players.Add(30, 5, 0);
    players.Add(10, 1, 1);
    players.Add(11, 2, 2);
    const std::vector<u8> teams = MakeTeamTable(20);
    TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
    const std::vector<u8> bytes = players.Bytes();
    StatsDB_LoadLeagueFromMemory(bytes.data(), static_cast<u32>(bytes.size()));
    SaveGame_InitInGameBuffer();
    UserBlockFixture_Load();
    FreshCard();
    MemCard_SetIconSource(icon_.data(), static_cast<u32>(icon_.size()));
    SaveGame_ResetFlowState();
    SaveGame_ResetSettingsFileState();
    Keyboard_Reset();
    HUD_TakeSaveAndQuitFlag(1);
    MemCard_Poll(1);
  }
  void TearDown() override {
    Keyboard_Reset();
    SaveGame_ResetFlowState();
    MemCard_SetIconSource(nullptr, 0);
    MemCard_ResetLayer();
    McCard_Reset();
    StatsDB_ForgetForTests();
    Mem_SetCurrentPool(saved_);
    DialogTest::TearDown();
  }

  static u16 OpenDialog() {
    const DialogBox* b = Dialog_GetBox();
    // A box whose close countdown is running counts as closed, so a test can ask for "no box"
    // while one is still going away.
    return b->record && b->closeCountdown == 0 ? b->dialog : 0;
  }
  // Steps until a box other than the progress boxes is shown.
  int StepUntilAnswerBox(int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      // The progress boxes are told apart by their answer functions, since they too are open and
      // shown. The result is the number of frames stepped, or -1 when no other box came up in
      // time; 400 leaves room for the 97 frames of the checksum and the write after it.
      const DialogAnswerFn fn = DMV_GetDialogCallback();
      if (OpenDialog() && DMV_IsDialogShown() && fn != SaveGame_SaveStep && fn != SaveGame_LoadStep) return i;
      host.Step();
    }
    return -1;
  }
  // Moves down one line per press, with a frame between presses so that each is seen, then
  // answers. The last 16 frames let the answer take effect and the box close.
  void Choose(int line) {
    ASSERT_TRUE(StepUntilShown());
    for (int i = 0; i < line; ++i) {
      Key(SYM_downButton);
      host.Step();
    }
    Key(SYM_actionButton);
    host.Step(16);
  }
  // The box's text with its line breaks as spaces and its answers left out.
  static std::string Flat() {
    std::string t = Shown();
    for (char& c : t)
      if (c == '|') c = ' ';
    // Cuts off the answers, which follow the text: "Do you wish to delete GAME1? No Yes" becomes
    // the question alone. Boxes with other answers keep theirs.
    for (const std::string answers : {" OK", " No Yes"})
      if (t.size() > answers.size() && t.compare(t.size() - answers.size(), answers.size(), answers) == 0)
        t.resize(t.size() - answers.size());
    return t;
  }
  static void Rebuild(i32 kind) {
    // The forced poll comes first because the list is built from what the layer knows of the card,
    // and the tests change the card behind its back.
    MemCard_Poll(1);
    SaveGame_RebuildSaveList(kind);
  }
  static i32 RowOf(const char* name) {
    for (i32 r = 0; r < SaveGame_GetListCount(); ++r)
      if (std::strcmp(SaveGame_GetListEntry(r)->name, name) == 0) return r;
    // The name includes the letter of its kind, as in "EGAME1". The -1 for a missing name also
    // means "no row" to SaveGame_SelectRow, which makes the next save a new one.
    return -1;
  }
  // Types the name into the open keyboard and presses done as the
  // keyboard does: the completion check, then the keyboard's close; the
  // save screen then starts again.
  bool TypeName(const char* typed) {
    const KeyboardState* k = Keyboard_GetState();
    // No text buffer means that the keyboard is not open, for instance because a limit box came up
    // instead.
    if (!k->text) return false;
    std::snprintf(k->text, static_cast<size_t>(k->maxSize), "%s", typed);
    // A refused name returns before the keyboard is closed, so no save starts.
    if (!k->validator(k->text, static_cast<u8>(typed[0]))) return false;
    Keyboard_Finish();
    SaveGame_StartPendingSave();
    return true;
  }
  // A save of the kind into `name` (over the save `over`, else new) run to
  // its end -> the result box's text.
  std::string Save(i32 kind, const char* name, const char* over = nullptr) {
    Rebuild(kind);
    SaveGame_SetFlowKind(kind);
    // Row -1 asks for a new save. The list has to be rebuilt for this kind first, or the row found
    // would belong to the previous list.
    SaveGame_SelectRow(over ? RowOf(over) : -1);
    SaveGame_BeginSave();
    if (!TypeName(name)) return "keyboard refused";
    // Kept for the test of the shortest time that the progress box shows.
    frames_ = StepUntilAnswerBox();
    return Flat();
  }
  std::string LoadRow(i32 flowKind, const char* name) {
    // The roster load has a list of its own; every other kind is picked from the general load
    // list. The row is looked up after the rebuild, as its number holds for that list alone.
    Rebuild(flowKind == SAVEKIND_ROSTER_LOAD ? SAVEKIND_ROSTER_LOAD : SAVEKIND_LOAD);
    SaveGame_SelectRow(RowOf(name));
    SaveGame_SetFlowKind(flowKind);
    SaveGame_BeginLoad();
    StepUntilAnswerBox();
    return Flat();
  }
  static std::vector<u8> CardFile(const std::string& name) {
    std::vector<u8> out;
    // Reads the file directly from the card, so what the tests compare does not pass through the
    // load code they are testing. A missing file and a failed read both come back empty.
    const i32 fd = McCard_Open(0, 0, FlowDataPath(name).c_str(), MC_OPEN_READ);
    if (fd < 0) return out;
    // The 16 spare bytes let a file that is too long show its extra size instead of being cut to
    // the expected one.
    out.resize(CARD_GAME_SAVE_BYTES + 16);
    const i32 n = McCard_Read(fd, out.data(), static_cast<i32>(out.size()));
    McCard_Close(fd);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
  }
  static std::string ImageHash() {
    // 64 hex digits of the SHA-256 and the terminator.
    char h[65];
    SaveLog_Hash(StickyRam_GetImage(), STICKYRAM_IMAGE_SIZE, h);
    return h;
  }
  static std::string Hash(const std::vector<u8>& b) {
    char h[65];
    SaveLog_Hash(b.data(), static_cast<u32>(b.size()), h);
    return h;
  }
  static void Put(const std::string& name, const std::vector<u8>& bytes) {
    // The + 1 drops the leading slash, since names given to McCard_MemPut start at the root
    // without one.
    ASSERT_EQ(McCard_MemPut(FlowDataPath(name).c_str() + 1, bytes.data(), static_cast<u32>(bytes.size())), 1);
    MemCard_Poll(1);
  }
  static void FreshCard() {
    McCard_Reset();
    McCard_UseMemory(true);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    MemCard_Poll(1);
  }
  static void FillCard(char letter, int count) {
    CardBuildSpec spec;
    CardBuild_AddDefaultSaves(&spec, letter, count, 1024);
    ASSERT_EQ(CardBuild_Write(spec, nullptr), 1);
    // The layer is reset and initialised again after the card is replaced, so that nothing
    // remembered about the old card reaches the new count.
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    MemCard_Poll(1);
  }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  std::vector<u8> icon_ = std::vector<u8>(9000, 0x5A);
  int frames_ = 0;
};

// --- The save -----------------------------------------------------------------------

TEST_F(SaveFlowTest, TheSaveLimits) {
  // saves on the card, overwrite -> the box or the keyboard
  const struct { int saves; bool overwrite; u16 box; bool keyboardAfter; } cases[] = {
      {23, false, 0, true},
      {24, false, SYM_SaveLimit_Dialog, true},
      {25, false, SYM_OverSaveLimit_Dialog, false},
      {25, true, 0, true},
  };
  // The card holds 25 saves. With 24 the next one is the last, which is said once before the
  // keyboard opens; with 25 a new save is refused, but an overwrite adds none and goes ahead.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saves << " overwrite " << c.overwrite);
    // The cases share one fixture, so an open keyboard, the flow's memory of the warning and any
    // open box are cleared before each.
    Keyboard_Reset();
    SaveGame_ResetFlowState();
    DMV_AbortDialog();
    host.Step(16);
    FillCard('E', c.saves);
    Rebuild(SAVEKIND_EXHIBITION);
    ASSERT_EQ(SaveGame_GetSavesCounted(), c.saves);
    SaveGame_SetFlowKind(SAVEKIND_EXHIBITION);
    SaveGame_SelectRow(c.overwrite ? 0 : -1);
    SaveGame_BeginSave();
    EXPECT_EQ(OpenDialog(), c.box);
    if (c.box) {
      // The box must come before the keyboard: the player learns of the limit before typing a
      // name.
      EXPECT_EQ(Keyboard_GetState()->text, nullptr);
      Choose(0);
    }
    EXPECT_EQ(Keyboard_GetState()->text != nullptr, c.keyboardAfter);
    if (c.box == SYM_SaveLimit_Dialog) {
      // Not asked again: the keyboard is cancelled and the save asked for
      // once more.
      Keyboard_Finish();
      SaveGame_BeginSave();
      EXPECT_EQ(OpenDialog(), 0);
      EXPECT_NE(Keyboard_GetState()->text, nullptr);
    }
  }
}

TEST_F(SaveFlowTest, NoRoomForANewSaveNames884KB) {
  // An empty card of 200 clusters has 200 * 1,024 - 2,048 bytes free, 198 KB, far below the 884
  // named in the text.
  McCard_SetCapacity(200);
  MemCard_Poll(1);
  Rebuild(SAVEKIND_EXHIBITION);
  SaveGame_SetFlowKind(SAVEKIND_EXHIBITION);
  SaveGame_SelectRow(-1);
  SaveGame_BeginSave();
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Flat(), "There is insufficient space.  Up to 884 kb are needed to save this data.");
  EXPECT_EQ(Keyboard_GetState()->text, nullptr);
}

TEST_F(SaveFlowTest, TheNamesTakenAndRefused) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "ONE"), "Save completed successfully.");
  DMV_AbortDialog();
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "TWO"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  Rebuild(SAVEKIND_EXHIBITION);
  // Overwriting TWO: its own name is taken, ONE's is refused with the
  // message, which A and S also close; "a/b" is refused.
  SaveGame_SetFlowKind(SAVEKIND_EXHIBITION);
  SaveGame_SelectRow(RowOf("ETWO"));
  SaveGame_BeginSave();
  const KeyboardState* k = Keyboard_GetState();
  ASSERT_NE(k->text, nullptr);
  EXPECT_STREQ(k->text, "TWO") << "the selected save's name to start from";
  char one[] = "ONE";
  // The second argument is the first character typed, which is also how TypeName calls the
  // keyboard's check.
  EXPECT_EQ(SaveGame_NameAccepted(one, 'O'), 0);
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Flat(), "That name already exists.  Please enter another.");
  DMV_AbortDialog();
  host.Step(16);
  // The name becomes part of a path on the card, where a slash would begin another directory.
  char slash[] = "a/b";
  EXPECT_EQ(SaveGame_NameAccepted(slash, 'a'), 0);
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Flat(), "That name is invalid. Please choose a new one.");
  DMV_AbortDialog();
  host.Step(16);
  char two[] = "TWO";
  // TWO is on the card already, but it is the save being overwritten, so its own name does not
  // count as taken.
  EXPECT_EQ(SaveGame_NameAccepted(two, 'T'), 1);
  char fresh[] = "NEW 1";
  EXPECT_EQ(SaveGame_NameAccepted(fresh, 'N'), 1);
}

TEST_F(SaveFlowTest, TheWrittenImageCarriesTheLiveSettingsAndAVerifiedWord) {
  u8* live = Pregame_GetSettings();
  live[PREGAME_OFFSET_INNINGS] = 7;
  // Fills the settings block of the image with a value the live settings do not have, so the file
  // shows which of the two was written.
  std::memset(StickyRam_GetPregameSettings(), 0x11, PREGAME_SIZE);
  SaveGame_MarkDirty();
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  EXPECT_GE(frames_, 45) << "the box shows at least 45 frames";
  std::vector<u8> file = CardFile("EGAME1");
  ASSERT_EQ(file.size(), CARD_GAME_SAVE_BYTES);
  EXPECT_EQ(std::memcmp(file.data() + 4, live, PREGAME_SIZE), 0);
  // The word is computed again from the file itself, so it must cover the live settings that were
  // put in and not the block they replaced.
  EXPECT_EQ(SaveGame_ReadCheckWord(file.data()), SaveGame_CheckWord(file.data(), CARD_GAME_SAVE_BYTES));
  // The rest is the image as it was.
  EXPECT_EQ(std::memcmp(file.data() + 504, StickyRam_GetImage() + 504, CARD_GAME_SAVE_BYTES - 504), 0);
  Choose(0);
  EXPECT_EQ(SaveGame_IsDirty(), 0) << "a completed save clears the flag";
  // A roster save keeps the image's settings block as it was.
  ASSERT_EQ(Save(SAVEKIND_ROSTER, "Roste1"), "Save completed successfully.");
  file = CardFile("RRoste1");
  ASSERT_EQ(file.size(), CARD_GAME_SAVE_BYTES);
  // Still 0x11 after the first save: an exhibition save puts the live settings in the file it
  // writes and leaves the image's own block alone. A roster save writes the block as it stands.
  EXPECT_EQ(file[4 + 10], 0x11);
  EXPECT_EQ(file[4 + PREGAME_OFFSET_INNINGS], 0x11);
}

TEST_F(SaveFlowTest, TheChecksumTakes97FramesBeforeTheWrite) {
  Rebuild(SAVEKIND_EXHIBITION);
  SaveGame_SetFlowKind(SAVEKIND_EXHIBITION);
  SaveGame_SelectRow(-1);
  SaveGame_BeginSave();
  const u32 opsBefore = McCard_HostOpCount();
  ASSERT_TRUE(TypeName("GAME1"));
  ASSERT_TRUE(StepUntilShown());
  int frames = 0;
  // The host operation count moves when the card is touched, so this loop ends on the first frame
  // of the write; the 200 only stops a flow that never gets there.
  while (McCard_HostOpCount() == opsBefore && frames < 200) {
    host.Step();
    ++frames;
  }
  // The first shown frame starts nothing; 97 steps of 8,192 bytes cover
  // the image; the write starts on the frame after.
  EXPECT_GE(frames, 97);
  EXPECT_LE(frames, 99);
}

TEST_F(SaveFlowTest, ACardPulledDuringTheWriteKeepsTheOldSave) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  const std::vector<u8> before = CardFile("EGAME1");
  DMV_AbortDialog();
  host.Step(16);
  // Makes the new file differ from the old one, so the comparison at the end can tell which of
  // them is on the card.
  StickyRam_GetTeamTable()[100] ^= 0xFF;  // the image changes
  Rebuild(SAVEKIND_EXHIBITION);
  SaveGame_SetFlowKind(SAVEKIND_EXHIBITION);
  SaveGame_SelectRow(RowOf("EGAME1"));
  SaveGame_BeginSave();
  ASSERT_TRUE(TypeName("GAME1"));
  const u32 opsBefore = McCard_HostOpCount();
  // Steps to the first card operation and pulls the card there, with the write begun but not
  // finished.
  for (int i = 0; i < 300 && McCard_HostOpCount() == opsBefore; ++i) host.Step();
  McCard_SetPresent(false);
  ASSERT_GE(StepUntilAnswerBox(), 0);
  EXPECT_EQ(Flat(), "The memory card(8MB)(for PlayStation>2) in MEMORY CARD slot 1 was removed during use.  Save failed.");
  McCard_SetPresent(true);
  MemCard_Poll(1);
  // The old file must be the same byte for byte, so an overwrite may not write over it in place.
  EXPECT_EQ(CardFile("EGAME1"), before);
}

TEST_F(SaveFlowTest, WhereTheCompletionGoes) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  // Set after the save has finished and before its box is answered, because it is the answer that
  // uses up the back target.
  SaveGame_SetBackTarget(SYM_MainSel_Menu);
  screenLog.clear();
  Choose(0);
  EXPECT_EQ(SaveGame_GetBackTarget(), 0) << "cleared";
  // Save and quit: the game is left for the shell.
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME2"), "Save completed successfully.");
  // The same answer now finds the save-and-quit flag raised. It has to take the flag, or a later
  // save would also leave the game.
  gHud.saveAndQuit = 1;
  Choose(0);
  EXPECT_EQ(HUD_TakeSaveAndQuitFlag(0), 0) << "taken by the completion";
}

// --- The load -------------------------------------------------------------------------

TEST_F(SaveFlowTest, TheLoadQuestionNamesTheKind) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  ASSERT_EQ(Save(SAVEKIND_FRANCHISE, "FRAN1"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  Rebuild(SAVEKIND_LOAD);
  // name -> question
  const struct { const char* name; const char* text; } cases[] = {
      {"EGAME1", "Load the Exhibition game?  You will lose any unsaved roster."},
      {"FFRAN1", "Load the Franchise?  You will lose any unsaved roster."},
  };
  for (const auto& c : cases) {
    SaveGame_SelectRow(RowOf(c.name));
    SaveGame_AskLoad();
    ASSERT_TRUE(StepUntilShown()) << c.name;
    EXPECT_EQ(Flat(), c.text);
    DMV_AbortDialog();
    host.Step(16);
  }
}

TEST_F(SaveFlowTest, TheGeneralLoadAppliesTheSettingsButTheModeBlockWords) {
  u8* live = Pregame_GetSettings();
  live[PREGAME_OFFSET_INNINGS] = 5;
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  const std::vector<u8> file = CardFile("EGAME1");
  // The file holds 5 innings and the live settings now hold 9, so reading 5 after the load shows
  // that the file's settings were applied.
  live[PREGAME_OFFSET_INNINGS] = 9;
  // This word must outlast the load: the settings are taken from the file except for the mode
  // block's words, which stay as they are in the running program.
  WriteLE32(live + PREGAME_OFFSET_MODE_BLOCK, 0x1234);
  // Changes a player's name in the live table. The load has to bring back the 'F' of the saved
  // table.
  StatsDB_FindPlayerById(10)->bytes[PR_NAME] = 'Z';
  SaveGame_MarkDirty();
  EXPECT_EQ(LoadRow(SAVEKIND_EXHIBITION, "EGAME1"), "Load completed successfully.");
  EXPECT_EQ(live[PREGAME_OFFSET_INNINGS], 5);
  EXPECT_EQ(ReadLE32(live + PREGAME_OFFSET_MODE_BLOCK), 0x1234u);
  EXPECT_EQ(StatsDB_FindPlayerById(10)->bytes[PR_NAME], 'F') << "the tables are the file's";
  EXPECT_EQ(std::memcmp(StickyRam_GetImage() + 504, file.data() + 504, CARD_GAME_SAVE_BYTES - 504), 0);
  Choose(0);
  EXPECT_EQ(SaveGame_IsDirty(), 0);
}

TEST_F(SaveFlowTest, ARosterLoadTakesTheTablesAlone) {
  u8* live = Pregame_GetSettings();
  live[PREGAME_OFFSET_INNINGS] = 5;
  // The mode in the file is made different from the live one set below, so that a roster load
  // which took the file's settings would be noticed.
  live[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  ASSERT_EQ(Save(SAVEKIND_FRANCHISE, "FRAN1"), "Save completed successfully.");
  DMV_AbortDialog();
  live[PREGAME_OFFSET_INNINGS] = 9;
  live[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  const std::vector<u8> before(live, live + PREGAME_SIZE);
  RosterEdit_ClearChanged();
  EXPECT_EQ(LoadRow(SAVEKIND_ROSTER_LOAD, "FFRAN1"), "Load completed successfully.");
  EXPECT_EQ(live[PREGAME_OFFSET_GAME_MODE], 0);
  EXPECT_EQ(live[PREGAME_OFFSET_INNINGS], 9) << "the live settings untouched";
  std::vector<u8> after(live, live + PREGAME_SIZE);
  // The game mode is the one setting a roster load may change, to 0. It is evened out here so that
  // the rest of the block can be compared in one go.
  after[PREGAME_OFFSET_GAME_MODE] = before[PREGAME_OFFSET_GAME_MODE];
  EXPECT_EQ(after, before);
  EXPECT_EQ(RosterEdit_HasChanged(), 1);
}

TEST_F(SaveFlowTest, ARefusedSaveChangesNothing) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  const std::vector<u8> good = CardFile("EGAME1");
  ASSERT_EQ(good.size(), CARD_GAME_SAVE_BYTES);
  const u32 playerTable = StickyRam_Spec(StickyRamBlock::STATS_DB).offset;
  const u32 inGame = StickyRam_Spec(StickyRamBlock::IN_GAME_SAVE).offset;
  // The in-game chunks lie one after another, so the fourth begins after the sizes of the first
  // three.
  const u32 gtdbChunk = inGame + STICKYRAM_IN_GAME_CHUNK_SIZES[0] + STICKYRAM_IN_GAME_CHUNK_SIZES[1] +
                        STICKYRAM_IN_GAME_CHUNK_SIZES[2];
  // what -> the file (fix: the check word made right again)
  struct Case {
    const char* what;
    std::vector<u8> file;
    bool fix;
  };
  std::vector<Case> cases;
  // Starts each case from a fresh copy of the good file, so every case has exactly one thing wrong
  // with it.
  auto edit = [&](const char* what, auto change, bool fix) {
    std::vector<u8> f = good;
    change(f);
    cases.push_back({what, f, fix});
  };
  // These seven cases leave the check word as it was, so the size or the checksum has to catch
  // them. The edits that follow have the word made right again and can be refused only for what
  // they contain.
  edit("one byte short", [](std::vector<u8>& f) { f.pop_back(); }, false);
  edit("one byte long", [](std::vector<u8>& f) { f.push_back(0); }, false);
  edit("empty", [](std::vector<u8>& f) { f.clear(); }, false);
  edit("flipped at the start", [](std::vector<u8>& f) { f[4] ^= 1; }, false);
  edit("flipped in the middle", [](std::vector<u8>& f) { f[f.size() / 2] ^= 1; }, false);
  edit("flipped at the end", [](std::vector<u8>& f) { f.back() ^= 1; }, false);
  edit("another program's file", [](std::vector<u8>& f) { std::memset(f.data(), 0x41, f.size()); }, false);
  // The team byte of the second player: past the table's header and one whole record. The league
  // has 20 teams, so 99 names none of them.
  edit("a team byte of 99",
       [&](std::vector<u8>& f) { f[playerTable + STATS_FILE_HEADER_SIZE + PLAYER_RECORD_SIZE + PR_TEAM] = 99; }, true);
  edit("game mode 9", [](std::vector<u8>& f) { f[4 + PREGAME_OFFSET_GAME_MODE] = 9; }, true);
  edit("game mode 6", [](std::vector<u8>& f) { f[4 + PREGAME_OFFSET_GAME_MODE] = 6; }, true);
  // With the mark set, the file claims to carry a game in progress, so its chunks have to be sound
  // as well. A count of 51 in the fourth chunk is not accepted.
  edit("a set mark over a bad game team chunk", [&](std::vector<u8>& f) {
    WriteLE32(f.data() + inGame, SAVEGAME_INGAME_MARK);
    WriteLE32(f.data() + gtdbChunk + STATS_FILE_COUNT_OFFSET, 51);
  }, true);
  u8* live = Pregame_GetSettings();
  live[PREGAME_OFFSET_INNINGS] = 3;
  live[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  // Without this the image would equal the good file, and a load that copied the tables before
  // refusing the save could leave the hash unchanged.
  StickyRam_GetTeamTable()[200] ^= 0x5A;  // the live image differs from the file
  const std::string hash = ImageHash();
  const std::vector<u8> settings(live, live + PREGAME_SIZE);
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fix && c.file.size() == CARD_GAME_SAVE_BYTES)
      SaveGame_WriteCheckWord(c.file.data(), SaveGame_CheckWord(c.file.data(), CARD_GAME_SAVE_BYTES));
    Put("EGAME1", c.file);
    LoadRow(SAVEKIND_EXHIBITION, "EGAME1");
    EXPECT_EQ(OpenDialog(), SYM_LoadFailedCorrupted_Dialog);
    // The hash and the settings are compared with those from before the first case, so a change
    // made by any refused file also fails the cases after it.
    EXPECT_EQ(ImageHash(), hash);
    EXPECT_EQ(std::vector<u8>(live, live + PREGAME_SIZE), settings);
    DMV_AbortDialog();
    host.Step(16);
  }
}

TEST_F(SaveFlowTest, ACardPulledBeforeTheReadShowsTheLoadFailedText) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  Rebuild(SAVEKIND_LOAD);
  SaveGame_SelectRow(RowOf("EGAME1"));
  SaveGame_SetFlowKind(SAVEKIND_EXHIBITION);
  const std::string hash = ImageHash();
  // The card goes after the list was built and the row chosen, so the failure is met by the read
  // and not by the list.
  McCard_SetPresent(false);
  SaveGame_BeginLoad();
  StepUntilAnswerBox();
  EXPECT_EQ(Flat(), "The memory card(8MB)(for PlayStation>2) in MEMORY CARD slot 1 was removed during use.  Load failed.");
  EXPECT_EQ(ImageHash(), hash);
}

// --- Delete and back-out ------------------------------------------------------------------

TEST_F(SaveFlowTest, DeleteAsksWithTheNameAndRebuildsTheList) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  Rebuild(SAVEKIND_EXHIBITION);
  ASSERT_EQ(SaveGame_GetListCount(), 1);
  SaveGame_SelectRow(0);
  SaveGame_AskDelete();
  ASSERT_TRUE(StepUntilShown());
  // The question shows the name as the player typed it, without the letter of its kind.
  EXPECT_EQ(Flat(), "Do you wish to delete GAME1?");
  Choose(1);
  // No rebuild is asked for here: the delete flow has to refresh the list itself.
  EXPECT_EQ(SaveGame_GetListCount(), 0);
  EXPECT_TRUE(CardFile("EGAME1").empty());
}

TEST_F(SaveFlowTest, BackingOutAsksOnlyWithUnsavedChanges) {
  SaveGame_ClearDirty();
  effects.clear();
  SaveGame_ConfirmBackOut(SYM_PreviousPage);
  EXPECT_EQ(OpenDialog(), 0);
  // With nothing unsaved there is no box; the screen goes back at once, and the sound is the sign
  // of it.
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.back(), 9) << "the back sound";
  // answer -> the back target afterwards
  const struct { int answer; i32 target; } cases[] = {{1, SYM_Options_Menu}, {2, SYM_MainSel_Menu}};
  for (const auto& c : cases) {
    SaveGame_MarkDirty();
    SaveGame_ConfirmBackOut(SYM_Options_Menu);
    EXPECT_EQ(OpenDialog(), SYM_Check_Save_Menu);
    // The target asked for is held while the box is open. Answer 1 then keeps it, and answer 2
    // replaces it with the main selection menu.
    EXPECT_EQ(SaveGame_GetBackTarget(), SYM_Options_Menu);
    Choose(c.answer);
    EXPECT_EQ(SaveGame_GetBackTarget(), c.target) << c.answer;
  }
}

// --- Crash safety -----------------------------------------------------------------------

// An overwrite cut at every host operation of the card (the same name and a
// new one): the old save, or once it is whole the new one, always loads.
TEST_F(SaveFlowTest, AnOverwriteCutAnywhereKeepsALoadableSave) {
  // "GAME1" writes over the save under its own name; "GAME2" writes a save with a new name over
  // it, where the old one must not go before the new one is whole.
  for (const char* newName : {"GAME1", "GAME2"}) {
    SCOPED_TRACE(newName);
    FreshCard();
    SaveGame_ResetFlowState();
    DMV_AbortDialog();
    host.Step(16);
    // One byte, 1 in the old save and 2 in the new, is enough to tell the two files apart.
    StickyRam_GetTeamTable()[300] = 1;
    ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
    DMV_AbortDialog();
    host.Step(16);
    const std::vector<u8> oldFile = CardFile("EGAME1");
    StickyRam_GetTeamTable()[300] = 2;
    const std::vector<u8> image(StickyRam_GetImage(), StickyRam_GetImage() + STICKYRAM_IMAGE_SIZE);
    const u32 opsBefore = McCard_HostOpCount();
    ASSERT_EQ(Save(SAVEKIND_EXHIBITION, newName, "EGAME1"), "Save completed successfully.");
    // An uncut overwrite is run first to count its card operations; the loop below then cuts the
    // same overwrite at each of them in turn.
    const u32 ops = McCard_HostOpCount() - opsBefore;
    const std::vector<u8> newFile = CardFile(std::string("E") + newName);
    DMV_AbortDialog();
    host.Step(16);
    ASSERT_NE(oldFile, newFile);
    ASSERT_GT(ops, 3u);
    int keptOld = 0;
    for (u32 k = 1; k <= ops; ++k) {
      SCOPED_TRACE(k);
      // Back to the old save alone.
      FreshCard();
      // The card is put back before the fault is set, so these operations are not counted: k = 1
      // is the first operation of the overwrite itself.
      Put("EGAME1", oldFile);
      std::memcpy(StickyRam_GetImage(), image.data(), image.size());  // a load of the last pass replaced it
      SaveGame_ResetFlowState();
      Keyboard_Reset();
      McCard_InjectFault(k, MC_FAULT_FAIL);
      // The result text is not checked, as a cut may end in failure or, when it falls late, in
      // success. What counts is which files are left.
      Save(SAVEKIND_EXHIBITION, newName, "EGAME1");
      // Disarmed before the check, in case the save ended before reaching operation k; otherwise
      // the fault would strike the load below.
      McCard_InjectFault(0, MC_FAULT_NONE);
      DMV_AbortDialog();
      host.Step(16);
      MemCard_Poll(1);
      // What loads is the old save or the new one, whole.
      Rebuild(SAVEKIND_LOAD);
      const std::vector<u8> first = CardFile("EGAME1");
      const std::vector<u8> second = CardFile(std::string("E") + newName);
      const bool oldThere = first == oldFile;
      // When the name is unchanged both reads are of one file, and it matches either the old bytes
      // or the new. A file that is half of each matches neither and stops the test.
      const bool newThere = second == newFile;
      ASSERT_TRUE(oldThere || newThere);
      const char* loadName = oldThere ? "EGAME1" : (std::string("E") + newName == "EGAME2" ? "EGAME2" : "EGAME1");
      EXPECT_EQ(LoadRow(SAVEKIND_EXHIBITION, loadName), "Load completed successfully.");
      // Compares the image after the load with the file, from byte 4 so that the check word is
      // left out. Both arms of the choice name existing vectors, so begin and end belong to the
      // same one.
      EXPECT_EQ(Hash(std::vector<u8>(StickyRam_GetImage() + 4, StickyRam_GetImage() + CARD_GAME_SAVE_BYTES)),
                Hash(std::vector<u8>((oldThere ? oldFile : newFile).begin() + 4, (oldThere ? oldFile : newFile).end())));
      keptOld += oldThere;
      DMV_AbortDialog();
      host.Step(16);
    }
    // At least one cut must have left the old save in place; if none did, the faults would not be
    // landing early enough to prove anything.
    EXPECT_GT(keptOld, 0);
  }
}

}  // namespace

namespace {

// --- The save screens' handler ------------------------------------------------------------

class SaveScreensTest : public SaveFlowTest {
 protected:
  // Hands one message directly to the save screens' handler, with a frame time of 1/60 second. The
  // reply is null when the handler has no answer.
  static void* Send(u16 kind, u16 object, u16 menu) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, 0, nullptr};
    return SaveGame_MenuHandler(m);
  }
  static std::string Field(u16 object, u16 menu) {
    void* reply = Send(SYM_stringDataRequest, object, menu);
    // The text begins at a fixed offset inside the reply. "(none)" keeps a missing reply apart
    // from an empty text.
    return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : std::string("(none)");
  }
  // Sends the two opening messages in the order a screen gets them; the list of saves can be read
  // once both have been handled.
  void Start(u16 menu) {
    Send(SYM_firstOfScreen, 0, menu);
    Send(SYM_startOfScreen, 0, menu);
  }
  static void Card(const CardBuildSpec& spec) {
    McCard_Reset();
    ASSERT_EQ(CardBuild_Write(spec, nullptr), 1);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    MemCard_Poll(1);
  }
};

TEST_F(SaveScreensTest, TheFields) {
  CardBuildSpec spec;
  spec.saves.push_back(CardBuildSave{"SSEASONA", 4096, true, {}});
  Card(spec);
  Start(SYM_Season_Save_Menu);
  ASSERT_EQ(SaveGame_GetListCount(), 1);
  // field -> text (the card's numbers checked apart)
  const struct { u16 field; const char* text; } cases[] = {
      {SYM_StatName_Field, "MEMORY CARD slot 1"},
      {SYM_BlocksAvailable_Field, "Available KB"},
      {SYM_Memory_Field, "Free Kb\nKb Used\nKb Total"},
      {SYM_StatsTopA_Field, "SEASONA\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.field, SYM_Season_Save_Menu), c.text) << c.field;
  // Searching backwards from position 0 can match only at the start, so this means "begins with".
  // The literal is split because the D of "Date" is a hex digit and would be taken into \x04.
  EXPECT_EQ(Field(SYM_Date_Field, SYM_Season_Save_Menu).rfind("\x03\x04" "Date: ", 0), 0u);
  // The field named for the size answers with the time of the save.
  EXPECT_EQ(Field(SYM_Size_Field, SYM_Season_Save_Menu).rfind("\x03\x04" "Time: ", 0), 0u);
  const std::string space = Field(SYM_StatsBotmA_Field, SYM_Season_Save_Menu);
  // Two line breaks make three lines, one beside each of the labels Free Kb, Kb Used and Kb Total.
  EXPECT_EQ(std::count(space.begin(), space.end(), '\n'), 2) << space;
  ASSERT_NE(Send(SYM_intDataRequest, SYM_BG_Logo, SYM_Season_Save_Menu), nullptr);
  // The number comes back in a cell shared by these replies, so it is read straight after the
  // request.
  EXPECT_EQ(Screen_GetIntReplyCell()->value, 34);
  EXPECT_EQ(Send(SYM_stringDataRequest, SYM_StatName_Field, SYM_MainSel_Menu), nullptr) << "not a save menu";
  McCard_SetPresent(false);
  MemCard_ResetLayer();
  ASSERT_EQ(MemCard_Init(1, 0), 1);
  MemCard_Poll(1);
  EXPECT_EQ(Field(SYM_StatsBotmA_Field, SYM_Season_Save_Menu), "-\n-\n-");
}

TEST_F(SaveScreensTest, ADamagedSaveIsListedEverywhereAndRefusedOnEveryButton) {
  CardBuildSpec spec;
  spec.saves.push_back(CardBuildSave{"SSEASONA", 4096, true, {}});
  spec.damaged.push_back("DBROKEN");
  Card(spec);
  // menu, button
  const struct { u16 menu, button; } cases[] = {
      {SYM_Load_Menu, SYM_advanceButton},        {SYM_Load_Menu, SYM_XButton},
      {SYM_Rosters_Load_Menu, SYM_actionButton}, {SYM_Season_Save_Menu, SYM_advanceButton},
      {SYM_Season_Save_Menu, SYM_XButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << " " << c.button);
    Start(c.menu);
    ASSERT_EQ(SaveGame_GetListCount(), 2);
    // Looks for the damaged save by its letter, so the test does not depend on the order of the
    // list.
    const i32 row = SaveGame_GetListEntry(0)->name[0] == 'D' ? 0 : 1;
    ListView_SetCursorRow(0, row);
    Send(c.button, 0, c.menu);
    // Every button listed has to bring up the message in place of its own question, or a damaged
    // save could be loaded, overwritten or deleted from that screen.
    ASSERT_TRUE(StepUntilShown());
    EXPECT_EQ(Flat(), "Damaged save type not supported.");
    DMV_AbortDialog();
    host.Step(16);
  }
}

TEST_F(SaveScreensTest, ACardPulledUnderAQuestionShowsTheNoCardAlert) {
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  Start(SYM_Load_Menu);
  ListView_SetCursorRow(0, 0);
  Send(SYM_advanceButton, 0, SYM_Load_Menu);
  ASSERT_TRUE(StepUntilShown());
  // The question is open before the card is pulled, so the alert that follows has to take the
  // place of a box already on the screen.
  EXPECT_EQ(OpenDialog(), SYM_LoadChoice_Dialog);
  McCard_SetPresent(false);
  for (int i = 0; i < 12; ++i) Send(SYM_startOfFrame, 0, SYM_Load_Menu);  // the unforced poll is due within ten
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Flat(), "There is no memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1.");
}

TEST_F(SaveScreensTest, TwentySixSavesWarnOnce) {
  CardBuildSpec spec;
  CardBuild_AddDefaultSaves(&spec, 'S', 26, 1024);
  Card(spec);
  Start(SYM_Season_Save_Menu);
  ASSERT_TRUE(StepUntilShown());
  EXPECT_EQ(Flat(), "More Than 25 save files exist.  Not all files may be visible.");
  // The list stops at 25 rows although the card holds 26, which is what the warning tells the
  // player.
  EXPECT_EQ(SaveGame_GetListCount(), 25);
  DMV_AbortDialog();
  host.Step(16);
  // A second build of the list in the same showing of the screen must stay quiet, or the warning
  // would come back after every refresh.
  SaveGame_RebuildSaveList(SAVEKIND_SEASON);
  EXPECT_EQ(OpenDialog(), 0) << "once a showing";
}

}  // namespace

namespace {

// A save made from the pause carries its game: its load resumes it (the
// buffer kept, the unsaved-changes flag set by the resume); a save made in
// the shell carries none, and a roster load never resumes.
TEST_F(SaveFlowTest, OnlyASaveWithItsGameResumes) {
  // kind saved with the game's chunks, flow kind of the load -> resumed
  const struct { bool withGame; i32 saveKind; const char* typed; const char* name; i32 loadKind; bool resumed; } cases[] = {
      {true, SAVEKIND_EXHIBITION, "GAME1", "EGAME1", SAVEKIND_EXHIBITION, true},
      {false, SAVEKIND_EXHIBITION, "GAME1", "EGAME1", SAVEKIND_EXHIBITION, false},
      {true, SAVEKIND_FRANCHISE, "FRAN1", "FFRAN1", SAVEKIND_ROSTER_LOAD, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withGame << " " << c.loadKind);
    FreshCard();
    SaveGame_ResetFlowState();
    // The buffer is part of the image that gets written, so filling it or leaving it empty before
    // the save decides whether the file carries a game.
    SaveGame_ClearInGameBuffer();
    if (c.withGame) SaveGame_WriteInGameChunks();
    ASSERT_EQ(Save(c.saveKind, c.typed), "Save completed successfully.");
    DMV_AbortDialog();
    host.Step(16);
    // Empties the buffer again, so a mark found after the load can have come only from the file.
    SaveGame_ClearInGameBuffer();  // the game was left for the shell
    ASSERT_EQ(LoadRow(c.loadKind, c.name), "Load completed successfully.");
    // Answering the result box completes the load. A resumed game then sets the unsaved-changes
    // flag, which an ordinary load leaves clear.
    Choose(0);
    EXPECT_EQ(SaveGame_ReadInGameChunk(SAVEGAME_CHUNK_MARK, nullptr), c.resumed ? 1 : 0);
    EXPECT_EQ(SaveGame_IsDirty(), c.resumed ? 1 : 0);
  }
}

}  // namespace

namespace {

// The host's save log: a line for the save and for the load, with the
// SHA-256 of the image written and taken.
TEST_F(SaveFlowTest, TheSaveLogNamesEveryImage) {
  const std::string path = testing::TempDir() + "/saveflow_save_log.txt";
  // Removes the log of an earlier run, as the whole file is compared below.
  std::remove(path.c_str());
  setenv("VARDLE_TEST_SAVE_LOG", path.c_str(), 1);
  ASSERT_EQ(Save(SAVEKIND_EXHIBITION, "GAME1"), "Save completed successfully.");
  DMV_AbortDialog();
  host.Step(16);
  const std::string hash = Hash(CardFile("EGAME1"));
  EXPECT_EQ(LoadRow(SAVEKIND_EXHIBITION, "EGAME1"), "Load completed successfully.");
  // The environment belongs to the whole process, so the variable is taken out again before other
  // tests save anything.
  unsetenv("VARDLE_TEST_SAVE_LOG");
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string log;
  char line[256];
  while (std::fgets(line, sizeof line, f)) log += line;
  std::fclose(f);
  // Both lines must carry the same hash, taken here from the file on the card: what was written is
  // what the load took.
  EXPECT_EQ(log, "save kind=0 name=EGAME1 result=ok sha256=" + hash + "\nload kind=0 name=EGAME1 result=ok sha256=" +
                     hash + "\n");
}

}  // namespace

namespace {

// The pause menu's save page: any controller has the screen while it shows,
// and leaving it hands the screen back to the pause menu's controller unless
// a save is on its way or any controller owns the pause.
TEST_F(SaveScreensTest, ThePauseSavePageHandsTheScreenBack) {
  Card(CardBuildSpec{});
  // pause controller, saving in progress -> pad after leaving, check suppressed after leaving
  const struct { i32 controller; int saving; i32 pad; i32 suppressed; } cases[] = {
      {1, 0, 2, 0},
      {0, 0, 1, 0},
      {1, 1, SCREEN_ANY_PAD, 1},
      {PAUSE_ANY_CONTROLLER, 0, SCREEN_ANY_PAD, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.controller << " " << c.saving);
    gHud.pauseController = c.controller;
    Screen_SetControllingPad(nullptr, 0);
    Screen_SetControllingPad(nullptr, c.controller + 1);
    gHudWords.controllerCheckSuppressed = 0;
    Start(SYM_InGame_Save_Menu);
    EXPECT_EQ(Screen_GetCurrent()->controllingPad, SCREEN_ANY_PAD);
    EXPECT_EQ(gHudWords.controllerCheckSuppressed, 1);
    // Set while the page is showing and before it is left, because leaving is the moment that
    // decides whether the screen is handed back.
    SaveGame_SetSavingInProgress(c.saving);
    Send(SYM_endOfScreen, 0, SYM_InGame_Save_Menu);
    EXPECT_EQ(Screen_GetCurrent()->controllingPad, c.pad);
    EXPECT_EQ(gHudWords.controllerCheckSuppressed, c.suppressed);
    DMV_AbortDialog();
    host.Step(16);
  }
  // These are globals that other tests also read, so they go back to their resting values.
  SaveGame_SetSavingInProgress(0);
  gHud.pauseController = 0;
  gHudWords.controllerCheckSuppressed = 0;
}

}  // namespace

namespace {

// The log sink is a plain function and cannot capture the test's own vector, so it reaches it
// through this pointer.
std::vector<std::string>* sStartupLog = nullptr;

f32 Level(const u8* record, u32 k) {
  f32 f;
  // The settings are a block of bytes, so the level is copied out and not read through a float
  // pointer, which would depend on alignment.
  std::memcpy(&f, record + PREGAME_OFFSET_LEVELS + 4 * k, sizeof f);
  return f;
}

// The shell's start-up screens: the splash takes the defaults with the six
// audio levels silent and leaves the settings unready; the empty page after
// it makes them ready with the defaults' levels, and goes on to the title
// once, when no box is open.
TEST_F(SaveScreensTest, TheStartUpScreensPutTheSettingsInForceAndOpenTheTitleOnce) {
  std::vector<std::string> log;
  sStartupLog = &log;
  Screen_SetLogSink([](const char* line) { sStartupLog->push_back(line); });
  // Both resets are needed for a cold start: one makes the settings unready, the other lets the
  // title be opened again.
  SaveGame_ResetSettingsFileState();
  SaveGame_ResetStartupScreens();
  const auto gotos = [&log] { return std::count(log.begin(), log.end(), std::string("goto Title_Scrn")); };
  ASSERT_EQ(SaveGame_IsSettingsReady(), 0) << "unready at power-on";
  Send(SYM_firstOfScreen, 0, SYM_Loading_Menu);
  Send(SYM_startOfFrame, 0, SYM_Loading_Menu);
  EXPECT_EQ(SaveGame_IsSettingsReady(), 0);
  for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k) {
    EXPECT_EQ(Level(Pregame_GetSettings(), k), 0.0f) << k;
    // The silence is put in the live settings alone. The backup keeps the real levels, so the next
    // page has something to restore.
    EXPECT_EQ(Level(Shell_GetBackupSettings(), k), Level(Shell_GetDefaultSettings(), k)) << "the backup keeps " << k;
  }
  EXPECT_EQ(gotos(), 0) << "the splash's own timer moves on";
  Send(SYM_firstOfScreen, 0, SYM_Blank_Menu);
  EXPECT_EQ(SaveGame_IsSettingsReady(), 1);
  u32 audible = 0;
  for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k) {
    EXPECT_EQ(Level(Pregame_GetSettings(), k), Level(Shell_GetDefaultSettings(), k)) << k;
    audible += Level(Pregame_GetSettings(), k) > 0.0f;
  }
  // If the defaults were all 0, the silent and the restored levels would be the same and the
  // checks above would prove nothing.
  EXPECT_GT(audible, 0u) << "the defaults hold a level above 0";
  DMV_ShowCustomTextDialog("A box");
  // This frame is held back by the open box and must not use up the one change to the title, which
  // still has to happen once the box has gone.
  Send(SYM_startOfFrame, 0, SYM_Blank_Menu);
  EXPECT_EQ(gotos(), 0) << "not while a box is open";
  DMV_AbortDialog();
  host.Step(16);
  Send(SYM_startOfFrame, 0, SYM_Blank_Menu);
  // A second frame on the same page must not open the title again.
  Send(SYM_startOfFrame, 0, SYM_Blank_Menu);
  EXPECT_EQ(gotos(), 1) << "once";
  // The sink is removed before the pointer is cleared and the log goes out of scope, so no later
  // line is sent to a vector that no longer exists.
  Screen_SetLogSink(nullptr);
  sStartupLog = nullptr;
  SaveGame_ResetStartupScreens();
}

}  // namespace
