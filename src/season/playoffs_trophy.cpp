// The trophy screens of a won series: the champions' title, the winner's
// name and the four pages of series statistics scrolling through a text
// box, page after page.
#include <cstdio>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/playoffs_menus.h"
#include "season/season.h"

namespace {

constexpr i32 kBoxTop = 0, kBoxBottom = 215;
constexpr f32 kStartSpeed = 20.0f;
constexpr f32 kSpeedStep = 10.0f, kMaxSpeed = 150.0f;
constexpr i32 kFirstPage = 3;
constexpr i32 kInningsMinimum = 5;
constexpr i32 kPageBytes = 2048;
constexpr i32 kRoundRating = 5, kTitleRating = 15;
constexpr u8 kSeasonMode = 4;

// The trophy screen's page and text: set on its first frame, never saved.
i32 sPage = kFirstPage;
char sPageText[kPageBytes];

bool IsTrophyMenu(u16 menu) {
  return menu == SYM_Trophy_ScreenWS_Menu || menu == SYM_Trophy_ScreenALCS_Menu ||
         menu == SYM_Trophy_ScreenNLCS_Menu || menu == SYM_Trophy_ScreenDivision_Menu;
}

const PlayoffSeries* Series() { return Playoffs_GetCurrentSeries(); }
i32 WinnerSide() {
  const PlayoffSeries* s = Series();
  const i32 w = s ? s->word[PLAYOFF_SERIES_WORD_WINNER] : -1;
  return w == 0 || w == 1 ? w : -1;
}
i32 WinnerSeed() { return WinnerSide() < 0 ? -1 : PlayoffsSeries_Seed(Series(), WinnerSide()); }
i32 WinnerTeam() { return WinnerSide() < 0 ? -1 : Playoffs_GetSeriesTeam(Series(), WinnerSide()); }
i32 Depth() { return Series() ? Series()->word[PLAYOFF_SERIES_WORD_DEPTH] : 0; }

// The speed step of a trigger from the box's present speed.
f32 SteppedSpeed(bool faster) {
  const f32 speed = TextBox_GetSpeed();
  if (faster) return speed + kSpeedStep >= kMaxSpeed ? kMaxSpeed : speed + kSpeedStep;
  return speed - kSpeedStep > 0.0f ? speed - kSpeedStep : 0.0f;
}

// A franchise's credits for its user's won series; false when the winner
// is another club (the screen then sets nothing more up).
bool CreditFranchise() {
  if (!Franchise_IsActive()) return true;
  if (WinnerTeam() != Franchise_GetUserTeam()) return false;
  if (Depth() == 0) {
    if (u8* career = GMCareer_GetRecord()) career[GMC_CHAMPIONSHIPS] = static_cast<u8>(career[GMC_CHAMPIONSHIPS] + 1);
    GMCareer_AddManagerRating(kTitleRating);
  } else {
    GMCareer_AddManagerRating(kRoundRating);
  }
  return true;
}

void FirstOfScreen(u16 menu) {
  ListView_Open(0, menu, 0);
  TextBox_Init(kBoxTop, kBoxBottom, kStartSpeed);
  sPage = kFirstPage;
  sPageText[0] = 0;
  const PlayoffSeries* s = Series();
  SeriesStat_SetQualifiers(2 * (s ? s->word[PLAYOFF_SERIES_WORD_PLAYED] : 0), kInningsMinimum);
  Playoffs_ClearSeriesMvp();
  if (!CreditFranchise()) return;
  TextBox_SetSpeed(SteppedSpeed(true));
}

const char* StatsText(f32 dt) {
  // An empty box (the screen's first frame) takes its page at once rather
  // than after the pause that ends a page.
  const char* shown = TextBox_GetState()->text[0] ? TextBox_Draw(dt) : nullptr;
  if (shown) return shown;
  sPage = (sPage + 1) % SERIES_PAGE_COUNT;
  SeriesPage_Build(sPage, WinnerSeed(), sPageText, kPageBytes);
  TextBox_SetText(sPageText);
  shown = TextBox_Draw(0.0f);
  return shown ? shown : "";
}

const char* ChampionText() {
  static char text[64];
  const i32 depth = Depth();
  const u8 mode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  if (mode != kSeasonMode && mode != GAME_MODE_FRANCHISE) {
    return depth == 2 ? "Division Series Champions" : depth == 1 ? "League Champions" : "World Series Champions";
  }
  if (depth == 2)
    std::snprintf(text, sizeof text, "%d Division Series\nChampions", Franchise_GetYear());
  else if (depth == 1)
    std::snprintf(text, sizeof text, "%d %s\nChampions", Franchise_GetYear(),
                  Playoffs_TeamLeague(WinnerTeam()) == 'N' ? "NL" : "AL");
  else
    std::snprintf(text, sizeof text, "%d World Series\nChampions", Franchise_GetYear());
  return text;
}

}  // namespace

i32 Playoffs_GetTrophyPage() { return sPage; }

void* Playoffs_TrophyScreenHandler(const ScreenMessage& m) {
  if (!IsTrophyMenu(m.menu)) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen: FirstOfScreen(m.menu); return nullptr;
    case SYM_startOfFrame: TextBox_Scroll(m.frameTime); return nullptr;
    case SYM_stringDataRequest:
      if (m.object == SYM_StatsDisp_Field) return Screen_ReplyText(StatsText(m.frameTime));
      if (m.object == SYM_Champion_Field) return Screen_ReplyText(ChampionText());
      if (m.object == SYM_TeamName_Field) {
        static char name[32];
        InfoText_TeamName(name, sizeof name, WinnerTeam());
        return Screen_ReplyText(name);
      }
      return nullptr;
    case SYM_intDataRequest:
      // The winner's badge.
      return m.object == SYM_AwayTeamLogo ? Screen_ReplyInt(WinnerTeam()) : nullptr;
    case SYM_advanceButton:
    case SYM_BackButton: {
      const u8* record = Playoffs_GetRecord();
      const i32 after = record ? static_cast<i32>(ReadLE16(record + PLAYOFFS_AFTER_TROPHY)) : 0;
      Screen_GotoMenu(nullptr, after ? after : SYM_PreviousPage);
      return Screen_ReplyInt(-1);
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger: TextBox_SetSpeed(SteppedSpeed(m.kind == SYM_rightTrigger)); return nullptr;
    default: return nullptr;
  }
}
