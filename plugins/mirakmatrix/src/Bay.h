#pragma once

// One fader bay ("Bay Type" "Dazedazo" or "DazedazoKe1") as it follows a
// matrix. While its "FollowMatrixSolo" names a matrix channel, the strips of
// bay n (c strips) stand for the sources "Source c(n-1)+1" to "Source cn" of
// that matrix, and each source's "Config" is the source key of its strip: a
// press (1) selects that source for patching ("SelectedMatrixSourcePatch",
// and "SelectedPatchPoint L" the matrix's "Matrix Input" point of it) and
// releases every other key; a release (0 or -1) of the selected key clears
// the selection. Following another matrix or none drops the old keys; the
// button "Configure Matrix Solo Change" pulses when a matrix is taken up.
// A bay lacking one of the attributes keeps that member empty. Main thread
// only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Mediators.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace mirakmatrix {

class Bay final : public zelk::AttributeEventSink {
 public:
  Bay(virtualdesk::Bay& bay, mixer::Channels& channels, BayMediator& mediator);
  ~Bay();
  Bay(const Bay&) = delete;
  Bay& operator=(const Bay&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Whether the bay's type is one that follows matrices.
  static bool isFaderBay(const virtualdesk::Bay& bay);

  const std::vector<std::string>& sourceNames() const { return sourceNames_; }
  mixer::Channel* followedMatrix() const { return followed_; }
  std::size_t keyCount() const { return keys_.size(); }

 private:
  void changed(zelk::Attribute& attribute);
  void follow(const std::wstring& matrixName);
  void dropKeys();
  void sourceKeyChanged(zelk::Attribute& key, const std::string& source);
  void clearSelection();

  virtualdesk::Bay& bay_;
  mixer::Channels& channels_;
  BayMediator& mediator_;
  mixer::Channel* followed_ = nullptr;
  zelk::Attribute* followMatrixSolo_ = nullptr;
  zelk::Attribute* touchMode_ = nullptr;
  zelk::Attribute* selectedSource_ = nullptr;
  zelk::Attribute* selectedLeft_ = nullptr;
  zelk::Attribute* selectedRight_ = nullptr;
  zelk::Attribute* configureChange_ = nullptr;
  std::vector<std::string> sourceNames_;
  std::map<zelk::Attribute*, std::string> keys_;
};

}  // namespace mirakmatrix
