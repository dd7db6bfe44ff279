/*
 * Builds the isolation model when the host starts the plug-in and passes searches into it. Start
 * looks up the mixer, reads the configuration and builds the tree from both; root_ is set last, so
 * a failure at any of these steps leaves it empty.
 */
#include "ZelkIsolationImpl.h"

#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"

namespace isolation {

PluginDependencies ZelkIsolationImpl::dependencies() {
  PluginDependencies description = zelk::needsPlugins({xml::ZelkXml::pluginName, mixer::ZelkMixer::pluginName});
  // It tells a failed start there.
  zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
  return description;
}

// A configuration that cannot be read fails the start, told with its file.
bool ZelkIsolationImpl::start(zelk::Plugins& host) {
  // Drops the model of an earlier start first, so that a failed restart leaves none behind.
  root_.reset();
  return messagelog::reportedStart(host, pluginName, [&] {
    mixer::Mixer* mixer = mixer::findMixer(host);
    if (mixer == nullptr) throw NotFoundExceptionImpl("the plug-in Mixer is not loaded");
    std::unique_ptr<IsolationConfiguration> configuration;
    try {
      configuration = std::make_unique<IsolationConfiguration>(host);
    } catch (...) {
      // Told here, inside the inner try, because only a reading failure should be reported with
      // the configuration file's path.
      messagelog::reportFailedStart(host, pluginName,
                                    messagelog::faultInFile(isolationConfigurationPath(host.getValue(L"MainDirectory")),
                                                            zelk::currentExceptionText()));
      return false;
    }
    root_ = std::make_unique<IsolationImpl>(std::move(configuration), *mixer);
    return true;
  });
}

void ZelkIsolationImpl::search(zelk::ConstSearch& search) const {
  zelk::requirePluginElement(search, zelk::narrowPluginName(pluginName));
  // With no model the name is still checked, but the search goes no deeper.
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
