/*
 * Converts between calendar dates and times and TDateTime doubles, and writes and reads the fixed
 * ini text forms. Parsing takes digits with TakeNumber and TakeChar, checks the ranges in
 * TryEncodeDate and TryEncodeTime, and joins the two parts with CombineDateTime. Formatting goes
 * the other way: DecodeDateTime rounds to the millisecond and splits the whole days with
 * CivilFromDays. Both directions count days from kEpochDays, and NowDateTime serialises
 * std::localtime behind a static mutex.
 */
#include "localisation/DateTime.h"
#include "localisation/Utilities.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace nomenta {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (valid for all years used here).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Moving January and February to the end of the year before puts the leap day last, so every
    // counted year starts on March 1.
    y -= m <= 2;
    // C++ division truncates toward zero, so negative years are shifted first to get floor
    // division into 400-year eras.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset makes 1970-01-01 come out as 0: y = 1969, yoe = 369 and doy = 306 give doe =
    // 135080, and 4 × 146097 + 135080 = 719468.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // This subtracts the leap days before the day within the era, so yoe stays in 0..399 even on
    // the last day of a 4-, 100- or 400-year cycle.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Subtracting kEpochDays turns a count from 1970 into a TDateTime day number, so 1899-12-31
// becomes 1. kFirstDay and kLastDay bound DecodeDateTime to years 1 to 9999.
const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
const std::int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kEpochDays;
const std::int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kEpochDays;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads 1 to maxDigits decimal digits (exactly maxDigits when exact) from the front of text.
bool TakeNumber(std::string_view& text, int maxDigits, bool exact, int& value) {
    // No more than maxDigits digits are read, so value cannot overflow. Text is only consumed on
    // success. Without exact, "2024-1-5" is accepted.
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && n < static_cast<std::size_t>(maxDigits) && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    if (n == 0 || (exact && n != static_cast<std::size_t>(maxDigits)))
        return false;
    text.remove_prefix(n);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

bool ParseDatePart(std::string_view text, TDateTime& result) {
    int y = 0, m = 0, d = 0;
    // The text.empty() check rejects anything trailing. "2024-02-30" reads all its digits but
    // fails in TryEncodeDate.
    return TakeNumber(text, 4, false, y) && TakeChar(text, '-') && TakeNumber(text, 2, false, m) &&
           TakeChar(text, '-') && TakeNumber(text, 2, false, d) && text.empty() && TryEncodeDate(y, m, d, result);
}

bool ParseTimePart(std::string_view text, TDateTime& result) {
    int h = 0, n = 0, s = 0, z = 0;
    if (!TakeNumber(text, 2, false, h) || !TakeChar(text, ':') || !TakeNumber(text, 2, false, n))
        return false;
    // Seconds are optional, so "12:30" is 12:30:00. Milliseconds follow only seconds and need
    // exactly three digits: ".5" fails and ".500" passes.
    if (TakeChar(text, ':')) {
        if (!TakeNumber(text, 2, false, s))
            return false;
        if (TakeChar(text, '.') && !TakeNumber(text, 3, true, z))
            return false;
    }
    return text.empty() && TryEncodeTime(h, n, s, z, result);
}

// Splits "date time" at its blank run; a text without a blank is date or time alone.
bool SplitDateTime(std::string_view text, std::string_view& date, std::string_view& time) {
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos)
        return false;
    date = text.substr(0, blank);
    // The time starts at the first blank and is trimmed with TrimControls, so several blanks
    // between date and time are accepted.
    time = TrimControls(text.substr(blank));
    return true;
}

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = static_cast<TDateTime>(DaysFromCivil(year, month, day) - kEpochDays);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return false;
    // For example, 12:00:00.000 is 43,200,000 ms, and 43,200,000 / 86,400,000 gives 0.5.
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    result = static_cast<TDateTime>(ms) / kMsPerDay;
    return true;
}

TDateTime CombineDateTime(TDateTime date, TDateTime time) {
    const TDateTime day = std::trunc(date);
    const TDateTime fraction = std::fabs(time - std::trunc(time));
    // For a day before the epoch the fraction is subtracted, so day -1 with time 0.25 gives -1.25.
    // fabs also accepts a negative time argument.
    return day >= 0 ? day + fraction : day - fraction;
}

bool DecodeDateTime(TDateTime value, TDateTimeParts& parts) {
    // The one-day margin only keeps llround within range. The exact bounds are checked after
    // rounding.
    if (!std::isfinite(value) || value < static_cast<double>(kFirstDay) - 1 ||
        value > static_cast<double>(kLastDay) + 1)
        return false;
    // Rounding the whole value first lets 23:59:59.9996 carry into the next day.
    const std::int64_t total = std::llround(value * kMsPerDay);
    // Division truncates toward zero, so for -1.25 the total -108,000,000 gives day -1 and
    // -21,600,000 ms. Negating that gives 06:00, the forward count the sign rule asks for.
    const std::int64_t days = total / kMsPerDay;
    std::int64_t ms = total % kMsPerDay;
    if (ms < 0)
        ms = -ms;
    if (days < kFirstDay || days > kLastDay)
        return false;
    CivilFromDays(days + kEpochDays, parts.Year, parts.Month, parts.Day);
    parts.Millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    parts.Second = static_cast<int>(ms % 60);
    ms /= 60;
    parts.Minute = static_cast<int>(ms % 60);
    parts.Hour = static_cast<int>(ms / 60);
    return true;
}

TDateTime NowDateTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds come from the same reading of the clock as the seconds.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    {
        // std::localtime shares one result buffer; the card transfer worker may ask too.
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
        if (const std::tm* t = std::localtime(&seconds))
            local = *t;
    }
    TDateTime date = 0;
    TDateTime time = 0;
    // If localtime fails, local stays zeroed and tm_mday 0 fails TryEncodeDate, so the result is
    // 0.
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date))
        return 0;
    // A leap second (tm_sec 60) is folded into the last ordinary second.
    TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms), time);
    return CombineDateTime(date, time);
}

std::string FormatIniDate(TDateTime value) {
    TDateTimeParts p;
    if (!DecodeDateTime(value, p))
        return {};
    // The largest text, "hh:nn:ss.zzz" (12 characters), fits with its terminator because
    // DecodeDateTime keeps years at four digits.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
    return text;
}

std::string FormatIniTime(TDateTime value) {
    TDateTimeParts p;
    if (!DecodeDateTime(value, p))
        return {};
    char text[16];
    if (p.Millisecond != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", p.Hour, p.Minute, p.Second, p.Millisecond);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
    return text;
}

std::string FormatIniDateTime(TDateTime value) {
    const std::string date = FormatIniDate(value);
    // An empty date means the value is out of range, so no time is appended.
    return date.empty() ? date : date + ' ' + FormatIniTime(value);
}

bool ParseIniDate(std::string_view text, TDateTime& result) {
    text = TrimControls(text);
    std::string_view date, time;
    TDateTime ignored = 0;
    // A date-and-time text must have a valid time too, but only its day is kept.
    if (SplitDateTime(text, date, time))
        return ParseTimePart(time, ignored) && ParseDatePart(date, result);
    return ParseDatePart(text, result);
}

bool ParseIniTime(std::string_view text, TDateTime& result) {
    text = TrimControls(text);
    std::string_view date, time;
    TDateTime ignored = 0;
    if (SplitDateTime(text, date, time))
        return ParseDatePart(date, ignored) && ParseTimePart(time, result);
    return ParseTimePart(text, result);
}

bool ParseIniDateTime(std::string_view text, TDateTime& result) {
    text = TrimControls(text);
    std::string_view dateText, timeText;
    TDateTime date = 0;
    TDateTime time = 0;
    if (SplitDateTime(text, dateText, timeText)) {
        if (!ParseDatePart(dateText, date) || !ParseTimePart(timeText, time))
            return false;
        result = CombineDateTime(date, time);
        return true;
    }
    // A date alone gives midnight of that day. A time alone gives a fraction on day 0, that is
    // 1899-12-30.
    return ParseDatePart(text, result) || ParseTimePart(text, result);
}

} // namespace nomenta
