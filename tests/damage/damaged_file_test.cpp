// The damage table: each configuration file a plug-in reads at its start,
// damaged in each of ten ways a file is damaged on a USB stick or by a power
// cut while it was written, and the plug-in started on it for a Di6 among
// the plug-ins it needs (the built modules and a copy of the shipped
// system/ tree). Each damaged start reports the damage: one system error of
// the plug-in in the message log names the file, and nothing the start meets
// escapes it. The plug-ins it needs start once per file; the plug-in itself
// starts on the whole file first, then once on each damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/EventData.h"
#include "messagelog/MessageLog.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelktest/message_pump.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace {

namespace stdfs = std::filesystem;

struct Row {
  const wchar_t* plugin;
  const char* file;  // below system/
};

// The ten damages, each of the file's bytes.
struct Damage {
  const char* name;
  std::string (*make)(const std::string& bytes);
};

// Where the document element's start tag ends (after a declaration).
std::size_t afterRootTag(const std::string& bytes) {
  std::size_t at = bytes.find('<');
  while (at != std::string::npos && (bytes.compare(at, 2, "<?") == 0 || bytes.compare(at, 2, "<!") == 0))
    at = bytes.find('<', at + 1);
  const std::size_t end = at == std::string::npos ? std::string::npos : bytes.find('>', at);
  return end == std::string::npos ? 0 : end + 1;
}

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"blanks", [](const std::string&) { return std::string("  \r\n\t\r\n"); }},
    {"cut in half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    {"UTF-32 start", [](const std::string&) { return std::string("<\0\0\0", 4); }},
    {"random bytes",
     [](const std::string&) {
       std::string bytes;
       std::uint32_t state = 7;
       for (int i = 0; i < 512; ++i) {
         state = state * 1664525u + 1013904223u;
         bytes.push_back(static_cast<char>(state >> 24));
       }
       return bytes;
     }},
    {"plain text", [](const std::string&) { return std::string("not a configuration file\r\n"); }},
    {"last end tag lost",
     [](const std::string& bytes) {
       const std::size_t last = bytes.rfind("</");
       return last == std::string::npos ? bytes.substr(0, bytes.size() - 1) : bytes.substr(0, last);
     }},
    {"invalid UTF-8",
     [](const std::string& bytes) {
       const std::size_t at = afterRootTag(bytes);
       return bytes.substr(0, at) + "\xC3\x28" + bytes.substr(at);
     }},
    {"second root", [](const std::string& bytes) { return bytes + "\r\n<Damaged/>\r\n"; }},
    {"NUL in the middle",
     [](const std::string& bytes) {
       const std::size_t middle = bytes.size() / 2;
       return bytes.substr(0, middle) + std::string(1, '\0') + bytes.substr(middle);
     }},
};

// Records the system errors posted while it lives.
class SystemErrors final : public messagelog::LogmessageSink {
 public:
  explicit SystemErrors(messagelog::MessageLog& log)
      : subscription_(log.subscribe(this, {messagelog::kAllCategories, messagelog::kSysError})) {}
  void onLogmessage(const events::LogmessageData& message) override {
    texts.push_back(message.category + L": " + message.text);
  }
  std::vector<std::wstring> texts;

 private:
  std::unique_ptr<messagelog::MessageLogSubscription> subscription_;
};

std::string lowerAscii(std::string text) {
  for (char& c : text)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

class DamagedFile : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    const stdfs::path out = std::getenv("ZELK_OUT_DIR");
    stdfs::create_directories(program());
    stdfs::copy(out / "system", program() / "system", stdfs::copy_options::recursive);
    host_.product = L"Di6";
    host_.mainDirectory = plat::fromUtf8(program().string());
    host_.dataDirectory = plat::fromUtf8((scratch_.path() / "data").string());
    // The XML service stays loaded to the end of the program: what its first
    // load of a UTF-32 text keeps for the process (112 bytes, once) lives in
    // its static memory, and the leak checker counts it lost once the module
    // is unloaded at the end.
    static const plat::Library* const xmlKept =
        new plat::Library(plat::Library::load(plat::fromUtf8((out / "bin_release" / "ZelkXml.so").string())));
    (void)xmlKept;
    for (const auto& entry : stdfs::directory_iterator(out / "bin_release")) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("Zelk", 0) != 0 || entry.path().extension() != ".so") continue;
      zelktest::PluginModule& module = zelktest::moduleAt(entry.path().c_str());
      if (zelk::Plugin* plugin = module.plugin()) {
        modules_[plugin->name()] = &module;
        plugins_[plugin->name()] = plugin;
      }
    }
    ASSERT_TRUE(modules_.count(GetParam().plugin)) << plat::toUtf8(GetParam().plugin) << " is not built";
    // What the plug-in needs, and the message log: started once, as the
    // host orders them; the others go again.
    const std::set<std::wstring> needed = closure(GetParam().plugin);
    std::vector<zelk::Plugin*> starting;
    for (auto& [name, plugin] : plugins_) {
      if (needed.count(name) != 0 && name != GetParam().plugin)
        starting.push_back(plugin);
      else
        plugin->release();
    }
    plugins_.clear();
    const std::vector<std::wstring> started = host_.startInHostOrder(starting);
    ASSERT_NE(std::find(started.begin(), started.end(), L"MessageLog"), started.end());
    log_ = messagelog::findMessageLog(host_);
    ASSERT_NE(log_, nullptr);
  }
  void TearDown() override {
    zelktest::pumpMessages();
    host_.releaseAll();
  }

  stdfs::path program() const { return scratch_.path() / "program"; }

  // The plug-in's dependencies for the model (weak ones where built), the
  // plug-ins that extend any of them, and theirs; with the message log.
  std::set<std::wstring> closure(const std::wstring& plugin) {
    std::set<std::wstring> needed;
    std::vector<std::wstring> open{plugin, L"MessageLog"};
    while (!open.empty()) {
      const std::wstring name = open.back();
      open.pop_back();
      if (plugins_.count(name) == 0 || !needed.insert(name).second) continue;
      for (const PluginDependency& dependency : plugins_[name]->dependencies().dependencies) {
        if (dependency.productFilter.empty() || dependency.productFilter.find(host_.product) != std::wstring::npos)
          open.push_back(dependency.name);
      }
      for (const auto& [other, object] : plugins_) {
        for (const PluginDependency& extended : object->dependencies().extendedPlugins)
          if (extended.name == name) open.push_back(other);
      }
    }
    return needed;
  }

  // One start of the plug-in: whether it started, the system errors it
  // posted, and what escaped it.
  struct Start {
    bool started = false;
    std::vector<std::wstring> errors;
    std::string escaped;
  };
  Start startOnce() {
    Start result;
    SystemErrors errors(*log_);
    zelk::Plugin* plugin = modules_.at(GetParam().plugin)->plugin();
    try {
      result.started = plugin->start(host_);
    } catch (const zelk::Exception& error) {
      result.escaped = plat::toUtf8(error.getMessage());
    } catch (const std::exception& error) {
      result.escaped = error.what();
    } catch (...) {
      result.escaped = "an exception of another kind";
    }
    zelktest::pumpMessages();
    plugin->stop();
    plugin->release();
    zelktest::pumpMessages();
    result.errors = errors.texts;
    return result;
  }

  zelktest::ScratchFolder scratch_{"damaged-file"};
  zelktest::TestHost host_;
  std::map<std::wstring, zelktest::PluginModule*> modules_;
  std::map<std::wstring, zelk::Plugin*> plugins_;
  messagelog::MessageLog* log_ = nullptr;
};

TEST_P(DamagedFile, EachDamageIsReportedNamingTheFile) {
  const Row& row = GetParam();
  const stdfs::path file = program() / "system" / row.file;
  const std::string whole = zelktest::fileText(file);
  ASSERT_FALSE(whole.empty()) << row.file;
  const Start intact = startOnce();
  ASSERT_TRUE(intact.started) << "the plug-in does not start on the shipped file";
  ASSERT_TRUE(intact.escaped.empty()) << intact.escaped;

  const std::string name = lowerAscii(stdfs::path(row.file).filename().string());
  for (const Damage& damage : kDamages) {
    zelktest::replaceFile(file, damage.make(whole));
    const Start start = startOnce();
    EXPECT_TRUE(start.escaped.empty()) << damage.name << ": escaped the start: " << start.escaped;
    const bool named = std::any_of(start.errors.begin(), start.errors.end(), [&](const std::wstring& text) {
      return lowerAscii(plat::toUtf8(text)).find(name) != std::string::npos;
    });
    std::string posted;
    for (const std::wstring& text : start.errors)
      posted += "\n  " + plat::toUtf8(text);
    EXPECT_TRUE(named) << damage.name << ": no system error names " << row.file
                       << (start.started ? " (it started)" : " (it failed)") << "; posted:" << posted;
  }
  zelktest::replaceFile(file, whole);
}

std::string rowName(const testing::TestParamInfo<Row>& info) {
  std::string text = plat::toUtf8(info.param.plugin) + "_" + info.param.file;
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    testing::Values(Row{L"States", "States/DazedazoScreenStates.xml"}, Row{L"States", "States/FaderMuteStates.xml"},
                    Row{L"States", "States/PreviewStates.xml"}, Row{L"States", "States/RovudivadoScreenStates.xml"},
                    Row{L"ScreenLogic", "ScreenLogic/ScreenModes.xml"}, Row{L"StripLogic", "striplogic/modes.xml"},
                    Row{L"StripLogic", "striplogic/banks.xml"}, Row{L"StripLogic", "striplogic/groups.xml"},
                    Row{L"MapLogic", "maplogic/definitions.xml"}, Row{L"MapLogic", "maplogic/mappings.xml"},
                    Row{L"Keyboard", "keyboard/keyboard.xml"}, Row{L"Patch", "patch/ConsolePatches.xml"},
                    Row{L"Patch", "patch/PatchPools.xml"}, Row{L"Patch", "patch/PatchPoolEntries.xml"},
                    Row{L"Patch", "patch/DefaultPatch_Di6.xml"}, Row{L"Isolation", "isolation/isolation.xml"},
                    Row{L"ModeSelection", "ModeSelections/ModeSelections.xml"}),
    rowName);

}  // namespace
