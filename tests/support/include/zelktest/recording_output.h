#pragma once

// A self-test output that keeps one line per closed case, its name and "ok"
// or the first reason it failed, and "begin <plug-in>" and "end" around a
// block that the plug-in opens itself.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/SelfTest.h"

namespace zelktest {

class RecordingOutput : public zelk::SelfTest {
 public:
  void beginPlugin(const std::wstring& name) override { lines.push_back(L"begin " + name); }
  void endPlugin() override { lines.push_back(L"end"); }
  void startTest(const std::wstring& name) override;
  void check(bool condition, const std::wstring& message) override;
  void stopTest() override;
  void succeeded() override { lines.push_back(open_ + L": ok"); }
  void failed(const std::wstring& reason) override { lines.push_back(open_ + L": " + reason); }
  // The counts and the summary belong to the host's output; nothing here.
  std::int32_t succeededCount(const std::wstring&) override { return 0; }
  std::int32_t failedCount(const std::wstring&) override { return 0; }
  std::int32_t totalSucceeded() override { return 0; }
  std::int32_t totalFailed() override { return 0; }
  void writeSummary() override {}

  std::vector<std::wstring> lines;

 private:
  std::wstring open_;
  std::vector<std::wstring> failures_;
};

}  // namespace zelktest
