#pragma once

// LogicRulesDouble: the rules of the logic plug-in that strip lock and VCA
// spill rely on, for tests while that plug-in does not exist. It watches the
// status tree it is given and writes the rules' targets as the logic plug-in
// would, synchronously inside the set of a watched attribute, each rule
// evaluated when an attribute it names changes:
//
//   "Show Loading Excluding Save As": "IsLoadingExcludingSaveAs" of
//   "Current Show" is 1 while its "IsLoading" is 1 and the "Value" of
//   "Copy Show" is empty, else 0.
//   "VCA Spill - Current Dazedazo Bank Backup": "VCA Spill Current Dazedazo
//   Bank Backup" takes "Current Dazedazo Bank" whenever that is neither
//   "Dazedazo VCA Spill" nor empty.
//   "VCA Spill - Dazedazo Bank Trigger (set/restore)": "Current Dazedazo
//   Bank" is the backup while "VCA Spill Solo" is 0, else "Dazedazo VCA
//   Spill"; where the status tree has "Current Dazedazo Bank For
//   StripLogic" (the Ze4v), a second rule of the same form sets that.
//   "VCA Spill - TempBay Restore" (when given the virtual bay's attribute):
//   "TemporaryLayer" of "Rovudivado 1" takes "Active Temporary Layer" while
//   "VCA Spill Solo" is 0 and "Temporary Bank Active" is 1.
//
// Construct it after the status tree exists and destroy it before the tree
// goes. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace zelktest {

class LogicRulesDouble final : public zelk::AttributeEventSink {
 public:
  // status: the root of the status tree ("Status"); temporaryLayer: the
  // attribute "TemporaryLayer" of the virtual bay "Rovudivado 1", or null to
  // leave that rule out. zelk::NotFoundException when one of the rules'
  // status attributes is missing.
  explicit LogicRulesDouble(zelk::GenericItem& status, zelk::Attribute* temporaryLayer = nullptr)
      : isLoading_(&value(status, "Show", "Current Show", "IsLoading")),
        copyShow_(&value(status, "Show", "Copy Show", "Value")),
        excludingSaveAs_(&value(status, "Show", "Current Show", "IsLoadingExcludingSaveAs")),
        bank_(&value(status, "Desk", "Current Dazedazo Bank", "Value")),
        backup_(&value(status, "Desk", "VCA Spill Current Dazedazo Bank Backup", "Value")),
        spillSolo_(&value(status, "Solo", "VCA Spill Solo", "Value")),
        temporaryActive_(&value(status, "Desk", "Temporary Bank Active", "Value")),
        activeLayer_(&value(status, "Desk", "Active Temporary Layer", "Value")),
        temporaryLayer_(temporaryLayer) {
    zelk::GenericCollection& desk = status.getCollection(0).find("Desk").getCollection(0);
    for (std::size_t i = 0; i < desk.getCount(); ++i)
      if (desk.getAt(i).getName() == "Current Dazedazo Bank For StripLogic")
        bankForStripLogic_ = &desk.getAt(i).getAttributes().find("Value");
    for (zelk::Attribute* a : watched())
      a->addEventSink(this);
  }
  ~LogicRulesDouble() {
    for (zelk::Attribute* a : watched())
      a->removeEventSink(this);
  }
  LogicRulesDouble(const LogicRulesDouble&) = delete;
  LogicRulesDouble& operator=(const LogicRulesDouble&) = delete;

  void attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) override {
    if (&changed == isLoading_ || &changed == copyShow_) {
      const bool loading = isLoading_->getValueAsLong() == 1 && copyShow_->getValueAsString().empty();
      excludingSaveAs_->setValue(std::int32_t{loading ? 1 : 0});
    }
    if (&changed == bank_) {
      const std::wstring bank = bank_->getValueAsString();
      if (!bank.empty() && bank != kSpillBank) backup_->setValue(bank);
    }
    if (&changed == backup_ || &changed == spillSolo_) {
      const std::wstring target = spillSolo_->getValueAsLong() == 0 ? backup_->getValueAsString() : kSpillBank;
      bank_->setValue(target);
      if (bankForStripLogic_ != nullptr) bankForStripLogic_->setValue(target);
    }
    if (temporaryLayer_ != nullptr &&
        (&changed == activeLayer_ || &changed == spillSolo_ || &changed == temporaryActive_))
      if (spillSolo_->getValueAsLong() == 0 && temporaryActive_->getValueAsLong() == 1)
        temporaryLayer_->setValue(activeLayer_->getValueAsString());
  }

 private:
  static constexpr const wchar_t* kSpillBank = L"Dazedazo VCA Spill";

  static zelk::Attribute& value(zelk::GenericItem& status, const char* category, const char* parameter,
                                const char* attribute) {
    zelk::GenericItem& c = status.getCollection(0).find(category);
    return c.getCollection(0).find(parameter).getAttributes().find(attribute);
  }
  std::vector<zelk::Attribute*> watched() const {
    return {isLoading_, copyShow_, bank_, backup_, spillSolo_, temporaryActive_, activeLayer_};
  }

  zelk::Attribute* isLoading_;
  zelk::Attribute* copyShow_;
  zelk::Attribute* excludingSaveAs_;
  zelk::Attribute* bank_;
  zelk::Attribute* backup_;
  zelk::Attribute* spillSolo_;
  zelk::Attribute* temporaryActive_;
  zelk::Attribute* activeLayer_;
  zelk::Attribute* temporaryLayer_;
  zelk::Attribute* bankForStripLogic_ = nullptr;
};

}  // namespace zelktest
