// The statistics record of a puzzle set, as the pack list, level and random
// screens read it: "nGame" + suffix (solves, 0), "totalSec" + suffix (their
// seconds, 0) and "bestSec" + suffix (best seconds; -1 or 0: none yet).
#pragma once

#include <string>

void getStatistics(const std::string& suffix, int& nGame, int& totalSec, int& bestSec);
