/*
 * Reads the GL framebuffer into RGBA images and writes them as PNG files through stb, whose
 * implementations are compiled here. ReadFramebufferInto does the reading and flips the rows to
 * top-down, the order WritePng passes on.
 */
#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstring>

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    if (image.empty() || image.width <= 0 || image.height <= 0) {
        if (error) *error = "no image to write to '" + path + "'";
        return false;
    }
    // Cleared so that an error left by an earlier call is not reported as this one's cause.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error)
            *error = "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

Image ReadFramebuffer(int width, int height) {
    Image img;
    std::vector<uint8_t> scratch;
    ReadFramebufferInto(img, scratch, width, height);
    return img;
}

void ReadFramebufferInto(Image& img, std::vector<uint8_t>& bottomUp, int width, int height) {
    if (width <= 0 || height <= 0) {
        img = Image{};
        return;
    }
    img.width = width;
    img.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    bottomUp.resize(row * static_cast<size_t>(height));
    // Rows must be tightly packed to fit the buffer: under an alignment of 8, a 3-pixel row of 12
    // bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    // GL returns the bottom row first; with height 3, image row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
}

}  // namespace engine
