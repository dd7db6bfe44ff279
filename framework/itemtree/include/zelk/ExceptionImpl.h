#pragma once

// Implementation template of the exception family. Every exception built on
// ExceptionImpl<E> asks the exception-handler library for a description of the
// constructing thread's call stack, so whoever catches it can log where the
// error was detected.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "exceptionhandler/ExceptionHandler.h"
#include "platform/api.h"
#include "zelk/Exception.h"

namespace zelk::detail {

// A failure to describe the stack must never replace the error being thrown:
// the exception then simply carries no description.
inline std::shared_ptr<exceptionhandler::ExceptionHandler> describeStack(const std::type_info& type,
                                                                        const std::wstring& message) {
  try {
    return std::shared_ptr<exceptionhandler::ExceptionHandler>(
        exceptionhandler::ExceptionHandler::create(type, message).release());
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace zelk::detail

// E is zelk::Exception or an interface derived from it. Copies of a thrown
// exception share one description, which is released with the last copy.
template <class E>
class ZELK_EXPORT ExceptionImpl : public E {
 public:
  explicit ExceptionImpl(const std::wstring& message)
      : message_(message), handler_(zelk::detail::describeStack(typeid(ExceptionImpl<E>*), message_)) {}

  const std::wstring& getMessage() const override { return message_; }
  exceptionhandler::ExceptionHandler* getExceptionHandler() const override { return handler_.get(); }

 private:
  std::wstring message_;
  std::shared_ptr<exceptionhandler::ExceptionHandler> handler_;
};

// The narrow message is widened byte by byte, so "find() 'Gain' not found".
class ZELK_EXPORT NotFoundExceptionImpl : public ExceptionImpl<zelk::NotFoundException> {
 public:
  explicit NotFoundExceptionImpl(const std::string& message);
};

class ZELK_EXPORT InvalidIndexExceptionImpl : public ExceptionImpl<zelk::InvalidIndexException> {
 public:
  InvalidIndexExceptionImpl() : ExceptionImpl(std::wstring()) {}
};

class ZELK_EXPORT BadTypeImpl : public zelk::BadType, public std::runtime_error {
 public:
  BadTypeImpl() : std::runtime_error("") {}
};

class ZELK_EXPORT InvalidItemReferenceExceptionImpl : public ExceptionImpl<util::InvalidItemReferenceException> {
 public:
  InvalidItemReferenceExceptionImpl() : ExceptionImpl(std::wstring()) {}
};

namespace zelk::detail {
[[noreturn]] void throwBadType();
[[noreturn]] void throwInvalidIndex();
[[noreturn]] void throwNotFound(const std::string& name);  // "find() '<name>' not found"
}  // namespace zelk::detail
