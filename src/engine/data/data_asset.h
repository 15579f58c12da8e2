#pragma once
// Authored configuration objects shared by the components that refer to them
// (hero data, level data, HUD colours...). Loaded once per file and kept for
// the application's life, so run-time changes to one last while it runs.
#include <string>

namespace engine {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    // The asset's file, relative to the assets folder.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class Assets;
    std::string assetPath_;
};

}  // namespace engine
