#include "platform/change_notification.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace plat {

namespace {

// Names only: content and attribute changes are not watched.
constexpr std::uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool isFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

ChangeNotification::ChangeNotification(UniqueFd fd, std::filesystem::path folder, bool subtree)
    : fd_(std::move(fd)), folder_(std::move(folder)), subtree_(subtree) {}

ChangeNotification::~ChangeNotification() = default;

std::unique_ptr<ChangeNotification> ChangeNotification::create(const std::filesystem::path& folder, bool subtree) {
    if (folder.empty() || !isFolder(folder)) {
        return nullptr;
    }
    UniqueFd fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd) {
        return nullptr;
    }
    auto watch = std::make_unique<ChangeNotification>(std::move(fd), folder, subtree);
    if (!watch->watchTree(folder)) {
        return nullptr;
    }
    return watch;
}

// Watches the folder and, in subtree mode, every folder below it. A folder
// created below while this walks is either seen by the walk or reported by
// the watch of its parent, which rearm() turns into a new watch; content
// that appears in it before its own watch exists is not reported.
bool ChangeNotification::watchTree(const std::filesystem::path& folder) {
    int wd = ::inotify_add_watch(fd_.get(), folder.c_str(), kWatchMask);
    if (wd < 0) {
        return false;
    }
    if (rootWatch_ < 0) {
        rootWatch_ = wd;
    }
    watches_[wd] = folder;
    if (!subtree_) {
        return true;
    }
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            watchTree(it->path());  // a subfolder that vanished meanwhile is no failure
        }
    }
    return true;
}

bool ChangeNotification::rearm() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        ssize_t length = ::read(fd_.get(), buffer, sizeof buffer);
        if (length <= 0) {
            break;  // EAGAIN: drained
        }
        for (char* at = buffer; at < buffer + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if ((event->mask & IN_IGNORED) != 0) {
                rootGone_ = rootGone_ || event->wd == rootWatch_;
                watches_.erase(event->wd);
                continue;
            }
            bool newFolder = (event->mask & IN_ISDIR) != 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
            auto parent = watches_.find(event->wd);
            if (subtree_ && newFolder && event->len > 0 && parent != watches_.end()) {
                watchTree(parent->second / event->name);
            }
        }
    }
    return !rootGone_;
}

}  // namespace plat
