#include "Action.h"

#include "platform/text.h"

void ActionImpl::setParameter(const std::wstring& parameter) { parameter_ = plat::narrowLow8(parameter); }

std::wstring ActionImpl::parameter() const { return plat::widenBytes(parameter_); }

std::unique_ptr<Action> createAction(const std::wstring& word) {
  if (word == L"StopProgram") return std::make_unique<StopProgramAction>();
  if (word == L"Copy") return std::make_unique<CopyAction>();
  if (word == L"RunProgram") return std::make_unique<RunProgramAction>();
  if (word == L"Backup") return std::make_unique<BackupAction>();
  if (word == L"Remove") return std::make_unique<RemoveItemAction>();
  if (word == L"CreateDirectory") return std::make_unique<CreateDirectoryAction>();
  if (word == L"SafeCopy") return std::make_unique<SafeCopyAction>();
  return nullptr;
}
