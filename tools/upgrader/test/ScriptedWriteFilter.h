/*
 * Adds each call's name to one list, so a test can check the order as well as the answers. After
 * close, REVO and commit calls answer false, while allVolumesProtected keeps giving its set
 * answer.
 */
#pragma once

// A write filter whose answers a test sets, and which records what it was asked.

#include <string>
#include <vector>

#include "WriteFilter.h"

class ScriptedWriteFilter : public WriteFilter {
 public:
  bool protectsAll = true;
  bool revo = false;
  bool activationWorks = true;
  bool commitWorks = true;
  std::vector<std::string> calls;

  bool allVolumesProtected() override { return record("allVolumesProtected", protectsAll); }
  bool revoActive() override { return record("revoActive", open_ && revo); }
  bool activateRevo() override {
    // REVO that is already active stays so when a further activation fails; only deactivateRevo
    // clears it.
    revo = revo || (open_ && activationWorks);
    return record("activateRevo", open_ && activationWorks);
  }
  bool deactivateRevo() override {
    revo = false;
    return record("deactivateRevo", open_);
  }
  bool commit() override { return record("commit", open_ && commitWorks); }
  void close() override {
    open_ = false;
    calls.push_back("close");
  }

 private:
  bool record(const char* call, bool answer) {
    calls.push_back(call);
    return answer;
  }
  bool open_ = true;
};
