#pragma once

// The strip assignment as configured: stripassigns.xml's Mode nodes, each
// bound to a mode of strip logic, and their StripAssign nodes, each a kind of
// bay whose virtual bays ("Dazedazo 1", "Dazedazo 2", ...) get one per-bay
// object. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StripAssignConfig.h"
#include "StripAssignmentPerBay.h"
#include "StripSourceInfo.h"
#include "mixer/Mixer.h"
#include "striplogic/StripLogic.h"
#include "xml/Xml.h"

namespace stripassignment {

// One StripAssign node: its per-bay objects in the order the bays were found.
class StripAssign {
 public:
  explicit StripAssign(StripAssignConfig config) : config_(std::move(config)) {}

  // Makes a per-bay object for every virtual bay whose "Bay Type" is the
  // node's, working on "<Name> <n>" (the search only counts the bays).
  // StripAssignFault when no bay has the type or a bay cannot be set up.
  void setUp(StripAssignContext& context, zelk::GenericCollection& groups);

 private:
  StripAssignConfig config_;
  std::vector<std::unique_ptr<StripAssignmentPerBay>> bays_;
};

// What the set is made over.
struct StripAssignServices {
  zelk::Plugins& host;
  virtualdesk::VirtualDesk& desk;
  striplogic::StripLogic& stripLogic;
  graphicalui::GraphicalUI& screens;
  mixer::Mixer& mixer;
  xml::Xml& xml;
  std::wstring mainDirectory;
  std::string product;
  std::function<void(const std::wstring&)> fault;
};

class StripAssignments {
 public:
  explicit StripAssignments(const StripAssignServices& services);

  // Reads "\system\stripassignment\stripassigns.xml" below the main folder
  // and sets up every node in order. False at the first node that cannot be
  // set up (the fault is posted; the nodes after it are not read), when the
  // file cannot be read or a required element, mode or group is missing.
  bool setUp();

 private:
  void readMode(const xml::Node& mode);

  StripAssignServices services_;
  StripSourceInfo sources_;
  StripAssignContext context_;
  std::vector<std::unique_ptr<StripAssign>> nodes_;
};

}  // namespace stripassignment
