// The terms of use, the network configurations, the sign-in rows, the
// account form and the downloadable files: the tables of the online menus
// that show fixed rows or a list from one source.
#include <cstdio>
#include <cstring>

#include "frontend/frontend.h"
#include "online/http/account.h"
#include "online/http/download.h"
#include "online/menus/online_menu_state.h"
#include "online/netstart.h"
#include "online/screens/online_screens_local.h"
#include "online/session.h"
#include "screens/listview.h"

namespace {

// Fills the tables behind several online menus, from the terms of use to the downloadable files. A
// screen's Reset sets the row range and opens the list; BuildText then updates the window and
// appends one tab-separated line for each row from first_row to last_row, as long as the requested
// field is the rows. A line that OnlineScreens_AppendLine refuses ends the build and keeps the
// lines before it. The getters at the end turn empty text into null, and the sign-in and account
// tables use that null to choose between a filled row and a bare label.
constexpr i32 kEulaRows = 10;
constexpr i32 kConfigRows = 8;
constexpr i32 kBoardRows = 12;
// A configuration name this long or longer is shown cut to kConfigCut
// characters and "...".
constexpr size_t kConfigNameLong = 12;
// Nine characters and three dots make twelve, so a cut name is never longer than the shortest name
// that gets cut.
constexpr size_t kConfigCut = 9;

// A table row of two cells: label and value.
struct FormRow {
  const char* set;
  const char* unset;
};

}  // namespace

// ---- Terms of use ----

void PS2EulaScreen::RefreshCount() { row_count = ONLINE_TERMS_LINES; }

void PS2EulaScreen::Reset(u16 kind) {
  SetRows(0, kEulaRows - 1, 0, ONLINE_TERMS_LINES, ONLINE_TERMS_LINES);
  OpenList(kind);
}

// The count and the window are updated before the field is tested, so a request for another field
// still moves the window although it adds no text.
void PS2EulaScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout)) return;
  RefreshCount();
  SetWindow(kEulaRows);
  if (field != ONLINE_FIELD_ROWS) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    // A row outside the table becomes a blank line, which keeps the index within gOnlineTerms.
    const char* line = r >= 0 && r < ONLINE_TERMS_LINES ? gOnlineTerms[r] : "";
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// ---- Network configurations ----

void PS2OnlineConfigScreen::RefreshCount() {
  row_count = Online_GetConfigCount();
  if (row_count < 0) row_count = 0;
}

void PS2OnlineConfigScreen::Reset(u16 kind) {
  SetRows(0, 0, 0, 0, 8);
  // The count is read only once the scan has finished. Until then BuildText adds nothing, and it
  // refreshes the count itself on its first call after the scan.
  if (!Online_IsConfigScanBusy()) RefreshCount();
  // last_row is inclusive: three configurations give 2, and an empty list gives 0 rather than -1.
  last_row = row_count > 0 ? row_count - 1 : 0;
  ListView_SetScrollRow(0, 0);
  ListView_SetCursorRow(0, 0);
  ListView_Open(0, kind, 1);
}

void PS2OnlineConfigScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout) || !DMV_IsNoDialogOpen()) return;
  if (Online_IsConfigScanBusy()) return;
  RefreshCount();
  // With no configurations even the header is left out, because this test comes before the field
  // is looked at.
  if (row_count < 1) return;
  SetWindow(kConfigRows);
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, "#\tName\tHardware", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    char name[128], hardware[128], line[300];
    OnlineScreens_CleanText(name, sizeof name, NetGetConfigName(r));
    OnlineScreens_CleanText(hardware, sizeof hardware, NetGetConfigHardware(r));
    // The length is measured after cleaning, on the text that will be shown. The four bytes copied
    // are the three dots and the terminator, so "Living Room Net" (15 characters) becomes "Living
    // Ro...".
    if (std::strlen(name) >= kConfigNameLong) std::memcpy(name + kConfigCut, "...", 4);
    // Rows count from 0 for the configuration calls but are numbered from 1 on screen.
    std::snprintf(line, sizeof line, "%d\t%s\t%s", r + 1, name, hardware);
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// ---- Sign-in ----

void PS2OnlineSignInScreen::Reset(u16 kind) {
  SetRows(0, 1, 0, 2, 2);
  OpenList(kind);
}

void PS2OnlineSignInScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout)) return;
  SetWindow(2);
  if (field != ONLINE_FIELD_ROWS) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    char line[96], name[ONLINE_MENU_NAME_BYTES];
    if (r == 0) {
      const char* signIn = Online_GetSignInName();
      OnlineScreens_CleanText(name, sizeof name, signIn);
      // The getter's pointer decides the format, since it is null for an empty name. A set name is
      // padded to 15 characters: "Bob" is followed by 12 blanks.
      if (signIn)
        std::snprintf(line, sizeof line, "User Name:\t%-15s", name);
      else
        std::snprintf(line, sizeof line, "User Name:\t");
    } else {
      // The seven stars are fixed, so the row shows that a password is set but not its length.
      std::snprintf(line, sizeof line, "%s", Online_GetSignInPassword() ? "Password:\t*******" : "Password:\t");
    }
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// ---- Account form ----

void PS2OnlineAccountCreationScreen::Reset(u16 kind) {
  SetRows(0, 9, 0, 10, 10);
  OpenList(kind);
}

// Each row is made in two steps: the first switch fetches the text and its size limit, the second
// formats the line. Rows 1, 2, 6 and 7 have no case in the first switch, because they show stars
// or numbers and never print the fetched text. The row numbers in both switches must stay in step.
void PS2OnlineAccountCreationScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout)) return;
  SetWindow(10);
  if (field != ONLINE_FIELD_ROWS) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    char line[160], text[96];
    const char* value = nullptr;
    size_t size = sizeof text;  // the field's bytes, read no further
    switch (r) {
      case 0: value = AccountForm_GetUserName(), size = sizeof(AccountForm::user_name); break;
      case 3: value = AccountForm_GetFirstName(), size = sizeof(AccountForm::first_name); break;
      case 4: value = AccountForm_GetLastName(), size = sizeof(AccountForm::last_name); break;
      case 5: value = AccountForm_GetBirthMonthName(); break;
      case 8: value = AccountForm_GetEmail(), size = sizeof(AccountForm::email); break;
      case 9: value = AccountForm_GetZipCode(), size = sizeof(AccountForm::zip_code); break;
      default: break;
    }
    // The limit is the smaller of the form field and the local buffer, so a long field cannot
    // overrun text and a short one is not read past its end.
    OnlineScreens_CleanText(text, size < sizeof text ? size : sizeof text, value);
    const i32 day = AccountForm_GetBirthDay(), year = AccountForm_GetBirthYear();
    switch (r) {
      // Without a value the format has no conversion, and the extra argument is then ignored, as
      // printf allows. The name rows below rely on the same rule.
      case 0: std::snprintf(line, sizeof line, value ? "User Name:\t%-15s" : "User Name:\t", text); break;
      case 1: std::snprintf(line, sizeof line, "%s", AccountForm_GetPassword() ? "Password:\t*******" : "Password:\t"); break;
      case 2:
        std::snprintf(line, sizeof line, "%s", AccountForm_GetPasswordAgain() ? "Reenter PW:\t*******" : "Reenter PW:\t");
        break;
      case 3: std::snprintf(line, sizeof line, value ? "First Name:\t%-25s" : "First Name:\t", text); break;
      case 4: std::snprintf(line, sizeof line, value ? "Last Name:\t%-25s" : "Last Name:\t", text); break;
      // An unset month shows as January, an unset day as 1st and a year before ACCOUNT_FIRST_YEAR
      // as 1975. These defaults exist only in the text; nothing is written back to the form.
      case 5: std::snprintf(line, sizeof line, "Birth Month:\t%s", value ? text : "January"); break;
      case 6:
        // Day 22 reads "22nd". Zero and negative days take the fixed text and never reach
        // AccountForm_DaySuffix.
        if (day > 0)
          std::snprintf(line, sizeof line, "Birth Day:\t%d%s", day, AccountForm_DaySuffix(day));
        else
          std::snprintf(line, sizeof line, "Birth Day:\t1st");
        break;
      case 7: std::snprintf(line, sizeof line, "Birth Year:\t%d", year >= ACCOUNT_FIRST_YEAR ? year : 1975); break;
      case 8: std::snprintf(line, sizeof line, "Email:\t%s", text); break;
      default: std::snprintf(line, sizeof line, "Zip Code:\t%s", text); break;
    }
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// The exceptions are listed by full number, not by last digit, so 11, 12 and 13 fall through to
// "th" while 21, 22 and 23 do not.
const char* AccountForm_DaySuffix(i32 day) {
  switch (day) {
    case 1:
    case 21:
    case 31: return "st";
    case 2:
    case 22: return "nd";
    case 3:
    case 23: return "rd";
    default: return "th";
  }
}

// ---- Downloadable files ----

void DownloadedContentScreen::RefreshCount() {
  row_count = Download_GetListingCount();
  if (row_count < 0) row_count = 0;
}

// The sizes are zeroed here, so SetEntrySize has to be called after Reset; sizes stored earlier
// are lost.
void DownloadedContentScreen::Reset(u16 kind) {
  SetRows(0, 11, 0, 0, 100);
  OpenList(kind);
  std::memset(sizes_kb, 0, sizeof sizes_kb);
}

void DownloadedContentScreen::SetEntrySize(i32 index, u32 bytes) {
  // Whole kilobytes, rounded down: 1536 bytes give 1 and 1023 give 0. An index outside the table
  // is ignored.
  if (index >= 0 && index < ONLINE_DOWNLOAD_ENTRIES) sizes_kb[index] = static_cast<i32>(bytes / 1024);
}

void DownloadedContentScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout) || !DMV_IsNoDialogOpen()) return;
  RefreshCount();
  // This test comes before the field test, so the notice is the answer to whichever field is
  // requested.
  if (row_count < 1) {
    last_row = 0;
    OnlineScreens_AppendLine(out, capacity, "No content available for download at this time.", layout);
    return;
  }
  SetWindow(kBoardRows);
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, "NAME\tSIZE", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    char name[128], line[160];
    OnlineScreens_CleanText(name, sizeof name, Download_GetListingName(r));
    // The listing's count is not capped at ONLINE_DOWNLOAD_ENTRIES here, so rows past the size
    // table show 0 instead of reading beyond it.
    std::snprintf(line, sizeof line, "%s\t%d", name, r >= 0 && r < ONLINE_DOWNLOAD_ENTRIES ? sizes_kb[r] : 0);
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// ---- The signed-in user and the account form's getters ----

const char* Online_NonEmpty(const char* text) { return text && text[0] ? text : nullptr; }

namespace {
// Counterpart of Online_NonEmpty for text the caller may write to. It hands back the same pointer,
// not a copy.
char* NonEmpty(char* text) { return text && text[0] ? text : nullptr; }
}  // namespace

char* Online_GetSignInName() { return NonEmpty(OnlineMenu_GetState()->signin_name); }
char* Online_GetSignInPassword() { return NonEmpty(OnlineMenu_GetState()->signin_password); }

char* AccountForm_GetUserName() { return NonEmpty(Account_GetUserName()); }
// Trims the account's name in place, so later reads of the form see the shortened name too. "Bob"
// with two trailing blanks becomes "Bob"; a name of blanks alone becomes an empty string, not null
// as AccountForm_GetUserName would give.
char* AccountForm_GetUserNameTrimmed() {
  char* name = Account_GetUserName();
  if (!name) return nullptr;
  // The search is bounded by the field size because a completely filled field may have no
  // terminator. In that case its last character is given up for the zero.
  size_t n = strnlen(name, sizeof(AccountForm::user_name));
  if (n == sizeof(AccountForm::user_name)) --n;  // the field always ends within its bytes
  name[n] = 0;
  while (n > 0 && name[n - 1] == ' ') name[--n] = 0;
  return name;
}
char* AccountForm_GetPassword() { return NonEmpty(Account_GetPassword()); }
char* AccountForm_GetPasswordAgain() { return NonEmpty(Account_GetPasswordAgain()); }
char* AccountForm_GetFirstName() { return NonEmpty(Account_GetFirstName()); }
char* AccountForm_GetLastName() { return NonEmpty(Account_GetLastName()); }
const char* AccountForm_GetBirthMonthName() { return Online_NonEmpty(Account_GetMonthName()); }
i32 AccountForm_GetBirthDay() { return Account_GetDay(); }
i32 AccountForm_GetBirthYear() { return Account_GetYear(); }
char* AccountForm_GetEmail() { return NonEmpty(Account_GetEmail()); }
char* AccountForm_GetZipCode() { return NonEmpty(Account_GetZipCode()); }

bool AccountForm_IsValidEmail(const char* text) {
  if (!text) return false;
  const size_t n = std::strlen(text);
  // The length is tested first, so n - 4 cannot wrap below zero.
  if (n < 7 || text[n - 4] != '.') return false;
  // The search starts at the second character, so an '@' in first place does not count.
  const char* at = std::strchr(text + 1, '@');
  if (!at) return false;
  const size_t p = static_cast<size_t>(at - text);
  // The dot is at n - 4, so this bound leaves at least one character between it and the '@'.
  // "ab@.com" fails, with p = 2 and n - 5 = 2.
  return p > 0 && p < n - 5;
}
