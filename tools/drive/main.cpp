// velvane-drive: the game offscreen under a virtual clock, driven by a script.
//
//   velvane-drive [--store FILE] [--date YYYY-MM-DD] [--time HH:MM:SS]
//                 [--lang ja|en] [--seed N] [--out DIR]
//                 [--ads none|house|scripted] SCRIPT|-
//
// Web requests go out for real, as the game sends them (to the build's
// addresses or $VELVANE_WEB_BASE / $VELVANE_STORE_URL), and are recorded
// for `requests`. --ads chooses the ads provider (default house).
//
// Exit status: 0 when the script ran to its end (or the game ended itself),
// 1 when a command found the game not as expected or could not do its work,
// 2 for a line that is not understood (with its line number) or bad options.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "start/AppDelegate.h"
#include "start/Headless.h"
#include "app/Global.h"
#include "app/OneLine.h"
#include "engine/Eng.h"
#include "engine/Store.h"
#include "online/AdsKit.h"
#include "play/GameLayer.h"
#include "tools/drive/Commands.h"

namespace drive {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitNotUnderstood = 2;

// Set by SIGTERM and SIGINT: the frame loop and the script loop stop at
// once, the store is closed as at a normal end, and the exit status is
// 128 + the signal.
volatile std::sig_atomic_t g_stopSignal = 0;
// A pipe the handler writes a byte to, which the reading of a script from
// standard input waits on beside it: the signal ends that wait whichever
// thread took it and whenever it came (a flag tested before a blocking read
// would miss a signal that comes just after the test).
int g_wake[2] = {-1, -1};

void onStopSignal(int sig) {
    g_stopSignal = sig;
    if (g_wake[1] >= 0) {
        const char c = 1;
        ssize_t n = write(g_wake[1], &c, 1); // non-blocking; one byte is enough
        (void)n;
    }
}

void catchStopSignals(bool interactive) {
    if (interactive && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocked read of the script returns
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// The next line of the script on standard input (without its newline);
// false at its end or once a stop signal came.
bool readInputLine(std::string* line) {
    static std::string pending;
    static bool atEnd = false;
    for (;;) {
        std::size_t nl = pending.find('\n');
        if (nl != std::string::npos) {
            line->assign(pending, 0, nl);
            pending.erase(0, nl + 1);
            return true;
        }
        if (atEnd) {
            if (pending.empty()) return false;
            line->swap(pending);
            pending.clear();
            return true;
        }
        if (g_stopSignal) return false;
        pollfd p[2] = {{0, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        if (poll(p, g_wake[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno != EINTR) atEnd = true;
            continue;
        }
        if (p[1].revents) return false;
        if (p[0].revents) {
            char buf[4096];
            ssize_t n = read(0, buf, sizeof buf);
            if (n > 0) pending.append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) atEnd = true;
        }
    }
}

int stopped(int line) {
    std::cerr << "velvane-drive: stopped by " << (g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    if (line > 0) std::cerr << " at line " << line;
    std::cerr << "\n";
    return 128 + g_stopSignal;
}

bool isNumber(const std::string& s, bool integer) {
    if (s.empty()) return false;
    // The conversion functions set errno on overflow but do not clear it on success, so an old
    // value would make a good number fail the test at the end.
    errno = 0;
    char* end = nullptr;
    if (integer) {
        long long v = std::strtoll(s.c_str(), &end, 10);
        (void)v;
    } else {
        double v = std::strtod(s.c_str(), &end);
        // strtod also reads "inf" and "nan", which would otherwise pass as complete numbers.
        if (!std::isfinite(v)) return false;
    }
    // Text after the number, as in "12px", leaves end short of the terminator and is refused.
    return errno == 0 && end && *end == '\0';
}

// One parsed line.
struct Line {
    int number = 0;
    // Points into the registry and is not owned. Null stands for a blank line or a comment.
    const Command* cmd = nullptr;
    Args args;
};

// Reads `text` as a command line. Blank lines and lines starting with '#'
// give cmd == nullptr and true.
bool parseLine(const std::string& raw, Line& out, std::string* why) {
    std::string text = raw;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    std::size_t p = text.find_first_not_of(" \t");
    if (p == std::string::npos || text[p] == '#') return true;

    auto nextToken = [&](std::size_t& pos) {
        std::size_t s = text.find_first_not_of(" \t", pos);
        if (s == std::string::npos) {
            pos = text.size();
            return std::string();
        }
        std::size_t e = text.find_first_of(" \t", s);
        if (e == std::string::npos) e = text.size();
        pos = e;
        return text.substr(s, e - s);
    };

    std::size_t pos = p;
    std::string first = nextToken(pos);
    std::size_t afterFirst = pos;
    std::string second = nextToken(pos);
    const Command* cmd = nullptr;
    if (!second.empty()) cmd = findCommand(first + " " + second);
    if (!cmd) {
        cmd = findCommand(first);
        pos = afterFirst;
    }
    if (!cmd) {
        *why = "unknown command '" + first + "'";
        return false;
    }
    out.cmd = cmd;
    out.args = Args();
    for (const Arg& a : cmd->args) {
        std::size_t s = text.find_first_not_of(" \t", pos);
        if (s == std::string::npos) {
            if (a.optional) break;
            *why = cmd->name + ": missing " + a.name;
            return false;
        }
        if (a.kind == Arg::Text) {
            out.args.values().push_back(unescapeText(text.substr(s)));
            pos = text.size();
            break;
        }
        std::string tok = nextToken(pos);
        bool ok = true;
        if (a.kind == Arg::Number || a.kind == Arg::Integer) {
            ok = isNumber(tok, a.kind == Arg::Integer);
            const double v = ok ? std::strtod(tok.c_str(), nullptr) : 0;
            if (ok && (v < a.lo || v > a.hi)) {
                auto show = [](double x) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%.15g", x);
                    return std::string(buf);
                };
                *why = cmd->name + ": " + a.name + " " + tok + " is out of range " + show(a.lo) + ".." + show(a.hi);
                return false;
            }
        }
        else if (a.check) ok = a.check(tok);
        else if (!a.choices.empty()) {
            ok = false;
            for (const auto& c : a.choices) ok = ok || c == tok;
        }
        if (!ok) {
            *why = cmd->name + ": bad " + a.name + " '" + tok + "'";
            return false;
        }
        out.args.values().push_back(tok);
    }
    if (text.find_first_not_of(" \t", pos) != std::string::npos) {
        *why = cmd->name + ": too many arguments";
        return false;
    }
    return true;
}

class Driver : public Context {
public:
    std::ostream& out() override { return std::cout; }
    void fail(const std::string& message) override {
        if (!failed_) failMessage_ = message;
        failed_ = true;
    }
    void refuse(const std::string& message) override {
        fail(message);
        refused_ = true;
    }
    void frames(int n) override {
        for (int i = 0; i < n && !engine::engine().platform().exitRequested() && !g_stopSignal; ++i) {
            // Frame k starts at floor(k x 1,000,000 / 60) us after the start.
            clock_.setMicros(base_ + frame_ * 1000000 / 60);
            GameLayer::waitWhileMaking();  // a puzzle made on its thread takes no script time
            engine::director().frame();
            if (GameLayer::live() && GameLayer::live()->modes().has(play::PuzzleMode::Making)) {
                // Begun in this frame: loaded at the same moment, before the next line.
                GameLayer::waitWhileMaking();
                engine::director().frame();
            }
            ++frame_;
        }
    }
    void wait(double seconds) override { frames(static_cast<int>(std::llround(seconds * 60))); }
    void touchDown(engine::Vec2 p) override {
        engine::director().queueTouchDown(0, p);
        frames(1);
    }
    void touchMove(engine::Vec2 p) override {
        engine::director().queueTouchMove(0, p);
        frames(1);
    }
    void touchUp(engine::Vec2 p) override {
        engine::director().queueTouchUp(0, p);
        frames(1);
    }
    const std::string& outDir() const override { return outDir_; }
    engine::VirtualClock& clock() override { return clock_; }
    int line() const override { return line_; }
    int64_t frameCount() const override { return frame_; }

    // Options.
    std::string storeFile, outDir_ = ".", lang = "en", ads = "house";
    bool haveSeed = false;
    uint32_t seed = 0;
    engine::VirtualClock clock_;
    int64_t base_ = 0;
    int64_t frame_ = 0;

    bool started = false;
    bool failed_ = false;
    bool refused_ = false;
    std::string failMessage_;
    int line_ = 0;
    bool seenOther = false;
    std::unique_ptr<AppDelegate> app;

    bool start() {
        if (started) return true;
        started = true;
        engine::Engine& e = engine::engine();
        base_ = clock_.nowMicros();
        e.platform().setLanguage(lang);
        if (haveSeed) seedRandomForTests(seed);
        app = std::make_unique<AppDelegate>();
        if (!startHeadlessGame(clock_, app.get())) {
            std::cerr << "velvane-drive: the game did not start\n";
            return false;
        }
        frames(1); // frame 0, at the start time
        return true;
    }

    // Runs one parsed line; returns the exit status to stop with, or -1 to go on.
    int run(const Line& l) {
        line_ = l.number;
        if (!l.cmd) return -1;
        if (l.cmd->beforeStart) {
            if (seenOther) {
                std::cerr << "velvane-drive: line " << l.number << ": " << l.cmd->name
                          << " only before the first other command\n";
                return kExitNotUnderstood;
            }
        } else {
            seenOther = true;
            if (!start()) return kExitFailed;
        }
        bool ok = l.cmd->run(*this, l.args);
        std::cout.flush();
        if (g_stopSignal) return stopped(l.number);
        if (!ok || failed_) {
            std::cerr << "velvane-drive: line " << l.number << ": "
                      << text::oneLine(failMessage_.empty() ? l.cmd->name + " failed" : failMessage_) << "\n";
            return refused_ ? kExitNotUnderstood : kExitFailed;
        }
        if (started && engine::engine().platform().exitRequested()) return 0;
        return -1;
    }
};

bool parseDate(const std::string& s, int* y, int* m, int* d) {
    // sscanf alone would take "2025-1-5" or ignore text after the day; the length of 10 requires
    // the full form.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d", y, m, d) != 3 || s.size() != 10) return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*m < 1 || *m > 12 || *d < 1 || *d > days[*m - 1]) return false;
    // The table allows 29 days in February, and this narrows it: 2024-02-29 passes, 2025-02-29 and
    // 1900-02-29 do not.
    bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    return !(*m == 2 && *d == 29 && !leap);
}

bool parseTime(const std::string& s, int* h, int* m, int* sec) {
    // As with the date, the length rules out short fields and trailing text. The limits below
    // refuse 24:00:00 and a 60th second.
    if (std::sscanf(s.c_str(), "%2d:%2d:%2d", h, m, sec) != 3 || s.size() != 8) return false;
    return *h >= 0 && *h < 24 && *m >= 0 && *m < 60 && *sec >= 0 && *sec < 60;
}

int help() {
    std::cout << "usage: velvane-drive [--store FILE] [--date YYYY-MM-DD] [--time HH:MM:SS] [--lang ja|en]\n"
                 "                     [--seed N] [--ads none|house|scripted] [--out DIR] SCRIPT|-\n"
                 "Plays SCRIPT (or standard input) on the game offscreen under a virtual clock.\n"
                 "Without --store a fresh store in a scratch folder. Exit status: 0 done, 1 the\n"
                 "game was not as expected, 2 a line or option not understood or the store in\n"
                 "use by another game, 128+N stopped by signal N (SIGTERM, SIGINT).\n\ncommands:\n";
    for (const Command* c : allCommands()) {
        std::string line = c->name;
        for (const Arg& a : c->args) line += a.optional ? " [" + a.name + "]" : " " + a.name;
        if (line.size() < 34) line.resize(34, ' ');
        std::cout << "  " << line << " " << c->help << "\n";
    }
    return 0;
}

int usage(const std::string& why) {
    std::cerr << "velvane-drive: " << text::oneLine(why) << "\n"
              << "usage: velvane-drive [--store FILE] [--date YYYY-MM-DD] [--time HH:MM:SS] [--lang ja|en] "
                 "[--seed N] [--out DIR] [--ads none|house|scripted] SCRIPT|-\n";
    return kExitNotUnderstood;
}

// mkdtemp writes the folder's name into tmpl, which therefore has to be a writable array. *dir is
// set only on success, and driveMain later takes a non-empty one as the sign that there is
// something to delete.
std::string makeTempStore(std::string* dir) {
    char tmpl[] = "/tmp/velvane-drive-XXXXXX";
    if (!mkdtemp(tmpl)) return {};
    *dir = tmpl;
    return *dir + "/settings.db";
}

} // namespace

int driveMain(int argc, char** argv) {
    Driver d;
    int year = 2025, month = 1, day = 15, hour = 10, minute = 0, second = 0;
    std::string script;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* v) {
            if (i + 1 >= argc) return false;
            *v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") return help();
        if (a == "--store") {
            if (!value(&d.storeFile) || d.storeFile.empty()) return usage("--store needs a file");
        } else if (a == "--date") {
            if (!value(&v) || !parseDate(v, &year, &month, &day)) return usage("--date needs YYYY-MM-DD");
        } else if (a == "--time") {
            if (!value(&v) || !parseTime(v, &hour, &minute, &second)) return usage("--time needs HH:MM:SS");
        } else if (a == "--lang") {
            if (!value(&v) || (v != "ja" && v != "en")) return usage("--lang needs ja or en");
            d.lang = v;
        } else if (a == "--seed") {
            if (!value(&v) || !isNumber(v, true) || std::strtoll(v.c_str(), nullptr, 10) < 0 ||
                std::strtoll(v.c_str(), nullptr, 10) > 0xFFFFFFFFLL)
                return usage("--seed needs a number 0..4294967295");
            d.haveSeed = true;
            d.seed = static_cast<uint32_t>(std::strtoll(v.c_str(), nullptr, 10));
        } else if (a == "--ads") {
            if (!value(&d.ads) || !makeAdsProvider(d.ads)) return usage("--ads needs none, house or scripted");
        } else if (a == "--out") {
            if (!value(&d.outDir_) || d.outDir_.empty()) return usage("--out needs a folder");
        } else if (a == "-" || a.rfind("--", 0) != 0) {
            if (haveScript) return usage("one script only");
            script = a;
            haveScript = true;
        } else {
            return usage("unknown option " + a);
        }
    }
    if (!haveScript) return usage("no script given");
    d.clock_.setLocal(year, month, day, hour, minute, second);

    // Read the whole script first, so that a line not understood stops the
    // run before anything of it has run.
    std::vector<Line> lines;
    bool interactive = script == "-";
    if (!interactive) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "velvane-drive: cannot read " << text::oneLine(script) << "\n";
            return kExitNotUnderstood;
        }
        std::string text;
        int n = 0;
        bool seenOther = false;
        while (std::getline(in, text)) {
            Line l;
            l.number = ++n;
            std::string why;
            if (!parseLine(text, l, &why)) {
                std::cerr << "velvane-drive: line " << n << ": not understood: " << text::oneLine(why) << "\n";
                return kExitNotUnderstood;
            }
            if (l.cmd && l.cmd->beforeStart && seenOther) {
                std::cerr << "velvane-drive: line " << n << ": " << l.cmd->name << " only before the first other command\n";
                return kExitNotUnderstood;
            }
            if (l.cmd && !l.cmd->beforeStart) seenOther = true;
            lines.push_back(std::move(l));
        }
    }

    std::string tempDir;
    std::string storeFile = d.storeFile;
    if (storeFile.empty()) {
        storeFile = makeTempStore(&tempDir);
        if (storeFile.empty()) {
            std::cerr << "velvane-drive: cannot make a temporary store\n";
            return kExitFailed;
        }
    }
    // The player's own settings are never touched: a named file or a fresh one.
    ServiceOptions services;
    services.storeFile = storeFile;
    services.audio = false;
    services.ads = d.ads;
    services.recordRequests = true;
    if (!installGameServices(services)) {
        std::cerr << "velvane-drive: store in use: " << text::oneLine(storeFile)
                  << " is held by another game or driver\n";
        return kExitNotUnderstood;
    }

    catchStopSignals(interactive);
    int status = 0;
    if (interactive) {
        std::string text;
        int n = 0;
        while (!g_stopSignal && readInputLine(&text)) {
            Line l;
            l.number = ++n;
            std::string why;
            if (!parseLine(text, l, &why)) {
                std::cerr << "velvane-drive: line " << n << ": not understood: " << text::oneLine(why) << "\n";
                status = kExitNotUnderstood;
                break;
            }
            int rc = d.run(l);
            if (rc >= 0) {
                status = rc;
                break;
            }
        }
    } else {
        for (const Line& l : lines) {
            if (g_stopSignal) break;
            int rc = d.run(l);
            if (rc >= 0) {
                status = rc;
                break;
            }
        }
    }
    if (g_stopSignal && status < 128) status = stopped(0);
    std::cout.flush();

    engine::engine().store().close();
    if (!tempDir.empty()) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) std::remove((storeFile + suffix).c_str());
        ::rmdir(tempDir.c_str());
    }
    engine::engine().shutdown();
    return status;
}

} // namespace drive

int main(int argc, char** argv) { return drive::driveMain(argc, argv); }
