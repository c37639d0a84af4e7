/*
 * Drives the history panel in a real engine over a store in a temporary folder, and reads back the
 * rows, labels and scales a player would see. A test usually posts rows, opens the stage, shows
 * the panel and then inspects the children of the scroll content. Tests and panel share no store
 * object: they meet in the data folder, so whatever is written there before the panel is shown is
 * what it lists. The last group puts something unreadable in that folder and expects a logged
 * error, a message to the player and a panel that still closes.
 */
#include "ui/PanelLogScript.h"

#include "app/GameScripts.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "player/Database.h"
#include "support/TempDir.h"
#include "ui/PanelLogItemScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* CONTENT_PATH = "Canvas/PanelLog/Frame/ScrollView/Viewport/Content";

// The panel template placed in a canvas the way the home scene places it.
constexpr const char* STAGE_SCENE = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"template": "Prefabs/PanelLog"}]}
]})";

const engine::Color BLUE{0, 0, 1, 1};
const engine::Color RED{1, 0, 0, 1};
const engine::Color BLACK{0, 0, 0, 1};

// Postings that keep the default date and time tie on both. Where a test then expects newest
// first, the order rests on which was inserted last.
struct Posting {
    int added;
    int taken;
    std::string info;
    std::string date = "2026/12/23";
    std::string time = "10:00:00";
};

// One scene with the history panel over a store in a data folder of its own. The assets are the
// game's own, beside a scene file written for the test.
class PanelLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setSdlOutput(false);
        const fs::path game = fs::path(SCRATCH_SOURCE_DIR) / "assets";
        for (const char* folder : {"Prefabs", "Sprites", "Fonts"}) {
            // The folders are linked, so the panel is tested with the real template, sprites and
            // fonts without copying them.
            fs::create_directory_symlink(game / folder, assets.path() / folder);
        }
        // A real folder and not a link, because the next line writes into it and must not reach
        // the game's own assets.
        fs::create_directory(assets.path() / "Scenes");
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before an engine loads it.
        std::ofstream(assets.path() / "Scenes" / "PanelLogStage.json") << STAGE_SCENE;
    }

    // Loads the stage; with `firstFrame` the scripts have had their first-frame hooks too.
    void openStage(bool firstFrame = true) {
        // Each call builds a new engine on the same two folders. With `firstFrame` false the scene
        // is loaded but no frame has run, which lets a test call the panel before its first-frame
        // hooks.
        engine::EngineConfig config;
        config.assetsDir = assets.path();
        config.dataDir = data.path();
        game = std::make_unique<engine::Engine>(config);
        registerGameScripts(game->registry());
        game->scenes().setBuildList({"PanelLogStage"});
        game->scenes().loadSceneNow("PanelLogStage");
        if (firstFrame) {
            step();
        }
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            game->frame(1.0f / 60.0f);
        }
    }

    // A store whose tables exist, as the home screen leaves it.
    Database store() const { return Database(data.str(), true); }

    // Opens a store just for this call and writes all postings inside one atomic block, in the
    // order given. As store() also sees to the tables, a test may post before the stage is opened.
    void post(const std::vector<Posting>& postings) {
        store().atomically([&](Database::Writer& w) {
            for (const Posting& p : postings) {
                w.insertRecord(Database::TABLE_LOG,
                               Database::historyRow(p.date, p.time, p.added, p.taken, p.info));
            }
        });
    }

    engine::Scene& scene() const { return game->scene(); }
    engine::SceneObject& panel() const {
        engine::SceneObject* p = scene().findPath("Canvas/PanelLog");
        EXPECT_NE(p, nullptr);
        return *p;
    }
    PanelLogScript& script() const { return *panel().getComponent<PanelLogScript>(); }

    // The handler is invoked by name, as a button would reach it, and the frame after it lets the
    // new rows start. ASSERT_TRUE can only stand in a function returning void, so keep that return
    // type here and in close().
    void show() {
        ASSERT_TRUE(script().invokeHandler("ShowPanel"));
        step(); // the rows' first frame
    }
    void close() {
        ASSERT_TRUE(script().invokeHandler("ClosePanel"));
        step(); // destroyed rows go at the end of the frame
    }

    // The rows in list order.
    std::vector<engine::SceneObject*> rows() const {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* child : scene().findPath(CONTENT_PATH)->transform().children()) {
            // A destroyed row stays a child until its frame ends, so it is left out here and does
            // not count as listed.
            if (!child->destroyPending()) {
                out.push_back(child);
            }
        }
        return out;
    }
    // The row must have a child of this name with a Text on it; neither lookup is checked.
    static engine::Text& label(const engine::SceneObject& row, const char* name) {
        return *row.findChild(name)->getComponent<engine::Text>();
    }
    static std::string labelText(const engine::SceneObject& row, const char* name) {
        return label(row, name).text;
    }

    // The panel is hidden by scaling it to zero, not by deactivating it. A scale between the two
    // makes both shown() and hidden() false, so a half-open panel passes as neither.
    bool shown() const { return panel().transform().localScale == engine::Vec3{1, 1, 1}; }
    bool hidden() const { return panel().transform().localScale == engine::Vec3{0, 0, 0}; }

    // Goes through pointer input instead of the handler, so the button must really be reachable on
    // screen. The press and the release each get a frame of their own, since both in one frame
    // would leave no frame in which the button is down. The name must match exactly one target, or
    // the tap would be ambiguous.
    void tap(const char* objectName) {
        const auto rects = engine::targetRects(*game, objectName);
        ASSERT_EQ(rects.size(), 1u) << objectName;
        game->input().setPointer(rects.front().center());
        game->input().setButton(0, true);
        step();
        game->input().setButton(0, false);
        step();
    }

    enginetest::TempDir assets;
    enginetest::TempDir data;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(PanelLogTest, AmountShowsGainsInBlueWithoutSignTakingsInRedAndNothingInBlack) {
    struct Case {
        int added;
        int taken;
        const char* shown;
        engine::Color color;
    };
    const std::vector<Case> cases{
        {25, 0, "25", BLUE},
        {0, 30, "-30", RED},
        {0, 0, "", BLACK},
        {40, 10, "40", BLUE}, // never written by the game; gains win
    };
    std::vector<Posting> postings;
    for (const Case& c : cases) {
        postings.push_back({c.added, c.taken, "case"});
    }
    post(postings);
    openStage();

    show();

    const auto list = rows();
    ASSERT_EQ(list.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The cases were posted in order, so row 0 belongs to the last one, {40, 10}, and row 3 to
        // the first, {25, 0}.
        const Case& c = cases[cases.size() - 1 - i]; // newest first
        SCOPED_TRACE("amountp " + std::to_string(c.added) + ", amountn " + std::to_string(c.taken));
        const auto& item = *list[i]->getComponent<PanelLogItemScript>();
        // The script's fields and the labels are checked apart, so a right value that never
        // reaches the label still fails.
        EXPECT_EQ(item.ItemAmount, c.shown);
        EXPECT_EQ(item.ItemAmountColor, c.color);
        EXPECT_EQ(label(*list[i], "TextAmount").text, c.shown);
        EXPECT_EQ(label(*list[i], "TextAmount").color, c.color);
    }
}

TEST_F(PanelLogTest, ShowsTheHundredNewestOfMorePostingsNewestFirst) {
    std::vector<Posting> postings;
    for (int n = 1; n <= 150; ++n) {
        char date[16];
        char time[16];
        // Dates rise with n because no month gets more than 28 days: n = 27 gives 2026/01/28, n =
        // 28 gives 2026/02/01 and n = 150 gives 2026/06/11. The time of day jumps about, so
        // sorting by time alone would show up as wrong rows.
        std::snprintf(date, sizeof date, "2026/%02d/%02d", 1 + n / 28, 1 + n % 28);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", n % 24, n % 60, (n * 7) % 60);
        postings.push_back({n, 0, "posting " + std::to_string(n), date, time});
    }
    post(postings);
    openStage();

    show();

    EXPECT_TRUE(shown());
    const auto list = rows();
    ASSERT_EQ(list.size(), 100u);
    ASSERT_EQ(script().logs().size(), 100u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Row 0 is postings[149], number 150, and row 99 is postings[50], number 51. Numbers 1 to
        // 50 must be missing.
        const Posting& p = postings[149 - i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(list[i]->tag(), "Log");
        EXPECT_EQ(labelText(*list[i], "TextDate"), p.date);
        EXPECT_EQ(labelText(*list[i], "TextTime"), p.time);
        EXPECT_EQ(labelText(*list[i], "TextInfo"), p.info);
        EXPECT_EQ(labelText(*list[i], "TextAmount"), std::to_string(p.added));
    }
}

TEST_F(PanelLogTest, NoPostingsOpensAnEmptyPanel) {
    // Opening the store is enough to make its tables. Without this the panel would meet the "no
    // such table" error, which is a different case.
    store();
    openStage();
    // Capturing starts after the stage has loaded, so only lines logged from showing the panel
    // onwards are judged.
    engine::LogCapture log;

    show();

    EXPECT_TRUE(shown());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(script().logs().empty());
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_F(PanelLogTest, StartsHiddenAndLetsTapsThroughWhileHidden) {
    openStage();

    EXPECT_TRUE(panel().transform().localScale.x == 0.0f &&
                panel().transform().localScale.y == 0.0f);
    const auto* events = scene().findComponent<engine::EventSystem>();
    const auto hits = events->raycastAll({270, 480});
    // The message is evaluated only when the check fails, which means there is a hit, so front()
    // is valid there.
    EXPECT_TRUE(hits.empty()) << hits.front()->path();
}

TEST_F(PanelLogTest, ReopeningAfterANewPostingShowsItFirstWithNoRowLeftOver) {
    post({{250, 0, Database::LOG_INFO_DAILY_BONUS}, {0, 25, "bought"}});
    openStage();
    show();
    ASSERT_EQ(rows().size(), 2u);

    close();
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(rows().empty());
    // rows() looks only under the scroll content, while the tag search covers the scene and would
    // also find a row left somewhere else.
    EXPECT_TRUE(scene().findWithTag("Log").empty());

    post({{25, 0, Database::LOG_INFO_FB_SHARE, "2026/12/24", "08:15:00"}});
    show();

    const auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    // Counted by tag as well: two old postings and one new make three, and rows surviving from the
    // first opening would raise it to five.
    EXPECT_EQ(scene().findWithTag("Log").size(), 3u);
    EXPECT_EQ(labelText(*list[0], "TextInfo"), Database::LOG_INFO_FB_SHARE);
    EXPECT_EQ(labelText(*list[0], "TextDate"), "2026/12/24");
    EXPECT_EQ(labelText(*list[1], "TextInfo"), "bought");
    EXPECT_EQ(labelText(*list[2], "TextInfo"), Database::LOG_INFO_DAILY_BONUS);
}

TEST_F(PanelLogTest, CloseButtonHidesThePanelAndEmptiesIt) {
    post({{500, 0, Database::LOG_INFO_FIRST_TIME_BONUS}});
    openStage();
    show();
    ASSERT_EQ(rows().size(), 1u);

    // The tap runs two frames, so rows destroyed on release are gone by the time they are counted.
    tap("ButtonCloseLog");

    EXPECT_TRUE(hidden());
    EXPECT_TRUE(rows().empty());
}

TEST_F(PanelLogTest, OddDescriptionsShowUnchangedAndALongOneMakesItsRowTaller) {
    // Quotes and a double dash have meaning in SQL, so this text comes back whole only if it is
    // stored as a value and not as part of a statement.
    const std::string apostrophes = "O'Neil's \"lucky\" day -- 'quoted'";
    // A hex escape takes in every hex digit that follows it. The text right after one must
    // therefore not begin with 0-9 or a-f; here a space and a t end them.
    const std::string emoji = "Bonus \xF0\x9F\x8E\x89 and \xC3\xA9t\xC3\xA9";
    const std::string longText =
        "You won QX points while playing - Million Game, and this description goes on and on "
        "so that it has to wrap over several lines of the row instead of running out of it";
    post({{1, 0, apostrophes}, {2, 0, emoji}, {3, 0, longText}, {4, 0, "short"}});
    openStage();

    show();

    const auto list = rows();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(labelText(*list[1], "TextInfo"), longText);
    EXPECT_EQ(labelText(*list[2], "TextInfo"), emoji);
    EXPECT_EQ(labelText(*list[3], "TextInfo"), apostrophes);

    // Sizes and corners are only worth reading once the layout has been worked out for the new
    // rows and their texts.
    engine::layoutScene(scene());
    const float shortHeight = list[0]->rectTransform()->size().y;
    const float longHeight = list[1]->rectTransform()->size().y;
    EXPECT_GT(longHeight, shortHeight + 20.0f);
    // The wrapped text fits its label, and the rows follow each other without overlapping.
    auto& info = label(*list[1], "TextInfo");
    const auto* infoBox = list[1]->findChild("TextInfo")->rectTransform();
    // The text is laid out again at the label's own width, so the height of the result is what the
    // wrapped lines really need. Half a unit is allowed for rounding between whole pixels and the
    // float box.
    const auto glyphs = info.glyphs(game->resources(), static_cast<int>(infoBox->size().x));
    ASSERT_NE(glyphs, nullptr);
    EXPECT_LE(static_cast<float>(glyphs->height()), infoBox->size().y + 0.5f);
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. Corner 0 is at
    // the bottom and corner 1 at the top, with y growing upwards, so a row's bottom may not lie
    // below the top of the next.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const float bottom = list[i]->rectTransform()->worldCorners()[0].y;
        const float nextTop = list[i + 1]->rectTransform()->worldCorners()[1].y;
        EXPECT_GE(bottom, nextTop) << "row " << i;
    }
}

TEST_F(PanelLogTest, WheelScrollsTheListAndReopeningStartsAtTheTop) {
    std::vector<Posting> postings;
    for (int n = 1; n <= 30; ++n) {
        postings.push_back({n, 0, "posting " + std::to_string(n)});
    }
    post(postings);
    openStage();
    show();
    // This reference is used again after closing and reopening. That works because closing removes
    // the rows but keeps the content object.
    auto& content = *scene().findPath(CONTENT_PATH)->rectTransform();
    const auto rects = engine::targetRects(*game, "Canvas/PanelLog/Frame/ScrollView");
    ASSERT_EQ(rects.size(), 1u);

    game->input().setPointer(rects.front().center());
    game->input().addScroll(-2.0f);
    step();
    // Two steps of the wheel downwards move the content up by 120, that is 60 a step.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 120.0f);

    close();
    show();
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.0f);
}

TEST_F(PanelLogTest, OpensEvenWhenPressedBeforeItsFirstFrame) {
    post({{250, 0, Database::LOG_INFO_DAILY_BONUS}});
    // No frame has run when ShowPanel is called. The first one comes inside show(), and the
    // panel's start-up work there must not hide it again or drop its row.
    openStage(false);

    show();

    EXPECT_EQ(rows().size(), 1u);
}

// What is in the data folder when the panel reads it.
struct BrokenStore {
    // A test case's name, the function that prepares the folder, and a fragment of the SQLite
    // message expected in the log. `make` is a plain function pointer, so only lambdas without
    // captures fit.
    const char* name;
    void (*make)(const fs::path& folder);
    const char* sqliteSays;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const BrokenStore& c) {
    return out << c.name;
}

// PanelLogTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PanelLogBrokenStoreTest : public PanelLogTest,
                                public ::testing::WithParamInterface<BrokenStore> {};

TEST_P(PanelLogBrokenStoreTest, ShowPanelLogsTheErrorAndLeavesThePanelOpenEmptyAndClosable) {
    // The folder is spoilt before the engine exists, so nothing has opened a proper store there
    // first.
    GetParam().make(data.path());
    openStage();
    engine::LogCapture log;

    show();

    EXPECT_TRUE(shown());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(log.contains("The history was not read"));
    EXPECT_TRUE(log.contains(GetParam().sqliteSays));
    // The player hears of it too.
    std::vector<std::string> told;
    if (engine::SceneObject* band = scene().find("Toast")) {
        told.push_back(band->findChild("Label")->getComponent<engine::Text>()->text);
    }
    // Asserted before told[0] is read, because no toast leaves the list empty.
    ASSERT_EQ(told.size(), 1u);
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the text.
    EXPECT_EQ(told[0].rfind(PanelLogScript::HISTORY_NOT_READ + ": the save file", 0), 0u);
    EXPECT_TRUE(told[0].ends_with(". " + PanelLogScript::HISTORY_NOT_READ_AFTERWARDS));
    step(10); // the game goes on

    tap("ButtonCloseLog");
    EXPECT_TRUE(hidden());
}

// The first store leaves the folder empty, the second puts plain text where the database belongs,
// and the third puts a directory there. The last argument turns each name into part of the test's
// name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Stores, PanelLogBrokenStoreTest,
    ::testing::Values(BrokenStore{"NoTablesYet", [](const fs::path&) {}, "no such table"},
                      BrokenStore{"NotADatabase",
                                  [](const fs::path& folder) {
                                      std::ofstream(folder / "scratch.db")
                                          << "this is no database, just some text in the way";
                                  },
                                  "not a database"},
                      BrokenStore{"FolderInTheWay",
                                  [](const fs::path& folder) {
                                      fs::create_directory(folder / "scratch.db");
                                  },
                                  "unable to open"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
