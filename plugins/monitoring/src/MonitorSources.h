#pragma once

// The monitoring section's side of the patch: the pool "Monitor Sources"
// that the studios' selection names pick from, the patch modes of the
// control bay ("SelectedMonitorMode" "PATCH USER A", "PATCH Monitor A Out
// L/R", ...) that point the bay's "SelectedPatchPoint L" and "R" at what the
// patch page connects, the "Connected Label" of the user sources ("USER A",
// "USER B": the label of the source patched to them, a stereo bus half
// marked "(L)" or "(R)" in the expanded bus mode), and the source-name lists
// of the screen "Monitoring" ("<studio>SourceNames"), whose user-source
// elements show the user sources' own labels. A new label of a bus output
// has every studio apply its selection again.
//
// A missing item while it is built ends the building there; what was built
// stays. Main thread only.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Mediators.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace monitoring {

class MonitorSources final : public zelk::AttributeEventSink {
 public:
  MonitorSources(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens);
  ~MonitorSources();
  MonitorSources(const MonitorSources&) = delete;
  MonitorSources& operator=(const MonitorSources&) = delete;

  void setMediator(MonitorSourcesMediator& mediator) { mediator_ = &mediator; }
  // Enters the studio's source-name list in the label lists of the user
  // sources; a user source the list lacks gets no element.
  void addStudio(const std::string& studio);
  void applySource(const std::string& source, const TargetMap& targets);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void build(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens);
  void changed(zelk::Attribute& attribute);
  void modeChanged(const std::wstring& mode);
  void select(patch::PatchPoolEntry& entry);
  void stopWatchingSelected(bool always);
  void watchAllUserSources();
  void stopWatchingAllUserSources();
  void computeConnectedLabel(patch::PatchPoolEntry& entry);
  void refreshConnectedLabels();
  void reapplyAll();
  bool expanded() const;
  void pointAt(patch::PatchPointType* type, const char* left, const char* right);

  MonitorSourcesMediator* mediator_ = nullptr;
  patch::PatchPoolEntries* pool_ = nullptr;
  std::map<std::string, patch::PatchPoolEntry*> configEntries_;
  zelk::Attribute* mode_ = nullptr;
  zelk::Attribute* pointLeft_ = nullptr;
  zelk::Attribute* pointRight_ = nullptr;
  patch::PatchPoolEntry* selected_ = nullptr;
  patch::PatchPointType* monitorAOutputs_ = nullptr;
  patch::PatchPointType* monitorBOutputs_ = nullptr;
  std::set<zelk::Attribute*> watchedSelected_;
  std::set<zelk::Attribute*> watchedAll_;
  zelk::Attributes* screen_ = nullptr;
  mixer::Channels* channels_ = nullptr;
  zelk::Attribute* expanded_ = nullptr;
  bool listensToExpanded_ = false;
  std::map<zelk::Attribute*, std::vector<std::pair<std::size_t, zelk::Attribute*>>> labelLists_;
  std::map<zelk::Attribute*, std::string> busLabels_;
};

}  // namespace monitoring
