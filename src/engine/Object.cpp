/*
 * Keeps one process-wide table that turns index-and-generation handles back into object pointers.
 * The Object constructor takes a slot and the destructor gives it back, so a slot is held as long
 * as its object lives. Freed slots form a linked list inside the table that ends at index 0.
 */
#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::uint32_t freeHead = 0;
    std::uint32_t live = 0;
    std::uint64_t released = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

int NextInstanceId() {
    static int next = 0;
    return ++next;
}

}  // namespace

HandleId HandleTable::Acquire(Object* object) {
    Table& t = GetTable();
    std::uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = object;
    ++t.live;
    return HandleId{index, s.generation};
}

void HandleTable::Release(HandleId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // A second release of the same handle stops here; otherwise the slot would join the free list
    // twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Generation 0 stays reserved, so 0xFFFFFFFF wraps to 1. A slot freed at generation 1 is next
    // handed out at 2, and the old handle no longer matches.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = t.freeHead;
    t.freeHead = id.index;
    --t.live;
    ++t.released;
}

Object* HandleTable::Resolve(HandleId id) noexcept {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::uint32_t HandleTable::LiveCount() noexcept {
    return GetTable().live;
}

std::uint64_t HandleTable::ReleaseCount() noexcept {
    return GetTable().released;
}

Object::Object(bool isGameObject)
    : handle_(HandleTable::Acquire(this)), instanceId_(NextInstanceId()), isGameObject_(isGameObject) {}

Object::~Object() {
    HandleTable::Release(handle_);
}

}  // namespace engine
