// Every resource the game names, in its scene and template files or in its code, is a file
// that loads: a typo in a path would otherwise only show as a blank picture or a silent sound.

#include "support/EngineFixture.h"
#include "support/TestAssets.h"

#include "platform/anim/AnimationClip.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalSocialNetwork.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"
#include "ticket/TicketKind.h"
#include "ui/GameController.h"
#include "ui/PanelLogScript.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using enginetest::realAssetsDir;

struct ResourceRef {
    std::string path;      // "Sprites/UI/panel"
    std::string extension; // ".png"
    std::string where;     // the file and the JSON pointer that name it
};

// The folders resources live in, with the kind of file each holds.
const std::map<std::string, std::string, std::less<>> FOLDER_EXTENSIONS{
    {"Sprites/", ".png"},  {"Sounds/", ".wav"}, {"Animations/", ".json"},
    {"Prefabs/", ".json"}, {"Fonts/", ".ttf"},  {"Scenes/", ".json"}};

// Keys whose text value is a resource path, whatever it starts with.
const std::map<std::string, std::string, std::less<>> PATH_KEYS{
    {"sprite", ".png"}, {"template", ".json"}, {"clip", ".wav"}, {"font", ".ttf"}};

std::string extensionByFolder(std::string_view path) {
    for (const auto& [folder, extension] : FOLDER_EXTENSIONS) {
        if (path.starts_with(folder)) {
            return extension;
        }
    }
    return "";
}

// Walks a scene or template file. Besides the keys that always hold paths, any text that starts
// with a resource folder counts: script fields name sounds and pictures that way
// ("audioClipsWon": ["Sounds/win1", ...]).
void collect(const nlohmann::json& j, const std::string& key, const std::string& where,
             std::vector<ResourceRef>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            collect(v, k, where + "/" + k, out);
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Every entry of "clips" is an animation clip.
            const std::string entryKey = key == "clips" ? "clips[]" : key;
            collect(j[i], entryKey, where + "/" + std::to_string(i), out);
        }
    } else if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (const auto k = PATH_KEYS.find(key); k != PATH_KEYS.end()) {
            if (!text.empty()) {
                out.push_back({text, k->second, where});
            }
        } else if (key == "clips[]") {
            out.push_back({text, ".json", where});
        } else if (const std::string extension = extensionByFolder(text); !extension.empty()) {
            out.push_back({text, extension, where});
        }
    }
}

std::vector<fs::path> jsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    return files;
}

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

std::vector<std::string> buildList() {
    return readJson(realAssetsDir() / "Scenes/BuildList.json").get<std::vector<std::string>>();
}

std::vector<ResourceRef> sceneAndTemplateRefs() {
    std::vector<ResourceRef> refs;
    for (const std::string folder : {"Scenes", "Prefabs"}) {
        for (const fs::path& file : jsonFilesIn(realAssetsDir() / folder)) {
            const std::string name = folder + "/" + file.filename().string();
            if (file.filename() == "BuildList.json") {
                for (const std::string& scene : buildList()) {
                    refs.push_back({"Scenes/" + scene, ".json", name});
                }
                continue;
            }
            collect(readJson(file), "", name + " ", refs);
        }
    }
    return refs;
}

// The resource paths the code builds or holds as constants.
std::vector<ResourceRef> codeRefs() {
    std::vector<ResourceRef> refs;
    for (const TicketKind* kind : {&millionKind(), &halfMillionKind()}) {
        const std::string name(kind->name);
        for (const PrizeRow& row : kind->prizeRows) {
            refs.push_back({pictureResource(*kind, row.pictureName), ".png",
                            name + " prize " + std::to_string(row.amount)});
        }
        for (int n = 1; n <= kind->totalNumbers; ++n) {
            refs.push_back({coverResource(*kind, n), ".png", name + " cover " + std::to_string(n)});
        }
        refs.push_back({bonusCoverResource(*kind), ".png", name + " bonus cover"});
        refs.push_back({nothingPictureResource(*kind), ".png", name + " no-win picture"});
    }
    refs.push_back({std::string(AMOUNT_TEMPLATE), ".json", "the ticket cell template"});
    refs.push_back({PanelLogScript::ROW_TEMPLATE, ".json", "the history row template"});
    refs.push_back({std::string(GameController::AMOUNT_TEMPLATE), ".json", "the sample's cell"});
    refs.push_back({std::string(GameController::COVER_SPRITE), ".png", "the sample's cover"});
    refs.push_back({std::string(GameController::NUMBER_SPRITE), ".png", "the sample's picture"});
    refs.push_back({engine::LocalAdvertisingOptions{}.bannerResource, ".png", "the house banner"});
    return refs;
}

// Loads the resource the way the game does; the log says why when it cannot.
bool loads(engine::Resources& resources, const ResourceRef& ref) {
    if (ref.extension == ".png") {
        return resources.sprite(ref.path).has_value();
    }
    if (ref.extension == ".wav") {
        return resources.audio(ref.path) != nullptr;
    }
    if (ref.extension == ".ttf") {
        return resources.font(ref.path, 20) != nullptr;
    }
    if (ref.path.starts_with("Animations/")) {
        return resources.animation(ref.path) != nullptr;
    }
    try {
        return !resources.json(ref.path).is_null();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return false;
    }
}

void expectAllLoad(const std::vector<ResourceRef>& refs) {
    engine::Log::setSdlOutput(false);
    engine::LogCapture log;
    engine::Resources resources(realAssetsDir());
    for (const ResourceRef& ref : refs) {
        const auto file = resources.resolve(ref.path, ref.extension);
        ASSERT_TRUE(file) << "'" << ref.path << "' in " << ref.where << " is not a resource path";
        EXPECT_TRUE(fs::is_regular_file(*file))
            << "'" << ref.path << "' in " << ref.where << ": no file " << file->string();
        EXPECT_TRUE(loads(resources, ref)) << "'" << ref.path << "' in " << ref.where;
    }
    for (const engine::LogLine& line : log.lines()) {
        ADD_FAILURE() << "log: " << line.text;
    }
}

TEST(ResourcePaths, EveryPathInTheScenesAndTemplatesLoads) {
    const auto refs = sceneAndTemplateRefs();
    std::set<std::string> named;
    for (const ResourceRef& ref : refs) {
        named.insert(ref.path);
    }
    // The walk reaches each way a file names a resource.
    for (const std::string expected :
         {"Sprites/UI/panel", "Prefabs/TicketCanvas", "Animations/showPanelInfo", "Sounds/scratch",
          "Sounds/win1", "Sounds/lost2", "Scenes/HalfMillionLottery"}) {
        EXPECT_TRUE(named.contains(expected)) << expected;
    }
    expectAllLoad(refs);
}

TEST(ResourcePaths, EveryPathTheCodeBuildsLoads) {
    expectAllLoad(codeRefs());
}

TEST(ResourcePaths, ABrokenPathIsCaught) {
    engine::Log::setSdlOutput(false);
    engine::LogCapture log;
    engine::Resources resources(realAssetsDir());
    EXPECT_FALSE(loads(resources, {"Sprites/MillionLottery/cover (7)", ".png", "test"}));
    EXPECT_FALSE(loads(resources, {"Sounds/win9", ".wav", "test"}));
    EXPECT_TRUE(log.contains("Missing"));
}

// Each scene of the build list runs for a few seconds, long enough for a ticket's draw to lay
// out its cells, without a line in the log about anything missing or failing.
class SceneRun : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { CrossSceneClass::reset(); }
    void TearDown() override { CrossSceneClass::reset(); }
};

TEST_P(SceneRun, LoadsAndRunsWithoutAMissingResource) {
    enginetest::EngineFixture fx;
    engine::Engine& engine = fx.engine();
    const std::string data = engine.device().persistentDataPath();
    auto social = std::make_shared<engine::LocalSocialNetwork>(data);
    auto ads = std::make_shared<engine::LocalAdvertising>(data);
    engine.setSocialNetwork(social);
    engine.setAdvertising(ads);
    engine.setServicePoll([social, ads] {
        social->poll();
        ads->poll();
    });
    // A ticket scene opens after a purchase: the home screen's record is handed over.
    {
        Database db(data, true);
        db.insertRecord(Database::TABLE_SETTINGS,
                        {{Database::SETTINGS_USER, "Ann"},
                         {Database::SETTINGS_LAST_LOGIN_DATE, "2026/12/23"},
                         {Database::SETTINGS_TOTAL_AMOUNT, "475"}});
        CrossSceneClass::settings = std::make_shared<SettingsClass>(db.getSettings());
    }
    engine::Random::seed(3);
    fx.load(GetParam());
    fx.frames(180);
    EXPECT_EQ(engine.scene().name(), GetParam());
    if (GetParam().ends_with("Lottery")) {
        // The draw has laid out the cells, so the code's own paths were loaded too.
        EXPECT_FALSE(engine.scene().findWithTag("Amounts").empty());
    }
    for (const std::string& line : fx.log().texts()) {
        for (const std::string_view word :
             {"Missing", "missing", "Cannot", "cannot", "failed", "Refused", "Texture is empty"}) {
            EXPECT_EQ(line.find(word), std::string::npos) << line;
        }
    }
    for (const engine::LogLine& line : fx.log().lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneRun, ::testing::ValuesIn(buildList()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
