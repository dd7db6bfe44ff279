#pragma once

// What the controls of one bay fill the placeholders of their paths and
// texts with: the physical bay the screens' bay shows and the selection
// attributes of its assigned virtual bay. Built once per bay; it listens to
// nothing and reads the selection when asked. Main thread only.

#include <cstdint>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace guimodel {

class BayContext {
 public:
  // Reads the bay's "physicaldesk::Bay" and the physical bay's assigned
  // virtual bay; a null reference throws util::InvalidItemReferenceException,
  // a missing attribute zelk::NotFoundException.
  explicit BayContext(const graphicalui::Bay& bay);
  BayContext(const BayContext&) = delete;
  BayContext& operator=(const BayContext&) = delete;

  // 0-based: the physical bay's "USB ID" - 1.
  std::int32_t bayNumber() const { return bayNumber_; }
  const std::string& bayType() const { return bayType_; }
  // The physical bay's "<bay type> Index" + 1, in decimal.
  const std::string& bayTypeIndexText() const { return bayTypeIndexText_; }
  // The physical bay item's name ("%bayname%").
  const std::string& bayName() const { return bayName_; }
  // "%bay%": the 1-based bay number in decimal.
  std::string bayText() const { return std::to_string(bayNumber_ + 1); }
  // "%selecteditem%": the virtual bay's "SelectedItem", now.
  std::string selectedItemText() const;
  // "%effect%": the name of the selected virtual effect, now; empty for none.
  std::string effectText() const;

  zelk::Attribute& selectedStripIndex() const { return *selectedStripIndex_; }
  zelk::Attribute& selectedItem() const { return *selectedItem_; }
  zelk::Attribute& elementsMode() const { return *elementsMode_; }
  zelk::Attribute& selectedVirtualStrip() const { return *selectedVirtualStrip_; }
  zelk::Attribute& selectedVirtualEffect() const { return *selectedVirtualEffect_; }
  zelk::GenericItem& assignedVirtualBay() const { return *assignedVirtualBay_; }

 private:
  std::int32_t bayNumber_ = 0;
  std::string bayType_;
  std::string bayTypeIndexText_;
  std::string bayName_;
  zelk::Attribute* selectedStripIndex_ = nullptr;
  zelk::Attribute* selectedItem_ = nullptr;
  zelk::Attribute* elementsMode_ = nullptr;
  zelk::Attribute* selectedVirtualStrip_ = nullptr;
  zelk::Attribute* selectedVirtualEffect_ = nullptr;
  zelk::GenericItem* assignedVirtualBay_ = nullptr;
};

}  // namespace guimodel
