// The settings file ("OOptions"): the user's settings, the user profiles,
// the created players and the general managers' high-score table; written
// by the autosave, read by the autoload; and the card checks the main menu
// runs at start-up and while it shows.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/mem.h"
#include "base/rand.h"
#include "franchise/gm_highscore.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/savelog.h"
#include "save/savegame.h"
#include "screens/createdplayers.h"
#include "screens/profile.h"
#include "platform/sys.h"
#include "sound/music.h"

namespace {

// The dialog events the callbacks answer.
enum : int { EV_OPEN = 0, EV_FIRST = 1, EV_FRAME = 2, EV_CLOSE = 3, EV_TEXT = 4 };
// The bound for the text the callbacks here write on EV_TEXT; the buffer the dialog passes in must
// hold at least this many bytes.
constexpr size_t kTextBytes = 256;
constexpr i32 kMinFrames = 45;        // a progress box shows at least this long
constexpr i32 kMinFramesNoSlot = 60;  // the same without a card slot chosen
constexpr i32 kDoneFrames = 45;       // a completion box closes itself after these
constexpr i32 kCardLookFrames = 30;   // the no-card question looks at the card this often
// Calls of SaveGame_PeriodicCardCheck up to its first look at the card; later looks are
// kCardLookFrames apart.
constexpr i32 kFirstPeriodicLook = 15;
constexpr i32 kMusicSetBase = 2;      // the front-end music: background music + 2
constexpr i32 kSettingsSlot = 0;      // MEMORY CARD slot 1

// The settings file's flags and working state: cleared at start-up; never
// saved.
struct SettingsFileState {
  bool pending = false;          // the autosave question is out
  bool finished = false;         // the autosave (or the choice not to) ran to its end
  bool formatRequested = false;  // the autosave's unformatted-card prompt asked for a format
  int slot = kSettingsSlot;
  // The working state of the autosave and the autoload.
  u8* buffer = nullptr;
  u32 size = 0;
  u32 readSize = 0;
  // Both flows restart this on EV_FIRST; a sum left from an earlier run would otherwise be carried
  // on instead of beginning at byte 4.
  SaveChecksum sum = {SAVEGAME_CHECK_FROM, SAVEGAME_CRC_START};
  // The card calls get this field's address and the callbacks read the outcome from it on later
  // frames, so it has to outlive the call that starts a transfer.
  u32 status = 0;     // 0 working, 1 done, CARD_STATUS_FAILED
  i32 minFrames = 0;
  bool waiting = false;
  // The autoload has reached an outcome: later frame events return at once, so a result is not
  // handled twice.
  bool done = false;
  bool writing = false;
  bool loaded = false;  // the autoload applied the file
  // A heap mark is pushed and not yet popped; the flag can account for one mark only.
  bool markHeld = false;
  i32 doneFrames = 0;
  // The card checks.
  i32 periodicCountdown = kFirstPeriodicLook;
  // Set when a periodic look finds no card and cleared by the next look that finds one, so a card
  // that was in from the start raises no question.
  bool periodicArmed = false;
  i32 noCardFrames = 0;
  // The shell's start-up screens have run: Blank_Menu sets it and starts
  // the front-end music, so the defaults taken after it start none.
  bool settingsReady = false;
};
// One instance serves both the autosave and the autoload. They share the buffer, size, sum and
// status, so the two flows must not overlap.
SettingsFileState sFile;

// The size of the user block, asked for on each use; the offsets of the parts behind the users
// depend on it.
u32 U() { return UserRec_GetSaveSize(); }

// Built byte by byte, so p may have any alignment: the bytes 02 01 00 00 give 0x102, which is 258.
u32 GetLE32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
// The bits go through an integer and a memcpy, so neither alignment nor aliasing rules are broken.
f32 GetF32(const u8* p) {
  const u32 v = GetLE32(p);
  f32 f;
  std::memcpy(&f, &v, 4);
  return f;
}

void Label(char* out) { MemCard_GetSlotLabel(sFile.slot, out); }

// Reads the live settings, so the wanted ones must be in place before the call. A stored music
// value of 1 starts track set 3.
void StartMusic() {
  Music_StartTrackSet(static_cast<i32>(GetLE32(Pregame_GetSettings() + PREGAME_OFFSET_MUSIC)) + kMusicSetBase, 0);
}

// The working buffer: taken above a heap mark, 64-byte aligned; the mark is
// popped on every end of the flow.
u8* TakeBuffer(const char* name, u32 size) {
  // The mark goes down before the allocation so that popping it gives the buffer back. Both
  // callers run DropBuffer first: a second push while markHeld is set would leave a mark that is
  // never popped.
  Mem_PushMark();
  sFile.markHeld = true;
  const u32 previous = Mem_SetAlignment(64);
  u8* b = static_cast<u8*>(Mem_Alloc(name, size, 0));
  Mem_SetAlignment(previous + 1);
  return b;
}
// A second call does nothing, so a frame step that reaches an outcome and the close event may both
// call it. The null buffer also stops later frame events at their guard.
void DropBuffer() {
  if (!sFile.markHeld) return;
  Mem_PopMark(0);
  sFile.markHeld = false;
  sFile.buffer = nullptr;
}

int DefaultsAnswer(int event, int, char* text);
int AutosaveFailedAnswer(int event, int, char* text);
int AutosaveDoneAnswer(int event, int, char* text);
int AutoloadDoneAnswer(int event, int, char* text);
int RestoreAudioAnswer(int event, int value, char* text);

void StartDefaults() { SaveGame_UseDefaultSettings(sFile.settingsReady ? 0 : 1); }

// The completion boxes close themselves kDoneFrames after they show.
int CompletionFrame(int event) {
  if (event == EV_OPEN) sFile.doneFrames = 0;
  // Frames count only while the box is visible. The test is for equality, so the close is
  // requested once, on the 45th counted frame, and not again on the 46th.
  if (event == EV_FRAME && DMV_IsDialogShown() && ++sFile.doneFrames == kDoneFrames) DMV_CloseDialog();
  return 0;
}

int AutosaveDoneAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_RESULTS, 1));
  // The autosave ends when this box goes away, not when the write succeeds;
  // SaveGame_AutosaveOffered reports the end from this flag.
  if (event == EV_CLOSE) sFile.finished = true;
  return CompletionFrame(event);
}

int AutoloadDoneAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_RESULTS, 3));
  return CompletionFrame(event);
}

int AutosaveFailedAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) {
    char label[MEMCARD_LABEL_BYTES];
    Label(label);
    // The card text itself is the format and gets one string, the label, so a changed text may not
    // ask for more arguments than that.
    std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_REMOVED_SAVE), label);
  }
  // A failed autosave counts as finished too, so whoever polls SaveGame_AutosaveOffered is not
  // left waiting.
  if (event == EV_CLOSE) sFile.finished = true;
  return 0;
}

// The load-failed box (the card was pulled) and the corrupted box start the
// defaults when they open.
int DefaultsAnswer(int event, int, char* text) {
  // The defaults go in as the box opens, so the answer to it changes nothing and the close event
  // needs no handling.
  if (event == EV_OPEN) StartDefaults();
  if (event == EV_TEXT && text) {
    char label[MEMCARD_LABEL_BYTES];
    Label(label);
    std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_REMOVED_LOAD), label);
  }
  return 0;
}
int CorruptedAnswer(int event, int, char*) {
  if (event == EV_OPEN) StartDefaults();
  return 0;
}

void ShowLoadedSettings() {
  // The order matters: the file's settings sit in the backup until this restore, and StartMusic
  // reads the music choice from the live settings. The old track sets are stopped before the new
  // one starts.
  Shell_RestoreGameSettings();
  Music_StopTrackSets();
  StartMusic();
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, AutoloadDoneAnswer);
}

int RestoreAudioAnswer(int event, int value, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_RESTORE_AUDIO));
  if (event != EV_CLOSE) return 0;
  // Answer 1 takes the file's audio settings, restarts the music with them and shows the
  // completion box. Any other answer leaves the music that is playing alone and shows no further
  // box.
  if (value == 1) {
    ShowLoadedSettings();
    return 0;
  }
  // Everything loaded but the audio block, which takes the defaults.
  Shell_RestoreGameSettings();
  // This has to follow the restore, which would otherwise put the file's audio values back over
  // the defaults.
  std::memcpy(Pregame_GetSettings() + PREGAME_AUDIO_BLOCK, Shell_GetDefaultSettings() + PREGAME_AUDIO_BLOCK,
              PREGAME_AUDIO_BLOCK_END - PREGAME_AUDIO_BLOCK);
  return 0;
}

// --- The autosave's questions ---

int AutosaveQuestion(int event, int value, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_AUTOSAVE_QUESTION));
  if (event != EV_CLOSE) return 0;
  // SaveGame_StartAutosave looks at the card again, because it may have been changed or pulled
  // while the question was up.
  if (value == 1) SaveGame_StartAutosave();
  else sFile.finished = true;
  return 0;
}

int InsufficientAnswer(int event, int value, char* text) {
  if (event == EV_TEXT && text)
    std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_AUTOSAVE_NO_SPACE),
                  static_cast<int>(MemCard_NeededKB(SaveGame_SettingsFileSize())));
  if (event != EV_CLOSE) return 0;
  // Answer 1 gives up and ends the autosave. Any other answer starts over from the offer, with a
  // new look at the card.
  if (value == 1) sFile.finished = true;
  else SaveGame_OfferAutosave();
  return 0;
}

int AutosaveNoCardAnswer(int event, int value, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_AUTOSAVE_NO_CARD));
  if (event != EV_CLOSE) return 0;
  if (value == 1) sFile.finished = true;
  else SaveGame_OfferAutosave();
  return 0;
}

// --- The start-up questions ---

u32 NeededForBothKB() { return MemCard_NeededKB(SaveGame_SettingsFileSize() + CARD_GAME_SAVE_BYTES); }

int LowSpaceAnswer(int event, int value, char* text) {
  if (event == EV_TEXT && text) {
    const int kb = static_cast<int>(NeededForBothKB());
    std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_LESS_THAN), kb, kb);
  }
  if (event != EV_CLOSE) return 0;
  if (value == 1) {
    // Continuing loads the file only when the card has room for the settings. On another status
    // the settings in force stay; the start-up check set the defaults right after opening this
    // box.
    if (MemCard_CheckSpace() == MEMCARD_ROOM_SETTINGS) SaveGame_LoadSettingsOrDefaults();
  } else {
    SaveGame_StartupCardCheck();
  }
  return 0;
}

int StartupNoCardAnswer(int event, int value, char* text) {
  if (event == EV_OPEN) sFile.noCardFrames = 0;
  if (event == EV_TEXT && text)
    std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_NO_CARD_CONTINUE), static_cast<int>(NeededForBothKB()));
  // While the question is up the card is looked at on every 30th frame event rather than on each
  // one. A card that turns up answers the question by itself.
  if (event == EV_FRAME && ++sFile.noCardFrames >= kCardLookFrames) {
    sFile.noCardFrames = 0;
    if (MemCard_CheckSpace() != MEMCARD_NO_CARD) {
      // The question is taken down first, since the check that follows can open a box of its own.
      DMV_AbortDialog();
      SaveGame_StartupCardCheck();
    }
    return 0;
  }
  // Answer 1 goes on without a card, with the defaults SaveGame_StartupCardCheck already set; any
  // other answer repeats the check.
  if (event == EV_CLOSE && value != 1) SaveGame_StartupCardCheck();
  return 0;
}

int AutosaveFoundAnswer(int event, int value, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_AUTOSAVE_FOUND));
  // The offer is withdrawn as soon as the card is gone, since there would be no file left to load.
  if (event == EV_FRAME && MemCard_CheckSpace() == MEMCARD_NO_CARD) {
    DMV_AbortDialog();
    return 0;
  }
  if (event == EV_CLOSE && value == 1) DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, SaveGame_AutoloadStep);
  return 0;
}

void AskLowSpace() { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, LowSpaceAnswer); }

}  // namespace

// --- The file's layout -------------------------------------------------------------

u32 SaveGame_SettingsOffset(SettingsFilePart part) {
  // The users part starts at a fixed place and has a variable length, so the later parts move with
  // it: a user block 100 bytes longer puts the created players, the high scores and the padding
  // 100 bytes further on.
  switch (part) {
    case SETTINGSFILE_CHECK_WORD: return 0;
    case SETTINGSFILE_SETTINGS: return SAVEGAME_CHECK_FROM;
    case SETTINGSFILE_USERS: return SETTINGSFILE_USERS_OFFSET;
    case SETTINGSFILE_CREATED: return SETTINGSFILE_USERS_OFFSET + U();
    case SETTINGSFILE_HIGHSCORES: return SETTINGSFILE_USERS_OFFSET + U() + CREATED_PLAYERS_SIZE;
    case SETTINGSFILE_PADDING: return SETTINGSFILE_USERS_OFFSET + U() + CREATED_PLAYERS_SIZE + GM_HIGHSCORE_TABLE_SIZE;
  }
  return 0;
}

void SaveGame_FillSettingsFile(u8* file, u32 size) {
  // Clears the check word and the padding as well, so the bytes that are summed do not depend on
  // what the buffer held before. The check word stays 0 until the caller writes it.
  std::memset(file, 0, size);
  // The source is the backup, not the live settings, so the caller must run
  // Shell_BackupGameSettings first or an older state is written.
  std::memcpy(file + SaveGame_SettingsOffset(SETTINGSFILE_SETTINGS), Shell_GetBackupSettings(), PREGAME_SIZE);
  // A settings file starts no game mode.
  file[SaveGame_SettingsOffset(SETTINGSFILE_SETTINGS) + PREGAME_OFFSET_GAME_MODE] = 0;
  u32 users = 0;
  const u8* block = UserRec_GetSaveBlock(&users);
  // The block pointer is used only when its size is not 0.
  if (users) std::memcpy(file + SaveGame_SettingsOffset(SETTINGSFILE_USERS), block, users);
  std::memcpy(file + SaveGame_SettingsOffset(SETTINGSFILE_CREATED), EditPlayer_GetCreatedPlayers(), CREATED_PLAYERS_SIZE);
  std::memcpy(file + SaveGame_SettingsOffset(SETTINGSFILE_HIGHSCORES), GMHighScore_GetTable(), GM_HIGHSCORE_TABLE_SIZE);
}

namespace {
// The parts of a file whose size and check word passed: each owner checks
// its part on the file's bytes before anything is copied; only the
// high-score table's check refuses, the others mend.
int ApplyCheckedParts(const u8* file) {
  // The one check that can refuse comes before the first copy, so a result of 0 leaves the
  // settings, users, created players and high scores as they were.
  if (!GMHighScore_ValidateTable(file + SaveGame_SettingsOffset(SETTINGSFILE_HIGHSCORES))) return 0;
  static CreatedPlayerTable created;
  std::memcpy(&created, file + SaveGame_SettingsOffset(SETTINGSFILE_CREATED), CREATED_PLAYERS_SIZE);
  // The file's bytes are const, so mending happens in this scratch copy and the live table later
  // receives the mended result.
  EditPlayer_ValidateCreatedPlayers(&created);
  // Only the backup takes the file's settings here. The live ones stay as they are, which lets the
  // autoload compare the two before restoring.
  std::memcpy(Shell_GetBackupSettings(), file + SaveGame_SettingsOffset(SETTINGSFILE_SETTINGS), PREGAME_SIZE);
  u32 users = 0;
  u8* block = UserRec_GetSaveBlock(&users);
  if (users) {
    // Unlike the created players, the users are copied into place first and then checked there.
    // The copy length is the program's own block size, so the caller must have matched the file's
    // size beforehand.
    std::memcpy(block, file + SaveGame_SettingsOffset(SETTINGSFILE_USERS), users);
    UserRec_ValidateBlock();
  }
  std::memcpy(EditPlayer_GetCreatedPlayers(), &created, CREATED_PLAYERS_SIZE);
  std::memcpy(GMHighScore_GetTable(), file + SaveGame_SettingsOffset(SETTINGSFILE_HIGHSCORES), GM_HIGHSCORE_TABLE_SIZE);
  return 1;
}
}  // namespace

int SaveGame_ApplySettingsFile(const u8* file, u32 size) {
  const u32 s = SaveGame_SettingsFileSize();
  // Nothing is taken from a file of another size (another number of
  // profiles) or whose check word does not match.
  if (!file || size != s) return 0;
  // The size test has to come first, because summing reads s bytes. This is the whole check in one
  // call, where SaveGame_AutoloadStep spreads the sum over frames.
  if (SaveGame_ReadCheckWord(file) != SaveGame_CheckWord(file, s)) return 0;
  return ApplyCheckedParts(file);
}

// --- The autosave --------------------------------------------------------------------

int SaveGame_OfferAutosave() {
  // The question appears only when the settings file has room. Other statuses clear both flags and
  // return 0 without a box, also when the call comes from the retry answer of the no-room or
  // no-card box.
  const i32 status = MemCard_CheckSpace();
  if (status == MEMCARD_ROOM_ALL || status == MEMCARD_ROOM_SETTINGS) {
    sFile.pending = true;
    sFile.finished = false;
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, AutosaveQuestion);
    return 1;
  }
  sFile.pending = false;
  sFile.finished = false;
  return 0;
}

// Meant for repeated calls: once the autosave has ended it drops the pending flag and keeps
// returning 1 until SaveGame_OfferAutosave clears finished.
int SaveGame_AutosaveOffered() {
  if (sFile.finished) sFile.pending = false;
  return sFile.finished;
}
int SaveGame_IsAutosaveOn() { return sFile.pending; }
void SaveGame_SetAutosaveOn(int flag) { sFile.pending = flag != 0; }

// The card decides the next box: the write itself, the no-space or no-card question, or the format
// prompt. An unknown status opens nothing and leaves the flags alone.
void SaveGame_StartAutosave() {
  switch (MemCard_CheckSpace()) {
    case MEMCARD_ROOM_ALL:
    case MEMCARD_ROOM_SETTINGS: DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, SaveGame_AutosaveStep); break;
    case MEMCARD_NO_ROOM: DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, InsufficientAnswer); break;
    case MEMCARD_NO_CARD: DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, AutosaveNoCardAnswer); break;
    case MEMCARD_UNFORMATTED:
      // Stays set until an autosave reaches its EV_FIRST, so SaveGame_IsFormatRequested can be
      // asked in the meantime.
      sFile.formatRequested = true;
      SaveGame_AskFormat(CARDFORMAT_FROM_AUTOSAVE);
      break;
    default: break;
  }
}

// Runs as the progress box's callback. EV_FIRST builds the file in memory, the frame events sum it
// piece by piece, start the write and then poll it, and the outcome opens the next box.
int SaveGame_AutosaveStep(int event, int, char* text) {
  switch (event) {
    case EV_OPEN: sFile.waiting = true; break;
    case EV_FIRST: {
      // Must come before SaveGame_FillSettingsFile, which takes the settings from the backup this
      // call refreshes.
      Shell_BackupGameSettings();
      SaveGame_ChecksumStart(&sFile.sum);
      sFile.waiting = false;
      sFile.formatRequested = false;
      sFile.status = 0;
      sFile.writing = false;
      // The old settings file is not deleted first: the new one replaces it
      // when its data file closes, so a failed or cut autosave keeps it.
      sFile.size = SaveGame_SettingsFileSize();
      // Releases a buffer that an earlier autosave or autoload may still hold, so that one mark at
      // most is out.
      DropBuffer();
      sFile.buffer = TakeBuffer("Autosave Buffer", sFile.size);
      SaveGame_FillSettingsFile(sFile.buffer, sFile.size);
      sFile.minFrames = sFile.slot >= 0 ? kMinFrames : kMinFramesNoSlot;
      break;
    }
    case EV_FRAME: {
      // Nothing happens before EV_FIRST has built the buffer, and frames in which the box is not
      // yet visible do not count towards minFrames.
      if (sFile.waiting || !sFile.buffer || !DMV_IsDialogShown()) break;
      --sFile.minFrames;
      if (!sFile.writing) {
        if (SaveGame_ChecksumStep(&sFile.sum, sFile.buffer, sFile.size)) {
          // The sum starts at byte 4, so writing the word at byte 0 does not change it. The
          // addition wraps at 32 bits: a CRC of 0xFFFFFFFF gives 0x5A3C9E16.
          SaveGame_WriteCheckWord(sFile.buffer, sFile.sum.value + SAVEGAME_CHECK_ADDEND);
          sFile.writing = true;
          // A write that cannot start is marked failed here and handled on the next frame by the
          // same branch as one that fails later.
          if (!MemCard_SaveToCard(sFile.slot, CARD_SETTINGS_NAME, sFile.buffer, sFile.size, &sFile.status))
            sFile.status = CARD_STATUS_FAILED;
        }
        break;
      }
      // Polled only while the status is 0, so a final result is not asked for again.
      if (sFile.status == 0) MemCard_PollWrite(&sFile.status);
      if (sFile.status == CARD_STATUS_FAILED) {
        Sys_Trace("save: autosave failed; the card keeps its previous settings file");
        // Logged before DropBuffer, because the log hashes the buffer's bytes. A failure does not
        // wait for the minimum display time.
        SaveLog_Write("autosave", -1, CARD_SETTINGS_NAME, 0, sFile.buffer, sFile.size);
        DropBuffer();
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, AutosaveFailedAnswer);
      } else if (sFile.status == 1 && sFile.minFrames <= 0) {
        // Success needs both a finished write and the minimum time: from 45, minFrames reaches 0
        // on the 45th shown frame, and a quicker write holds the box until then.
        Sys_Trace("save: autosave wrote %s (%u bytes)", CARD_SETTINGS_NAME, static_cast<unsigned>(sFile.size));
        SaveLog_Write("autosave", -1, CARD_SETTINGS_NAME, 1, sFile.buffer, sFile.size);
        DropBuffer();
        DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, AutosaveDoneAnswer);
      }
      break;
    }
    case EV_CLOSE:
      // Covers a close that comes before an outcome; after one the buffer is already gone and this
      // does nothing.
      DropBuffer();
      sFile.finished = true;
      break;
    case EV_TEXT:
      if (!text) break;
      if (sFile.slot >= 0) {
        char label[MEMCARD_LABEL_BYTES];
        Label(label);
        std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_SAVING), "user data", label,
                      SaveGame_CardText(CARDTEXT_DO_NOT_REMOVE));
      } else {
        std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_PROGRESS, 0));
      }
      break;
    default: break;
  }
  return 0;
}

// --- The autoload -------------------------------------------------------------------

int SaveGame_HasSettingsFile() { return MemCard_FindSave(sFile.slot, CARD_SETTINGS_NAME); }

void SaveGame_LoadSettingsOrDefaults() {
  if (SaveGame_HasSettingsFile()) DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, SaveGame_AutoloadStep);
  else StartDefaults();
}

// The read starts on EV_FIRST and is judged after the minimum display time: status, then size,
// then check word, then the parts. A good file first reaches the backup settings; the live ones
// change after EV_CLOSE.
int SaveGame_AutoloadStep(int event, int, char* text) {
  switch (event) {
    case EV_OPEN:
      sFile.waiting = true;
      // Cleared on opening so that a success from an earlier run cannot make this run's close
      // restore settings.
      sFile.loaded = false;
      break;
    case EV_FIRST:
      sFile.waiting = false;
      sFile.size = SaveGame_SettingsFileSize();
      DropBuffer();
      sFile.buffer = TakeBuffer("Autoload Buffer", sFile.size);
      SaveGame_ChecksumStart(&sFile.sum);
      sFile.status = 0;
      sFile.done = false;
      sFile.readSize = 0;
      MemCard_ReadSave(sFile.slot, CARD_SETTINGS_NAME, sFile.buffer, &sFile.status, sFile.size, &sFile.readSize);
      sFile.minFrames = sFile.slot >= 0 ? kMinFrames : kMinFramesNoSlot;
      break;
    case EV_FRAME: {
      if (sFile.waiting || sFile.done || !sFile.buffer) break;
      // From 45, the first 44 frames stop here and the 45th goes on. After that minFrames is 0 and
      // the countdown is skipped, so the checksum can take a step on each frame.
      if (sFile.minFrames > 0 && --sFile.minFrames > 0) break;
      if (sFile.status != 1) {
        Sys_Trace("save: settings file refused: the read failed");
        DropBuffer();
        sFile.done = true;
        // With a card still present the file counts as corrupted; without one the box says that
        // the card was removed. Both boxes put the defaults in force when they open.
        if (MemCard_CheckSpace() != MEMCARD_NO_CARD)
          DMV_ShowDialog(SYM_LoadFailedCorrupted_Dialog, SYM_dialog_choice, CorruptedAnswer);
        else
          DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, DefaultsAnswer);
        break;
      }
      // A file of another size than this build's is not ours to read.
      if (sFile.readSize != sFile.size) {
        Sys_Trace("save: settings file refused: %u bytes, not %u", static_cast<unsigned>(sFile.readSize),
                  static_cast<unsigned>(sFile.size));
        DropBuffer();
        sFile.done = true;
        DMV_ShowDialog(SYM_LoadFailedCorrupted_Dialog, SYM_dialog_choice, CorruptedAnswer);
        break;
      }
      // Takes one step a frame and comes back here on the next one until the end is reached.
      if (!SaveGame_ChecksumStep(&sFile.sum, sFile.buffer, sFile.size)) break;
      sFile.done = true;
      const bool match = SaveGame_ReadCheckWord(sFile.buffer) == sFile.sum.value + SAVEGAME_CHECK_ADDEND;
      // The parts are looked at only when the check word matched; match is kept so that the trace
      // can tell the two refusals apart.
      if (match && ApplyCheckedParts(sFile.buffer)) {
        Sys_Trace("save: settings file loaded (%d profiles)", static_cast<int>(Profile_CountUsers()));
        SaveLog_Write("autoload", -1, CARD_SETTINGS_NAME, 1, sFile.buffer, sFile.size);
        // Hands the result to the EV_CLOSE case, which does the rest once the box is down.
        sFile.loaded = true;
        DropBuffer();
        DMV_CloseDialog();
      } else {
        Sys_Trace("save: settings file refused: %s", match ? "a part failed its check" : "check word");
        // No bytes are passed for a refused file, so the log line shows a dash in place of the
        // hash.
        SaveLog_Write("autoload", -1, CARD_SETTINGS_NAME, 0, nullptr, 0);
        DropBuffer();
        DMV_ShowDialog(SYM_LoadFailedCorrupted_Dialog, SYM_dialog_choice, CorruptedAnswer);
      }
      break;
    }
    case EV_TEXT:
      if (!text) break;
      if (sFile.slot >= 0)
        std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_LOADING, 1), SaveGame_CardText(CARDTEXT_DO_NOT_REMOVE));
      else
        std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_PROGRESS, 1));
      break;
    case EV_CLOSE:
      DropBuffer();
      if (!sFile.loaded) break;
      // Cleared before the next box opens, so a repeated close does not restore a second time.
      sFile.loaded = false;
      // This has to compare before anything restores, since the restore makes the live settings
      // equal to the backup. Equal audio settings skip the question.
      if (SaveGame_AudioSettingsDiffer()) DMV_ShowDialog(SYM_Generic_NO_YES_Dialog, SYM_dialog_choice, RestoreAudioAnswer);
      else ShowLoadedSettings();
      break;
    default: break;
  }
  return 0;
}

void SaveGame_UseDefaultSettings(int startMusic) {
  Shell_ResetGameSettings();
  // The backup gets the same defaults; otherwise a later restore would bring the previous settings
  // back. The user profiles are not reset here.
  std::memcpy(Shell_GetBackupSettings(), Pregame_GetSettings(), PREGAME_SIZE);
  // The new players' draws leave the franchise generator where it was, so
  // the matchups and games that follow are the same whichever way the
  // settings came (the title's first reset draws before the generator is
  // seeded, for the same reason).
  const RandGen franchise = gRandSecond;
  EditPlayer_InitCreatedPlayers();
  gRandSecond = franchise;
  if (startMusic) StartMusic();
  GMHighScore_Reset();
}

int SaveGame_AudioSettingsDiffer() {
  const u8* live = Pregame_GetSettings();
  const u8* backup = Shell_GetBackupSettings();
  if (live[PREGAME_OFFSET_SYSTEM_OPTION_1] != backup[PREGAME_OFFSET_SYSTEM_OPTION_1]) return 1;
  for (u32 at : {PREGAME_OFFSET_SYSTEM_OPTION_2, PREGAME_OFFSET_MUSIC})
    if (GetLE32(live + at) != GetLE32(backup + at)) return 1;
  for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k) {
    const u32 at = PREGAME_OFFSET_LEVELS + 4 * k;
    // Levels are compared as whole percents with the fraction cut off: 0.503 and 0.509 both give
    // 50 and count as equal, while 0.499 gives 49 and differs from 0.5.
    if (static_cast<i32>(GetF32(live + at) * 100.0f) != static_cast<i32>(GetF32(backup + at) * 100.0f)) return 1;
  }
  return 0;
}

void SaveGame_SetSettingsReady(int flag) { sFile.settingsReady = flag != 0; }
int SaveGame_IsSettingsReady() { return sFile.settingsReady ? 1 : 0; }

// --- The main menu's card checks ------------------------------------------------------

void SaveGame_StartupCardCheck() {
  // Where a box opens because of the card, the defaults are set right behind it, so the menu has
  // settings in force while the user decides. A card with full room goes straight to the settings
  // file.
  switch (MemCard_CheckSpace()) {
    case MEMCARD_UNFORMATTED:
      sFile.slot = kSettingsSlot;
      SaveGame_AskFormat(CARDFORMAT_FROM_CHECK);
      StartDefaults();
      break;
    case MEMCARD_NO_CARD:
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, StartupNoCardAnswer);
      StartDefaults();
      break;
    case MEMCARD_ROOM_SETTINGS:
    case MEMCARD_NO_ROOM:
      AskLowSpace();
      StartDefaults();
      break;
    case MEMCARD_ROOM_ALL: SaveGame_LoadSettingsOrDefaults(); break;
    default: break;
  }
}

void SaveGame_PeriodicCardCheck() {
  // One call counts as one tick: the 15th call looks at the card, then the 45th, the 75th and so
  // on.
  if (--sFile.periodicCountdown > 0) return;
  sFile.periodicCountdown = kCardLookFrames;
  const i32 status = MemCard_CheckSpace();
  if (status == MEMCARD_NO_CARD) {
    sFile.periodicArmed = true;
    return;
  }
  // Goes on only if an earlier look found the slot empty, so what follows answers a card being put
  // in.
  if (!sFile.periodicArmed) return;
  switch (status) {
    case MEMCARD_UNFORMATTED:
      MemCard_Poll(1);
      sFile.slot = kSettingsSlot;
      SaveGame_AskFormat(CARDFORMAT_FROM_CHECK);
      break;
    case MEMCARD_NO_ROOM: AskLowSpace(); break;
    case MEMCARD_ROOM_ALL:
    case MEMCARD_ROOM_SETTINGS:
      // A card without a settings file raises no question, and the settings in force stay.
      if (SaveGame_HasSettingsFile()) DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, AutosaveFoundAnswer);
      break;
    default: break;
  }
  // Disarmed whatever the new card held, so one insertion asks at most once; the slot must be seen
  // empty again first.
  sFile.periodicArmed = false;
}

int SaveGame_IsPeriodicCheckArmed() { return sFile.periodicArmed; }
int SaveGame_IsFormatRequested() { return sFile.formatRequested; }

void SaveGame_ResetSettingsFileState() {
  // The mark must be popped before the state is replaced, because the fresh state no longer knows
  // that one is held.
  if (sFile.markHeld) DropBuffer();
  sFile = SettingsFileState{};
}
