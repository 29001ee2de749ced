#include "platform/OtherPanels.h"
#include "support/Support.h"

using namespace pelorin;

// A strut keeps the top only above its own columns; the older form spans the whole width.
TEST(OtherPanels, CountsAStrutAboveTheColumnsItKeeps)
{
    const std::vector<uint32_t> leftHalf{0, 0, 30, 0, 0, 0, 0, 0, 0, 719, 0, 0};
    const std::vector<uint32_t> whole{0, 0, 24, 0};
    const std::vector<uint32_t> bottom{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1439};
    // The strut, the columns between which the top is wanted, and the band kept above them.
    const std::tuple<std::vector<uint32_t>, int, int, int> cases[] = {
        {leftHalf, 1086, 1319, 0}, {leftHalf, 700, 900, 30}, {leftHalf, 719, 719, 30}, {leftHalf, 720, 900, 0},
        {whole, 1086, 1319, 24},   {bottom, 0, 1439, 0},     {{}, 0, 1439, 0},
    };
    for (const auto& [strut, left, right, kept] : cases)
        EXPECT_EQ(topStrut(strut, left, right), kept) << strut.size() << ' ' << left;
}
