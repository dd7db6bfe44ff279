// The plug-in object of "GPIO": the root is made on first use, filled by
// start and destroyed by stop. It has no self test.

#include <memory>

#include "GPIOImpl.h"
#include "core/Core.h"
#include "gpio/GPIO.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace gpio {

class ZelkGPIOImpl final : public zelk::PluginObject<ZelkGPIOImpl, ZelkGPIO> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({core::ZelkCore::pluginName, xml::ZelkXml::pluginName});
  }

  bool start(zelk::Plugins& host) override { return root().init(host); }

  void stop() override {
    if (root_)
      root_->shutdown();
    root_.reset();
  }

  void search(zelk::ConstSearch& search) const override {
    zelk::requirePluginElement(search, "GPIO");
    static_cast<const zelk::GenericItem&>(root()).search(search);
  }
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, "GPIO");
    static_cast<zelk::GenericItem&>(root()).search(search);
  }
  const zelk::GenericItem* getRoot() const override { return &root(); }
  zelk::GenericItem* getRoot() override { return &root(); }
  GPIO& gpio() override { return root(); }

 private:
  friend class zelk::PluginSingleton<ZelkGPIOImpl>;
  ZelkGPIOImpl() = default;
  ~ZelkGPIOImpl() override = default;

  // The root exists from its first use until stop.
  GPIOImpl& root() const {
    if (!root_)
      root_ = std::make_unique<GPIOImpl>();
    return *root_;
  }

  mutable std::unique_ptr<GPIOImpl> root_;
};

}  // namespace gpio

ZELK_EXPORT_PLUGIN(gpio::ZelkGPIOImpl)
