// The load of a game save: the file is read into the scratch image, its
// check word verified over frames, and every block checked by its owner
// there; only a save that passes everything is copied over the live image,
// after which the owners re-derive what they keep outside it and the
// loaded game mode is put in force. A refused save changes nothing.
#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "hud/duel.h"
#include "league/gtdb.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/saveflow.h"
#include "save/saveflow_local.h"
#include "save/savelog.h"
#include "save/stickyram.h"
#include "screens/rosteredit.h"
#include "season/season.h"

namespace {

constexpr u8 kModeSeason = 4;
constexpr u8 kModeDuel = 8;

// Takes the image as an argument, so the checks can run on the scratch copy without touching the
// live one.
const u8* Block(const u8* image, StickyRamBlock b) { return image + StickyRam_Spec(b).offset; }

// Reads byte by byte, so neither the pointer's alignment nor the host's byte order matters: 01 02
// 00 00 gives 513.
u32 LE32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}

// --- The owners' checks of a loaded image, each on the scratch's bytes ---

const char* CheckSettings(const u8* image) {
  // Like each check here, this returns null for a pass and otherwise a short reason for the trace.
  const u8 mode = Block(image, StickyRamBlock::PREGAME_SETTINGS)[PREGAME_OFFSET_GAME_MODE];
  // No save carries these: the mode of a new game being set up, the online
  // match, the attract demo, or a mode past the table.
  if (mode == 1 || mode == GAME_MODE_ONLINE || mode >= PREGAME_GAME_MODE_ATTRACT) return "game mode no save carries";
  return nullptr;
}

const char* CheckTeams(const u8* image) {
  const u8* table = Block(image, StickyRamBlock::TEAM_TABLE);
  // The count comes from the file, so it is compared with the league's own before it is used to
  // work out the table's length.
  const u32 count = StatsFile_GetCount(table);
  // The league keeps its number of clubs from its first load.
  if (count != TeamDB_GetCount()) return "team table of another size";
  // A nonzero result means a bad table, the reverse of StatsDB_CheckImage below, where zero does.
  if (StatsFile_Check(table, STATS_FILE_HEADER_SIZE + count * TEAM_RECORD_SIZE, TEAM_RECORD_SIZE,
                      STATS_TEAM_TABLE_ROWS))
    return "team table";
  return nullptr;
}

const char* CheckPlayers(const u8* image) {
  if (!StatsDB_CheckImage(Block(image, StickyRamBlock::STATS_DB), StatsDB_GetImageSize())) return "player table";
  return nullptr;
}

const char* CheckGameMode(const u8* image) {
  const u8 mode = Block(image, StickyRamBlock::PREGAME_SETTINGS)[PREGAME_OFFSET_GAME_MODE];
  // The mode byte says how this block is to be read, so it picks which owner checks the record.
  const u8* record = Block(image, StickyRamBlock::GAME_MODE);
  if (mode == kModeSeason) return Season_CheckLoadedRecord(record);
  if (mode == kModeDuel && !Duel_IsStateValid(record)) return "Ziv Azuz record";
  return nullptr;
}

const char* CheckInGameChunks(const u8* image) {
  const u8* buffer = Block(image, StickyRamBlock::IN_GAME_SAVE);
  // Without the mark the rest of the buffer means nothing, so it is not looked at and the save
  // passes.
  if (LE32(buffer) != SAVEGAME_INGAME_MARK) return nullptr;  // no game to resume
  u32 at = 0;
  // Adds up the mark, GStats and Lineup chunks to reach the fourth chunk, index 3, which begins
  // with its count of teams.
  for (u32 i = 0; i < 3; ++i) at += STICKYRAM_IN_GAME_CHUNK_SIZES[i];
  if (StatsFile_GetCount(buffer + at) > GTDB_MAX_COPIES) return "game team chunk";
  return nullptr;
}

using ImageCheck = const char* (*)(const u8* image);
// Run in this order, and the first reason found ends the search. A check added here applies to
// every caller of SaveGame_CheckImage.
constexpr ImageCheck kChecks[] = {CheckSettings, CheckTeams, CheckPlayers, CheckGameMode, CheckInGameChunks};

// --- What the owners keep outside the image, taken again from it ---

void RederiveLeague() {
  StatsDB_BuildSortList();
  StatsDB_ComputeRatingRanges();
  TeamDB_RefreshValidRosterMask();
}
using Rederive = void (*)();
// Run after the image has been copied, since these steps work from the live tables and not from
// the scratch.
constexpr Rederive kRederive[] = {RederiveLeague};

int LoadFailedAnswer(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) {
    char label[MEMCARD_LABEL_BYTES];
    SaveFlow_Label(label);
    std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_REMOVED_LOAD), label);
  }
  if (event == SF_EV_CLOSE) SaveFlow().alert = false;
  return 0;
}

// Acts at the close: the loaded mode's owner attaches to its record in the live image, and then a
// game in progress, if the save holds one, is resumed.
int LoadDoneAnswer(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_RESULTS, 2));
  if (event != SF_EV_CLOSE) return 0;
  SaveFlowState& f = SaveFlow();
  f.alert = false;
  u8* record = StickyRam_GetGameModeRam();
  switch (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE]) {
    // A roster load sets this mode, so there is no record to attach and the player goes back a
    // page.
    case PREGAME_GAME_MODE_NONE: Screen_GotoMenu(nullptr, SYM_PreviousPage); break;
    case GAME_MODE_PLAYOFFS: Playoffs_AttachLoaded(record); break;
    case kModeSeason: Season_AttachLoaded(record); break;
    case GAME_MODE_FRANCHISE: GMCareer_Attach(record); break;
    default: break;
  }
  // Must come before the resume, which marks the data dirty again when it restarts a saved game;
  // the other order would lose that mark.
  SaveGame_ClearDirty();
  // For a roster the resume call gets 1, which wipes the in-game mark instead of starting the game
  // stored with it.
  const bool rosterOnly = f.kind == SAVEKIND_ROSTER_LOAD || f.kind == SAVEKIND_ROSTER;
  SaveGame_ResumeLoadedGame(rosterOnly ? 1 : 0);
  return 0;
}

// Called only before anything is copied to the live image. It logs the failure, drops the alert
// flag and shows the corrupted-save dialog.
void Refuse(const char* why) {
  SaveFlowState& f = SaveFlow();
  const MemCardListEntry* selected = SaveGame_GetSelected();
  Sys_Trace("save: load refused (%s); nothing changed", why);
  SaveLog_Write("load", f.kind, selected ? selected->name : nullptr, 0, nullptr, 0);
  f.alert = false;
  DMV_ShowDialog(SYM_LoadFailedCorrupted_Dialog, SYM_dialog_choice, nullptr);
}

}  // namespace

// Null means the image passed. The size is tested first because the checks reach into blocks by
// offsets that need a whole image.
const char* SaveGame_CheckImage(const u8* image, u32 size) {
  if (!image || size != CARD_GAME_SAVE_BYTES) return "file size";
  for (ImageCheck check : kChecks)
    if (const char* why = check(image)) return why;
  return nullptr;
}

int SaveGame_CheckAndApplyImage(const u8* image, u32 size, i32 flowKind) {
  if (SaveGame_CheckImage(image, size)) return 0;
  // The live settings as they are, with the game-mode block's words kept.
  u8* live = Pregame_GetSettings();
  u8 words[8];
  // Taken before the copy and put back after the settings are replaced, so a full load keeps the
  // running program's values here.
  std::memcpy(words, live + PREGAME_OFFSET_MODE_BLOCK, sizeof words);
  u8* target = StickyRam_GetImage();
  // Skipped when the caller passes the live image itself, as memcpy must not be given overlapping
  // memory.
  if (target != image) std::memcpy(target, image, CARD_GAME_SAVE_BYTES);
  for (Rederive step : kRederive) step();
  // A roster load takes no settings from the save: it only sets the mode to none and marks the
  // rosters as changed.
  if (flowKind == SAVEKIND_ROSTER_LOAD) {
    live[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_NONE;
    RosterEdit_SetChanged();
  } else {
    std::memcpy(live, target + SAVEGAME_CHECK_FROM, PREGAME_SIZE);
    std::memcpy(live + PREGAME_OFFSET_MODE_BLOCK, words, sizeof words);
  }
  return 1;
}

void SaveGame_BeginLoad() {
  // Holds LoadStep's frames idle until its first event clears the flag and starts the read.
  SaveFlow().done = true;
  DMV_ShowDialog(SYM_Loading_Dialog, SYM_dialog_vmu, SaveGame_LoadStep);
}

// The first event reads the whole file; the frames then test the status and size, sum the bytes,
// compare the check word and run the owners' checks. Only after all of that is the live image
// written.
int SaveGame_LoadStep(int event, int, char* text) {
  SaveFlowState& f = SaveFlow();
  u8* scratch = SaveGame_GetScratchImage();
  switch (event) {
    case SF_EV_OPEN: f.started = false; break;
    case SF_EV_FIRST: {
      f.started = true;
      f.done = false;
      f.status = 0;
      f.readSize = 0;
      SaveGame_ChecksumStart(&f.sum);
      const MemCardListEntry* selected = SaveGame_GetSelected();
      // With nothing selected the status is set to failed, so the next frame takes the same path
      // as a failed read.
      if (selected)
        MemCard_ReadSave(f.slot, selected->name, scratch, &f.status, CARD_GAME_SAVE_BYTES, &f.readSize);
      else
        f.status = CARD_STATUS_FAILED;
      f.minFrames = f.slot >= 0 ? SAVEFLOW_MIN_FRAMES : SAVEFLOW_MIN_FRAMES_NO_SLOT;
      f.alert = true;
      break;
    }
    case SF_EV_FRAME: {
      if (!f.started || f.done) break;
      --f.minFrames;
      // The read must have set the status to 1 by the first frame; any other value, the initial 0
      // included, counts as a failure.
      if (f.status != 1) {
        // Nothing was taken from the card: the program is as it was.
        MemCard_Poll(1);
        f.done = true;
        Sys_Trace("save: load failed: the read failed");
        // The poll just above refreshes the card's state, so this tells a read error from a card
        // that was pulled out.
        if (MemCard_IsCardPresent(0)) {
          f.alert = false;
          DMV_ShowDialog(SYM_LoadFailed_Dialog, SYM_dialog_choice, nullptr);
        } else {
          DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, LoadFailedAnswer);
        }
        break;
      }
      if (f.readSize != CARD_GAME_SAVE_BYTES) {
        f.done = true;
        Refuse("file size");
        break;
      }
      // One step of the sum per frame, so the dialog keeps running while the image is summed.
      if (f.sum.position < CARD_GAME_SAVE_BYTES) {
        SaveGame_ChecksumStep(&f.sum, scratch, CARD_GAME_SAVE_BYTES);
        break;
      }
      // Even when the sum is ready, the dialog stays up for its minimum number of frames.
      if (f.minFrames > 0) break;
      f.done = true;
      if (SaveGame_ReadCheckWord(scratch) != f.sum.value + SAVEGAME_CHECK_ADDEND) {
        Refuse("check word");
        break;
      }
      if (const char* why = SaveGame_CheckImage(scratch, f.readSize)) {
        Refuse(why);
        break;
      }
      // Repeats the checks just passed on the same bytes, so its result is not needed here.
      SaveGame_CheckAndApplyImage(scratch, f.readSize, f.kind);
      const MemCardListEntry* selected = SaveGame_GetSelected();
      Sys_Trace("save: %s loaded", selected ? selected->name : "?");
      SaveLog_Write("load", f.kind, selected ? selected->name : nullptr, 1, scratch, CARD_GAME_SAVE_BYTES);
      DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, LoadDoneAnswer);
      break;
    }
    case SF_EV_TEXT:
      if (!text) break;
      // A negative slot means no card is involved, so the plain "Loading" is shown without the
      // warning about removing it.
      if (f.slot >= 0)
        std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_LOADING, 0), SaveGame_CardText(CARDTEXT_DO_NOT_REMOVE));
      else
        std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_PROGRESS, 1));
      break;
    default: break;
  }
  return 0;
}

namespace {
int LoadQuestion(int event, int value, char* text) {
  if (event == SF_EV_TEXT && text) {
    const MemCardListEntry* selected = SaveGame_GetSelected();
    const i32 kind = selected ? SaveGame_KindOfName(selected->name) : SAVEKIND_OTHER;
    const char* name = SaveGame_KindName(kind);
    // An exhibition save uses variant 1, which adds the word "game". A kind without a name gives
    // an empty string, because %s must not get null.
    std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_LOAD_QUESTION, kind == SAVEKIND_EXHIBITION ? 1 : 0),
                  name ? name : "");
  }
  // Only an answer of 1 starts the load; any other close leaves everything as it was.
  if (event == SF_EV_CLOSE && value == 1) SaveGame_BeginLoad();
  return 0;
}
}  // namespace

void SaveGame_AskLoad() { DMV_ShowDialog(SYM_LoadChoice_Dialog, SYM_dialog_choice, LoadQuestion); }
