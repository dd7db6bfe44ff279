#pragma once

// The show menu while the plug-in runs: the two show list keepers and the
// menu's command handlers, one a key of the control bay "Rovudivado 1" (and
// one each for the menu page and "Current Show"). A handler checks what its
// key asks for, puts questions to the operator through the bay's
// "ConfirmationRequest" and acts on its own answer words in
// "ConfirmedAction"; it then calls the keepers or static automation.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "showmanagement/ExtShowListMaintainer.h"
#include "showmanagement/LocalShowListMaintainer.h"
#include "zelk/Attribute.h"

namespace staticautomation {
class StaticAutomation;
}
namespace xml {
class Xml;
}

namespace showmanagement {

// A handler bound to one attribute (as a rule a key's "Value"): a change of
// it is pressed, a change of another attribute it follows is otherChanged.
// What either throws is traced; the attribute's setter never sees it.
class ButtonHandler : public zelk::AttributeEventSink {
 public:
  explicit ButtonHandler(zelk::Attribute& bound);
  virtual ~ButtonHandler();
  ButtonHandler(const ButtonHandler&) = delete;
  ButtonHandler& operator=(const ButtonHandler&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;

 protected:
  virtual void pressed(zelk::Attribute& attribute) = 0;
  virtual void otherChanged(zelk::Attribute&) {}
  // Follows another attribute until the handler goes.
  void follow(zelk::Attribute& attribute);
  // A key is acted on when it goes down.
  static bool down(const zelk::Attribute& key) { return key.getValueAsLong() == 1; }
  // Whether the change being handled comes from the keyboard's typing (change
  // context 1), one letter at a time: not yet the name the operator enters.
  bool fromTyping() const { return typing_; }

 private:
  zelk::Attribute& bound_;
  bool typing_ = false;
  std::vector<zelk::Attribute*> followed_;
};

class ShowManagementImpl {
 public:
  // The keepers, then the handlers in the menu's order; zelk::NotFoundException
  // (or the XML service's exception) names what the configuration lacks.
  ShowManagementImpl(ShowListNeighbours& neighbours, xml::Xml& xml, staticautomation::StaticAutomation& shows);
  // The handlers first, then the USB keeper, then the local keeper.
  ~ShowManagementImpl();
  ShowManagementImpl(const ShowManagementImpl&) = delete;
  ShowManagementImpl& operator=(const ShowManagementImpl&) = delete;

  // Back from hibernation: the default shows hidden again.
  void resumed();
  void prepare(std::int32_t phase);

  LocalShowListMaintainer& local() { return *local_; }
  ExtShowListMaintainer& external() { return *external_; }

  // The one-time wait before a load is asked for, so a save asked for with
  // it has gone out first.
  static constexpr std::uint32_t kLoadDelayMs = 500;

 private:
  std::vector<std::unique_ptr<ButtonHandler>> handlers_;
  std::unique_ptr<LocalShowListMaintainer> local_;
  std::unique_ptr<ExtShowListMaintainer> external_;
};

}  // namespace showmanagement
