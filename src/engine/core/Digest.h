#pragma once
// Message digests of byte strings (OpenSSL's EVP interface behind it, kept out of this header).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Digest {
    /// MD5 (RFC 1321) of the bytes: 16 bytes, first byte first.
    static std::array<std::uint8_t, 16> Md5(std::string_view bytes);
    /// The bytes as hexadecimal digits, two per byte, upper case when asked.
    static std::string Hex(const std::uint8_t* bytes, std::size_t count, bool upperCase);
};

}  // namespace engine
