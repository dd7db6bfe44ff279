#include "coredriver/DriverStart.h"

#include <exception>

#include "platform/text.h"
#include "zelk/Exception.h"

namespace coredriver {

bool startLoggingFailures(const std::function<bool()>& start, const std::function<void(const std::wstring&)>& log) {
  try {
    return start();
  } catch (const zelk::Exception& e) {
    log(L"The core driver cannot start: " + e.getMessage());
  } catch (const std::exception& e) {
    log(L"The core driver cannot start: " + plat::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace coredriver
