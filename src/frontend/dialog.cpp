// The dialog box: opening, the keys it takes, its states from opening to
// the answer, and the handler that stands first in the front end's chain
// and in the game's.
#include <cstring>

#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/filmloop.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "platform/inputscript.h"

namespace {

// Runs the one dialog box held in sBox, from opening through measuring and display to its answer
// and removal. DMV_ShowDialogForPad fills sBox from a record of the installed file; from then on
// DMV_DialogHandler swallows the pad keys, keeps at most one in pendingKey, and on startOfFrame
// moves the state on and reports to the callback by event number. A non-null record is what marks
// a box as open, closing frames included. Other messages go on to the background loop, the drawing
// and the ticker.
DialogBox sBox = {};

// Packs two 16-bit ids into one switch value: kind 2 with object 5 gives 0x20005.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }
constexpr i32 kCloseFrames = 15;
constexpr i32 kPageFrames = 120;
constexpr i32 kBlinkFrames = 121;
constexpr i32 kMeasurePasses = 8;
constexpr i32 kMostBackgroundLines = 10;

const char* NameOf(u16 id) { return Screen_LogName(nullptr, id); }

// The first record with both name indices.
const u8* FindRecord(const DialogFile* file, u32 dialog, u32 style) {
  // Index 0 stands for a name the file lacks, so it never matches, not even a record that itself
  // holds 0. The first match wins when a pair occurs twice.
  if (!file || dialog == 0 || style == 0) return nullptr;
  for (u32 k = 0; k < file->recordCount; ++k) {
    const u8* r = DialogFile_Record(file, k);
    if (ReadLE16(r) == dialog && ReadLE16(r + 2) == style) return r;
  }
  return nullptr;
}

// Reports an event and drops the callback's return value: 0 opened, 1 first shown frame, 2 later
// shown frames, 6 each frame of an open box, 7 Back, 3 the final choice. The text argument is null
// for all of these.
void Answer(int event, int value) {
  if (sBox.callback) sBox.callback(event, value, nullptr);
}

void AdvanceState() {
  DialogLayout* layout = Dialog_GetLayout();
  switch (sBox.state) {
    case DIALOG_OPENING:
      for (i32 pass = 0; pass < kMeasurePasses; ++pass) {
        // While pageCount is 0 the pass number itself is the page; once it is known the passes
        // cycle. If the first pass finds three pages, the eight passes visit 0, 1, 2, 0, 1, 2, 0,
        // 1.
        sBox.page = layout->pageCount > 0 ? pass % layout->pageCount : pass;
        Dialog_LayoutPass();
      }
      sBox.state = DIALOG_MEASURED;
      sBox.page = 0;
      FilmLoop_RequestState(0, layout->mostLines < kMostBackgroundLines ? layout->mostLines : kMostBackgroundLines);
      break;
    case DIALOG_MEASURED: sBox.state = DIALOG_SHOWN; break;
    case DIALOG_SHOWN:
      ++sBox.framesShown;
      Answer(sBox.framesShown == 1 ? 1 : 2, 0);
      break;
    case DIALOG_CLOSE_REQUESTED:
      FilmLoop_RequestState(0, 0);
      sBox.state = DIALOG_CLOSING;
      // StartOfFrame counts down in this same frame, so the answer goes out on the 14th frame,
      // counting this one, and the record is cleared on the 15th.
      sBox.closeCountdown = kCloseFrames;
      break;
    default: FilmLoop_RequestState(0, 0); break;
  }
}

void TakePendingKey() {
  const u16 k = sBox.pendingKey;
  if (k == 0) return;
  const bool shown = sBox.state == DIALOG_SHOWN;
  if (!shown) return;  // it waits for the box to show
  // Cleared before it is acted on, so a key with no effect on this style, such as up in a box
  // without choices, is spent and not kept.
  sBox.pendingKey = 0;
  if (k == SYM_BackButton) {
    // Back is only reported; this branch does not close the box.
    Answer(7, 0);
  } else if (k == SYM_actionButton) {
    // These two styles ignore the player's accept key: DMV_CloseDialog or DMV_AbortDialog has to
    // end them.
    if (sBox.style != SYM_dialog_vmu && sBox.style != SYM_dialog_net) {
      DMV_CloseDialog();
      Shell_PlayMenuEffect(8);
    }
  } else if (k == SYM_upButton || k == SYM_downButton) {
    if (sBox.style != SYM_dialog_choice) return;
    const i32 count = Dialog_GetLayout()->choiceCount;
    i32 next = sBox.selected + (k == SYM_upButton ? -1 : 1);
    // Clamped, not wrapped. The lower limit comes last, so a choice count of 0 gives -1 and then
    // 0.
    if (next > count - 1) next = count - 1;
    if (next < 0) next = 0;
    if (next != sBox.selected) {
      sBox.selected = next;
      Shell_PlayMenuEffect(0);
    }
  }
}

void StartOfFrame() {
  AdvanceState();
  TakePendingKey();
  // A page stays 120 frames for each of its lines: with four lines the timer must pass 480, so the
  // page turns on frame 481. The first page follows the last.
  if (++sBox.pageTimer > kPageFrames * Dialog_GetLayout()->linesOfPage) {
    sBox.pageTimer = 0;
    const i32 pages = Dialog_GetLayout()->pageCount;
    sBox.page = pages > 0 ? (sBox.page + 1) % pages : 0;
  }
  if (++sBox.blinkTimer >= kBlinkFrames) {
    sBox.blinkTimer = 0;
    sBox.blink ^= 1;
  }
  Answer(6, -1);
  if (sBox.closeCountdown > 0) {
    --sBox.closeCountdown;
    // The answer goes out one frame before the record is cleared. A box opened from it sets the
    // countdown to 0, so the clearing step below is not reached for it.
    if (sBox.closeCountdown == 1) {
      Screen_Log("dialog answer %s %d", NameOf(sBox.dialog), sBox.selected);
      // The answer may open the next box (a question's yes opens its
      // progress box): that box stays.
      Answer(3, sBox.selected);
    } else if (sBox.closeCountdown == 0) {
      sBox.record = nullptr;
      Input_NoteDialog(nullptr);
    }
  }
}

// Owners count pads from 0, the active pad from 1: owner 0 acts when Screen_GetActivePad gives 1.
bool OwnerActs() { return sBox.owner == DIALOG_ANY_PAD || sBox.owner == Screen_GetActivePad() - 1; }

// The common tail: the background loop, the box, the highlight, the ticker.
void* Tail(const ScreenMessage& m) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_filmLoopInfoRequest, SYM_helpmenu):
      return FilmLoop_Update(0, static_cast<FlashObjectRef*>(m.reply));
    case Key(SYM_spriteInfoRequest, SYM_Dialog_Background_Pix):
      if (sBox.record) Dialog_Draw(static_cast<FlashRtcObject*>(m.reply));
      return nullptr;
    case Key(SYM_spriteInfoRequest, SYM_Dialog_Highlight): {
      if (!sBox.record || AppDir_GetMode(&gAppDirector) != APPDIR_MODE_SHELLDMV ||
          sBox.style != SYM_dialog_choice || sBox.state != DIALOG_SHOWN)
        return nullptr;
      auto* object = static_cast<FlashRtcObject*>(m.reply);
      const DialogLayout* layout = Dialog_GetLayout();
      // The choices are the last lines of the box: with mostLines 6, two choices and the second
      // selected, the line is 1 + 6 - 2 = 5 and y becomes boxY + 25 * 5 + 14.
      const i32 line = sBox.selected + layout->mostLines - layout->choiceCount;
      Flash_SetObjectX(object, 320);
      Flash_SetObjectY(object, layout->boxY + DIALOG_LINE_PITCH * line + 14);
      f32 size[2];
      Flash_GetShapeSize(object, size);
      // Stretches the shape to the widest choice plus 20: a choice of 180 on a shape 100 wide
      // gives 2.0. The test keeps a zero width out of the division.
      if (size[0] > 0) Flash_ScaleObject(object, static_cast<f32>(layout->widestChoice + 20) / size[0], 1.0f);
      return object;
    }
    default: return Ticker_Handler(m);
  }
}

}  // namespace

DialogBox* Dialog_GetBox() { return &sBox; }

int DMV_ShowDialog(int dialogId, int styleId, DialogAnswerFn fn) {
  return DMV_ShowDialogForPad(dialogId, styleId, fn, DIALOG_ANY_PAD);
}

int DMV_ShowDialogForPad(int dialogId, int styleId, DialogAnswerFn fn, int pad) {
  sBox.owner = pad;
  sBox.pageTimer = 0;
  sBox.state = DIALOG_OPENING;
  sBox.framesShown = 0;
  sBox.blinkTimer = 0;
  sBox.closeCountdown = 0;
  if (styleId == SYM_dialog_help) {
    // Both slots hold the help key, so it closes the box while advance and action do not.
    sBox.acceptKey = sBox.previousKey = SYM_HelpButton;
  } else if (Screen_GetCurrentMenu() == SYM_TypeWriter_Menu) {
    sBox.acceptKey = SYM_AButton;
    sBox.previousKey = SYM_SButton;
  } else {
    sBox.acceptKey = SYM_advanceButton;
    sBox.previousKey = SYM_actionButton;
  }
  Dialog_ClearLayout();
  const DialogFile* file = Dialog_GetFile();
  u32 dialog = DialogFile_NameIndex(file, static_cast<u16>(dialogId));
  // The fallbacks work on names, not on records: a menu the file does not name becomes
  // Default_Menu, but two known names without a common record still make the call return 0.
  if (dialog == 0) dialog = DialogFile_NameIndex(file, SYM_Default_Menu);
  u32 style = DialogFile_NameIndex(file, static_cast<u16>(styleId));
  if (style == 0) style = DialogFile_NameIndex(file, SYM_dialog_default);
  const u8* record = FindRecord(file, dialog, style);
  if (!record) {
    sBox.pendingKey = 0;
    return 0;
  }
  sBox.callback = fn;
  sBox.record = record;
  sBox.dialog = DialogFile_NameSymbol(file, dialog);
  // The style as found, after any fallback. Key handling and the highlight compare with this one,
  // not with styleId.
  sBox.style = DialogFile_NameSymbol(file, style);
  sBox.page = 0;
  sBox.pendingKey = 0;
  Screen_Log("dialog open %s %s", NameOf(sBox.dialog), NameOf(sBox.style));
  // Scripts may wait for a box (await lines).
  Input_NoteDialog(NameOf(sBox.dialog));
  Shell_PlayMenuEffect(7);
  Answer(0, -1);
  sBox.selected = 0;
  return 1;
}

void DMV_CloseDialog() {
  // A box already closing keeps its countdown, so repeated calls do not delay the answer.
  if (sBox.state != DIALOG_CLOSING) sBox.state = DIALOG_CLOSE_REQUESTED;
}

void DMV_AbortDialog() {
  // Without a callback the box still closes over the usual frames, but no answer is reported.
  // Unlike DMV_CloseDialog, this restarts a countdown already running.
  sBox.callback = nullptr;
  sBox.state = DIALOG_CLOSE_REQUESTED;
}

// True only between opening and closing; the two tests below count those phases as open too.
int DMV_IsDialogShown() { return sBox.record && sBox.state == DIALOG_SHOWN ? 1 : 0; }
int DMV_IsNoDialogOpen() { return sBox.record ? 0 : 1; }
int DMV_IsDialogOpen() { return sBox.record ? 1 : 0; }
DialogAnswerFn DMV_GetDialogCallback() { return sBox.record ? sBox.callback : nullptr; }
const u8* DMV_GetDialogRecord() { return sBox.record; }

void DMV_PushDialogKey(int button) {
  // Two keys are accepted at a time: a push drops the older one.
  sBox.previousKey = sBox.acceptKey;
  sBox.acceptKey = static_cast<u16>(button);
}

namespace {

// At most 255 bytes and a terminator: the buffer is 256 bytes.
void KeepCustomText(const char* text) {
  const size_t n = text ? strnlen(text, DIALOG_CUSTOM_TEXT - 1) : 0;
  if (n) std::memcpy(sBox.customText, text, n);
  sBox.customText[n] = 0;
}

}  // namespace

void DMV_ShowCustomTextDialog(const char* text) {
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, DMV_CustomTextAnswer);
  // May follow the opening, which reports only event 0: DMV_CustomTextAnswer reads the kept text
  // on event 4.
  KeepCustomText(text);
}

void DMV_ShowCardTextDialog(const char* text) {
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, DMV_CustomTextAnswer);
  KeepCustomText(text);
}

int DMV_CustomTextAnswer(int event, int, char* text) {
  // The text as it is: a '%' in a name is shown, not read as a format.
  if (event == 4 && text) {
    // Copies the whole 256 bytes, so the caller's buffer must hold at least that many.
    std::memcpy(text, sBox.customText, DIALOG_CUSTOM_TEXT);
    text[DIALOG_CUSTOM_TEXT - 1] = 0;
  }
  return 0;
}

void* DMV_DialogHandler(const ScreenMessage& m) {
  // Runs before the box is looked at, so an open box does not stop the ticker's clock.
  if (m.kind == SYM_startOfFrame) Ticker_Tick();
  if (m.kind == SYM_startOfScreen) Ticker_Start(m.menu);
  if (!sBox.record) {
    // The help key is only noted here; the box opens on a following startOfFrame if the helpmenu
    // object is found. If not, the note is dropped and cannot open help later.
    if (m.kind == SYM_HelpButton && sBox.helpAvailable) {
      sBox.pendingKey = SYM_HelpButton;
    } else if (m.kind == SYM_startOfFrame && sBox.pendingKey == SYM_HelpButton) {
      FlashObjectRef ref;
      if (Flash_FindObjectById(&ref, SYM_helpmenu)) {
        DMV_ShowDialog(m.menu, SYM_dialog_help, nullptr);
      } else {
        sBox.pendingKey = 0;
      }
      return nullptr;
    }
    return Tail(m);
  }
  switch (m.kind) {
    case SYM_AButton:
    case SYM_SButton:
    case SYM_actionButton:
    case SYM_advanceButton:
    case SYM_HelpButton:
      // Either accepted key is stored as actionButton, the one accept key TakePendingKey knows.
      // The reply is the same for a pad that does not own the box, so its presses are swallowed
      // too.
      if (OwnerActs() && (m.kind == sBox.acceptKey || m.kind == sBox.previousKey)) sBox.pendingKey = SYM_actionButton;
      return Screen_ReplyInt(-1);
    case SYM_BackButton:
    case SYM_downButton:
    case SYM_upButton:
      if (OwnerActs()) sBox.pendingKey = m.kind;
      return Screen_ReplyInt(-1);
    case SYM_rightThumb:
    case SYM_blackButton:
    case SYM_whiteButton:
    case SYM_YButton:
    case SYM_XButton:
    case SYM_rightButton:
    case SYM_leftButton:
    case SYM_rightTrigger:
    case SYM_leftTrigger:
    case SYM_menuUp: return Screen_ReplyInt(-1);
    case SYM_startOfScreen: FilmLoop_ResetAll(0); break;
    case SYM_startOfFrame: StartOfFrame(); break;
    default: break;
  }
  return Tail(m);
}
