/*
 * Gathers the strings by which code refers to animation states, layers, tags and resources, so
 * that each spelling lives in one place. The groups become usable at different times: state, layer
 * and tag names are compile-time constants, hashes and resource names are built during static
 * initialisation, and layer indexes are resolved when asked for.
 */
#pragma once

// The game's named constants: animation states, layers, tags and resource names.

#include <cstdint>
#include <string>

#include "engine/LayerMask.h"
#include "engine/animation/StateHash.h"
#include "game/level/ShaderC.h"

namespace game {

// Animation states of the settings panel.
struct AnimC {
    // These are constexpr and so ready before any dynamic initialisation, which the hashes below
    // rely on.
    struct StateName {
        static constexpr const char* Base_Layer_SettingsReveal = "Base Layer.SettingsReveal";
        static constexpr const char* Base_Layer_Empty = "Base Layer.Empty";
        static constexpr const char* Base_Layer_SettingsHide = "Base Layer.SettingsHide";
    };
    // Each hash is computed from the name above, so the two cannot drift apart. Being inline, it
    // exists once in the program however many sources include this header. A static initialiser in
    // another source may run before it is set.
    struct StateHash {
        static inline const std::int32_t Base_Layer_SettingsReveal =
            engine::StringToHash(StateName::Base_Layer_SettingsReveal);
        static inline const std::int32_t Base_Layer_Empty = engine::StringToHash(StateName::Base_Layer_Empty);
        static inline const std::int32_t Base_Layer_SettingsHide =
            engine::StringToHash(StateName::Base_Layer_SettingsHide);
    };
};

// Layer names and their indexes. The indexes are looked up on first use, after the project settings are
// read (the layer table is not there yet at static initialisation).
struct LayerC {
    static constexpr const char* Default = "Default";
    static constexpr const char* TransparentFX = "TransparentFX";
    // The text is what the lookup receives, and it can differ from the identifier: this one has a
    // space.
    static constexpr const char* IgnoreRaycast = "Ignore Raycast";
    static constexpr const char* Player = "Player";
    static constexpr const char* Water = "Water";
    static constexpr const char* UI = "UI";
    static constexpr const char* PlayerListener = "PlayerListener";

    // Each call looks the name up again, since nothing is cached here; a caller that needs an
    // index often can keep the result once the project settings are read.
    static int DefaultLayer() { return Resolve(Default); }
    static int TransparentFXLayer() { return Resolve(TransparentFX); }
    static int IgnoreRaycastLayer() { return Resolve(IgnoreRaycast); }
    static int PlayerLayer() { return Resolve(Player); }
    static int WaterLayer() { return Resolve(Water); }
    static int UILayer() { return Resolve(UI); }
    static int PlayerListenerLayer() { return Resolve(PlayerListener); }

private:
    static int Resolve(const char* name) { return engine::LayerMask::NameToLayer(name); }
};

// Tags and layers are separate sets even where the text is the same: Player is in both, so take
// the constant from the struct that fits the call.
struct TagC {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
};

// These are std::string objects, unlike the character pointers above, so they are constructed at
// startup and should not be read from another source's static initialiser.
struct ResourceC {
    static inline const std::string CustomSceneManager = "CustomSceneManager";
    static inline const std::string LoadingUI = "LoadingUI";
    static inline const std::string FakeBannerAdPopup = "FakeBannerAdPopup";
    static inline const std::string FakeInterAdPopup = "FakeInterAdPopup";
    static inline const std::string FakeRewardAdPopup = "FakeRewardAdPopup";
    // The text-rendering package's own resources; nothing loads them by these names.
    static inline const std::string TMP_Settings = "TMP Settings";
    static inline const std::string LiberationSans_SDF = "Fonts & Materials/LiberationSans SDF";
    static inline const std::string LiberationSans_SDF_Fallback =
        "Fonts & Materials/LiberationSans SDF - Fallback";
    static inline const std::string EmojiOne = "Sprite Assets/EmojiOne";
    static inline const std::string Default_Style_Sheet = "Style Sheets/Default Style Sheet";
    static inline const std::string LineBreaking_Leading_Characters = "LineBreaking Leading Characters";
    static inline const std::string LineBreaking_Following_Characters = "LineBreaking Following Characters";
};

}  // namespace game
