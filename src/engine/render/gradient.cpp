/*
 * Blends colours along sorted keys and reads such a gradient from JSON. The constructor sorts the
 * keys, and evaluate depends on that order for its single forward scan.
 */
#include "engine/render/gradient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

Gradient::Gradient(std::vector<GradientKey> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order; such a pair makes a hard step from
    // the first colour to the second.
    std::stable_sort(keys_.begin(), keys_.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Gradient::evaluate(float fraction) const {
    if (keys_.empty()) return Color::white();
    if (fraction <= keys_.front().time) return keys_.front().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const GradientKey& a = keys_[i - 1];
        const GradientKey& b = keys_[i];
        // Earlier keys were passed already, so fraction is above a.time here. With keys at 0.2 and
        // 0.6, a fraction of 0.3 blends by 0.1 / 0.4 = 0.25.
        if (fraction <= b.time) {
            float span = b.time - a.time;
            return span <= 0 ? b.color : lerp(a.color, b.color, (fraction - a.time) / span);
        }
    }
    return keys_.back().color;
}

void FieldCodec<Gradient>::read(Gradient& out, const Json& j, LoadContext& ctx) {
    // The size check turns down objects with further members besides "keys", so a misspelt extra
    // name is reported.
    if (!j.is_object() || !j.contains("keys") || j.size() != 1) ctx.expected("{\"keys\": [...]}", j);
    LoadContext::Scope at(ctx, "keys");
    const Json& list = j["keys"];
    if (!list.is_array()) ctx.expected("an array of {\"time\", \"color\"}", list);
    std::vector<GradientKey> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope item(ctx, i);
        const Json& k = list[i];
        if (!k.is_object() || !k.contains("time") || !k.contains("color") || k.size() != 2)
            ctx.expected("{\"time\": t, \"color\": [r, g, b, a]}", k);
        GradientKey key;
        {
            LoadContext::Scope t(ctx, "time");
            FieldCodec<float>::read(key.time, k["time"], ctx);
            if (key.time < 0 || key.time > 1) ctx.expected("a time from 0 to 1", k["time"]);
        }
        LoadContext::Scope c(ctx, "color");
        FieldCodec<Color>::read(key.color, k["color"], ctx);
        keys.push_back(key);
    }
    // Assigned through the constructor, so keys listed in any order in the file end up sorted.
    out = Gradient(std::move(keys));
}

}  // namespace engine
