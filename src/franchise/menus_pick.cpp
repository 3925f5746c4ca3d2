// The club and job pick pages of the franchise (Franchise_PickTeam_Menu),
// the job market (Franchise_FindJob_Menu) and the purchase of a club
// (gm_BuyA_Team_Menu): the highlighted club's figures, its owner, the
// general manager's name and savings, the club's ratings and meters, and
// the prompts that take the club. The season's pages answer the option
// rows, the triggers and the team meters after this.
#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/career_menus_local.h"
#include "franchise/franchise_records.h"
#include "franchise/owner.h"
#include "franchise/payroll.h"
#include "franchise/prompts.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "screens/profile.h"
#include "season/info_pages.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 kTeams = 30;
constexpr i32 kBudgetPointsField = 14, kCashField = 17;

i32 Word(const u8* r, u32 at) { return static_cast<i32>(ReadLE32(r + at)); }
// Copies the bits instead of casting the pointer, which avoids alignment and aliasing trouble when
// a float sits inside a byte record.
f32 Float(const u8* r, u32 at) {
  const u32 bits = ReadLE32(r + at);
  f32 v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The highlighted club: the season's first user slot's team.
i32 HighlightedClub() {
  const u8* r = Season_GetRecord();
  if (!r) return -1;
  const i32 team = Word(r + SEASON_USER_SLOTS, USER_SLOT_TEAM);
  // Any team number outside 0-29 becomes -1, so callers need to test only for a negative club.
  return team >= 0 && team < kTeams ? team : -1;
}

// Can be null, for which reason the callers test the result before reading a field.
u8* HighlightedOwner() { return Owner_GetRecord(HighlightedClub()); }

void* Text(const char* text) { return Screen_ReplyText(text); }

// Builds four lines for one field: wins and losses, budget points, payroll and cash. All three
// records must exist, even though each branch reads only some of them.
void* ClubFigures(i32 club) {
  const u8* team = TeamDB_GetTeam(club);
  const u8* career = GMCareer_GetRecord();
  const u8* season = Season_GetRecord();
  if (!team || !career || !season) return nullptr;
  char text[96];
  const i32 points = TeamDB_GetField(team, kBudgetPointsField);
  const i32 cash = TeamDB_GetField(team, kCashField);
  // The counts are stored as signed 16-bit values and must be widened through i16 to keep their
  // sign.
  const i32 wins = static_cast<i16>(ReadLE16(team + TR_WINS));
  const i32 losses = static_cast<i16>(ReadLE16(team + TR_LOSSES));
  // Past the date mark the wins come from the career record's table, one 4-byte entry per club, so
  // club 3 is read 12 bytes in. Losses are derived: with 162 games and 95 stored wins the line
  // reads "95-67".
  if (Franchise_HasReachedDateMark()) {
    const i32 stored = Word(career, GMC_SEASON_WINS + 4 * static_cast<u32>(club));
    std::snprintf(text, sizeof text, "%d-%d\n%d\n%d\n%d", stored, GMCareer_GetGamesPerSeason() - stored, points,
                  Payroll_GetTeamPayroll(club, 0), cash);
  } else if (Season_Settings(season)->fantasyDraft != 0 && Season_GetNewSeasonFlag()) {
    // In a new season with a fantasy draft the payroll line prints "n/a" in place of a number,
    // which keeps the cash on the fourth line.
    std::snprintf(text, sizeof text, "%d-%d\n%d\nn/a\n%d", wins, losses, points, cash);
  } else {
    std::snprintf(text, sizeof text, "%d-%d\n%d\n%d\n%d", wins, losses, points, Payroll_GetTeamPayroll(club, 0), cash);
  }
  return Text(text);
}

// "%d of %d": the club's place among the listed owners, and their number.
void* PlaceAmongListed(i32 club, const char* noun) {
  // Only listed owners are counted. With clubs 2, 5 and 9 listed, club 5 gives "2 of 3". A club
  // that is not listed keeps place 0.
  i32 place = 0, count = 0;
  for (i32 t = 0; t < kTeams; ++t) {
    const u8* owner = Owner_GetRecord(t);
    if (!owner || Word(owner, OWNER_LISTED) == 0) continue;
    ++count;
    if (t == club) place = count;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%d of %d %s", place, count, noun);
  return Text(text);
}

void* Points(i32 value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d BP", value);
  return Text(text);
}

constexpr i32 kTopFields[] = {19, 20, 21};                       // overall, hitting, pitching
constexpr i32 kBottomFields[] = {19, 21, 20, 29, 26, 25, 27, 28};  // ... minors, average, power, speed, defense

// Appends the fields in the order of the table passed in, one per line with no newline after the
// last. The order must therefore match the labels on the page.
void* Ratings(i32 club, const i32* fields, i32 count) {
  const u8* team = TeamDB_GetTeam(club);
  if (!team) return nullptr;
  char text[256] = {};
  for (i32 k = 0; k < count; ++k) {
    // The limit is the space left minus one, because strncat writes its terminator beyond the
    // count it is given.
    if (k) std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
    Info_AppendTeamFieldText(text, sizeof text, team, fields[k]);
  }
  return Text(text);
}

// Ties a meter's film loop to the team rating it shows; the field numbers are the same ones the
// text columns use.
struct MeterField {
  u16 loop;
  i32 field;
};
constexpr MeterField kMeters[] = {
    {SYM_Home_Overall_Meter, 19}, {SYM_Home_Pitching_Meter, 21}, {SYM_Home_Hitting_Meter, 20},
    {SYM_Home_Minors_Meter, 29},  {SYM_Home_Average_Meter, 26},  {SYM_Home_Power_Meter, 25},
    {SYM_Home_Speed_Meter, 27},   {SYM_Home_Defense_Meter, 28},
};

// Sets the clip in the reply to the rating's frame and returns that clip. Null means that the loop
// is not one of these meters, that no clip was supplied, or that no club is highlighted.
void* Meter(const ScreenMessage& m, i32 club) {
  if (!m.reply || club < 0) return nullptr;
  for (const MeterField& meter : kMeters) {
    if (meter.loop != m.object) continue;
    i32 frame = Rating_GetTeamRating(meter.field, club, 0);
    // Ratings are used directly as frame numbers, held to 1-100: a rating of 0 shows frame 1, and
    // 104 shows frame 100.
    frame = frame < 1 ? 1 : frame > 100 ? 100 : frame;
    auto* object = static_cast<FlashObjectRef*>(m.reply);
    Flash_ClipGotoFrame(object, frame);
    return object;
  }
  return nullptr;
}

// Answers the text fields of all three pages. The club passed in and the owner looked up here come
// from the same user slot, so they describe the same club. A null result leaves the field to
// whatever handles the message next.
void* StringField(const ScreenMessage& m, i32 club) {
  const u8* career = GMCareer_GetRecord();
  const u8* owner = HighlightedOwner();
  char text[96];
  switch (m.object) {
    case SYM_StatsADisp_Field: return ClubFigures(club);
    case SYM_StatsBDisp_Field:
      if (!owner) return nullptr;
      std::snprintf(text, sizeof text, "%.24s", reinterpret_cast<const char*>(owner + OWNER_NAME));
      return Text(text);
    case SYM_StatsCDisp_Field: return owner ? Text(Owner_GetPersonalityName(owner[OWNER_PERSONALITY])) : nullptr;
    case SYM_StatsDDisp_Field: return owner ? Text(Owner_GetFocusName(owner)) : nullptr;
    case SYM_TeamCount_Field: return PlaceAmongListed(club, "teams");
    case SYM_JobCount_Field: return PlaceAmongListed(club, "jobs");
    case SYM_BuyPrice_Field: return owner ? Points(Word(owner, OWNER_PRICE)) : nullptr;
    case SYM_GMName_Field:
      if (!career) return nullptr;
      std::snprintf(text, sizeof text, "%.16s %.16s", reinterpret_cast<const char*>(career + GMC_GM_FIRST_NAME),
                    reinterpret_cast<const char*>(career + GMC_GM_LAST_NAME));
      return Text(text);
    // Savings are kept as a float and cut toward zero for display: 1250.9 prints as "1250 BP".
    case SYM_GMSavings_Field: return career ? Points(static_cast<i32>(Float(career, GMC_GM_SAVINGS))) : nullptr;
    case SYM_UserName_Field: {
      // The profile is asked for only when a season record exists. Otherwise the field gets a
      // space, so it is answered rather than left alone.
      const u8* user = Season_GetRecord() ? Profile_GetSelectedUser() : nullptr;
      if (!user) return Text(" ");
      std::snprintf(text, sizeof text, "%s", UserRec_GetName(user));
      return Text(text);
    }
    case SYM_StatsTopA_Field: return Ratings(club, kTopFields, 3);
    case SYM_StatsBotmA_Field: return Ratings(club, kBottomFields, 8);
    case SYM_TeamBSelected_Field: {
      const u8* team = TeamDB_GetTeam(club);
      if (!team) return nullptr;
      std::snprintf(text, sizeof text, "%.16s", reinterpret_cast<const char*>(team + TR_NAME));
      return Text(text);
    }
    default: return nullptr;
  }
}

// A missing career or owner counts as too little money, which blocks the purchase prompt. Savings
// equal to the price are enough: 500 against 500 returns false.
bool SavingsBelowPrice() {
  const u8* career = GMCareer_GetRecord();
  const u8* owner = HighlightedOwner();
  if (!career || !owner) return true;
  return Float(career, GMC_GM_SAVINGS) < static_cast<f32>(Word(owner, OWNER_PRICE));
}

}  // namespace

// One handler serves three menus and tells them apart by m.menu. The highlighted club is read
// again for every message, so the figures follow the selection.
void* CareerMenus_PickPage(const ScreenMessage& m) {
  const i32 club = HighlightedClub();
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The welcome appears only in the franchise's first year and while the new-season flag is
      // set. A general manager who comes back to the job market in a later year does not see it.
      if (m.menu == SYM_Franchise_FindJob_Menu && Franchise_GetYear() == FRANCHISE_FIRST_YEAR &&
          Season_GetNewSeasonFlag()) {
        Screen_ResetMenuStack();
        CareerMenus_Say(Prompt_WelcomeJobMarket);
      }
      return nullptr;
    case SYM_advanceButton:
      // The team pick is finished at once, while a job or a purchase first goes through a prompt.
      // The last two branches serve the purchase page, where the savings are compared with the
      // price before the question is asked.
      if (m.menu == SYM_Franchise_PickTeam_Menu) {
        GMCareer_FinishTeamPick();
      } else if (m.menu == SYM_Franchise_FindJob_Menu) {
        CareerMenus_Ask(Prompt_OwnerOffer);
      } else if (SavingsBelowPrice()) {
        CareerMenus_Say(Prompt_NotEnoughBP);
      } else {
        CareerMenus_Ask(Prompt_BuyTeam);
      }
      return CareerMenus_Consume();
    case SYM_BackButton:
      if (m.menu == SYM_gm_BuyA_Team_Menu) {
        CareerMenus_Ask(Prompt_DontBuyTeam);
        return CareerMenus_Consume();
      }
      if (m.menu == SYM_Franchise_FindJob_Menu) {
        CareerMenus_Ask(Prompt_LoseChanges);
        return CareerMenus_Consume();
      }
      // On the team pick page Back is not consumed, so its default handling still applies.
      return nullptr;
    case SYM_stringDataRequest: return StringField(m, club);
    case SYM_filmLoopInfoRequest: return Meter(m, club);
    // The club's number is itself the logo's value; without a valid club the request is left
    // unanswered.
    case SYM_intDataRequest: return m.object == SYM_HomeTeamLogo && club >= 0 ? Screen_ReplyInt(club) : nullptr;
    default: return nullptr;
  }
}
