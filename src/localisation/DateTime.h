#pragma once

#include <string>
#include <string_view>

namespace nomenta {

// A point in time as a double: whole days since 1899-12-30, the fraction being the
// time of day (0.5 is noon). Before that day the value is negative and the fraction
// still counts forward from midnight (-1.25 is 1899-12-29 06:00). Settings files and
// card ini files share this convention with the tools that wrote them.
using TDateTime = double;

struct TDateTimeParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// Years 1 to 9999; false for a day that does not exist.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Hours 0 to 23; false for a time that does not exist.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
// A date plus a time of day, following the sign rule above.
TDateTime CombineDateTime(TDateTime date, TDateTime time);
// Rounded to the millisecond; false when the value lies outside years 1 to 9999.
bool DecodeDateTime(TDateTime value, TDateTimeParts& parts);
// The local date and time.
TDateTime NowDateTime();

// The fixed text forms of ini values, independent of the user's locale so that every
// store reads back what any other store wrote: "yyyy-mm-dd", "hh:nn:ss" (with ".zzz"
// when there are milliseconds), and both joined by a blank. Empty text for a value
// outside years 1 to 9999.
std::string FormatIniDate(TDateTime value);
std::string FormatIniTime(TDateTime value);
std::string FormatIniDateTime(TDateTime value);
// Blanks around the text are ignored. A date-and-time text also parses as a date (its
// day) or a time (its time of day); a date or a time alone also parses as a date and time.
bool ParseIniDate(std::string_view text, TDateTime& result);
bool ParseIniTime(std::string_view text, TDateTime& result);
bool ParseIniDateTime(std::string_view text, TDateTime& result);

} // namespace nomenta
