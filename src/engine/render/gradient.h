#pragma once
// A colour gradient: colour keys at positions from 0 to 1, evaluated at a
// fraction by blending the two keys around it. As a field:
//   {"keys": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": [0, 1, 0, 1]}]}
// A gradient without keys is white everywhere, as a new gradient is.
#include <vector>

#include "engine/data/fields.h"
#include "engine/core/math.h"

namespace engine {

struct GradientKey {
    float time = 0;  // [0, 1]
    Color color;
    friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

class Gradient {
public:
    Gradient() = default;
    // Keys in any order; they are kept sorted by time.
    explicit Gradient(std::vector<GradientKey> keys);
    const std::vector<GradientKey>& keys() const { return keys_; }
    // Outside the first and last key the end colours hold.
    Color evaluate(float fraction) const;
    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientKey> keys_;
};

Color lerp(Color a, Color b, float t);
Color operator*(Color a, Color b);

template <>
struct FieldCodec<Gradient> {
    static void read(Gradient& out, const Json& j, LoadContext& ctx);
};

}  // namespace engine
