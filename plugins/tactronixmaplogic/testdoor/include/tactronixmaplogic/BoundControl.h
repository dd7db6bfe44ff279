#pragma once

// One visible touch-screen control bound to what it stands for: the virtual
// strip at its position (a physical strip's "AssignedVirtualStrip" when the
// control names a "Current Strip Index", else the bay's
// "SelectedVirtualStrip"), a strip named by "Absolute Strip Name", or the
// bay's selected effect. Binding writes, for each element of the control's
// type, the element's destination text for the bay's current elements mode
// into this bay's element of the element control's "Destination" array; a
// control with buttons sets "RemapTo" of the strip's (or bay's) touch-field
// buttons to its buttons' names. It follows the strip at its position and
// undoes its destinations and the "RemapTo" values it set when it goes (each
// unless another writer has changed it since).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "guicontrols/GuiControls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "tactronixmaplogic/ArrayDestination.h"
#include "tactronixmaplogic/BayContext.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace tactronixmaplogic {

// A button of a touch-screen control with the touch fields it stands on.
struct TouchButton {
  std::string name;
  std::vector<std::string> touchFields;
};

// The trees a binding reads.
struct Desks {
  physicaldesk::PhysicalDesk& physical;
  virtualdesk::Strips& strips;
  const guicontrols::ControlTypes& types;
};

class BoundControl final : public zelk::AttributeEventSink {
 public:
  // Binds at once. zelk::NotFoundException (nothing stays subscribed) when
  // the control lacks "ControlName", a strip-bound control lacks "Valid
  // Strip Type" or "TactronixElementIndex", the bay has no physical strip
  // "Strip <Current Strip Index>", no virtual strip has the "Absolute Strip
  // Name", or a buttons collection lacks a touch field.
  BoundControl(const zelk::Attributes& control, std::vector<TouchButton> buttons, const BayContext& bay,
               const Desks& desks);
  ~BoundControl();
  BoundControl(const BoundControl&) = delete;
  BoundControl& operator=(const BoundControl&) = delete;

  const std::vector<std::unique_ptr<ArrayDestination>>& destinations() const { return destinations_; }
  const zelk::Attribute* source() const { return source_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void bind();
  void listenTo(zelk::Attribute& source);
  bool acceptsStrip(const zelk::GenericItem& strip) const;
  void bindDestinations(zelk::GenericItem& target, bool strip);
  void remapForStrip(zelk::GenericItem* strip);
  void remapOnto(virtualdesk::Buttons& buttons);
  void clearRemaps();
  void follow();

  const zelk::Attributes& control_;
  std::vector<TouchButton> buttons_;
  const BayContext& bay_;
  Desks desks_;
  const guicontrols::ControlType* type_ = nullptr;
  zelk::Attribute* source_ = nullptr;
  std::vector<std::unique_ptr<ArrayDestination>> destinations_;
  // A touch field's "RemapTo" and the button name this control set in it.
  struct Remap {
    zelk::Attribute* attribute;
    std::wstring name;
  };
  std::vector<Remap> remapped_;
};

// The element's path below the strip or effect: its name with the first
// "%0%" replaced by the element position, then "\Attributes\Destination".
std::string destinationPath(const std::string& element, const std::string& position);

}  // namespace tactronixmaplogic
