#pragma once
// SHA-256 and random bytes from OpenSSL's libcrypto, as lower-case hex.
#include <cstddef>
#include <string>

std::string Sha256Hex(const void* bytes, size_t size);
inline std::string Sha256Hex(const std::string& text) {
    return Sha256Hex(text.data(), text.size());
}
// count bytes from the system's generator, as 2 x count hex digits.
std::string RandomHex(size_t count);
