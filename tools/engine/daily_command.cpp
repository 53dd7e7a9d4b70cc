// velvane-engine daily YYYY-MM-DD: the ten daily questions of a local date,
// made from ten empty entries exactly as the game's daily screen makes them.
#include <iostream>
#include <string>
#include <vector>

#include "puzzles/DailyQuestions.h"
#include "tools/engine/engine_cli.h"

namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "YYYY-MM-DD", a real calendar date with a four-digit year.
bool parseDate(const std::string& text, int& year, int& month, int& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    year = std::stoi(text.substr(0, 4));
    month = std::stoi(text.substr(5, 2));
    day = std::stoi(text.substr(8, 2));
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const int last = kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    return day <= last;
}

int runDaily(const cli::Args& args) {
    if (args.size() != 1)
        return cli::badInput(args.empty() ? "daily: missing date (daily YYYY-MM-DD)" : "daily: too many arguments");
    int year, month, day;
    if (!parseDate(args[0], year, month, day))
        return cli::badInput("daily: DATE must be a calendar date YYYY-MM-DD, got '" + args[0] + "'");
    std::vector<std::string> questions(kNumDailyQuestions);
    fillDailyQuestions(questions, dailySeed(year, month, day));
    for (const std::string& q : questions) std::cout << q << '\n';
    return cli::kExitOk;
}

const bool kDailyRegistered = cli::addCommand(
    {"daily", "daily YYYY-MM-DD", "the ten daily questions of that local date, one per line", &runDaily,
     "      seed = D + 31 x (12 x (YYYY - 1900) + MM - 1) + 706831\n"});

}  // namespace
