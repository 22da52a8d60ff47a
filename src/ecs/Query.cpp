/*
 * Keeps a query's archetype list and pool table in step, and builds its debug text. The
 * constructor settles the tabled ids first, so every archetype added later appends a row of the
 * same width.
 */
#include "ecs/Query.h"

#include <string_view>
#include <vector>

#include "ecs/ComponentIdManager.h"

namespace kel {

Query::Query(ComponentMask mask) : componentMask(std::move(mask)) {
    const int included = componentMask.includeComponentSet.NumberOfSetBits();
    // With none or more than three included types, tabledTypes stays 0 and TablePlace() gives -1.
    if (included < 1 || included > MaxTabledTypes) return;
    for (int id : componentMask.includeComponentSet.Iterate()) tabledIds[tabledTypes++] = id;
}

void Query::AddArchetype(Archetype& archetype) {
    archetypes.push_back(&archetype);
    // Rows have no header: with two tabled types, archetypes[3] has its pools at 6 and 7.
    for (int k = 0; k < tabledTypes; ++k)
        tabledPools.push_back(TabledPool{archetype.GetComponentPool(tabledIds[k]), nullptr});
    // Runs last, so the hook finds the archetype already listed and tabled.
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

namespace {

// The bare method name in a compiler's signature text: "void game::MoveSystem::DogClick()" gives
// "DogClick"; for a lambda the enclosing method's name.
std::string_view MethodName(std::string_view signature) {
    // Separators inside template arguments don't count: "void a::B<int, int>::Go()" gives "Go".
    int depth = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth != 0) continue;
        if (c == '(') return signature.substr(nameStart, i - nameStart);
        if (c == ' ' || c == ':') nameStart = i + 1;
    }
    return signature.substr(nameStart);
}

}  // namespace

void Query::AddCaller(const std::source_location& stackTrace) {
    const std::string file = stackTrace.file_name();
    const std::string line = std::to_string(stackTrace.line());
    std::string key = file + line;
    // The first call from a file and line is kept; repeats return early.
    if (callers.contains(key)) return;
    const auto slash = file.find_last_of("/\\");
    const std::string shortFile = slash == std::string::npos ? file : file.substr(slash + 1);
    callers.emplace(std::move(key),
                    shortFile + " " + std::string(MethodName(stackTrace.function_name())) + "(): " + line);
}

}  // namespace kel
