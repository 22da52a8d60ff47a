/*
 * Holds an RGBA8 image in memory and mirrors it into GL only when it is bound. Changing the pixels
 * raises version_, and Bind uploads when uploaded_ lags behind it, so images can be created and
 * edited without a context. The GL name is remembered together with the context generation it came
 * from; once that context is gone, the next Bind makes a new name and uploads the kept pixels
 * again.
 */
#include "engine/render/Texture.h"

#include <stdexcept>

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "engine/render/GlContext.h"

namespace engine {

namespace {
void CheckSize(const char* method, int w, int h, size_t bytes, const std::string& name) {
    // The signs are tested first, as a negative size would turn into a huge size_t. The product is
    // formed in size_t so it does not overflow int; a 2 x 3 image needs 24 bytes.
    if (w <= 0 || h <= 0 || bytes != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        throw std::invalid_argument(std::string("Texture::") + method +
                                    ": expected a positive size and width*height*4 bytes, got " +
                                    std::to_string(bytes) + " bytes for " + std::to_string(w) + "x" +
                                    std::to_string(h) + " (texture '" + name + "')");
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {
    // Checks the members, because rgba has already been moved from.
    CheckSize("Texture", width_, height_, pixels_.size(), name_);
}

Texture::~Texture() {
    Release();
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand any file to four channels; n receives the file's own
    // channel count and is not needed.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("Texture '" + path + "': " + stbi_failure_reason());
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px), path);
}

std::shared_ptr<Texture> Texture::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{r, g, b, a}, "solid");
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Checked before anything is assigned, so a rejected call leaves the old image in place.
    CheckSize("SetPixels", width, height, rgba.size(), name_);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

void Texture::Release() const {
    // A name from a dead context must not be deleted, since the same number may by now belong to a
    // texture of a newer one.
    if (tex_ && GlContext::Alive(context_)) glDeleteTextures(1, &tex_);
    tex_ = 0;
    context_ = 0;
    // version_ starts at 1, so 0 forces an upload at the next Bind.
    uploaded_ = 0;
}

void Texture::Bind() const {
    if (tex_ && !GlContext::Alive(context_)) Release();
    if (!tex_) {
        glGenTextures(1, &tex_);
        context_ = GlContext::CurrentGeneration();
    }
    glBindTexture(GL_TEXTURE_2D, tex_);
    if (uploaded_ != version_) {
        // The filter is applied only along with an upload, so a change to linearFilter shows after
        // the next SetPixels or a new GL name. GL's default minifying filter expects mipmaps,
        // which are not made here, so it has to be replaced.
        GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        uploaded_ = version_;
    }
}

}  // namespace engine
