#pragma once
// A sample scene script: builds one scratch cell from the cell template, with the sample cover
// and number pictures, at (-1, 1) in world units. It does nothing per frame.

#include "platform/core/Math.h"
#include "platform/core/Script.h"

#include <string_view>

class GameController : public engine::Script {
public:
    // The cell template; the resource cache keeps it loaded once read.
    static constexpr std::string_view AMOUNT_TEMPLATE = "Prefabs/AmountP";
    static constexpr std::string_view COVER_SPRITE = "Sprites/cover1";
    static constexpr std::string_view NUMBER_SPRITE = "Sprites/200";
    static constexpr engine::Vec3 CELL_POSITION{-1.0f, 1.0f, 0.0f};

    SCENE_TYPE_NAME(GameController)
    // Creates the cell. A missing template ends it with the load error; a missing sprite only
    // leaves that picture empty.
    void start() override;
};
