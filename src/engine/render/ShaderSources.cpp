// The GLSL sources of the renderer's programs, kept apart from the code that feeds them.
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// Dividing by uScreen takes drawable pixels to 0..1, and times 2 minus 1 takes that to clip space:
// on a screen 200 wide, x = 50 becomes 0.25 and then -0.5. y is not flipped, so pixel row 0 is the
// bottom edge, as Rect has it. Both parts of uScreen must be non-zero.
const char* const k2DVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// The texel is multiplied by the vertex colour, so a solid white texture leaves the plain vertex
// colour and TextCache's white glyphs take on whatever tint the vertices carry.
const char* const k2DFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Instance attributes from location 4 on (InstanceBatcher binds them): mvp columns, colour, normal matrix
// columns whose w carries the vertex-colour and unlit flags.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 iMVP0;
layout(location = 5) in vec4 iMVP1;
layout(location = 6) in vec4 iMVP2;
layout(location = 7) in vec4 iMVP3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iNormal0;
layout(location = 10) in vec4 iNormal1;
layout(location = 11) in vec4 iNormal2;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
flat out vec4 vTint;
flat out vec2 vFlags;
void main() {
    gl_Position = mat4(iMVP0, iMVP1, iMVP2, iMVP3) * vec4(aPos, 1.0);
    vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    vColor = aColor;
    vUV = aUV;
    vTint = iColor;
    vFlags = vec2(iNormal0.w, iNormal1.w);
}
)";

// uLightDir points the way the light travels, hence the minus sign, and must arrive with unit
// length because only the normal is normalised here. With ambient 0.2, light 1.0 and a normal 60
// degrees off the light, diffuse is 0.5 and rgb is scaled by 0.7; alpha is left alone.
const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
flat in vec4 vTint;
flat in vec2 vFlags;
uniform bool uTextured;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = vTint;
    if (vFlags.x > 0.5) c *= vColor;
    // Texture rows are stored top first; uv (0,0) is the image's bottom-left.
    if (uTextured) c *= texture(uTex, vec2(vUV.x, 1.0 - vUV.y));
    if (vFlags.y < 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = c;
}
)";

}  // namespace engine::shaders
