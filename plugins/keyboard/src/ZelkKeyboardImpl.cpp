// The plug-in "Keyboard": reads system\keyboard\keyboard.xml at start and
// makes one bay keyboard per virtual-desk bay; stop ends them. The bays are
// those the surface driver has made by then, and the screens those of the
// graphical UI (a strong dependency). Main thread only.

#include <memory>
#include <stdexcept>

#include "AttributePathResolver.h"
#include "KeyboardSet.h"
#include "graphicalui/GraphicalUI.h"
#include "keyboard/ZelkKeyboard.h"
#include "messagelog/MessagePoster.h"
#include "rizeduzuvu/ZelkRizeDuzuvu.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace keyboard {

class ZelkKeyboardImpl final : public zelk::PluginWithoutTree<ZelkKeyboardImpl, ZelkKeyboard> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies record =
        zelk::needsPlugins({virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName,
                            xml::ZelkXml::pluginName, graphicalui::ZelkGraphicalUI::pluginName});
    // The surface driver makes the bays, so it starts first when it is there.
    zelk::needsPluginsWeakly(record, {rizeduzuvu::ZelkRizeDuzuvu::pluginName, messagelog::ZelkMessageLog::pluginName});
    return record;
  }

  bool start(zelk::Plugins& host) override {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    status::Status* status = status::findStatus(host);
    xml::Xml* xml = xml::findXml(host);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    if (desk == nullptr || status == nullptr || xml == nullptr || screens == nullptr) {
      return false;
    }
    // A file that cannot be read fails the start, told with the file.
    const std::wstring path = host.getValue(L"MainDirectory") + L"\\system\\keyboard\\keyboard.xml";
    KeyboardFile file;
    try {
      file = readKeyboardFile(*xml, path);
    } catch (...) {
      messagelog::reportFailedStart(host, L"Keyboard", messagelog::faultInFile(path, zelk::currentExceptionText()));
      return false;
    }
    if (file.layouts.empty()) {
      if (const messagelog::MessagePoster post = messagelog::posterFor(host)) {
        post(16, L"Keyboard", L"keyboard.xml holds no layout: the bay keyboards are not made");
      }
      return false;
    }
    keyboards_ = std::make_unique<KeyboardSet>(std::move(file), desk->bays(), &screens->bays(), *status,
                                               AttributePathResolver(&host));
    return true;
  }

  void stop() override { keyboards_.reset(); }

 private:
  friend class zelk::PluginSingleton<ZelkKeyboardImpl>;
  ~ZelkKeyboardImpl() override { stop(); }

  std::unique_ptr<KeyboardSet> keyboards_;
};

}  // namespace keyboard

ZELK_EXPORT_PLUGIN(keyboard::ZelkKeyboardImpl)
