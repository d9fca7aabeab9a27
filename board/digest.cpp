/*
 * Turns bytes into lower-case hex, either their SHA-256 hash or fresh random ones, through one
 * shared encoder.
 */
#include "board/digest.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace {
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * size);
    for (size_t i = 0; i < size; ++i) {
        // The high half comes first: 0xA7 gives 'a' (10), then '7'.
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}
}  // namespace

std::string Sha256Hex(const void* bytes, size_t size) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(static_cast<const unsigned char*>(bytes), size, digest);
    return Hex(digest, sizeof digest);
}

std::string RandomHex(size_t count) {
    std::vector<unsigned char> bytes(count);
    // Any result but 1 is a failure; going on would return the vector's initial zeros as if they
    // were random.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("the system gives no random bytes");
    return Hex(bytes.data(), count);
}
