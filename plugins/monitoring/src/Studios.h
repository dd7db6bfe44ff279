#pragma once

// The studios of one control bay, by name, and the monitor sources they
// share: what one studio applies reaches the followers of the others, and a
// new bus output label has every studio apply its selection again.
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "Mediators.h"
#include "MonitorSources.h"
#include "Studio.h"
#include "graphicalui/GraphicalUI.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Node.h"
#include "zelk/Plugins.h"

namespace monitoring {

class Studios final : public StudioMediator, public MonitorSourcesMediator {
 public:
  Studios(const xml::Node& studios, zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens);
  ~Studios();
  Studios(const Studios&) = delete;
  Studios& operator=(const Studios&) = delete;

  std::string selectionNameOf(const std::string& studio) override;
  bool hasStudio(const std::string& studio) const override { return studios_.count(studio) != 0; }
  void applySource(const std::string& source, const TargetMap& targets) override;
  void studioSelectionChanged(const std::string& studio, const std::string& source) override;
  void reapplyAll() override;

  const std::map<std::string, std::unique_ptr<Studio>>& studios() const { return studios_; }

 private:
  // Declared first, destroyed last: the studios go before their sources.
  MonitorSources sources_;
  std::map<std::string, std::unique_ptr<Studio>> studios_;
};

}  // namespace monitoring
