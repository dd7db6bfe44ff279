#pragma once

// Fills the virtual-desk tree: at start one virtual strip per mixer channel
// and one virtual effect per mixer effect of the running model, later whole
// virtual bays on request, from the templates below "\system\VirtualDesk\"
// and the shared mixer description. Kept until the tree factory stops. Main
// thread only, one call at a time.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "treefactory/DescriptionReader.h"
#include "treefactory/DeskDescriptions.h"
#include "treefactory/Instantiation.h"
#include "treefactory/MixerDescription.h"
#include "virtualdesk/VirtualDesk.h"

namespace treefactory {

class VirtualDeskFactory {
 public:
  // Raises DescriptionError for a file that cannot be read, is not well
  // formed or holds an unknown type word.
  VirtualDeskFactory(const std::wstring& programFolder, const std::wstring& productName, virtualdesk::VirtualDesk& root,
                     std::shared_ptr<MixerDescription> mixers);
  VirtualDeskFactory(const VirtualDeskFactory&) = delete;
  VirtualDeskFactory& operator=(const VirtualDeskFactory&) = delete;

  // Checks both passes against the templates (DescriptionError when the
  // product has no mixer template or an entry names a template that is not
  // there), so that a fault is found before either pass changes the tree.
  void checkPasses();
  // The virtual strips, then the virtual effects; each pass is checked before
  // it changes the tree. After both, the mixer description is let go.
  void createStrips();
  void createEffects();

  // Adds the virtual bay of that name: its own controls and attributes, then
  // its strips with their controls. Refused (std::invalid_argument, nothing
  // added) when a virtual bay of that name is already there;
  // DescriptionError, nothing added, when a template is not defined.
  void addBay(const std::wstring& bayName, const std::wstring& bayTemplate);

 private:
  std::vector<Walk> stripWalks();
  std::vector<Walk> effectWalks();

  std::wstring productName_;
  virtualdesk::VirtualDesk& root_;
  std::shared_ptr<MixerDescription> mixers_;
  bool stripsDone_ = false;
  std::array<std::unique_ptr<Types>, kControlKinds> controls_;           // V1 to V10
  std::array<std::unique_ptr<Types>, kControlKinds> strips_;             // V11 to V20
  std::array<std::unique_ptr<Types>, kControlKinds> bayControls_;        // V21 to V30
  Types bayStrips_{L"VirtualBays", L"VirtualBay", L"Strips", L"Strip"};  // V31
};

}  // namespace treefactory
