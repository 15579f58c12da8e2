#pragma once
// Where in which file the loader is, so that every fault in authored data is
// reported as "FILE: /json/pointer: what is wrong". The JSON type is only
// declared here: the files that parse include <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;  // keeps the authored order of components

class Assets;
class Registry;
class EntityResolver;

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load that needs a file which is still coming (arriving_files.h): not a
// fault of the data, the same load succeeds once the file is in.
class FilesArriving : public LoadError {
public:
    using LoadError::LoadError;
};

class LoadContext {
public:
    LoadContext(std::string file, Assets& assets, Registry& registry, EntityResolver* resolver = nullptr)
        : file_(std::move(file)), assets_(assets), registry_(registry), resolver_(resolver) {}

    const std::string& file() const { return file_; }
    Assets& assets() const { return assets_; }
    Registry& registry() const { return registry_; }
    // Resolves entity paths; null where entity references make no sense (data assets).
    EntityResolver* resolver() const { return resolver_; }
    void setResolver(EntityResolver* resolver) { resolver_ = resolver; }

    std::string pointer() const;
    [[noreturn]] void fail(std::string_view fault) const;
    [[noreturn]] void expected(std::string_view what, const Json& got) const;
    // Fails unless the assets folder holds the file: "missing file 'PATH'",
    // or FilesArriving for a file that comes after the start.
    void requireFile(const std::string& path) const;

    // Enters a key or index of the JSON document for the lifetime of the scope.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string key) : ctx_(ctx) { ctx_.path_.push_back(std::move(key)); }
        Scope(LoadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };
    // Starts over at a given pointer (a component layer authored elsewhere).
    void setPath(std::vector<std::string> path) { path_ = std::move(path); }
    const std::vector<std::string>& path() const { return path_; }

private:
    std::string file_;
    Assets& assets_;
    Registry& registry_;
    EntityResolver* resolver_;
    std::vector<std::string> path_;
};

// A short description of a JSON value for error messages: "far" (quoted), 3, an object.
std::string describeJson(const Json& value);

// The keys a loader reads from one kind of JSON object.
using KnownKeys = std::span<const std::string_view>;

// Fails at the first key of the JSON object that is not among `known`; the
// error's path names the key ("/entities/0/colour: unknown entity key"). In
// this game an authored typo is an error, not a warning.
void rejectUnknownKeys(const Json& object, KnownKeys known, LoadContext& ctx, std::string_view fault = "unknown key");
// The same where no context runs (a line of an input script): throws
// LoadError "WHERE: unknown key 'KEY'".
void rejectUnknownKeys(const Json& object, KnownKeys known, const std::string& where);

}  // namespace engine
