// Replays: a level recorded in null mode plays back to the same ending; damaged files are clear errors; the
// folder keeps the newest.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayStore.h"

namespace game_test {
namespace {

// Records a level played by script, reads the written file back and plays it in a fresh host to
// see whether the board ends the same way. Record and Play each build a headless, deterministic
// host and destroy it before returning; the Replay goes from one to the other, while the data
// folder, input and scene flow are shared. A recorder or player joins the engine before the scene
// loads and leaves before the host goes. The file and store tests need no host: ValidReplay makes
// one good file as text, Edited damages a copy, and the store test writes it under changing level
// numbers.
class ReplayTest : public GameTest {
protected:
    void MakeHost() {
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = dataDir;
        options.config.deterministic = true;
        options.config.headless = true;
        host = std::make_unique<game::GameHost>(options, input);
    }
    // Plays a shipped level by hand: taps three dogs one after another (some may bump), then quits while
    // the last one walks, so the ending is a board in motion, not an empty one.
    game::Replay Record() {
        MakeHost();
        game::ReplayRecorder recorder(dataDir);
        host->Engine().AddSubsystem(recorder);
        // Set before the load, so the level number stored in the replay matches the scene that is
        // played.
        flow.current = 5;
        host->LoadScene("levels/Level5.json");
        host->RunFrames(3);
        for (const char* dog : {"Dog (1)", "Dog (2)"}) {
            TapDog(dog);
            // Waits at most 300 frames for this dog to stop, so the next tap does not depend on
            // how far it has walked. The third dog below gets 8 frames and no such wait.
            RunUntilResting(dog, 300);
        }
        TapDog("Dog (3)");
        host->RunFrames(8);
        // Finish comes while the host is still alive, and the file is read only after the host is
        // gone, so the test sees what reached the disk and not the recorder's memory.
        const std::optional<std::filesystem::path> file = recorder.Finish();
        host->Engine().RemoveSubsystem(recorder);
        host.reset();
        EXPECT_TRUE(file.has_value());
        // EXPECT_TRUE does not stop the function. Without a file, the read of a path that does not
        // exist throws ReplayError and ends the test here, where value() would have hidden the
        // reason.
        return game::ReadReplayFile(file.value_or("missing"));
    }
    // A fresh game plays the replay back from its level's load to its last frame.
    std::unique_ptr<game::ReplayPlayer> Play(const game::Replay& replay) {
        MakeHost();
        // Built after MakeHost because it needs the new host's input. It is returned after that
        // host is destroyed, so callers ask it just for results it has kept: FramesPlayed, Outcome
        // and Same.
        auto player = std::make_unique<game::ReplayPlayer>(replay, host->Input());
        host->Engine().AddSubsystem(*player);
        flow.current = replay.level;
        host->LoadScene(replay.scene);
        // The 10 spare frames bound a playback that never reports Done. The result of RunUntil is
        // dropped here; the tests notice an early or missing end through FramesPlayed and Same.
        host->RunUntil([&] { return player->Done(); }, static_cast<int>(replay.frames) + 10);
        host->Engine().RemoveSubsystem(*player);
        host.reset();
        return player;
    }
};

TEST_F(ReplayTest, ALevelRecordedInNullModePlaysBackToTheSameEnding) {
    const game::Replay replay = Record();
    EXPECT_EQ(replay.scene, "levels/Level5.json");
    EXPECT_EQ(replay.level, 5);
    EXPECT_EQ(replay.width, 540);
    EXPECT_GE(replay.outcome.taps, 3);
    EXPECT_FALSE(replay.outcome.complete);
    EXPECT_GT(replay.outcome.dogsLeft, 0);
    EXPECT_TRUE(replay.frameTimes.empty()) << "a fixed clock is written once";
    // Three taps give at least a press and a release each, 3 x 2 = 6. This must be an ASSERT,
    // since front() below and the trimming further down need a list that is not empty.
    ASSERT_GE(replay.events.size(), 6u);
    EXPECT_EQ(replay.events.front().kind, game::ReplayEventKind::Press);

    const auto player = Play(replay);
    EXPECT_EQ(player->FramesPlayed(), replay.frames);
    EXPECT_EQ(player->Outcome(), replay.outcome)
        << game::HashText(player->Outcome().hash) << " vs " << game::HashText(replay.outcome.hash);
    EXPECT_TRUE(player->Same());

    // The comparison has teeth: without the last tap the board ends elsewhere.
    game::Replay cut = replay;
    // Drops what follows the last press, such as its release, and stops at that press; the
    // pop_back after the loop then takes the press too. Removing both leaves no release without
    // its press. The first event is a press, so the loop stops there at the latest.
    while (!cut.events.empty() && cut.events.back().kind != game::ReplayEventKind::Press)
        cut.events.pop_back();
    cut.events.pop_back();
    const auto other = Play(cut);
    EXPECT_FALSE(other->Same());
    EXPECT_EQ(other->Outcome().taps, replay.outcome.taps - 1);
    EXPECT_NE(other->Outcome().hash, replay.outcome.hash);
}

// Recorded frame times (a window's clock) are played back frame by frame, not at the engine's fixed rate.
TEST_F(ReplayTest, RecordedFrameTimesDriveThePlayback) {
    game::Replay replay = Record();
    // The baseline: with frameTimes still empty the replay ends the same, so a different hash
    // below can come only from the times put in.
    const auto fixed = Play(replay);
    ASSERT_TRUE(fixed->Same());
    // One entry per frame, because ParseReplay rejects a list whose length differs from the frame
    // count, and this replay goes through it below.
    replay.frameTimes.assign(static_cast<std::size_t>(replay.frames), replay.frameTime * 2.0f);
    const auto doubled = Play(replay);
    EXPECT_NE(doubled->Outcome().hash, replay.outcome.hash)
        << "twice the time per frame moves the dogs further";
    // The times must survive the trip through JSON text exactly; the vectors are compared without
    // a tolerance.
    game::Replay roundTrip = game::ParseReplay(game::ReplayToJson(replay), "mem.json");
    EXPECT_EQ(roundTrip.frameTimes, replay.frameTimes);
}

// What the finger kit saw is what is written, and the playback makes the finger kit see it again: a drag,
// a click inside one frame and a touch, recorded again during the playback, give the same events.
TEST_F(ReplayTest, PlaybackGivesTheFingerKitTheRecordedEventsAgain) {
    MakeHost();
    game::ReplayRecorder recorder(dataDir);
    host->Engine().AddSubsystem(recorder);
    flow.current = 5;
    host->LoadScene("levels/Level5.json");
    // Uses up frames 0 and 1, so the press below falls in frame 2; frames count from 0 at the
    // load.
    host->RunFrames(2);
    input.PressAt({100, 100});
    host->RunFrame();  // frame 2
    input.MoveTo({120, 110});
    host->RunFrame();
    host->RunFrame();  // held still: nothing
    input.ReleaseAt({120, 110});
    host->RunFrame();  // frame 5
    input.PressAt({200, 300});
    input.ReleaseAt({200, 300});
    host->RunFrame();  // frame 6: both
    // The second argument is the finger, here touch 0. The calls above leave it out, and their
    // events are recorded with finger -1.
    input.PressAt({50, 60}, 0);
    host->RunFrame();
    input.MoveTo({55, 65}, 0);
    host->RunFrame();
    input.ReleaseAt({55, 65}, 0);
    host->RunFrame();  // frame 9
    // Two idle frames after the last release, so the replay's length goes beyond its last event at
    // frame 9.
    host->RunFrames(2);
    const game::Replay replay = game::ReadReplayFile(recorder.Finish().value());
    host->Engine().RemoveSubsystem(recorder);
    host.reset();

    using K = game::ReplayEventKind;
    struct Expected {
        std::int64_t frame;
        int finger;
        K kind;
        float x, y;
    };
    // Frame 4 has no row, since a finger held still writes nothing. Frame 6 has two, and the press
    // must stay ahead of the release although both happened before the same frame.
    const std::vector<Expected> expected = {
        {2, -1, K::Press, 100, 100}, {3, -1, K::Move, 120, 110},    {5, -1, K::Release, 120, 110},
        {6, -1, K::Press, 200, 300}, {6, -1, K::Release, 200, 300}, {7, 0, K::Press, 50, 60},
        {8, 0, K::Move, 55, 65},     {9, 0, K::Release, 55, 65},
    };
    // Stops on a different count, because the loop indexes both lists by the same i.
    ASSERT_EQ(replay.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const game::ReplayEvent& e = replay.events[i];
        EXPECT_EQ(e.frame, expected[i].frame) << i;
        EXPECT_EQ(e.finger, expected[i].finger) << i;
        EXPECT_EQ(e.kind, expected[i].kind) << i;
        EXPECT_EQ(glm::vec2(e.x, e.y), glm::vec2(expected[i].x, expected[i].y)) << i;
    }

    // Played back with a second recorder watching.
    MakeHost();
    // A folder of its own keeps the second recording apart from the first one in dataDir.
    const std::filesystem::path again = dataDir / "again";
    game::ReplayRecorder witness(again);
    game::ReplayPlayer player(replay, host->Input());
    host->Engine().AddSubsystem(player);
    host->Engine().AddSubsystem(witness);
    // flow.current still holds the 5 set for the recording, so loading the scene is enough to
    // start the same level.
    host->LoadScene(replay.scene);
    host->RunUntil([&] { return player.Done(); }, static_cast<int>(replay.frames) + 10);
    const game::Replay seen = game::ReadReplayFile(witness.Finish().value());
    host->Engine().RemoveSubsystem(witness);
    host->Engine().RemoveSubsystem(player);
    EXPECT_TRUE(player.Same());
    ASSERT_EQ(seen.events.size(), replay.events.size());
    for (std::size_t i = 0; i < seen.events.size(); ++i) {
        EXPECT_EQ(seen.events[i].frame, replay.events[i].frame) << i;
        EXPECT_EQ(seen.events[i].kind, replay.events[i].kind) << i;
        EXPECT_EQ(seen.events[i].finger, replay.events[i].finger) << i;
    }
}

// A valid file to damage.
std::string ValidReplay() {
    game::Replay r;
    r.level = 3;
    r.scene = "levels/Level3.json";
    r.seed = 7;
    r.frames = 10;
    r.frameTime = 1.0f / 60.0f;
    r.events = {{2, -1, game::ReplayEventKind::Press, 10.0f, 20.0f},
                {3, -1, game::ReplayEventKind::Release, 10.0f, 20.0f}};
    r.outcome = {true, 1, 0, 0, 0x0123456789abcdefull};
    return game::ReplayToJson(r);
}

// Parses the good text, lets the caller change the JSON and writes it out again. The result is
// still well-formed JSON, so the error must come from the check of a field and not from the
// parser. The parameter is a plain function pointer, so the lambdas passed in cannot capture.
std::string Edited(void (*edit)(nlohmann::json&)) {
    nlohmann::json j = nlohmann::json::parse(ValidReplay());
    edit(j);
    return j.dump();
}

struct DamageCase {
    const char* name;
    std::string text;
    const char* field;     // the field the message names
    const char* expected;  // a piece of what it says was expected
};

TEST(ReplayFileTest, DamagedOrForeignFilesAreOneClearErrorNamingFileAndField) {
    const game::Replay ok = game::ParseReplay(ValidReplay(), "good.json");
    EXPECT_EQ(ok.events.size(), 2u);
    EXPECT_EQ(ok.outcome.hash, 0x0123456789abcdefull);
    EXPECT_EQ(game::ParseReplay(game::ReplayToJson(ok), "again.json").outcome, ok.outcome);

    const std::string valid = ValidReplay();
    // Two cases move the second event, which normally sits at frame 3. Frame 1 is before the first
    // event's 2, hence "at or after 2"; frame 10 equals the frame count, one past the last legal
    // frame, hence "from 0 to 9".
    const DamageCase cases[] = {
        {"truncated", valid.substr(0, valid.size() / 2), "", "one JSON object"},
        {"empty", "", "", "one JSON object"},
        {"not an object", "[1,2]", "the file", "one JSON object"},
        {"foreign", R"({"objects": []})", "format", "pawpath-replay"},
        {"wrong version", Edited([](nlohmann::json& j) { j["version"] = 2; }), "version", "1 (the version"},
        {"events out of order", Edited([](nlohmann::json& j) { j["events"][1]["frame"] = 1; }),
         "events[1].frame", "at or after 2"},
        {"event past the end", Edited([](nlohmann::json& j) { j["events"][1]["frame"] = 10; }),
         "events[1].frame", "from 0 to 9"},
        {"unknown kind", Edited([](nlohmann::json& j) { j["events"][0]["kind"] = "tap"; }), "events[0].kind",
         "press, move"},
        {"scene outside the content", Edited([](nlohmann::json& j) { j["scene"] = "../../etc/passwd.json"; }),
         "scene", "relative content path"},
        {"absolute scene", Edited([](nlohmann::json& j) { j["scene"] = "/tmp/x.json"; }), "scene",
         "relative content path"},
        {"huge window", Edited([](nlohmann::json& j) {
             // The width of 540 is the one real recordings have; the height alone breaks the limit
             // of 8192.
             j["window"] = {540, 100000};
         }),
         "window", "8192"},
        {"frame times short", Edited([](nlohmann::json& j) {
             // Two times for a replay of 10 frames. The list may be absent, as in the good file,
             // but a list that is there must cover the whole replay.
             j["frameTimes"] = {0.1, 0.2};
         }),
         "frameTimes", "10 frame times"},
        {"negative seed", Edited([](nlohmann::json& j) { j["seed"] = -1; }), "seed", "integer from 0"},
        {"bad hash", Edited([](nlohmann::json& j) { j["result"]["hash"] = "xyz"; }), "result.hash",
         "hexadecimal"},
        {"missing result", Edited([](nlohmann::json& j) { j.erase("result"); }), "result", "missing"},
    };
    for (const DamageCase& c : cases) {
        try {
            // Reaching the next line means that the damaged text was accepted. An exception of
            // another type is not caught here and fails the test as well.
            game::ParseReplay(c.text, "replays/bad.json");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const game::ReplayError& e) {
            const std::string m = e.what();
            // rfind with position 0 looks at the start of the text alone, so 0 means that the
            // message begins with the file name given to ParseReplay.
            EXPECT_EQ(m.rfind("replays/bad.json: ", 0), 0u) << c.name << ": " << m;
            EXPECT_NE(m.find(std::string(c.field)), std::string::npos) << c.name << ": " << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << c.name << ": " << m;
        }
    }
    EXPECT_THROW(game::ReadReplayFile("/nonexistent/replay.json"), game::ReplayError);
}

TEST(ReplayStoreTest, KeepsTheNewestTwentyAndNamesTheNewest) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pawpath_replay_store_test";
    // Clears what an interrupted run may have left, since the counts below assume an empty start.
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(game::NewestReplayPath(dir).has_value());
    game::Replay r = game::ParseReplay(ValidReplay(), "x.json");
    std::filesystem::path last;
    // The level number marks the order of writing. With 23 writes and 20 kept, levels 1 to 3 are
    // dropped and 4 to 23 stay; List puts the oldest first, so its front is level 4.
    for (int i = 1; i <= 23; ++i) {
        r.level = i;
        last = game::ReplayStore::Write(dir, r);
    }
    const auto all = game::ReplayStore::List(dir);
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(game::ReadReplayFile(all.front()).level, 4) << "the three oldest went";
    EXPECT_EQ(game::NewestReplayPath(dir), last);
    EXPECT_EQ(game::ReadReplayFile(last).level, 23);
    // Other files in the folder are neither listed nor removed.
    std::ofstream(game::ReplayStore::Folder(dir) / "notes.txt") << "mine";
    // The folder is already full, so this write makes the store remove a file again, now with a
    // foreign one lying beside the replays.
    game::ReplayStore::Write(dir, r);
    EXPECT_TRUE(std::filesystem::exists(game::ReplayStore::Folder(dir) / "notes.txt"));
    EXPECT_EQ(game::ReplayStore::List(dir).size(), 20u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game_test
