#pragma once

// Shared test helpers: a sink that records every change it hears.

#include <functional>
#include <string>
#include <vector>

#include "zelk/Attribute.h"

namespace itemtree_test {

struct Heard {
  zelk::Attribute* attribute;
  zelk::AttributeType contextType;
  std::string contextName;
  std::int32_t contextLong;  // the context's long value when it is a long
};

class RecordingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    const zelk::AttributeType type = context.getType();
    heard.push_back({&attribute, type, context.getName(), type == zelk::kTypeLong ? context.getValueAsLong() : 0});
    if (onChange) {
      onChange(attribute, context);
    }
  }

  std::vector<Heard> heard;
  std::function<void(zelk::Attribute&, const zelk::Attribute&)> onChange;
};

}  // namespace itemtree_test
