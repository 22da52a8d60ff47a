// The game's constant tables: the text shaders' property ids and the resource names.

#include "game/level/GameConstants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Walks the table entry by entry, checking that each id is the hash of its property name and each
// field name is built from that name plus a kind.
TEST(GameConstants, ShaderPropertyIdsAreTheHashesOfTheirNamesOneFieldPerPropertyAndKind) {
    const auto& properties = game::ShaderC::Properties;
    // Stops here on a wrong size, so front() and back() are never called on an empty table.
    ASSERT_EQ(properties.size(), 78u);
    EXPECT_EQ(properties.front().field, "MainTex_Texture");
    EXPECT_EQ(properties.back().field, "UseUIAlphaClip_Float");
    // Sets drop duplicates, so a repeated field, name or id shows up after the loop as a size
    // below 78.
    std::set<std::string_view> fields, names;
    std::set<std::int32_t> ids;
    for (const auto& p : properties) {
        SCOPED_TRACE(std::string(p.field));
        fields.insert(p.field);
        names.insert(p.name);
        ids.insert(*p.id);
        EXPECT_EQ(*p.id, game::ShaderC::PropertyToId(p.name));
        // "_FaceColor" of kind Color is FaceColor_Color.
        ASSERT_EQ(p.name.substr(0, 1), "_");
        // For "_ClipRect" the base is "ClipRect", 8 characters: the first 9 of "ClipRect_Vector"
        // must be "ClipRect_", and what remains, "Vector", is the kind. The two asserts keep both
        // substr calls within the text.
        const std::string_view base = p.name.substr(1);
        ASSERT_EQ(p.field.substr(0, base.size() + 1), std::string(base) + "_");
        const std::string_view kind = p.field.substr(base.size() + 1);
        EXPECT_TRUE(kind == "Texture" || kind == "Color" || kind == "Range" || kind == "Vector" ||
                    kind == "Float")
            << kind;
    }
    EXPECT_EQ(fields.size(), 78u);
    // As many names as entries means that no property is listed under two kinds.
    EXPECT_EQ(names.size(), 78u);
    EXPECT_EQ(ids.size(), 78u) << "no two properties share an id";
    EXPECT_EQ(game::ShaderC::Padding_Float, game::ShaderC::PropertyToId("_Padding"));
    EXPECT_EQ(game::ShaderC::ClipRect_Vector, game::ShaderC::PropertyToId("_ClipRect"));
}

TEST(GameConstants, ResourceNamesHoldTheGamesAndTheTextPackagesResources) {
    using game::ResourceC;
    // Two constants with the same text would collapse into one element and leave 11.
    const std::set<std::string> names{ResourceC::CustomSceneManager,
                                      ResourceC::LoadingUI,
                                      ResourceC::FakeBannerAdPopup,
                                      ResourceC::FakeInterAdPopup,
                                      ResourceC::FakeRewardAdPopup,
                                      ResourceC::TMP_Settings,
                                      ResourceC::LiberationSans_SDF,
                                      ResourceC::LiberationSans_SDF_Fallback,
                                      ResourceC::EmojiOne,
                                      ResourceC::Default_Style_Sheet,
                                      ResourceC::LineBreaking_Leading_Characters,
                                      ResourceC::LineBreaking_Following_Characters};
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(ResourceC::CustomSceneManager, "CustomSceneManager");
    EXPECT_EQ(ResourceC::LoadingUI, "LoadingUI");
}

}  // namespace
