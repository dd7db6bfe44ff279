#pragma once

// Component identifiers written as the tests write them: upper- or
// lower-case hex with dashes.

#include <gtest/gtest.h>

#include "shurelink/AcnTypes.h"

namespace shurelink::acn::test {

// The identifier of the text; a text that is none fails the test.
inline Cid cidOf(const char* text)
{
    Cid cid;
    EXPECT_EQ(cidFromText(text, cid), 0);
    return cid;
}

}  // namespace shurelink::acn::test
