/*
 * Keeps a list of registered objects with their marked fields, methods and triggers, and acts on
 * them by shortcut key. AddErased() finds the table declared for the type and lets its describe
 * callback fill the entry that OnKey() later searches. Entries hold raw pointers to the objects,
 * so Remove() has to run before a tracked object dies.
 */
#include "devtools/CheatManager.h"

#include <algorithm>
#include <cctype>

namespace kel {

std::unordered_map<std::type_index, CheatTable>& CheatManager::Tables() {
    // A function-local static is built on first use, so types can be registered even during static
    // initialisation of other source files.
    static std::unordered_map<std::type_index, CheatTable> tables;
    return tables;
}

void CheatManager::AddErased(std::type_index type, void* o, bool scanAll) {
    if (!enabled) return;
    auto it = Tables().find(type);
    if (it == Tables().end()) return;
    CheatObject object;
    object.trackedObject = o;
    object.typeName = it->second.typeName;
    it->second.describe(o, scanAll, object);
    if (object.trackedFields.empty() && object.trackedMethods.empty() && object.triggers.empty()) return;
    scannedObjects.push_back(std::move(object));
}

int CheatManager::OnKey(char key) {
    if (!enabled) return 0;
    // Only the pressed key is converted, so shortcuts have to be declared in upper case to match.
    const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    int reached = 0;
    // Methods may register new objects; walk by index over what was there.
    const std::size_t count = scannedObjects.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (auto& trigger : scannedObjects[i].triggers) {
            if (std::find(trigger.shortCut.begin(), trigger.shortCut.end(), k) == trigger.shortCut.end())
                continue;
            trigger.sendTrigger = true;
            if (trigger.field != nullptr) *trigger.field = true;
            ++reached;
        }
        for (std::size_t m = 0; m < scannedObjects[i].trackedMethods.size(); ++m) {
            auto& method = scannedObjects[i].trackedMethods[m];
            if (std::find(method.shortCut.begin(), method.shortCut.end(), k) == method.shortCut.end())
                continue;
            // Copied because the call may register objects and reallocate scannedObjects, which
            // would leave the method reference dangling while its function is still running.
            auto invoke = method.invoke;
            auto values = method.parameterValues;
            ++reached;
            invoke(values);
        }
    }
    return reached;
}

void CheatManager::Remove(const void* trackedObject) {
    std::erase_if(scannedObjects, [&](const CheatObject& o) { return o.trackedObject == trackedObject; });
}

}  // namespace kel
