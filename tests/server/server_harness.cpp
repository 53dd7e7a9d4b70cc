/*
 * Gives the server tests their surroundings: a throwaway PostgreSQL cluster or SQLite file, and a
 * server that runs on a thread of its own. makeDatabase picks the kind. For PostgreSQL the first
 * call starts one cluster, which the whole process shares, and callers then get a new database in
 * it. RunningServer binds and serves from its constructor until its destructor, so the database
 * handed to it has to live longer than it does.
 */
#include "server_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace servertest {

namespace {

const char kPgBin[] = "/usr/lib/postgresql/15/bin";

// mkdtemp replaces the X's in place, hence the writable, null-terminated copy. An empty result
// means the folder could not be made.
std::string tempDir(const char* stem) {
    std::string t = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// PostgreSQL refuses to run as root; as root the child becomes nobody.
bool becomeUnprivileged() {
    if (geteuid() != 0) return true;
    passwd* pw = getpwnam("nobody");
    // The group goes first: once setuid has given up root, setgid would be refused.
    return pw && setgid(pw->pw_gid) == 0 && setuid(pw->pw_uid) == 0;
}

// Lets the child, which runs as nobody when the tests run as root, create its files in a folder
// root made.
void chownToUnprivileged(const std::string& path) {
    if (geteuid() != 0) return;
    if (passwd* pw = getpwnam("nobody")) (void)chown(path.c_str(), pw->pw_uid, pw->pw_gid);
}

// Starts argv with its output in `log`; the child's pid.
int spawn(const std::vector<std::string>& args, const std::string& log) {
    int pid = fork();
    // The parent leaves here with the pid, or with -1 if fork failed; the rest runs in the child.
    if (pid != 0) return pid;
    // Opened before the change of user, as an open descriptor stays usable after it. Appending
    // keeps the output of initdb and of all start attempts in one log.
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    // _exit skips the exit handlers and buffered output copied from the parent. 126 marks a failed
    // change of user, 127 a failed execv.
    if (!becomeUnprivileged()) _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Binding to port 0 makes the kernel choose, and getsockname reads the choice back; 0 means
// failure. The port is free again from close on, so another program may take it.
int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

} // namespace

Postgres& Postgres::instance() {
    static Postgres pg;
    return pg;
}

// Starts the cluster at most once. A failure is remembered with its reason, so later callers get
// the same answer without another attempt.
bool Postgres::available(std::string* why) {
    if (!tried_) {
        tried_ = true;
        running_ = start();
    }
    if (!running_ && why) *why = why_;
    return running_;
}

bool Postgres::start() {
    std::string initdb = std::string(kPgBin) + "/initdb", postgres = std::string(kPgBin) + "/postgres";
    if (access(initdb.c_str(), X_OK) != 0 || access(postgres.c_str(), X_OK) != 0) {
        why_ = "PostgreSQL 15 is not installed (scripts/setup.sh installs it)";
        return false;
    }
    dir_ = tempDir("velvane-pg");
    if (dir_.empty()) {
        why_ = "no temporary folder";
        return false;
    }
    chmod(dir_.c_str(), 0755);
    chownToUnprivileged(dir_);
    std::string log = dir_ + "/log";
    int pid = spawn({initdb, "-D", dir_ + "/data", "-A", "trust", "-U", "velvane", "-E", "UTF8", "--no-locale", "--no-sync"}, log);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why_ = "initdb failed, see " + log;
        return false;
    }
    // A port another program takes between the probe and the start makes
    // postgres end; a few tries find a free one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freePort();
        pid_ = spawn({postgres, "-D", dir_ + "/data", "-p", std::to_string(port_), "-k", dir_, "-c",
                      "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "max_connections=200"},
                     log);
        std::string ping = "host=127.0.0.1 port=" + std::to_string(port_) + " user=velvane dbname=postgres connect_timeout=5";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Polls every 20 ms, for up to 120 seconds an attempt, until the server accepts
        // connections.
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) break; // it ended: try another port
            if (PQping(ping.c_str()) == PQPING_OK) return true;
            usleep(20000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    why_ = "postgres did not start, see " + log;
    return false;
}

std::string Postgres::freshDatabase() {
    std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    std::string admin = "host=127.0.0.1 port=" + std::to_string(port_) + " user=velvane dbname=postgres";
    PGconn* c = PQconnectdb(admin.c_str());
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    PQclear(r);
    PQfinish(c);
    return "postgresql://velvane@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

Postgres::~Postgres() {
    if (pid_ > 0) {
        kill(pid_, SIGINT); // fast shutdown
        int status = 0;
        // Waits for the end of the process, so that nothing still writes to the folder removed
        // next.
        waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

TestDatabase::~TestDatabase() {
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
}

std::unique_ptr<TestDatabase> makeDatabase(const std::string& kind, std::string* why) {
    auto db = std::make_unique<TestDatabase>();
    if (kind == "sqlite") {
        db->tempDir = tempDir("velvane-server");
        db->url = "sqlite:" + db->tempDir + "/server.db";
        return db;
    }
    if (!Postgres::instance().available(why)) return nullptr;
    db->url = Postgres::instance().freshDatabase();
    return db;
}

// port_ is computed from server_, so the class has to declare server_ first: members are
// initialised in the order of declaration.
RunningServer::RunningServer(server::Database& db, server::ServerOptions options)
    : server_(db, std::move(options)), port_(server_.bind("127.0.0.1", 0)) {
    // The socket listens from bind on, so a client may connect at once.
    thread_ = std::thread([this] { server_.serve(); });
}

RunningServer::~RunningServer() {
    // join waits for serve to return, so stop has to come before it.
    server_.stop();
    thread_.join();
}

httplib::Client RunningServer::client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(10);
    c.set_read_timeout(30);
    return c;
}

std::string Form::body() const {
    // The name is the one percent-encoded field; version and key are appended as they are.
    std::string b = "act=post&userName=" + httplib::detail::encode_query_param(userName) + "&userid=" + std::to_string(userid) +
                    "&curStreak=" + std::to_string(curStreak) + "&longestStreak=" + std::to_string(longestStreak) +
                    "&nClear=" + std::to_string(nClear) + "&totalTime=" + std::to_string(totalTime) +
                    "&bestTime=" + std::to_string(bestTime) + "&version=" + version;
    if (!key.empty()) b += "&key=" + key;
    return b;
}

} // namespace servertest
