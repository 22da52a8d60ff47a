// Field tables and scene types of the game's tutorials.
#include "game/tutorials/TutorialRegistration.h"

#include "ecs_bridge/SerializedComponent.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldTable.h"
#include "game/tutorials/SequentialTutorialTestMono.h"
#include "game/tutorials/TutorialBaseMono.h"
#include "game/tutorials/TutorialGameSerialized.h"
#include "tutorial/TutorialSerialized.h"

namespace game {

// The Describe overloads here pair a key string with a member pointer. The key is independent of
// the C++ name, so renaming a member leaves the key as it was; change the key only together with
// the data that uses it.
void Describe(engine::FieldTable<TexterComp>& t) {
    t.Add("curTutorial", &TexterComp::curTutorial).Add("texters", &TexterComp::texters);
}
void Describe(engine::FieldTable<SequentialTutorialComp>& t) {
    t.Add("tutorials", &SequentialTutorialComp::tutorials)
        .Add("currentTutorialIndex", &SequentialTutorialComp::currentTutorialIndex);
}
void Describe(engine::FieldTable<TutorialPlayableComp>& t) {
    t.Add("level", &TutorialPlayableComp::level).Add("meshRenderer", &TutorialPlayableComp::meshRenderer);
}

void RegisterTutorialSceneTypes() {
    kel::RegisterTutorialComponents();
    kel::RegisterSerialized<TutorialTextSerialized>("TutorialTextSerialized");
    kel::RegisterSerialized<SequentialTutorialSerialized>("SequentialTutorialSerialized");
    kel::RegisterSerialized<TutorialPlayableSerialized>("TutorialPlayableSerialized");
    // targetTag is the one field registered, and ForceTapTutorial::Steps finds its target by it.
    // The context and the routine are left out because Initialize fills them at run time.
    engine::RegisterComponent<ForceTapTutorial>("ForceTapTutorial")
        .Field("targetTag", &ForceTapTutorial::targetTag);
    // Both tags are needed: DragDropTutorial::Steps logs an error and ends at once if either finds
    // no living entity.
    engine::RegisterComponent<DragDropTutorial>("DragDropTutorial")
        .Field("fromTargetTag", &DragDropTutorial::fromTargetTag)
        .Field("toTargetTag", &DragDropTutorial::toTargetTag);
    engine::RegisterComponent<SequentialTutorialTestMono>("SequentialTutorialTestMono");
}

}  // namespace game
