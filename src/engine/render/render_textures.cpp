/*
 * Turns picture files into blended textures and keeps them by path until the cache is destroyed.
 * The first get for a path decodes the file, converts it to RGBA and makes both the picture and
 * its white silhouette; later calls return the stored result, failures included. The renderer must
 * outlive the cache, whose destructor frees the textures.
 */
#include "engine/render/render_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/data/assets.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Expects RGBA32, whose bytes lie in the order r, g, b, a on any machine; the fourth byte is left
// alone, which keeps the shape.
SDL_Texture* silhouetteOf(SDL_Renderer* renderer, SDL_Surface* rgba) {
    SDL_Surface* white = SDL_DuplicateSurface(rgba);
    if (!white) return nullptr;
    SDL_LockSurface(white);
    for (int y = 0; y < white->h; ++y) {
        // Steps by pitch, as rows may be padded beyond w * 4 bytes.
        auto* row = reinterpret_cast<uint8_t*>(white->pixels) + y * white->pitch;
        for (int x = 0; x < white->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(white);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, white);
    SDL_FreeSurface(white);
    return texture;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [path, info] : loaded_) {
        if (info.texture) SDL_DestroyTexture(info.texture);
        if (info.silhouette) SDL_DestroyTexture(info.silhouette);
    }
}

const TextureInfo* TextureCache::get(const PictureRef& picture) {
    if (!picture) return nullptr;
    if (auto it = loaded_.find(picture.path); it != loaded_.end()) return it->second.texture ? &it->second : nullptr;
    // Map nodes stay put when others are added, so pointers handed out earlier remain valid.
    TextureInfo& info = loaded_[picture.path];  // a failed load is remembered too: one error line
    SDL_Surface* loaded = IMG_Load(assets_.fullPath(picture.path).c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        logError("Cannot load the picture " + assets_.displayPath(picture.path) + ": " + IMG_GetError());
        return nullptr;
    }
    info.texture = SDL_CreateTextureFromSurface(renderer_, rgba);
    info.silhouette = silhouetteOf(renderer_, rgba);
    info.width = rgba->w;
    info.height = rgba->h;
    SDL_FreeSurface(rgba);
    if (info.texture) SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
    if (info.silhouette) SDL_SetTextureBlendMode(info.silhouette, SDL_BLENDMODE_BLEND);
    return info.texture ? &info : nullptr;
}

}  // namespace engine
