#include "ecs/Query.h"

#include <vector>

#include "ecs/ComponentIdManager.h"

namespace kel {

void Query::AddArchetype(Archetype& archetype) {
    archetypes.push_back(&archetype);
    if (OnNewArchetype) OnNewArchetype(archetype);
}

std::string Query::ToString() const {
    auto names = [](const BitSet& set) {
        std::vector<int> ids(set.Iterate().begin(), set.Iterate().end());
        return ComponentIdManager::GetComponentNames(ids);
    };
    return "[+] " + names(componentMask.includeComponentSet) + " [-] " +
           names(componentMask.excludeComponentSet);
}

void Query::AddCaller(const std::source_location& stackTrace) {
    const std::string file = stackTrace.file_name();
    const std::string line = std::to_string(stackTrace.line());
    std::string key = file + line;
    if (callers.contains(key)) return;
    const auto slash = file.find_last_of("/\\");
    const std::string shortFile = slash == std::string::npos ? file : file.substr(slash + 1);
    callers.emplace(std::move(key), shortFile + " " + stackTrace.function_name() + "(): " + line);
}

}  // namespace kel
