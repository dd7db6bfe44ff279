#include "ZelkIsolationImpl.h"

#include "mixer/Mixer.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"

namespace isolation {

PluginDependencies ZelkIsolationImpl::dependencies() {
  return zelk::needsPlugins({xml::ZelkXml::pluginName, mixer::ZelkMixer::pluginName});
}

bool ZelkIsolationImpl::start(zelk::Plugins& host) {
  root_.reset();
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (mixer == nullptr)
    throw NotFoundExceptionImpl("the plug-in Mixer is not loaded");
  auto configuration = std::make_unique<IsolationConfiguration>(host);
  root_ = std::make_unique<IsolationImpl>(std::move(configuration), *mixer);
  return true;
}

void ZelkIsolationImpl::search(zelk::ConstSearch& search) const {
  zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
  if (root_ != nullptr)
    static_cast<const zelk::GenericItem&>(*root_).search(search);
}

void ZelkIsolationImpl::search(zelk::Search& search) {
  zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
  if (root_ != nullptr)
    static_cast<zelk::GenericItem&>(*root_).search(search);
}

}  // namespace isolation

ZELK_EXPORT_PLUGIN(isolation::ZelkIsolationImpl)
