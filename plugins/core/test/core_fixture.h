#pragma once

// What the core tests share: value tables of their own, a core context with
// a recorded message log, and a fresh mixer tree from the Mixer plug-in's
// module for each test (reached through its interface only).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreContext.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"

namespace coretest {

// Entries in rising order; the nearest entry wins, a tie the later one.
class TestTable final : public core::ValueTable {
 public:
  explicit TestTable(std::vector<double> values) : values_(std::move(values)) {}
  std::int32_t getIndex(std::int32_t value) const override { return getIndex(static_cast<double>(value)); }
  std::int32_t getIndex(const double& value) const override {
    const auto upper = std::lower_bound(values_.begin(), values_.end(), value);
    if (upper == values_.begin()) return 0;
    if (upper == values_.end()) return static_cast<std::int32_t>(values_.size()) - 1;
    const auto index = static_cast<std::int32_t>(upper - values_.begin());
    return (value - *(upper - 1) < *upper - value) ? index - 1 : index;
  }
  std::int32_t getValueAsLong(std::uint32_t index) const override {
    return static_cast<std::int32_t>(values_.at(index));
  }
  const double& getValueAsDouble(std::uint32_t index) const override { return values_.at(index); }

 private:
  std::vector<double> values_;
};

class TestTables final : public core::TableSource {
 public:
  void add(const std::string& name, std::vector<double> values) {
    tables_[name] = std::make_unique<TestTable>(std::move(values));
  }
  const core::ValueTable& table(const std::string& name) override {
    const auto found = tables_.find(name);
    if (found == tables_.end()) throw NotFoundExceptionImpl("Table '" + name + "' not found");
    return *found->second;
  }

 private:
  std::map<std::string, std::unique_ptr<TestTable>> tables_;
};

// Counts the changes of the attributes it follows.
struct ChangeCounter final : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++changes; }
  int changes = 0;
};

class CoreFixture : public testing::Test {
 protected:
  CoreFixture() {
    tables_.add("Level", {-90.0, -10.0, 0.0, 10.0});
    context_.tables = &tables_;
    context_.log = [this](std::int32_t, const std::wstring&, const std::wstring& text) { log_.push_back(text); };
    mixerPlugin_ =
        dynamic_cast<mixer::ZelkMixer*>(zelktest::moduleAt(zelktest::declared("ZELK_MIXER_PLUGIN")).plugin());
    context_.mixerMapping.mixer = &mixerPlugin_->mixer();
  }
  ~CoreFixture() override { mixerPlugin_->release(); }

  mixer::Mixer& mixerRoot() { return mixerPlugin_->mixer(); }

  // The mixer parameter, made with its channel and function when missing.
  mixer::Parameter& mixerParameter(const std::string& channel, const std::string& function,
                                   const std::string& parameter) {
    auto& channels = mixerRoot().channels();
    mixer::Channel* c = channels.lookup(channel);
    if (c == nullptr) c = &channels.add(channel);
    mixer::Function* f = c->functions().lookup(function);
    if (f == nullptr) f = &c->functions().add(function);
    mixer::Parameter* p = f->parameters().lookup(parameter);
    return p != nullptr ? *p : f->parameters().add(parameter);
  }

  // Whether a logged message holds every one of the texts.
  bool logged(const std::vector<std::wstring>& texts) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::wstring& line) {
      return std::all_of(texts.begin(), texts.end(), [&](const std::wstring& t) { return line.find(t) != line.npos; });
    });
  }

  TestTables tables_;
  core::CoreContext context_;
  std::vector<std::wstring> log_;
  mixer::ZelkMixer* mixerPlugin_ = nullptr;
};

// A core-to-mixer mapping document holding the body, read as the Xml
// service reads files (no product: every element counts).
inline std::unique_ptr<xml::Document> mappingDocument(const std::string& body) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("zelk-core-mapping-" + std::to_string(reinterpret_cast<std::uintptr_t>(&body)) + ".xml");
  std::ofstream(path) << "<CoreToMixerMapping>" << body << "</CoreToMixerMapping>";
  auto document = xml::createXmlService()->createDocument();
  document->load(plat::fromUtf8(path.string()));
  std::filesystem::remove(path);
  return document;
}

inline std::int32_t longOf(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}

inline std::wstring messageOf(const zelk::Exception& error) { return error.getMessage(); }

}  // namespace coretest
