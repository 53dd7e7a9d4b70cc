/*
 * Turns a technique code into its explanation pages. Each technique has an array of text ids in
 * display order, and a table indexed by the code pairs that array with its length. The page count
 * is read from this table, and appending pages relies on that count as its only range check.
 */
#include "hints/HintTexts.h"

#include "app/Texts.h"

namespace hints {

namespace {

const Text kFullHouse[] = {
    Text::HintFullHouse1,
    Text::HintFullHouse2,
    Text::HintFullHouse3,
};
const Text kHiddenSingle[] = {
    Text::HintHiddenSingle1,
    Text::HintHiddenSingle2,
    Text::HintHiddenSingle3,
    Text::HintHiddenSingle4,
};
const Text kNakedSingle[] = {
    Text::HintNakedSingle1,
    Text::HintNakedSingle2,
    Text::HintNakedSingle3,
};
const Text kLockedCandidates[] = {
    Text::HintLockedCandidates1,
    Text::HintLockedCandidates2,
    Text::HintLockedCandidates3,
    Text::HintLockedCandidates4,
};
const Text kXWing[] = {
    Text::HintXWing1,
    Text::HintXWing2,
    Text::HintRedXDeleted,
    Text::HintCandidatesDeleted,
};
const Text kNakedPairs[] = {
    Text::HintNakedPairs1,
    Text::HintNakedPairs2,
    Text::HintRedXDeleted,
    Text::HintCandidatesDeleted,
};
const Text kHiddenPairs[] = {
    Text::HintHiddenPairs1,
    Text::HintHiddenPairs2,
    Text::HintRedXDeleted,
    Text::HintCandidatesDeleted,
};
const Text kNakedTriples[] = {
    Text::HintNakedTriples1,
    Text::HintNakedTriples2,
    Text::HintRedXDeleted,
    Text::HintCandidatesDeleted,
};
const Text kHiddenTriples[] = {
    Text::HintHiddenTriples1,
    Text::HintHiddenTriples2,
    Text::HintRedXDeleted,
    Text::HintCandidatesDeleted,
};

// Points into one of the static arrays above, without owning it.
struct Technique {
    const Text* pages;
    int count;
};

// N is deduced from the array itself, so adding a page to an array updates its count with no other
// edit.
template <int N>
constexpr Technique pagesOf(const Text (&p)[N]) {
    return {p, N};
}

// By technique code 1..9.
const Technique kTechniques[10] = {
    {nullptr, 0},
    pagesOf(kFullHouse),
    pagesOf(kHiddenSingle),
    pagesOf(kNakedSingle),
    pagesOf(kLockedCandidates),
    pagesOf(kNakedPairs),
    pagesOf(kHiddenPairs),
    pagesOf(kXWing),
    pagesOf(kNakedTriples),
    pagesOf(kHiddenTriples),
};

}  // namespace

// The range test must come before the lookup: the table has ten entries, so code 10 would read
// past its end.
int pageCount(int type) { return type >= 1 && type <= 9 ? kTechniques[type].count : 0; }

void appendPages(int type, bool jpn, std::vector<std::string>& pages) {
    // A code outside 1..9 gives a count of 0, so the table is never indexed with it.
    for (int k = 0; k < pageCount(type); ++k) {
        pages.emplace_back(text(kTechniques[type].pages[k], jpn));
    }
}

}  // namespace hints
