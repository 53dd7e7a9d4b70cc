// Dates, times, numbers and text splitting shared by the screens.
//
// Dates are local calendar dates of the engine's clock (the driver and tests
// install a virtual one); the overloads taking a Clock use that clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Clock;
}

// Today as yyyy<sep>MM<sep>dd, month and day with two digits: "2024/03/07".
// Every date in the settings store has this form with "/".
std::string todayStr(const std::string& sep);
std::string todayStr(const engine::Clock& clock, const std::string& sep);
// The same form for the moment exactly n x 86,400 seconds before now.
std::string getNDaysAgoStr(int n, const std::string& sep);
std::string getNDaysAgoStr(const engine::Clock& clock, int n, const std::string& sep);
// The calendar day before today's local date, with "/" (also across a
// change to or from summer time).
std::string yesterdayStr();
std::string yesterdayStr(const engine::Clock& clock);

// Decimal digits of `value` padded on the left with "0" to at least `width`
// characters; longer numbers are not cut. A negative value keeps its sign
// in front of the zeros ("-05" for -5 at width 3).
std::string to_string0(int value, int width);

// Minutes (not zero-filled), ":", seconds with two digits: 0 -> "0:00",
// 65 -> "1:05", 3600 -> "60:00". A negative time is shown as "-" and the
// form of its magnitude.
std::string secToMinSecString(int sec);

// Hexadecimal of the unsigned 32-bit value, no prefix and no leading zeros
// ("0" for 0); lower-case letters when `lower`.
std::string to_hexString(uint32_t value, bool lower);

// Cuts `text` at every `sep`. Empty pieces between adjacent separators stay;
// a separator at the very end adds no piece; "" gives no pieces.
std::vector<std::string> split(const std::string& text, char sep);
