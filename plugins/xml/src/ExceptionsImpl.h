#pragma once

// The service's exception classes; callers catch the interfaces of
// xml/Exceptions.h.

#include <string>

#include "xml/Exceptions.h"
#include "zelk/ExceptionImpl.h"

namespace xml {

class NotFoundImpl : public ExceptionImpl<NotFoundException> {
public:
  using ExceptionImpl::ExceptionImpl;
};

class OpenFailedImpl : public ExceptionImpl<OpenFailedException> {
public:
  using ExceptionImpl::ExceptionImpl;
};

class SaveFailedImpl : public ExceptionImpl<SaveFailedException> {
public:
  using ExceptionImpl::ExceptionImpl;
};

class BadTypeImpl : public ExceptionImpl<BadTypeException> {
public:
  using ExceptionImpl::ExceptionImpl;
};

class OutOfRangeImpl : public ExceptionImpl<OutOfRangeException> {
public:
  OutOfRangeImpl() : ExceptionImpl(std::wstring()) {}
};

}  // namespace xml
