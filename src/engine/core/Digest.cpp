/*
 * Computes MD5 with whichever library the platform builds against, and spells bytes as hexadecimal
 * text. The two functions share nothing; the bytes of one can be fed to the other.
 */
#include "engine/core/Digest.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <md5.h>  // libmd: the web build has no OpenSSL
#else
#include <openssl/evp.h>
#endif

#include "engine/core/Log.h"

namespace engine {

std::array<std::uint8_t, 16> Digest::Md5(std::string_view bytes) {
    std::array<std::uint8_t, 16> out{};
#ifdef __EMSCRIPTEN__
    MD5_CTX md5;
    MD5Init(&md5);
    MD5Update(&md5, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    MD5Final(out.data(), &md5);
    return out;
#else
    // The deleter frees the context on every return path, the failing one included.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int length = 0;
    // Each call runs only if those before it succeeded; any failure is logged and gives sixteen
    // zero bytes, not a partial digest.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size()) {
        Log::Error("MD5 digest failed");
        return {};
    }
    return out;
#endif
}

std::string Digest::Hex(const std::uint8_t* bytes, std::size_t count, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: 0x3A gives '3', then 'A' or 'a'.
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xF]);
    }
    return out;
}

}  // namespace engine
