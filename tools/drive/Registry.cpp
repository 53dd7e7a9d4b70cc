/*
 * Keeps the drive commands in one map keyed by name, which registration fills and look-up reads,
 * and converts the words of a script line into numbers and text. The pointers that look-up hands
 * out lead into that map and stay good while more commands are added, because a std::map never
 * moves its entries and nothing here erases one.
 */
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/SceneDump.h"
#include "tools/drive/Commands.h"

namespace drive {

namespace {
// Function-local so that commands registered from other files' static
// initialisers find it ready, whatever the order of initialisation.
std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> r;
    return r;
}
} // namespace

bool registerCommand(Command c) {
    auto& r = registry();
    if (r.count(c.name)) return false;
    std::string name = c.name;
    r.emplace(name, std::move(c));
    return true;
}

const Command* findCommand(const std::string& name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

std::vector<const Command*> allCommands() {
    std::vector<const Command*> out;
    for (auto& kv : registry()) out.push_back(&kv.second);
    return out;
}

// Text that is not a number reads as 0, and an index past the end throws std::out_of_range, so
// optional arguments need has(i) first.
double Args::number(std::size_t i) const { return std::strtod(values_.at(i).c_str(), nullptr); }
int64_t Args::integer(std::size_t i) const { return std::strtoll(values_.at(i).c_str(), nullptr, 10); }

std::string unescapeText(const std::string& s) {
    if (s == "\"\"") return {};
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash before another character, or at the very end, is kept as it stands: \t stays
        // two characters.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n') { out += '\n'; ++i; continue; }
            if (n == '\\') { out += '\\'; ++i; continue; }
            if (n == '"') { out += '"'; ++i; continue; }
        }
        out += s[i];
    }
    return out;
}

std::string escapeText(const std::string& s) { return engine::escapeDumpText(s); }

} // namespace drive
