// SHA-256 of a byte string, for the ranking's player identity: the game and
// its web server derive the same identifiers from the install's secret, and
// neither side needs a crypto library for it (the browser build has none).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace board {

std::array<uint8_t, 32> sha256(const std::string& bytes);
// The digest as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string& bytes);

// What a statistics post proves and what the ranking page shows, both from
// the install's secret: the owner digest the server keeps for a standing
// (a post must hash to it), and the viewer identifier the ranking page is
// opened with (32 hex digits). Neither reveals the secret, and the viewer
// identifier cannot be turned into the owner digest.
std::string rankOwnerDigest(const std::string& secret);
std::string rankViewerId(const std::string& secret);

} // namespace board
