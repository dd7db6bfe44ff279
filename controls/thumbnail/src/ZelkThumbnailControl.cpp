// ZelkThumbnailControl: a small live picture of one bay's touch screen on
// the PC edition's preview column: the touch-screen part of the bay's GUI
// window, as the window layer last drew it, shrunk into the control's width
// with a box filter (each thumbnail pixel the mean of the window pixels it
// covers). Without a window to show, a 0x595959 field.
//
// The window is captured again only when it has painted since the last
// capture (its paint count); otherwise the thumbnail made from the last
// capture is drawn again, so a bay that does not change costs no capture.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw/surface.h"
#include "platform/window/window.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;

constexpr draw::Colour kNoWindow = draw::rgb(0x59, 0x59, 0x59);

// What a thumbnail was made from: the same window, paint count, source
// rectangle and size make the same thumbnail.
struct Capture {
  plat::Hwnd hwnd = 0;
  std::uint64_t paintCount = 0;
  draw::Rect source{};
  draw::Size size{};
  bool operator==(const Capture&) const = default;
};

class ZelkThumbnailControl final : public zelk::ControlImpl {
 public:
  explicit ZelkThumbnailControl(zelk::ControlsLibrary*) {}

  void Initialize(int, int) override {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const std::optional<draw::Rect> source = SourceRect(size);
    gui::Window* shown = nullptr;
    if (source && windowIndex_ >= 0 && std::size_t(windowIndex_) < handles_.size())
      shown = gui::Window::fromHandle(plat::Hwnd(std::uint32_t(handles_[std::size_t(windowIndex_)])));
    const int sw = source ? source->right - source->left : 0;
    const int sh = source ? source->bottom - source->top : 0;
    const double aspect = sh > 0 ? double(sw) / double(sh) : 0.0;
    const double height = aspect > 0.0 ? double(size.cx) / aspect : 0.0;
    if (shown == nullptr || sw <= 0 || size.cx <= 0 || !(height >= 1.0) || height > 32767.0) {
      kept_.reset();
      draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
      memory.dc().fillRect({0, 0, size.cx, size.cy}, kNoWindow);
      return;
    }
    const Capture now{shown->hwnd(), shown->paintCount(), *source, {size.cx, int(height)}};
    if (!kept_ || !(made_ == now)) {
      kept_.emplace(Shrink(shown->snapshot(), *source, now.size));
      made_ = now;
    }
    target.blit(*kept_, {0, 0, kept_->width(), kept_->height()}, {0, 0});
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &handles_},
                            {2, &windowIndex_},
                            {3, &rectangle_},
                            {4, &columnNumber_},
                            {5, &columnCount_},
                            {6, &columnWidth_}});
  }

 private:
  // The part of the window shown: the stored rectangle, moved right by the
  // column's offset when a column number and count are given; none when the
  // rectangle does not have its four values.
  std::optional<draw::Rect> SourceRect(const draw::Size& size) const {
    if (rectangle_.size() < 4) return std::nullopt;
    std::int64_t left = rectangle_[0], right = rectangle_[2];
    if (columnNumber_ > 0 && columnCount_ > 0) {
      const std::int64_t width = columnWidth_ > 0 ? columnWidth_ : size.cx / columnCount_;
      const std::int64_t offset = ((std::int64_t(columnNumber_) - 1) % columnCount_) * width;
      left += offset;
      right += offset;
    }
    const std::int64_t top = rectangle_[1], bottom = rectangle_[3];
    constexpr std::int64_t kLimit = 32767;
    if (left < -kLimit || right > kLimit || top < -kLimit || bottom > kLimit) return std::nullopt;
    return draw::Rect{int(left), int(top), int(right), int(bottom)};
  }

  // The source rectangle of the window's picture in the thumbnail's size,
  // each pixel the mean of the source pixels it covers; what lies outside
  // the window's pixels counts as 0x595959.
  static draw::Surface Shrink(const draw::Surface& picture, const draw::Rect& source, const draw::Size& size) {
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    draw::Surface out(size.cx, size.cy);
    const std::uint32_t outside = 0xFF000000u | (std::uint32_t(draw::redOf(kNoWindow)) << 16) |
                                  (std::uint32_t(draw::greenOf(kNoWindow)) << 8) | draw::blueOf(kNoWindow);
    // Each thumbnail column's first and past-last source column, at least one wide.
    std::vector<int> x0(std::size_t(size.cx)), x1(std::size_t(size.cx));
    for (int x = 0; x < size.cx; ++x) {
      x0[std::size_t(x)] = int(std::int64_t(x) * sw / size.cx);
      x1[std::size_t(x)] = std::max(x0[std::size_t(x)] + 1, int(std::int64_t(x + 1) * sw / size.cx));
    }
    std::vector<std::uint64_t> sums(std::size_t(size.cx) * 4);
    for (int y = 0; y < size.cy; ++y) {
      const int y0 = int(std::int64_t(y) * sh / size.cy);
      const int y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * sh / size.cy));
      std::fill(sums.begin(), sums.end(), 0u);
      for (int sy = y0; sy < y1; ++sy) {
        const int py = source.top + sy;
        const bool rowInside = py >= 0 && py < picture.height();
        const std::uint32_t* row = rowInside ? picture.row(py) : nullptr;
        for (int x = 0; x < size.cx; ++x) {
          std::uint64_t* sum = &sums[std::size_t(x) * 4];
          for (int sx = x0[std::size_t(x)]; sx < x1[std::size_t(x)]; ++sx) {
            const int px = source.left + sx;
            const std::uint32_t p = rowInside && px >= 0 && px < picture.width() ? row[px] : outside;
            sum[0] += p >> 24;
            sum[1] += (p >> 16) & 0xFF;
            sum[2] += (p >> 8) & 0xFF;
            sum[3] += p & 0xFF;
          }
        }
      }
      std::uint32_t* line = out.row(y);
      for (int x = 0; x < size.cx; ++x) {
        const std::uint64_t n = std::uint64_t(x1[std::size_t(x)] - x0[std::size_t(x)]) * std::uint64_t(y1 - y0);
        const std::uint64_t* sum = &sums[std::size_t(x) * 4];
        const std::uint64_t half = n / 2;
        line[x] = std::uint32_t((sum[0] + half) / n) << 24 | std::uint32_t((sum[1] + half) / n) << 16 |
                  std::uint32_t((sum[2] + half) / n) << 8 | std::uint32_t((sum[3] + half) / n);
      }
    }
    out.markDirty();
    return out;
  }

  std::vector<std::int32_t> handles_;
  std::int32_t windowIndex_ = 0;
  std::vector<std::int32_t> rectangle_;
  std::int32_t columnNumber_ = 0, columnCount_ = 0, columnWidth_ = 0;
  std::optional<draw::Surface> kept_;
  Capture made_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkThumbnailControl)
