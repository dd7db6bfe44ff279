#pragma once

// The error family of the item trees. Errors inside a plug-in and between
// plug-ins travel as zelk::Exception (with NotFoundException and
// InvalidIndexException to catch the two framework cases by type). BadType and
// InvalidSearchString stand apart: they carry no call-stack description, so a
// handler for zelk::Exception does not see them.

#include <stdexcept>
#include <string>

#include "platform/api.h"

namespace exceptionhandler {
class ExceptionHandler;
}

namespace zelk {

class ZELK_EXPORT Exception {
 public:
  // The message given when the exception was made (may be empty).
  virtual const std::wstring& getMessage() const = 0;
  // Where the exception was made; owned by the exception, null when the
  // exception-handler library produced no description.
  virtual exceptionhandler::ExceptionHandler* getExceptionHandler() const = 0;
  virtual ~Exception() = default;
};

// A name that a find() or get() was given does not exist.
class ZELK_EXPORT NotFoundException : public Exception {};

// An index of a child or dynamic collection that the item does not have.
class ZELK_EXPORT InvalidIndexException : public Exception {};

// An attribute was read, written, edited or sent as a type it does not hold.
// Thrown as BadTypeImpl, which is also a std::runtime_error with what() "".
class ZELK_EXPORT BadType {};

// A search walk met an empty path element where it needed a name, or a path
// whose first element does not name the plug-in. Catch it by its own type.
struct ZELK_EXPORT InvalidSearchString {
  std::string element;
};

// Inside a catch block: what the exception being handled says (the message
// of a zelk::Exception, the element of an InvalidSearchString, what() of a
// standard exception), for the trace of a handler that stops it.
std::wstring currentExceptionText();

}  // namespace zelk

namespace util {

// An item reference that must name an item names none; empty message.
class ZELK_EXPORT InvalidItemReferenceException : public zelk::Exception {};

}  // namespace util
