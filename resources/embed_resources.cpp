// tobble-embed: turns a manifest of resources into a C++ source that holds
// them as byte arrays and a ResourceTable.
//
//   tobble-embed <manifest> <output.cpp> <function>
//
// The manifest has one resource a line: type, name and file, tab-separated.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Entry {
    std::string type, name, file;
};

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tobble-embed <manifest> <output.cpp> <function>\n";
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::cerr << "tobble-embed: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        Entry e;
        if (!std::getline(fields, e.type, '\t') || !std::getline(fields, e.name, '\t') ||
            !std::getline(fields, e.file)) {
            std::cerr << "tobble-embed: bad manifest line: " << line << "\n";
            return 1;
        }
        entries.push_back(e);
    }

    std::ostringstream out;
    out << "// Written by tobble-embed. Do not edit.\n#include \"platform/resources.h\"\n\n"
        << "namespace {\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        std::ifstream in(entries[i].file, std::ios::binary);
        if (!in) {
            std::cerr << "tobble-embed: cannot read " << entries[i].file << "\n";
            return 1;
        }
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        out << "const unsigned char data" << i << "[" << (bytes.empty() ? 1 : bytes.size())
            << "] = {";
        for (size_t b = 0; b < bytes.size(); ++b) {
            if (b % 32 == 0) out << "\n";
            out << static_cast<unsigned>(bytes[b]) << ",";
        }
        if (bytes.empty()) out << "0";
        out << "};\nconstexpr size_t size" << i << " = " << bytes.size() << ";\n";
    }
    out << "const ResourceEntry entries[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i)
        out << "    {" << Quoted(entries[i].type) << ", " << Quoted(entries[i].name) << ", data"
            << i << ", size" << i << "},\n";
    if (entries.empty()) out << "    {\"\", \"\", nullptr, 0},\n";
    out << "};\n}  // namespace\n\nResourceTable " << argv[3] << "() { return {entries, "
        << entries.size() << "}; }\n";

    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
