#pragma once

#include <memory>
#include <string>

#include "treefactory/DeskFactory.h"
#include "treefactory/MixerTreeBuilder.h"
#include "treefactory/TreeFactory.h"
#include "treefactory/VirtualDeskFactory.h"
#include "zelk/PluginObject.h"

namespace treefactory {

// The name the core descriptions know the running model by: "Ke5k" and
// "Ke7k" (exactly so) followed by the DSP configuration, such as
// "Ke5k64ch96kHz"; every other product by its name alone.
std::wstring coreSelectionName(const std::wstring& productName, const std::wstring& dspConfiguration);

// The service: the builders kept after start, each answering for its tree.
class TreeFactoryImpl final : public TreeFactory {
 public:
  void createPhysicalBay(const std::wstring& bayName, const std::wstring& bayTemplate) override;
  void createVirtualBay(const std::wstring& bayName, const std::wstring& bayTemplate) override;
  void createParameter(const std::string& name, const std::wstring& templateName,
                       mixer::Parameters& parameters) override;

  // Builds the trees of the loaded plug-ins in the fixed order; raises what
  // the builders raise, keeping the builders made until then.
  void build(zelk::Plugins& host);
  // Deletes the virtual-desk, then the physical-desk, then the mixer builder.
  void clear();

  const std::wstring& productName() const { return productName_; }
  const std::wstring& dspConfiguration() const { return dspConfiguration_; }

 private:
  std::unique_ptr<DeskFactory> physicalDesk_;
  std::unique_ptr<VirtualDeskFactory> virtualDesk_;
  std::unique_ptr<MixerTreeBuilder> mixer_;
  std::wstring productName_;
  std::wstring dspConfiguration_;
};

}  // namespace treefactory

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. It has no tree of its own. Main thread only.
class ZelkTreeFactoryImpl final
    : public zelk::PluginWithoutTree<ZelkTreeFactoryImpl, treefactory::ZelkTreeFactory> {
 public:
  // Weak on the five trees' plug-ins, which it extends, and on "MessageLog",
  // where a failed start is reported.
  PluginDependencies dependencies() override;
  // Builds the trees; false, with the reason in the message log, when a
  // description cannot be read or is not consistent.
  bool start(zelk::Plugins& host) override;
  void stop() override { service_.clear(); }

  treefactory::TreeFactory& treeFactory() override { return service_; }

 private:
  treefactory::TreeFactoryImpl service_;
};
