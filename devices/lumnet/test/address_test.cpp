#include <gtest/gtest.h>

#include "lumnet/Codec.h"

using namespace lumnetlibrary;

namespace {

TEST(LumnetAddress, PartsAndWireForm)
{
    const LumnetAddressImpl address(0x1234, 2, 0x10203);
    Bytes out;
    writeAddress(address, out);
    EXPECT_EQ(out, (Bytes{0x12, 0x34, 0x02, 0x01, 0x02, 0x03}));
    Reader in(out.data(), out.size());
    EXPECT_EQ(in.address(), address);

    LumnetAddressImpl wide;
    wide.setObject(0xAB123456);
    EXPECT_EQ(wide.object(), 0x123456u);
    EXPECT_EQ(LumnetAddressImpl(7).virtualDevice(), 0);
    EXPECT_EQ(LumnetAddressImpl(7, 3).object(), 0u);
}

TEST(LumnetAddress, UtilValuesCompareAllThreeParts)
{
    const LumnetAddressImpl impl(5, 1, 9);
    const util::LumnetAddressUtil a(impl);
    const util::LumnetAddressUtil b(impl);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a.equals(impl));
    EXPECT_FALSE(a.equals(LumnetAddressImpl(5, 1, 10)));
    EXPECT_FALSE(a.equals(LumnetAddressImpl(5, 2, 9)));
    const util::LumnetAddressUtil device(5);
    EXPECT_EQ(device.virtualDevice(), 0);
    EXPECT_EQ(device.object(), 0u);
    EXPECT_TRUE(LumnetAddressImpl(util::LumnetAddressUtil(impl)) == impl);
}

}  // namespace
