#pragma once

// A picture in memory: 32-bit pixels with pre-multiplied alpha (the layout of
// a 32-bit device-independent bitmap), the target of every drawing context
// and the store behind every window. Owned by one thread at a time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/api.h"
#include "platform/draw/types.h"

using cairo_surface_t = struct _cairo_surface;

namespace plat::draw {

class ZELK_EXPORT Surface {
public:
    // A picture of the size, every pixel transparent black. A size below 1 is
    // taken as 1 so that a window of no area still has a picture to draw into.
    // Throws std::bad_alloc when the pixels cannot be allocated (no memory, or
    // a side beyond what the drawing library takes, 32767).
    Surface(int width, int height);
    ~Surface();
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Surface clone() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // The colour at the pixel with its alpha taken out (0 for a transparent
    // pixel or a point outside the picture), and the pixel's alpha.
    Colour pixel(int x, int y) const;
    std::uint8_t alpha(int x, int y) const;

    // Raw pre-multiplied 0xAARRGGBB words, rows stride() bytes apart; call
    // markDirty after writing them.
    int stride() const;
    std::uint32_t* row(int y);
    const std::uint32_t* row(int y) const;
    void markDirty();

    void fill(Colour colour, std::uint8_t alpha = 255);

    // Whether any pixel is not fully opaque.
    bool hasTransparency() const;

    // Writes the picture as a PNG file with an alpha channel; false when the
    // file cannot be written.
    bool writePng(const std::filesystem::path& file) const;

    // PNG (any colour type; alpha is pre-multiplied as c * a / 255, truncated)
    // or uncompressed 24/32-bit BMP. Empty for a missing, damaged or
    // unsupported file, for pictures over 16384 pixels a side or 16 M pixels
    // in all, and when the memory for the picture cannot be had.
    static std::optional<Surface> loadPng(const std::filesystem::path& file);
    static std::optional<Surface> loadBmp(const std::filesystem::path& file);
    static std::optional<Surface> load(const std::filesystem::path& file);
    // A wide path would reach the file system through the locale's
    // conversion, which fails beyond ASCII: pass its UTF-8 bytes instead.
    bool writePng(const std::wstring& file) const = delete;
    static std::optional<Surface> loadPng(const std::wstring& file) = delete;
    static std::optional<Surface> loadBmp(const std::wstring& file) = delete;
    static std::optional<Surface> load(const std::wstring& file) = delete;

    cairo_surface_t* native() const { return surface_; }

private:
    static std::optional<Surface> decodePng(const std::filesystem::path& file);
    static std::optional<Surface> decodeBmp(const std::filesystem::path& file);

    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace plat::draw
