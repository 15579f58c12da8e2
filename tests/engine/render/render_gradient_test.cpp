// Colour gradients: evaluated at a fraction, and read as an authored field.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/gradient.h"
#include "engine/data/load_context.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Checks gradients built from keys in code and evaluated at fractions, and gradients read through
// FieldCodec from JSON into the small Bar record, where bad keys must be refused with the path of
// the fault. Both ways end in expectColor, which allows 1e-5 a channel because blended floats are
// rarely exact, and prints the label so that a failing table row can be found.
void expectColor(Color got, Color expected, const std::string& label) {
    EXPECT_NEAR(got.r, expected.r, 1e-5) << label;
    EXPECT_NEAR(got.g, expected.g, 1e-5) << label;
    EXPECT_NEAR(got.b, expected.b, 1e-5) << label;
    EXPECT_NEAR(got.a, expected.a, 1e-5) << label;
}

// Reads `json` as the gradient field of a one-field record.
struct Bar {
    Gradient barGradient;
    static const FieldTable<Bar> fields;
};
// The name given here is the key looked up in the JSON, and it is also the first part of the path
// in an error.
const FieldTable<Bar> Bar::fields{field("barGradient", &Bar::barGradient)};

}  // namespace

TEST(Gradient, BlendsTheTwoKeysAroundAFractionAndHoldsTheEnds) {
    // Keys out of order on purpose: they are sorted by time.
    Gradient g({{1, {0, 0, 1, 1}}, {0.2f, {1, 0, 0, 1}}, {0.6f, {0, 1, 0, 0}}});
    struct Case {
        float at;
        Color expected;
    };
    // 0.4 is halfway between the keys at 0.2 and 0.6, so red falls to 0.5, green rises to 0.5 and
    // alpha, going from 1 to 0, is 0.5 too. Fractions before the first key or after the last, even
    // outside 0 to 1, take that key's colour.
    const Case cases[] = {
        {0, {1, 0, 0, 1}},          {0.2f, {1, 0, 0, 1}},      {0.4f, {0.5f, 0.5f, 0, 0.5f}},
        {0.6f, {0, 1, 0, 0}},       {0.8f, {0, 0.5f, 0.5f, 0.5f}}, {1, {0, 0, 1, 1}},
        {1.5f, {0, 0, 1, 1}},       {-1, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) expectColor(g.evaluate(c.at), c.expected, "at " + std::to_string(c.at));
}

TEST(Gradient, ANewGradientIsWhiteEverywhere) { expectColor(Gradient().evaluate(0.3f), Color::white(), "default"); }

TEST(Gradient, ReadsFromAnAuthoredFieldAndRejectsBadKeys) {
    testing_support::TempDir dir;
    dir.write("layers.json", R"({"layers": ["Default"], "meets": {}})");
    testing_support::TestWorld t(dir.path().string());
    LoadContext ctx("data/Bar.json", t.assets, t.registry);
    Bar bar;
    // The first colour has three numbers and no alpha. The blend at 0.5 is expected to have alpha
    // 1, so a missing alpha must read as 1.
    FieldCodec<Bar>::read(bar, Json::parse(R"({"barGradient": {"keys": [{"time": 0, "color": [1, 0, 0]},
                                                                       {"time": 1, "color": [0, 1, 0, 1]}]}})"),
                          ctx);
    expectColor(bar.barGradient.evaluate(0.5f), {0.5f, 0.5f, 0, 1}, "read from the file");

    struct Case {
        const char* json;
        const char* fault;
    };
    // The path goes as deep as the fault allows: a bad value is named by its own field, but a key
    // without a colour is named as a whole, since there is no field to point to.
    const Case cases[] = {
        {R"({"barGradient": [1, 2]})", "/barGradient"},
        {R"({"barGradient": {"keys": [{"time": 2, "color": [1, 1, 1]}]}})", "/barGradient/keys/0/time"},
        {R"({"barGradient": {"keys": [{"time": 0}]}})", "/barGradient/keys/0"},
        {R"({"barGradient": {"keys": [{"time": 0, "color": "red"}]}})", "/barGradient/keys/0/color"},
    };
    for (const Case& c : cases) {
        try {
            FieldCodec<Bar>::read(bar, Json::parse(c.json), ctx);
            // Reached only when read returns without throwing. It records the failure and lets the
            // other cases run.
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const LoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(std::string("Bar.json: ") + c.fault), std::string::npos) << c.json << " -> " << what;
        }
    }
}
