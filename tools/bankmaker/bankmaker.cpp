// velvane-bankmaker: makes the puzzle bank, content/bank/<Level>Pack<N>.txt.
//
//   velvane-bankmaker [--jobs N] [--out DIR] [--packs NAME,NAME...] [--plain]
//
// Every pack has its own seed, written in the table below, and is made by one
// worker thread from that seed alone, on a board with an engine generator of
// its own. So the files come out byte for byte the same whatever the number of
// workers and in whatever order they finish.
//
// A worker seeds its generator with its pack's seed and calls genQuest
// with its level's blank limit and score band, keeping each puzzle whose
// givens fit the level (Beginner 46..49, the others 23..39) and that it has
// not made before, until it has its pack's size plus kSpares. The parent then
// takes the packs in table order and gives each the first puzzles of its
// stream that no earlier pack holds, so the whole bank is distinct.
//
// --jobs    workers at once (default: every core)
// --out     folder for the files (default: the game's content/bank)
// --packs   make only these packs (for checks; the others are left alone)
// --plain   use the straightforward uniqueness test (to check that the fast
//           one makes the same bank)
// Progress goes to standard error; the exit status is 0 when every file was
// written.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "board/BBoard99.h"
#include "puzzles/Levels.h"
#include "puzzles/PackCatalogue.h"

namespace {

// Size and generator seed of every pack, in the order of the catalogue
// (puzzles/PackCatalogue.h): Beginner 1..10, Easy 1..20, Normal 1..30, Hard 1..30, Extreme 1..10.
struct Making {
    int size;       // puzzles in the pack
    uint32_t seed;  // the engine generator's seed for this pack
};
const Making kMaking[] = {
    {100, 1433828299u},  // BeginnerPack1
    {100, 1179651915u},  // BeginnerPack2
    {100, 1090313099u},  // BeginnerPack3
    {100, 1426847783u},  // BeginnerPack4
    {100, 146891072u},  // BeginnerPack5
    {100, 1194702982u},  // BeginnerPack6
    {100, 1570982669u},  // BeginnerPack7
    {100, 1692920525u},  // BeginnerPack8
    {100, 221743519u},  // BeginnerPack9
    {100, 217838353u},  // BeginnerPack10
    {100, 252594745u},  // EasyPack1
    {100, 359161044u},  // EasyPack2
    {100, 2090923189u},  // EasyPack3
    {100, 1187584445u},  // EasyPack4
    {100, 1397430462u},  // EasyPack5
    {100, 588206221u},  // EasyPack6
    {100, 1102110470u},  // EasyPack7
    {100, 59167320u},  // EasyPack8
    {100, 1520160678u},  // EasyPack9
    {100, 2086273962u},  // EasyPack10
    {100, 731795117u},  // EasyPack11
    {100, 97666553u},  // EasyPack12
    {100, 1387574525u},  // EasyPack13
    {100, 643768641u},  // EasyPack14
    {100, 1090704029u},  // EasyPack15
    {100, 84531538u},  // EasyPack16
    {100, 163328267u},  // EasyPack17
    {100, 1816036825u},  // EasyPack18
    {100, 1056895450u},  // EasyPack19
    {100, 2032754238u},  // EasyPack20
    {100, 1992875764u},  // NormalPack1
    {100, 1114899693u},  // NormalPack2
    {100, 1854551175u},  // NormalPack3
    {100, 1107203924u},  // NormalPack4
    {100, 1146235248u},  // NormalPack5
    {100, 68105382u},  // NormalPack6
    {100, 1359667328u},  // NormalPack7
    {100, 623515284u},  // NormalPack8
    {100, 736051721u},  // NormalPack9
    {100, 1613806121u},  // NormalPack10
    {100, 159703036u},  // NormalPack11
    {100, 1534001059u},  // NormalPack12
    {100, 1574039971u},  // NormalPack13
    {100, 381770230u},  // NormalPack14
    {100, 542013616u},  // NormalPack15
    {100, 1466959624u},  // NormalPack16
    {100, 908144311u},  // NormalPack17
    {100, 661404036u},  // NormalPack18
    {100, 2116190689u},  // NormalPack19
    {100, 2059962760u},  // NormalPack20
    {100, 1106966456u},  // NormalPack21
    {100, 46991670u},  // NormalPack22
    {100, 208060675u},  // NormalPack23
    {100, 2118582095u},  // NormalPack24
    {100, 1384733683u},  // NormalPack25
    {100, 1601271623u},  // NormalPack26
    {100, 1872025879u},  // NormalPack27
    {100, 1057135636u},  // NormalPack28
    {100, 163465575u},  // NormalPack29
    {100, 1344100424u},  // NormalPack30
    {100, 1006097044u},  // HardPack1
    {100, 5895903u},  // HardPack2
    {100, 66684341u},  // HardPack3
    {100, 985648806u},  // HardPack4
    {100, 2083574680u},  // HardPack5
    {100, 456325446u},  // HardPack6
    {100, 1236588330u},  // HardPack7
    {100, 771010461u},  // HardPack8
    {100, 1387014948u},  // HardPack9
    {100, 902070280u},  // HardPack10
    {100, 1716554931u},  // HardPack11
    {100, 634023238u},  // HardPack12
    {100, 1604613412u},  // HardPack13
    {100, 1346037946u},  // HardPack14
    {100, 547479538u},  // HardPack15
    {100, 223933358u},  // HardPack16
    {100, 1582754852u},  // HardPack17
    {100, 133682491u},  // HardPack18
    {100, 46125096u},  // HardPack19
    {100, 1901638438u},  // HardPack20
    {100, 1270214964u},  // HardPack21
    {100, 2069391758u},  // HardPack22
    {100, 1576523672u},  // HardPack23
    {100, 650019877u},  // HardPack24
    {100, 187112659u},  // HardPack25
    {100, 1874114725u},  // HardPack26
    {100, 1128910048u},  // HardPack27
    {100, 1641547946u},  // HardPack28
    {100, 1230622368u},  // HardPack29
    {100, 256295131u},  // HardPack30
    {100, 2031014443u},  // ExtremePack1
    {100, 1228575336u},  // ExtremePack2
    {81, 1303411573u},  // ExtremePack3
    {91, 271861477u},  // ExtremePack4
    {100, 1473445894u},  // ExtremePack5
    {75, 947594043u},  // ExtremePack6
    {75, 851869617u},  // ExtremePack7
    {81, 1019383488u},  // ExtremePack8
    {82, 1710014918u},  // ExtremePack9
    {89, 1198905029u},  // ExtremePack10
};
static_assert(sizeof(kMaking) / sizeof(kMaking[0]) == kNumPacks, "one entry per pack of the catalogue");

struct Pack {
    std::string name;  // file stem
    int level;         // 1..5
    int size;
    uint32_t seed;
};

// The catalogue's packs with their sizes and seeds.
const std::vector<Pack> kPacks = [] {
    std::vector<Pack> packs;
    for (const PackLevel& l : kPackLevels)
        for (int n = 1; n <= l.packs; ++n) {
            const Making& m = kMaking[packs.size()];
            packs.push_back({std::string(l.name) + "Pack" + std::to_string(n), l.level, m.size, m.seed});
        }
    return packs;
}();
// Extra puzzles a worker makes so that a pack can skip one an earlier pack holds.
constexpr int kSpares = 2;

int givens(const std::string& q) {
    return static_cast<int>(std::count_if(q.begin(), q.end(), [](char c) { return c >= '1' && c <= '9'; }));
}

// ---- worker: one pack's stream ------------------------------------------------------

struct Job {
    int pack = -1;
    std::vector<std::string> lines;  // written by its worker only, read after the join
    std::atomic<int> made{0};        // lines so far, for the progress display
};

void makePack(Job& job) {
    const Pack& p = kPacks[job.pack];
    const GenParams gp = genParamsFor(p.level);
    EngineRandom random(p.seed);
    BBoard99 b;
    b.useRandom(random);
    std::unordered_set<std::string> made;
    while (static_cast<int>(job.lines.size()) < p.size + kSpares) {
        b.genQuest(gp.limit, gp.minScore, gp.maxScore);
        std::string q = b.qText();
        const int n = givens(q);
        if (n < bankMinGivens(p.level) || n > bankMaxGivens(p.level)) continue;
        if (!made.insert(q).second) continue;
        job.lines.push_back(std::move(q));
        job.made.store(static_cast<int>(job.lines.size()), std::memory_order_relaxed);
    }
}

// ---- parent: workers, progress, merging -------------------------------------------

bool writeFile(const std::string& path, const std::vector<std::string>& lines) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << '\n';
        if (!out.flush()) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

int usage(const std::string& what) {
    std::cerr << "velvane-bankmaker: " << what
              << "\nusage: velvane-bankmaker [--jobs N] [--out DIR] [--packs NAME,NAME...] [--plain]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    if (jobs < 1) jobs = 1;
#ifdef VELVANE_CONTENT_DIR
    std::string outDir = std::string(VELVANE_CONTENT_DIR) + "/bank";
#else
    std::string outDir = "bank";
#endif
    bool plain = false;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                usage(std::string(what) + " needs a value");
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--jobs") {
            jobs = std::atoi(value("--jobs").c_str());
            if (jobs < 1) return usage("--jobs must be at least 1");
        } else if (a == "--out") {
            outDir = value("--out");
        } else if (a == "--packs") {
            std::stringstream ss(value("--packs"));
            std::string name;
            while (std::getline(ss, name, ',')) only.insert(name);
        } else if (a == "--plain") {
            plain = true;
        } else {
            return usage("unknown argument '" + a + "'");
        }
    }

    // Make the output folder first, so a bad --out fails before the long run, not after it.
    {
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        if (ec) {
            std::cerr << "velvane-bankmaker: cannot create " << outDir << ": " << ec.message() << "\n";
            return 1;
        }
    }

    // Jobs hold atomics: built in place, never moved.
    size_t nJobs = 0;
    for (int k = 0; k < kNumPacks; ++k) nJobs += only.empty() || only.count(kPacks[k].name);
    std::vector<Job> all(nJobs);
    for (int k = 0, n = 0; k < kNumPacks; ++k)
        if (only.empty() || only.count(kPacks[k].name)) all[n++].pack = k;
    if (all.size() != (only.empty() ? static_cast<size_t>(kNumPacks) : only.size()))
        return usage("--packs names a pack that does not exist");

    // The slow levels first, so that no long pack starts last.
    std::vector<int> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return kPacks[all[a].pack].level > kPacks[all[b].pack].level; });

    int wanted = 0;
    for (const Job& j : all) wanted += kPacks[j.pack].size + kSpares;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::cerr << "making " << all.size() << " packs (" << wanted << " puzzles with spares) with " << jobs
              << " workers" << (plain ? ", plain uniqueness test" : "") << "\n";

    BBoard99::setUseFastUniqueness(!plain);  // before any worker starts
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    std::atomic<int> busy{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < order.size();) {
            ++busy;
            makePack(all[order[i]]);
            --busy;
            ++finished;
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs && w < static_cast<int>(order.size()); ++w) workers.emplace_back(work);
    double lastShown = -1;
    for (;;) {
        const size_t done = finished.load();
        if (elapsed() - lastShown >= 1.0 || done == all.size()) {
            lastShown = elapsed();
            int made = 0;
            for (const Job& j : all) made += j.made.load(std::memory_order_relaxed);
            char line[160];
            std::snprintf(line, sizeof line, "\r[%6.1f s] packs %3zu/%zu, puzzles %5d/%d, workers %2d", elapsed(),
                          done, all.size(), made, wanted, busy.load());
            std::cerr << line << std::flush;
        }
        if (done == all.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : workers) t.join();
    std::cerr << "\n";

    // Merge in table order: each pack skips puzzles an earlier pack holds.
    std::unordered_set<std::string> taken;
    int written = 0;
    for (Job& job : all) {
        const Pack& p = kPacks[job.pack];
        std::vector<std::string> keep;
        for (const std::string& q : job.lines) {
            if (static_cast<int>(keep.size()) == p.size) break;
            if (taken.insert(q).second) keep.push_back(q);
        }
        if (static_cast<int>(keep.size()) < p.size) {
            std::cerr << "velvane-bankmaker: " << p.name << " ran out of spares; raise kSpares\n";
            return 1;
        }
        const std::string path = outDir + "/" + p.name + ".txt";
        if (!writeFile(path, keep)) {
            std::cerr << "velvane-bankmaker: cannot write " << path << "\n";
            return 1;
        }
        written += p.size;
    }
    std::cerr << "wrote " << written << " puzzles in " << all.size() << " files to " << outDir << " in " << elapsed()
              << " s\n";
    return 0;
}
