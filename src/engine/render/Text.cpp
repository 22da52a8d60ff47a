/*
 * Turns strings into white textures on demand and keeps them in one map per pixel size. A request
 * stamps its entry with the current frame number; on a miss the font is opened at that size, old
 * entries are evicted if the cache is full, and the new rendering is stored. NextFrame has to be
 * called once per frame, because eviction spares only what carries the current stamp. If the
 * constructor cannot open the font, each request gets the shared empty entry.
 */
#include "engine/render/Text.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace engine {

TextCache::TextCache(std::string fontPath, size_t capacity)
    : fontPath_(std::move(fontPath)), capacity_(capacity) {
    if (TTF_Init() != 0) {
        Log::Error("[Text] SDL2_ttf init failed: {}", TTF_GetError());
        return;
    }
    ttfInit_ = true;
    // Opening one size up front shows whether the font file is usable; the opened font stays in
    // fonts_ for later requests at 16.
    if (!Font(16)) {
        Log::Error("[Text] Cannot open font '{}': {}", fontPath_, TTF_GetError());
        return;
    }
    ok_ = true;
}

TextCache::~TextCache() {
    entries_.clear();
    // Fonts have to be closed before TTF_Quit. Sizes that failed to open are stored as null and
    // skipped.
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfInit_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    // A failed open is stored too, so the file is not tried again on each request for that size.
    fonts_[pixelSize] = f;
    return f;
}

size_t TextCache::size() const {
    size_t n = 0;
    for (const auto& [px, m] : entries_) n += m.size();
    return n;
}

const TextCache::Entry& TextCache::Get(std::string_view text, int pixelSize) {
    if (!ok_ || text.empty()) return empty_;
    pixelSize = std::clamp(pixelSize, 1, 512);
    Map& map = entries_[pixelSize];
    if (auto it = map.find(text); it != map.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return empty_;
    // The count spans all pixel sizes. Evict erases only inside the per-size maps, so the
    // reference held in map stays valid. If all entries were used this frame nothing goes, and the
    // cache grows past its capacity.
    if (size() >= capacity_) Evict();

    std::string s(text);
    SDL_Color white{255, 255, 255, 255};
    // Wrap length 0: break only at newlines.
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, 0);
    // A rendering that fails is still cached, with no texture and size 0, so it is not repeated on
    // each call.
    Entry e;
    e.lastUsed = frame_;
    if (surf) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
        SDL_FreeSurface(surf);
        if (rgba) {
            std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
            // Copied row by row because a surface's pitch may exceed width * 4, while Texture
            // expects tightly packed rows.
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(&px[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                            static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                            static_cast<size_t>(rgba->w) * 4);
            e.size = {rgba->w, rgba->h};
            e.texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px), s);
            SDL_FreeSurface(rgba);
        }
    }
    return map.emplace(std::move(s), std::move(e)).first->second;
}

void TextCache::Evict() {
    // Drop the least recently used half, never anything used this frame.
    std::vector<uint64_t> stamps;
    for (auto& [px, m] : entries_)
        for (auto& [k, e] : m) stamps.push_back(e.lastUsed);
    if (stamps.empty()) return;
    std::nth_element(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(stamps.size() / 2),
                     stamps.end());
    // With stamps 1, 5, 3, 9 in frame 10 the middle one is 5, so 1, 3 and 5 go. The cap at frame_
    // - 1 protects this frame's entries when they make up half the cache or more.
    uint64_t cut = std::min(stamps[stamps.size() / 2], frame_ - 1);
    for (auto& [px, m] : entries_)
        std::erase_if(m, [cut](const auto& kv) { return kv.second.lastUsed <= cut; });
}

}  // namespace engine
