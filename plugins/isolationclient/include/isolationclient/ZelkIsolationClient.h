#pragma once

// The plug-in "IsolationClient": it drives the isolation model of the plug-in
// "Isolation" from the surface (the strips' Iso keys, the isolate keys of
// groups and effects, the select keys in the selection mode "Isolation
// Selection", the global switches, a show load) and turns it into the
// automation "AutoMode" switches and the attributes' isolation states a
// recall obeys. It keeps no tree of its own: per isolation tree it holds a
// graph of handlers subscribed to the trees of other plug-ins.
//
// Other plug-ins need nothing of it; the door offers what a check or a
// benchmark counts of the started client. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace isolationclient {

// What the client holds for one isolation tree.
struct IsolationTreeFigures {
  std::string tree;
  std::size_t channels = 0;
  std::size_t effects = 0;
  std::size_t automationLinks = 0;
  // Whether this tree's channels are the registered "Isolation Selection"
  // mode (else they follow it as a sink).
  bool mediator = false;
  // Whether the tie-line page's "IsolateAll Active" is followed.
  bool tielinePage = false;
};

class ZELK_EXPORT ZelkIsolationClient : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"IsolationClient";

  // One entry per tree, in the isolation model's order; empty while the
  // plug-in is not started.
  virtual std::vector<IsolationTreeFigures> figures() const = 0;

 protected:
  ~ZelkIsolationClient() override = default;
};

}  // namespace isolationclient
