/*
 * Converts a Level to scene JSON and back. LevelToScene builds the object list and SceneText
 * prints it; LoadLevelScene reads a file and hands the JSON to LevelFromScene. Reading recognises
 * objects by name, collects the dogs first and places them once the board size is known. The Read
 * helpers check each value before using it, and a mismatch ends in Fail, which throws
 * LevelFileError with the file and the JSON pointer of the place.
 */
#include "game/board/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "game/board/LevelCamera.h"
#include "game/board/LevelSolver.h"
#include "game/board/TutorialLevel.h"
#include "json_file/JsonFile.h"

namespace game {
namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Short decimals for positions; cell centres are multiples of 0.5.
double Tidy(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    // Negative zero equals 0.0, so this turns it into plain zero and keeps "-0.0" out of the
    // written text.
    return r == 0.0 ? 0.0 : r;
}

OJson Vec3(double x, double y, double z) {
    return OJson::array({Tidy(x), Tidy(y), Tidy(z)});
}

// Being noreturn, it lets the readers use a value right after the check and lets ReadCamera end
// without a return. The root's pointer is an empty string, shown as "/".
[[noreturn]] void Fail(const std::string& file, const Json::json_pointer& at, const std::string& expected,
                       const Json* got = nullptr) {
    std::string msg =
        fmt::format("{}: at {}: expected {}", file, at.to_string().empty() ? "/" : at.to_string(), expected);
    if (got) msg += ", got " + ShownJson(*got);
    throw LevelFileError(msg);
}

// Returns a reference into `obj`, which must outlive it; a missing key is reported at the path it
// should have had.
const Json& Member(const std::string& file, const Json& obj, const Json::json_pointer& at, const char* key,
                   const char* expected) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(file, at / key, expected);
    return *it;
}

std::array<double, 3> ReadVec3(const std::string& file, const Json& v, const Json::json_pointer& at) {
    // The size is tested before the elements, so the indexes exist when they are read.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        Fail(file, at, "an array of three numbers", &v);
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = v[i].get<double>();
        // The camera position gets no range check later on, so infinity or NaN has to stop here.
        if (!std::isfinite(out[i])) Fail(file, at, "finite numbers", &v);
    }
    return out;
}

bool Near(double a, double b) {
    // An absolute tolerance, wide enough for the four decimals that Tidy writes; cells, degrees
    // and quaternion parts all share it.
    return std::abs(a - b) <= 1e-3;
}

int ReadSide(const std::string& file, const Json& scale, const Json::json_pointer& at, double v) {
    const double r = std::round(v);
    // The range is tested while the side is still a double, so the cast below cannot overflow.
    // 4.0004 passes as 4, 4.2 fails.
    if (!Near(v, r) || r < 1 || r > kMaxBoardSide)
        Fail(file, at, fmt::format("a whole number of cells 1..{} in x and z and 1 in y", kMaxBoardSide),
             &scale);
    return static_cast<int>(r);
}

// A dog as read from the file, before the board size is known; `at` keeps its path for errors
// found in the second pass.
struct PendingDog {
    Json::json_pointer at;
    std::array<double, 3> position{};
    double yaw = 0;
    bool tutorial = false;
};

// The dog's yaw from `euler` [0, yaw, 0] or a `rotation` quaternion about y.
double ReadYaw(const std::string& file, const Json& transform, const Json::json_pointer& at) {
    // `euler` wins when both are present, and a transform with neither counts as yaw 0.
    if (auto e = transform.find("euler"); e != transform.end()) {
        const auto eu = ReadVec3(file, *e, at / "euler");
        if (!Near(eu[0], 0) || !Near(eu[2], 0))
            Fail(file, at / "euler", "a turn about y only, [0, yaw, 0]", &*e);
        return eu[1];
    }
    if (auto q = transform.find("rotation"); q != transform.end()) {
        const Json& v = *q;
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); }))
            Fail(file, at / "rotation", "a quaternion [x, y, z, w]", &v);
        const double x = v[0].get<double>(), y = v[1].get<double>(), z = v[2].get<double>(),
                     w = v[3].get<double>();
        // With x and z at 0, unit length comes down to y * y + w * w = 1.
        if (!Near(x, 0) || !Near(z, 0) || !Near(y * y + w * w, 1))
            Fail(file, at / "rotation", "a unit quaternion about y only", &v);
        // A turn by a about y has y = sin(a / 2) and w = cos(a / 2): y = w = 0.7071 gives 2 * 45 =
        // 90 degrees. The negated quaternion is the same turn but gives -270, so the result can
        // lie outside 0..360.
        return 2.0 * std::atan2(y, w) * 180.0 / 3.14159265358979323846;
    }
    return 0.0;
}

// The level camera's position, pitch (euler [pitch, 0, 0]) and its Camera component's field of view.
LevelCamera ReadCamera(const std::string& file, const Json& o, const Json::json_pointer& at) {
    LevelCamera cam;
    const Json& transform = Member(file, o, at, "transform", "a transform");
    if (!transform.is_object()) Fail(file, at / "transform", "an object", &transform);
    cam.position = ReadVec3(file, Member(file, transform, at / "transform", "position", "a position"),
                            at / "transform" / "position");
    const auto eu = ReadVec3(file, Member(file, transform, at / "transform", "euler", "[pitch, 0, 0]"),
                             at / "transform" / "euler");
    // Both ends are excluded: the camera must look down at a slant, neither level nor straight
    // down.
    if (!Near(eu[1], 0) || !Near(eu[2], 0) || eu[0] <= 0 || eu[0] >= 90)
        Fail(file, at / "transform" / "euler", "a tilt down about x only, [pitch 0..90, 0, 0]",
             &transform.at("euler"));
    cam.pitch = eu[0];
    const Json& components = Member(file, o, at, "components", "an array with a Camera component");
    if (components.is_array())
        for (std::size_t k = 0; k < components.size(); ++k) {
            const Json& c = components[k];
            if (!c.is_object()) continue;
            // Other components are skipped, and the first Camera found decides.
            if (auto type = c.find("type"); type == c.end() || *type != "Camera") continue;
            const Json::json_pointer cat = at / "components" / k;
            // A missing `orthographic` counts as perspective; only a value other than false is
            // refused.
            if (auto ortho = c.find("orthographic"); ortho != c.end() && *ortho != false)
                Fail(file, cat / "orthographic", "a perspective camera (false)", &*ortho);
            const Json& fov = Member(file, c, cat, "fieldOfView", "a field of view in degrees");
            // The type is tested first because get<double> throws the library's own error on a
            // string or an object.
            if (!fov.is_number() || !(fov.get<double>() > 0 && fov.get<double>() < 180))
                Fail(file, cat / "fieldOfView", "degrees between 0 and 180", &fov);
            cam.fieldOfView = fov.get<double>();
            return cam;
        }
    // Reached when `components` is no array or holds no Camera.
    Fail(file, at / "components", "an array with a Camera component");
}

}  // namespace

std::string LevelSceneName(int number) {
    return "Level" + std::to_string(number);
}

// The names "Main Camera", "Board" and "Dog (n)" and the two templates are what LevelFromScene
// looks for, so a change here needs the same change there. Dogs are written in the order of
// level.dogs and read back in that order.
OJson LevelToScene(const Level& level, int number) {
    OJson objects = OJson::array();
    objects.push_back({{"id", 1}, {"name", "Level"}, {"template", kLevelBaseTemplate}});

    const LevelCamera cam = CameraFor(level.width, level.height);
    objects.push_back({{"id", 2},
                       {"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"transform",
                        {{"position", Vec3(cam.position[0], cam.position[1], cam.position[2])},
                         {"euler", Vec3(cam.pitch, 0, 0)}}},
                       {"components", OJson::array({{{"type", "Camera"},
                                                     {"orthographic", false},
                                                     {"fieldOfView", cam.fieldOfView}}})}});

    objects.push_back(
        {{"id", 3},
         {"name", "Board"},
         {"template", kBoardTemplate},
         {"transform", {{"position", Vec3(0, 0, 0)}, {"scale", Vec3(level.width, 1, level.height)}}}});

    // Ids 1 to 3 are taken by the objects above.
    int id = 4;
    for (std::size_t k = 0; k < level.dogs.size(); ++k) {
        const Dog& d = level.dogs[k];
        // Counts from 1, for the name and for the skin: index % kDogSkins cycles through the
        // skins, and the first dog gets 1 % kDogSkins.
        const int index = static_cast<int>(k) + 1;
        OJson dog = {
            {"id", id++},
            {"name", fmt::format("Dog ({})", index)},
            {"template", kDogTemplate},
            {"transform",
             {{"position", Vec3(CellX(level, d.col), 0, CellZ(level, d.row))},
              {"euler", Vec3(0, YawOf(d.dir), 0)}}},
            {"overrides", {{"MoveSerialized", {{"component", {{"DogMaterial", index % kDogSkins}}}}}}}};
        // Written only for tutorial dogs; the reader takes a missing tag as false.
        if (d.tutorial) dog["tag"] = kTutorialDogTag;
        objects.push_back(std::move(dog));
    }
    // Runs after the dogs, so it gets the list with all of them in it; with three dogs, ids 1..6
    // are in use by then.
    if (number == 1) AddTutorialToScene(objects);
    return {{"name", LevelSceneName(number)}, {"objects", std::move(objects)}};
}

// Puts each object on a line of its own, so moving one dog changes one line of the file. Only
// `name` and `objects` are written; any other member of the scene is left out.
std::string SceneText(const OJson& scene) {
    std::string out = "{\n  \"name\": " + scene.at("name").dump() + ",\n  \"objects\": [";
    const OJson& objects = scene.at("objects");
    for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n    " : "\n    ") + objects[i].dump();
    out += "\n  ]\n}\n";
    return out;
}

// Works in two passes, because a dog may stand before the board in the file and its cell depends
// on the board size. `file` is not opened here; it labels errors and supplies the fallback name.
LevelScene LevelFromScene(const Json& scene, const std::string& file) {
    const Json::json_pointer root;
    if (!scene.is_object()) Fail(file, root, "a scene object {\"name\", \"objects\"}", &scene);
    LevelScene out;
    // Without a `name` member the level is called after the file: "Level12.json" gives "Level12".
    out.name = std::filesystem::path(file).stem().string();
    if (auto n = scene.find("name"); n != scene.end()) {
        if (!n->is_string()) Fail(file, root / "name", "a string", &*n);
        out.name = n->get<std::string>();
    }
    const Json& objects = Member(file, scene, root, "objects", "an array of objects");
    if (!objects.is_array()) Fail(file, root / "objects", "an array of objects");

    bool haveBoard = false;
    std::vector<PendingDog> pending;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json::json_pointer at = root / "objects" / i;
        const Json& o = objects[i];
        if (!o.is_object()) Fail(file, at, "an object");
        auto n = o.find("name");
        // Objects without a name, or with one not known below, are skipped, so a scene may hold
        // extra objects such as the tutorial's.
        if (n == o.end() || !n->is_string()) continue;
        const std::string name = n->get<std::string>();
        // A prefix test: any name starting with "Dog" counts as a dog and must then use the dog
        // template.
        const bool isDog = name.rfind("Dog", 0) == 0;
        const bool isBoard = name == "Board";
        if (name == "Main Camera") {
            // With several objects of this name the last one counts; with none, out.camera keeps
            // its initial value.
            out.camera = ReadCamera(file, o, at);
            continue;
        }
        if (!isDog && !isBoard) continue;

        const auto t = o.find("template");
        const char* wanted = isDog ? kDogTemplate : kBoardTemplate;
        if (t == o.end() || *t != wanted)
            Fail(file, at / "template", fmt::format("\"{}\"", wanted), t == o.end() ? nullptr : &*t);
        const Json& transform = Member(file, o, at, "transform", "a transform");
        if (!transform.is_object()) Fail(file, at / "transform", "an object", &transform);

        if (isBoard) {
            if (haveBoard) Fail(file, at, "one board instance only (a second \"Board\")");
            haveBoard = true;
            const Json& scale =
                Member(file, transform, at / "transform", "scale", "the board size [width, 1, height]");
            const auto s = ReadVec3(file, scale, at / "transform" / "scale");
            out.level.width = ReadSide(file, scale, at / "transform" / "scale", s[0]);
            out.level.height = ReadSide(file, scale, at / "transform" / "scale", s[2]);
            if (!Near(s[1], 1)) Fail(file, at / "transform" / "scale", "1 in y", &scale);
            continue;
        }
        PendingDog d;
        d.at = at;
        d.position =
            ReadVec3(file, Member(file, transform, at / "transform", "position", "a cell position [x, 0, z]"),
                     at / "transform" / "position");
        d.yaw = ReadYaw(file, transform, at / "transform");
        if (auto tag = o.find("tag"); tag != o.end()) d.tutorial = *tag == kTutorialDogTag;
        pending.push_back(std::move(d));
    }
    if (!haveBoard)
        Fail(file, root / "objects",
             "an instance of \"" + std::string(kBoardTemplate) + "\" named \"Board\"");

    // One slot per cell, row by row, null while free. The slots point into `pending`, which must
    // not grow from here on.
    std::vector<const PendingDog*> byCell(static_cast<std::size_t>(out.level.width * out.level.height),
                                          nullptr);
    for (const PendingDog& p : pending) {
        const Json::json_pointer pos = p.at / "transform" / "position";
        const Json shown = Json::array({p.position[0], p.position[1], p.position[2]});
        // The board is centred on the origin, so the column is x + (width - 1) / 2: on a board 4
        // wide, x = -1.5 is column 0 and x = 1.5 column 3. Rows work the same way with z and the
        // height.
        const double c = std::round(p.position[0] + (out.level.width - 1) / 2.0);
        const double r = std::round(p.position[2] + (out.level.height - 1) / 2.0);
        // A position between two cells is refused rather than snapped: on that board x = -1 gives
        // -1 + 1.5 = 0.5, too far from a whole number.
        if (!Near(p.position[1], 0) || !Near(c, p.position[0] + (out.level.width - 1) / 2.0) ||
            !Near(r, p.position[2] + (out.level.height - 1) / 2.0))
            Fail(file, pos, "the centre of a board cell at y = 0", &shown);
        // Checked as doubles first: a far-off position would not fit in an int.
        if (!(c >= 0 && r >= 0 && c < out.level.width && r < out.level.height))
            Fail(file, pos, fmt::format("a cell of the {}x{} board", out.level.width, out.level.height),
                 &shown);
        Dog dog;
        dog.col = static_cast<int>(c);
        dog.row = static_cast<int>(r);
        const PendingDog*& cell = byCell[static_cast<std::size_t>(dog.row * out.level.width + dog.col)];
        // Two dogs on one cell are an error at the later one, and the message gives the path of
        // the earlier.
        if (cell) Fail(file, pos, fmt::format("a free cell (taken by {})", cell->at.to_string()), &shown);
        cell = &p;
        const auto dir = DirectionFromYaw(p.yaw);
        // Points at the transform as a whole, since the yaw may come from `euler`, from `rotation`
        // or from the default.
        if (!dir)
            Fail(file, p.at / "transform",
                 fmt::format("a yaw that is a multiple of 90 degrees, got {}", p.yaw));
        dog.dir = *dir;
        dog.tutorial = p.tutorial;
        out.level.dogs.push_back(dog);
    }
    return out;
}

// Opens `path` but uses `label` in errors and for the fallback name. A failed read becomes a
// LevelFileError too, the same type that bad content raises.
LevelScene LoadLevelScene(const std::string& path, const std::string& label) {
    std::string error;
    const std::optional<Json> scene = kel::json_file::Read(path, label, error);
    if (!scene) throw LevelFileError(error);
    return LevelFromScene(*scene, label);
}

// Keeps error messages short: an array of up to 16 plain values is printed in full, such as
// [0,1,2], while a longer or nested one becomes "an array of 400".
std::string ShownJson(const Json& value) {
    if (value.is_array()) {
        const bool flat = value.size() <= 16 &&
                          std::none_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); });
        return flat ? value.dump() : fmt::format("an array of {}", value.size());
    }
    if (value.is_object()) return fmt::format("an object of {} members", value.size());
    return value.dump();
}

}  // namespace game
