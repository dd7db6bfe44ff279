/*
 * Owns a Cairo image surface of 32-bit premultiplied ARGB pixels, gives direct access to its rows,
 * and loads it from PNG and BMP files. load picks a decoder by the first two bytes; loadPng and
 * loadBmp wrap the decoders so that a failed allocation ends as a bad file does, in nullopt. Code
 * that writes through row must call markDirty afterwards, so that Cairo drops anything it has
 * cached of the old pixels.
 */
#include "platform/draw/surface.h"

#include <cairo.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace plat::draw {

namespace {

// Pictures come from configuration folders and USB sticks. The screens are
// at most a few thousand pixels a side and the largest pictures are strips of
// button or meter images, long but narrow: a picture beyond these bounds is a
// damaged or hostile file, and decoding it would take gigabytes. 16 M pixels
// are 64 MB once decoded.
constexpr int maxSide = 16384;
constexpr std::uint64_t maxPixels = std::uint64_t{4096} * 4096;

// The sides are tested before the product, so the multiplication cannot overflow. 16384 by 1024
// just passes; 16384 by 1025 has too many pixels.
bool saneSize(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // The division truncates: 200 at alpha 128 gives 100. No result exceeds the alpha, as
    // premultiplied pixels require.
    auto mul = [a](std::uint8_t c) { return std::uint32_t(c) * a / 255; };
    return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// The lowest byte comes first, so 28 00 reads as 0x28. Bounds are not checked here: the caller
// must know that the bytes exist.
std::uint32_t readLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[at + std::size_t(i)];
    return v;
}

}  // namespace

// Sizes below 1 are raised to 1, so the surface can be larger than what was asked for.
Surface::Surface(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {
    // Cairo hands out an error surface without pixels when it cannot
    // allocate; drawing into that would write through a null pointer.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_data(surface_) == nullptr) {
        // The destructor does not run when a constructor throws, so the error surface is released
        // here.
        cairo_surface_destroy(surface_);
        throw std::bad_alloc();
    }
}

Surface::~Surface() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source keeps its size but is left with a null surface, which the destructor skips. Its
// pixels must not be used until it is assigned anew.
Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    // Without this test, moving a surface onto itself would destroy it and keep the dead pointer.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

Surface Surface::clone() const {
    Surface copy(width_, height_);
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y) std::memcpy(copy.row(y), row(y), std::size_t(width_) * 4);
    copy.markDirty();
    return copy;
}

int Surface::stride() const { return cairo_image_surface_get_stride(surface_); }

// The flush makes Cairo finish pending drawing, so the pointer shows current pixels. The stride is
// in bytes, so it is applied before the cast. y is not checked and must lie within the height.
std::uint32_t* Surface::row(int y) {
    cairo_surface_flush(surface_);
    auto* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_));
}

const std::uint32_t* Surface::row(int y) const {
    cairo_surface_flush(surface_);
    const auto* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_));
}

void Surface::markDirty() { cairo_surface_mark_dirty(surface_); }

Colour Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t p = row(y)[x];
    std::uint32_t a = p >> 24;
    // A fully transparent pixel has no colour left to recover, and dividing by its alpha would
    // fail.
    if (a == 0) return 0;
    // Undoes the premultiplying, rounded to nearest. It is not exact: 200 stored at alpha 128 is
    // 100, which comes back as 199.
    auto un = [a](std::uint32_t c) { return std::uint8_t((c * 255 + a / 2) / a); };
    return rgb(un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF));
}

std::uint8_t Surface::alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return std::uint8_t(row(y)[x] >> 24);
}

void Surface::fill(Colour colour, std::uint8_t a) {
    // Every pixel is replaced, alpha included; nothing is blended with what was there.
    std::uint32_t word = premultiplied(redOf(colour), greenOf(colour), blueOf(colour), a);
    for (int y = 0; y < height_; ++y) std::fill_n(row(y), width_, word);
    markDirty();
}

bool Surface::hasTransparency() const {
    for (int y = 0; y < height_; ++y) {
        const auto* r = row(y);
        for (int x = 0; x < width_; ++x)
            if ((r[x] >> 24) != 0xFF) return true;
    }
    return false;
}

bool Surface::writePng(const std::filesystem::path& file) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<Surface> Surface::loadPng(const std::filesystem::path& file) {
    try {
        return decodePng(file);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Surface> Surface::loadBmp(const std::filesystem::path& file) {
    try {
        return decodeBmp(file);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Surface> Surface::decodePng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    // Only the header has been read so far, so an oversized picture is refused before memory is
    // taken for its pixels.
    if (!saneSize(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Surface s(int(image.width), int(image.height));
    for (int y = 0; y < s.height_; ++y) {
        auto* out = s.row(y);
        const auto* in = pixels.data() + std::size_t(y) * image.width * 4;
        for (int x = 0; x < s.width_; ++x, in += 4) out[x] = premultiplied(in[0], in[1], in[2], in[3]);
    }
    s.markDirty();
    return s;
}

std::optional<Surface> Surface::decodeBmp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 14-byte file header and the smallest accepted info header, 40 bytes, make 54, so the
    // fixed fields below can be read.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t dataOffset = readLe(bytes, 10, 4);
    const std::uint32_t headerSize = readLe(bytes, 14, 4);
    const auto width = std::int32_t(readLe(bytes, 18, 4));
    const auto rawHeight = std::int32_t(readLe(bytes, 22, 4));
    const std::uint32_t bits = readLe(bytes, 28, 2);
    const std::uint32_t compression = readLe(bytes, 30, 4);
    if (headerSize < 40 || headerSize > bytes.size() - 14) return std::nullopt;
    // A negative height means rows stored from the top down. INT32_MIN is refused because its
    // negation does not fit.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    if (!saneSize(std::uint64_t(width), std::uint64_t(height)) || (bits != 8 && bits != 24 && bits != 32)) {
        return std::nullopt;
    }
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    // A V4/V5 header names an alpha mask; a plain 32-bit picture's fourth byte
    // is padding and the picture is opaque.
    const bool hasAlpha = bits == 32 && headerSize >= 108 && readLe(bytes, 14 + 52, 4) == 0xFF000000u;
    // An 8-bit picture indexes the palette after the header; an index beyond
    // the palette gives black.
    const std::size_t paletteAt = 14 + std::size_t(headerSize);
    std::uint32_t colours = bits == 8 ? readLe(bytes, 46, 4) : 0;
    // A count of zero stands for the full palette.
    if (bits == 8 && colours == 0) colours = 256;
    // At 24 and 32 bits colours is 0, so only the end of the header is checked here.
    if (colours > 256 || paletteAt + std::size_t(colours) * 4 > bytes.size()) return std::nullopt;
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored as
    // 16.
    const std::size_t stride = (std::size_t(width) * bits / 8 + 3) & ~std::size_t(3);
    // The first test keeps the subtraction from wrapping. Together they ensure that the rows read
    // below lie inside the file.
    if (dataOffset > bytes.size() || stride * std::size_t(height) > bytes.size() - dataOffset) return std::nullopt;
    auto pixelAt = [&](const std::uint8_t* p) {
        // The file stores blue first, hence the order 2, 1, 0.
        if (bits != 8) return premultiplied(p[2], p[1], p[0], hasAlpha ? p[3] : 255);
        if (*p >= colours) return premultiplied(0, 0, 0, 255);
        const std::uint8_t* entry = bytes.data() + paletteAt + std::size_t(*p) * 4;
        return premultiplied(entry[2], entry[1], entry[0], 255);
    };
    Surface s(width, height);
    const std::size_t step = bits / 8;
    for (int y = 0; y < height; ++y) {
        // In a bottom-up picture the last stored row is the top one: at height 3, y = 0 reads row
        // 2.
        const int sourceRow = topDown ? y : height - 1 - y;
        const auto* p = bytes.data() + dataOffset + stride * std::size_t(sourceRow);
        auto* out = s.row(y);
        for (int x = 0; x < width; ++x, p += step) out[x] = pixelAt(p);
    }
    s.markDirty();
    return s;
}

std::optional<Surface> Surface::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    // A file that cannot be opened, or is shorter than two bytes, ends here.
    if (!in.read(magic, 2)) return std::nullopt;
    if (magic[0] == 'B' && magic[1] == 'M') return loadBmp(file);
    return loadPng(file);
}

}  // namespace plat::draw
