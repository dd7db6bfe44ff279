/*
 * Reads the core's address and connect time from an XML file below the main directory and checks
 * the address text before handing it out, so a caller gets either a complete struct or an
 * exception.
 */
#include "HardwareSettings.h"

#include "network/Network.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/ExceptionImpl.h"

namespace coredrivertcp {

namespace {

// Text of blanks alone gives an empty string, and the early return keeps npos out of the length
// arithmetic. For " ab\n" first is 1 and the last kept position is 2, so 2 - 1 + 1 = 2 characters
// remain.
std::wstring trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

class SettingsException : public zelk::Exception {};
class SettingsExceptionImpl final : public ExceptionImpl<SettingsException> {
 public:
  using ExceptionImpl::ExceptionImpl;
};

}  // namespace

std::wstring hardwareSettingsPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\core\\HardwareSettings.xml";
}

HardwareSettings readHardwareSettings(xml::Xml& xml, const std::wstring& mainDirectory) {
  const std::wstring path = hardwareSettingsPath(mainDirectory);
  auto document = xml.createDocument();
  document->load(path);
  HardwareSettings settings;
  settings.ipAddress = trimmed(document->findNode(L"HardwareSettings/IP-Address")->getValueAsString());
  settings.tryConnectTime = document->findNode(L"HardwareSettings/TryConnectTime")->getValueAsLong();
  // The test sees the trimmed text, so indentation or line breaks around the address in the XML do
  // not make it invalid.
  if (!network::IPv4Address::isValidText(settings.ipAddress)) {
    throw SettingsExceptionImpl(L"\"" + settings.ipAddress + L"\" of " + path + L" is no IPv4 address");
  }
  return settings;
}

}  // namespace coredrivertcp
