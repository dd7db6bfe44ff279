#include "PatchTrace.h"

#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace patch {

void tracePatch(const std::wstring& text) { plat::debugOutput(L"Patch: " + text + L"\n"); }

std::wstring currentFailureText() {
  try {
    throw;
  } catch (const zelk::Exception& error) {
    return error.getMessage();
  } catch (const zelk::BadType&) {
    return L"an attribute holds another type";
  } catch (const zelk::InvalidSearchString& error) {
    return L"the path element '" + plat::fromUtf8(error.element) + L"' finds nothing";
  } catch (const std::exception& error) {
    return plat::fromUtf8(error.what());
  } catch (...) {
    return L"an unknown error";
  }
}

std::string narrowText(const std::wstring& text) { return plat::toUtf8(text); }

std::wstring wideText(const std::string& text) { return plat::fromUtf8(text); }

}  // namespace patch
