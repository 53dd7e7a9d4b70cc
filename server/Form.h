// The statistics form as the server reads it: the urlencoded body split into
// its fields, each field checked before anything is stored. A body is
// refused whole when any part of it is wrong; the reason is one line of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// Bounds on what a player can have done. The daily questions came out with
// the game on kReleaseDay; a streak or a clear count cannot exceed the days
// since then (that day counted), and a fully solved day cannot take less than
// kMinDayTime seconds for its ten puzzles (nine seconds a puzzle is beyond
// anyone's fingers) nor more than kMaxDayTime (ten puzzles of a whole day).
inline constexpr const char kReleaseDay[] = "2016-04-01";
inline constexpr int64_t kMinDayTime = 90;
inline constexpr int64_t kMaxDayTime = 10 * 86400;
inline constexpr size_t kMaxNameChars = 64;
inline constexpr size_t kMaxBodyBytes = 4096;

// Days from 1970-01-01 to a YYYY-MM-DD date; false when it is not a date.
bool dayNumber(const std::string& day, int64_t* out);
// The date of a day number, YYYY-MM-DD.
std::string dayText(int64_t dayNumber);
// The local date of the server, YYYY-MM-DD (the TZ of its environment).
std::string today();

// One player's post after its checks.
struct Post {
    std::string day;      // the server's date when it came in
    std::string userName; // valid UTF-8, 1..64 characters, no control characters
    int32_t userid = 0;   // 0..999999
    int32_t curStreak = 0;
    int32_t longestStreak = 0;
    int32_t nClear = 0;
    int64_t totalTime = 0;
    int32_t bestTime = 0;
    std::string version;  // platform letter and version, "A1.236"
    // The install's identity: the owner digest and viewer identifier of its
    // secret (board/Sha256.h), both empty for a game that sends no secret.
    std::string owner;
    std::string viewer;
};

// Decodes %xx and '+' of one urlencoded value; false on a broken escape.
bool percentDecode(const std::string& in, std::string* out);

// Splits the body into name/value pairs; false on a broken escape or a
// field without '='.
bool splitForm(const std::string& body, std::vector<std::pair<std::string, std::string>>* fields);

// Reads and checks a statistics post made on `day`. Known fields only, each
// at most once; every field but `key` is required. Returns an empty string
// and fills `post`, or the reason the post is refused.
std::string readPost(const std::string& body, const std::string& day, Post* post);

// A name is shown only when it is valid UTF-8 of at most kMaxNameChars code
// points without control characters (C0, DEL, C1) and not empty.
bool validName(const std::string& name);

// "from=A1.236" of info.txt: the platform letter and the version; false when
// the text is not of that form.
bool readFrom(const std::string& from, std::string* platform, std::string* version);

} // namespace server
