#pragma once

// Directory change notifications on inotify, one instance per watch. Only
// names count: files and folders created, deleted or renamed; content and
// attribute changes do not signal. The handle stays signalled until rearm().

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/api.h"
#include "platform/handle.h"

namespace plat {

class ZELK_EXPORT ChangeNotification : public Waitable {
public:
    // Watches a folder (and, with subtree, every folder below it, also those
    // created later). Null for a missing path, a path that is not a folder,
    // or a folder the system cannot watch.
    static std::unique_ptr<ChangeNotification> create(const std::filesystem::path& folder, bool subtree);

    ~ChangeNotification() override;

    // Drains the pending notifications (watching new subfolders in subtree
    // mode) so the handle is unsignalled until the next change. False once
    // the watched folder itself is gone.
    bool rearm();

    const std::filesystem::path& folder() const { return folder_; }
    bool subtree() const { return subtree_; }

    int waitFd() const override { return fd_.get(); }
    bool consumeOnWake() override { return true; }

    ChangeNotification(UniqueFd fd, std::filesystem::path folder, bool subtree);  // use create()

private:
    bool watchTree(const std::filesystem::path& folder);

    UniqueFd fd_;
    std::filesystem::path folder_;
    bool subtree_;
    bool rootGone_ = false;
    int rootWatch_ = -1;
    std::unordered_map<int, std::filesystem::path> watches_;
};

}  // namespace plat
