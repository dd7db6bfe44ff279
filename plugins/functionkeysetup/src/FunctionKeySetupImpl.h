#pragma once

// The engine of the six function keys F1 to F6 of the control bay "Rovudivado
// 1". In normal operation a key runs the function assigned to it (a
// function-key definition) with its LED lit meanwhile. On the function-key
// setup screen ("CurrentSetupScreen" is "Function Key") the six operation
// buttons pick a key, whose LED lights, and the two scroll buttons move
// through the functions the value table "F Key Functions" offers, assigning
// each one they reach to the picked key; held, they repeat faster and faster.
// The list, the assignments and both indices are the attributes of the
// status parameter "Function Key Setup" of the category "Desk", which the
// setup screen draws and which shows and snapshots store.
//
// Main thread only: everything runs in start, in attribute notifications and
// on the ticks of the auto-scroll timer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FunctionKeyDefinitions.h"
#include "events/AutoScroll.h"
#include "functionkeysetup/ZelkFunctionKeySetup.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
}
namespace status {
class Status;
}
namespace tables {
class Tables;
}
namespace virtualdesk {
class VirtualDesk;
}
namespace xml {
class Xml;
}

namespace functionkeysetup {

inline constexpr std::size_t kKeyCount = 6;

// What the engine binds to, found by the plug-in object.
struct FunctionKeySetupServices {
  status::Status& status;
  xml::Xml& xml;
  virtualdesk::VirtualDesk& desk;
  tables::Tables& tables;
  std::wstring mainDirectory;
  // Takes the text of each configuration fault (a SYSERROR of the plug-in).
  FaultReporter reportFault;
};

class FunctionKeySetupImpl final : public zelk::AttributeEventSink, public util::AutoScroll {
 public:
  explicit FunctionKeySetupImpl(events::Events& events);
  ~FunctionKeySetupImpl() override;
  FunctionKeySetupImpl(const FunctionKeySetupImpl&) = delete;
  FunctionKeySetupImpl& operator=(const FunctionKeySetupImpl&) = delete;

  // Binds the engine once. False, with the fault reported, when the bay,
  // one of its buttons, LEDs or attributes, or the status parameter or one of
  // its attributes is missing; nothing is bound then. Without the table or the
  // definitions file (or its root for this model) the keys stay inert: true,
  // nothing bound, one trace. A definition that cannot be built is reported
  // and left out; the others work.
  bool setUp(const FunctionKeySetupServices& services);

  FunctionKeySummary summary() const;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  // One function up or down the list, not beyond its ends.
  void scrollUp() override;
  void scrollDown() override;

 private:
  struct Bindings;
  // The function list of the table, or why there is none.
  struct FunctionList {
    std::int32_t lowest = -1;
    std::int32_t highest = -1;
    zelk::StringArray names;
    std::wstring unavailable;
  };

  static FunctionList readFunctionList(tables::Tables& tables);
  std::unique_ptr<FunctionKeyDefinitions> readDefinitions(const FunctionKeySetupServices& services,
                                                          std::wstring& unavailable) const;
  void bind(Bindings bindings, FunctionList list, std::unique_ptr<FunctionKeyDefinitions> definitions);
  void subscribe(zelk::Attribute& attribute);

  void handle(zelk::Attribute& attribute);
  // In the setup screen the selected key's LED lights (and the one lit
  // before goes off); outside it the selected key's LED goes off.
  void showSelectedKeysLed();
  void assignmentsChanged();
  void selectedKeyChanged();
  void selectedFunctionChanged();
  void keyPressed(std::size_t key);

  // The selected key (0 to 5), or -1 when "Selected F Key Index" holds no key.
  std::int32_t selectedKey() const;
  // The list index of the name, or -1 when the list does not offer it.
  std::int32_t indexOf(const std::wstring& name) const;
  void followSelectedKeysAssignment();
  void lightSelectedKey(std::int32_t key);
  void writeSelectedFunction(std::int32_t index);

  std::unique_ptr<Bindings> bound_;
  FunctionList list_;
  std::unique_ptr<FunctionKeyDefinitions> definitions_;
  std::vector<zelk::Attribute*> subscriptions_;
  std::wstring inertReason_;
  bool setup_ = false;
  bool suppressed_ = false;
  bool running_ = false;
  std::int32_t litKey_ = -1;
};

}  // namespace functionkeysetup
