/*
 * Reads the three statistics kept under one suffix from the store, writing nothing.
 */
#include "play/Statistics.h"

#include "app/Keys.h"

void getStatistics(const std::string& suffix, int& nGame, int& totalSec, int& bestSec) {
    nGame = keys::nGame(suffix).get();
    totalSec = keys::totalSec(suffix).get();
    bestSec = keys::bestSec(suffix).get();
}
