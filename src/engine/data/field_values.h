#pragma once
// The authored values that components hold as members (file references,
// templates, bound operations, enumerations by name), and the declaration of
// a component's field table. Free of the JSON library: reading these values
// is the business of fields.h, which the files that define tables include.
#include <memory>
#include <string>
#include <variant>

#include "engine/core/entity_ref.h"

namespace engine {

struct EntityTemplate;
struct TypeInfo;

// A component's authored fields and operations, declared in its class as
//   static const FieldTable<SugarManager> fields;
// and defined with the codecs of fields.h.
template <typename T>
class FieldTable;

// A stored entity to create at run time.
struct TemplateRef {
    std::shared_ptr<const EntityTemplate> ptr;
    explicit operator bool() const { return ptr != nullptr; }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// A shared data asset of type T.
template <typename T>
using AssetRef = std::shared_ptr<T>;

// Files of the assets folder: pictures (PNG), audio clips (WAV/OGG), fonts (TTF).
struct FileRef {
    std::string path;  // relative to the assets folder; empty for none
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const FileRef&, const FileRef&) = default;
};
struct PictureRef : FileRef {};
struct AudioClipRef : FileRef {};
struct FontRef : FileRef {};

// The authored argument of a bound operation.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class OpArgKind { None, Int, Float, Bool, String };

// A control or an animation event calling an operation of a component:
//   {"entity": "EndPanel", "component": "EndGame", "operation": "FinishedStars", "arg": 2}
// "entity" defaults to ".", which in a template names its root entity (not
// necessarily the one holding the field) and in a scene names none. The call
// goes to the entity's component of that type, or, if it has none, to one of
// a type derived from it.
struct BoundCall {
    EntityRef entity;
    const TypeInfo* type = nullptr;
    std::string operation;
    OpArg arg;
    explicit operator bool() const { return type != nullptr; }
    // Calls the operation; false (with an error line) when its target is gone.
    bool invoke() const;
};

// Names for an enumeration: specialise with a `values` array of {value, name}.
template <typename E>
struct EnumNames;

}  // namespace engine
