/*
 * Collects values from the registry, drive C: and the host's record and writes each into an
 * attribute found by its parameter and name. publishSystemDescription handles the operating system
 * first, then the version, the product and last the capacity level, the only step that depends on
 * the start mode. Nothing is kept between calls, so a second call reads every source again.
 */
#include "SystemDescription.h"

#include <sstream>
#include <vector>

#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "status/Status.h"
#include "util/StringUtility.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace systeminformation {

namespace description {

// A value that would not fit the 260-byte buffer of the embedded system's
// reader (130 UTF-16 units with the terminator) counts as unreadable.
constexpr std::size_t kLongestValue = 129;

zelk::Attributes& attributesOf(status::Category& information, const char* parameter) {
  return information.parameters().find(parameter).getAttributes();
}

// The output is assigned only on success; when the read fails or gives more than 129 characters,
// the caller's string stays as it was.
bool readEmbeddedValue(const wchar_t* name, std::wstring& value) {
  auto read = plat::registry::readString(plat::registry::kConsoleKey, name);
  if (!read || read->size() > kLongestValue) {
    return false;
  }
  value = *read;
  return true;
}

void publishOSInformation(status::Category& information) {
  zelk::Attributes& os = attributesOf(information, "OS Information");
  zelk::Attribute& embedded = os.find("Embedded");
  zelk::Attribute& version = os.find("OS Version");
  zelk::Attribute& revision = os.find("OS Revision");
  // Both texts are cleared here, so nothing the attributes held before remains beside the flag 0.
  if (!plat::registry::isConsoleMachine()) {
    embedded.setValue(0);
    version.setValue(std::wstring());
    revision.setValue(std::wstring());
    return;
  }
  embedded.setValue(1);
  std::wstring versionText;
  std::wstring revisionText;
  // Both texts or neither: with a readable version but no revision, neither attribute is written
  // and both keep what they held.
  if (readEmbeddedValue(L"OS Version", versionText) && readEmbeddedValue(L"OS Revision", revisionText)) {
    version.setValue(versionText);
    revision.setValue(revisionText);
  }
}

std::wstring lowerAscii(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

}  // namespace description

// Each line is cut at every "=", empty pieces are dropped, and exactly two pieces must remain.
// "RunTimeOEMRev==8.0" gives 8.0, while "RunTimeOEMRev=7=1" has three pieces and is passed over.
std::wstring runTimeOEMRev(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline cuts at the line feed only; the carriage return of a Windows line end would
    // otherwise stay in the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
      if (c == '=') {
        if (!token.empty()) tokens.push_back(token);
        token.clear();
      } else {
        token += c;
      }
    }
    // The last piece has no "=" behind it, so the loop has not stored it yet.
    if (!token.empty()) tokens.push_back(token);
    if (tokens.size() == 2 && description::lowerAscii(plat::widenBytes(tokens[0])) == L"runtimeoemrev") {
      return plat::widenBytes(tokens[1]);
    }
  }
  return {};
}

std::wstring readPlatformVersion() {
  const auto entries = plat::fs::listDirectory(L"C:\\", L"?.?.?.?");
  if (entries && !entries->empty()) {
    return entries->front().name;
  }
  const auto ini = plat::fs::readFile(L"C:\\WERUNTIME.INI");
  return ini ? runTimeOEMRev(*ini) : std::wstring();
}

void publishSystemDescription(zelk::Plugins& host, status::Category& information) {
  description::publishOSInformation(information);

  const zelk::HostSystemInformation record = host.getSystemInformation();
  zelk::Attributes& version = description::attributesOf(information, "Version Information");
  // Only the first three numbers are shown: 6, 4, 8, 0 becomes 6.4.8.
  version.find("Product Version")
      .setValue(std::to_wstring(record.productVersion[0]) + L"." + std::to_wstring(record.productVersion[1]) + L"." +
                std::to_wstring(record.productVersion[2]));
  version.find("Build Version").setValue(record.specialBuild);
  version.find("Release Stage").setValue(record.privateBuild);
  version.find("Platform Version").setValue(readPlatformVersion());

  zelk::Attributes& product = description::attributesOf(information, "Product Information");
  product.find("Name").setValue(record.productName);
  product.find("Data Directory").setValue(host.getValue(L"DataDirectory"));

  if (record.startMode == 2) {
    // The host sets the level in its default mode only; the plug-ins window's
    // start (also start mode 2) has none, which is the default level 0.
    const std::wstring given = host.getValue(L"DSPCapacityLevel");
    // A text that is no number makes the conversion throw, and the exception leaves this function
    // after everything above has been written.
    const std::int32_t level = given.empty() ? 0 : util::StringUtility::toLong(given);
    description::attributesOf(information, "Core").find("DSP Capacity Level").setValue(level);
  }
}

}  // namespace systeminformation
