/*
 * Turns strings into textures and keeps both the opened fonts and the textures for reuse. A call
 * to get looks the text up by content, font, size, wrap width and alignment, and on a miss renders
 * it with a font from the font table. A hit marks the entry as used; endFrame drops the entries
 * without the mark and clears it on the rest, so it belongs after a frame's drawing. Fonts stay
 * open until the cache is destroyed.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/data/assets.h"
#include "engine/core/log.h"

namespace engine {

TextCache::~TextCache() {
    for (auto& [key, entry] : texts_)
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    // A stored null counts as found, so a font that failed to open is not tried again at that
    // size.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logError(std::string("Cannot start the text renderer: ") + TTF_GetError());
        return fonts_[key] = nullptr;
    }
    TTF_Font* f = TTF_OpenFont(assets_.fullPath(path).c_str(), pixelSize);
    // Has to run before the insertion below, which would make the path look already reported. A
    // second size of an unreadable font then fails without another error line.
    bool reported = std::any_of(fonts_.begin(), fonts_.end(), [&](const auto& e) { return e.first.first == path; });
    if (!f && !reported) logError("Cannot load the font " + assets_.displayPath(path) + ": " + TTF_GetError());
    return fonts_[key] = f;
}

namespace {

// The bounds of the pixels that show (the library draws texts as 32-bit
// pixels with alpha).
TextInk inkOf(SDL_Surface& surface) {
    // Starts inside out, so that the first visible pixel sets all four edges: one at (3, 2) gives
    // 3, 2, 4, 3.
    TextInk ink{surface.w, surface.h, 0, 0};
    if (SDL_LockSurface(&surface) != 0) return {0, 0, surface.w, surface.h};
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            if ((reinterpret_cast<const Uint32*>(row)[x] & surface.format->Amask) == 0) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
        }
    }
    SDL_UnlockSurface(&surface);
    return ink.right > 0 ? ink : TextInk{};
}

}  // namespace

const TextTexture* TextCache::get(const std::string& text, const FontRef& fontRef, int pixelSize, int wrapWidth,
                                  TextAlignment alignment) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    std::string_view path = fontRef ? std::string_view(fontRef.path) : std::string_view(kDefaultFont);
    KeyView key{text, path, pixelSize, wrapWidth, static_cast<int>(alignment)};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return it->second.text.texture ? &it->second.text : nullptr;
    }
    // Stored before rendering, so a failure leaves an entry without a texture, and later calls
    // return null at once while it stays in the map. Map nodes do not move, so a returned pointer
    // holds until its entry is erased.
    Entry& entry = texts_[Key{text, std::string(path), pixelSize, wrapWidth, key.alignment}];
    TTF_Font* f = font(std::string(path), pixelSize);
    if (!f) return nullptr;
    // Texts of different alignments share one font object, so the alignment is set again before
    // each rendering.
    TTF_SetFontWrappedAlign(f, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                         : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!surface) return nullptr;
    entry.text = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, inkOf(*surface)};
    SDL_FreeSurface(surface);
    if (entry.text.texture) SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
    return entry.text.texture ? &entry.text : nullptr;
}

int TextCache::lineWidth(const std::string& text, const FontRef& fontRef, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return 0;
    TTF_Font* f = font(fontRef ? fontRef.path : std::string(kDefaultFont), pixelSize);
    int w = 0, h = 0;
    return f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
}

// A new entry starts as used: it survives the first call and is freed at the second unless get
// found it in between.
void TextCache::endFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = texts_.erase(it);
        }
    }
}

}  // namespace engine
