#pragma once
// A ticket scene opened as after a purchase: a settings row in a fresh store, the home screen's
// record in the cross-scene state, scripted platform services and a seeded draw.

#include "support/EngineFixture.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/ScriptedSocialNetwork.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "player/StoreQueries.h"
#include "player/TicketPosting.h"
#include "ticket/TicketController.h"
#include "ticket/TicketKind.h"

#include <memory>
#include <string>

class TicketSceneRun : public enginetest::EngineFixture {
public:
    // Opened on its own: no ticket in play, nothing of it kept.
    TicketSceneRun(const std::string& sceneName, std::uint64_t seed, std::int32_t balance,
                   bool loggedIn = false) {
        prepare(balance, loggedIn);
        engine::Random::seed(seed);
        load(sceneName);
    }
    // Opened as after a purchase from `balance`: the ticket in play is born first.
    struct Bought {};
    TicketSceneRun(Bought, const std::string& sceneName, std::uint64_t seed, std::int32_t balance) {
        prepare(balance, false);
        const TicketKind& kind = sceneName == "MillionLottery" ? millionKind() : halfMillionKind();
        Database db(dataFolder(), true);
        const std::string suffix = kind.hasBonus ? " - Million Game" : " - HalfMillion Game";
        ticketId = postTicketBought(db, balance - kind.price, kind.price,
                                    Database::LOG_INFO_BOUGHT_SCRATCH + suffix,
                                    std::string(kind.key), "2026/12/23", "10:00:00");
        CrossSceneClass::settings->amount = balance - kind.price;
        engine::Random::seed(seed);
        load(sceneName);
    }
    ~TicketSceneRun() { CrossSceneClass::reset(); }

    std::int64_t ticketId = 0;

private:
    void prepare(std::int32_t balance, bool loggedIn) {
        CrossSceneClass::reset();
        Database db(dataFolder(), true);
        db.insertRecord(Database::TABLE_SETTINGS,
                        {{Database::SETTINGS_USER, "Ann"},
                         {Database::SETTINGS_LAST_LOGIN_DATE, "2026/12/23"},
                         {Database::SETTINGS_TOTAL_AMOUNT, std::to_string(balance)}});
        CrossSceneClass::settings = std::make_shared<SettingsClass>(db.getSettings());
        social = std::make_shared<engine::ScriptedSocialNetwork>();
        social->setInitialized(true);
        social->setLoggedIn(loggedIn);
        ads = std::make_shared<engine::ScriptedAdvertising>();
        engine().setSocialNetwork(social);
        engine().setAdvertising(ads);
        engine().setServicePoll([s = social, a = ads] {
            s->poll();
            a->poll();
        });
        engine().scenes().readBuildList();
    }

public:
    TicketController& controller() { return *scene().findComponent<TicketController>(); }
    Database store() { return Database(dataFolder(), false); }
    std::string dataFolder() { return engine().device().persistentDataPath(); }
    std::string dbFile() { return dataFolder() + "/scratch.db"; }
    // A number the store answers `sql` with.
    long long number(const std::string& sql) { return inspect::number(dbFile(), sql); }
    bool settled() {
        return number("select settled from ticket where id = " + std::to_string(ticketId)) == 1;
    }

    // Frames until the draw has laid out every cell; false if it never does.
    bool runDraw(float dt = enginetest::FRAME) {
        for (int i = 0; i < 600; ++i) {
            const TicketController& c = controller();
            if (c.hasBonus ? c.fourthCoFinished : c.secondCoFinished) {
                return true;
            }
            frame(dt);
        }
        return false;
    }

    // Plays input-script lines, one step a frame, to their end.
    void play(const std::string& script) {
        engine::InputScriptDriver driver(engine::parseInputScript(script), enginetest::FRAME);
        while (driver.beforeFrame(engine(), nullptr)) {
            frame();
        }
        problems = driver.problems();
    }

    // Seconds of frames, or until the ticket scene is gone.
    void waitSeconds(float seconds) {
        const std::string name = scene().name();
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && scene().name() == name; ++i) {
            frame();
        }
    }

    std::shared_ptr<engine::ScriptedSocialNetwork> social;
    std::shared_ptr<engine::ScriptedAdvertising> ads;
    std::vector<std::string> problems;
};
