#pragma once
// Pictures of the assets folder as textures of one renderer, loaded on first
// use. Each picture also has a white silhouette (its alpha, every colour
// white) that tints into the outline of the outlined sprite look.
#include <map>
#include <string>

#include "engine/data/field_values.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Assets;

struct TextureInfo {
    SDL_Texture* texture = nullptr;
    SDL_Texture* silhouette = nullptr;
    int width = 0, height = 0;
};

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, const Assets& assets) : renderer_(renderer), assets_(assets) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null for no picture; null with one error line per file when it cannot be read.
    const TextureInfo* get(const PictureRef& picture);

private:
    SDL_Renderer* renderer_;
    const Assets& assets_;
    std::map<std::string, TextureInfo, std::less<>> loaded_;
};

}  // namespace engine
