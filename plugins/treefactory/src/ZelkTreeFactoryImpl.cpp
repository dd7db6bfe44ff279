/*
 * Runs the tree builders when the plug-in starts and passes later run-time requests on to them.
 * start calls build, which looks up each tree's plug-in and builds only for those it finds, the
 * mixer first and the core last. The mixer, virtual-desk and physical-desk builders are kept for
 * createParameter and the two bay requests; the other two live only during build. A failure in
 * build ends in start as a message and a false result.
 */
#include "ZelkTreeFactoryImpl.h"

#include <exception>
#include <stdexcept>

#include "CoreTreeBuilder.h"
#include "controlmapping/ControlMapping.h"
#include "core/Core.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "treefactory/ControlMappingTreeBuilder.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginService.h"

namespace treefactory {

namespace {

const wchar_t* const kTrees[] = {L"Mixer", L"VirtualDesk", L"PhysicalDesk", L"ControlMapping", L"Core"};

// A run-time request the builder refused or could not build reaches the
// caller as a zelk::Exception with the reason.
template <class Call>
void forward(Call call) {
  // Other exception types pass through unchanged.
  try {
    call();
  } catch (const DescriptionError& error) {
    throw ExceptionImpl<zelk::Exception>(error.text());
  } catch (const std::invalid_argument& error) {
    throw ExceptionImpl<zelk::Exception>(plat::fromUtf8(error.what()));
  }
}

}  // namespace

std::wstring coreSelectionName(const std::wstring& productName, const std::wstring& dspConfiguration) {
  if (productName == L"Ke5k" || productName == L"Ke7k") return productName + dspConfiguration;
  return productName;
}

// Without a physical-desk builder, before start or after clear, the request is dropped silently;
// the two requests below act alike.
void TreeFactoryImpl::createPhysicalBay(const std::wstring& bayName, const std::wstring& bayTemplate) {
  if (physicalDesk_) forward([&] { physicalDesk_->addBay(bayName, bayTemplate); });
}

void TreeFactoryImpl::createVirtualBay(const std::wstring& bayName, const std::wstring& bayTemplate) {
  if (virtualDesk_) forward([&] { virtualDesk_->addBay(bayName, bayTemplate); });
}

void TreeFactoryImpl::createParameter(const std::string& name, const std::wstring& templateName,
                                      mixer::Parameters& parameters) {
  if (mixer_) forward([&] { mixer_->createParameter(name, templateName, parameters); });
}

void TreeFactoryImpl::build(zelk::Plugins& host) {
  // Nothing of an earlier start answers for trees of this one.
  clear();
  const std::wstring folder = host.getValue(L"MainDirectory");
  const zelk::HostSystemInformation system = host.getSystemInformation();
  productName_ = system.productName;
  dspConfiguration_ = system.dspConfiguration;

  // One parse of the mixer description serves the mixer and the virtual desk.
  std::shared_ptr<MixerDescription> mixers;
  // Parses on first use, so the files are not read when neither the mixer nor the virtual desk is
  // loaded.
  auto mixerDescription = [&] {
    if (!mixers) mixers = std::make_shared<MixerDescription>(folder);
    return mixers;
  };

  if (auto* plugin = zelk::findPlugin<mixer::ZelkMixer>(host)) {
    // The builder is stored before it builds, so it stays in place if build raises.
    mixer_ = std::make_unique<MixerTreeBuilder>(folder, plugin->mixer(), mixerDescription());
    mixer_->build(productName_);
  }
  if (auto* plugin = zelk::findPlugin<virtualdesk::ZelkVirtualDesk>(host)) {
    virtualDesk_ = std::make_unique<VirtualDeskFactory>(folder, productName_, plugin->virtualDesk(), mixerDescription());
    // Must precede the two create calls, so that a faulty description is met while the virtual
    // desk is still empty.
    virtualDesk_->checkPasses();
    virtualDesk_->createStrips();
    virtualDesk_->createEffects();
  }
  mixers.reset();
  if (auto* plugin = zelk::findPlugin<physicaldesk::ZelkPhysicalDesk>(host)) {
    // Only prepares the builder; physical bays appear when createPhysicalBay asks for them.
    physicalDesk_ = std::make_unique<DeskFactory>(folder, productName_, plugin->physicalDesk());
  }
  if (auto* plugin = zelk::findPlugin<controlmapping::ZelkControlMapping>(host)) {
    ControlMappingTreeBuilder builder(folder, plugin->controlMapping());
    builder.build(productName_);
  }
  if (auto* plugin = zelk::findPlugin<core::ZelkCore>(host)) {
    CoreTreeBuilder builder(folder, plugin->core());
    builder.build(coreSelectionName(productName_, dspConfiguration_));
  }
}

// Can be called repeatedly, as resetting an empty pointer does nothing. The product name and DSP
// configuration keep their values until the next build.
void TreeFactoryImpl::clear() {
  virtualDesk_.reset();
  physicalDesk_.reset();
  mixer_.reset();
}

}  // namespace treefactory

PluginDependencies ZelkTreeFactoryImpl::dependencies() {
  PluginDependencies description;
  zelk::needsPluginsWeakly(description, treefactory::kTrees);
  // It extends each tree it builds, and needs it only weakly.
  description.extendedPlugins = description.dependencies;
  // Added after the copy above, so the message log is a dependency but not an extended plug-in.
  zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
  return description;
}

bool ZelkTreeFactoryImpl::start(zelk::Plugins& host) {
  std::wstring failure;
  try {
    service_.build(host);
    return true;
  } catch (const treefactory::DescriptionError& error) {
    failure = error.text();
  } catch (const zelk::Exception& error) {
    failure = error.getMessage();
  } catch (const std::exception& error) {
    failure = plat::fromUtf8(error.what());
  }
  const std::wstring text = L"The trees could not be built: " + failure;
  plat::debugOutput(L"TreeFactory: " + text + L"\n");
  // The log may be absent, since the dependency is weak; the debug output has the text by then in
  // either case.
  if (messagelog::MessageLog* log = messagelog::findMessageLog(host)) {
    log->postMessage(messagelog::kSysError, L"TreeFactory", text);
  }
  return false;
}

ZELK_EXPORT_PLUGIN(ZelkTreeFactoryImpl)
