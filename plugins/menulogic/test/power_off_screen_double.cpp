// The test double "PowerOffScreenDouble": a plug-in that stands in for the
// touch screen's power-off confirmation in a program folder of a test. When
// the PC keyboard's Return key goes down (the host publishes the keys it
// reads in "VirtualKeyValues" of "Keyboard"/"ExternalKeyboard"), it writes
// "PowerOff" into the control bay's "ConfirmedAction", as the screen's
// power-off key would. It starts after "MenuLogic", so the logic that ends
// the program hears the answer.

#include <cstdint>

#include "MenuParts.h"
#include "menulogic/ZelkMenuLogic.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/HandlerGuard.h"
#include "zelk/PluginObject.h"

namespace menulogic_test {

class PowerOffScreenDouble : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"PowerOffScreenDouble";
};

class PowerOffScreenDoubleImpl final : public zelk::PluginWithoutTree<PowerOffScreenDoubleImpl, PowerOffScreenDouble>,
                                       public zelk::AttributeEventSink {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName,
                               menulogic::ZelkMenuLogic::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    status::Status* status = status::findStatus(host);
    if (desk == nullptr || status == nullptr) return false;
    confirmedAction_ = &desk->bays().find(menulogic::kControlBay).getAttributes().find("ConfirmedAction");
    keys_ = &menulogic::statusAttribute(*status, "Keyboard", "ExternalKeyboard", "VirtualKeyValues");
    keys_->addEventSink(this);
    return true;
  }

  void stop() override {
    if (keys_ != nullptr) keys_->removeEventSink(this);
    keys_ = nullptr;
    confirmedAction_ = nullptr;
  }

  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
    zelk::runGuarded(pluginName, L"the power-off answer was not given", [&] {
      const zelk::LongArray& states = keys_->getValueAsLongArray();
      const bool returnDown = states.size() > kReturnKey && states[kReturnKey] == 1;
      if (returnDown && !answered_) {
        answered_ = true;
        confirmedAction_->setValue(std::wstring(L"PowerOff"));
      }
    });
  }

 private:
  friend class zelk::PluginSingleton<PowerOffScreenDoubleImpl>;
  PowerOffScreenDoubleImpl() = default;
  ~PowerOffScreenDoubleImpl() override = default;

  static constexpr std::size_t kReturnKey = 0x0D;
  zelk::Attribute* keys_ = nullptr;
  zelk::Attribute* confirmedAction_ = nullptr;
  bool answered_ = false;
};

}  // namespace menulogic_test

ZELK_EXPORT_PLUGIN(menulogic_test::PowerOffScreenDoubleImpl)
