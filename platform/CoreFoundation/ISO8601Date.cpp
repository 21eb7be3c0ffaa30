#include "CoreFoundation/internal/ISO8601Date.h"

#include <cmath>
#include <cstdint>

namespace qvcf::iso8601 {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 to 2001-01-01, the layer's epoch.
constexpr int64_t kEpochDays = 11323;

// Proleptic Gregorian calendar, days relative to 1970-01-01 (the well-known era arithmetic).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

void AppendDigits(std::string& out, int64_t value, int count) {
  char buffer[4];
  for (int i = count - 1; i >= 0; --i) {
    buffer[i] = char('0' + value % 10);
    value /= 10;
  }
  out.append(buffer, size_t(count));
}

// The digits after the decimal point, as the fraction of a second they give.
bool Fraction(std::string_view digits, double& out) {
  out = 0;
  if (digits.empty()) return false;
  double place = 0.1;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    out += (c - '0') * place;
    place /= 10;
  }
  return true;
}

}  // namespace

bool Parse(std::string_view text, CFAbsoluteTime& out) {
  // 0123456789012345678 9
  // YYYY-MM-DDTHH:MM:SS[.fff]Z
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text.back() != 'Z')
    return false;
  double fraction = 0;
  if (text.size() > 20 && (text[19] != '.' || !Fraction(text.substr(20, text.size() - 21), fraction))) return false;
  int year, month, day, hour, minute, second;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return false;
  const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
  out = CFAbsoluteTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second) + fraction;
  return true;
}

bool Append(CFAbsoluteTime at, std::string& out) {
  const double whole = std::floor(at);
  // Year 0000 to 9999 lie within these bounds; the exact check is on the year below.
  if (!(whole > -7.0e10 && whole < 2.6e11)) return false;
  const int64_t seconds = int64_t(whole);
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  int64_t year;
  int month, day;
  CivilFromDays(days + kEpochDays, year, month, day);
  if (year < 0 || year > 9999) return false;
  AppendDigits(out, year, 4);
  out.push_back('-');
  AppendDigits(out, month, 2);
  out.push_back('-');
  AppendDigits(out, day, 2);
  out.push_back('T');
  AppendDigits(out, rest / 3600, 2);
  out.push_back(':');
  AppendDigits(out, rest / 60 % 60, 2);
  out.push_back(':');
  AppendDigits(out, rest % 60, 2);
  out.push_back('Z');
  return true;
}

}  // namespace qvcf::iso8601
