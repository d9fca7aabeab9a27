#include "graphics/bitmap_load.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/bitmap_check.h"
#include "graphics/display.h"
#include "graphics/display_service.h"
#include "platform/paths.h"
#include "platform/resources.h"

namespace {
// The whole of a regular file of a size a bitmap can have, or nothing.
bool ReadBitmapFile(const std::string& path, std::vector<unsigned char>* bytes) {
    const std::filesystem::path native = NativePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error)) return false;
    const auto size = std::filesystem::file_size(native, error);
    if (error || size == 0 || size > MaxBitmapBytes) return false;
    std::ifstream file(native, std::ios::binary);
    if (!file) return false;
    bytes->resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
    return file.gcount() == static_cast<std::streamsize>(size);
}
}  // namespace

DisplaySurface* DecodeBitmapBytes(const unsigned char* data, size_t size) {
    if (!BitmapLooksSound(data, size, nullptr)) return nullptr;
    return DecodeServiceBitmap(data, size);
}

DisplaySurface* LoadBitmapPicture(const char* name, int fromFile) {
    if (!name) return nullptr;
    if (!fromFile) {
        ResourceSpan resource = FindResource(kResourceBitmap, name);
        return resource.data ? DecodeBitmapBytes(resource.data, resource.size) : nullptr;
    }
    const std::string path =
        IsAbsolutePath(name) ? std::string(name) : JoinPath(BitmapFolder(), name);
    std::vector<unsigned char> bytes;
    if (!ReadBitmapFile(path, &bytes)) return nullptr;
    return DecodeBitmapBytes(bytes.data(), bytes.size());
}
