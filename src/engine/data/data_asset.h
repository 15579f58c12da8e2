#pragma once
// Authored configuration objects shared by the components that refer to them
// (hero data, level data, HUD colours...). Loaded once per file and kept for
// the asset store's life, so run-time changes to one last while it runs.
#include <memory>
#include <string>

namespace engine {

class DataAsset : public std::enable_shared_from_this<DataAsset> {
public:
    virtual ~DataAsset() = default;
    // Called once the store has read the asset's fields and owns it, before
    // any component sees it (a scene being loaded into the current world).
    virtual void onLoaded() {}
    // The asset's file, relative to the assets folder.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class Assets;
    std::string assetPath_;
};

}  // namespace engine
