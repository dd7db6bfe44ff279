// The plug-in object of "IO": the root is made on first use and destroyed by
// stop; the self test builds cards from definitions of its own, so the
// running tree, its definitions and its listeners stay as they were.

#include <memory>

#include "IOImpl.h"
#include "core/Core.h"
#include "io/IO.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"
#include "zelk/SelfTest.h"

namespace io {

class ZelkIOImpl final : public zelk::PluginObject<ZelkIOImpl, ZelkIO> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({core::ZelkCore::pluginName, tables::ZelkTables::pluginName, xml::ZelkXml::pluginName,
                               status::ZelkStatus::pluginName});
  }

  bool start(zelk::Plugins& host) override { return root().start(host); }

  void stop() override {
    if (root_)
      root_->shutdown();
    root_.reset();
  }

  void search(zelk::ConstSearch& search) const override {
    zelk::requirePluginElement(search, "IO");
    static_cast<const zelk::GenericItem&>(root()).search(search);
  }
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, "IO");
    static_cast<zelk::GenericItem&>(root()).search(search);
  }
  const zelk::GenericItem* getRoot() const override { return &root(); }
  zelk::GenericItem* getRoot() override { return &root(); }
  IO& io() override { return root(); }

  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

 private:
  friend class zelk::PluginSingleton<ZelkIOImpl>;
  ZelkIOImpl() = default;
  ~ZelkIOImpl() override = default;

  // The root exists from its first use until stop.
  IOImpl& root() const {
    if (!root_)
      root_ = std::make_unique<IOImpl>();
    return *root_;
  }

  mutable std::unique_ptr<IOImpl> root_;
};

// Reads the definition files into registries of its own and builds, from
// them, one card of every type with a channel each way, in a root of its own.
void ZelkIOImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  xml::Xml* xml = xml::findXml(host);
  tables::Tables* tables = tables::findTables(host);
  if (xml == nullptr || tables == nullptr)
    return;
  output.startTest(L"Testing Prototype Card Creation");
  try {
    auto definitions = std::make_unique<IODefinitions>(tables->getTable("CoreGain"));
    definitions->readFolder(*xml, host.getValue(L"MainDirectory") + L"\\system\\io\\");
    output.check(!definitions->controls.empty(), L"no control definition was read");
    IOImpl scratch;
    scratch.useDefinitions(std::move(definitions));
    zelk::Attribute* none = nullptr;
    const std::vector<zelk::Attribute*> one{none};
    for (const auto& [type, definition] : scratch.definitions()->cards.all()) {
      output.check(scratch.addCard(type, 0, 0, one, one, one, 1, false) != nullptr,
                   L"no card of the type '" + plat::widenBytes(type) + L"'");
      scratch.removeCard(type, 0, 0);
    }
    output.stopTest();
  } catch (...) {
    output.failed(L"PrototypeCard Creation mechanism failed");
  }
}

}  // namespace io

ZELK_EXPORT_PLUGIN(io::ZelkIOImpl)
