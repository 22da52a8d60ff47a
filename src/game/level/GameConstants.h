#pragma once

#include <cstdint>
#include <string>

#include "engine/LayerMask.h"
#include "engine/animation/StateHash.h"

namespace game {

// Animation states of the settings panel.
struct AnimC {
    struct StateName {
        static constexpr const char* Base_Layer_SettingsReveal = "Base Layer.SettingsReveal";
        static constexpr const char* Base_Layer_Empty = "Base Layer.Empty";
        static constexpr const char* Base_Layer_SettingsHide = "Base Layer.SettingsHide";
    };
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
    static constexpr const char* IgnoreRaycast = "Ignore Raycast";
    static constexpr const char* Player = "Player";
    static constexpr const char* Water = "Water";
    static constexpr const char* UI = "UI";
    static constexpr const char* PlayerListener = "PlayerListener";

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

struct TagC {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
};

struct ResourceC {
    static inline const std::string CustomSceneManager = "CustomSceneManager";
    static inline const std::string LoadingUI = "LoadingUI";
    static inline const std::string FakeBannerAdPopup = "FakeBannerAdPopup";
    static inline const std::string FakeInterAdPopup = "FakeInterAdPopup";
    static inline const std::string FakeRewardAdPopup = "FakeRewardAdPopup";
};

// Property ids of the text shaders; stable hashes of the property names. Nothing reads them.
struct ShaderC {
    static std::int32_t PropertyToId(const char* name) { return engine::StringToHash(name); }
    static inline const std::int32_t MainTex_Texture = PropertyToId("_MainTex");
    static inline const std::int32_t FaceColor_Color = PropertyToId("_FaceColor");
    static inline const std::int32_t OutlineColor_Color = PropertyToId("_OutlineColor");
    static inline const std::int32_t OutlineWidth_Range = PropertyToId("_OutlineWidth");
    static inline const std::int32_t FaceDilate_Range = PropertyToId("_FaceDilate");
    static inline const std::int32_t UnderlayColor_Color = PropertyToId("_UnderlayColor");
    static inline const std::int32_t ClipRect_Vector = PropertyToId("_ClipRect");
    static inline const std::int32_t Padding_Float = PropertyToId("_Padding");
    static inline const std::int32_t StencilComp_Float = PropertyToId("_StencilComp");
    static inline const std::int32_t ColorMask_Float = PropertyToId("_ColorMask");
    static inline const std::int32_t UseUIAlphaClip_Float = PropertyToId("_UseUIAlphaClip");
};

}  // namespace game
