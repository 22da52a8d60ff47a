/*
 * Expands one macro list of shader properties twice: first into an integer constant per property,
 * then into a table that pairs each constant's address with its field name and property name. Both
 * expansions read the same list, so a new row adds the field and its table entry together and
 * their order cannot drift apart. The helper macros are undefined again as soon as they have been
 * used, which keeps them out of the files that include this header.
 */
#pragma once

// Property ids of the text-rendering shaders (distance field, its surface and masking variants, bitmap and
// sprite), one field per property named after the property and its kind. Nothing reads them.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/animation/StateHash.h"

namespace game {

// X(field name, property name), in the order of the shaders' property lists.
#define PAWPATH_TEXT_SHADER_PROPERTIES(X)                \
    X(MainTex_Texture, "_MainTex")                       \
    X(FaceTex_Texture, "_FaceTex")                       \
    X(FaceUVSpeedX_Range, "_FaceUVSpeedX")               \
    X(FaceUVSpeedY_Range, "_FaceUVSpeedY")               \
    X(FaceColor_Color, "_FaceColor")                     \
    X(FaceDilate_Range, "_FaceDilate")                   \
    X(OutlineColor_Color, "_OutlineColor")               \
    X(OutlineTex_Texture, "_OutlineTex")                 \
    X(OutlineUVSpeedX_Range, "_OutlineUVSpeedX")         \
    X(OutlineUVSpeedY_Range, "_OutlineUVSpeedY")         \
    X(OutlineWidth_Range, "_OutlineWidth")               \
    X(OutlineSoftness_Range, "_OutlineSoftness")         \
    X(Bevel_Range, "_Bevel")                             \
    X(BevelOffset_Range, "_BevelOffset")                 \
    X(BevelWidth_Range, "_BevelWidth")                   \
    X(BevelClamp_Range, "_BevelClamp")                   \
    X(BevelRoundness_Range, "_BevelRoundness")           \
    X(LightAngle_Range, "_LightAngle")                   \
    X(SpecularColor_Color, "_SpecularColor")             \
    X(SpecularPower_Range, "_SpecularPower")             \
    X(Reflectivity_Range, "_Reflectivity")               \
    X(Diffuse_Range, "_Diffuse")                         \
    X(Ambient_Range, "_Ambient")                         \
    X(BumpMap_Texture, "_BumpMap")                       \
    X(BumpOutline_Range, "_BumpOutline")                 \
    X(BumpFace_Range, "_BumpFace")                       \
    X(ReflectFaceColor_Color, "_ReflectFaceColor")       \
    X(ReflectOutlineColor_Color, "_ReflectOutlineColor") \
    X(Cube_Texture, "_Cube")                             \
    X(EnvMatrixRotation_Vector, "_EnvMatrixRotation")    \
    X(UnderlayColor_Color, "_UnderlayColor")             \
    X(UnderlayOffsetX_Range, "_UnderlayOffsetX")         \
    X(UnderlayOffsetY_Range, "_UnderlayOffsetY")         \
    X(UnderlayDilate_Range, "_UnderlayDilate")           \
    X(UnderlaySoftness_Range, "_UnderlaySoftness")       \
    X(GlowColor_Color, "_GlowColor")                     \
    X(GlowOffset_Range, "_GlowOffset")                   \
    X(GlowInner_Range, "_GlowInner")                     \
    X(GlowOuter_Range, "_GlowOuter")                     \
    X(GlowPower_Range, "_GlowPower")                     \
    X(WeightNormal_Float, "_WeightNormal")               \
    X(WeightBold_Float, "_WeightBold")                   \
    X(ShaderFlags_Float, "_ShaderFlags")                 \
    X(ScaleRatioA_Float, "_ScaleRatioA")                 \
    X(ScaleRatioB_Float, "_ScaleRatioB")                 \
    X(ScaleRatioC_Float, "_ScaleRatioC")                 \
    X(TextureWidth_Float, "_TextureWidth")               \
    X(TextureHeight_Float, "_TextureHeight")             \
    X(GradientScale_Float, "_GradientScale")             \
    X(ScaleX_Float, "_ScaleX")                           \
    X(ScaleY_Float, "_ScaleY")                           \
    X(PerspectiveFilter_Range, "_PerspectiveFilter")     \
    X(Sharpness_Range, "_Sharpness")                     \
    X(VertexOffsetX_Float, "_VertexOffsetX")             \
    X(VertexOffsetY_Float, "_VertexOffsetY")             \
    X(MaskCoord_Vector, "_MaskCoord")                    \
    X(ClipRect_Vector, "_ClipRect")                      \
    X(MaskSoftnessX_Float, "_MaskSoftnessX")             \
    X(MaskSoftnessY_Float, "_MaskSoftnessY")             \
    X(StencilComp_Float, "_StencilComp")                 \
    X(Stencil_Float, "_Stencil")                         \
    X(StencilOp_Float, "_StencilOp")                     \
    X(StencilWriteMask_Float, "_StencilWriteMask")       \
    X(StencilReadMask_Float, "_StencilReadMask")         \
    X(CullMode_Float, "_CullMode")                       \
    X(ColorMask_Float, "_ColorMask")                     \
    X(SpecColor_Color, "_SpecColor")                     \
    X(FaceShininess_Range, "_FaceShininess")             \
    X(OutlineShininess_Range, "_OutlineShininess")       \
    X(MaskTex_Texture, "_MaskTex")                       \
    X(MaskInverse_Float, "_MaskInverse")                 \
    X(MaskEdgeColor_Color, "_MaskEdgeColor")             \
    X(MaskEdgeSoftness_Range, "_MaskEdgeSoftness")       \
    X(MaskWipeControl_Range, "_MaskWipeControl")         \
    X(DiffusePower_Range, "_DiffusePower")               \
    X(Padding_Float, "_Padding")                         \
    X(Color_Color, "_Color")                             \
    X(UseUIAlphaClip_Float, "_UseUIAlphaClip")

// Holds static members only, so no instance is needed to reach an id or the table.
struct ShaderC {
    // The fields below all take their value from this function, so a change of hash here changes
    // every id at once. It is not constexpr, which is why the fields are const and not constexpr.
    static std::int32_t PropertyToId(std::string_view name) { return engine::StringToHash(name); }

// Turns one row into one field: X(Bevel_Range, "_Bevel") becomes static inline const std::int32_t
// Bevel_Range = PropertyToId("_Bevel"). The semicolon belongs to the macro because the rows of the
// list have no separator between them.
#define PAWPATH_SHADER_FIELD(field, property) static inline const std::int32_t field = PropertyToId(property);
    // Being inline, each field has a single definition in the whole program however many files
    // include the header, so the addresses stored in Properties are the same everywhere. Field
    // names must stay unique within the list, or the struct does not compile.
    PAWPATH_TEXT_SHADER_PROPERTIES(PAWPATH_SHADER_FIELD)
#undef PAWPATH_SHADER_FIELD

    struct Property {
        // Made from the macro argument by the # operator, so it follows a renamed field without
        // further edits. Both views point at string literals, which live as long as the program.
        std::string_view field;
        // The exact text that was hashed, leading underscore included.
        std::string_view name;
        // Points at the static field itself and not at a copy of its value, so it is never null
        // and stays valid for the whole run.
        const std::int32_t* id;
    };
    // Every field with its property name, in field order.
#define PAWPATH_SHADER_ENTRY(field, property) Property{#field, property, &field},
    // The array's length is deduced from the number of rows, so nothing has to be counted by hand
    // when the list changes. Deduction needs elements of one type, which is why the entry macro
    // spells out Property. The row from the example above becomes Property{"Bevel_Range",
    // "_Bevel", &Bevel_Range}, and the comma after the last entry is allowed in a braced list.
    static inline const std::array Properties{PAWPATH_TEXT_SHADER_PROPERTIES(PAWPATH_SHADER_ENTRY)};
#undef PAWPATH_SHADER_ENTRY
};

#undef PAWPATH_TEXT_SHADER_PROPERTIES

}  // namespace game
