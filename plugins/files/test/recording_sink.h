#pragma once

// A file-service sink that writes down every call it receives.

#include <string>
#include <vector>

#include "files/Files.h"

// What a sink heard, one line per call: "copyFinished src dst ext filter ro".
class RecordingSink : public files::FilesEventSink {
 public:
  void copyDirectoryFinished(const std::wstring& s, const std::wstring& d, const std::wstring& e, const std::wstring& f,
                             bool ro) override {
    heard.push_back(L"copyFinished " + s + L" " + d + L" " + e + L" [" + f + L"] " + (ro ? L"ro" : L"rw"));
  }
  void copyDirectoryFailed(const std::wstring& s, const std::wstring& d, const std::wstring& e, const std::wstring& f,
                           bool ro) override {
    heard.push_back(L"copyFailed " + s + L" " + d + L" " + e + L" [" + f + L"] " + (ro ? L"ro" : L"rw"));
  }
  void createDirectoryFinished(const std::wstring& p) override { heard.push_back(L"createFinished " + p); }
  void createDirectoryFailed(const std::wstring& p) override { heard.push_back(L"createFailed " + p); }
  void deleteDirectoryFinished(const std::wstring& p) override { heard.push_back(L"deleteFinished " + p); }
  void deleteDirectoryFailed(const std::wstring& p) override { heard.push_back(L"deleteFailed " + p); }
  void clearDirectoryFinished(const std::wstring& p) override { heard.push_back(L"clearFinished " + p); }
  void clearDirectoryFailed(const std::wstring& p) override { heard.push_back(L"clearFailed " + p); }
  void removableDrivesChanged(bool present) override { heard.push_back(present ? L"drives" : L"no drives"); }

  std::vector<std::wstring> heard;
};
