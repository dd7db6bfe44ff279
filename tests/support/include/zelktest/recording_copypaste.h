#pragma once

// A test double of the plug-in "CopyPaste": it copies the "AudioValue" of
// every parameter with an attribute "Copy" (the copyable ones) that the
// source and the destination functions both hold (and the special attributes
// both collections hold), so a test sees which way a copy ran, and writes
// every call to a journal, one line per call:
//   "functions", "special"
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

  void copySpecialAttributes(const zelk::Attributes& source, zelk::Attributes& destination) override {
    journal.push_back("special");
    for (const char* name : {"VCA Assign", "Mute Group Assign", "Auto Mode", "InsertedEffectName"}) {
      const zelk::Attribute* from = source.lookup(name);
      zelk::Attribute* to = destination.lookup(name);
      if (from != nullptr && to != nullptr) to->assign(*from);
    }
  }
  void copyFunctionAttributes(const mixer::Functions& source, mixer::Functions& destination) override {
    journal.push_back("functions");
    for (std::size_t f = 0; f < source.getCount(); ++f) {
      const mixer::Function& from = source.getAt(f);
      mixer::Function* to = destination.lookup(from.getName());
      if (to == nullptr) continue;
      for (std::size_t p = 0; p < from.parameters().getCount(); ++p) {
        const mixer::Parameter& parameter = from.parameters().getAt(p);
        mixer::Parameter* target = to->parameters().lookup(parameter.getName());
        if (parameter.getAttributes().lookup("Copy") == nullptr) continue;
        const zelk::Attribute* value = parameter.getAttributes().lookup("AudioValue");
        zelk::Attribute* into = target != nullptr ? target->getAttributes().lookup("AudioValue") : nullptr;
        if (value != nullptr && into != nullptr) into->assign(*value);
      }
    }
  }

  std::vector<std::string> journal;
};

}  // namespace zelktest
