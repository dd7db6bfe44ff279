#pragma once

// The copy service of "CopyPaste": its tables of what never travels with a
// copy, filled once by the plug-in's start, and the six copy operations.
// Main thread only.

#include <map>
#include <set>
#include <string>

#include "copypaste/CopyPaste.h"

namespace copypaste {

class CopyPasteImpl final : public CopyPaste {
 public:
  // The functions and parameters never copied, with "1 Bus Pan" to
  // "<buses> Bus Pan" of "Assign" (24 buses on the Ke1, 64 on the others).
  void fill(int buses);

  bool copyChannel(const mixer::Channel& source, mixer::Channel& target) override;
  void copyChannelAttributes(const zelk::Attributes& source, zelk::Attributes& target) override;
  void copyChannelFunctions(const mixer::Functions& source, mixer::Functions& target) override;
  void copyEffectAttributes(const zelk::Attributes& source, zelk::Attributes& target) override;
  void copyEffectFunctions(const mixer::Functions& source, mixer::Functions& target) override;
  bool copyEffect(const mixer::Effect& source, mixer::Effect& target) override;

 private:
  // What each copies returns whether it assigned anything.
  bool specialAttributes(const zelk::Attributes& source, zelk::Attributes& target) const;
  bool functions(const mixer::Functions& source, mixer::Functions& target, bool copyableOnly) const;
  bool excluded(const std::string& function, const std::string& parameter) const;

  std::set<std::string, std::less<>> excludedFunctions_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> excludedParameters_;
};

}  // namespace copypaste
