#pragma once
// Reads template and scene documents into definition records, checking every value first: a
// document with an unknown component type, an unknown field, a value of the wrong kind, a reference
// to a missing local id or a broken asset reference is refused as a whole, with one error text that
// names the file and the field.
//
// Template document: one object. Scene document: {"roots": [object, ...]}. An object:
//   {"name": "Board", "tag": "Untagged", "layer": 0, "active": true, "id": "board",
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "MergeGrid", "id": "grid", "enabled": true, "fields": {"_gridSize": [5, 7]}}],
//    "children": [object, ...]}
// Every member is optional; rotation is Euler angles in degrees. "id" (string or integer) is the
// local id that Ref fields of the same document use; field values follow FieldCodec.h. An instance
// of another template stands in for an object: {"template": "Templates/Cell", "id": ...} with
// optional "name", "tag", "layer", "active" and "transform" overriding the template's root; an id on
// it names the instance's root. A scene root may carry "dontDestroyOnLoad": true to be kept across
// scene loads.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/resources/DocumentDef.h"

namespace engine {

class ResourceStore;

class DocumentParser {
public:
    // Null, with the reason in `error` ("Templates/Board.json: component MergeGrid: field _gridSize:
    // expected an integer vector [x, y] (object Board)"), when the document is refused.
    static std::shared_ptr<DocumentDef> ParseTemplate(const JsonValue& document, const std::string& file,
                                                      ResourceStore& store, std::string& error);
    static std::shared_ptr<DocumentDef> ParseScene(const JsonValue& document, const std::string& file,
                                                   ResourceStore& store, std::string& error);
};

}  // namespace engine
