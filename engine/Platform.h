// Device services: visible area, language, opening URLs, debug log, exit.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Record.h"
#include "engine/Types.h"

namespace engine {

// The per-user folder where a program keeps its data, created when missing,
// ending in '/'; empty when the platform gives none. On Linux and other Unix
// systems: $XDG_DATA_HOME/ORG/APP/, where an empty or relative XDG_DATA_HOME
// counts as unset and means $HOME/.local/share; never a folder at the root.
// Elsewhere SDL's per-user pref path.
std::string userDataFolder(const std::string& org, const std::string& app);
#if defined(__unix__) && !defined(__ANDROID__)
// The base of that folder ($XDG_DATA_HOME or $HOME/.local/share), empty when
// there is none.
std::string userDataHome();
#endif

// The folder the running program's file is in, ending in '/'; empty when the
// platform cannot tell.
std::string programFolder();

// The content folder of a program installed under a prefix (PREFIX/bin/NAME
// beside PREFIX/share/APP/content): that folder when `programDir` is such a
// bin folder and the content is there (it holds fonts/), else `builtIn`.
std::string installedContentFolder(const std::string& programDir, const std::string& app,
                                   const std::string& builtIn);

// A message box for a problem that stops the program before its window
// opens (no box without a display).
void showAlert(const std::string& title, const std::string& message);

class Platform {
public:
    using LogFn = std::function<void(const std::string&)>;

    // The design area is shown whole, so the visible size is the design
    // size and the visible origin (0, 0).
    Size visibleSize() const { return visibleSize_; }
    Vec2 visibleOrigin() const { return visibleOrigin_; }
    void setVisibleArea(Size s, Vec2 origin) { visibleSize_ = s; visibleOrigin_ = origin; }

    // Two-letter language code of the device's first preferred locale
    // ("ja", "en", ...; "en" when unknown). setLanguage overrides it (tests,
    // the driver's --lang); an empty string goes back to the device's.
    std::string deviceLanguage() const;
    void setLanguage(const std::string& code) { languageOverride_ = code; }

    // Whether the desktop (the freedesktop appearance portal) or the page
    // (prefers-color-scheme) asks for a dark look; headless runs are light.
    // setPrefersDark overrides it (tests, the driver's --system-look).
    bool prefersDark() const;
    void setPrefersDark(int dark) { darkOverride_ = dark; } // -1 the device's, 0 light, 1 dark

    // Opens the URL in the browser (or store). Every URL is recorded; with
    // setOpenUrls(false) (headless runs) nothing is actually opened.
    void openURL(const std::string& url);
    void setOpenUrls(bool on) { openUrls_ = on; }
    // URLs opened since the last takeOpenedUrls(), oldest first (the newest
    // 10,000 when there were more).
    std::vector<std::string> takeOpenedUrls();

    // The desktop clipboard's text (UTF-8; empty when it holds none). Headless
    // runs keep a clipboard of their own, so tests and scripts can fill and
    // read it.
    std::string clipboardText() const;
    // False when the text could not be put there.
    bool setClipboardText(const std::string& text);
    // Whether text put on the clipboard reaches other programs: the desktop's
    // does (and the headless runs' stands for it); the browser build's
    // clipboard is the game's own.
    bool clipboardShared() const;

    // What a screen reader is told; the browser build mirrors it in the page
    // as labelled elements and a live region. The screen on show may add
    // lines of its own to the shown buttons (a board: "cell\t..."), and says
    // what just happened (a move, a conflict, a solve, a hint's text). Each
    // screen adds its lines under its own key (nullptr removes them) and
    // gives none while another screen is on show.
    void setAccessibleLines(const void* owner, std::function<std::string()> fn);
    std::string accessibleLines() const;
    void announce(const std::string& text) { announcements_.add(text); }
    // Announcements since the last call, oldest first.
    std::vector<std::string> takeAnnouncements() { return announcements_.take(); }

    // Debug log: to standard error unless a sink is set.
    void log(const std::string& line) const;
    void setLog(LogFn fn) { log_ = std::move(fn); }

    // Ends the program at the end of the current frame.
    void exit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    void clearExitRequest() { exitRequested_ = false; }

private:
    Size visibleSize_{800, 1400};
    Vec2 visibleOrigin_;
    std::string languageOverride_;
    int darkOverride_ = -1;
    bool openUrls_ = true;
    BoundedRecord<std::string> urls_;
    std::string clipboard_; // headless runs
    std::vector<std::pair<const void*, std::function<std::string()>>> accessibleLines_;
    BoundedRecord<std::string> announcements_{100};
    LogFn log_;
    bool exitRequested_ = false;
};

} // namespace engine
