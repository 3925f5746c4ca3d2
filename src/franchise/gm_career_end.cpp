// The end of a general manager's career: the high-score table of the ten
// best general managers (kept in the settings file), and the game-over,
// Hall of Fame and high-score pages.
#include "franchise/gm_career_end.h"

#include <cstring>

#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/gm_highscore.h"
#include "franchise/gmjob.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "frontend/shell_pictures.h"
#include "league/franchise_state.h"
#include "resource/resource.h"
#include "save/card.h"
#include "save/stickyram.h"
#include "screens/listview.h"

namespace {

// The default table: invented general managers, 250 down to 70.
constexpr const char* kDefaultNames[GM_HIGHSCORE_ENTRIES] = {
    "Walt Brannigan", "Edna Okafor",  "Lou Castellane", "Marty Fenwick", "Rosa Delgado",
    "Hank Pruitt",    "Gus Ambrose",  "Irene Maddox",   "Cy Vandermeer", "Otis Kettering"};

// The table: reset at start-up and by the settings' defaults; saved in the
// settings file.
u8 sTable[GM_HIGHSCORE_TABLE_SIZE];

u8* Entry(i32 e) { return sTable + static_cast<u32>(e) * GM_HIGHSCORE_ENTRY_SIZE; }

}  // namespace

void GMHighScore_Reset() {
  std::memset(sTable, 0, sizeof sTable);
  for (u32 e = 0; e < GM_HIGHSCORE_ENTRIES; ++e) {
    u8* entry = Entry(static_cast<i32>(e));
    std::memcpy(entry, kDefaultNames[e], std::strlen(kDefaultNames[e]));
    WriteLE32(entry + GM_HIGHSCORE_NAME_BYTES, 250u - 20u * e);
  }
}

u8* GMHighScore_GetTable() { return sTable; }

int GMHighScore_ValidateTable(const u8* table) {
  if (!table) return 0;
  for (u32 e = 0; e < GM_HIGHSCORE_ENTRIES; ++e) {
    const u8* entry = table + e * GM_HIGHSCORE_ENTRY_SIZE;
    if (!std::memchr(entry, 0, GM_HIGHSCORE_NAME_BYTES)) return 0;
    if (static_cast<i32>(ReadLE32(entry + GM_HIGHSCORE_NAME_BYTES)) < 0) return 0;
  }
  return 1;
}

const char* GMHighScore_GetName(i32 entry) {
  if (entry < 0 || entry >= static_cast<i32>(GM_HIGHSCORE_ENTRIES)) return "";
  return reinterpret_cast<const char*>(Entry(entry));
}

i32 GMHighScore_GetScore(i32 entry) {
  if (entry < 0 || entry >= static_cast<i32>(GM_HIGHSCORE_ENTRIES)) return 0;
  return static_cast<i32>(ReadLE32(Entry(entry) + GM_HIGHSCORE_NAME_BYTES));
}

int GMHighScore_Insert() {
  const u8* g = GMCareer_GetRecord();
  if (!g) return 0;
  const i32 score = static_cast<i32>(ReadLE32(g + GMC_GM_SCORE));
  i32 at = -1;
  for (i32 e = 0; e < static_cast<i32>(GM_HIGHSCORE_ENTRIES); ++e)
    if (GMHighScore_GetScore(e) < score) {
      at = e;
      break;
    }
  if (at < 0) return 0;
  std::memmove(Entry(at + 1), Entry(at), (GM_HIGHSCORE_ENTRIES - 1 - static_cast<u32>(at)) * GM_HIGHSCORE_ENTRY_SIZE);
  char first[17] = {}, last[17] = {};
  std::memcpy(first, g + GMC_GM_FIRST_NAME, 16);
  std::memcpy(last, g + GMC_GM_LAST_NAME, 16);
  u8* entry = Entry(at);
  std::memset(entry, 0, GM_HIGHSCORE_NAME_BYTES);
  Str_Format(reinterpret_cast<char*>(entry), GM_HIGHSCORE_NAME_BYTES, "%s %s", first, last);
  WriteLE32(entry + GM_HIGHSCORE_NAME_BYTES, static_cast<u32>(score));
  return 1;
}

// ---- The career-end pages ----

namespace {

constexpr i32 kFirstYear = 2004;
constexpr i32 kStoryWidth = 300;  // pixels the story wraps to
constexpr i32 kTextBytes = 1024;
constexpr i32 kDialogTextBytes = 256;
constexpr const char* kGameOverText =
    "After struggling through %d+ years as a general manager, you decide to call it quits.  You can only wonder "
    "what could have been.";
constexpr const char* kHallOfFameText =
    "After a successful %d+ year career as a general manager, you retire and take your place among baseball's "
    "all-time greats.";
constexpr const char* kHallOfFameLine = "%s %s, Career Record: %d-%d, %d World Series Won";
constexpr const char* kBuyTeamText =
    "You have accumulated enough funds to buy a major league baseball team.  Would you like to shop for one?";
constexpr u8 L = LIST_ALIGN_LEFT, R = LIST_ALIGN_RIGHT;
// The high scores: the name from the left, the score right-aligned.
constexpr ListLayout kScoreLayout = {2, -1, -1, 10, 0, {10, 330}, {L, R}};

i32 CareerWord(u32 at) {
  const u8* g = GMCareer_GetRecord();
  return g ? static_cast<i32>(ReadLE32(g + at)) : 0;
}

// A 16-byte name of the record (it may fill its bytes).
void Name16(u32 at, char out[17]) {
  std::memset(out, 0, 17);
  if (const u8* g = GMCareer_GetRecord()) std::memcpy(out, g + at, 16);
}

// The pictures' dictionary is still being read for the page showing.
bool sLoadingPictures = false;

// After the career's last page: the clubs for sale when the savings buy
// one, else the main menu.
void LeaveCareer() {
  if (GMCareer_CanBuyTeam()) DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, GMCareer_BuyTeamAnswer);
  else Screen_GotoMenu(nullptr, SYM_MainSel_Menu);
}

// The game-over and Hall of Fame pages' common steps.
void* CareerEndPage(const ScreenMessage& m, u16 floop, void (*draw)(FlashRtcObject*)) {
  switch (m.kind) {
    case SYM_firstOfScreen: {
      ListView_Open(0, m.menu, 0);
      if (u8* g = GMCareer_GetRecord()) WriteLE32(g + GMC_CAREER_OVER, 1);
      GMCareer_ListTeamsForSale();
      sLoadingPictures = !Resource_LoadCareerEndSet(Main_GetResources());
      return nullptr;
    }
    case SYM_startOfFrame:
      // One load a showing: a dictionary the disc does not give is not
      // asked for again every frame.
      if (sLoadingPictures) sLoadingPictures = !Resource_LoadCareerEndSet(Main_GetResources());
      return nullptr;
    case SYM_endOfScreen: Resource_UnloadCareerEndSet(Main_GetResources()); return nullptr;
    case SYM_stringDataRequest: {
      static char text[kTextBytes];
      GMCareer_FormatCareerEndText(m.menu, m.object, text, sizeof text);
      return text[0] ? Screen_ReplyText(text) : nullptr;
    }
    case SYM_spriteInfoRequest:
      if (m.object == floop) draw(static_cast<FlashRtcObject*>(m.reply));
      return nullptr;
    case SYM_advanceButton:
      if (GMHighScore_Insert()) Screen_GotoMenu(nullptr, SYM_GM_HighScore);
      else LeaveCareer();
      return Screen_ReplyInt(-1);
    case SYM_BackButton: return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}

}  // namespace

void GMCareer_FormatCareerEndText(u16 menu, u16 field, char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  char line[kTextBytes];
  const i32 years = Franchise_GetYear() - kFirstYear;
  if (field == SYM_StatsDisp_Field && (menu == SYM_GM_GameOver || menu == SYM_GM_HallofFame)) {
    Str_Format(line, sizeof line, menu == SYM_GM_GameOver ? kGameOverText : kHallOfFameText, years);
    StatTable_WrapText(out, capacity, line, kStoryWidth);
  } else if (field == SYM_StatsDisp2_Field && menu == SYM_GM_HallofFame) {
    char first[17], last[17];
    Name16(GMC_GM_FIRST_NAME, first);
    Name16(GMC_GM_LAST_NAME, last);
    Str_Format(out, static_cast<size_t>(capacity), kHallOfFameLine, first, last, CareerWord(GMC_JOB_WINS),
               CareerWord(GMC_JOB_LOSSES), CareerWord(GMC_GM_TITLES));
  } else if (field == SYM_HallofFame_Field && menu == SYM_GM_HallofFame) {
    Str_Format(out, static_cast<size_t>(capacity), "%s", GMCareer_GetLongestStintTeam());
  } else if (field == SYM_StatsDisp_Field && menu == SYM_GM_HighScore) {
    line[0] = 0;
    for (i32 e = 0; e < static_cast<i32>(GM_HIGHSCORE_ENTRIES); ++e) {
      const size_t at = std::strlen(line);
      Str_Format(line + at, sizeof line - at, "%s\t%d\n", GMHighScore_GetName(e), GMHighScore_GetScore(e));
    }
    StatTable_LayoutTabbedText(out, capacity, line, &kScoreLayout);
  }
}

void* GMOffice_GameOverPage(const ScreenMessage& m) {
  if (m.menu != SYM_GM_GameOver) return nullptr;
  return CareerEndPage(m, SYM_GameOver_floop, Shell_DrawGameOverPicture);
}

void* GMOffice_HallOfFamePage(const ScreenMessage& m) {
  if (m.menu != SYM_GM_HallofFame) return nullptr;
  return CareerEndPage(m, SYM_HallofFame_floop, Shell_DrawHallOfFamePicture);
}

void* GMOffice_HighScorePage(const ScreenMessage& m) {
  if (m.menu != SYM_GM_HighScore) return nullptr;
  const bool over = CareerWord(GMC_CAREER_OVER) != 0;
  switch (m.kind) {
    case SYM_stringDataRequest: {
      static char text[kTextBytes];
      GMCareer_FormatCareerEndText(m.menu, m.object, text, sizeof text);
      return text[0] ? Screen_ReplyText(text) : nullptr;
    }
    case SYM_startOfFrame:
      if (over && !DMV_IsDialogOpen() && SaveGame_IsAutosaveOn() && SaveGame_AutosaveOffered()) LeaveCareer();
      return nullptr;
    case SYM_advanceButton:
      if (!over) return nullptr;
      // Without room for the settings file nothing is asked, and the page
      // goes on at once rather than wait for an answer that never comes.
      if (!SaveGame_OfferAutosave()) LeaveCareer();
      return Screen_ReplyInt(-1);
    case SYM_BackButton: return over ? Screen_ReplyInt(-1) : nullptr;
    default: return nullptr;
  }
}

int GMCareer_BuyTeamAnswer(int event, int value, char* text) {
  if (event == 4 && text) Str_Format(text, kDialogTextBytes, "%s", kBuyTeamText);
  if (event == 3) Screen_GotoMenu(nullptr, value == 1 ? SYM_gm_BuyA_Team_Menu : SYM_MainSel_Menu);
  return 0;
}
