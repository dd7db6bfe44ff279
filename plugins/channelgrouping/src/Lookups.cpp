/*
 * Walks the status tree level by level, giving up with null at the first one that is missing, and
 * turns the exception a handler is dealing with into one line of debug output.
 */
#include "Lookups.h"

#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace channelgrouping {

zelk::Attribute* statusAttribute(status::Status* status, const std::string& category, const std::string& parameter,
                                 const std::string& attribute) {
  if (status == nullptr) return nullptr;
  status::Category* found = status->categories().lookup(category);
  if (found == nullptr) return nullptr;
  status::Parameter* named = found->parameters().lookup(parameter);
  return named != nullptr ? named->getAttributes().lookup(attribute) : nullptr;
}

void traceHandledError(const std::wstring& what) {
  std::wstring reason;
  try {
    // Throws the exception in flight again, so its type can be told apart here; outside a catch
    // block this would end the program through std::terminate.
    throw;
  } catch (const zelk::Exception& error) {
    reason = error.getMessage();
  } catch (const std::exception& error) {
    reason = plat::fromUtf8(error.what());
  } catch (const zelk::BadType&) {
    reason = L"an attribute of another type";
  } catch (...) {
    reason = L"an unknown error";
  }
  plat::debugOutput(L"ChannelGrouping: " + what + L": " + reason + L"\n");
}

}  // namespace channelgrouping
