#pragma once
// Declarations of the data module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class Assets;
class DataAsset;
class Layers;
class LoadContext;
class PrefsStore;
class Registry;
class SceneManager;
struct EntityTemplate;
struct TemplateRef;
struct TypeInfo;
template <typename T>
class FieldTable;

}  // namespace engine
