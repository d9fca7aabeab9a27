/*
 * Finds resources by type and name in one active table. It starts empty, so lookups give {nullptr,
 * 0} until SetResourceTable has run. Only the pointer to the entries is kept, so they must outlive
 * their use here.
 */
#include "platform/resources.h"

namespace {
ResourceTable activeTable{nullptr, 0};

char Fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (Fold(*a) != Fold(*b)) return false;
    // True only when both ended together: "AB" against "ABC" compares the end with 'C'.
    return *a == *b;
}
}  // namespace

void SetResourceTable(ResourceTable table) {
    activeTable = table;
}

ResourceTable GetResourceTable() {
    return activeTable;
}

ResourceSpan FindResource(const char* type, const char* name) {
    if (!type || !name) return {nullptr, 0};
    for (size_t i = 0; i < activeTable.count; ++i) {
        const ResourceEntry& entry = activeTable.entries[i];
        if (SameName(entry.type, type) && SameName(entry.name, name))
            return {entry.data, entry.size};
    }
    return {nullptr, 0};
}
