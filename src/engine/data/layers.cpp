/*
 * Turns the layer document into bit masks, one bit per layer in the order the names are listed.
 * Reading first replaces the names, then collects what each layer allows, and finally combines
 * both directions into the masks that the meeting queries use. Faults are thrown through the load
 * context, whose scopes supply the position.
 */
#include "engine/data/layers.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
constexpr std::string_view kDocumentKeys[] = {"layers", "meets"};
}

// Until a document is read there is one layer, and every index, named or not, meets every other.
Layers::Layers() : names_{"Default"} {
    allows_.fill(~0u);
    meets_.fill(~0u);
}

void Layers::read(const Json& document, LoadContext& ctx) {
    if (!document.is_object()) ctx.expected("an object", document);
    rejectUnknownKeys(document, kDocumentKeys, ctx);
    std::vector<std::string> names;
    {
        LoadContext::Scope at(ctx, "layers");
        // A missing key becomes null and so fails the array check below; indexing a const object
        // with an absent key is not allowed.
        const Json& list = document.contains("layers") ? document["layers"] : Json();
        if (!list.is_array()) ctx.expected("an array of layer names", list);
        if (list.size() > kMaxLayers) ctx.fail("at most 32 layers");
        for (size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope item(ctx, i);
            if (!list[i].is_string()) ctx.expected("a layer name", list[i]);
            names.push_back(list[i].get<std::string>());
        }
    }
    // Must come before "meets" is read, because index() searches these names.
    names_ = std::move(names);
    allows_.fill(~0u);
    if (document.contains("meets")) {
        LoadContext::Scope at(ctx, "meets");
        const Json& meets = document["meets"];
        if (!meets.is_object()) ctx.expected("an object", meets);
        for (const auto& [layerName, others] : meets.items()) {
            LoadContext::Scope item(ctx, layerName);
            int layer = index(layerName);
            if (layer < 0) ctx.fail("unknown layer");
            if (!others.is_array()) ctx.expected("an array of layer names", others);
            // An empty array leaves this 0, so the layer meets nothing.
            uint32_t allowed = 0;
            for (size_t i = 0; i < others.size(); ++i) {
                LoadContext::Scope other(ctx, i);
                int o = others[i].is_string() ? index(others[i].get<std::string>()) : -1;
                if (o < 0) ctx.expected("a layer name", others[i]);
                allowed |= bit(o);
            }
            allows_[layer] = allowed;
        }
    }
    // Keeps the result symmetric. With Default 0, HeroUnit 1, EnemyUnit 2 and Hill 3, Hill listing
    // the two units allows 0b110. Default allows Hill, but Hill lacks bit 0, so neither meets the
    // other; Hill does not meet itself either.
    for (int a = 0; a < kMaxLayers; ++a) {
        meets_[a] = 0;
        for (int b = 0; b < kMaxLayers; ++b)
            if ((allows_[a] & bit(b)) && (allows_[b] & bit(a))) meets_[a] |= bit(b);
    }
}

int Layers::index(std::string_view layerName) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == layerName) return static_cast<int>(i);
    return -1;
}

const std::string& Layers::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < count() ? names_[layer] : none;
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    // index() gives -1 for an unknown name, which bit() turns into 0.
    for (std::string_view n : names) m |= bit(index(n));
    return m;
}

uint32_t Layers::mask(const std::vector<std::string>& names) const {
    uint32_t m = 0;
    for (const std::string& n : names) m |= bit(index(n));
    return m;
}

bool Layers::meet(int a, int b) const { return (meetMask(a) & bit(b)) != 0; }

}  // namespace engine
