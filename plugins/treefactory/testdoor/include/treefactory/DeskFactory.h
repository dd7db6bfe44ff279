#pragma once

// Fills the physical-desk tree, one whole bay at a time, from the control,
// setting, strip and bay templates below "\system\PhysicalDesk\". The
// constructor reads them and adds nothing; addBay builds a bay. Kept until the
// tree factory stops. Main thread only, one call at a time.

#include <array>
#include <memory>
#include <string>

#include "physicaldesk/PhysicalDesk.h"
#include "treefactory/DescriptionReader.h"
#include "treefactory/DeskDescriptions.h"
#include "treefactory/MixerDescription.h"

namespace treefactory {

class DeskFactory {
 public:
  // Raises DescriptionError for a file that cannot be read, is not well
  // formed or holds an unknown type word.
  DeskFactory(const std::wstring& programFolder, const std::wstring& productName, physicaldesk::PhysicalDesk& root);
  DeskFactory(const DeskFactory&) = delete;
  DeskFactory& operator=(const DeskFactory&) = delete;

  // Adds the bay of that name built from the bay template: its strips with
  // their controls and attributes, its attributes, its own controls and its
  // settings. Refused (std::invalid_argument, nothing added) when a bay of
  // that name is already there; DescriptionError, nothing added, when the bay
  // template or a template it names is not defined.
  void addBay(const std::wstring& bayName, const std::wstring& bayTemplate);

 private:
  std::wstring productName_;
  physicaldesk::PhysicalDesk& root_;
  std::array<std::unique_ptr<Types>, kControlKinds> controls_;     // T1 to T10
  Types settings_{L"Settings", L"Setting"};                        // T11
  std::array<std::unique_ptr<Types>, kControlKinds> strips_;       // T12 to T21
  Types bayStrips_{L"Bays", L"Bay", L"Strips", L"Strip"};          // T22
  std::array<std::unique_ptr<Types>, kControlKinds> bayControls_;  // T23 to T32
  Types baySettings_{L"Bays", L"Bay", L"Settings", L"Setting"};    // T33
};

}  // namespace treefactory
