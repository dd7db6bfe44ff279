#pragma once

// What a package asks the DSP core to do with its core software, as data:
// one object per action word of the package's list. The core software step
// runs them one after the other: each does its FTP work through the update
// handler's CoreActions, then its request number and parameter go to the core,
// and the core's answer decides.

#include <cstdint>
#include <memory>
#include <string>

// The FTP work of the actions, done by the update handler.
class CoreActions {
 public:
  virtual ~CoreActions() = default;
  virtual bool createDirectory() = 0;
  virtual bool removeItem() = 0;
  virtual bool copyFile() = 0;
  virtual bool copyFileOnServer(bool restore) = 0;
  // Does nothing and answers true.
  virtual bool safeCopy(bool restore) = 0;
};

class Action {
 public:
  virtual ~Action() = default;
  virtual bool execute(CoreActions& core) = 0;
  virtual bool revert(CoreActions& core) = 0;
  // The parameter is kept as single bytes: each character keeps its low 8 bits.
  virtual void setParameter(const std::wstring& parameter) = 0;
  virtual std::wstring parameter() const = 0;
  virtual std::int32_t requestNumber() const = 0;
  virtual std::int32_t doneNumber() const = 0;
  virtual std::int32_t failureNumber() const = 0;
};

class ActionImpl : public Action {
 public:
  void setParameter(const std::wstring& parameter) override;
  std::wstring parameter() const override;
  std::int32_t requestNumber() const override { return request_; }
  std::int32_t doneNumber() const override { return done_; }
  std::int32_t failureNumber() const override { return failure_; }

 protected:
  ActionImpl(std::int32_t request, std::int32_t done, std::int32_t failure)
      : request_(request), done_(done), failure_(failure) {}

 private:
  std::int32_t request_;
  std::int32_t done_;
  std::int32_t failure_;
  std::string parameter_;
};

class StopProgramAction : public ActionImpl {
 public:
  StopProgramAction() : ActionImpl(4, 5, 6) {}
  bool execute(CoreActions&) override { return true; }
  bool revert(CoreActions&) override { return true; }
};

class CopyAction : public ActionImpl {
 public:
  CopyAction() : ActionImpl(10, 11, 12) {}
  bool execute(CoreActions& core) override { return core.copyFile(); }
  bool revert(CoreActions& core) override { return core.copyFileOnServer(true); }
};

class RunProgramAction : public ActionImpl {
 public:
  RunProgramAction() : ActionImpl(13, 14, 15) {}
  bool execute(CoreActions&) override { return true; }
  bool revert(CoreActions&) override { return true; }
};

class BackupAction : public ActionImpl {
 public:
  BackupAction() : ActionImpl(16, 17, 18) {}
  bool execute(CoreActions& core) override { return core.copyFileOnServer(false); }
  bool revert(CoreActions&) override { return false; }
};

class CreateDirectoryAction : public ActionImpl {
 public:
  CreateDirectoryAction() : ActionImpl(22, 23, 24) {}
  bool execute(CoreActions& core) override { return core.createDirectory(); }
  bool revert(CoreActions&) override { return false; }
};

class RemoveItemAction : public ActionImpl {
 public:
  RemoveItemAction() : ActionImpl(25, 26, 27) {}
  bool execute(CoreActions& core) override { return core.removeItem(); }
  bool revert(CoreActions&) override { return false; }
};

class SafeCopyAction : public ActionImpl {
 public:
  SafeCopyAction() : ActionImpl(28, 29, 30) {}
  bool execute(CoreActions& core) override { return core.safeCopy(false); }
  bool revert(CoreActions& core) override { return core.safeCopy(true); }
};

// The action of a package's action word (compared exactly); none for a word
// the upgrader does not know.
std::unique_ptr<Action> createAction(const std::wstring& word);
