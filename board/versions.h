#pragma once
// The game versions this board verifies, each with the executable that
// re-runs its replays.
#include <map>
#include <string>
#include <vector>

struct VersionLess {
    // 1.10.0 comes after 1.9.2: runs of digits compare as numbers.
    bool operator()(const std::string& a, const std::string& b) const;
};

struct VerifierSet {
    std::map<std::string, std::string, VersionLess> byVersion;  // version: game executable
    std::vector<std::string> Versions() const;
    std::string Newest() const { return byVersion.empty() ? "" : byVersion.rbegin()->first; }
    bool Has(const std::string& version) const { return byVersion.count(version) != 0; }
};

// Asks each executable its version; the reason why not on failure.
std::string FindVersions(const std::vector<std::string>& games, VerifierSet* out);
