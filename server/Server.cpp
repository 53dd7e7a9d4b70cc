/*
 * Serves the game's pages, statistics form, ranking, browser build, health check and metrics over
 * HTTP or HTTPS with cpp-httplib. Impl's constructor picks the kind of server and setUp registers
 * hooks and routes: a request has its start time noted, runs its handler, gets default headers or
 * an error body, and is counted by the logger. Posts go through the rate limit and readPost to the
 * Committer, and ranking pages come from the RankingCache. Handlers run on several pool threads,
 * so what they share is atomic or behind a mutex. The owner checks ready(), calls bind and then
 * serve, which blocks until stop.
 */
#include "server/Server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "server/Committer.h"
#include "server/Pages.h"
#include "server/RankingCache.h"

namespace server {

// ---------------------------------------------------------------- helpers

namespace {

constexpr const char kBase[] = "/games/Sudoku/";
// The closing slash matters: onPlay cuts off exactly this prefix and takes the rest as a relative
// path.
constexpr const char kPlay[] = "/games/Sudoku/play/";
// A script added to one of the server's own pages would be blocked until this policy names a
// source for it; 'unsafe-inline' covers styles only.
constexpr const char kPagePolicy[] =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; base-uri 'none'; form-action 'self'; "
    "frame-ancestors 'none'";

// Where requests go, for the metrics.
enum Route { kInfo, kPost, kRankJson, kRankPage, kSite, kPlayFiles, kHealth, kMetrics, kOther, kRoutes };
// Indexed by Route, so the order must follow the enum. A route added there without a name here
// would leave a null pointer for metricsText to read.
const char* const kRouteNames[kRoutes] = {"info", "post", "rank_json", "rank_page", "site", "play", "healthz", "metrics", "other"};
// Upper bounds in seconds, ascending; slower requests show only in the +Inf bucket.
constexpr std::array<double, 11> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.02, 0.05, 0.1, 0.25, 0.5, 1.0};

// Looks at the path alone, so a GET of the form's address counts as "post" as well. The forms
// without a closing slash differ: "/games/Sudoku" is "site", but "/games/Sudoku/play" is "other".
Route routeOf(const std::string& path) {
    if (path == "/games/Sudoku/info.txt") return kInfo;
    if (path == "/games/Sudoku/form/postStat.php") return kPost;
    if (path == "/games/Sudoku/form/rank.json") return kRankJson;
    if (path == "/games/Sudoku/form/rank.php") return kRankPage;
    if (path == "/games/Sudoku/" || path == "/games/Sudoku") return kSite;
    if (path.rfind(kPlay, 0) == 0) return kPlayFiles;
    if (path == "/healthz") return kHealth;
    if (path == "/metrics") return kMetrics;
    return kOther;
}

// The counters start at zero with the process and only grow. Each is atomic by itself, so a scrape
// during traffic may see one request in some of them and not yet in others.
struct Metrics {
    std::atomic<uint64_t> requests[kRoutes] = {};
    std::atomic<uint64_t> buckets[kRoutes][kBuckets.size()] = {};
    std::atomic<uint64_t> latencyMicros[kRoutes] = {};
    std::atomic<uint64_t> errors{0};  // answers of 5xx
    std::atomic<uint64_t> refused{0}; // answers of 4xx
    std::atomic<uint64_t> postsStored{0}, postsRefused{0}, postsLimited{0}, postsFailed{0};

    void observe(Route r, double seconds, int status) {
        // Counted before the buckets, while metricsText reads the buckets first, so its +Inf
        // value, taken from here, is not behind a finite bucket.
        ++requests[r];
        latencyMicros[r] += static_cast<uint64_t>(seconds * 1e6);
        // Buckets are cumulative, as Prometheus expects: an answer in 0.003 s adds one to the
        // 0.005 bucket and to each larger one, eight in all.
        for (size_t i = 0; i < kBuckets.size(); ++i)
            if (seconds <= kBuckets[i]) ++buckets[r][i];
        if (status >= 500) ++errors;
        else if (status >= 400) ++refused;
    }
};

// A token bucket per client address: `perMinute` posts a minute, as many at once.
class RateLimit {
public:
    explicit RateLimit(int perMinute) : perMinute_(perMinute) {}
    // Takes one token if there is one. With 6 a minute, six posts may come at once, the seventh is
    // refused, and a new token is there after ten seconds. A limit of zero or less turns the check
    // off.
    bool allow(const std::string& address) {
        if (perMinute_ <= 0) return true;
        auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        if (buckets_.size() > 100000) {
            // Addresses idle long enough to be full again are forgotten.
            for (auto it = buckets_.begin(); it != buckets_.end();)
                it = refill(it->second, now) >= perMinute_ ? buckets_.erase(it) : std::next(it);
        }
        // A new address starts with a full bucket, and try_emplace leaves a known one as it is.
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{static_cast<double>(perMinute_), now});
        double tokens = fresh ? it->second.tokens : refill(it->second, now);
        // A refused post costs nothing, and the part of a token earned so far stays in the bucket.
        if (tokens < 1) return false;
        it->second.tokens = tokens - 1;
        return true;
    }

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    // Credits the time since `last` and moves `last` on, so a second call with the same `now`, as
    // after the sweep in allow, adds nothing. At 6 a minute, 30 seconds give 3 tokens, capped at
    // 6.
    double refill(Bucket& b, std::chrono::steady_clock::time_point now) {
        double minutes = std::chrono::duration<double>(now - b.last).count() / 60.0;
        b.tokens = std::min<double>(perMinute_, b.tokens + minutes * perMinute_);
        b.last = now;
        return b.tokens;
    }
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

// Goes by the ending, in lower case only. Answers carry "nosniff", so a browser refuses a script
// sent with the wrong type: a new kind of script file needs an entry here.
const char* mimeType(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"}, {".js", "application/javascript; charset=utf-8"},
        {".mjs", "application/javascript; charset=utf-8"}, {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"}, {".json", "application/json"},
        {".webmanifest", "application/manifest+json"}, {".png", "image/png"}, {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"}, {".jpg", "image/jpeg"}, {".webp", "image/webp"}, {".txt", "text/plain; charset=utf-8"},
        {".ttf", "font/ttf"}, {".otf", "font/otf"}, {".woff2", "font/woff2"}, {".ogg", "audio/ogg"},
        {".mp3", "audio/mpeg"}, {".wav", "audio/wav"}, {".data", "application/octet-stream"}};
    for (auto& [ext, type] : kTypes) {
        size_t n = std::strlen(ext);
        if (path.size() >= n && path.compare(path.size() - n, n, ext) == 0) return type;
    }
    return "application/octet-stream";
}

// A file name with a content hash in it (name.0123abcd.js, name-0123abcdef.wasm)
// never changes its content, so browsers may keep it for a year.
bool versionedName(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t run = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (hex) {
            ++run;
        } else {
            // A run counts when it has at least eight lower-case hex digits, '.' or '-' before it
            // and '.' after it. In "name.0123abcd.js" the second dot ends a run of 8 and the
            // character before the run is the first dot. "app-cafe.js" has only four. Digits alone
            // count too, so a file with such a name must not be changed in place.
            if (run >= 8 && i >= run + 1 && (name[i - run - 1] == '.' || name[i - run - 1] == '-') && c == '.') return true;
            run = 0;
        }
    }
    return false;
}

// The HTTP library compresses an answer of these types itself when the
// browser accepts it (text/..., and a few exact types), so a pre-compressed
// copy of such a file would be compressed twice; it is sent as it is and
// the library compresses it. The types above that it leaves alone (scripts
// with a charset, wasm, images) go out as their pre-compressed copies.
bool libraryCompresses(const std::string& type) {
    if (type.rfind("text/", 0) == 0) return type != "text/event-stream";
    // Compared whole: .json files match, while .js files, whose type carries a charset, do not and
    // go on to their compressed copies.
    for (const char* t : {"image/svg+xml", "application/javascript", "application/json", "application/xml",
                          "application/protobuf", "application/xhtml+xml"})
        if (type == t) return true;
    return false;
}

bool regularFile(const std::string& path, off_t* size) {
    // stat follows links, so a link to a file passes here; insideSite then checks where it leads.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = st.st_size;
    return true;
}

bool readFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file puts the stream in a failed state, but str() is still the right, empty
    // content, so the state is not checked.
    s << in.rdbuf();
    *out = s.str();
    return true;
}

bool accepts(const httplib::Request& req, const char* coding) {
    std::string ae = req.get_header_value("Accept-Encoding");
    size_t at = ae.find(coding);
    if (at == std::string::npos) return false;
    // "br;q=0" refuses it.
    size_t end = ae.find(',', at);
    std::string part = ae.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Any "q=0." counts as a yes, to tell "br;q=0.5" (taken) from "br;q=0" (refused). A coding
    // without a q is taken.
    return part.find("q=0") == std::string::npos || part.find("q=0.") != std::string::npos;
}

// A path below the site's folder with no step up or sideways out of it:
// segments of "..", ".", empty ones, back slashes and NULs are refused.
bool safeRelative(const std::string& rel) {
    if (rel.empty()) return true;
    if (rel.find('\0') != std::string::npos || rel.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // `<=` lets the empty segment after a closing slash be looked at: "maps/" gives "maps" and
    // then "" at the very end, which is allowed, while "a//b" or a leading slash gives an empty
    // one earlier and is refused.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        std::string seg = rel.substr(start, end - start);
        if (seg == ".." || seg == ".") return false;
        if (seg.empty() && end != rel.size()) return false;
        if (!seg.empty() && seg[0] == '.') return false; // no hidden files
        start = end + 1;
    }
    return true;
}

// A missing parameter and an empty one look the same here; callers that must tell them apart use
// has_param.
std::string queryValue(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

} // namespace

// ---------------------------------------------------------------- Server

struct Server::Impl {
    // Held by reference, here and by the handlers, so the database must outlive the server.
    Database& db;
    // Declared before `limit`, whose initializer reads postsPerMinute from here because the
    // constructor's argument has been moved from by then.
    ServerOptions options;
    std::unique_ptr<httplib::Server> http;
    Committer committer;
    RateLimit limit;
    RankingCache cache;
    Metrics metrics;
    // Guards infoText and infoRead; currentInfoText holds it through its database read.
    std::mutex infoMutex;
    std::string infoText;
    std::chrono::steady_clock::time_point infoRead{};
    bool tlsOk = true;
    // Set by the socket options callback during bind, which then uses it to lengthen the queue.
    int listenSocket = -1;
    std::string siteRoot; // the site's folder with its links resolved

    Impl(Database& d, ServerOptions o) : db(d), options(std::move(o)), committer(d), limit(options.postsPerMinute) {
        // One of the two files is enough to choose TLS, so a half-filled configuration makes
        // ready() false instead of quietly serving plain HTTP.
        if (!options.certFile.empty() || !options.keyFile.empty()) {
            auto tls = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
            tlsOk = tls->is_valid();
            http = std::move(tls);
        } else {
            http = std::make_unique<httplib::Server>();
        }
        char resolved[PATH_MAX];
        // Resolved once: if the site's path is a link and is later pointed elsewhere, the server
        // must be restarted to serve the new folder.
        if (!options.site.empty() && realpath(options.site.c_str(), resolved)) siteRoot = resolved;
        setUp();
    }

    static bool japanese(const httplib::Request& req) {
        return wantsJapanese(req.get_header_value("Accept-Language"), queryValue(req, "lang"));
    }

    void html(httplib::Response& res, const std::string& body) {
        res.set_content(body, "text/html; charset=utf-8");
        res.set_header("Cache-Control", "no-cache");
        res.set_header("Vary", "Accept-Language");
    }

    // Programs read the form's and rank.json's answers, so those get `line` as plain text. Other
    // paths get an HTML page made from the status alone, and `line` is not shown there.
    void fail(const httplib::Request& req, httplib::Response& res, int status, const std::string& line) {
        res.status = status;
        if (req.path.rfind("/games/Sudoku/form/postStat.php", 0) == 0 || req.path == "/games/Sudoku/form/rank.json")
            res.set_content(line + "\n", "text/plain; charset=utf-8");
        else
            html(res, errorPage(status, japanese(req)));
    }

    std::string clientAddress(const httplib::Request& req) {
        if (options.trustProxy) {
            std::string xff = req.get_header_value("X-Forwarded-For");
            if (!xff.empty()) {
                // The nearest proxy adds its entry last, so "a, b" gives "b"; earlier entries are
                // whatever the client sent. Without trustProxy the header is ignored, or a client
                // could name a new address, and get a full bucket, with each post.
                size_t comma = xff.rfind(',');
                std::string last = comma == std::string::npos ? xff : xff.substr(comma + 1);
                size_t a = last.find_first_not_of(' ');
                if (a != std::string::npos) return last.substr(a);
            }
        }
        return req.remote_addr;
    }

    // A link in the site's folder may point anywhere; what it resolves to
    // must still be below the folder.
    bool insideSite(const std::string& path) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved)) return false;
        std::string file = resolved;
        // The slash after the root keeps a neighbour out: with the root "/srv/site",
        // "/srv/site2/a.js" begins the same but has '2' at that place.
        return file.size() > siteRoot.size() && file.compare(0, siteRoot.size(), siteRoot) == 0 && file[siteRoot.size()] == '/';
    }

    std::string currentInfoText() {
        std::lock_guard<std::mutex> lock(infoMutex);
        auto now = std::chrono::steady_clock::now();
        if (infoRead == std::chrono::steady_clock::time_point{} || now - infoRead > std::chrono::seconds(10)) {
            std::string text, error;
            if (db.infoText(&text, &error)) infoText = text.empty() ? "Velvane Sudoku\n" : text;
            // Set after a failed read too, so a database that is down is asked once in about ten
            // seconds and the last good text is served meanwhile. A changed text may take as long
            // to show.
            infoRead = now;
        }
        return infoText;
    }

    void onInfo(const httplib::Request& req, httplib::Response& res) {
        std::string platform, version;
        // A request whose `from` cannot be read still gets the text; it is just not counted.
        if (readFrom(queryValue(req, "from"), &platform, &version)) committer.count(today(), platform, version);
        res.set_content(currentInfoText(), "text/plain; charset=utf-8");
        // A stored copy would answer later requests without their being counted.
        res.set_header("Cache-Control", "no-store");
    }

    void onPost(const httplib::Request& req, httplib::Response& res) {
        std::string type = req.get_header_value("Content-Type");
        // A missing type is let through, and the prefix match allows a "; charset=..." after the
        // name.
        if (!type.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0) {
            ++metrics.postsRefused;
            return fail(req, res, 415, "the form must be application/x-www-form-urlencoded");
        }
        // Asked before the body is parsed, so malformed posts use up tokens too. A minute refills
        // an empty bucket, hence the Retry-After of 60.
        if (!limit.allow(clientAddress(req))) {
            ++metrics.postsLimited;
            res.set_header("Retry-After", "60");
            return fail(req, res, 429, "too many posts from this address; try again in a minute");
        }
        Post post;
        std::string why = readPost(req.body, today(), &post);
        if (!why.empty()) {
            ++metrics.postsRefused;
            return fail(req, res, 400, why);
        }
        // "OK" is sent only after commit has reported success; on failure the 503 asks the client
        // to send the same post again.
        if (!committer.commit(std::move(post))) {
            ++metrics.postsFailed;
            return fail(req, res, 503, "the statistics could not be stored; please send them again");
        }
        ++metrics.postsStored;
        res.set_content("OK\n", "text/plain; charset=utf-8");
        res.set_header("Cache-Control", "no-store");
    }

    // On false the error answer is already in `res`, and the caller must only return. The
    // shared_ptr handed out keeps the ranking alive even if the cache drops it during the request.
    bool rankedDay(const httplib::Request& req, httplib::Response& res, bool current, std::string* day,
                   std::shared_ptr<const CachedRanking>* ranked) {
        *day = req.has_param("day") ? req.get_param_value("day") : today();
        int64_t n;
        // Only the verdict is used, not the number; it keeps malformed days from becoming keys in
        // the cache. A `day` that is present but empty is checked as given, not replaced by today.
        if (!dayNumber(*day, &n)) {
            fail(req, res, 400, "day must be YYYY-MM-DD");
            return false;
        }
        std::string error;
        bool ok = cache.get(db, *day, current, ranked, &error);
        if (!ok) {
            std::fprintf(stderr, "velvane-server: %s\n", error.c_str());
            fail(req, res, 503, "the ranking cannot be read just now");
        }
        return ok;
    }

    void onRankJson(const httplib::Request& req, httplib::Response& res) {
        std::string day;
        std::shared_ptr<const CachedRanking> ranked;
        if (!rankedDay(req, res, false, &day, &ranked)) return;
        std::shared_ptr<const std::string> json;
        std::string error;
        // Can fail although the ranking was found, because the whole day is read from the database
        // on the first request for it.
        if (!ranked->json(db, &json, &error)) {
            std::fprintf(stderr, "velvane-server: %s\n", error.c_str());
            return fail(req, res, 503, "the ranking cannot be read just now");
        }
        res.set_content(*json, "application/json");
        res.set_header("Cache-Control", "no-cache");
    }

    void onRankPage(const httplib::Request& req, httplib::Response& res) {
        std::string day;
        std::shared_ptr<const CachedRanking> ranked;
        // The page the game opens after a post names its viewer, and must
        // show that post.
        if (!rankedDay(req, res, req.has_param("userid"), &day, &ranked)) return;
        Viewer viewer;
        std::string uid = queryValue(req, "userid");
        // Six digits at most keep stoi in range. A userid that does not fit is no error: the page
        // is shown without a viewer, and `id` is then not looked at.
        if (!uid.empty() && uid.size() <= 6 && uid.find_first_not_of("0123456789") == std::string::npos) {
            viewer.userid = std::stoi(uid);
            std::string id = queryValue(req, "id");
            if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) viewer.id = id;
        }
        std::vector<ViewerRow> below;
        std::string error;
        if (viewer.userid >= 0 && !ranked->below(db, viewer, &below, &error)) {
            std::fprintf(stderr, "velvane-server: %s\n", error.c_str());
            return fail(req, res, 503, "the ranking cannot be read just now");
        }
        bool ja = japanese(req);
        html(res, rankPage(ranked->ranking(), ranked->parts(ja), viewer, below, ja));
    }

    void onPlay(const httplib::Request& req, httplib::Response& res) {
        if (options.site.empty()) return fail(req, res, 404, "no site");
        // The route's pattern begins with the same prefix, so the cut is within the path.
        std::string rel = req.path.substr(std::strlen(kPlay));
        if (!safeRelative(rel)) return fail(req, res, 404, "no such file");
        std::string path = options.site + "/" + rel;
        // "" and "maps/" lead to an index.html; "maps" without the slash names a folder, which is
        // not a regular file, and gets a 404.
        if (rel.empty() || rel.back() == '/') path += "index.html";
        if (!regularFile(path, nullptr) || !insideSite(path)) return fail(req, res, 404, "no such file");
        // A compressed copy made beside the file is sent when the browser takes it.
        std::string send = path;
        // Taken from the plain path, since the type must describe the content after decompression,
        // not the .br or .gz file.
        const char* type = mimeType(path);
        if (libraryCompresses(type)) {
            // Left to the library.
        } else if (accepts(req, "br") && regularFile(path + ".br", nullptr)) {
            send = path + ".br";
            res.set_header("Content-Encoding", "br");
        } else if (accepts(req, "gzip") && regularFile(path + ".gz", nullptr)) {
            send = path + ".gz";
            res.set_header("Content-Encoding", "gzip");
        }
        std::string body;
        if (!readFile(send, &body)) return fail(req, res, 404, "no such file");
        res.set_content(std::move(body), type);
        // Sent with the uncompressed answer too, so a shared cache does not give one browser the
        // coding chosen for another.
        res.set_header("Vary", "Accept-Encoding");
        res.set_header("Cache-Control", versionedName(path) ? "public, max-age=31536000, immutable" : "no-cache");
        // A threaded WebAssembly build needs shared memory, which browsers
        // give only to a cross-origin isolated page.
        res.set_header("Cross-Origin-Opener-Policy", "same-origin");
        // With this set, the page can load things from other origins only if they allow it, so all
        // it needs should lie in the site's folder.
        res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
        res.set_header("Cross-Origin-Resource-Policy", "same-origin");
        // Being set here, it stops the post-routing handler from adding kPagePolicy.
        // 'wasm-unsafe-eval' allows compiling WebAssembly without allowing eval, and blob: lets
        // workers start from generated scripts.
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self' blob:; "
                       "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; connect-src 'self'; "
                       "object-src 'none'; base-uri 'self'; frame-ancestors 'none'");
    }

    std::string metricsText() {
        std::string out;
        auto line = [&](const std::string& s) { out += s + "\n"; };
        line("# HELP velvane_requests_total Requests answered, by route.");
        line("# TYPE velvane_requests_total counter");
        for (int r = 0; r < kRoutes; ++r)
            line(std::string("velvane_requests_total{route=\"") + kRouteNames[r] + "\"} " + std::to_string(metrics.requests[r].load()));
        line("# HELP velvane_request_seconds Time from the request read to the answer made, by route.");
        line("# TYPE velvane_request_seconds histogram");
        for (int r = 0; r < kRoutes; ++r) {
            std::string name = kRouteNames[r];
            for (size_t i = 0; i < kBuckets.size(); ++i) {
                char le[32];
                // %g gives short labels, "0.0005" and "1". The labels are part of each series'
                // identity, so changing a bound starts new series.
                std::snprintf(le, sizeof le, "%g", kBuckets[i]);
                line("velvane_request_seconds_bucket{route=\"" + name + "\",le=\"" + le + "\"} " + std::to_string(metrics.buckets[r][i].load()));
            }
            line("velvane_request_seconds_bucket{route=\"" + name + "\",le=\"+Inf\"} " + std::to_string(metrics.requests[r].load()));
            char sum[48];
            std::snprintf(sum, sizeof sum, "%.6f", metrics.latencyMicros[r].load() / 1e6);
            line("velvane_request_seconds_sum{route=\"" + name + "\"} " + sum);
            line("velvane_request_seconds_count{route=\"" + name + "\"} " + std::to_string(metrics.requests[r].load()));
        }
        line("# HELP velvane_posts_total Statistics posts, by outcome.");
        line("# TYPE velvane_posts_total counter");
        line("velvane_posts_total{result=\"stored\"} " + std::to_string(metrics.postsStored.load()));
        line("velvane_posts_total{result=\"refused\"} " + std::to_string(metrics.postsRefused.load()));
        line("velvane_posts_total{result=\"limited\"} " + std::to_string(metrics.postsLimited.load()));
        line("velvane_posts_total{result=\"failed\"} " + std::to_string(metrics.postsFailed.load()));
        line("# HELP velvane_errors_total Answers with a server error (5xx).");
        line("# TYPE velvane_errors_total counter");
        line("velvane_errors_total " + std::to_string(metrics.errors.load()));
        line("# HELP velvane_refused_total Answers refusing the request (4xx).");
        line("# TYPE velvane_refused_total counter");
        line("velvane_refused_total " + std::to_string(metrics.refused.load()));
        line("# HELP velvane_db_transactions_total Transactions committed (each may carry many posts).");
        line("# TYPE velvane_db_transactions_total counter");
        line("velvane_db_transactions_total " + std::to_string(committer.transactions()));
        line("# HELP velvane_db_write_seconds_total Time spent writing and committing transactions.");
        line("# TYPE velvane_db_write_seconds_total counter");
        // Hides the member `db` for the rest of the function.
        char db[48];
        std::snprintf(db, sizeof db, "%.6f", committer.dbMicros() / 1e6);
        line(std::string("velvane_db_write_seconds_total ") + db);
        return out;
    }

    void setUp() {
        httplib::Server& s = *http;
        // The library deletes the queue it gets from this. A kept-alive connection holds one of
        // the threads, which is why the idle timeout below is short.
        s.new_task_queue = [n = options.threads] { return new httplib::ThreadPool(static_cast<size_t>(n)); };
        // The error handler's message for 413 states this limit in words, so the two must change
        // together.
        s.set_payload_max_length(kMaxBodyBytes);
        s.set_keep_alive_max_count(1000);
        s.set_keep_alive_timeout(5);
        s.set_read_timeout(10);
        s.set_write_timeout(10);
        s.set_tcp_nodelay(true);
        // The library listens with a backlog of five, so a burst of clients
        // connecting at once (a benchmark's 64, players at midnight) would
        // have some refused; the socket is kept to listen again with a
        // longer queue once bound.
        // The library's own options share the port with any other process
        // that asks (SO_REUSEPORT): a second server started by mistake would
        // take half the players to another database. Only SO_REUSEADDR, so
        // a restart binds at once and a port in use is refused.
        s.set_socket_options([this](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listenSocket = sock;
        });
        s.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                               {"Referrer-Policy", "no-referrer"},
                               {"X-Frame-Options", "DENY"}});
        // The pages the server writes run no script and load nothing but
        // their own style; the browser build sets a policy of its own.
        s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
            // set_header adds a header instead of replacing one, and browsers enforce every policy
            // they receive, so a second one would block the browser build's scripts.
            if (!res.has_header("Content-Security-Policy")) res.set_header("Content-Security-Policy", kPagePolicy);
        });
        s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            // Kept per thread, which works because one worker takes a request from here to the
            // logger. Unhandled lets the normal routes go on.
            started() = std::chrono::steady_clock::now();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started()).count();
            Route route = routeOf(req.path);
            metrics.observe(route, secs, res.status);
            // A body over the limit is refused by the library before the handler.
            if (route == kPost && res.status == 413) ++metrics.postsRefused;
        });
        s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
            // Handlers' own 4xx and 5xx answers come through here as well; they already have a
            // body, which must stay. Only the library's bare refusals, such as an unknown path,
            // are filled in.
            if (res.body.empty()) fail(req, res, res.status, res.status == 413 ? "the form is larger than 4 KB" : "refused");
            if (!res.has_header("Content-Security-Policy")) res.set_header("Content-Security-Policy", kPagePolicy);
        });
        s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            fail(req, res, 500, "internal error");
        });

        s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
            std::string text, error;
            // Asks the database directly: currentInfoText would go on answering from its copy
            // while the database is down.
            bool ok = db.infoText(&text, &error);
            res.status = ok ? 200 : 503;
            res.set_content(ok ? "ok\n" : "database unreachable\n", "text/plain; charset=utf-8");
            res.set_header("Cache-Control", "no-store");
        });
        s.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(metricsText(), "text/plain; version=0.0.4; charset=utf-8");
            res.set_header("Cache-Control", "no-store");
        });
        s.Get("/games/Sudoku/info.txt", [this](const httplib::Request& q, httplib::Response& r) { onInfo(q, r); });
        s.Post("/games/Sudoku/form/postStat.php", [this](const httplib::Request& q, httplib::Response& r) { onPost(q, r); });
        s.Get("/games/Sudoku/form/rank.json", [this](const httplib::Request& q, httplib::Response& r) { onRankJson(q, r); });
        s.Get("/games/Sudoku/form/rank.php", [this](const httplib::Request& q, httplib::Response& r) { onRankPage(q, r); });
        // Patterns must match the whole path, so this one does not take the requests for play/
        // below it.
        s.Get("/games/Sudoku/", [this](const httplib::Request& q, httplib::Response& r) { html(r, sitePage(japanese(q))); });
        s.Get("/games/Sudoku/play/.*", [this](const httplib::Request& q, httplib::Response& r) { onPlay(q, r); });
        auto redirect = [](const char* to) {
            // The target is fixed, so a query string is not carried over. Browsers may remember a
            // 301 for long, so the targets should stay valid. Only the pointer is captured, so
            // `to` must be a constant that outlives the server.
            return [to](const httplib::Request&, httplib::Response& r) { r.set_redirect(to, 301); };
        };
        s.Get("/", redirect(kBase));
        s.Get("/games/Sudoku", redirect(kBase));
        s.Get("/games/Sudoku/play", redirect(kPlay));
    }

    static std::chrono::steady_clock::time_point& started() {
        thread_local std::chrono::steady_clock::time_point t;
        return t;
    }
};

Server::Server(Database& db, ServerOptions options) : impl_(std::make_unique<Impl>(db, std::move(options))) {}
// The thread inside serve() must have returned before Impl goes, as its handlers use Impl's
// members.
Server::~Server() { stop(); }

// Returns the port in use, which for port 0 is the one the system chose, or -1 when binding
// failed.
int Server::bind(const std::string& host, int port) {
    int bound = port == 0 ? impl_->http->bind_to_any_port(host.c_str())
                          : (impl_->http->bind_to_port(host.c_str(), port) ? port : -1);
    // A second listen on the same socket only replaces the length of its queue; the system may cap
    // the value.
    if (bound >= 0 && impl_->listenSocket >= 0) ::listen(impl_->listenSocket, SOMAXCONN);
    return bound;
}

bool Server::serve() { return impl_->http->listen_after_bind(); }
void Server::stop() { impl_->http->stop(); }
// False when the certificate or key could not be used; without TLS it is true.
bool Server::ready() const { return impl_->tlsOk; }

} // namespace server
