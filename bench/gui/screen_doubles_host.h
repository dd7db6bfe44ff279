#pragma once

// The running host of a GUI benchmark with the test kit's doubles in the
// places of "GraphicalUI" and "GuiControls", and the bench's own attributes
// by path (none unless the bench adds them).

#include <map>
#include <string>

#include "zelk/Plugin.h"
#include "zelkbench/ForwardingHost.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"

namespace guibench {

class WithDoubles final : public zelkbench::ForwardingHost {
 public:
  WithDoubles(zelk::Plugins& host, zelktest::GraphicalUIDouble& screens, zelktest::GuiControlsDouble& types)
      : ForwardingHost(host), screens_(screens), types_(types) {}
  zelk::Plugin* getPlugin(const std::wstring& name) override {
    if (name == L"GraphicalUI") return &screens_;
    if (name == L"GuiControls") return &types_;
    return ForwardingHost::getPlugin(name);
  }
  zelk::Attribute* getAttribute(const std::string& path) override {
    const auto own = bench.find(path);
    return own != bench.end() ? own->second : ForwardingHost::getAttribute(path);
  }
  using ForwardingHost::getAttribute;

  std::map<std::string, zelk::Attribute*> bench;

 private:
  zelktest::GraphicalUIDouble& screens_;
  zelktest::GuiControlsDouble& types_;
};

}  // namespace guibench
