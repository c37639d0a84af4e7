#include "platform/assets/PngPixels.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The usual picture (8 bits a channel or fewer, not interlaced, in sRGB) is read with libpng's
// own interface rather than its simplified one, which cannot be told to skip zlib's sum of the
// inflated pixels (Adler-32): a fifth of a picture's decode in the browser, and redundant, as
// every chunk's CRC is checked as well, so a damaged file is refused either way. Other pictures
// keep the simplified reading, which also converts their gamma to sRGB.

struct PngFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// libpng's errors come out of its calls as exceptions, not as a longjmp over our frames.
[[noreturn]] void fail(png_structp, png_const_charp message) {
    throw PngFailure(message);
}
void ignoreWarning(png_structp, png_const_charp) {}

class RowReader {
public:
    explicit RowReader(const std::filesystem::path& file)
        : file_(std::fopen(file.string().c_str(), "rb"), &std::fclose) {
        if (!file_) {
            throw PngFailure("cannot open the file");
        }
        structs_.png =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &fail, &ignoreWarning);
        structs_.info = structs_.png ? png_create_info_struct(structs_.png) : nullptr;
        if (structs_.info == nullptr) {
            throw PngFailure("out of memory");
        }
        png_init_io(structs_.png, file_.get());
#ifdef PNG_IGNORE_ADLER32
        png_set_option(structs_.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_read_info(structs_.png, structs_.info);
        width_ = static_cast<int>(png_get_image_width(structs_.png, structs_.info));
        height_ = static_cast<int>(png_get_image_height(structs_.png, structs_.info));
    }
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    int width() const {
        return width_;
    }
    int height() const {
        return height_;
    }

    // Whether this reading gives the pixels the simplified one would.
    bool plain() const {
        const bool srgb = png_get_valid(structs_.png, structs_.info, PNG_INFO_sRGB) != 0 ||
                          png_get_valid(structs_.png, structs_.info, PNG_INFO_gAMA) == 0;
        return png_get_bit_depth(structs_.png, structs_.info) <= 8 &&
               png_get_interlace_type(structs_.png, structs_.info) == PNG_INTERLACE_NONE && srgb;
    }

    // From now on each row reads as R, G, B, A bytes (B, G, R, A with `bgra`).
    void askForFourBytes(bool bgra) {
        const int type = png_get_color_type(structs_.png, structs_.info);
        if (type == PNG_COLOR_TYPE_PALETTE) {
            png_set_palette_to_rgb(structs_.png);
        }
        if ((type & PNG_COLOR_MASK_COLOR) == 0) {
            png_set_expand_gray_1_2_4_to_8(structs_.png);
            png_set_gray_to_rgb(structs_.png);
        }
        if (png_get_valid(structs_.png, structs_.info, PNG_INFO_tRNS) != 0) {
            png_set_tRNS_to_alpha(structs_.png);
        } else if ((type & PNG_COLOR_MASK_ALPHA) == 0) {
            png_set_filler(structs_.png, 0xff, PNG_FILLER_AFTER);
        }
        if (bgra) {
            png_set_bgr(structs_.png);
        }
        png_read_update_info(structs_.png, structs_.info);
        if (png_get_rowbytes(structs_.png, structs_.info) != static_cast<png_size_t>(width_) * 4) {
            throw PngFailure("its rows do not read as four bytes a pixel");
        }
    }

    void readRow(std::uint8_t* row) {
        png_read_row(structs_.png, row, nullptr);
    }
    void finish() {
        png_read_end(structs_.png, nullptr);
    }

private:
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file_;
    // Freed however the reading ends, a throw from the constructor included.
    struct Structs {
        png_structp png = nullptr;
        png_infop info = nullptr;
        Structs() = default;
        Structs(const Structs&) = delete;
        Structs& operator=(const Structs&) = delete;
        ~Structs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    } structs_;
    int width_ = 0;
    int height_ = 0;
};

std::string sizeChanged(long long width, long long height, int expectedWidth, int expectedHeight) {
    return "it is " + std::to_string(width) + " x " + std::to_string(height) + " now, not " +
           std::to_string(expectedWidth) + " x " + std::to_string(expectedHeight);
}

// The simplified reading of a `width` x `height` picture into rows `pitch` bytes apart, in
// `format` (four bytes a pixel); gives why not, or "".
std::string decodeSimplyInto(const std::filesystem::path& file, png_uint_32 format, int width,
                             int height, std::uint8_t* rows, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state on every way out, whether or not the read began.
    const std::unique_ptr<png_image, decltype(&png_image_free)> reading(&image, png_image_free);
    if (png_image_begin_read_from_file(&image, file.string().c_str()) == 0) {
        return image.message;
    }
    if (static_cast<long long>(image.width) != width ||
        static_cast<long long>(image.height) != height) {
        return sizeChanged(image.width, image.height, width, height);
    }
    image.format = format;
    // The stride counts components, which are bytes at 8 bits a channel.
    if (png_image_finish_read(&image, nullptr, rows, static_cast<png_int_32>(pitch), nullptr) ==
        0) {
        return image.message;
    }
    return {};
}

// The picture `reader` has begun into rows `pitch` bytes apart, in RGBA or BGRA; gives why not,
// or "". The size was checked against the rows by the caller.
std::string decodeRows(RowReader& reader, const std::filesystem::path& file, bool bgra,
                       std::uint8_t* rows, int pitch) {
    if (!reader.plain()) {
        return decodeSimplyInto(file, bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA, reader.width(),
                                reader.height(), rows, pitch);
    }
    reader.askForFourBytes(bgra);
    for (int y = 0; y < reader.height(); ++y) {
        reader.readRow(rows + static_cast<std::ptrdiff_t>(y) * pitch);
    }
    reader.finish();
    return {};
}

} // namespace

PngPixels decodePng(const std::filesystem::path& file) {
    PngPixels out;
    try {
        RowReader reader(file);
        const int pitch = reader.width() * 4;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pitch) *
                                       static_cast<std::size_t>(reader.height()));
        out.error = decodeRows(reader, file, false, rgba.data(), pitch);
        if (out.error.empty()) {
            out.width = reader.width();
            out.height = reader.height();
            out.rgba = std::move(rgba);
        }
    } catch (const PngFailure& e) {
        out = {};
        out.error = e.what();
    } catch (const std::exception&) { // a header larger than memory
        out = {};
        out.error = "too large to decode";
    }
    return out;
}

std::string decodePngInto(const std::filesystem::path& file, int width, int height,
                          std::uint8_t* rows, int pitch) {
    try {
        RowReader reader(file);
        // The file can have changed since its header was read: never write past the memory given.
        if (reader.width() != width || reader.height() != height || pitch < width * 4) {
            return sizeChanged(reader.width(), reader.height(), width, height);
        }
        return decodeRows(reader, file, true, rows, pitch);
    } catch (const PngFailure& e) {
        return e.what();
    }
}

} // namespace engine
