#pragma once

// TextCache: strings rendered with SDL2_ttf into cached textures, and the text anchors.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Renders strings with SDL2_ttf into white RGBA textures (tinted when drawn) and caches them per string and
// pixel size. Needs no GL: measuring and rasterising are CPU work. '\n' breaks lines.
class TextCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextCache(std::string fontPath = kDefaultFont, size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (with one log line) when SDL2_ttf or the font could not be opened; text then measures as 0.
    bool IsOk() const { return ok_; }

    struct Entry {
        std::shared_ptr<Texture> texture;  // null for empty strings
        glm::ivec2 size{0};                // pixels
        uint64_t lastUsed = 0;
    };
    // The cached rendering of text at a pixel size (1..512); rasterised on first request.
    const Entry& Get(std::string_view text, int pixelSize);
    glm::ivec2 Measure(std::string_view text, int pixelSize) { return Get(text, pixelSize).size; }
    // Marks the start of a frame; entries unused for a while are dropped once the cache is over capacity.
    void NextFrame() { ++frame_; }
    size_t size() const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

    TTF_Font* Font(int pixelSize);
    void Evict();

    std::string fontPath_;
    size_t capacity_;
    bool ok_ = false;
    bool ttfInit_ = false;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<int, Map> entries_;
    Entry empty_;
    uint64_t frame_ = 1;
};

}  // namespace engine
