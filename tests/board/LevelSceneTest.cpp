/*
 * Checks that boards survive being written as scene JSON and read back, that the camera frames
 * them, and that malformed scenes are refused. The round-trip tests turn a Level into scene text,
 * parse that text and compare the result with the Level and with the camera computed for its size.
 * The camera tests project points with ViewPoint and check where they land on screen, for board
 * sizes taken from the level plan. The malformed cases each patch a copy of one small valid scene
 * and look for the expected text in the LevelFileError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/LevelCamera.h"
#include "game/board/LevelGenerator.h"
#include "game/board/LevelScene.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Goes through the text instead of handing over the Json value, so number formatting and syntax
// are part of what the round trip tests.
Json Reparse(const Level& level, int number) {
    return Json::parse(SceneText(LevelToScene(level, number)));
}

TEST(LevelScene, WrittenSceneReadsBackToTheSameBoard) {
    for (int n : {1, 2, 17, 60}) {
        SCOPED_TRACE(n);
        const Level level = GenerateLevel(n, kDefaultSeed);
        const LevelScene back = LevelFromScene(Reparse(level, n), "Level.json");
        EXPECT_EQ(back.name, LevelSceneName(n));
        EXPECT_EQ(back.level, level);
        // The camera reads back as written, so the validator measures the dogs with the shipped view.
        ASSERT_TRUE(back.camera.has_value());
        const LevelCamera want = CameraFor(level.width, level.height);
        // The written position is rounded to four decimals, which moves a coordinate by at most
        // 0.00005, half the tolerance. Pitch and field of view are compared exactly.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(back.camera->position[i], want.position[i], 1e-4);
        EXPECT_EQ(back.camera->pitch, want.pitch);
        EXPECT_EQ(back.camera->fieldOfView, want.fieldOfView);
    }
    // Odd sizes put cell centres on whole numbers, even sizes on halves.
    const Level mixed{4, 5, {{0, 0, Direction::Up}, {3, 4, Direction::Left}, {1, 2, Direction::Down}}};
    // Width 4 puts the columns at x -1.5 to 1.5 and height 5 puts the rows at z -2 to 2, so this
    // one board covers both kinds of centre.
    EXPECT_EQ(LevelFromScene(Reparse(mixed, 3), "x.json").level, mixed);
}

TEST(LevelScene, ObjectsFollowTheSceneContract) {
    Level level = GenerateLevel(1, kDefaultSeed);
    const Json scene = Reparse(level, 1);
    EXPECT_EQ(scene["name"], "Level1");
    // The order of the array is part of the contract: level base, camera and board at 0 to 2, the
    // dogs from 3 on, and the tutorial instance last. That makes 4 objects besides the dogs.
    const Json& objects = scene["objects"];
    // Level 1 ends with the instance of its tutorial.
    ASSERT_EQ(objects.size(), 4 + level.dogs.size());
    EXPECT_EQ(objects.back()["template"], "templates/tutorial/level1_tutorial.json");
    std::set<int> ids;
    // insert reports false in second when the id is already in the set, so a repeated id fails
    // here.
    for (const Json& o : objects) EXPECT_TRUE(ids.insert(o["id"].get<int>()).second);

    // Compares the whole object, so an extra key fails as well as a wrong value.
    EXPECT_EQ(objects[0],
              Json::parse(R"({"id": 1, "name": "Level", "template": "templates/level_base.json"})"));
    const Json& cam = objects[1];
    EXPECT_EQ(cam["name"], "Main Camera");
    EXPECT_EQ(cam["tag"], "MainCamera");
    EXPECT_EQ(cam["components"][0]["type"], "Camera");
    EXPECT_EQ(cam["components"][0]["fieldOfView"], LevelCamera::kFieldOfView);
    EXPECT_EQ(cam["components"][0]["orthographic"], false);
    // Json compares numbers by value across integer and floating types, so the plain zeros here
    // match a written 0.0.
    EXPECT_EQ(cam["transform"]["euler"], Json::array({LevelCamera::kPitch, 0, 0}));
    EXPECT_GT(cam["transform"]["position"][1].get<double>(), 0);  // above
    EXPECT_LT(cam["transform"]["position"][2].get<double>(), 0);  // behind the board
    EXPECT_EQ(objects[2]["name"], "Board");
    EXPECT_EQ(objects[2]["template"], "templates/board.json");
    // The scale holds the board's width and height in cells as x and z; level 1 is 3 wide and 4
    // high.
    EXPECT_EQ(objects[2]["transform"]["scale"], Json::parse("[3, 1, 4]"));

    int tagged = 0;
    for (std::size_t k = 0; k < level.dogs.size(); ++k) {
        // Scene dogs keep the order of level.dogs, so dog k of the level is object 3 + k.
        const Json& dog = objects[3 + k];
        SCOPED_TRACE(dog.dump());
        EXPECT_EQ(dog["name"], "Dog (" + std::to_string(k + 1) + ")");
        EXPECT_EQ(dog["template"], "templates/dog.json");
        // The material number cycles through 1, 2, 3, 0: k = 0 gives 1, k = 3 gives 0 and k = 4
        // gives 1 again.
        EXPECT_EQ(dog["overrides"], Json::parse(R"({"MoveSerialized": {"component": {"DogMaterial": )" +
                                                std::to_string((k + 1) % 4) + "}}}"));
        EXPECT_EQ(dog["transform"]["euler"][1].get<double>(), YawOf(level.dogs[k].dir));
        std::set<std::string> keys;
        for (auto it = dog.begin(); it != dog.end(); ++it) keys.insert(it.key());
        // Every dog waits for the tutorial; the tutorial dog carries the tag for the scene and for the world.
        Json components = Json::parse(R"([{"type": "DogTutorialSerialized"}])");
        if (level.dogs[k].tutorial) {
            EXPECT_EQ(dog["tag"], "dog_2");
            ++tagged;
            // Only the tutorial dog may carry a tag key. Taking it out here lets one key set below
            // serve for all dogs, while a tag on another dog stays in the set and fails.
            keys.erase("tag");
            // Arrays compare in order, so the tag component has to come after the tutorial one.
            components.push_back(Json::parse(R"({"type": "TagSerialized", "tagName": "dog_2"})"));
        }
        EXPECT_EQ(dog["components"], components);
        EXPECT_EQ(keys,
                  (std::set<std::string>{"id", "name", "template", "transform", "overrides", "components"}));
    }
    EXPECT_EQ(tagged, 1);
}

// Every board size the levels use, from the generator's plan.
std::vector<std::pair<int, int>> BoardSizes() {
    // The set keeps one entry per size, however many levels share it.
    std::set<std::pair<int, int>> sizes;
    for (int n = 1; n <= kShippedLevels; ++n) sizes.insert({SpecFor(n).width, SpecFor(n).height});
    std::vector<std::pair<int, int>> out(sizes.begin(), sizes.end());
    // Sorted by area, because callers take front() as the smallest board and back() as the
    // largest. Sizes of equal area, such as 3x4 and 4x3, may come in either order.
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.first * a.second < b.first * b.second; });
    return out;
}

TEST(LevelCamera, BoardFillsTheViewBelowTheHud) {
    // ViewPoint gives x and y as fractions of the view, with y growing upwards. The HUD band is
    // therefore taken off 1, while the bottom band is used as it is.
    const double bandTop = 1 - LevelCamera::kHudBand / LevelCamera::kViewHeight;
    const double bandBottom = LevelCamera::kBottomBand / LevelCamera::kViewHeight;
    for (const auto& [w, h] : BoardSizes()) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const LevelCamera cam = CameraFor(w, h);
        const double hw = w / 2.0 + LevelCamera::kMargin, hh = h / 2.0 + LevelCamera::kMargin;
        // Each bound starts at the opposite end of the view, so the first projected corner inside
        // the view replaces all four.
        double left = 1, right = 0, bottom = 1, top = 0;
        // Projects the eight corners of a box around the board, margin included, from the ground
        // up to a dog's height. With every corner in front of the camera, the box's outline on
        // screen is bounded by its corners, so no inner point needs checking.
        for (double x : {-hw, hw})
            for (double z : {-hh, hh})
                for (double y : {0.0, LevelCamera::kDogHeight}) {
                    const auto v = ViewPoint(cam, {x, y, z});
                    // The third value is the depth in front of the camera; at zero or below, the
                    // screen position would mean nothing.
                    EXPECT_GT(v[2], 0);
                    left = std::min(left, v[0]), right = std::max(right, v[0]);
                    bottom = std::min(bottom, v[1]), top = std::max(top, v[1]);
                }
        constexpr double kTol = 1e-4;  // the written position is rounded to 0.1 mm
        EXPECT_GE(left, -kTol);
        EXPECT_LE(right, 1 + kTol);
        EXPECT_GE(bottom, bandBottom - kTol);
        EXPECT_LE(top, bandTop + kTol) << "the far row's heads stay below the HUD";
        // As close as the fit allows: the board touches the sides or the band's ends.
        EXPECT_LT(std::min({left, 1 - right, bottom - bandBottom, bandTop - top}), 0.01);
        // Centred in the band below the HUD, not in the whole view.
        EXPECT_NEAR((bottom + top) / 2, (bandBottom + bandTop) / 2, 0.002);
        // The board's far edge shows above its near edge: the camera looks at +z from below it on screen.
        EXPECT_GT(ViewPoint(cam, {0, 0, h / 2.0})[1], ViewPoint(cam, {0, 0, -h / 2.0})[1]);
        // A dog walking off the board along any line passes the removal margins (10 % above the top, 15 %
        // right of the right edge, the plain left and bottom edges) while still in front of the camera.
        auto leaves = [&](std::array<double, 3> p, std::array<double, 3> step) {
            // The starting point is tested before the first step. At 0.05 a step the loop covers
            // 200 units, after which the dog counts as never having left.
            for (int i = 0; i < 4000; ++i, p = {p[0] + step[0], p[1], p[2] + step[2]}) {
                const auto v = ViewPoint(cam, p);
                // Reaching the camera's plane before leaving the view fails the walk, since the
                // removal margins could not be judged from there on.
                if (v[2] <= 0) return false;
                if (v[1] > 1.1 || v[1] < 0 || v[0] < 0 || v[0] > 1.15) return true;
            }
            return false;
        };
        // Walks start at the board's corners, two in each of the four directions, so they run
        // along the outermost lines.
        for (double edge : {-1.0, 1.0}) {
            EXPECT_TRUE(leaves({edge * w / 2.0, 0, h / 2.0}, {0, 0, 0.05}));
            EXPECT_TRUE(leaves({edge * w / 2.0, 0, -h / 2.0}, {0, 0, -0.05}));
            EXPECT_TRUE(leaves({w / 2.0, 0, edge * h / 2.0}, {0.05, 0, 0}));
            EXPECT_TRUE(leaves({-w / 2.0, 0, edge * h / 2.0}, {-0.05, 0, 0}));
        }
    }
}

// A dog's body on screen, measured here straight from the projection: from the back of its torso to its nose.
double DogPixels(const LevelCamera& cam, double x, double z, double dx, double dz) {
    // The direction (dx, dz) must have length 1. The two points then lie 0.3 behind and 0.55 ahead
    // of the cell centre, a body 0.85 units long at height 0.36.
    const auto a = ViewPoint(cam, {x - 0.3 * dx, 0.36, z - 0.3 * dz});
    const auto b = ViewPoint(cam, {x + 0.55 * dx, 0.36, z + 0.55 * dz});
    // Scales view fractions to a view of 540 x 960 pixels: a difference of 0.1 across is 54 px,
    // but 96 px upwards.
    return std::hypot((a[0] - b[0]) * 540, (a[1] - b[1]) * 960);
}

TEST(LevelCamera, DogsStayReadableOnTheLargestAndSmallestBoards) {
    const std::vector<std::pair<int, int>> sizes = BoardSizes();
    const auto [lw, lh] = sizes.back();
    const auto [sw, sh] = sizes.front();
    EXPECT_EQ(std::pair(sw, sh), std::pair(3, 4));
    EXPECT_GE(lw * lh, 54) << "the largest board is the 6 x 9 one";
    const LevelCamera large = CameraFor(lw, lh), small = CameraFor(sw, sh);
    // The far corners hold the shortest dogs; one facing along z is foreshortened by the tilt.
    const double farZ = (lh - 1) / 2.0, farX = (lw - 1) / 2.0;
    // farX and farZ are the centres of the corner cells: 2.5 and 4 on a 6 x 9 board. The negative
    // farZ below covers the near row.
    for (double x : {-farX, farX})
        for (const auto& [dx, dz] : {std::pair{1.0, 0.0}, std::pair{0.0, 1.0}}) {
            EXPECT_GE(DogPixels(large, x, farZ, dx, dz), 60.0) << x << " " << dx;
            EXPECT_GE(DogPixels(large, x, -farZ, dx, dz), 60.0);
        }
    // Ties ShortestDogPixels to the independent measurement above, within half a pixel, so the
    // checks after this one can rely on it alone.
    EXPECT_NEAR(ShortestDogPixels(large, lw, lh), DogPixels(large, farX, farZ, 0, 1), 0.5);
    EXPECT_GE(ShortestDogPixels(large, lw, lh), 60.0);
    // The smallest board is drawn much larger, and no board size of the plan goes under 60 px.
    EXPECT_GT(ShortestDogPixels(small, sw, sh), 100.0);
    for (const auto& [w, h] : sizes)
        EXPECT_GE(ShortestDogPixels(CameraFor(w, h), w, h), 60.0) << w << "x" << h;
}

// One way to spoil the small scene. The patch goes to the entry at index object of its objects
// array: 0 is the level base, 1 the board, 2 and 3 the dogs.
struct BadScene {
    const char* name;
    const char* patch;  // JSON merge patch applied to one object of the small scene
    int object;
    // Text that must occur somewhere in the error message; it need not be the whole message.
    std::string says;
};

TEST(LevelScene, MalformedScenesNameTheFileAndPointer) {
    // A 3x2 board has its cell centres at x -1, 0, 1 and z -0.5, 0.5, and the two dogs stand in
    // opposite corners. The scene has no camera, so the camera cases below turn object 0 into one.
    const Json base = Json::parse(R"json({"name": "Level9", "objects": [
        {"id": 1, "name": "Level", "template": "templates/level_base.json"},
        {"id": 2, "name": "Board", "template": "templates/board.json", "transform": {"scale": [3, 1, 2]}},
        {"id": 3, "name": "Dog (1)", "template": "templates/dog.json",
         "transform": {
    "position" : [ -1, 0, -0.5 ], "euler" : [ 0, 90, 0 ]}},
        {"id": 4, "name": "Dog (2)", "template": "templates/dog.json",
         "transform": {"position": [1, 0, 0.5], "euler": [0, 0, 0]}}]
})json");
    // The unpatched scene has to load, otherwise the cases below could fail for a reason other
    // than their patch.
    ASSERT_EQ(LevelFromScene(base, "Level9.json").level.dogs.size(), 2u);

    // Pointers in the messages count from 0, so /objects/2 is the dog with id 3. The 1e300 case is
    // a valid double that no integer column could hold, and it must end in the ordinary cell
    // message. In the last case the board keeps its template and changes only its name, yet no
    // longer counts as the board.
    const std::vector<BadScene> cases = {
        {"off-centre", R"({"transform": {"position": [-0.7, 0, -0.5]}})", 2,
         "Level9.json: at /objects/2/transform/position: expected the centre of a board cell"},
        {"above the board", R"({"transform": {"position": [-1, 0.5, -0.5]}})", 2,
         "/objects/2/transform/position"},
        {"outside the board", R"({"transform": {"position": [2, 0, -0.5]}})", 3,
         "at /objects/3/transform/position: expected a cell of the 3x2 board, got [2.0,0.0,-0.5]"},
        {"far off the board", R"({"transform": {"position": [1e300, 0, -0.5]}})", 3,
         "at /objects/3/transform/position: expected a cell of the 3x2 board"},
        {"nested template value", R"({"template": [[[[["x"]]]]]})", 3,
         "at /objects/3/template: expected \"templates/dog.json\", got an array of 1"},
        {"same cell", R"({"transform": {"position": [-1, 0, -0.5]}})", 3,
         "at /objects/3/transform/position: expected a free cell (taken by /objects/2)"},
        {"diagonal yaw", R"({"transform": {"euler": [0, 45, 0]}})", 3,
         "at /objects/3/transform: expected a yaw that is a multiple of 90 degrees, got 45"},
        {"tilted dog", R"({"transform": {"euler": [10, 90, 0]}})", 2, "at /objects/2/transform/euler"},
        {"no position", R"({"transform": {"position": null}})", 2,
         "at /objects/2/transform/position: expected a cell position"},
        {"position not numbers", R"({"transform": {"position": [1, "a", 0]}})", 2,
         "at /objects/2/transform/position: expected an array of three numbers"},
        {"dog not from the dog template", R"({"template": "templates/cat.json"})", 3,
         "at /objects/3/template: expected \"templates/dog.json\", got \"templates/cat.json\""},
        {"fractional board", R"({"transform": {"scale": [2.5, 1, 2]}})", 1, "at /objects/1/transform/scale"},
        {"board too big", R"({"transform": {"scale": [3, 1, 99]}})", 1, "at /objects/1/transform/scale"},
        {"camera turned",
         R"({"name": "Main Camera", "transform": {"position": [0, 9, -3], "euler": [72, 30, 0]},
             "components": [{"type": "Camera", "fieldOfView": 20}]})",
         0, "at /objects/0/transform/euler: expected a tilt down about x only"},
        {"camera field of view",
         R"({"name": "Main Camera", "transform": {"position": [0, 9, -3], "euler": [72, 0, 0]},
             "components": [{"type": "Camera", "fieldOfView": "wide"}]})",
         0, "at /objects/0/components/0/fieldOfView: expected degrees between 0 and 180, got \"wide\""},
        {"orthographic camera",
         R"({"name": "Main Camera", "transform": {"position": [0, 9, -3], "euler": [72, 0, 0]},
             "components": [{"type": "Camera", "orthographic": 1, "fieldOfView": 20}]})",
         0, "at /objects/0/components/0/orthographic: expected a perspective camera (false), got 1"},
        {"camera without a Camera",
         R"({"name": "Main Camera", "transform": {"position": [0, 9, -3], "euler": [72, 0, 0]}})", 0,
         "at /objects/0/components: expected an array with a Camera component"},
        {"no board", R"({"name": "Table"})", 1,
         "at /objects: expected an instance of \"templates/board.json\""},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case patches a fresh copy, so changes do not add up from one case to the next.
        Json scene = base;
        // A merge patch merges objects key by key, replaces arrays whole and removes a key whose
        // value is null. The "no position" case thus drops the position but keeps the yaw.
        scene["objects"][static_cast<std::size_t>(c.object)].merge_patch(Json::parse(c.patch));
        // Caught by hand instead of with EXPECT_THROW because the message text has to be checked
        // too.
        try {
            LevelFromScene(scene, "Level9.json");
            ADD_FAILURE() << "accepted";
        } catch (const LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Both inputs are valid JSON of the wrong shape: objects that is not an array, and a root that
    // is not an object.
    EXPECT_THROW(LevelFromScene(Json::parse(R"({"objects": 3})"), "a.json"), LevelFileError);
    EXPECT_THROW(LevelFromScene(Json::parse("[1]"), "a.json"), LevelFileError);
    // A number beyond a double's range is a file error like a syntax error, not an escaping exception.
    const auto huge = std::filesystem::temp_directory_path() / "pawpath_level_huge_number.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(huge) << R"({"name": "Level9", "objects": [{"id": 1e400}]})";
    EXPECT_THROW(LoadLevelScene(huge.string(), "huge.json"), LevelFileError);
    // Reached even when the expectation above fails, because EXPECT_THROW does not end the test,
    // so the temporary file does not stay behind.
    std::filesystem::remove(huge);
    // A scene without a name takes the file's.
    Json unnamed = base;
    unnamed.erase("name");
    // The fallback name is the file name without its directory and extension.
    EXPECT_EQ(LevelFromScene(unnamed, "levels/Level12.json").name, "Level12");
}

}  // namespace
}  // namespace game
