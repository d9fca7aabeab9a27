#include "board/versions.h"

#include <cctype>

#include "board/verifier.h"

bool VersionLess::operator()(const std::string& a, const std::string& b) const {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            const std::string ta = na.substr(std::min(na.find_first_not_of('0'), na.size()));
            const std::string tb = nb.substr(std::min(nb.find_first_not_of('0'), nb.size()));
            if (ta.size() != tb.size()) return ta.size() < tb.size();
            if (ta != tb) return ta < tb;
            i = ei, j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i, ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

std::vector<std::string> VerifierSet::Versions() const {
    std::vector<std::string> versions;
    for (const auto& [version, game] : byVersion) versions.push_back(version);
    return versions;
}

std::string FindVersions(const std::vector<std::string>& games, VerifierSet* out) {
    for (const std::string& game : games) {
        std::string why;
        const std::string version = VerifierVersion(game, &why);
        if (version.empty()) return game + " " + why;
        out->byVersion[version] = game;
    }
    return "";
}
