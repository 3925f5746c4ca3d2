// The sample disc's dialog file holds a record of its own for every dialog
// and style the game opens, with the choice lines its answers count on.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "movie_fixtures.h"

namespace {

// One expected record per row. The two last fields go together: first is null exactly in the rows
// with choices 0, which are the dialog_vmu and dialog_help ones. A row that had choices but a null
// first would have its count checked and its text left unchecked.
struct OpenedDialog {
  // Both names must be spelled as the symbol table has them. An unknown one fails an ASSERT, which
  // ends the test at that row, so the rows after it go unchecked.
  const char* dialog;
  const char* style;
  int choices;        // 'Z' lines: the answers are 0 .. choices - 1
  const char* first;  // the first choice line (answer 0), null without choices
};

// Every (dialog, style) pair a caller opens. Yes/no boxes answer 1 for yes,
// so their line 0 is "No".
const OpenedDialog kOpened[] = {
    {"Season_Custom_Dialog", "dialog_choice", 1, "OK"},
    {"TradeVerify_Dialog", "dialog_choice", 2, "No"},
    {"TradeVerify_Dialog", "dialog_vmu", 0, nullptr},
    {"Network_YesOrNoDialog", "dialog_choice", 2, "No"},
    {"Network_OK", "dialog_choice", 1, "OK"},
    {"Generic_NO_YES_Dialog", "dialog_choice", 2, "No"},
    {"Generic_OK_Dialog", "dialog_choice", 1, "OK"},
    {"Saving_Dialog", "dialog_vmu", 0, nullptr},
    {"Loading_Dialog", "dialog_vmu", 0, nullptr},
    {"Generic_VMU", "dialog_vmu", 0, nullptr},
    {"Franchise_Message_Dialog", "dialog_vmu", 0, nullptr},
    {"Franchise_Message_Dialog", "dialog_help", 0, nullptr},
    {"ForceSub_Dialog", "dialog_choice", 1, "OK"},
    {"SubVerify_Dialog", "dialog_choice", 2, "No"},
    {"ReplacePitcher_Menu", "dialog_choice", 1, "OK"},
    {"Trny_SimulateCenter_Menu", "dialog_choice", 1, "OK"},
    {"FreeAgentMaxOffers_Dialog2", "dialog_choice", 1, "Next Day"},
    {"Network_DownloadOrCancel", "dialog_choice", 1, "Cancel"},
    {"Network_SucceededAtFindingUser_Dialog", "dialog_choice", 2, "Yes"},
    {"Online_AcceptDeclineChallenge_Dialog", "dialog_choice", 3, "Accept"},
    {"Network_PS2PlayerOptionsUnmute_Dialog", "dialog_choice", 2, "Unmute"},
    {"Network_PS2PlayerOptionsMute_Dialog", "dialog_choice", 1, "Cancel"},
    {"Network_PS2ChallengeOptionsMute_Dialog", "dialog_choice", 3, "Challenge"},
    {"Network_PS2ChallengeOptionsUnmute_Dialog", "dialog_choice", 3, "Challenge"},
    {"Franchise_ManageInjury_Dialog", "dialog_choice", 5, "Do Nothing"},
    {"Franchise_SelfManageInjury_Dialog", "dialog_choice", 3, "Do Nothing"},
    {"InjuryRecovery_Dialog", "dialog_choice", 4, "No"},
    {"PitcherInjuryRecovery_Dialog", "dialog_choice", 4, "No"},
    {"PitchPullFromBullpen_Dialog", "dialog_choice", 2, "Cancel"},
    {"PitchBullpenOnlyVerify_Dialog", "dialog_choice", 2, "Cancel"},
    {"PitchBullpenVerify_Dialog", "dialog_choice", 4, "Cancel"},
    {"PitchBullpenVerifyDH_Dialog", "dialog_choice", 3, "Cancel"},
    {"PitchSubBullpenFull_Dialog", "dialog_choice", 3, "Cancel"},
    {"PitchSubBullpenFullDH_Dialog", "dialog_choice", 2, "Cancel"},
    {"PitchSubBullpenFromWarmup_Dialog", "dialog_choice", 4, "Cancel"},
    {"PitchSubBullpenFromWarmupDH_Dialog", "dialog_choice", 3, "Cancel"},
    {"ChoosePitcherLoc_Menu", "dialog_choice", 1, "OK"},
    {"Subchoice_Menu", "dialog_choice", 3, "Swap Batting Order"},
    {"Quitconfirm_Menu", "dialog_choice", 4, "Cancel"},
    {"NoSave_Quitconfirm_Menu", "dialog_choice", 2, "No"},
    {"NoSave_QuitconfirmNetwork_Menu", "dialog_choice", 2, "No"},
    {"NoSave_QuitconfirmNetworkUnRanked_Menu", "dialog_choice", 2, "No"},
    {"Season_Schedule2a_Menu", "dialog_choice", 2, "Simulate To Game"},
    {"Season_Schedule2b_Menu", "dialog_choice", 4, "Simulate To Date"},
    {"Season_Schedule2c_Menu", "dialog_choice", 4, "Play Game"},
    {"Season_Day2a_Menu", "dialog_choice", 4, "Play Game"},
    {"Season_Day2b_Menu", "dialog_choice", 4, "Simulate To Date"},
    {"Simulation_Pause_Menu", "dialog_choice", 2, "No"},
    {"Season_DoneSim_Menu", "dialog_choice", 1, "Continue"},
    {"Season_DoneSim_Play_Menu", "dialog_choice", 2, "Play Game"},
    {"Franchise_SimulateUserGame_Dialog", "dialog_choice", 2, "No"},
    {"Trny_PlayOrSimSeries_Menu", "dialog_choice", 6, "Play Game"},
    {"Trny_PreSimSeries_Menu", "dialog_choice", 4, "Simulate Through Game"},
    {"BadPitcherRotation", "dialog_choice", 2, "No"},
    {"Franchise_AutoLineups", "dialog_choice", 5, "Current Lineup"},
    {"Roster_Rebalance_Dialog", "dialog_choice", 2, "No"},
    {"Rosters_Validate_Dialog", "dialog_choice", 3, "Cancel"},
    {"Rosters_NewRoster_Dialog", "dialog_choice", 2, "No"},
    {"Rosters_LoadedDefault_Dialog", "dialog_choice", 1, "OK"},
    {"Rosters_DetailsAction_Dialog", "dialog_choice", 4, "Cancel"},
    {"Rosters_EditHealthyRosterAction_Dialog", "dialog_choice", 10, "Cancel"},
    {"Rosters_EditDLRosterAction_Dialog", "dialog_choice", 10, "Cancel"},
    {"Rosters_EditFreeAgentRosterAction_Dialog", "dialog_choice", 5, "Cancel"},
    {"CreatePlayer_MustHaveFastball_Dialog", "dialog_choice", 1, "OK"},
    {"CreatePlayer_TooManyPitches_Dialog", "dialog_choice", 1, "OK"},
    {"Franchise_HireCoaches", "dialog_choice", 3, "Re-sign"},
    {"Franchise_FireCoaches", "dialog_choice", 3, "Cancel"},
    {"Franchise_AlreadyHaveManager", "dialog_choice", 2, "No"},
    {"Franchise_AlreadyHaveBattingCoach", "dialog_choice", 2, "No"},
    {"Franchise_AlreadyHavePitchingCoach", "dialog_choice", 2, "No"},
    {"Franchise_AlreadyHaveMinorsCoach", "dialog_choice", 2, "No"},
    {"Franchise_AlreadyHaveScout", "dialog_choice", 2, "No"},
    {"FreeAgentCoach_Dialog", "dialog_choice", 6, "Managers"},
    {"FreeAgentDraft_Dialog", "dialog_choice", 2, "Make An Offer"},
    {"FreeAgentDraft_Dialog2", "dialog_choice", 2, "Make An Offer"},
    {"FreeAgentMaxOffers_Dialog", "dialog_choice", 1, "Next Day"},
    {"FreeAgentNegotiations_Dialog", "dialog_choice", 2, "No"},
    {"FreeAgentNegotiations_Dialog2", "dialog_choice", 2, "No"},
    {"KillGame_Dialog", "dialog_choice", 2, "No"},
    {"Custom_DeleteUserRec_Dialog", "dialog_choice", 2, "No"},
    {"Preg_ResetOptions_Dialog", "dialog_choice", 2, "No"},
    {"LoadChoice_Dialog", "dialog_choice", 2, "No"},
    {"DeleteChoice_Dialog", "dialog_choice", 2, "No"},
    {"OverwriteChoice_Dialog", "dialog_choice", 2, "No"},
    {"SaveChoice_Dialog", "dialog_choice", 2, "No"},
    {"SaveRoster_Dialog", "dialog_choice", 2, "No"},
    {"LoadFailed_Dialog", "dialog_choice", 1, "OK"},
    {"LoadFailedCorrupted_Dialog", "dialog_choice", 1, "OK"},
    {"OverSaveLimit_Dialog", "dialog_choice", 1, "OK"},
    {"SaveLimit_Dialog", "dialog_choice", 1, "OK"},
    {"Check_Save_Menu", "dialog_choice", 3, "Cancel"},
    {"Check_SaveRoster_Menu", "dialog_choice", 3, "Cancel"},
    {"Network_ConnectionError_Dialog", "dialog_choice", 1, "OK"},
    {"Network_SignInMethod_Dialog", "dialog_choice", 3, "Sign In"},
    {"Network_NoMemCardOrFirstLogOn_Dialog", "dialog_choice", 2, "No"},
    {"CriticalError_Dialog", "dialog_vmu", 0, nullptr},
    {"InGame_ContRemoved_Dialog", "dialog_vmu", 0, nullptr},
};

// The defaults are what a record without 'Z' items yields: a count of 0 and an empty text, as the
// dialog_vmu rows expect.
struct RecordView {
  int choices = 0;
  // Stays empty when no text follows the first 'Z' item, so such a record fails against a row that
  // expects a text.
  std::string first;
};

// The choice lines of record k: items of letter 'Z' and the texts after them.
RecordView ViewRecord(const DialogFile& file, u32 k) {
  RecordView v;
  // A record starts with two 16-bit name numbers, the dialog's and the style's. The commands
  // follow these four bytes.
  const u8* p = DialogFile_Record(&file, k) + 4;
  // Remembers the letter of the latest item, because a text belongs to the item before it. Without
  // it a heading under 'H' could be taken for a choice.
  bool choice = false;
  // The walk has no length limit and stops at the end command alone, so it must run on a file that
  // DialogFile_Bind has accepted, as the test makes sure. For example H "Sure?", Z "No", Z "Yes",
  // end gives choices 2 and first "No".
  while (*p != DIALOG_CMD_END) {
    const u8 cmd = *p++;
    // Operands differ by command: one letter for an item, one byte for font and justify, a
    // zero-terminated string for a text. Each branch has to step over its whole operand, or the
    // next turn would read operand bytes as commands.
    if (cmd == DIALOG_CMD_ITEM) {
      choice = *p++ == 'Z';
      // Counted at the item and not at its text, so a 'Z' without a text still takes up an answer
      // number.
      if (choice) ++v.choices;
    } else if (cmd == DIALOG_CMD_FONT || cmd == DIALOG_CMD_JUSTIFY) {
      ++p;
    } else if (cmd == DIALOG_CMD_TEXT) {
      const char* text = reinterpret_cast<const char*>(p);
      // The test for 1 keeps later choices from replacing the first. If the first choice holds
      // several texts, the last of them is kept.
      if (choice && v.choices == 1) v.first = text;
      // The extra 1 steps over the terminating zero, so an empty text still advances by one byte.
      p += std::strlen(text) + 1;
    }
  }
  return v;
}

// Each row is matched against the whole file by its pair of symbols. The checks on counts and
// texts are EXPECTs, so one run reports all rows that differ and not just the first.
TEST(DialogDisc, EveryDialogTheGameOpensHasItsOwnRecordAndAnswers) {
  const std::vector<u8> f = MovieTest_ReadFile(std::string(VARDLE_BINARY_DIR) + "/data/assets_work/dialogs/helpscreen.dlg");
  // Empty input stops here with a failure of its own, before it could look like a damaged file in
  // the bind below.
  ASSERT_FALSE(f.empty());
  DialogFile file;
  // A null return means no fault was found; otherwise the text of the fault is returned and shown
  // by the assertion. The 509 is the highest number of names accepted.
  ASSERT_EQ(DialogFile_Bind(&file, f.data(), static_cast<u32>(f.size()), 509), nullptr);
  for (const OpenedDialog& o : kOpened) {
    const u16 dialog = Flash_LookupGlobalSymbol(o.dialog);
    const u16 style = Flash_LookupGlobalSymbol(o.style);
    // Zero has to be ruled out before the search: a name in the file that the symbol table lacks
    // is also 0, so two unknown names would compare equal and give a false match.
    ASSERT_NE(dialog, 0) << o.dialog;
    ASSERT_NE(style, 0) << o.style;
    // Matches are counted and the loop runs to the last record, so that a second record for the
    // same pair is noticed too.
    int found = 0;
    for (u32 k = 0; k < file.recordCount; ++k) {
      const u8* r = DialogFile_Record(&file, k);
      // The name number is stored low byte first. Bytes 44 and 1 give 44 + 256 = 300, so names
      // past 255 can be reached here.
      if (DialogFile_NameSymbol(&file, static_cast<u32>(r[0] | r[1] << 8)) != dialog) continue;
      if (DialogFile_NameSymbol(&file, static_cast<u32>(r[2] | r[3] << 8)) != style) continue;
      ++found;
      const RecordView v = ViewRecord(file, k);
      EXPECT_EQ(v.choices, o.choices) << o.dialog << " " << o.style;
      // A std::string must not be compared with a null pointer. Rows without choices are already
      // covered by the count above.
      if (o.first) {
        EXPECT_EQ(v.first, o.first) << o.dialog << " " << o.style;
      }
    }
    // Zero would mean that the dialog has no record of its own and depends on a fallback, which
    // may show the wrong text or number of answers. Two would mean a duplicate.
    EXPECT_EQ(found, 1) << o.dialog << " " << o.style;
  }
}

}  // namespace
