/*
 * Turns the callbacks of a self-test run into a list of text lines that can be compared as a whole
 * with an expected list. Failed checks gather while a case is open, and closing the case reduces
 * them to a single line. An exception that leaves a case open therefore adds no line for it.
 */
#pragma once

// A self-test output that keeps one line per closed case: its name and "ok"
// or the first reason it failed, between "begin <plug-in>" and "end".

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/SelfTest.h"

class RecordingOutput : public zelk::SelfTest {
public:
  void beginPlugin(const std::wstring& name) override { lines.push_back(L"begin " + name); }
  void endPlugin() override { lines.push_back(L"end"); }
  // Clearing the failures here keeps those of one case from being reported under the next.
  void startTest(const std::wstring& name) override {
    open_ = name;
    failures_.clear();
  }
  void check(bool condition, const std::wstring& message) override {
    if (!condition) {
      failures_.push_back(message);
    }
  }
  // Only the first failed check is kept in the line; later ones are dropped. succeeded() and
  // failed() each add a line themselves, so calling one directly and then stopTest() gives two
  // lines for the case.
  void stopTest() override { failures_.empty() ? succeeded() : failed(failures_.front()); }
  void succeeded() override { lines.push_back(open_ + L": ok"); }
  void failed(const std::wstring& reason) override { lines.push_back(open_ + L": " + reason); }
  // Nothing is counted here: the results are in the lines, and the four counts stay 0 whatever
  // happened.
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

// The lines of a run of the Xml self test in which every case passes.
inline std::vector<std::wstring> everyXmlCasePassed() {
  // The order matters, as the list is compared element by element with the recorded lines.
  return {
      L"begin Xml",
      L"open document: ok",
      L"open document failure: ok",
      L"access root node of document: ok",
      L"access root node of document failure: ok",
      L"find nodes in document: ok",
      L"find nodes in document failure: ok",
      L"get node by index: ok",
      L"get node by index failure: ok",
      L"get node count: ok",
      L"get child nodes: ok",
      L"get attributes: ok",
      L"find attribute: ok",
      L"find attribute failure: ok",
      L"get text: ok",
      L"get value as...: ok",
      L"get value as string of long value: ok",
      L"get value as string of double value: ok",
      L"get value as long failure: ok",
      L"get value as long of double value: ok",
      L"get value as double failure: ok",
      L"get value as double of long value: ok",
      L"end",
  };
}
