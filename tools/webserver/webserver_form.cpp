// The web server's account form, accounts file and roster names: decoding
// and checking the registration post with the account form's own rules, and
// the accounts file read and written safely.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <string>

#include "webserver.h"

namespace {

// Holds for one write: WebServer_WriteAccounts clears it as it reads it. It is atomic because a
// test may set it while the server's background thread is writing.
std::atomic<bool> gStopBeforeRename{false};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "a%41+b" into "aA b". On false `out` holds what was decoded before the bad escape.
bool Decode(const std::string& in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out->push_back(' ');
    } else if (c == '%') {
      // Both digits must be there: for "%4" i is 0 and the size 2, so it is refused, while "%41"
      // with size 3 passes.
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out->push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out->push_back(c);
    }
  }
  return true;
}

// Printable ASCII, blanks included; no tab or line end can reach the file.
bool Printable(const std::string& s) {
  for (char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; WebServer_CheckForm tests it first.
int MonthLength(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// A whole number of at most 6 digits -> it, or -1.
int Number(const std::string& s) {
  // Six digits cannot overflow an int, and a sign or blank is refused, so -1 cannot be mistaken
  // for a number read.
  if (s.empty() || s.size() > 6) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The account form's e-mail rule: at least 7 characters, a "." fourth from
// the end, and an "@" found from the second character on, before the last
// five.
bool ValidEmail(const std::string& e) {
  const size_t n = e.size();
  if (n < 7 || e[n - 4] != '.') return false;
  const size_t at = e.find('@', 1);
  return at != std::string::npos && at < n - 5;
}

// Letters, digits and blanks, 4 to 15 characters. Blanks may stand at the start or inside, but not
// at the end.
bool ValidUserName(const std::string& s) {
  if (s.size() < 4 || s.size() > 15 || s.back() == ' ') return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')) return false;
  return true;
}

}  // namespace

// Splits at '&' and '=' before decoding, so an escaped "%26" or "%3D" stays part of its name or
// value. An empty body gives no fields and true.
bool WebServer_DecodeForm(const std::string& bodyIn, std::vector<std::pair<std::string, std::string>>* fields) {
  fields->clear();
  std::string body = bodyIn;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  if (body.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t amp = body.find('&', start);
    const std::string part = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // Only the first '=' divides, so later ones belong to the value. A part without '=' is a name
    // with an empty value.
    const size_t eq = part.find('=');
    std::string name, value;
    if (!Decode(part.substr(0, eq), &name) ||
        !Decode(eq == std::string::npos ? std::string() : part.substr(eq + 1), &value))
      return false;
    // Compares decoded names, so "a" and "%61" count as the same name given twice.
    for (const auto& f : *fields)
      if (f.first == name) return false;
    fields->emplace_back(name, value);
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return true;
}

// The rules run in a fixed order and the first one broken gives the message. `a` is filled in
// before they run, so it may be used only when the result is empty.
std::string WebServer_CheckForm(const std::vector<std::pair<std::string, std::string>>& fields, int todayYear,
                                int todayMonth, int todayDay, WebAccount* a) {
  // A missing field reads as an empty one and then fails the rule for that field.
  auto get = [&](const char* name) -> std::string {
    for (const auto& f : fields)
      if (f.first == name) return f.second;
    return std::string();
  };
  if (get("cmd") != "create") return "Unknown command.";
  *a = WebAccount{};
  a->name = get("username");
  a->password = get("password");
  a->first_name = get("first_name");
  a->last_name = get("last_name");
  a->email = get("email");
  a->zip = get("zipcode");
  if (!ValidUserName(a->name))
    return "You must type a new user name of at least 4 characters in length (the last character can't be a space).";
  if (a->password.size() < 4 || a->password.size() > 15 || !Printable(a->password))
    return "You must type a new password of at least 4 characters in length";
  if (a->first_name.empty() || a->first_name.size() > 25 || !Printable(a->first_name))
    return "You must type your first name!";
  if (a->last_name.empty() || a->last_name.size() > 27 || !Printable(a->last_name))
    return "You must type your last name!";
  if (a->email.size() > 79 || !Printable(a->email) || !ValidEmail(a->email)) return "You must type a valid email address!";
  // The zip code stays text, so leading zeros survive; Number only checks that all five characters
  // are digits.
  if (a->zip.size() != 5 || Number(a->zip) < 0) return "You must type a valid 5 digit zip code!";
  a->month = Number(get("month"));
  a->day = Number(get("day"));
  a->year = Number(get("year"));
  // The month is tested before MonthLength is called. Number's -1 for unreadable text fails these
  // ranges too.
  if (a->month < 1 || a->month > 12 || a->year < 1905 || a->year > 2004 || a->day < 1 ||
      a->day > MonthLength(a->month, a->year))
    return "You must give a real birth date.";
  // The difference in years is one too high before this year's birthday. Someone born on
  // 2004-06-15 is refused on 2017-06-14, with 13 years but a day too early, and accepted on the
  // 15th.
  const int age = todayYear - a->year;
  if (age < 13 || (age == 13 && (todayMonth < a->month || (todayMonth == a->month && todayDay < a->day))))
    return "You must be at least 13 years old to create an account.";
  return std::string();
}

// Tabs part the fields, so none may contain a tab or line end; WebServer_CheckForm sees to that
// for accounts that come through the form.
std::string WebServer_AccountLine(const WebAccount& a) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", a.year, a.month, a.day);
  return a.name + "\t" + a.password + "\t" + a.first_name + "\t" + a.last_name + "\t" + a.email + "\t" + a.zip +
         "\t" + date + "\t" + std::to_string(a.created);
}

// Keeps every line in `lines` and sorts the account lines into `names` or `skipped`. Skipped lines
// stay in `lines`, so a later registration writes them back rather than losing them.
void WebServer_ReadAccounts(const std::string& text, WebAccountsFile* out) {
  *out = WebAccountsFile{};
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts, and `start` then passes the end of the text
    // and stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    out->lines.push_back(line);  // as read, so a rewrite reads the same
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    // Only the name and the password are looked at; a line with just these two fields is well
    // formed, and its password then runs to the end of the line.
    const size_t tab2 = tab == std::string::npos ? std::string::npos : line.find('\t', tab + 1);
    const std::string password =
        tab == std::string::npos ? std::string() : line.substr(tab + 1, tab2 == std::string::npos ? tab2 : tab2 - tab - 1);
    // The first account with a name keeps it; a later one that differs only in letter case is
    // skipped.
    bool taken = false;
    for (const std::string& n : out->names) {
      if (n.size() != name.size()) continue;
      bool same = true;
      for (size_t i = 0; i < n.size() && same; ++i)
        same = std::tolower(static_cast<unsigned char>(n[i])) == std::tolower(static_cast<unsigned char>(name[i]));
      taken = taken || same;
    }
    // These limits are wider than the form's: a name of one character or a password of up to 39 is
    // accepted here, though the form could not create it.
    if (name.empty() || name.size() > 15 || !Printable(name) || password.empty() || password.size() > 39 ||
        !Printable(password) || taken) {
      out->skipped.push_back(number);
      continue;
    }
    out->names.push_back(name);
  }
}

void WebServer_TestStopBeforeRename(bool stop) { gStopBeforeRename.store(stop); }

// The old file stays whole until the rename puts the complete new one in its place, so a failure
// before that leaves the accounts as they were.
bool WebServer_WriteAccounts(const std::string& path, const std::vector<std::string>& lines) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);  // a stale temporary file may have had another mode
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from `done`.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The contents must reach the disk before the rename; otherwise a crash could leave the new name
  // on an empty or partial file.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  ::close(fd);
  // The finished temporary file is left behind, as after a kill at this point; the next write
  // truncates it.
  if (gStopBeforeRename.exchange(false)) return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const size_t slash = path.rfind('/');
  // "accounts.txt" gives ".", "/accounts.txt" gives "/" and "data/accounts.txt" gives "data".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a folder that cannot be opened does not make the write
  // fail.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// Refusing '/' and a leading '.' keeps out other folders, ".." and hidden files, since the name is
// joined to the data folder's path.
bool WebServer_IsRosterName(const std::string& name) {
  if (name.empty() || name.size() > WEBSERVER_NAME_MAX || name[0] == '.') return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}
