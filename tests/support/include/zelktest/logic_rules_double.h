#pragma once

// LogicRulesDouble: the rules of the logic plug-in that strip lock and VCA
// spill rely on, for tests while that plug-in does not exist. It watches the
// status tree it is given and writes the rules' targets as the logic plug-in
// would, synchronously inside the set of a watched attribute:
//
//   "Show Loading Excluding Save As": "IsLoadingExcludingSaveAs" of
//   "Current Show" is 1 while its "IsLoading" is 1 and the "Value" of
//   "Copy Show" is empty, else 0.
//
// Construct it after the status tree exists and destroy it before the tree
// goes. Main thread only.

#include <cstdint>
#include <string>

#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace zelktest {

class LogicRulesDouble final : public zelk::AttributeEventSink {
 public:
  // status: the root of the status tree ("Status"); zelk::NotFoundException
  // when one of the rule's attributes is missing.
  explicit LogicRulesDouble(zelk::GenericItem& status)
      : isLoading_(&value(status, "Show", "Current Show", "IsLoading")),
        copyShow_(&value(status, "Show", "Copy Show", "Value")),
        excludingSaveAs_(&value(status, "Show", "Current Show", "IsLoadingExcludingSaveAs")) {
    isLoading_->addEventSink(this);
    copyShow_->addEventSink(this);
  }
  ~LogicRulesDouble() {
    isLoading_->removeEventSink(this);
    copyShow_->removeEventSink(this);
  }
  LogicRulesDouble(const LogicRulesDouble&) = delete;
  LogicRulesDouble& operator=(const LogicRulesDouble&) = delete;

  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
    const bool loading = isLoading_->getValueAsLong() == 1 && copyShow_->getValueAsString().empty();
    excludingSaveAs_->setValue(std::int32_t{loading ? 1 : 0});
  }

 private:
  static zelk::Attribute& value(zelk::GenericItem& status, const char* category, const char* parameter,
                                const char* attribute) {
    zelk::GenericItem& c = status.getCollection(0).find(category);
    return c.getCollection(0).find(parameter).getAttributes().find(attribute);
  }

  zelk::Attribute* isLoading_;
  zelk::Attribute* copyShow_;
  zelk::Attribute* excludingSaveAs_;
};

}  // namespace zelktest
