// A playback without hooks moves the entities that have one record each in runs, without pending bit sets.
// Every batch here is played back twice, in two worlds built alike: once as it is, and once with one more
// record of a hooked type (a removal the entity lacks, which changes nothing), which sends the whole batch
// through the general steps. Both worlds must end alike: archetypes in creation order, rows in order, values.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "WorldChecks.h"
#include "ecs/World.h"

using namespace ecs_test;
using kel::Entity;
using kel::Q;
using kel::World;

namespace {

// Create leaves the new entity without any component, while CreateAndAdd also requests its first
// one in the same batch.
enum class Kind { Add, Remove, Destroy, Create, CreateAndAdd };
// The defaults let an op without type or value be written short, as in {1, Kind::Destroy}.
struct Op {
    int entity;  // index into the scenario's entities (ignored by Create and CreateAndAdd)
    Kind kind;
    char type = 'A';  // 'A', 'B' or 'C'
    int value = 0;
};

// Outside an iteration the change takes effect at once, as the constructor of Side needs. Inside
// the For of Play the same call is only recorded.
void AddType(const Entity& e, char type, int value) {
    if (type == 'A') e.AddComponent<A>({value});
    if (type == 'B') e.AddComponent<B>({value});
    if (type == 'C') e.AddComponent<C>({value});
}
void RemoveType(const Entity& e, char type) {
    if (type == 'A') e.RemoveComponent<A>();
    if (type == 'B') e.RemoveComponent<B>();
    if (type == 'C') e.RemoveComponent<C>();
}

// One world of the pair: the scenario's entities, a spare entity for the forcing record, and the batches.
struct Side {
    World world;
    std::vector<Entity> entities;
    // Both worlds get the spare, forced or not, so that slots and rows line up in the dumps. It
    // holds only C and so lacks Hooked.
    Entity spare;

    // The two sides must be built by the same steps in the same order, because the dumps compare
    // slot numbers and the order in which archetypes were made.
    Side(const std::vector<std::string>& initial) {
        // Known steps first, from every starting set: adding and removing each type once, directly.
        for (const std::string& set : initial) {
            Entity warm = world.CreateEntity();
            for (char t : set) AddType(warm, t, 0);
            // Each step is undone before the next type, so every type starts from the full set
            // again. For "B" the entity passes through {A, B}, {B}, the empty set, {B}, {B, C} and
            // {B}.
            for (char t : std::string("ABC")) {
                if (set.find(t) == std::string::npos) {
                    AddType(warm, t, 0);
                    RemoveType(warm, t);
                } else {
                    RemoveType(warm, t);
                    AddType(warm, t, 0);
                }
            }
            // The warm entity goes, but the archetypes it passed through stay in the world.
            warm.Destroy();
        }
        for (std::size_t i = 0; i < initial.size(); ++i) {
            Entity e = world.CreateEntity();
            // The value names its owner and type: entity 3 with "BC" gets 31 for B and 32 for C,
            // so a value that ends in the wrong row or pool shows in the dump.
            for (char t : initial[i]) AddType(e, t, int(i) * 10 + (t - 'A'));
            entities.push_back(e);
        }
        spare = world.CreateEntity();
        spare.AddComponent<C>({-1});
    }

    // The driver is the only holder of D, so the callback runs once and the ops form one batch,
    // played back when the For ends. Ops never touch D, which keeps the driver out of their way.
    void Play(const std::vector<Op>& ops, bool forceGeneral) {
        Entity driver = world.CreateEntity();
        driver.AddComponent<D>();
        Q(world).For<D>([&](D&) {
            if (forceGeneral) spare.RemoveComponent<Hooked>();
            for (const Op& op : ops) {
                switch (op.kind) {
                    case Kind::Add:
                        AddType(entities[std::size_t(op.entity)], op.type, op.value);
                        break;
                    case Kind::Remove:
                        RemoveType(entities[std::size_t(op.entity)], op.type);
                        break;
                    case Kind::Destroy:
                        entities[std::size_t(op.entity)].Destroy();
                        break;
                    case Kind::Create:
                        // Appending at once lets later ops of the same batch address the new
                        // entity: with six at the start, the first one made here is index 6.
                        entities.push_back(world.CreateEntity());  // without archetype
                        break;
                    case Kind::CreateAndAdd: {
                        Entity made = world.CreateEntity();  // never deferred
                        AddType(made, op.type, op.value);
                        entities.push_back(made);
                        break;
                    }
                }
            }
        });
        // Destroyed outside the iteration, so this is not part of the batch, and no row of the
        // driver reaches the dump.
        driver.Destroy();
    }

    // Archetypes in creation order, each with its rows' slots and values.
    std::string Dump() {
        std::ostringstream out;
        for (const auto& archetype : world.archetypeMap.archetypes) {
            // Archetypes without rows are printed too, so one that only a single world has made is
            // a difference.
            out << "[" << archetype->ToString() << "]";
            for (int r = 0; r < archetype->Count(); ++r) {
                const int idx = archetype->entities.items[std::size_t(r)];
                out << " " << idx;
                // Row r of each pool belongs to the entity in row r, and a null pool means that
                // the archetype lacks the type. Slot 3 with A 30 and B 31 prints as " 3 a30 b31".
                if (auto* a = archetype->GetComponentPool<A>()) out << " a" << (*a)[r].value;
                if (auto* b = archetype->GetComponentPool<B>()) out << " b" << (*b)[r].value;
                if (auto* c = archetype->GetComponentPool<C>()) out << " c" << (*c)[r].value;
            }
            out << "\n";
        }
        return out.str();
    }
};

void ExpectSameAsGeneral(const std::vector<std::string>& initial,
                         const std::vector<std::vector<Op>>& batches) {
    HookedFixture hooks;  // Hooked's reset hook: a record of it makes a round general
    Side batched(initial);
    Side general(initial);
    // The worlds carry on from batch to batch, so a later batch starts from what the earlier ones
    // left. Comparing after each one names the first batch that differs.
    for (std::size_t b = 0; b < batches.size(); ++b) {
        SCOPED_TRACE("batch " + std::to_string(b));
        batched.Play(batches[b], false);
        general.Play(batches[b], true);
        ASSERT_EQ(batched.Dump(), general.Dump());
        ExpectConsistent(batched.world);
        // The dump walks archetypes and so misses entities that have none. Their life is compared
        // here, index by index, as both lists grow by the same ops.
        for (std::size_t i = 0; i < batched.entities.size(); ++i)
            ASSERT_EQ(batched.entities[i].IsAlive(), general.entities[i].IsAlive()) << "entity " << i;
    }
    EXPECT_TRUE(HookLog::resets.empty());  // the forcing record changed nothing
}

// Op lists for "every entity in [from, to) with step", of one kind and type.
std::vector<Op> Each(int from, int to, int step, Kind kind, char type, int value = 0) {
    std::vector<Op> ops;
    // Adding i gives each entity its own value, and the end is excluded: from 0 to 6 with value 1
    // yields 1 to 6.
    for (int i = from; i < to; i += step) ops.push_back({i, kind, type, value + i});
    return ops;
}
std::vector<Op> Join(std::vector<Op> a, const std::vector<Op>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(CommandBufferBatches, PlayBackAsTheGeneralStepsDo) {
    struct Case {
        const char* name;
        std::vector<std::string> initial;
        std::vector<std::vector<Op>> batches;
    };
    const std::vector<std::string> sixB(6, "B");
    // No two neighbours share a set, so a sweep in index order changes its source archetype at
    // every entity. Entity 5 has no component at all, and entity 6 already holds A, so adding A
    // there only overwrites.
    const std::vector<std::string> mixed = {"B", "BC", "B", "BC", "B", "", "AB", "B"};
    // In the last case the first batch gives A to 400 of these, all but 2, 5, 8 and so on. The
    // second batch then overwrites those 400 and moves the other 200.
    const std::vector<std::string> many(600, "B");
    const std::vector<Case> cases = {
        {"add to a whole archetype, then remove it again",
         sixB,
         {Each(0, 6, 1, Kind::Add, 'A', 1), Each(0, 6, 1, Kind::Remove, 'A')}},
        {"whole archetype in reverse order",
         sixB,
         {Each(0, 6, 1, Kind::Add, 'A'),
          [] {
              // Each only counts upwards, so the descending list is built by hand.
              std::vector<Op> ops;
              for (int i = 5; i >= 0; --i) ops.push_back({i, Kind::Remove, 'A'});
              return ops;
          }()}},
        {"part of an archetype (swaps)",
         sixB,
         {Each(1, 6, 2, Kind::Add, 'A'), Each(0, 6, 3, Kind::Remove, 'B')}},
        {"runs broken by other archetypes",
         mixed,
         {Each(0, 8, 1, Kind::Add, 'A'), Each(0, 8, 1, Kind::Remove, 'B')}},
        {"add and remove of one type on one entity, beside runs",
         sixB,
         {{{0, Kind::Add, 'A', 1},
           {1, Kind::Add, 'A', 2},
           {0, Kind::Remove, 'A'},
           {2, Kind::Add, 'A', 3},
           {3, Kind::Remove, 'B'},
           {3, Kind::Add, 'B', 9},
           {4, Kind::Add, 'A', 4}}}},
        {"two additions to one entity, last value stays",
         sixB,
         {{{0, Kind::Add, 'C', 1}, {1, Kind::Add, 'C', 2}, {0, Kind::Add, 'C', 3}, {2, Kind::Add, 'C', 4}}}},
        {"destroy inside a batch",
         sixB,
         {{{1, Kind::Add, 'A', 1},
           {0, Kind::Add, 'A', 2},
           {1, Kind::Destroy},
           {2, Kind::Add, 'A', 3},
           {3, Kind::Destroy},
           {4, Kind::Remove, 'B'}}}},
        {"overwrite a holder, remove what is absent, inside a run",
         mixed,
         {{{0, Kind::Add, 'A', 1},
           {6, Kind::Add, 'A', 2},
           {2, Kind::Add, 'A', 3},
           {4, Kind::Remove, 'C'},
           {1, Kind::Remove, 'C'},
           {3, Kind::Remove, 'C'}}}},
        {"new entities and steps not known yet",
         sixB,
         {{{0, Kind::CreateAndAdd, 'A', 1},
           {0, Kind::CreateAndAdd, 'A', 2},
           {0, Kind::Add, 'A', 3},
           {1, Kind::Add, 'A', 4}},
          {{6, Kind::Add, 'B', 5}, {7, Kind::Add, 'C', 6}, {0, Kind::Remove, 'B'}, {1, Kind::Remove, 'B'}}}},
        {"entities without archetype",
         sixB,
         {{{0, Kind::Create},
           {6, Kind::Remove, 'A'},
           {0, Kind::Create},
           {7, Kind::Add, 'B', 1},
           {0, Kind::Add, 'A', 2}},
          {{6, Kind::Remove, 'B'}, {7, Kind::Remove, 'B'}}}},
        {"longer than one pass over the pools",
         many,
         {Join(Each(0, 600, 3, Kind::Add, 'A'), Each(1, 600, 3, Kind::Add, 'A')),
          Each(0, 600, 1, Kind::Add, 'A'), Each(0, 600, 1, Kind::Remove, 'B'),
          Each(5, 600, 2, Kind::Remove, 'A')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsGeneral(c.initial, c.batches);
    }
}

TEST(CommandBufferBatches, RandomBatchesPlayBackAsTheGeneralStepsDo) {
    // A fixed seed repeats the same batches in every run, so a failing batch number can be found
    // again.
    std::mt19937 random(19);
    const std::vector<std::string> sets = {"", "A", "B", "C", "AB", "BC", "ABC"};
    std::vector<std::string> initial;
    for (int i = 0; i < 40; ++i) initial.push_back(sets[random() % sets.size()]);
    std::vector<std::vector<Op>> batches;
    // Follows the length that the entity list will have during play, so every drawn index is
    // valid. Destroyed entities stay counted, so ops can also hit dead handles.
    int entities = 40;
    for (int b = 0; b < 150; ++b) {
        std::vector<Op> ops;
        const char type = "ABC"[random() % 3];
        if (random() % 3 == 0) {
            // A sweep over many entities in order: long runs.
            const Kind kind = random() % 2 ? Kind::Add : Kind::Remove;
            for (int i = 0; i < entities; ++i)
                if (random() % 4 != 0) ops.push_back({i, kind, type, int(random() % 1000)});
        }
        // Without a sweep, 0 extra ops leave the batch empty, which then plays back nothing on one
        // side and only the forcing record on the other.
        const int extra = int(random() % 12);
        for (int k = 0; k < extra; ++k) {
            const unsigned roll = random() % 20;
            // Of 20 rolls, one each destroys, creates with a component and creates bare, 8 add (3
            // to 10) and 9 remove (11 to 19).
            const Kind kind = roll == 0   ? Kind::Destroy
                              : roll == 1 ? Kind::CreateAndAdd
                              : roll == 2 ? Kind::Create
                              : roll < 11 ? Kind::Add
                                          : Kind::Remove;
            // Raised before the index is drawn. The creating op ignores its index, and the ops
            // after it may reach the new entity.
            if (kind == Kind::CreateAndAdd || kind == Kind::Create) ++entities;
            ops.push_back(
                {int(random() % unsigned(entities)), kind, "ABC"[random() % 3], int(random() % 1000)});
        }
        batches.push_back(ops);
    }
    ExpectSameAsGeneral(initial, batches);
}
