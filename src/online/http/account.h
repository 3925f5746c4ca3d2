// The account form and its registration over HTTP: the form the account
// menu fills, the rules of its date fields, the form post to the
// registration server and the reading of its answer.
#pragma once

#include <string>

#include "platform/types.h"

// The account form: kept between visits until Account_ResetForm; never saved.
struct AccountForm {
  char user_name[16];
  char password[16];
  char password_again[16];
  char first_name[26];
  char last_name[28];  // the keyboard fills at most 26
  i32 birth_month;     // 0 January .. 11 December
  i32 birth_day;       // 1 .. the month's length
  i32 birth_year;      // 1905 .. 2004
  char email[80];
  char zip_code[21];
};

inline constexpr i32 ACCOUNT_FIRST_YEAR = 1905;
inline constexpr i32 ACCOUNT_LAST_YEAR = 2004;
// The answer's marks: success (exact letters), a name taken (any case).
inline constexpr const char* ACCOUNT_SUCCESS_MARK = "<SUCCESS>";
inline constexpr const char* ACCOUNT_EXISTS_MARK = "already exists";
inline constexpr const char* ACCOUNT_POST_PATH = "/nq_auth/servlets/login";
inline constexpr const char* ONLINE_HTTP_CLIENT_NAME = "R8TSports";
// The registration answer kept (the rest is read and dropped).
inline constexpr u32 ACCOUNT_ANSWER_CAP = 4096;
// The most of the answer an error print shows.
inline constexpr u32 ACCOUNT_ERROR_PRINT_MAX = 200;

// Start values: every text empty, January 1, 1975.
void Account_ResetForm();
// The field's text buffer (the keyboard writes into it).
char* Account_GetUserName();
char* Account_GetPassword();
char* Account_GetPasswordAgain();
char* Account_GetFirstName();
char* Account_GetLastName();
char* Account_GetEmail();
char* Account_GetZipCode();
const char* Account_GetMonthName();
i32 Account_GetMonthNumber();  // birth_month + 1
i32 Account_GetDay();
i32 Account_GetYear();
// Each steps its field within its range and answers the (new) month's
// length; the month and year steps lower the day to it.
i32 Account_NextMonth();
i32 Account_PrevMonth();
i32 Account_NextDay();
i32 Account_PrevDay();
i32 Account_NextYear();
i32 Account_PrevYear();
// After a failed post: 0 the server said the account exists, 1 anything else.
i32 Account_GetErrorKind();

// Called once, on the HTTP worker thread, with 1 (account created) or 0.
using AccountDoneFn = void (*)(int result);
// Posts the form -> 1 when the request went out (the completion follows), 0
// when it could not be started (no completion).
int PostAccountCreation(AccountDoneFn done);
// Destroys the registration client, if any.
void Account_CloseClient();

// The post's body with every value percent-encoded (a blank as "+"), one
// line ending in a line feed; `masked` gives "***" for the password (what
// the debug output shows).
std::string Account_BuildPostBody(bool masked);
// Form encoding of one value: letters, digits and "-", "_", ".", "~" stay,
// a blank becomes "+", every other byte "%XX".
std::string Account_EncodeValue(const char* value);
