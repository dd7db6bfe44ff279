/*
 * Checks the types and messages of the framework's exceptions, mostly through the throw helpers in
 * zelk::detail. What matters is which handlers catch what: an invalid index is a zelk::Exception,
 * a bad type only a standard exception, and an invalid search string neither.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "zelk/ExceptionImpl.h"

namespace {

TEST(Exceptions, NotFoundWidensItsNarrowMessageVerbatim) {
  // The last name holds bytes above 0x7F, which must widen to the same value: 0xE9 becomes
  // L'\xE9'. The loop below reads unsigned char because a signed char would be extended to a
  // negative number first.
  const std::string names[] = {"Missing", "it's", "a\\b", "\xE9t\xE9"};
  for (const std::string& name : names) {
    try {
      zelk::detail::throwNotFound(name);
      FAIL() << "nothing thrown";
    } catch (const zelk::NotFoundException& e) {
      std::wstring expected = L"find() '";
      for (unsigned char c : name) {
        expected += static_cast<wchar_t>(c);
      }
      expected += L"' not found";
      EXPECT_EQ(e.getMessage(), expected);
    }
  }
}

TEST(Exceptions, InvalidIndexHasEmptyMessageAndIsAFrameworkException) {
  try {
    zelk::detail::throwInvalidIndex();
    FAIL() << "nothing thrown";
  } catch (const zelk::Exception& e) {
    EXPECT_NE(dynamic_cast<const zelk::InvalidIndexException*>(&e), nullptr);
    EXPECT_EQ(e.getMessage(), L"");
  }
}

TEST(Exceptions, BadTypeIsAStdExceptionWithEmptyWhatButNoFrameworkException) {
  bool caughtAsStd = false;
  try {
    // The inner try gives a framework handler the first chance; only an exception it does not
    // match reaches the outer one.
    try {
      zelk::detail::throwBadType();
    } catch (const zelk::Exception&) {
      FAIL() << "BadType must not be a zelk::Exception";
    }
  } catch (const std::exception& e) {
    caughtAsStd = true;
    EXPECT_STREQ(e.what(), "");
    EXPECT_NE(dynamic_cast<const zelk::BadType*>(&e), nullptr);
  }
  EXPECT_TRUE(caughtAsStd);
  EXPECT_THROW(zelk::detail::throwBadType(), std::runtime_error);
  EXPECT_THROW(zelk::detail::throwBadType(), zelk::BadType);
}

TEST(Exceptions, InvalidSearchStringPassesFrameworkAndStdHandlers) {
  std::string element;
  try {
    try {
      throw zelk::InvalidSearchString{"Strips"};
    } catch (const zelk::Exception&) {
      FAIL() << "caught as zelk::Exception";
    } catch (const std::exception&) {
      FAIL() << "caught as std::exception";
    }
  } catch (const zelk::InvalidSearchString& e) {
    element = e.element;
  }
  EXPECT_EQ(element, "Strips");
}

TEST(Exceptions, CopiesShareOneDescriptionAndMessage) {
  const ExceptionImpl<zelk::Exception> original(L"disk full");
  const ExceptionImpl<zelk::Exception> copy(original);  // NOLINT: the copy is the point
  EXPECT_EQ(copy.getMessage(), L"disk full");
  // Equal pointers show that the copy refers to the same description object and not to a
  // duplicate.
  EXPECT_EQ(copy.getExceptionHandler(), original.getExceptionHandler());
}

}  // namespace
