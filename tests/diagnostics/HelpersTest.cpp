#include "core/Strings.h"
#include "diagnostics/HexBytes.h"
#include "diagnostics/PrivateAddress.h"
#include "support/Support.h"

namespace pelorin {

TEST(MsText, HasADecimalOnlyBelowTen)
{
    const std::pair<std::optional<double>, QString> cases[] = {
        {std::nullopt, "—"}, {0, "0.0 ms"}, {9.96, "10.0 ms"}, {10, "10 ms"}, {123.6, "124 ms"}};
    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ(msText(milliseconds), text);
}

TEST(PrivateAddress, KnowsTheEdgesOfEachRange)
{
    for (const char* address :
         {"10.0.0.1", "127.0.0.1", "100.64.0.1", "100.127.255.255", "169.254.1.1", "172.16.0.1", "172.31.0.1",
          "192.168.0.1", "10.x.0..0.1", "FE80::1", "fe80::1%eth0", "fd12::5", "::1"})
        EXPECT_TRUE(isPrivateAddress(address)) << address;
    for (const char* address : {"", "8.8.8.8", "100.63.0.1", "100.128.0.1", "169.253.1.1", "172.15.0.1", "172.32.0.1",
                                "192.169.0.1", "10.0.0", " 10.0.0.1", "fd.example.com", "2001:db8::1", "::1 "})
        EXPECT_FALSE(isPrivateAddress(address)) << address;
}

TEST(HexBytes, ReadsPairsOfDigitsWhateverStandsBetweenThem)
{
    const std::pair<QString, std::optional<QByteArray>> cases[] = {
        {"48 65 6C:6c 6 F", "Hello"}, {"00ff", QByteArray("\0\xFF", 2)}, {"zz", ""},
        {"41４2 43", "AC"},           {"4 8 6", std::nullopt},           {"0x41", std::nullopt},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(bytesFromHex(text), bytes) << text;
}

} // namespace pelorin
