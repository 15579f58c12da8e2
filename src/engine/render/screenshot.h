#pragma once
// Pictures of what the player sees: read back from the render target and
// written as PNG (--screenshot).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba8, Rgba8) = default;
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;  // rows from the top
    Rgba8 at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)); }
    bool empty() const { return pixels.empty(); }
};

// False (with an error line in the log) when the file cannot be written.
bool savePng(const Image& image, const std::string& path);
// An empty image when the file cannot be read.
Image loadPng(const std::string& path);

}  // namespace engine
