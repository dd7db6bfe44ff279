#include "zelktest/recording_output.h"

namespace zelktest {

void RecordingOutput::startTest(const std::wstring& name) {
  open_ = name;
  failures_.clear();
}

void RecordingOutput::check(bool condition, const std::wstring& message) {
  if (!condition) {
    failures_.push_back(message);
  }
}

void RecordingOutput::stopTest() { failures_.empty() ? succeeded() : failed(failures_.front()); }

}  // namespace zelktest
