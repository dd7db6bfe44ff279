/*
 * Gives the abstract FileException a concrete class that can be thrown with its message text.
 */
#pragma once

#include <string>

#include "files/Files.h"
#include "zelk/ExceptionImpl.h"

namespace files {

class ZELK_EXPORT FileExceptionImpl : public ExceptionImpl<FileException> {
 public:
  explicit FileExceptionImpl(const std::wstring& message) : ExceptionImpl(message) {}
};

}  // namespace files
