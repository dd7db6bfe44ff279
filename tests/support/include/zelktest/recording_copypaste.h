#pragma once

// A test double of the plug-in "CopyPaste": it copies the "AudioValue" of
// every parameter with an attribute "Copy" that the source and the
// destination functions both hold (and the special attributes both
// collections hold), whatever the marks say, so a test sees which way a copy
// ran, and writes every copy of functions ("functions") and of the special
// attributes ("special") to a journal, one line each.
// The test owns the object: add it to a zelktest::TestHost with add(). A test
// using it links zelk_door_CopyPaste.

#include <string>
#include <vector>

#include "copypaste/CopyPaste.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingCopyPaste final : public PluginStub<copypaste::ZelkCopyPaste>, public copypaste::CopyPaste {
 public:
  RecordingCopyPaste() : PluginStub(copypaste::ZelkCopyPaste::pluginName) {}

  copypaste::CopyPaste& copyPaste() override { return *this; }

  bool copyChannel(const mixer::Channel& source, mixer::Channel& target) override {
    copyChannelFunctions(source.functions(), target.functions());
    copyChannelAttributes(source.getAttributes(), target.getAttributes());
    return true;
  }
  void copyChannelAttributes(const zelk::Attributes& source, zelk::Attributes& target) override {
    journal.push_back("special");
    for (const char* name : {"VCA Assign", "Mute Group Assign", "Auto Mode", "InsertedEffectName"}) {
      const zelk::Attribute* from = source.lookup(name);
      zelk::Attribute* to = target.lookup(name);
      if (from != nullptr && to != nullptr) to->assign(*from);
    }
  }
  void copyChannelFunctions(const mixer::Functions& source, mixer::Functions& target) override {
    journal.push_back("functions");
    for (std::size_t f = 0; f < source.getCount(); ++f) {
      const mixer::Function& from = source.getAt(f);
      mixer::Function* to = target.lookup(from.getName());
      if (to == nullptr) continue;
      for (std::size_t p = 0; p < from.parameters().getCount(); ++p) {
        const mixer::Parameter& parameter = from.parameters().getAt(p);
        mixer::Parameter* into = to->parameters().lookup(parameter.getName());
        if (parameter.getAttributes().lookup("Copy") == nullptr) continue;
        const zelk::Attribute* value = parameter.getAttributes().lookup("AudioValue");
        zelk::Attribute* same = into != nullptr ? into->getAttributes().lookup("AudioValue") : nullptr;
        if (value != nullptr && same != nullptr) same->assign(*value);
      }
    }
  }
  void copyEffectAttributes(const zelk::Attributes& source, zelk::Attributes& target) override {
    copyChannelAttributes(source, target);
  }
  void copyEffectFunctions(const mixer::Functions& source, mixer::Functions& target) override {
    copyChannelFunctions(source, target);
  }
  bool copyEffect(const mixer::Effect& source, mixer::Effect& target) override {
    copyEffectFunctions(source.functions(), target.functions());
    copyEffectAttributes(source.getAttributes(), target.getAttributes());
    return true;
  }

  std::vector<std::string> journal;
};

}  // namespace zelktest
