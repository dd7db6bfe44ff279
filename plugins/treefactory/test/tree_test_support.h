#pragma once

// What the tree factory's tests share: fresh model trees from the plug-in
// modules as the host loads them, the fixture program folder (a small
// hand-written "system" tree) and short ways to read names and attributes.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"

namespace treefactorytest {

// The plug-in object of a module, released (with its tree) at the end of the
// scope, so each test starts from an empty tree.
template <class Plugin>
class Fresh {
 public:
  explicit Fresh(const char* modulePath) : plugin_(dynamic_cast<Plugin*>(zelktest::moduleAt(modulePath).plugin())) {}
  ~Fresh() {
    if (plugin_ != nullptr) plugin_->release();
  }
  Fresh(const Fresh&) = delete;
  Fresh& operator=(const Fresh&) = delete;
  Plugin& operator*() const { return *plugin_; }
  Plugin* operator->() const { return plugin_; }

 private:
  Plugin* plugin_;
};

// The program folder whose "system" folder holds the hand-written fixture.
inline std::wstring fixtureFolder() { return plat::fromUtf8(zelktest::declared("ZELK_TREEFACTORY_FIXTURES")); }

// A copy of the fixture program folder below the given folder, to break.
inline std::wstring copyFixture(const std::filesystem::path& into) {
  std::filesystem::copy(zelktest::declared("ZELK_TREEFACTORY_FIXTURES"), into,
                        std::filesystem::copy_options::recursive);
  return plat::fromUtf8(into.string());
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class Collection>
std::vector<std::string> names(const Collection& collection) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < collection.size(); ++i) out.push_back(collection.getAt(i).getName());
  return out;
}

inline std::vector<std::string> attributeNames(const zelk::GenericItem& item) {
  std::vector<std::string> out;
  const zelk::Attributes& attributes = item.getAttributes();
  for (std::size_t i = 0; i < attributes.size(); ++i) out.push_back(attributes.getAt(i).getName());
  return out;
}

inline const zelk::Attribute& attribute(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name);
}

inline std::wstring text(const zelk::GenericItem& item, const std::string& name) {
  return attribute(item, name).getValueAsString();
}

inline std::int32_t number(const zelk::GenericItem& item, const std::string& name) {
  return attribute(item, name).getValueAsLong();
}

}  // namespace treefactorytest
