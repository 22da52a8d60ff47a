#pragma once

// Image: an RGBA8 frame, its PNG writer and the framebuffer read-back.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image with rows from top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // Pixel (x, y) with y counted from the bottom, as screen points are.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

// Writes a PNG; returns false (with the reason in error) when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);
// Reads back the current GL read framebuffer (call before swapping).
Image ReadFramebuffer(int width, int height);
// The same into an existing image, reusing its memory (and scratch's) when the size is unchanged.
void ReadFramebufferInto(Image& image, std::vector<uint8_t>& scratch, int width, int height);

}  // namespace engine
