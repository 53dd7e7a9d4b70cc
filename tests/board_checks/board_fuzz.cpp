// Fuzz target for the board engine: arbitrary bytes become clues and candidate masks
// and go through loading, the uniqueness test, grading, every search and applyTech.
//
// Input layout (shorter inputs are padded with zero bytes):
//   bytes 0..80     clues: byte % 10 (0 = blank, 1..9 a clue), so every byte value is a
//                   legal setQuest input
//   bytes 81..242   81 candidate masks, two bytes each (little end first), & 0x1FF:
//                   the engine's arrays never hold bits above 8
//   byte 243        bit 0: also compare the fast uniqueness test with the plain search
//                   (only on boards with few blanks)
//
// Boards whose clues repeat a digit in a house never reach the uniqueness test in the
// game (bank, generated and daily puzzles are valid), and counting their solutions
// exactly is a search with little to prune it (most houses have a digit to spare):
// fuzzing found such boards with only 20 blanks on which the fast counter takes
// seconds. They skip the uniqueness test here; the differential
// test compares them with the reference counter instead. Every other step takes every
// board.
//
// Besides sanitizer reports, the target aborts on broken contracts it can check cheaply:
// the fast and plain uniqueness tests disagree; a search changes m_cell or m_cand; an
// application sets a candidate bit; grading changes m_quest or returns below -1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/BBoard99.h"

namespace {

constexpr size_t kInputSize = 81 + 162 + 1;
constexpr int kMaxBlanksForPlainSearch = 20;

bool cluesRepeat(const unsigned char q[81]) {
    uint16_t row[9] = {}, col[9] = {}, block[9] = {};
    for (int i = 0; i < 81; ++i) {
        if (!q[i]) continue;
        const uint16_t bit = static_cast<uint16_t>(1u << (q[i] - 1));
        const int r = i / 9, c = i % 9, k = (r / 3) * 3 + c / 3;
        if ((row[r] | col[c] | block[k]) & bit) return true;
        row[r] |= bit;
        col[c] |= bit;
        block[k] |= bit;
    }
    return false;
}

void fail(const char* what) {
    std::fprintf(stderr, "board fuzz: %s\n", what);
    std::abort();
}

bool sameCells(const BBoard99& a, const BBoard99& b) {
    return std::memcmp(a.m_cell, b.m_cell, sizeof a.m_cell) == 0 &&
           std::memcmp(a.m_cand, b.m_cand, sizeof a.m_cand) == 0;
}

void uniquenessChecks(BBoard99& b, const unsigned char q[81], int blanks, bool comparePlain) {
    const bool unique = b.checkCandPruDtm();
    const int nAnswer = b.m_nAnswer;
    uint16_t ans[81];
    std::memcpy(ans, b.m_ans, sizeof ans);
    if (nAnswer < 0 || nAnswer > 2 || unique != (nAnswer == 1)) fail("uniqueness result out of range");
    if (nAnswer <= 1 && std::memcmp(b.m_cell, b.m_quest, sizeof b.m_cell) != 0)
        fail("m_cell differs from m_quest after the uniqueness test");
    if (comparePlain && blanks <= kMaxBlanksForPlainSearch) {
        static BBoard99 plain;
        plain.setQuest(q);  // m_ans all zero before the test, as b's was
        const bool plainUnique = plain.checkCandPruDtmBasic();
        if (plainUnique != unique || plain.m_nAnswer != nAnswer) fail("fast and plain counts differ");
        if (std::memcmp(plain.m_ans, ans, sizeof ans) != 0) fail("fast and plain m_ans differ");
    }
}

using Search = Hint (BBoard99::*)() const;
const Search kSearches[] = {
    &BBoard99::searchFullHouse,  &BBoard99::searchHiddenSingle,     &BBoard99::searchNakedSingle,
    &BBoard99::searchLockedCandidates, &BBoard99::nakedPairs,       &BBoard99::hiddenPairs,
    &BBoard99::nakedTriples,     &BBoard99::hiddenTriples,          &BBoard99::xWing,
    &BBoard99::searchTech,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t in[kInputSize] = {};
    std::memcpy(in, data, size < kInputSize ? size : kInputSize);

    unsigned char q[81];
    int blanks = 0;
    for (int i = 0; i < 81; ++i) {
        q[i] = static_cast<unsigned char>(in[i] % 10);
        blanks += q[i] == 0;
    }
    uint16_t cand[81];
    for (int i = 0; i < 81; ++i)
        cand[i] = static_cast<uint16_t>((in[81 + 2 * i] | (in[82 + 2 * i] << 8)) & 0x1FF);

    static BBoard99 b;  // one instance, reused as the game does
    b.setQuest(q);
    (void)b.qText();
    (void)b.ansText();

    // Uniqueness test, fast and (on boards with few blanks, where the plain search stays
    // quick) plain.
    const bool repeats = cluesRepeat(q);
    if (!repeats) uniquenessChecks(b, q, blanks, in[243] & 1);

    // Grading always ends, never touches the puzzle.
    uint16_t quest[81];
    std::memcpy(quest, b.m_quest, sizeof quest);
    const int score = b.calcDifficulty(false);
    if (score < -1 || score != b.m_difficulty) fail("grading result");
    if (std::memcmp(quest, b.m_quest, sizeof quest) != 0) fail("grading changed m_quest");

    // Every search on the puzzle's digits with the given candidates: no change to the
    // board; then the application of what it found removes candidates only.
    for (const Search search : kSearches) {
        b.setQuest(q);
        std::memcpy(b.m_cand, cand, sizeof cand);
        BBoard99 before = b;
        const Hint found = (b.*search)();
        if (!sameCells(before, b)) fail("a search changed m_cell or m_cand");
        (void)b.candText9();
        const int tech = found.tech;
        const bool applied = b.applyTech(found);
        if (applied != (tech >= TECH_FULL_HOUSE && tech <= TECH_HIDDEN_TRIPLES)) fail("applyTech result");
        for (int i = 0; i < 81; ++i)
            if (b.m_cand[i] & ~before.m_cand[i]) fail("an application set a candidate bit");
        if (!applied && !sameCells(before, b)) fail("a refused application changed the board");
    }
    return 0;
}
