#pragma once

// What the tests' recording self-test output keeps of a run of the Xml self
// test.

#include <string>
#include <vector>

#include "zelktest/recording_output.h"

// The lines of a run of the Xml self test in which every case passes.
inline std::vector<std::wstring> everyXmlCasePassed() {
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
