/*
 * Builds an engine on a throwaway data folder and lets a test play the home screen and look at the
 * outcome. A test seeds the store and marker first if it wants a returning player, calls
 * startHome, then taps or types; the engine steps only when a helper runs frames. Results are read
 * from two sides, the live scene objects and the SQLite file on disk. CrossSceneClass is shared by
 * the whole process, so it is reset at both ends of each test.
 */
#pragma once
// The real home scene on a fresh data folder with a fixed clock and the scripted services, plus
// the few helpers its tests share: seeding a player, stepping frames, tapping, reading toasts.

#include "app/GameScripts.h"
#include "home/MainGameController.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/ScriptedSocialNetwork.h"
#include "platform/ui/Text.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "player/StoreQueries.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class HomeFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    HomeFixture() {
        engine::Log::setSdlOutput(false);
        CrossSceneClass::reset();
        registerGameScripts(engine.registry());
        engine.scenes().readBuildList();
        engine.setSocialNetwork(social);
        engine.setAdvertising(ads);
        // The services are polled from the engine's own callback, so scripted answers arrive while
        // frames run. The callback reaches both through this fixture, which owns the engine as
        // well.
        engine.setServicePoll([this] {
            social->poll();
            ads->poll();
        });
        setClock("2026/12/23 10:00:00");
        ads->setStoredConsent(true);
    }
    ~HomeFixture() override {
        // The destructor's body runs before the members are destroyed, so the scene's objects go
        // while the engine, services and data folder still exist.
        engine.scenes().unload();
        CrossSceneClass::reset();
    }

    void setClock(const std::string& when) {
        const auto start = engine::parseLocalDateTime(when);
        if (!start) {
            // Throws rather than asserts, because the constructor calls this and gtest's fatal
            // assertions cannot be used there.
            throw std::invalid_argument("bad test clock " + when);
        }
        engine.device().setClock(engine::Clock(*start));
    }

    // A returning player: the marker and the settings row, as a name entry leaves them.
    void seedPlayer(const std::string& name, const std::string& lastLogin, int amount) {
        Database db(data.str(), true);
        db.insertRecord(Database::TABLE_SETTINGS,
                        {{Database::SETTINGS_USER, name},
                         {Database::SETTINGS_TOTAL_AMOUNT, std::to_string(amount)},
                         {Database::SETTINGS_LAST_LOGIN_DATE, lastLogin}});
        writeMarker();
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Called alone, it leaves a marker with no settings row.
    void writeMarker() { std::ofstream(data.path() / "oxipaparies.qx") << "paparies"; }

    // Loads the home scene and runs its first frame.
    void startHome(int frames = 2) {
        engine.scenes().loadSceneNow("Home");
        runFrames(frames);
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.frame(FRAME);
        }
    }
    // Adding 0.5 rounds to the nearest whole frame: a quotient that falls just under 60 for one
    // second would otherwise be cut to 59.
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds / FRAME + 0.5f)); }

    engine::Scene& scene() { return engine.scene(); }
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* found = scene().findPath(path);
        // A wrong path ends the test with the path in the message, so callers can use the
        // reference without a check.
        if (found == nullptr) {
            throw std::runtime_error("no object at " + path);
        }
        return *found;
    }
    engine::Text& text(const std::string& path) {
        auto* t = object(path).getComponent<engine::Text>();
        if (t == nullptr) {
            throw std::runtime_error("no text at " + path);
        }
        return *t;
    }
    float scaleOf(const std::string& path) { return object(path).transform().localScale.x; }
    MainGameController& controller() {
        auto* c = object("MainGameController").getComponent<MainGameController>();
        if (c == nullptr) {
            throw std::runtime_error("no MainGameController");
        }
        return *c;
    }

    // Presses and releases Fire1 on the centre of an object, as a finger would.
    void tap(const std::string& path) {
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (10, 20) and
        // (110, 60) give (60, 40). The object must have a RectTransform.
        const auto corners = object(path).rectTransform()->worldCorners();
        const engine::Vec2 centre{(corners[0].x + corners[2].x) * 0.5f,
                                  (corners[0].y + corners[2].y) * 0.5f};
        engine.input().setPointer(centre);
        engine.input().setButton(0, true);
        // The press and the release each get a frame of their own, so the engine sees the button
        // down and then up. Anything the tap sets moving needs further frames from the caller.
        runFrames(1);
        engine.input().setButton(0, false);
        runFrames(1);
    }
    void typeText(const std::string& typed) {
        engine.input().addText(typed);
        runFrames(1);
    }

    // Messages of the toasts on screen now and of those waiting their turn, oldest first.
    std::vector<std::string> toasts() {
        std::vector<std::string> shown;
        for (engine::SceneObject* band : object("Canvas").transform().children()) {
            // A toast already marked for destruction can still be among the canvas's children, so
            // it is left out.
            if (band->name() == "Toast" && !band->destroyPending()) {
                if (engine::SceneObject* label = band->findChild("Label")) {
                    shown.push_back(label->getComponent<engine::Text>()->text);
                }
            }
        }
        return shown;
    }

    std::filesystem::path dbFile() const { return data.dbFile(); }
    std::vector<std::string> rows(const std::string& sql) {
        // Queries go to the file, so they show what was stored and not what the game holds in
        // memory.
        return inspect::strings(dbFile(), sql);
    }
    long long number(const std::string& sql) { return inspect::number(dbFile(), sql); }
    // Every history row as "date|time|amountp|amountn|info", oldest first.
    std::vector<std::string> history() {
        // In SQL, joining with a NULL gives NULL, so one empty column would lose the whole row's
        // text. Ordering by id gives the order of insertion.
        return rows("select datelog || '|' || timelog || '|' || amountp || '|' || amountn || '|' "
                    "|| info from log order by id");
    }
    std::vector<std::string> settingsRows() {
        // A player seeded as Ann with 100 points reads "Ann|2026/12/23|100" if that was the last
        // login.
        return rows("select user || '|' || lastlogindate || '|' || totalamount from settings");
    }
    static std::string readBytes(const std::filesystem::path& file) {
        // Binary mode keeps line endings as they are, so two reads can be compared byte for byte.
        // A file that cannot be opened reads as empty.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Declared before the engine, which takes its path: members are built in this order and
    // destroyed in reverse, so the folder outlives the engine.
    enginetest::TempDir data;
    engine::LogCapture log;
    // Runs on the project's own assets, while what the game saves goes to the temporary folder.
    engine::Engine engine{engine::EngineConfig{SCRATCH_SOURCE_DIR "/assets", data.path()}};
    std::shared_ptr<engine::ScriptedSocialNetwork> social =
        std::make_shared<engine::ScriptedSocialNetwork>();
    std::shared_ptr<engine::ScriptedAdvertising> ads =
        std::make_shared<engine::ScriptedAdvertising>();
};
