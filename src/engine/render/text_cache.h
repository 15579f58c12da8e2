#pragma once
// UTF-8 texts drawn with SDL2_ttf: fonts by file and pixel size, and the
// textures of the texts in use. Texts are drawn white and tinted by the
// caller; a text not drawn for a frame is let go.
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/data/field_values.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Assets;

enum class TextAlignment { Left, Center, Right };
template <typename E>
struct EnumNames;
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, std::string_view> values[] = {
        {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}};
};

// The font of texts that name none.
inline constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

// A text's picture and where its glyphs' pixels lie in it (the picture has
// the font's whole line height and the glyphs' advances around them).
struct TextInk {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive; all 0: nothing drawn
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    TextInk ink;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, const Assets& assets) : renderer_(renderer), assets_(assets) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for an empty text or a font that cannot be read (one error line).
    // Lines wrap at `wrapWidth` pixels when it is above 0.
    const TextTexture* get(const std::string& text, const FontRef& font, int pixelSize, int wrapWidth,
                           TextAlignment alignment);
    // The width in pixels of `text` on one line; 0 for an empty text or a
    // font that cannot be read.
    int lineWidth(const std::string& text, const FontRef& font, int pixelSize);
    // Frees the texts that were not asked for since the last call.
    void endFrame();

private:
    TTF_Font* font(const std::string& path, int pixelSize);

    // A text by what it shows and how; looked up through a KeyView, so that
    // a text drawn every frame is found without building a key.
    struct Key {
        std::string text, font;
        int pixelSize, wrapWidth, alignment;
    };
    struct KeyView {
        std::string_view text, font;
        int pixelSize, wrapWidth, alignment;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename K>
        static std::tuple<std::string_view, std::string_view, int, int, int> tied(const K& k) {
            return {k.text, k.font, k.pixelSize, k.wrapWidth, k.alignment};
        }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return tied(a) < tied(b);
        }
    };
    struct Entry {
        TextTexture text;
        bool used = true;
    };
    SDL_Renderer* renderer_;
    const Assets& assets_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<Key, Entry, KeyLess> texts_;
};

}  // namespace engine
