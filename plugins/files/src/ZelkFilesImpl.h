#pragma once

// The plug-in "Files": binds the file service to the status tree, the events
// service and the message log at start and runs its worker until stop.
// Created, started, stopped and released on the main thread.

#include <functional>

#include "FilesImpl.h"
#include "files/Files.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace events {
class DataEvent;
class TimerEvent;
}  // namespace events

class ZelkFilesImpl final : public zelk::PluginWithoutTree<ZelkFilesImpl, files::ZelkFiles> {
 public:
  // Where start finds the message log; an empty poster drops messages.
  using PosterProvider = std::function<MessagePoster(zelk::Plugins&)>;
  static PosterProvider defaultPosterProvider();

  explicit ZelkFilesImpl(PosterProvider poster = defaultPosterProvider(),
                         MachinePaths machine = plat::fs::machinePaths())
      : files_(std::move(machine)), posterProvider_(std::move(poster)) {}

  PluginDependencies dependencies() override;
  // False without the plug-ins "Status" and "Events"; zelk::NotFoundException
  // when the status tree lacks the parameters of the category "Files" or the
  // events service the data event "FileOperation".
  bool start(zelk::Plugins& host) override;
  void stop() override;
  files::Files& files() override { return files_; }

 private:
  friend class zelk::PluginSingleton<ZelkFilesImpl>;
  ~ZelkFilesImpl() override = default;

  FilesImpl files_;
  PosterProvider posterProvider_;
  events::DataEvent* fileOperation_ = nullptr;
  events::TimerEvent* ticks_ = nullptr;
};
