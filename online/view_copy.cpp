/*
 * Turns the board's raw answers into one JSON object and back, marked with the board and player
 * they belong to. Saving hands the text to ReplaceFileAtomically; loading fills the caller's
 * answers only once the whole copy has been accepted. In both directions a std::exception ends as
 * false.
 */
#include "online/view_copy.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_read.h"

using nlohmann::json;

bool SaveViewCopy(const std::string& path, const std::string& board, const std::string& name,
                  const ViewAnswers& answers) {
    try {
        json copy{
            {"board", board}, {"player", name}, {"updated", answers.updated}, {"day", answers.day}};
        for (int t = 0; t < BoardTableCount; ++t) {
            copy["tables"][BoardTablePaths[t]] = answers.table[t];
            copy["around"][BoardTablePaths[t]] = answers.around[t];
        }
        // The board's texts may hold any bytes: kept escaped, never refused.
        const std::string text = copy.dump(-1, ' ', true, json::error_handler_t::replace);
        // LoadViewCopy reads with the same limit, so a copy too big to load again is not written
        // and the earlier file stays.
        if (text.size() > ViewCopyLimit) return false;
        return ReplaceFileAtomically(path.c_str(), text.data(), text.size());
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadViewCopy(const std::string& path, const std::string& board, const std::string& name,
                  ViewAnswers* answers) {
    try {
        std::vector<unsigned char> bytes;
        if (ReadWholeFile(path.c_str(), ViewCopyLimit, &bytes) != FileRead::Done) return false;
        // Without exceptions, broken JSON comes back as a discarded value, which is_object() then
        // refuses.
        const json copy = json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!copy.is_object() || copy.value("board", "") != board ||
            copy.value("player", "") != name)
            return false;
        // Filled aside, so a throw halfway leaves *answers untouched.
        ViewAnswers read;
        const auto updated = copy.find("updated");
        if (updated == copy.end() || !updated->is_number_integer()) return false;
        read.updated = updated->get<int64_t>();
        read.day = copy.value("day", "");
        // A missing group or field gives an empty string; a field that is not a string throws, and
        // the whole copy is refused.
        const auto text = [](const json& object, const char* key, const char* field) {
            const auto group = object.find(key);
            if (group == object.end() || !group->is_object()) return std::string();
            return group->value(field, std::string());
        };
        for (int t = 0; t < BoardTableCount; ++t) {
            read.table[t] = text(copy, "tables", BoardTablePaths[t]);
            read.around[t] = text(copy, "around", BoardTablePaths[t]);
        }
        *answers = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
