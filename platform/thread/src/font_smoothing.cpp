#include "platform/font_smoothing.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<FontSmoothing> processSmoothing{FontSmoothing::Grey};
}  // namespace

void setFontSmoothing(FontSmoothing smoothing) {
    processSmoothing.store(smoothing, std::memory_order_relaxed);
}

FontSmoothing fontSmoothing() {
    return processSmoothing.load(std::memory_order_relaxed);
}

}  // namespace plat
