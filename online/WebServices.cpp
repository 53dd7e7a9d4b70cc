/*
 * Builds the addresses and form data for the game's web requests and sends them through the
 * engine's web client or the platform's browser. Addresses start from a base that the environment
 * can override at run time. For the ranking, the player's stored figures are gathered into one
 * RankStats, which supplies both the posted form and the page opened afterwards.
 */
#include "online/WebServices.h"

#include <cstdlib>
#include <random>

#include "app/Global.h"
#include "app/Keys.h"
#include "board/Sha256.h"
#include "engine/Engine.h"
#include "engine/WebClient.h"
#include "online/AdsKit.h"

// VELVANE_WEB_BASE and VELVANE_STORE_URL come from the build (online/CMakeLists.txt).

namespace online {

namespace {

std::string fromEnvironment(const char* name, const char* builtIn) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so the built-in value is used.
    return v && *v ? std::string(v) : std::string(builtIn);
}

bool asciiLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void openURL(const std::string& url) { engine::engine().platform().openURL(url); }

std::string versionText() { return std::string(platformPrefix()) + kVersion; }

} // namespace

const char* platformPrefix() { return "A"; }

// Escapes every byte except ASCII letters and digits, so a space becomes %20 and a two-byte UTF-8
// character such as C3 A9 becomes %c3%a9.
std::string urlencode(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned matters: with a signed char, bytes from 0x80 up would be negative and c >> 4 would
    // index outside kHex.
    for (unsigned char c : text) {
        if (asciiLetterOrDigit(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string webBase() {
    std::string base = fromEnvironment("VELVANE_WEB_BASE", VELVANE_WEB_BASE);
    // Guarantees the slash that webUrl() relies on, as it joins base and path with nothing between
    // them.
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

std::string webCaFile() { return fromEnvironment("VELVANE_WEB_CA", ""); }

std::string storeUrl() { return fromEnvironment("VELVANE_STORE_URL", VELVANE_STORE_URL); }

std::string webUrl(const std::string& path) { return webBase() + path; }

std::string infoTxtUrl() { return webUrl(kInfoTxtPath) + "?from=" + versionText(); }

std::string rankFormBody(const RankStats& s) {
    std::string body = "act=post";
    body += "&userName=" + urlencode(s.userName);
    body += "&userid=" + std::to_string(s.userID);
    body += "&curStreak=" + std::to_string(s.curStreak);
    body += "&longestStreak=" + std::to_string(s.longestStreak);
    body += "&nClear=" + std::to_string(s.nClear);
    body += "&totalTime=" + std::to_string(s.totalTime);
    body += "&bestTime=" + std::to_string(s.bestTime);
    body += "&version=" + versionText();
    if (!s.key.empty()) body += "&key=" + urlencode(s.key);
    return body;
}

namespace {

// 128 bits from the device's random source (not g_rd, whose seed a test
// or the driver may fix), as 32 hex digits.
std::string drawSecret() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = device();
        // Takes the lowest four bits first, so 0x12345678 adds "87654321"; four draws of eight
        // digits make the 32.
        for (int k = 0; k < 8; ++k, v >>= 4) key += kHex[v & 0xF];
    }
    return key;
}

} // namespace

RankStats rankStatsFromStore() {
    // A negative id means none has been given yet. The drawn one, below 1000000, is stored at once
    // so that later posts go out under the same id.
    if (keys::userID.get() < 0) keys::userID.set(static_cast<int32_t>(g_rd() % 1000000));
    // Also drawn once and kept: a new key on each call would change the viewer id that
    // rankPageUrl() derives from it.
    if (keys::RankKey.get().empty()) keys::RankKey.set(drawSecret());
    RankStats s;
    s.userName = keys::UserName.isSet() ? keys::UserName.get() : std::string(keys::kDefaultUserName);
    s.userID = keys::userID.get();
    s.curStreak = keys::CurStreakDays.get();
    s.longestStreak = keys::MaxStreakDays.get();
    s.nClear = keys::CountDQSolved.get();
    s.totalTime = keys::TotalDQTime.get();
    s.bestTime = keys::BestDQTime.get();
    s.key = keys::RankKey.get();
    return s;
}

std::string rankPageUrl(const RankStats& s) {
    std::string url = webUrl(kRankPath) + "?userid=" + std::to_string(s.userID);
    // The address carries an id derived from the key; the key itself travels in the post body.
    if (!s.key.empty()) url += "&id=" + board::rankViewerId(s.key);
    return url;
}

void getInfoTxt() {
    // The answer is not used: the request only tells the server who started.
    engine::engine().web().get(infoTxtUrl(), kInfoTxtTag, [](const engine::WebResponse&) {});
}

void doRank() {
    RankStats stats = rankStatsFromStore();
    std::string body = rankFormBody(stats);
    // Built before the request and captured by value, since the answer can arrive after this
    // function's locals are gone.
    std::string page = rankPageUrl(stats);
    // The ranking page opens whatever the outcome; the browser shows its own
    // error when there is no network. The callback needs no screen, so it is
    // safe after the daily screen has gone.
    engine::engine().web().post(webUrl(kPostStatPath), body, kPostStatTag,
                                [page](const engine::WebResponse&) { openURL(page); });
}

void openWebSite() { openURL(webUrl(kWebSitePath)); }
void openHowToPlay() { openURL(webUrl(kHowToPlayPath)); }
void openStorePage() { openURL(storeUrl()); }

void reportScreen(const std::string& name) {
    analytics().reportScreen(name);
    analytics().dispatch();
}

} // namespace online
