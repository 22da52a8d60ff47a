// The graphics-device rule of the boot scene reaches the renderer that draws the game.
#include <filesystem>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/render/RenderSubsystem.h"
#include "game/boot/PreloadMono.h"
#include "game/boot/Startup.h"

namespace game_test {
namespace {

// Each case builds its own window, renderer and host, so the sample count left by one device can't
// leak into the next. The listed device name stands in for the real one, which makes both outcomes
// testable on whatever machine runs the test.
TEST(AntiAliasingRule, BootOnAPowerVrDeviceDrawsWithoutMultisampling) {
    struct Case {
        const char* device;
        int samples;
    };
    const Case cases[] = {{"PowerVR Rogue GE8320", 1}, {"Mali-G72 MP3", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        engine::RenderSubsystem render{engine::WindowSettings{engine::RunMode::Offscreen, 540, 960}};
        ASSERT_EQ(render.GetWindow().GetMode(), engine::RunMode::Offscreen)
            << render.GetWindow().GetFallbackReason();
        engine::Input input;
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = std::filesystem::temp_directory_path() / "pawpath_aa_rule_data";
        options.config.deterministic = true;
        options.render = &render;
        {
            game::GameHost host(options, input);
            EXPECT_EQ(host.Engine().GraphicsDeviceName(), render.GetWindow().GetDeviceName());
            // The renderer starts at 4 samples, so a later 1 can only come from the boot, while
            // the Mali case has to leave the 4 alone.
            ASSERT_EQ(render.GetRenderer().GetEffectiveSamples(), 4);
            // Has to precede Startup, since the boot picks the sample count from this name.
            host.Engine().SetGraphicsDeviceName(c.device);  // in place of the real one
            game::Startup(host.Engine());
            EXPECT_EQ(render.GetRenderer().GetSamples(), c.samples);
            EXPECT_EQ(render.GetRenderer().GetEffectiveSamples(), c.samples);
            host.RunFrames(2);
        }
        // The host died with the inner block while the renderer still lives, so the static
        // callback must be empty by now.
        EXPECT_FALSE(game::PreloadMono::setAntiAliasing) << "the host lets go of the renderer";
    }
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "pawpath_aa_rule_data", ec);
}

}  // namespace
}  // namespace game_test
