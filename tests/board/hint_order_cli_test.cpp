// velvane-engine hint against an order written out here, on the positions that
// grading meets in generated puzzles: with the candidates grading has narrowed
// (CANDS) and with the candidates that follow from the digits alone.
//
// The order here is the hint command's, searched one technique at a time; the
// record a technique prints is taken from `velvane-engine search NAME`, so the
// hint command must agree with the search that this order picks, line by line.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "board_fixtures.h"
#include "engine_process.h"

namespace {

struct Position {
    std::string puzzle;  // the digits placed so far
    std::string cands;   // grading's candidate masks at that point
};

std::string candsText(const BBoard99& b) {
    std::string s;
    for (int i = 0; i < 81; ++i) s += (i ? "," : "") + to_hex3str(b.m_cand[i]);
    return s;
}

// Every position before each search while grading `puzzle`, as calcDifficulty walks it.
void gradingPositions(const std::string& puzzle, std::vector<Position>& out) {
    BBoard99 b;
    fixtures::load(b, puzzle);
    for (int i = 0; i < 81; ++i) b.m_cell[i] = b.m_quest[i];
    b.setupCandidate(b.m_cell);
    b.m_difficulty = 0;
    for (int step = 0; step < 1000; ++step) {
        out.push_back({BBoard99::text(b.m_cell), candsText(b)});
        const Hint h = b.searchTech();
        if (!h || !b.applyTech(h)) break;
    }
}

// The hint command's order: the three singles, then the candidate techniques
// with the X-Wing ahead of the pairs. The first that applies names the search.
std::string firstApplying(BBoard99& b) {
    struct Step {
        const char* name;
        Hint (BBoard99::*search)() const;
    };
    static const Step kOrder[] = {
        {"searchFullHouse", &BBoard99::searchFullHouse},
        {"searchHiddenSingle", &BBoard99::searchHiddenSingle},
        {"searchNakedSingle", &BBoard99::searchNakedSingle},
        {"searchLockedCandidates", &BBoard99::searchLockedCandidates},
        {"xWing", &BBoard99::xWing},
        {"nakedPairs", &BBoard99::nakedPairs},
        {"hiddenPairs", &BBoard99::hiddenPairs},
        {"nakedTriples", &BBoard99::nakedTriples},
        {"hiddenTriples", &BBoard99::hiddenTriples},
    };
    for (const Step& s : kOrder)
        if ((b.*s.search)()) return s.name;
    return "";
}

// Batch output -> one record per input line (each ends with a blank line).
std::vector<std::string> records(const std::string& out) {
    std::vector<std::string> list;
    std::string cur;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            list.push_back(cur);
            cur.clear();
        } else {
            cur += line + "\n";
        }
    }
    return list;
}

}  // namespace

TEST(EngineCliHint, AgreesWithTheHintOrderOnGradingPositions) {
    std::vector<Position> positions;
    BBoard99::setSeed(2026);
    BBoard99 gen;
    struct Band {
        int count, minScore, maxScore;
    };
    // Normal, Hard and Extreme: the candidate techniques come up on their way.
    for (const Band& band : {Band{12, 100, 1000}, Band{16, 1000, 10000}, Band{8, 10000, 2147483647}}) {
        for (int n = 0; n < band.count; ++n) {
            gen.genQuest(81, band.minScore, band.maxScore);
            gradingPositions(gen.qText(), positions);
        }
    }
    ASSERT_GE(positions.size(), 2000u);

    // Each line twice: with grading's candidates and with none (the digits decide).
    std::string input;
    std::vector<std::string> lines, expectedName;
    for (const Position& p : positions) {
        for (bool withCands : {true, false}) {
            const std::string line = withCands ? p.puzzle + " " + p.cands : p.puzzle;
            BBoard99 b;
            fixtures::load(b, p.puzzle);
            if (withCands) {
                for (int i = 0; i < 81; ++i)
                    b.m_cand[i] = static_cast<uint16_t>(std::stoi(p.cands.substr(4 * i, 3), nullptr, 16));
            } else {
                b.calcCandidates();
            }
            lines.push_back(line);
            expectedName.push_back(firstApplying(b));
            input += line + "\n";
        }
    }
    const ProcResult hint = engine({"hint", "-"}, input);
    ASSERT_EQ(hint.status, 0) << hint.err;
    const std::vector<std::string> got = records(hint.out);
    ASSERT_EQ(got.size(), lines.size());

    // The expected records, one batch per search name.
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t k = 0; k < lines.size(); ++k) byName[expectedName[k]].push_back(k);
    std::map<std::string, int> seen;
    for (const auto& [name, which] : byName) {
        seen[name] = static_cast<int>(which.size());
        if (name.empty()) {
            for (size_t k : which) EXPECT_EQ(got[k], "m_tech=0\n") << lines[k];
            continue;
        }
        std::string batch;
        for (size_t k : which) batch += lines[k] + "\n";
        const ProcResult search = engine({"search", name, "-"}, batch);
        ASSERT_EQ(search.status, 0) << search.err;
        const std::vector<std::string> want = records(search.out);
        ASSERT_EQ(want.size(), which.size());
        int mismatches = 0;
        for (size_t j = 0; j < which.size() && mismatches < 5; ++j) {
            EXPECT_EQ(got[which[j]], want[j]) << name << " on " << lines[which[j]];
            mismatches += got[which[j]] != want[j];
        }
    }
    // The positions reach every kind of step the order can pick.
    for (const char* name : {"searchFullHouse", "searchHiddenSingle", "searchNakedSingle", "searchLockedCandidates",
                             "xWing", "nakedPairs", "hiddenPairs"})
        EXPECT_GT(seen[name], 0) << name;
    std::string tally;
    for (const auto& [name, n] : seen) tally += (name.empty() ? "none" : name) + "=" + std::to_string(n) + " ";
    std::cout << positions.size() << " positions, " << lines.size() << " lines: " << tally << "\n";
}
