// A control of a built control library, fed one case of its gallery table
// (controls/<library>/cases.tsv) over a model's controls library loaded as
// the GUI loads it (guiview::ControlsLibraryImpl) from the built program
// folder. A benchmark that uses it links ZelkControlsCheck and ZelkGuiView
// and declares ZELK_CONTROL_LIBRARY_INDEX.

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "controlscheck/Completeness.h"
#include "guiview/ControlLoader.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk/Control.h"
#include "zelk_test_env.h"

namespace zelkbench {

inline std::wstring programFolder() { return plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")); }

// The model's controls library, loaded once.
inline guiview::ControlsLibraryImpl& controlsLibrary(const std::wstring& model) {
  static std::map<std::wstring, std::unique_ptr<guiview::ControlsLibraryImpl>> loaded;
  std::unique_ptr<guiview::ControlsLibraryImpl>& library = loaded[model];
  if (!library) {
    auto made = std::make_unique<guiview::ControlsLibraryImpl>();
    const std::wstring out = programFolder();
    if (!made->load(out + L"\\system\\controls\\ControlsLibrary", out + L"\\controls\\bin_release", L".so", model,
                    [](std::int32_t, const std::wstring&, const std::wstring&) {})) {
      throw std::runtime_error("the " + plat::toUtf8(model) + "'s controls library does not load");
    }
    library = std::move(made);
  }
  return *library;
}

struct ReleasedControl {
  void operator()(zelk::Control* control) const { control->Release(); }
};
using ControlPtr = std::unique_ptr<zelk::Control, ReleasedControl>;

class BuiltControl {
 public:
  BuiltControl(const std::string& library, const std::wstring& caseName, const std::wstring& model) : model_(model) {
    for (const controlscheck::BuiltLibrary& built :
         controlscheck::controlLibraries(zelktest::declared("ZELK_CONTROL_LIBRARY_INDEX"))) {
      if (plat::toUtf8(built.name) != library) continue;
      module_ = plat::Library::load(plat::fromUtf8(built.module.string()));
      create_ = module_.function<CreateControlFunction>("CreateControl");
      for (const std::filesystem::path& table : built.tables)
        for (const controlscheck::Case& each : controlscheck::readCases(table))
          if (each.name == caseName) case_ = each;
    }
    if (create_ == nullptr) throw std::runtime_error(library + " is not built");
    if (case_.name.empty()) throw std::runtime_error(library + " has no case " + plat::toUtf8(caseName));
  }
  // A new control of the library, fed the case and initialised at its size.
  ControlPtr made() const {
    ControlPtr control(create_(&controlsLibrary(model_)));
    const controlscheck::Place place{programFolder(), model_};
    for (const controlscheck::Value& value : case_.values)
      controlscheck::feed(*control, value, place);
    control->Initialize(case_.size.cx, case_.size.cy);
    return control;
  }
  const controlscheck::Case& fedCase() const { return case_; }

 private:
  std::wstring model_;
  plat::Library module_;
  CreateControlFunction* create_ = nullptr;
  controlscheck::Case case_;
};

}  // namespace zelkbench
