#include "ModeSelectionServices.h"

#include <chrono>
#include <vector>

#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace modeselection {

ConfigurationFault::ConfigurationFault(const std::wstring& element)
    : std::runtime_error("mode-selection configuration fault"), element_(element) {}

void traceModeSelection(const std::wstring& text) { plat::debugOutput(L"ModeSelection: " + text + L"\n"); }

void reportFault(const ModeSelectionServices& services, const std::wstring& element) {
  const std::wstring text = L"'" + services.file + L"': " + element;
  traceModeSelection(text);
  if (services.post) services.post(messagelog::kSysError, text);
}

zelk::Attribute* findFullPath(zelk::Plugins& host, const std::string& path) {
  if (path.empty()) return nullptr;
  try {
    SearchImpl search(path);
    host.search(search);
    const std::vector<zelk::Attribute*> found = search.getResults();
    return found.empty() ? nullptr : found.front();
  } catch (const zelk::Exception&) {
    return nullptr;
  }
}

zelk::Attribute* findBelow(zelk::GenericItem& item, const std::string& path) {
  if (path.empty()) return nullptr;
  try {
    SearchImpl search(item.getName() + "\\" + path);
    item.search(search);
    const std::vector<zelk::Attribute*> found = search.getResults();
    return found.empty() ? nullptr : found.front();
  } catch (const zelk::Exception&) {
    return nullptr;
  }
}

std::string narrowName(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t unit : text)
    out.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
  return out;
}

std::wstring widenName(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (char byte : text)
    out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
  return out;
}

std::uint32_t systemMillisecondTick() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace modeselection
