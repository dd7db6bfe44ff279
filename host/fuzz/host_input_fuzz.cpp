// Fuzzes what the host reads before any plug-in runs: the ini files of the
// program folder, the command line, the attribute paths the host resolves
// for the plug-ins and the keys typed at the console. Besides the
// sanitizers, it checks the promises of each reader: only the known model
// words and capacity digits come out of a command line, an ini value is never
// longer than the 99 characters a line is cut to, and the parts of a split
// path hold no separator.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_matcher.h"
#include "host_settings.h"
#include "ini_file.h"
#include "path_resolution.h"
#include "platform/text.h"
#include "zelk_fuzz.h"

namespace {

using zelkfuzz::check;

void readIni(const std::string& bytes) {
  host::IniValues values;
  host::applyIniText(bytes, values);
  for (const std::wstring* value : {&values.productName, &values.platformVersion, &values.dspConfig}) {
    check(value->size() <= 99 && value->find(L'\n') == std::wstring::npos);
  }

  host::HostEnvironment environment;
  environment.readFile = [&bytes](const std::wstring&) { return std::optional<std::string>(bytes); };
  environment.writeFileAtomically = [](const std::wstring&, const std::string&) { return true; };
  environment.directoryExists = [](const std::wstring&) { return true; };
  environment.isConsole = [] { return false; };
  environment.appDataFolder = [] { return std::wstring(L"C:\\Users\\Ke\\AppData\\Roaming"); };
  host::HostSettings settings;
  check(settings.readIniFile(L"C:\\Zelk\\Zelk.ini", environment));
  (void)host::parsePlatformVersion(settings.platformVersion());
  (void)host::perUserDataFolder(environment.appDataFolder(), settings.productName());
  (void)settings.keepsRwIni();
}

void readCommandLine(const std::wstring& words) {
  const host::CommandLine line = host::parseCommandLine(words);
  static const std::vector<std::wstring> models = {L"",     L"Ke1",  L"Ke1k", L"Ta2",  L"Ru2r", L"De2d", L"Ke3k",
                                                   L"Zo4",  L"Ze4v", L"Ke5k", L"Di6",  L"Ta6r", L"Ke7k"};
  check(std::find(models.begin(), models.end(), line.product) != models.end());
  check(line.capacity.size() == 1 && line.capacity[0] >= L'0' && line.capacity[0] <= L'3');
  (void)host::startModeOf(line.mode);
}

void splitPath(const std::string& path) {
  const auto parsed = host::parseAttributePath(path);
  if (!parsed) return;
  check(!parsed->plugin.empty() && parsed->plugin.find('\\') == std::string::npos);
  for (const auto& [collection, item] : parsed->steps) {
    check(!collection.empty() && collection.find('\\') == std::string::npos && collection != "Attributes");
    check(!item.empty() && item.find('\\') == std::string::npos);
  }
}

void typeKeys(const std::vector<std::uint8_t>& keys) {
  static const std::vector<std::wstring_view> names = {L"EXITZELK", L"SHUTDOWN", L"LOADVIEWER", L"EXIT"};
  host::CommandMatcher matcher(names);
  for (std::uint8_t key : keys) {
    const auto matched = matcher.feed(key);
    if (matched) check(*matched < names.size() && matcher.buffer().ends_with(names[*matched]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string words = input.ConsumeRandomLengthString(200);
  const std::string path = input.ConsumeRandomLengthString(200);
  const std::string ini = input.ConsumeRemainingBytesAsString();
  readCommandLine(plat::fromUtf8(words));
  splitPath(path);
  readIni(ini);
  typeKeys(std::vector<std::uint8_t>(ini.begin(), ini.end()));
  return 0;
}
