#include "scene_list/SceneListScriptable.h"

#include <algorithm>
#include <stdexcept>

namespace kel {

int32_t SceneListScriptable::RepeatedIndex(int32_t levelNo, int32_t count, int32_t repeatStartLevel) {
    if (levelNo < count) return levelNo;
    if (count <= 1) return count - 1;
    int32_t s = repeatStartLevel == -1 ? count / 3 : repeatStartLevel;
    // Element 0 is not a level and a start at or past the end repeats nothing (a division by zero): keep
    // the start on a real level below the length. A start on the last element repeats that one level.
    s = std::clamp(s, 1, count - 1);
    return levelNo % (count - s) + s;
}

const std::string& SceneListScriptable::GetScene(int32_t levelNo, int32_t repeatStartLevel) const {
    static const std::string kEmpty;
    const auto count = static_cast<int32_t>(scenes.size());
    if (levelNo < 0 || count == 0)
        throw std::out_of_range(
            "SceneListScriptable::GetScene: expected a level of 0 or more in a list that is not empty, got "
            "level " +
            std::to_string(levelNo) + " in a list of " + std::to_string(count));
    const auto& ref = scenes[static_cast<std::size_t>(RepeatedIndex(levelNo, count, repeatStartLevel))];
    return ref ? ref->scenePath : kEmpty;
}

std::shared_ptr<SceneListScriptable> SceneListScriptable::ChangeLevelOrder(
    const std::vector<int32_t>& newOrder) const {
    auto copy = std::make_shared<SceneListScriptable>();
    copy->scenes.reserve(newOrder.size() + 1);
    copy->scenes.emplace_back();
    for (std::size_t i = 0; i < newOrder.size(); ++i) {
        const int32_t from = newOrder[i];
        if (from < 0 || static_cast<std::size_t>(from) >= scenes.size())
            throw std::out_of_range("SceneListScriptable::ChangeLevelOrder: expected scene indices below " +
                                    std::to_string(scenes.size()) + ", got newOrder[" + std::to_string(i) +
                                    "] = " + std::to_string(from));
        const auto& source = scenes[static_cast<std::size_t>(from)];
        copy->scenes.push_back(
            std::make_shared<SceneRef>(SceneRef{source ? source->scenePath : std::string()}));
    }
    return copy;
}

}  // namespace kel
