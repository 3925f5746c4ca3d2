// The dialog box's layout: one pass over the open record for the current
// page lays its lines out into the shared reply buffer and places the
// icons; the drawing draws both at the box's background.
#include <algorithm>
#include <cstring>

#include "frontend/dialog.h"
#include "frontend/text.h"
#include "platform/sys.h"

namespace {

// Turns a dialog record into wrapped text and placed icons, and draws both. Dialog_Draw reads the
// box position and runs Dialog_LayoutPass, which walks the record's command bytes: StartItem
// decides whether an item shows and takes its line record, then Text and AppendLines wrap its
// string into the output. StartItem and Text may also take back the previous item's lines. Each
// pass rebuilds text and line records from nothing, but tallestPage, mostLines, leftmostChoiceX
// and warned last until Dialog_ClearLayout. All steps share sLayout, sItem and sPrevious, so one
// pass must end before another starts.
DialogLayout sLayout = {};
char sFill[DIALOG_CUSTOM_TEXT];
constexpr u32 kOutBytes = 2048;
constexpr i32 kScreenWidth = 640;
constexpr i32 kCentredWrap = 336;
constexpr i32 kWrapRight = 488;
constexpr i32 kIconRoom = 16;
constexpr i32 kRecordTop = 14;
constexpr i32 kMergedLR = 20;
constexpr i32 kMergedWC = 21;

enum : i32 { KIND_NONE = -1, KIND_HEADER = 0, KIND_BUTTON = 1, KIND_CHOICE = 2, KIND_PAGE = 3, KIND_FILL = 4 };

// What the pass knows of the item being laid out and of the last item
// whose text went out.
struct Item {
  i32 icon;
  i32 record;  // its line record, -1 none
};
struct Taken {
  // Cleared once the item is taken back, so the same lines cannot be removed twice.
  bool valid;
  u32 outStart;
  i32 lineCount;
  i32 record;
};
Item sItem;
Taken sPrevious;

void Warn() {
  if (sLayout.warned) return;
  sLayout.warned = 1;
  Sys_Warnf("dialog: a page has more than %u lines; the rest is not shown\n", DIALOG_LINE_RECORDS);
}

void Put(u8 c) {
  // One byte stays free for the terminator, so at most 2047 characters go out; further ones are
  // dropped silently.
  if (sLayout.outLength + 1 >= kOutBytes) return;
  sLayout.out[sLayout.outLength++] = static_cast<char>(c);
  sLayout.out[sLayout.outLength] = 0;
}

void Truncate(u32 length) {
  sLayout.outLength = std::min(length, sLayout.outLength);
  sLayout.out[sLayout.outLength] = 0;
}

void RemoveRecord(i32 index) {
  if (index < 0 || static_cast<u32>(index) >= sLayout.lineRecords) return;
  for (u32 i = static_cast<u32>(index); i + 1 < sLayout.lineRecords; ++i) sLayout.lines[i] = sLayout.lines[i + 1];
  --sLayout.lineRecords;
  // Records behind the removed one move down by one, so the current item's index must follow its
  // record.
  if (sItem.record > index) --sItem.record;
}

// The previous item's lines go; the current item takes their place.
void TakeBackPrevious() {
  if (!sPrevious.valid) return;
  Truncate(sPrevious.outStart);
  sLayout.lineCount = sPrevious.lineCount;
  sLayout.itemLineStart = sPrevious.lineCount;
  // From Text the current item already has a record, which inherits the old row here. From
  // StartItem it has none yet, and the TakeLine that follows uses the lowered lineCount instead.
  // The copy must come before RemoveRecord, which shifts the table.
  if (sItem.record >= 0 && sPrevious.record >= 0) {
    DialogLine& current = sLayout.lines[sItem.record];
    current.y = sLayout.lines[sPrevious.record].y;
    current.lineCount = sPrevious.lineCount;
  }
  RemoveRecord(sPrevious.record);
  sPrevious.valid = false;
}

void TakeLine(i32 hasIcon, i32 icon) {
  if (sLayout.lineRecords >= DIALOG_LINE_RECORDS) {
    Warn();
    // With no record left, the item's text is skipped too, so no text appears without its icon.
    sLayout.skip = 1;
    return;
  }
  DialogLine& line = sLayout.lines[sLayout.lineRecords];
  line.hasIcon = hasIcon;
  line.icon = static_cast<i16>(icon);
  line.x = sLayout.boxX;
  line.y = sLayout.boxY + DIALOG_LINE_PITCH * sLayout.lineCount + kRecordTop;
  line.textStart = sLayout.outLength;
  line.lineCount = sLayout.lineCount;
  sItem.record = static_cast<i32>(sLayout.lineRecords++);
}

void StartItem(u8 letter) {
  const DialogBox* box = Dialog_GetBox();
  sLayout.kind = Dialog_ItemKind(letter);
  sItem = Item{Dialog_ItemIcon(letter), -1};
  sLayout.skip = 0;
  sLayout.itemLineStart = sLayout.lineCount;
  // Headers and fill items take no line record; their text goes out without an icon.
  switch (sLayout.kind) {
    case KIND_PAGE:
      // pageCounter steps in Text for skipped pages too, so it is the index of the page now being
      // read.
      if (sLayout.pageCounter == box->page) {
        TakeLine(1, sItem.icon);
      } else {
        sLayout.skip = 1;
      }
      break;
    case KIND_CHOICE: TakeLine(0, sItem.icon); break;
    case KIND_BUTTON:
      // Neighbouring buttons with the same icon share one place: blink 1 shows the later one by
      // taking back the earlier, any other value keeps the earlier and skips this one.
      if (sItem.icon != sLayout.icon) {
        TakeLine(1, sItem.icon);
      } else if (box->blink == 1) {
        TakeBackPrevious();
        TakeLine(1, sItem.icon);
      } else {
        sLayout.skip = 1;
      }
      break;
    default: break;
  }
}

i32 Clamp8(i32 v) { return std::clamp(v, -128, 127); }

// A two-byte code that moves the pen by step, or one that does nothing (a
// step of 0 would end the text).
void PutMove(i32 step) {
  Put(step ? 1 : 6);
  Put(step ? static_cast<u8>(static_cast<i8>(step)) : 1);
}

void AppendLines(const char* text) {
  const DialogBox* box = Dialog_GetBox();
  // An empty text adds at most a line feed and is not counted in lineCount.
  if (!*text) {
    if (sLayout.outLength) Put('\n');
    return;
  }
  const bool centred = sLayout.justify == SYM_JustifyCenter;
  i32 wrap = centred ? kCentredWrap : kWrapRight - sLayout.boxX;
  // An icon takes 16 units of the line, so a centred text beside one wraps at 320 instead of 336.
  if (sItem.record >= 0 && sLayout.lines[sItem.record].hasIcon && sItem.icon >= 0) wrap -= kIconRoom;
  const u8 colour = sLayout.kind == KIND_CHOICE && sLayout.choiceCounter == box->selected ? 9 : 1;
  const u8* p = reinterpret_cast<const u8*>(text);
  while (*p) {
    if (sLayout.lineCount >= static_cast<i32>(DIALOG_LINE_RECORDS)) {
      Warn();
      return;
    }
    // Noted before the line feed, so cutting back to it removes the whole line with its separator.
    const u32 lineStart = sLayout.outLength;
    if (lineStart) Put('\n');
    Put(3);
    Put(colour);
    // The line's width is known only after wrapping, so four bytes that do nothing are held here
    // and overwritten below when the text is centred.
    const u32 reserved = sLayout.outLength;
    PutMove(0);
    PutMove(0);
    const u32 charsStart = sLayout.outLength;
    i32 width = 0, widthAtSpace = 0;
    u32 outAtSpace = 0;
    const u8* afterSpace = nullptr;
    while (*p && *p != '\n') {
      const i32 advance = Screen_GetCharAdvance(*p);
      // A line takes at least one character even if that is wider than the wrap, or the outer loop
      // would never advance. Without a space to go back to, the word is split here.
      if (width + advance > wrap && sLayout.outLength > charsStart) {
        if (afterSpace) {
          Truncate(outAtSpace);
          p = afterSpace;
          width = widthAtSpace;
        }
        break;
      }
      if (*p == ' ') {
        outAtSpace = sLayout.outLength;
        afterSpace = p + 1;
        widthAtSpace = width;
      }
      Put(*p++);
      width += advance;
    }
    // One space or line feed after the break is skipped.
    if (*p == ' ' || *p == '\n') ++p;
    if (centred) {
      const i32 left = (kScreenWidth - width) / 2;
      if (sLayout.kind == KIND_CHOICE) sLayout.leftmostChoiceX = std::min(sLayout.leftmostChoiceX, left - 16);
      // The text box starts at boxX + 16, so the move is counted from there. One step is a signed
      // byte, hence two: with width 200 and boxX 40, left is 220 and the move 164, sent as 127 and
      // 37.
      const i32 move = left - 16 - sLayout.boxX;
      const i32 first = Clamp8(move), second = Clamp8(move - first);
      // Fails when the output was too full to take the reserved bytes; the line then stays
      // uncentred.
      if (reserved + 4 <= sLayout.outLength) {
        const u8 codes[4] = {static_cast<u8>(first ? 1 : 6), static_cast<u8>(first ? static_cast<i8>(first) : 1),
                             static_cast<u8>(second ? 1 : 6),
                             static_cast<u8>(second ? static_cast<i8>(second) : 1)};
        std::memcpy(sLayout.out + reserved, codes, 4);
      }
    }
    ++sLayout.lineCount;
    // The line just written would reach the lower limit, so it is taken out again and the rest of
    // the text is dropped.
    if (sLayout.boxY + DIALOG_LINE_PITCH * sLayout.lineCount >= TEXT_LAST_LINE_Y) {
      Truncate(lineStart);
      --sLayout.lineCount;
      return;
    }
  }
}

bool Pair(i32 a, i32 b, i32 x, i32 y) { return (a == x && b == y) || (a == y && b == x); }

void Text(const char* text) {
  const DialogBox* box = Dialog_GetBox();
  const char* t = text;
  if (sLayout.kind == KIND_FILL) {
    // Emptied first, so a callback that writes nothing leaves an empty string. That becomes a
    // single space, because an empty text would not count as a line.
    sFill[0] = 0;
    if (box->callback) box->callback(4, 0, sFill);
    sFill[sizeof sFill - 1] = 0;
    if (!sFill[0]) std::strcpy(sFill, " ");
    t = sFill;
  }
  // Two neighbouring items with equal text and paired icons become one line: icons 14 and 15 give
  // 20, icons 12 and 13 give 21.
  if (sLayout.previousText && std::strcmp(sLayout.previousText, t) == 0 && !sLayout.skip && sItem.record >= 0) {
    const i32 merged = Pair(sLayout.icon, sItem.icon, 14, 15) ? kMergedLR
                       : Pair(sLayout.icon, sItem.icon, 12, 13) ? kMergedWC
                                                                : -1;
    if (merged >= 0 && sPrevious.valid) {
      TakeBackPrevious();
      // Indexed only after the take-back, which may have lowered sItem.record.
      sLayout.lines[sItem.record].icon = static_cast<i16>(merged);
    }
  }
  sLayout.previousText = t;
  sLayout.icon = sItem.icon;
  if (sLayout.kind == KIND_CHOICE) sLayout.widestChoice = std::max(sLayout.widestChoice, Screen_MeasureText(t));
  if (!sLayout.skip) {
    // Holds the state before the lines go out, which is what TakeBackPrevious must return to.
    const Taken taken{true, sLayout.outLength, sLayout.lineCount, sItem.record};
    AppendLines(t);
    sPrevious = taken;
  }
  if (sLayout.kind == KIND_CHOICE) ++sLayout.choiceCounter;
  if (sLayout.kind == KIND_PAGE) {
    if (sLayout.pageCounter == box->page) {
      const i32 lines = sLayout.lineCount - sLayout.itemLineStart;
      sLayout.linesOfPage = lines;
      // Shorter pages are filled with blank lines up to the tallest page shown so far, so what
      // follows keeps its place: 3 lines against a tallest of 5 add two. n steps even when
      // AppendLines drops a line, so the loop ends.
      if (lines < sLayout.tallestPage) {
        for (i32 n = lines; n < sLayout.tallestPage && sLayout.lineCount < static_cast<i32>(DIALOG_LINE_RECORDS); ++n)
          AppendLines(" ");
      } else {
        sLayout.tallestPage = lines;
      }
    }
    ++sLayout.pageCounter;
  }
  sLayout.skip = 0;
}

// Put checks only against kOutBytes, so the shared buffer must hold at least that many bytes.
char* Output() {
  static char sOwn[kOutBytes];
  u8* shared = Screen_GetReplyBuffer(nullptr);
  return shared ? reinterpret_cast<char*>(shared) : sOwn;
}

}  // namespace

DialogLayout* Dialog_GetLayout() { return &sLayout; }

i32 Dialog_ItemKind(u8 letter) {
  switch (letter) {
    case 'H': return KIND_HEADER;
    case 'Z': return KIND_CHOICE;
    case 'I':
    case 'J':
    case 'T': return KIND_PAGE;
    case 'F': return KIND_FILL;
    // Every letter not listed counts as a button, even one without an icon.
    default: return KIND_BUTTON;
  }
}

i32 Dialog_ItemIcon(u8 letter) {
  static constexpr i8 kIcons[26] = {
      10, 11, 13, 7,  -1, 0,  -1, 0,  19, 19, -1, 14, -1,  // A-M
      3,  -1, 6,  20, 15, 17, 18, 85, 21, 12, 8,  9,  2,   // N-Z
  };
  // The letter's distance from 'A' is the index: 'L' is 11 and gives icon 14. Anything outside A-Z
  // gives -1, no icon.
  return letter >= 'A' && letter <= 'Z' ? kIcons[letter - 'A'] : -1;
}

void Dialog_ClearLayout() {
  sLayout = DialogLayout{};
  // Larger than any centred position (at most 304), so the first centred choice replaces it.
  sLayout.leftmostChoiceX = 999;
}

void Dialog_LayoutPass() {
  const DialogBox* box = Dialog_GetBox();
  // Per pass.
  sLayout.kind = KIND_NONE;
  sLayout.font = SYM_AGMdCn18;
  sLayout.justify = SYM_JustifyLeft;
  sLayout.choiceCounter = sLayout.pageCounter = 0;
  sLayout.icon = -1;
  sLayout.skip = 0;
  sLayout.lineCount = sLayout.itemLineStart = 0;
  sLayout.previousText = nullptr;
  sLayout.widestChoice = 0;
  sLayout.lineRecords = 0;
  sLayout.out = Output();
  sLayout.outLength = 0;
  // Ended at once, so a pass that returns early still leaves a valid empty text to draw.
  sLayout.out[0] = 0;
  sItem = Item{-1, -1};
  sPrevious = Taken{};
  Text_Reset();
  Screen_SelectFont(SYM_AGMdCn18);
  const DialogFile* file = Dialog_GetFile();
  if (!box->record || !file) return;
  // The file was checked when it was bound: every command, operand and
  // text lies inside it.
  const u8* p = box->record + 4;
  for (;;) {
    const u8 command = *p++;
    if (command == DIALOG_CMD_END) break;
    switch (command) {
      case DIALOG_CMD_ITEM: StartItem(*p++); break;
      case DIALOG_CMD_FONT:
        sLayout.font = DialogFile_NameSymbol(file, *p++);
        // Selected during the pass because AppendLines measures characters in the current font.
        Screen_SelectFont(sLayout.font);
        break;
      case DIALOG_CMD_JUSTIFY: sLayout.justify = DialogFile_NameSymbol(file, *p++); break;
      case DIALOG_CMD_TEXT: {
        const char* text = reinterpret_cast<const char*>(p);
        p += std::strlen(text) + 1;
        Text(text);
        break;
      }
      // An unknown command has no known length, so the walk cannot go on. Lines laid out so far
      // stay, but the totals below keep their earlier values.
      default: return;
    }
  }
  sLayout.mostLines = std::max(sLayout.mostLines, sLayout.lineCount);
  sLayout.choiceCount = sLayout.choiceCounter;
  sLayout.pageCount = sLayout.pageCounter;
}

void Dialog_Draw(FlashRtcObject* object) {
  const DialogBox* box = Dialog_GetBox();
  if (!object || box->state == DIALOG_CLOSING) return;
  // Must come before the pass, since wrapping, centring and icon positions are all computed from
  // boxX and boxY.
  Flash_GetObjectPosition(object, &sLayout.boxX, &sLayout.boxY);
  Dialog_LayoutPass();
  for (u32 i = 0; i < sLayout.lineRecords; ++i) {
    const DialogLine& line = sLayout.lines[i];
    if (!line.hasIcon || line.icon < 0) continue;
    object->image = line.icon;
    Flash_SetObjectPositionF(object, static_cast<f32>(line.x), static_cast<f32>(line.y));
    Screen_DrawObjectImage(object);
  }
  Text_Reset();
  Screen_SelectFont(SYM_AGMdCn18);
  i32 lineHeight = 0;
  Screen_GetFontMetrics(nullptr, &lineHeight, nullptr);
  // Makes up the difference between font height and pitch, so text rows keep step with the icon
  // rows placed by TakeLine.
  Text_SetLineSpacing(DIALOG_LINE_PITCH - lineHeight);
  Text_SetBox(sLayout.boxX + 16, sLayout.boxY, kScreenWidth, 480);
  Text_SetAlignment(SYM_JustifyLeft);
  Text_SetPendingText(sLayout.out);
  Text_Flush();
}
