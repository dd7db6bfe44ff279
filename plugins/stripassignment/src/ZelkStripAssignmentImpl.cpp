// The plug-in object of "StripAssignment": it owns the configured strip
// assignments from start to stop. The message log is a weak dependency; it
// takes the configuration faults found at start.

#include <memory>

#include "StripAssign.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "stripassignment/StripAssignmentOver.h"
#include "stripassignment/ZelkStripAssignment.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace stripassignment {

namespace {

// Hands the assignments to a caller as a plain StripAssignmentSet that hides their type. The
// holder is their sole owner, so they end when the caller destroys it.
class OwnedAssignments final : public StripAssignmentSet {
 public:
  explicit OwnedAssignments(std::unique_ptr<StripAssignments> assignments) : assignments_(std::move(assignments)) {}

 private:
  std::unique_ptr<StripAssignments> assignments_;
};

}  // namespace

// Builds the assignments over screens the caller passes in, where start() looks them up in the
// host. The result is null when a needed plug-in is missing or the set-up fails; in the first case
// the reason goes to fault before the return.
std::unique_ptr<StripAssignmentSet> stripAssignmentOver(zelk::Plugins& host, graphicalui::GraphicalUI& screens,
                                                        const std::string& product,
                                                        const std::function<void(const std::wstring&)>& fault) {
  striplogic::StripLogic* stripLogic = striplogic::findStripLogic(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  xml::Xml* xml = xml::findXml(host);
  // The four pointers are dereferenced for the services below, so one null among them has to end
  // the call here.
  if (stripLogic == nullptr || desk == nullptr || mixer == nullptr || xml == nullptr) {
    fault(L"a plug-in strip assignment needs is not loaded");
    return nullptr;
  }
  auto assignments = std::make_unique<StripAssignments>(StripAssignServices{
      host, *desk, *stripLogic, screens, *mixer, *xml, host.getValue(L"MainDirectory"), product, fault});
  // On failure the local unique_ptr destroys the assignments, so the caller gets either a fully
  // set-up object or null.
  if (!assignments->setUp()) return nullptr;
  return std::make_unique<OwnedAssignments>(std::move(assignments));
}

class ZelkStripAssignmentImpl final : public zelk::PluginWithoutTree<ZelkStripAssignmentImpl, ZelkStripAssignment> {
 public:
  // The first list names what start() insists on: it returns false when one of those six is not
  // found. The log stands apart as a weak dependency because start() goes on without it.
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {striplogic::ZelkStripLogic::pluginName, virtualdesk::ZelkVirtualDesk::pluginName, mixer::ZelkMixer::pluginName,
         xml::ZelkXml::pluginName, graphicalui::ZelkGraphicalUI::pluginName, status::ZelkStatus::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    striplogic::StripLogic* stripLogic = striplogic::findStripLogic(host);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    xml::Xml* xml = xml::findXml(host);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    // Status is looked up for its presence alone; unlike the others it is not handed on in the
    // services.
    if (stripLogic == nullptr || desk == nullptr || mixer == nullptr || xml == nullptr || screens == nullptr ||
        status::findStatus(host) == nullptr)
      return false;
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    const StripAssignServices services{host,
                                       *desk,
                                       *stripLogic,
                                       *screens,
                                       *mixer,
                                       *xml,
                                       host.getValue(L"MainDirectory"),
                                       plat::toUtf8(host.getSystemInformation().productName),
                                       [log](const std::wstring& text) {
                                         // The lambda holds a copy of the log pointer, which may
                                         // be null; the text is then dropped and the start goes
                                         // on. The fault itself does not decide the result of
                                         // start(), setUp() does.
                                         if (log != nullptr) log->postMessage(messagelog::kSysError, pluginName, text);
                                       }};
    auto assignments = std::make_unique<StripAssignments>(services);
    // The member is filled after a successful set-up and not before, so a failed start leaves
    // nothing behind in assignments_.
    if (!assignments->setUp()) return false;
    assignments_ = std::move(assignments);
    return true;
  }

  // Destroys the assignments while the plug-in object itself stays. After a failed start the
  // pointer is still null and the reset does nothing.
  void stop() override { assignments_.reset(); }

 private:
  friend class zelk::PluginSingleton<ZelkStripAssignmentImpl>;
  // Constructor and destructor are private, so the befriended PluginSingleton is what can create
  // and destroy the object.
  ZelkStripAssignmentImpl() = default;
  ~ZelkStripAssignmentImpl() override = default;

  std::unique_ptr<StripAssignments> assignments_;
};

}  // namespace stripassignment

ZELK_EXPORT_PLUGIN(stripassignment::ZelkStripAssignmentImpl)
