// The plug-in object of "GuiControls": its start reads the control
// definition files into the tree, which stays unchanged until release.

#include "ControlReader.h"
#include "GuiControlsTree.h"
#include "busassign/ZelkBusAssign.h"
#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

#include <string>

namespace guicontrols {

// The class adds the filling of the tree to what its base provides: start hands root_ to the
// reader, and guiControls gives out that same object, so a caller that comes before start finds no
// control types in it.
class ZelkGuiControlsImpl final : public zelk::PluginWithTree<ZelkGuiControlsImpl, ZelkGuiControls, GuiControlsImpl> {
 public:
  // The physical desk is read at start: its bays and strips must exist.
  PluginDependencies dependencies() override {
    // The path expansion throws LoadError when the mixer, the graphical UI or the physical desk is
    // not found. Templates can also point into the virtual desk and isolation trees, whose paths
    // are resolved during start as well.
    return zelk::needsPlugins({xml::ZelkXml::pluginName, mixer::ZelkMixer::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName, isolation::ZelkIsolation::pluginName,
                               graphicalui::ZelkGraphicalUI::pluginName, busassign::ZelkBusAssign::pluginName,
                               physicaldesk::ZelkPhysicalDesk::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    // The message log is not among the dependencies and may be null; failures then go to the debug
    // output alone.
    messagelog::MessageLog* messages = messagelog::findMessageLog(host);
    LoadReport report;
    const bool read = loadControlTypes(
        host, root_,
        [messages](const std::wstring& text) {
          plat::debugOutput(L"GuiControls: " + text + L"\n");
          if (messages != nullptr) messages->postMessage(messagelog::kSysError, pluginName, text);
        },
        &report);
    // The totals are traced after a full load only; a failure has already been reported through
    // the callback.
    if (read) {
      plat::debugOutput(L"GuiControls: " + std::to_wstring(root_.controlTypes().getCount()) + L" control types from " +
                        std::to_wstring(report.files) + L" files, " + std::to_wstring(report.resolutions) +
                        L" path resolutions\n");
    }
    return read;
  }

  GuiControls& guiControls() override { return root_; }

 private:
  // The constructor and destructor are private, so the singleton needs this friendship to create
  // the object.
  friend class zelk::PluginSingleton<ZelkGuiControlsImpl>;
  ZelkGuiControlsImpl() = default;
  ~ZelkGuiControlsImpl() override = default;
};

}  // namespace guicontrols

ZELK_EXPORT_PLUGIN(guicontrols::ZelkGuiControlsImpl)
