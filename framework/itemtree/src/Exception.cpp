/*
 * Throws the library's exception types from small helpers and turns whatever exception is in
 * flight into readable text for the debug output.
 */
#include "zelk/ExceptionImpl.h"

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

NotFoundExceptionImpl::NotFoundExceptionImpl(const std::string& message) : ExceptionImpl(plat::widenBytes(message)) {}

namespace zelk::detail {

void throwBadType() { throw BadTypeImpl(); }

void throwInvalidIndex() { throw InvalidIndexExceptionImpl(); }

void throwNotFound(const std::string& name) { throw NotFoundExceptionImpl("find() '" + name + "' not found"); }

}  // namespace zelk::detail

namespace zelk {

std::wstring currentExceptionText() {
  try {
    // Rethrows the exception being handled to sort it by type, so this must be called from within
    // a catch block; without an active exception, the bare throw ends the program through
    // std::terminate.
    throw;
  } catch (const Exception& error) {
    return error.getMessage();
  } catch (const BadType&) {
    return L"an attribute holds another type";
  } catch (const InvalidSearchString& error) {
    return L"the path element '" + plat::widenBytes(error.element) + L"' finds nothing";
  } catch (const std::exception& error) {
    return plat::fromUtf8(error.what());
  } catch (...) {
    return L"an unknown error";
  }
}

void traceEscapedFailure(std::wstring_view module, std::wstring_view what) {
  std::wstring text(module);
  text += L": ";
  text += what;
  text += L": ";
  // Needs an exception in flight as well, for the same reason.
  text += currentExceptionText();
  text += L"\n";
  plat::debugOutput(text);
}

}  // namespace zelk
