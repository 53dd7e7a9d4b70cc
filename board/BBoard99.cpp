// BBoard99: board model, candidates, text forms, the uniqueness test.
// Searches live in BBoard99Search.cpp, application and grading in BBoard99Grade.cpp,
// the generator in BBoard99Gen.cpp.
#include "board/BBoard99.h"

#include <cstring>

#include "board/FastSolve.h"

const int g_horzDIX[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const int g_vertDIX[9] = {0, 9, 18, 27, 36, 45, 54, 63, 72};
const int g_blockDIX[9] = {0, 1, 2, 9, 10, 11, 18, 19, 20};
const int g_blockOffset[9] = {0, 1, 2, 9, 10, 11, 18, 19, 20};
const int g_dx1[3] = {1, 1, -2};
const int g_dx2[3] = {2, -1, -1};

// ---- free functions ---------------------------------------------------------------

int bitsToNumber(uint16_t mask) {
    for (int d = 1; d <= 9; ++d)
        if (mask & (1u << (d - 1))) return d;
    return 0;
}

uint16_t numberToBits(int n) {
    return (n >= 1 && n <= 9) ? static_cast<uint16_t>(1u << (n - 1)) : 0;
}

char bit2char(uint16_t mask) {
    const int n = bitsToNumber(mask);
    return n == 0 ? '.' : static_cast<char>('0' + n);
}

std::string bit2DBstr(uint16_t mask) {
    // Full-width digits U+FF11..U+FF19 are EF BC 91..99 in UTF-8; U+30FB is E3 83 BB.
    const int n = bitsToNumber(mask);
    if (n == 0) return "\xE3\x83\xBB";
    std::string s = "\xEF\xBC";
    s += static_cast<char>(0x90 + n);
    return s;
}

std::string candStr(uint16_t mask) {
    std::string s(9, '-');
    for (int d = 1; d <= 9; ++d)
        if (mask & (1u << (d - 1))) s[d - 1] = static_cast<char>('0' + d);
    return s;
}

std::string to_hex3str(uint16_t mask) {
    static const char hex[] = "0123456789abcdef";
    std::string s(3, '0');
    s[0] = hex[(mask >> 8) & 0xF];
    s[1] = hex[(mask >> 4) & 0xF];
    s[2] = hex[mask & 0xF];
    return s;
}

std::string ixToStr(int ix) {
    if (ix < 0 || ix >= N_CELLS) return "??";
    std::string s(2, ' ');
    s[0] = static_cast<char>('A' + ix % 9);
    s[1] = static_cast<char>('1' + ix / 9);
    return s;
}

std::string typeToStr(int type) {
    switch (type) {
    case TYPE_HORZ: return "HORZ";
    case TYPE_VERT: return "VERT";
    case TYPE_BLOCK: return "BLOCK";
    default: return "???";
    }
}

int horzIX0(int ix) { return (ix / 9) * 9; }
int vertIX0(int ix) { return ix % 9; }
int blockIX0(int ix) { return ((ix % 9) / 3) * 3 + (ix / 27) * 27; }

// ---- construction and loading -----------------------------------------------------

BBoard99::BBoard99() : m_difficulty(0), m_nAnswer(0), m_verbose(false), m_random(&EngineRandom::shared()) {
    init();
}

void BBoard99::init() {
    for (int i = 0; i < N_CELLS; ++i) {
        m_fixed[i] = false;
        m_ans[i] = 0;
        m_quest[i] = 0;
        m_cell[i] = 0;
        m_cand[i] = ALL_CANDIDATES;
    }
}

void BBoard99::setQuest(const unsigned char q[81]) {
    init();
    for (int i = 0; i < N_CELLS; ++i) {
        m_quest[i] = numberToBits(q[i]);
        m_fixed[i] = m_quest[i] != 0; // a byte outside 1..9 is a blank, never a fixed blank
    }
    std::memcpy(m_cell, m_quest, sizeof m_cell);
}

// ---- editing the working grid -----------------------------------------------------

void BBoard99::setCell(int ix, int n) {
    if (n == 0) {
        m_cell[ix] = 0;
        return;
    }
    const uint16_t b = numberToBits(n);
    m_cell[ix] = b;
    m_cand[ix] = 0;
    const uint16_t keep = static_cast<uint16_t>(~b);
    const int r0 = horzIX0(ix), c0 = vertIX0(ix), b0 = blockIX0(ix);
    for (int k = 0; k < 9; ++k) {
        m_cand[r0 + k] &= keep;
        m_cand[c0 + 9 * k] &= keep;
        m_cand[b0 + g_blockOffset[k]] &= keep;
    }
}

void BBoard99::setCellBit(int ix, uint16_t mask) { m_cell[ix] = mask; }

// ---- candidates -------------------------------------------------------------------

uint16_t BBoard99::calcCandidate(int ix) const {
    const int r0 = horzIX0(ix), c0 = vertIX0(ix), b0 = blockIX0(ix);
    unsigned used = 0;
    for (int k = 0; k < 9; ++k)
        used |= m_cell[r0 + k] | m_cell[c0 + 9 * k] | m_cell[b0 + g_blockOffset[k]];
    return static_cast<uint16_t>(~used & ALL_CANDIDATES);
}

void BBoard99::calcCandidates() {
    for (int i = 0; i < N_CELLS; ++i) m_cand[i] = m_cell[i] ? 0 : calcCandidate(i);
}

namespace {
// Row, column and block number of every cell, for the one-pass candidate setup.
struct CellHouses {
    uint8_t row[81], col[81], blk[81];
    constexpr CellHouses() : row(), col(), blk() {
        for (int ix = 0; ix < 81; ++ix) {
            row[ix] = static_cast<uint8_t>(ix / 9);
            col[ix] = static_cast<uint8_t>(ix % 9);
            blk[ix] = static_cast<uint8_t>((ix / 27) * 3 + (ix % 9) / 3);
        }
    }
};
constexpr CellHouses kHouses;
}  // namespace

void BBoard99::setupCandidate(const uint16_t values[81]) {
    // Clearing each value from its peers one after another leaves every blank cell
    // with 0x1FF minus the union of the values in its row, column and block, and
    // every filled cell with 0; the unions give the same result in one pass.
    unsigned rowU[9] = {0}, colU[9] = {0}, blkU[9] = {0};
    for (int ix = 0; ix < N_CELLS; ++ix) {
        const unsigned v = values[ix];
        rowU[kHouses.row[ix]] |= v;
        colU[kHouses.col[ix]] |= v;
        blkU[kHouses.blk[ix]] |= v;
    }
    for (int ix = 0; ix < N_CELLS; ++ix) {
        const unsigned used = rowU[kHouses.row[ix]] | colU[kHouses.col[ix]] | blkU[kHouses.blk[ix]];
        m_cand[ix] = values[ix] ? 0 : static_cast<uint16_t>(~used & ALL_CANDIDATES);
    }
}

// ---- text forms -------------------------------------------------------------------

std::string BBoard99::text(const uint16_t values[81]) {
    std::string s(N_CELLS, '.');
    for (int i = 0; i < N_CELLS; ++i) s[i] = bit2char(values[i]);
    return s;
}

std::string BBoard99::qText() const { return text(m_quest); }
std::string BBoard99::ansText() const { return text(m_ans); }

std::string BBoard99::textDB(const uint16_t values[81]) {
    std::string s = "  ";
    for (int c = 0; c < 9; ++c) {  // full-width A..I: U+FF21.. = EF BC A1..
        s += "\xEF\xBC";
        s += static_cast<char>(0xA1 + c);
    }
    s += "\n";
    for (int r = 0; r < 9; ++r) {
        s += std::to_string(r + 1);
        s += ":";
        for (int c = 0; c < 9; ++c) s += bit2DBstr(values[9 * r + c]);
        s += "\n";
    }
    return s;
}

std::string BBoard99::candText9() const {
    std::string s = "       ";
    for (int c = 0; c < 9; ++c) {
        s += static_cast<char>('A' + c);
        if (c < 8) s += "         ";
    }
    s += "\n";
    for (int r = 0; r < 9; ++r) {
        s += std::to_string(r + 1);
        s += ": ";
        for (int c = 0; c < 9; ++c) {
            s += candStr(m_cand[9 * r + c]);
            s += " ";
        }
        s += "\n";
    }
    return s;
}

// ---- uniqueness test (straightforward depth-first search) -------------------------

bool BBoard99::checkCandPruDtmBasic() {
    for (int i = 0; i < N_CELLS; ++i) {
        m_cell[i] = m_quest[i];
        m_fixed[i] = m_quest[i] != 0;
    }
    m_bitsOffLog.clear();
    if (m_bitsOffLog.capacity() < 4096) m_bitsOffLog.reserve(4096);
    m_dtmList.clear();
    if (m_dtmList.capacity() < 128) m_dtmList.reserve(128);  // a cell is queued at most once
    setupCandidate(m_quest);
    m_nAnswer = 0;
    checkCandPruDtm(0);
    return m_nAnswer == 1;
}

bool BBoard99::checkCandPruDtm(int from) {
    int i = from;
    while (i < N_CELLS && m_fixed[i]) ++i;
    if (i >= N_CELLS) {
        if (m_nAnswer++ == 1) return true;  // second solution: stop everything
        std::memcpy(m_ans, m_cell, sizeof m_ans);
        return false;
    }
    const unsigned c = m_cand[i];
    if (c == 0) return false;
    const size_t L = m_bitsOffLog.size();
    const size_t D = m_dtmList.size();
    for (unsigned rest = c; rest; rest &= rest - 1) {
        const uint16_t b = static_cast<uint16_t>(rest & (0u - rest));  // lowest digit bit
        m_cell[i] = b;
        if (makeBitsOffPruDtm(i, b)) {
            if (putDeterminedPos(static_cast<int>(D)) && checkCandPruDtm(i + 1)) return true;
            for (size_t k = D; k < m_dtmList.size(); ++k) {
                m_cell[m_dtmList[k]] = 0;
                m_fixed[m_dtmList[k]] = false;
            }
        }
        m_dtmList.resize(D);
        for (size_t k = m_bitsOffLog.size(); k > L; k -= 2)
            m_cand[m_bitsOffLog[k - 2]] |= static_cast<uint16_t>(m_bitsOffLog[k - 1]);
        m_bitsOffLog.resize(L);
        m_cell[i] = 0;
    }
    return false;
}

bool BBoard99::makeBitsOffPruDtm(int ix, uint16_t mask) {
    const int r = ix / 9, c = ix % 9;
    // Touches one peer; false when it loses its last candidate.
    auto touch = [this, mask](int p) -> bool {
        if (m_cell[p] != 0 || !(m_cand[p] & mask)) return true;
        const uint16_t old = m_cand[p];
        m_bitsOffLog.push_back(p);
        m_bitsOffLog.push_back(old);
        const uint16_t now = static_cast<uint16_t>(old & ~mask);
        m_cand[p] = now;
        if (old == mask) return false;
        if ((now & (now - 1)) == 0) m_dtmList.push_back(p);  // one candidate left
        return true;
    };
    for (int j = 0; j < 9; ++j) {
        if (j != c && !touch(9 * r + j)) return false;
        if (j != r && !touch(9 * j + c)) return false;
    }
    const int b0 = blockIX0(ix);
    for (int k = 0; k < 9; ++k) {
        const int p = b0 + g_blockOffset[k];
        if (p != ix && !touch(p)) return false;
    }
    return true;
}

bool BBoard99::putDeterminedPos(int from) {
    for (size_t k = static_cast<size_t>(from); k < m_dtmList.size(); ++k) {
        const int p = m_dtmList[k];
        m_fixed[p] = true;
        m_cell[p] = m_cand[p];
        if (!makeBitsOffPruDtm(p, m_cand[p])) return false;
    }
    return true;
}

namespace {
bool g_useFastUniqueness = true;
}

void BBoard99::setUseFastUniqueness(bool on) { g_useFastUniqueness = on; }
bool BBoard99::usesFastUniqueness() { return g_useFastUniqueness; }

bool BBoard99::checkCandPruDtm() {
    if (!g_useFastUniqueness) return checkCandPruDtmBasic();
    // The fast counter finds the same count and the same first solution as the search
    // above, and hands back the clues' candidates; the working fields are then left as
    // that search leaves them after zero or one solution (also after two: cheap, and
    // nobody relies on the difference).
    m_nAnswer = fastCountSolutions(m_quest, 2, m_ans, m_cand);
    std::memcpy(m_cell, m_quest, sizeof m_cell);
    for (int i = 0; i < N_CELLS; ++i) m_fixed[i] = m_quest[i] != 0;
    m_bitsOffLog.clear();
    if (m_bitsOffLog.capacity() < 4096) m_bitsOffLog.reserve(4096);
    m_dtmList.clear();
    return m_nAnswer == 1;
}
