/*
 * Moves through a list of texts by index: ShowNext advances the index and turns that entry on,
 * HideCurrent turns the entry at the index off without moving it. ShowNext does not hide the
 * earlier text, so HideCurrent has to come before it. From the initial -1, the first ShowNext
 * shows entry 0.
 */
#include "game/tutorials/TexterSteps.h"

#include "engine/Log.h"

namespace game {
namespace {

// Only an index outside the list is logged, and only with report set; an empty reference inside
// the list gives null silently.
engine::GameObject* TextAt(const TexterComp& texter, bool report) {
    const std::int32_t i = texter.curTutorial;
    if (i < 0 || static_cast<std::size_t>(i) >= texter.texters.size()) {
        if (report)
            engine::Log::Error("[TexterComp] texters: expected an entry at index {}, the list has {}", i,
                               texter.texters.size());
        return nullptr;
    }
    return texter.texters[static_cast<std::size_t>(i)].Get();
}

}  // namespace

void TexterSteps::ShowNext(TexterComp& texter) {
    ++texter.curTutorial;
    if (engine::GameObject* text = TextAt(texter, true)) text->SetActive(true);
}

void TexterSteps::HideCurrent(const TexterComp& texter) {
    // A missing text was reported when it was to be shown.
    if (engine::GameObject* text = TextAt(texter, false)) text->SetActive(false);
}

}  // namespace game
