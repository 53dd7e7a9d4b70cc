/*
 * Answers questions about the user's machine and carries requests out to it. A set override wins
 * for language and dark look; otherwise most calls split on headless mode, where the clipboard is
 * a string kept here and no URL is opened, while a windowed run asks the backend. The content
 * folder lookup at the end uses only the file system.
 */
#include "engine/Platform.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/Backend.h"
#include "engine/Engine.h"

namespace engine {

std::string Platform::deviceLanguage() const {
    if (!languageOverride_.empty()) return languageOverride_;
    std::string lang = Engine::instance().backend()->preferredLanguage();
    return lang.empty() ? std::string("en") : lang;
}

// A negative override means none is set; 0 forces light and 1 forces dark, even when headless.
bool Platform::prefersDark() const {
    if (darkOverride_ >= 0) return darkOverride_ != 0;
    if (Engine::instance().isHeadless()) return false;
    return Engine::instance().backend()->prefersDarkLook();
}

// Keeps at most one function per owner. Registering again moves the owner to the end of the
// output, and an empty fn only removes it.
void Platform::setAccessibleLines(const void* owner, std::function<std::string()> fn) {
    for (auto it = accessibleLines_.begin(); it != accessibleLines_.end(); ++it)
        if (it->first == owner) {
            accessibleLines_.erase(it);
            break;
        }
    if (fn) accessibleLines_.emplace_back(owner, std::move(fn));
}

// Pieces are joined with no separator, so each function ends its own lines. None may call
// setAccessibleLines() from here, as that would change the list during the loop.
std::string Platform::accessibleLines() const {
    std::string out;
    for (const auto& p : accessibleLines_) out += p.second();
    return out;
}

void Platform::openURL(const std::string& url) {
    // Recorded before the checks, so takeOpenedUrls() also reports URLs that were not opened.
    urls_.add(url);
    if (openUrls_ && !Engine::instance().isHeadless()) {
        if (!Engine::instance().backend()->openURL(url)) log("could not open " + url);
    }
}

std::string Platform::clipboardText() const {
    if (Engine::instance().isHeadless()) return clipboard_;
    return Engine::instance().backend()->clipboardText();
}

bool Platform::setClipboardText(const std::string& text) {
    if (Engine::instance().isHeadless()) {
        clipboard_ = text;
        return true;
    }
    if (Engine::instance().backend()->setClipboardText(text)) return true;
    log("could not set the clipboard");
    return false;
}

bool Platform::clipboardShared() const {
    return Engine::instance().isHeadless() || Engine::instance().backend()->sharedClipboard();
}

std::vector<std::string> Platform::takeOpenedUrls() { return urls_.take(); }

void Platform::log(const std::string& line) const {
    if (log_) {
        log_(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

// With app "demo", "/opt/x/bin" gives "/opt/x/share/demo/content", provided that holds a fonts
// folder.
std::string installedContentFolder(const std::string& programDir, const std::string& app,
                                   const std::string& builtIn) {
    std::error_code ec;
    std::filesystem::path bin = std::filesystem::path(programDir).lexically_normal();
    if (bin.has_filename() == false) bin = bin.parent_path(); // "prefix/bin/" -> "prefix/bin"
    if (programDir.empty() || bin.filename() != "bin") return builtIn;
    std::filesystem::path content = bin.parent_path() / "share" / app / "content";
    // Passing ec makes a failed lookup count as no folder instead of throwing.
    if (!std::filesystem::is_directory(content / "fonts", ec)) return builtIn;
    return content.string();
}

} // namespace engine
