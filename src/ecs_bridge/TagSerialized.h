#pragma once

// TagSerialized: edits an entity's tag by name.

#include <string>

#include "ecs/Tag.h"
#include "ecs_bridge/ComponentFields.h"
#include "ecs_bridge/SerializedComponent.h"

namespace kel {

// Edits a TagComp by its tag name; the binding stores the name's tag number.
class TagSerialized : public SerializedComponent<TagComp> {
public:
    std::string tagName;

    TagComp GetComponent() override {
        component.tagHash = Tag::Hash(tagName);
        return component;
    }
};

}  // namespace kel
