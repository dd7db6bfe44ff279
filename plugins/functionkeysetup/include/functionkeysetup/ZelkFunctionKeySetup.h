#pragma once

// The plug-in "FunctionKeySetup": the six function keys F1 to F6 of the
// control bay "Rovudivado 1". A key runs the function assigned to it, a
// scripted walk through the touch screens (functionkeydefinitions.xml of
// system\functionkeys, guarded by the bay's "TactronixStateMachine");
// the function-key setup screen assigns the functions the value table "F Key
// Functions" offers, through the status parameter "Function Key Setup" of
// the category "Desk". The plug-in keeps no tree and offers no service.

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace functionkeysetup {

// What the running plug-in bound at its start, for the checks of a started
// system; the plug-in object offers it (reach it with dynamic_cast).
struct FunctionKeySummary {
  bool bound = false;         // the keys, the setup buttons and the status parameter are watched
  std::wstring inertBecause;  // why the keys do nothing (no table or no definitions); empty when bound
  std::size_t functions = 0;  // the names the table offers, "Not Assigned" included
  std::size_t definitions = 0;
};

class ZELK_EXPORT FunctionKeySetupView {
 public:
  // Nothing bound before start and after stop.
  virtual FunctionKeySummary functionKeys() const = 0;

 protected:
  ~FunctionKeySetupView() = default;
};

class ZELK_EXPORT ZelkFunctionKeySetup : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"FunctionKeySetup";

 protected:
  ~ZelkFunctionKeySetup() override = default;
};

}  // namespace functionkeysetup
