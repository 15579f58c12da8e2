#pragma once
// Authored configuration objects shared by the components that refer to them
// (hero data, level data, HUD colours...). Made once per file and world and
// kept for the world's life, so run-time changes to one last while the world
// runs and stay in it.
#include <memory>
#include <string>

namespace engine {

class DataAsset : public std::enable_shared_from_this<DataAsset> {
public:
    virtual ~DataAsset() = default;
    // Called once its fields are read, before any component sees it, with the
    // world it is made for current.
    virtual void onLoaded() {}
    // The asset's file, relative to the assets folder.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class Assets;
    std::string assetPath_;
};

}  // namespace engine
