// The account form and the registration post. The form is the main
// thread's; the post's completion runs on the HTTP worker thread and
// writes only `error_kind` before calling the caller's completion.
#include "online/http/account.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/list.h"
#include "online/http/online_http.h"
#include "platform/http.h"
#include "platform/sys.h"

namespace {

// The form: cleared by Account_ResetForm; never saved.
AccountForm gForm = {{0}, {0}, {0}, {0}, {0}, 0, 1, 1975, {0}, {0}};

// The registration: the running post's client (or -1) and the error kind of
// the last failed post. The completion's argument is the caller's function.
std::atomic<int> registration_client{-1};
std::atomic<i32> error_kind{1};
std::atomic<AccountDoneFn> post_done{nullptr};

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

bool IsLeapYear(i32 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

i32 MonthLength() {
  static const i32 kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (gForm.birth_month == 1) return IsLeapYear(gForm.birth_year) ? 29 : 28;
  return kDays[gForm.birth_month];
}

i32 LowerDay() {
  const i32 length = MonthLength();
  if (gForm.birth_day > length) gForm.birth_day = length;
  return length;
}

void Print(const std::string& text) { Sys_Print(text.c_str()); }

void Account_OnPostDone(int client, int error, void*) {
  AccountDoneFn done = post_done.load();
  if (error) {
    error_kind.store(1);  // not "exists": the kind of an earlier post must not stand
    Account_CloseClient();
    if (done) done(0);
    return;
  }
  int result = 0;
  u32 length = 0;
  const u8* body = Http_GetBody(client, &length);
  if (body && length > 0) {
    // The answer's copy belongs to this request: the game heap is the main
    // thread's.
    const std::string text(reinterpret_cast<const char*>(body), length);
    if (Http_GetStatus(client) == 200 && std::strstr(text.c_str(), ACCOUNT_SUCCESS_MARK)) {
      result = 1;
    } else {
      error_kind.store(Str_FindNoCase(text.c_str(), ACCOUNT_EXISTS_MARK) ? 0 : 1);
      // One line of the answer, printable characters only.
      std::string shown;
      for (size_t i = 0; i < text.size() && shown.size() < ACCOUNT_ERROR_PRINT_MAX && text[i] != '\0'; ++i)
        shown.push_back(text[i] >= 0x20 && text[i] <= 0x7E ? text[i] : ' ');
      Print("Error: " + shown + "\n");
    }
  } else {
    error_kind.store(1);
  }
  Account_CloseClient();
  if (done) done(result);
}

}  // namespace

void Account_ResetForm() {
  std::memset(&gForm, 0, sizeof gForm);
  gForm.birth_month = 0;
  gForm.birth_day = 1;
  gForm.birth_year = 1975;
}

char* Account_GetUserName() { return gForm.user_name; }
char* Account_GetPassword() { return gForm.password; }
char* Account_GetPasswordAgain() { return gForm.password_again; }
char* Account_GetFirstName() { return gForm.first_name; }
char* Account_GetLastName() { return gForm.last_name; }
char* Account_GetEmail() { return gForm.email; }
char* Account_GetZipCode() { return gForm.zip_code; }
const char* Account_GetMonthName() { return kMonthNames[gForm.birth_month]; }
i32 Account_GetMonthNumber() { return gForm.birth_month + 1; }
i32 Account_GetDay() { return gForm.birth_day; }
i32 Account_GetYear() { return gForm.birth_year; }

i32 Account_NextMonth() {
  if (gForm.birth_month != 11) ++gForm.birth_month;
  return LowerDay();
}
i32 Account_PrevMonth() {
  if (gForm.birth_month != 0) --gForm.birth_month;
  return LowerDay();
}
i32 Account_NextYear() {
  if (gForm.birth_year != ACCOUNT_LAST_YEAR) ++gForm.birth_year;
  return LowerDay();
}
i32 Account_PrevYear() {
  if (gForm.birth_year != ACCOUNT_FIRST_YEAR) --gForm.birth_year;
  return LowerDay();
}
i32 Account_NextDay() {
  const i32 length = MonthLength();
  if (gForm.birth_day < length) ++gForm.birth_day;
  return length;
}
i32 Account_PrevDay() {
  if (gForm.birth_day != 1) --gForm.birth_day;
  return MonthLength();
}

i32 Account_GetErrorKind() { return error_kind.load(); }

std::string Account_EncodeValue(const char* value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = value; *p; ++p) {
    const u8 c = static_cast<u8>(*p);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string Account_BuildPostBody(bool masked) {
  // The fields are the keyboard's buffers: each is read within its size.
  auto field = [](const char* text, size_t size) { return Account_EncodeValue(std::string(text, strnlen(text, size)).c_str()); };
  std::string body = "cmd=create&username=" + field(gForm.user_name, sizeof gForm.user_name);
  body += "&password=" + (masked ? std::string("***") : field(gForm.password, sizeof gForm.password));
  body += "&first_name=" + field(gForm.first_name, sizeof gForm.first_name);
  body += "&last_name=" + field(gForm.last_name, sizeof gForm.last_name);
  body += "&month=" + std::to_string(gForm.birth_month + 1);
  body += "&day=" + std::to_string(gForm.birth_day);
  body += "&year=" + std::to_string(gForm.birth_year);
  body += "&email=" + field(gForm.email, sizeof gForm.email);
  body += "&zipcode=" + field(gForm.zip_code, sizeof gForm.zip_code);
  body += "&submit=Submit\n";
  return body;
}

int PostAccountCreation(AccountDoneFn done) {
  // The body is sized to its content (encoded values can outgrow a fixed
  // buffer); the debug output never shows the password.
  Account_CloseClient();  // a post still running is ended: its completion never runs
  const std::string body = Account_BuildPostBody(false);
  Print(Account_BuildPostBody(true) + "\n");
  post_done.store(done);
  bool sent = false;
  HttpUrl* url = Http_ParseUrl(OnlineHttp_ServerUrl(ACCOUNT_POST_PATH).c_str());
  const int client = url ? Http_CreateClient() : -1;
  if (client > 0) {
    registration_client.store(client);
    static const HttpHeader kHeaders[] = {{"Content-Type", "application/x-www-form-urlencoded"}};
    if (Http_SetUrl(client, url) != 0 || Http_SetMethod(client, HTTP_METHOD_POST) != 0 ||
        Http_SetClientName(client, ONLINE_HTTP_CLIENT_NAME) != 0 ||
        Http_SetBody(client, body.data(), static_cast<u32>(body.size())) != 0 ||
        Http_SetCallback(client, Account_OnPostDone, nullptr) != 0 || Http_SetAsync(client, 1) != 0 ||
        Http_SetHeaders(client, kHeaders, 1) != 0 || Http_SetBodyCap(client, ACCOUNT_ANSWER_CAP, HTTP_CAP_DROP) != 0) {
      Print("sceHTTPSetOption failed\n");
    } else if (Http_Open(client) != 0) {
      Print("sceHTTPOpen failed\n");
    } else if (Http_Request(client) != 0) {
      Print("sceHTTPRequest failed\n");
    } else {
      sent = true;
    }
  }
  Http_FreeUrl(url);
  if (!sent) Account_CloseClient();
  return sent ? 1 : 0;
}

void Account_CloseClient() {
  const int client = registration_client.exchange(-1);
  if (client > 0) Http_DestroyClient(client);
}
