#pragma once

// Texture: an RGBA8 image in memory, uploaded to GL on first use after a change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image kept in memory (rows top to bottom) and uploaded to GL on first use after a change.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads a PNG, JPEG, BMP or TGA file; throws std::runtime_error naming the file and the reason.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // A single-colour texture (used for untextured drawing).
    static std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::vector<uint8_t>& GetPixels() const { return pixels_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool linearFilter = true;

    // Replaces the pixels; throws std::invalid_argument if the size does not match width x height x 4.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    // Binds to the current texture unit, uploading if needed. GL must be live.
    void Bind() const;
    unsigned GetGlName() const { return tex_; }

private:
    void Release() const;

    int width_, height_;
    std::vector<uint8_t> pixels_;
    std::string name_;
    uint64_t version_ = 1;
    mutable unsigned tex_ = 0;
    mutable uint64_t context_ = 0;
    mutable uint64_t uploaded_ = 0;
};

}  // namespace engine
