#include "platform/assets/Resources.h"

#include "platform/anim/AnimationClip.h"
#include "platform/assets/DecodePool.h"
#include "platform/assets/FallbackFonts.h"
#include "platform/assets/MappedFile.h"
#include "platform/assets/PngPixels.h"
#include "platform/assets/PngSlices.h"
#include "platform/assets/TtfLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/device/SdlHandles.h"
#include "platform/render/Sprite.h"
#include "platform/render/SurfacePixels.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <thread>

namespace engine {
namespace {

constexpr std::string_view BUNDLED_FONT = "Fonts/DejaVuSans";

AnimatedProperty propertyNamed(const std::string& name, const std::string& file) {
    if (name == "position") {
        return AnimatedProperty::Position;
    }
    if (name == "scale") {
        return AnimatedProperty::Scale;
    }
    if (name == "rotation") {
        return AnimatedProperty::Rotation;
    }
    if (name == "color") {
        return AnimatedProperty::Color;
    }
    if (name == "alpha") {
        return AnimatedProperty::Alpha;
    }
    throw LoadError(file, "", "unknown animated property '" + name + "'");
}

// Length of a WAV file in seconds, read without the mixer so it is known with audio closed.
std::optional<double> wavLength(const std::filesystem::path& file) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length) == nullptr) {
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (frameBytes <= 0 || wavFormat.freq <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(length) / frameBytes / wavFormat.freq;
}

struct PngHeader {
    int width = 0;
    int height = 0;
    std::optional<std::string> slices; // the "Slices" chunk's text, when it has one
};

// Width and height from a PNG's header (and the slices chunk right after it), without decoding
// it; none when it is not a PNG.
std::optional<PngHeader> pngHeader(const std::filesystem::path& file) {
    // stdio, not a stream: a scene names dozens of pictures, and a stream costs far more to
    // make than these few bytes to read.
    unsigned char h[128] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    const std::size_t got = std::fread(h, 1, sizeof h, in);
    std::fclose(in);
    if (got < 24) {
        return std::nullopt;
    }
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(SIGNATURE, SIGNATURE + 8, h) ||
        std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    const std::uint32_t w = png_get_uint_32(h + 16);
    const std::uint32_t hgt = png_get_uint_32(h + 20);
    // PNG allows 2^31 - 1; a picture this game can hold is far smaller.
    constexpr std::uint32_t LIMIT = 16384;
    if (w == 0 || hgt == 0 || w > LIMIT || hgt > LIMIT) {
        return std::nullopt;
    }
    return PngHeader{static_cast<int>(w), static_cast<int>(hgt), slicesText(h, got)};
}

// Takes the slices a picture's file gives; geometry that does not fit is logged and the file
// is drawn whole, as it is stored.
void takeSlices(Texture& texture, const std::string& text, const std::string& name) {
    const auto slices = parseSlices(text);
    const std::string fault =
        !slices ? "unreadable geometry '" + text + "'" : texture.slicesFault(*slices);
    if (!fault.empty()) {
        Log::error("Bad slices in picture '" + name + "' (" + fault + "): drawn whole");
        return;
    }
    texture.setSlices(*slices);
}

// A PNG's pixels, or why there are none. Runs on decoding threads, so it logs nothing itself.
struct Decoded {
    std::vector<std::uint8_t> pixels;
    std::string error;
};

Decoded decodePicture(const std::filesystem::path& file, const std::string& name) {
    PngPixels png = decodePng(file);
    if (png.rgba.empty()) {
        return {{}, "Missing or unreadable picture '" + name + "': " + png.error};
    }
    return {std::move(png.rgba), {}};
}

} // namespace

// With threads, decoding starts on the pool as the picture is named (a scene loading, a cell
// being made), so it is done, or nearly, by the frame that draws it, and a scene's pictures
// decode side by side; without, each decodes at its first use, into a CPU copy.
// The first use takes that result; a picture dropped later decodes again in place.
// A decode placed into someone's memory leaves no result here: a CPU copy decodes in place.
struct Resources::Decode {
    Decode(std::filesystem::path f, std::string n) : file(std::move(f)), name(std::move(n)) {}
    std::vector<std::uint8_t> take() {
        started = true; // a use before the start decodes here, and once
        Decoded d = result.valid() ? result.get() : decodePicture(file, name);
        if (!d.error.empty()) {
            Log::error(d.error);
        }
        return std::move(d.pixels);
    }
    const std::filesystem::path file;
    const std::string name;
    std::weak_ptr<Texture> texture; // what it decodes for, once made
    bool started = false;
    std::future<Decoded> result;
};

void Resources::startDecode(Decode& decode) {
    if (decode.started || !decoder_->threaded()) {
        return;
    }
    decode.started = true;
    if (const auto texture = decode.texture.lock(); texture && placement_) {
        const DecodeInto into = [&](std::uint8_t* rows, int pitch, std::function<void()> then) {
            return decoder_->run([file = decode.file, name = decode.name, w = texture->width(),
                                  h = texture->height(), rows, pitch,
                                  then = std::move(then)]() -> std::string {
                const std::string why = decodePngInto(file, w, h, rows, pitch);
                if (!why.empty()) {
                    return "Missing or unreadable picture '" + name + "': " + why;
                }
                if (then) {
                    then();
                }
                return why;
            });
        };
        if (placement_(texture, into)) {
            return;
        }
    }
    decode.result = decoder_->run(
        [file = decode.file, name = decode.name] { return decodePicture(file, name); });
}

void Resources::FontDeleter::operator()(TTF_Font* f) const {
    ttfLibrary().closeFont(f);
}

unsigned Resources::defaultDecodeThreads() {
    return HAS_THREADS ? std::min(4u, std::max(1u, std::thread::hardware_concurrency())) : 0u;
}

Resources::Resources(std::filesystem::path root, unsigned decodeThreads)
    : root_(std::move(root)), decoder_(std::make_unique<DecodePool>(decodeThreads)) {}

const TtfLibrary* Resources::ttf() {
    // At the first font, not before: the library is still loading while the scene is built.
    if (!ttfChecked_) {
        ttfChecked_ = true;
        const TtfLibrary& library = ttfLibrary();
        if (!library.loaded()) {
            Log::error("Text is unavailable: " + library.failure);
        } else if (library.wasInit() == 0 && library.init() != 0) {
            Log::error(std::string("Text is unavailable: ") + TTF_GetError());
        } else {
            ttf_ = &library;
        }
    }
    return ttf_;
}

Resources::~Resources() {
    fonts_.clear();
    // TTF is initialised once for the process; engines in tests come and go.
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view path,
                                                        std::string_view extension) const {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::filesystem::path relative{std::string(path)};
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    std::filesystem::path full = root_ / relative;
    full += std::string(extension);
    return full;
}

std::shared_ptr<Texture> Resources::texture(std::string_view path) {
    if (const auto it = textures_.find(path); it != textures_.end()) {
        return it->second;
    }
    auto file = resolve(path, ".png");
    if (!file) {
        Log::error("Refused resource path '" + std::string(path) + "'");
        return nullptr;
    }
    // On a HiDPI screen the picture made at twice the size, where the game has one; it is laid
    // out at the size of the 1x one. The browser's build ships the pictures of one density
    // (web/shell.js), so a 1x picture that is not there is drawn from its twin at any scale.
    float density = 1.0f;
    if (pixelScale_ >= HIDPI_FROM || !std::filesystem::is_regular_file(*file)) {
        if (auto sharp = resolve(std::string(path) + HIDPI_SUFFIX, ".png");
            sharp && std::filesystem::is_regular_file(*sharp) && pngHeader(*sharp)) {
            file = std::move(sharp);
            density = 2.0f;
        }
    }
    std::shared_ptr<Texture> texture;
    if (const auto header = pngHeader(*file)) {
        auto decode = std::make_shared<Decode>(*file, std::string(path));
        texture = std::make_shared<Texture>(header->width, header->height,
                                            [decode] { return decode->take(); });
        if (header->slices) {
            takeSlices(*texture, *header->slices, std::string(path));
        }
        decode->texture = texture;
        if (decodesHeld_) {
            held_.push_back(decode);
        } else {
            startDecode(*decode);
        }
    } else {
        // Missing, or not a PNG by its header: decoding says what is wrong with it.
        PngPixels png = decodePng(*file);
        if (png.rgba.empty()) {
            Log::error("Missing or unreadable picture '" + std::string(path) + "': " + png.error);
            return nullptr;
        }
        texture = std::make_shared<Texture>(png.width, png.height, std::move(png.rgba));
    }
    texture->name = std::string(path);
    texture->density = density;
    textures_.emplace(std::string(path), texture);
    return texture;
}

void Resources::releaseUnusedPictures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void Resources::holdDecodes() {
    decodesHeld_ = true;
}

void Resources::startHeldDecodes() {
    decodesHeld_ = false;
    for (const auto& waiting : held_) {
        if (const auto decode = waiting.lock()) {
            startDecode(*decode);
        }
    }
    held_.clear();
}

std::optional<Sprite> Resources::sprite(std::string_view path) {
    auto t = texture(path);
    if (!t) {
        return std::nullopt;
    }
    return Sprite{t, std::string(path), 100.0f};
}

std::shared_ptr<const AudioClip> Resources::audio(std::string_view path) {
    if (const auto it = sounds_.find(path); it != sounds_.end()) {
        return it->second;
    }
    const auto file = resolve(path, ".wav");
    if (!file) {
        Log::error("Refused resource path '" + std::string(path) + "'");
        return nullptr;
    }
    const auto length = wavLength(*file);
    if (!length) {
        Log::error("Missing or unreadable sound '" + std::string(path) + "': " + SDL_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<const AudioClip>(std::string(path), *length, *file);
    sounds_.emplace(std::string(path), clip);
    return clip;
}

std::shared_ptr<const AnimationClip> Resources::animation(std::string_view path) {
    if (const auto it = animations_.find(path); it != animations_.end()) {
        return it->second;
    }
    try {
        auto clip =
            std::make_shared<AnimationClip>(parseAnimationClip(json(path), std::string(path)));
        animations_.emplace(std::string(path), clip);
        return clip;
    } catch (const std::exception& e) {
        Log::error(e.what());
        return nullptr;
    }
}

TTF_Font* Resources::font(std::string_view path, int size) {
    const TtfLibrary* ttf = this->ttf();
    if (ttf == nullptr || size <= 0) {
        return nullptr;
    }
    std::string chosen(path.empty() ? std::string_view(firstFont_) : path);
    if (chosen.empty()) {
        chosen = BUNDLED_FONT;
    }
    if (const auto it = fonts_.find(chosen); it != fonts_.end()) {
        Face& face = it->second;
        if (face.size != size) {
            // SDL_ttf empties the font's glyph cache on every change, even to the same size.
            if (ttf->setFontSize(face.font.get(), size) != 0) {
                Log::error("Font '" + chosen + "' cannot take size " + std::to_string(size) + ": " +
                           TTF_GetError());
                face.size = 0;
                return nullptr;
            }
            face.size = size;
        }
        return face.font.get();
    }
    const auto file = resolve(chosen, ".ttf");
    TTF_Font* f = file ? openFontFile(*file, size) : nullptr;
    if (f == nullptr) {
        Log::error("Missing or unreadable font '" + chosen + "': " + TTF_GetError());
        if (chosen != BUNDLED_FONT) {
            return font(BUNDLED_FONT, size);
        }
        return nullptr;
    }
    if (firstFont_.empty()) {
        firstFont_ = chosen;
    }
    fonts_.emplace(chosen, Face{std::unique_ptr<TTF_Font, FontDeleter>(f), size});
    return f;
}

TTF_Font* Resources::openFontFile(const std::filesystem::path& file, int size) {
    const TtfLibrary* ttf = this->ttf();
    if (ttf == nullptr) {
        return nullptr;
    }
    auto& mapped = fontFiles_[file];
    if (!mapped) {
        mapped = std::make_unique<MappedFile>(file);
    }
    // From memory: FreeType reads a file stream in many small seeks and reads, a system call
    // each. A file that cannot be mapped is opened as a file.
    SDL_RWops* in = mapped->data() != nullptr
                        ? SDL_RWFromConstMem(mapped->data(), static_cast<int>(mapped->size()))
                        : SDL_RWFromFile(file.string().c_str(), "rb");
    TTF_Font* f = in != nullptr ? ttf->openFontRw(in, 1, size) : nullptr;
    if (f != nullptr) {
        // Outlines drawn as they are, not fitted to the pixel grid by the font's hinting
        // programs: at the sizes the game draws (16 px and up) the two look alike, and the
        // programs ran for every glyph and every change of size, half the work of the first
        // frame's labels.
        ttf->setFontHinting(f, TTF_HINTING_NONE);
    }
    return f;
}

const std::vector<TTF_Font*>& Resources::fallbackFonts(int size) {
    const TtfLibrary* ttf = this->ttf();
    if (ttf == nullptr || size <= 0) {
        static const std::vector<TTF_Font*> none;
        return none;
    }
    if (!fallbacksOpened_) {
        fallbacksOpened_ = true;
        for (const std::filesystem::path& file : fallbackFontFiles(root_)) {
            if (TTF_Font* f = openFontFile(file, size)) {
                Log::info("Fallback font " + file.string());
                fallbacks_.push_back(Face{std::unique_ptr<TTF_Font, FontDeleter>(f), size});
                fallbackList_.push_back(f);
            } else {
                Log::warning("Unreadable fallback font '" + file.string() + "': " + TTF_GetError());
            }
        }
        if (fallbackList_.empty()) {
            Log::warning("No fallback font: emoji and CJK characters show a replacement mark");
        }
    }
    for (Face& face : fallbacks_) {
        if (face.size != size && ttf->setFontSize(face.font.get(), size) == 0) {
            face.size = size;
        }
    }
    return fallbackList_;
}

nlohmann::json Resources::json(std::string_view path) {
    const auto file = resolve(path, ".json");
    if (!file) {
        throw LoadError(std::string(path), "", "not a resource path inside the assets folder");
    }
    // Read whole, then parsed: the parser reads a stream a character at a time through its
    // buffer, several times slower than from memory, and the home scene is 30 KB.
    std::string text;
    std::FILE* in = std::fopen(file->c_str(), "rb");
    bool read = in != nullptr;
    for (char block[16384]; read;) {
        const std::size_t got = std::fread(block, 1, sizeof block, in);
        text.append(block, got);
        if (got < sizeof block) {
            read = std::ferror(in) == 0;
            break;
        }
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    if (!read) {
        throw LoadError(file->string(), "", "file is missing or unreadable");
    }
    // A scene change reads its scene file and templates several times in one frame (checked
    // before a purchase, checked again, built): a file whose text is unchanged is parsed once.
    const std::string key = file->string();
    if (const auto it = parsed_.find(key); it != parsed_.end() && it->second.text == text) {
        return it->second.json;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(text);
        if (parsed_.size() >= KEEP_PARSED) {
            parsed_.clear();
        }
        parsed_[key] = ParsedFile{std::move(text), parsed};
        return parsed;
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(file->string(), "", std::string("malformed JSON: ") + e.what());
    }
}

AnimationClip parseAnimationClip(const nlohmann::json& json, const std::string& file) {
    try {
        AnimationClip clip;
        clip.name = json.value("name", std::string{});
        clip.length = json.at("length").get<float>();
        clip.loop = json.value("loop", false);
        for (const auto& c : json.at("curves")) {
            AnimationCurve curve;
            curve.path = c.value("path", std::string{});
            curve.property = propertyNamed(c.at("property").get<std::string>(), file);
            for (const auto& k : c.at("keys")) {
                AnimationKey key;
                key.time = k.at("t").get<float>();
                key.value = k.at("v").get<std::vector<float>>();
                curve.keys.push_back(std::move(key));
            }
            clip.curves.push_back(std::move(curve));
        }
        return clip;
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(file, "", std::string("bad animation clip: ") + e.what());
    }
}

} // namespace engine
