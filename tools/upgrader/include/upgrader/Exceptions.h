#pragma once

// The upgrader's failure family. Every failure below the update handler is one
// of these, with a text for the user; the handler's steps catch them at their
// boundary. The thrown object is always an implementation class, caught as its
// kind or as deskupdater::Exception.

#include <string>

namespace deskupdater {

// The text a run that ran out of memory (std::bad_alloc) ends with: the
// package is refused, or the run fails and restores.
inline const std::wstring notEnoughMemoryText = L"not enough memory";

class Exception {
 public:
  virtual std::wstring text() const = 0;
  virtual ~Exception() = default;
};

class CompressedFileException : public Exception {};
class FileException : public Exception {};
class XmlException : public Exception {};
// A file failure for want of space: "not enough space on <volume>".
class NoSpaceException : public FileException {};

template <typename Kind>
class ExceptionImpl : public Kind {
 public:
  explicit ExceptionImpl(std::wstring text) : text_(std::move(text)) {}
  std::wstring text() const override { return text_; }

 private:
  std::wstring text_;
};

class CompressedFileExceptionImpl : public ExceptionImpl<CompressedFileException> {
  using ExceptionImpl::ExceptionImpl;
};
class FileExceptionImpl : public ExceptionImpl<FileException> {
  using ExceptionImpl::ExceptionImpl;
};
class XmlExceptionImpl : public ExceptionImpl<XmlException> {
  using ExceptionImpl::ExceptionImpl;
};
class NoSpaceExceptionImpl : public ExceptionImpl<NoSpaceException> {
  using ExceptionImpl::ExceptionImpl;
};

}  // namespace deskupdater
