#pragma once
// Loads the game's files by resource path ("Sprites/MillionLottery/5", "Prefabs/AmountP") from
// the assets folder, once each. A path is always inside the assets folder: absolute paths and
// ".." are refused. A missing or broken file is logged and gives nothing; the game goes on.

// Only the picture's decode hook is needed here; the sprites, sounds and clips it hands out are
// declared below, so a room that asks for resources does not take in every kind of them.
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class AudioClip;
class DecodePool;
class MappedFile;
struct AnimationClip;
struct Sprite;
struct TtfLibrary;

class Resources {
public:
    // Pictures decode on up to `decodeThreads` threads (none in a build without them).
    explicit Resources(std::filesystem::path root, unsigned decodeThreads = defaultDecodeThreads());
    static unsigned defaultDecodeThreads();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A picture "P" has a 2x twin "P@2x" where the asset generator makes one; at an output
    // scale of HIDPI_FROM or more the twin is loaded (with density 2) when it exists.
    static constexpr float HIDPI_FROM = 1.5f;
    static constexpr const char* HIDPI_SUFFIX = "@2x";
    // Output pixels per screen unit, for pictures loaded from now on (set once the screen is
    // known, before the first scene).
    void setPixelScale(float scale) { pixelScale_ = scale; }
    float pixelScale() const { return pixelScale_; }

    // Shared, read-only by agreement: clone() before painting on it. A PNG's size is read from
    // its header; its pixels are decoded on first use (see Texture). With decoding threads the
    // decode starts as the picture is named; without, at that first use: decoding a closed
    // panel's pictures in full as a scene loads would hold up its first frame.
    std::shared_ptr<Texture> texture(std::string_view path);
    // Forgets pictures nothing holds any more, so a scene change frees what the last scene
    // alone drew (the renderer's copies go with them). They load again when named again.
    void releaseUnusedPictures();
    // At a scene change the new scene's pictures are named while the old scene's are still
    // held: while decodes are held, pictures named wait to decode until startHeldDecodes(), so
    // they decode once the old ones have gone rather than beside them. A held picture dropped
    // before then is never decoded; one used before then decodes at its use.
    void holdDecodes();
    void startHeldDecodes();
    // Asked as each picture's decode starts. Taking it (true) means memory of its own (a
    // texture) receives the pixels through the DecodeInto, called at once, so the picture is
    // never held twice, as a CPU copy beside its texture; a CPU copy wanted later (to paint
    // on) decodes again. A failed decode's reason reads "Missing or unreadable picture ...".
    using Placement = std::function<bool(const std::shared_ptr<Texture>&, const DecodeInto&)>;
    void setPlacement(Placement placement) { placement_ = std::move(placement); }
    std::optional<Sprite> sprite(std::string_view path);
    std::shared_ptr<const AudioClip> audio(std::string_view path);
    std::shared_ptr<const AnimationClip> animation(std::string_view path);
    // The font at a size; an empty path is the first font the game loaded (or the bundled one).
    // Each font file is one face for all its sizes (opening a face per size cost a start-up
    // a few milliseconds of table reading and hinting programs, for the same glyphs), so the
    // font is at `size` only until the next call asks it for another: use it at once.
    TTF_Font* font(std::string_view path, int size);
    // The fonts that draw what the game's own lack (emoji, CJK names), in the order they are
    // tried, each at `size` (until the next call): those in the assets' "Fonts/Fallback"
    // folder, then the system's (FallbackFonts.h). Opened at the first need; none is an empty
    // list, and text then shows a replacement mark for such characters.
    const std::vector<TTF_Font*>& fallbackFonts(int size);
    // Parsed JSON of "path.json"; throws LoadError for a missing or malformed file.
    nlohmann::json json(std::string_view path);
    // The file a resource path names with the extension, or none when it is not a safe path.
    std::optional<std::filesystem::path> resolve(std::string_view path,
                                                 std::string_view extension) const;

private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const;
    };
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> sounds_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> animations_;
    // Each font file mapped once for all its sizes; before fonts_, so it outlives them.
    std::map<std::filesystem::path, std::unique_ptr<MappedFile>> fontFiles_;
    struct Face {
        std::unique_ptr<TTF_Font, FontDeleter> font;
        int size = 0; // what it is set to now; 0 when a change failed
    };
    std::map<std::string, Face, std::less<>> fonts_;
    std::string firstFont_;
    TTF_Font* openFontFile(const std::filesystem::path& file, int size);
    std::vector<Face> fallbacks_;
    std::vector<TTF_Font*> fallbackList_;
    bool fallbacksOpened_ = false;
    // Scene and template files as last read and parsed, by file.
    struct ParsedFile {
        std::string text;
        nlohmann::json json;
    };
    static constexpr std::size_t KEEP_PARSED = 16;
    std::map<std::string, ParsedFile, std::less<>> parsed_;
    struct Decode;
    void startDecode(Decode& decode);
    std::vector<std::weak_ptr<Decode>> held_;
    Placement placement_;
    bool decodesHeld_ = false;
    float pixelScale_ = 1.0f;
    const TtfLibrary* ttf(); // null when text cannot be drawn (logged once)
    const TtfLibrary* ttf_ = nullptr;
    bool ttfChecked_ = false;
    // Last, so it goes first: pending decodes finish while everything they name still exists.
    std::unique_ptr<DecodePool> decoder_;
};

// Reads a clip from its JSON form; throws LoadError naming `file`.
AnimationClip parseAnimationClip(const nlohmann::json& json, const std::string& file);

} // namespace engine
