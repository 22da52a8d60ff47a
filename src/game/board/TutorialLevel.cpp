/*
 * Builds the first level's board and tutorial objects, and tests whether a board and a parsed
 * scene still meet the tutorial's needs. Both checks return the first broken rule as text, or an
 * empty string. AddTutorialToScene and CheckTutorialScene recognise dogs by the same name prefix
 * and share the component and template constants, so a change to one must be matched in the other.
 */
#include "game/board/TutorialLevel.h"

#include <fmt/format.h>

#include "game/board/LevelScene.h"
#include "game/board/LevelSolver.h"

namespace game {

Level TutorialLevel() {
    Level level;
    level.width = 3;
    level.height = 4;
    // Entries give column, row, direction and the tutorial flag: the tutorial dog at column 1, row
    // 0 looks up its column and meets the dog in row 2, while the third dog is alone in column 0.
    level.dogs = {
        {1, 2, Direction::Right, false},  // across the tutorial dog's line; leaves to the right
        {1, 0, Direction::Up, true},      // the tutorial dog
        {0, 1, Direction::Down, false},
    };
    return level;
}

void AddTutorialToScene(nlohmann::ordered_json& objects) {
    int nextId = 1;
    for (auto& o : objects) {
        // Runs before the name filter so that objects other than dogs count too: ids 1, 7 and 3
        // give 8. A missing id counts as 0.
        nextId = std::max(nextId, o.value("id", 0) + 1);
        const std::string name = o.value("name", std::string());
        if (name.rfind("Dog", 0) != 0) continue;
        nlohmann::ordered_json components = nlohmann::ordered_json::array();
        components.push_back({{"type", kReservedDogComponent}});
        if (o.value("tag", std::string()) == kTutorialDogTag)
            components.push_back({{"type", "TagSerialized"}, {"tagName", kTutorialDogTag}});
        // Replaces whatever components the object had instead of adding to them.
        o["components"] = std::move(components);
    }
    // Appended without looking for an earlier one, so call this once per scene.
    objects.push_back({{"id", nextId}, {"name", "Tutorial"}, {"template", kTutorialTemplate}});
}

std::string CheckTutorialBoard(const Level& level) {
    if (level.dogs.size() < 2 || level.dogs.size() > 3)
        return fmt::format("Level1 has {} dogs, expected 2 or 3", level.dogs.size());
    int tagged = -1, count = 0;
    for (std::size_t i = 0; i < level.dogs.size(); ++i)
        if (level.dogs[i].tutorial) {
            tagged = static_cast<int>(i);
            ++count;
        }
    if (count != 1)
        return fmt::format("Level1 has {} dogs tagged \"{}\", expected exactly 1", count, kTutorialDogTag);
    // A first tap that sends the dog off would leave the second pass of the tutorial without its dog.
    if (DogsAhead(level, tagged).empty())
        return fmt::format("Level1: the dog tagged \"{}\" is free ahead, expected a dog in its way",
                           kTutorialDogTag);
    // Looks for a dog behind the tagged one. `along` is the offset projected on the facing step,
    // negative behind and positive ahead: facing up from column 1, row 1, a dog at column 1, row 0
    // has dc 0 and dr -1, so along is -1 and the board is refused.
    const Dog& d = level.dogs[static_cast<std::size_t>(tagged)];
    const CellStep s = StepOf(d.dir);
    for (std::size_t i = 0; i < level.dogs.size(); ++i) {
        const Dog& o = level.dogs[i];
        const int dc = o.col - d.col, dr = o.row - d.row;
        const bool onLine = s.dc == 0 ? dc == 0 : dr == 0;
        const int along = dc * s.dc + dr * s.dr;
        if (static_cast<int>(i) != tagged && onLine && along < 0)
            return fmt::format("Level1: the dog tagged \"{}\" has a dog behind it, expected a free way back",
                               kTutorialDogTag);
    }
    return {};
}

std::string CheckTutorialScene(const nlohmann::json& scene) {
    bool haveTutorial = false;
    // A scene without "objects" makes at() throw, so that case does not come back as a message.
    const nlohmann::json& objects = scene.at("objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& o = objects[i];
        // value() throws on anything but an object, so other entries are passed over; they still
        // count in the index the messages show.
        if (!o.is_object()) continue;
        if (o.value("template", std::string()) == kTutorialTemplate) haveTutorial = true;
        const std::string name = o.value("name", std::string());
        if (name.rfind("Dog", 0) != 0) continue;
        bool reserved = false, tagComp = false;
        // An absent or non-array "components" leaves both flags false and is reported as a missing
        // reserved component.
        if (auto c = o.find("components"); c != o.end() && c->is_array())
            for (const auto& comp : *c) {
                if (!comp.is_object()) continue;
                const std::string type = comp.value("type", std::string());
                reserved = reserved || type == kReservedDogComponent;
                tagComp = tagComp || (type == "TagSerialized" &&
                                      comp.value("tagName", std::string()) == kTutorialDogTag);
            }
        if (!reserved)
            return fmt::format("at /objects/{}/components: expected a {} (every dog waits for the tutorial)",
                               i, kReservedDogComponent);
        if (o.value("tag", std::string()) == kTutorialDogTag && !tagComp)
            return fmt::format("at /objects/{}/components: expected a TagSerialized with tagName \"{}\"", i,
                               kTutorialDogTag);
    }
    // Tested after the loop, so a fault on a dog is reported first. The instance is matched by its
    // template, not its name.
    if (!haveTutorial) return fmt::format("at /objects: expected an instance of \"{}\"", kTutorialTemplate);
    return {};
}

}  // namespace game
