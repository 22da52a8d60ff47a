/*
 * Fills a level-complete card once and gives the screens' buttons their click sound. Update reads
 * the level's score, turns bumps into stars, records the best rating, writes the texts, hands the
 * coins to the wallet and plays the jingle. PlayButtonSounds is a separate entry point that only
 * reads click flags, so it needs no card.
 */
#include "game/screens/WinCardSystem.h"

#include <fmt/format.h>

#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "game/level/SceneFlow.h"
#include "game/score/LevelScore.h"
#include "game/score/StarRating.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UiSounds.h"
#include "game/screens/WinCardComponents.h"
#include "ui/CurrencyComps.h"
#include "ui/CurrencyUISystem.h"

namespace game {
void WinCardSystem::Update() {
    Q().For<WinCardComp>([&](WinCardComp& card) {
        if (card.filled) return;
        // Set before the work, so a card pays its coins and plays its jingle once, however many
        // frames it stays up.
        card.filled = true;
        const LevelScore* score = GetInjection<LevelScore>();
        // Stands in when no LevelScore is injected, so the card is still filled, from default
        // values.
        const LevelScore none;
        const LevelScore& s = score != nullptr ? *score : none;
        const int stars = StarRating::ForBumps(s.bumps);
        const int levelNo = SceneFlow::CurrentLevelNo();
        // Read before RecordBest takes in this result, since the old best is needed for the
        // comparison below.
        const int before = StarRating::Best(levelNo);
        const int best = StarRating::RecordBest(levelNo, stars);
        lastStars_ = stars;
        if (auto* t = card.starsText.Get()) t->text = StarRating::Glyphs(stars);
        if (auto* t = card.statsText.Get()) t->text = fmt::format("Taps {}   Bumps {}", s.taps, s.bumps);
        if (auto* t = card.bestText.Get()) {
            // A best of 0 does not count as beaten: going from 0 to 2 stars shows "Best" with the
            // glyphs, going from 1 to 2 shows "New best!".
            if (stars > before && before > 0)
                t->text = "New best!";
            else
                t->text = fmt::format("Best {}", StarRating::Glyphs(best));
        }
        // One coin per star flies from the stars into the counter; the counter shows the old total until
        // the coins land.
        const std::int64_t total = StarRating::AddCoins(stars);
        // The card's wallet is the level's only one.
        Q().For<kel::CurrencyDataComp>([&](kel::CurrencyDataComp& wallet) { wallet.Init(total, stars); });
        UiSounds::Jingle();
    });
    Get<kel::CurrencyUISystem>().UpdateCounters();
}

void WinCardSystem::PlayButtonSounds() {
    // One flag for all the buttons, so two clicked in the same frame give a single sound.
    bool pressed = false;
    Q().For<ContinueButtonComp>([&](ContinueButtonComp& b) { pressed = pressed || Clicked(b.buttonMono); });
    Q().For<RestartButtonComp>([&](RestartButtonComp& b) { pressed = pressed || Clicked(b.buttonMono); });
    Q().For<GameUIComp>([&](GameUIComp& ui) { pressed = pressed || Clicked(ui.restartButton); });
    Q().For<SettingsUIComp>([&](SettingsUIComp& ui) {
        pressed = pressed || Clicked(ui.settingsButton) || Clicked(ui.vibrationButton) ||
                  Clicked(ui.soundButton) || Clicked(ui.policyButton);
    });
    if (pressed) UiSounds::Button();
}

}  // namespace game
