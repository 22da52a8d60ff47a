#pragma once

// Static helpers every tutorial uses: the hand, the highlight canvas, entities by tag, centimetres to pixels,
// and taking a component off an entity to give it back later.

#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "ecs/Entity.h"
#include "ecs/Filter.h"
#include "ecs/World.h"
#include "tutorial/TutorialComponents.h"

namespace kel {

class TutorialUtils {
public:
    static void ShowHand(World& world);
    static void HideHand(World& world);
    static void ClickHand(World& world);
    static void HoverHand(World& world);
    static void MoveHand(World& world, const glm::vec2& screenPos);

    // A copy of the world's single HighlightUIComp; std::logic_error when the world has none.
    static HighlightUIComp HighlightCanvas(World& world);

    // The last entity visited that carries the tag, or Entity::Null.
    static Entity GetEntityWithTag(World& world, std::string_view tag);
    // The last entity of `filter` (which must include TagComp) whose tag name is `tag`, or Entity::Null.
    static Entity GetEntityWithTag(Filter filter, std::string_view tag);

    // Centimetres to screen pixels at the screen's dots per inch.
    static float CMtoScreen(float cm);

    // Keeps a copy of the entity's T under `id` and removes T; an id already kept is std::invalid_argument.
    template <class T>
    static void DisableComp(const std::string& id, Entity entity) {
        if (disabledComps.contains(id))
            throw std::invalid_argument("TutorialUtils::DisableComp: expected an id not kept yet, got \"" +
                                        id + "\"");
        disabledComps.emplace(id, std::any(entity.GetComponent<T>()));
        entity.RemoveComponent<T>();
    }
    // Gives the component kept under `id` back to the entity; an unknown id is std::out_of_range.
    template <class T>
    static void EnableComp(const std::string& id, Entity entity) {
        auto it = disabledComps.find(id);
        if (it == disabledComps.end())
            throw std::out_of_range(
                "TutorialUtils::EnableComp: expected the id of a disabled component, got \"" + id + "\"");
        T value = std::any_cast<T>(it->second);
        disabledComps.erase(it);
        entity.AddComponent<T>(value);
    }

    static inline std::map<std::string, std::any, std::less<>> disabledComps;
};

}  // namespace kel
