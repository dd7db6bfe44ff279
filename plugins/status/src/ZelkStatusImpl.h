#pragma once

#include <string>

#include "StatusTree.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. Start reads the configuration into the tree; stop,
// hibernation and resume leave the tree and every value as they are. Main
// thread only.
class ZelkStatusImpl final : public zelk::PluginWithTree<ZelkStatusImpl, status::ZelkStatus, StatusImpl> {
 public:
  PluginDependencies dependencies() override { return zelk::needsPlugins({xml::ZelkXml::pluginName}); }
  // False when "Xml" is not loaded or the configuration cannot be read; the
  // reason goes to the developer trace.
  bool start(zelk::Plugins& host) override;
  // Reads the configuration once more and reports whether it could.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

  status::Status& status() override { return root_; }
};

// The configuration file below the program folder.
std::wstring statusConfigurationPath(const std::wstring& mainDirectory);
