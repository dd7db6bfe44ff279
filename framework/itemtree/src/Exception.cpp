#include "zelk/ExceptionImpl.h"

#include "platform/text.h"

NotFoundExceptionImpl::NotFoundExceptionImpl(const std::string& message)
    : ExceptionImpl(plat::widenBytes(message)) {}

namespace zelk::detail {

void throwBadType() { throw BadTypeImpl(); }

void throwInvalidIndex() { throw InvalidIndexExceptionImpl(); }

void throwNotFound(const std::string& name) { throw NotFoundExceptionImpl("find() '" + name + "' not found"); }

}  // namespace zelk::detail
