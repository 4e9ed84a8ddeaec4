// The web build reads reals through FromCharsC; here it is held to std::from_chars itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Chars.h"

namespace {

template <class T>
void ExpectSameAsFromChars(const std::string& text) {
    T ours = -7, theirs = -7;
    const auto a = engine::FromCharsC(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    if (b.ec == std::errc{}) {
        if (theirs != theirs) EXPECT_NE(ours, ours) << '"' << text << '"';
        else EXPECT_EQ(ours, theirs) << '"' << text << '"';
    }
}

TEST(CharsTest, RealsReadAsFromCharsReadsThem) {
    const char* cases[] = {
        "0", "1.5", "-2.25", "1e3", "1E-3", ".5", "5.", "3.14159abc", "12 34", "inf", "-inf", "nan",
        "",              // nothing to read
        "+1",            // from_chars takes no plus sign
        " 1",            // nor leading space
        "-",             // a sign alone
        "abc",
        "1e400",         // past double
        "0x10",          // no hexadecimal prefix in the general form
        "1e-5000",       // below the smallest
    };
    for (const char* c : cases) ExpectSameAsFromChars<double>(c);
    for (const char* c : {"1.5", "3.4e38", "3.5e38", "-1e39", "0.1"}) ExpectSameAsFromChars<float>(c);
}

TEST(CharsTest, IntegersGoToFromChars) {
    int value = 0;
    const std::string text = "42x";
    const auto r = engine::FromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(r.ec, std::errc{});
    EXPECT_EQ(value, 42);
    EXPECT_EQ(r.ptr, text.data() + 2);
}

}  // namespace
