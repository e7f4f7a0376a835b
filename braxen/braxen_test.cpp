// SPDX-License-Identifier: MIT
#include "braxen/braxen.h"
#include "braxen/share.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace braxen {
namespace {

std::uint64_t bits_of(double x) { return std::bit_cast<std::uint64_t>(x); }
double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

struct ShareCase {
    double d;
    double percentage;
    std::uint64_t share; // the bits expected
};

template <std::size_t count> void expect_shares(const ShareCase (&cases)[count])
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " % " << c.percentage);
        EXPECT_EQ(bits_of(share(c.d, c.percentage)), c.share);
    }
}

TEST(Share, RoundsTheProductOnceAndOnlyTheQuotientToADouble)
{
    // Expected bits from exact rational arithmetic: the product rounded to
    // 53 bits with no exponent limit, the quotient likewise, then stored.
    const ShareCase cases[] = {
        // d, percentage, share's bits
        {1e+307, 1000.0, 0x7FE1CCF385EBC8A0},
        {1e+308, 200.0, 0x7FF0000000000000},
        {200.0, 15.0, 0x403E000000000000},
        {1.0, 33.3333333, 0x3FD5555554F9B516},
        {-80.0, 25.0, 0xC034000000000000},
        {1e-300, 1e-10, 0x0000002F201D49FB},
        {-1e-300, 3e-21, 0x8000000000000006},
        {2.5e-308, 1.0, 0x00002E055C9A3F6C},
        {1e+200, 1e+200, 0x7FF0000000000000},
        {1.7976931348623157e+308, 100.0, 0x7FEFFFFFFFFFFFFF},
        {1.7976931348623157e+308, 100.00000000000001, 0x7FF0000000000000},
        {5e-324, 100.0, 0x0000000000000001},
        {5e-324, 50.0, 0x0000000000000000},
        {5e-324, 150.0, 0x0000000000000002},
        {1e-320, 99.0, 0x00000000000007D4},
        {3e-310, 7.0, 0x000003DDA267119E},
        {-3.914494883498461e-93, 4.553411467808561e-146, 0x8E27C5427D29C57B},
        {-5.822938038760202e+17, 6.245092053130196e+89, 0xD5D95E7396548CE3},
        {1.7735251032025451e+44, 1.6286988121715702e-124, 0x2F01892DBE9193EA},
        {1.5319945547109024e+119, 2.1142176503468104e-56, 0x4CB427FA0F10DED9},
        {-6.246972140143666e-139, 6.193926537557487e+33, 0xA9D6B7DC76C994A8},
        {-2.9897364111188355e+115, 8.726216131438115e-22, 0xD320025C424E9AC5},
        {-5.866172969789283e+122, 3.776336416917409e-78, 0xC8EFC9987FF6D3A3},
        {6.14083952270613e-74, 4.351577884531581e+110, 0x4749BB90D67E7585},
        {-6.07931463820048e+146, 2.853628415373939e+102, 0xF343D96CE3BCC1C6},
        {-3.8273245333911236e+129, 9310972452749754.0, 0xDDBD3937F3E69129},
        {8.149415333702421e-46, 1.7366950971619288e-17, 0x32ADCF4F2CCDDAAA},
        {-8.87623746016086e+59, 3.591439884011679e-133, 0xB077120A3F468794},
        {-476310.53960670455, 2.367860811944543e+80, 0xD16293F3DEC807A0},
        {9.658171750708987e-131, 7.881137795915319e+123, 0x3E405898EC18C49F},
        {4.589739398482027e-164, 4.556741174214547e-145, 0x0000267FEF9725AD},
        {1.331806980581919e-168, 1.3672648212488283e-140, 0x000021853A340E0B},
        {6.062620195893704e-157, 2.153021449671682e-152, 0x0000180742FB43A1},
        {3.7624282171326304e-158, 4.933520591849074e-151, 0x0000222B6EFA5849},
    };
    expect_shares(cases);
}

TEST(Share, RoundsOnceWhereExtendedPrecisionWouldRoundTwice)
{
    // Computed with a 64-bit significand first and only then cut to 53 bits,
    // each of these shares would come out one unit off (the last column), so
    // they fail on any build that lets the processor's extended precision in.
    const ShareCase cases[] = {
        // d, percentage, share's bits               // bits after two roundings
        {-30575928571428.566, 0.07, 0xC213EEE89ABFFFFF},                         // 0xC213EEE89AC00000
        {-884002.1505, 43.0, 0xC1173363B2E87D2D},                                // 0xC1173363B2E87D2C
        {-711490.0, 114.2, 0xC128CBD328F5C28F},                                  // 0xC128CBD328F5C290
        {402984.0426, 198.619, 0x41286D25C04AEEDD},                              // 0x41286D25C04AEEDE
        {221839.087, 11.79, 0x40D98AB503CE563A},                                 // 0x40D98AB503CE5639
        {-697403.2, 2.4, 0xC0D0586B50B0F27C},                                    // 0xC0D0586B50B0F27B
        {-606587.7, 97.0, 0xC121F4CC2353F7CF},                                   // 0xC121F4CC2353F7CE
        {-8.602891528507622e-209, 1.020945075827715e-18, 0x90954E5B28486226},    // 0x90954E5B28486227
        {8.954178849140114e+289, 1.7108284528077358e-18, 0x780732A09329E460},    // 0x780732A09329E461
        {-5.251025548968968e-274, -1.1275081095433737e+282, 0x415695CF78F3D374}, // 0x415695CF78F3D375
        // Into the subnormal range: two roundings before the last one.
        {-2.5116880981760014e-155, 6.4853633613391715e-152, 0x800BB6944CB150C2}, // 0x800BB6944CB150C1
        {2.7726514089556483e-152, 4.704737836012626e-156, 0x0000F02140421ED1},   // 0x0000F02140421ED2
    };
    expect_shares(cases);
}

TEST(Share, RoundsAsMeantAtTheEdgesOfPlainDoubleArithmetic)
{
    // Products and shares just inside and just outside the range where a
    // double's own product and quotient give the share (a binade above the
    // bottom of the normal range, and the largest double): expected bits
    // from exact rational arithmetic, as above.
    const ShareCase cases[] = {
        // d, percentage, share's bits
        {0x1p-1021, 100.0, 0x0020000000000000},
        {0x1.0000000000001p-1021, 100.0, 0x0020000000000001},
        {0x1.fffffffffffffp-1022, 100.0, 0x001FFFFFFFFFFFFF},
        {0x1p-1021, 1.0, 0x000051EB851EB852},
        {0x1.8p-1015, 1.5, 0x00270A3D70A3D70A},
        {0x1.fffffffffffffp+1023, 1.0, 0x7F847AE147AE147A},
        {0x1.fffffffffffffp+1023, 1.0000000000000002, 0x7F847AE147AE147B},
        {0x1.fffffffffffffp+1023, 0.5, 0x7F747AE147AE147A},
        {0x1.0000000000001p-1000, 0x1.ffffp-22, 0x000051EB5C28F5C3},
        {0x1.fffffffffffffp-1011, 0x1.9p-4, 0x002FFFFFFFFFFFFF},
        {-0x1.3p-1014, 0x1.5p-1, 0x801FEB851EB851EC},
        {0x1.123456789abcdp-511, 0x1.fedcba9876543p-504, 0x0025E33A48CBDCBC},
    };
    expect_shares(cases);
}

TEST(Share, HandlesInfinitiesAndZeros)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const ShareCase cases[] = {
        // d          percentage  share's bits
        {infinity, 50.0, 0x7FF0000000000000},
        {-infinity, 50.0, 0xFFF0000000000000},
        {infinity, -infinity, 0xFFF0000000000000},
        {infinity, 0.0, 0xFFF8000000000000}, // invalid: the default NaN
        {-infinity, -0.0, 0xFFF8000000000000},
        {0.0, infinity, 0xFFF8000000000000},
        {0.0, 15.0, 0x0000000000000000},
        {0.0, -15.0, 0x8000000000000000},
        {-0.0, -15.0, 0x0000000000000000},
    };
    expect_shares(cases);
}

TEST(Negated, FlipsEverySignButANan)
{
    EXPECT_EQ(bits_of(negated(30.0)), bits_of(-30.0));
    EXPECT_EQ(bits_of(negated(0.0)), 0x8000000000000000u);
    EXPECT_EQ(bits_of(negated(-std::numeric_limits<double>::infinity())), 0x7FF0000000000000u);
    // Quiet NaNs only: the only NaN braxen ever meets is the default one, and
    // 32-bit x86 returns doubles on the x87 stack, which quiets a signalling NaN.
    for (std::uint64_t nan : {0xFFF8000000000000u, 0x7FF8000000000000u, 0xFFF8000000000123u})
        EXPECT_EQ(bits_of(negated(from_bits(nan))), nan);
}

} // namespace
} // namespace braxen
