/*
 * Keeps the current scene's banner objects in line with the state that Advertising reports. sync
 * looks the objects up by name in whichever scene is current, creates them on first need and
 * otherwise only shows, hides or places them. Because no object pointers are kept between calls, a
 * scene change simply leads to new objects. Presses reach the view's own callback, and shownRect
 * reads the rectangle back from the scene.
 */
#include "platform/dialogs/BannerView.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusLayer.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace engine {

BannerView::BannerView(SceneHost& host, const Advertising& ads) : host_(host), ads_(ads) {}

void BannerView::sync() {
    Scene* scene = host_.currentScene();
    if (scene == nullptr) {
        return;
    }
    const BannerState state = ads_.banner();
    SceneObject* root = scene->findPath(ROOT_NAME);
    const bool wanted = state.visible && !state.resource.empty() && !(suppressed_ && suppressed_());
    std::optional<Sprite> picture;
    if (wanted) {
        picture = host_.services().get<Resources>().sprite(state.resource);
    }
    // Without a usable picture an existing banner is only deactivated, so its objects can be used
    // again later.
    if (!picture || !picture->texture) {
        if (root != nullptr) {
            root->setActive(false);
        }
        return;
    }
    if (root == nullptr) {
        root = &scene->createObject(ROOT_NAME);
        root->addComponent<Canvas>().sortingOrder = SORTING_ORDER;
        // An event system is added only when the scene has none, so the banner does not bring in a
        // second one.
        if (scene->findComponents<EventSystem>(true).empty()) {
            root->addComponent<EventSystem>();
        }
        SceneObject& banner = scene->createObject(PICTURE_NAME, root);
        auto& rect = banner.addComponent<RectTransform>();
        // Anchors and pivot at zero make anchoredPosition the distance of the picture's lower left
        // corner from that of the canvas.
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {0.0f, 0.0f};
        rect.pivot = {0.0f, 0.0f};
        banner.addComponent<Image>();
        // The press goes through this view, so a callback set later still counts.
        auto& button = banner.addComponent<Button>();
        button.focusable = false;
        // The listener captures this view, so the view must outlive any press on the button.
        button.listeners.push_back([this] {
            if (onClick_) {
                onClick_();
            }
        });
    }
    // A panel the player opened over the whole screen stays above the banner: the banner waits
    // under it, off the screen, until it closes. (The banner itself never covers the screen.)
    // (A canvas made this frame has no size yet: it is looked at from the next sync on.)
    if (const Vec2 screenSize = root->rectTransform()->size();
        screenSize.x >= 1.0f && screenSize.y >= 1.0f && openPanel(*scene, screenSize) != nullptr) {
        root->setActive(false);
        return;
    }
    root->setActive(true);
    SceneObject* banner = root->findChild(PICTURE_NAME);
    if (banner == nullptr) {
        return;
    }
    // The picture is set on each sync, so a changed resource shows without rebuilding the objects.
    banner->getComponent<Image>()->sprite = picture;

    const Vec2 screen = root->rectTransform()->size();
    const float width = screen.x;
    // The picture fills the width and keeps its proportions: 640 by 100 on a 1280 wide canvas
    // becomes 200 high. The max avoids a division by zero.
    const float height = width * static_cast<float>(picture->texture->height()) /
                         static_cast<float>(std::max(1, picture->texture->width()));
    // Zero is the bottom edge and y grows upwards. With a 720 high canvas and a 200 high banner,
    // Top gives 520 and Middle 260.
    float y = 0.0f;
    if (state.position == BannerPosition::Top) {
        y = screen.y - height;
    } else if (state.position == BannerPosition::Middle) {
        y = (screen.y - height) * 0.5f;
        // A slot object in the scene overrides the plain middle: the banner is centred on it
        // vertically, keeping its full width.
        if (const SceneObject* slot = scene->find(MIDDLE_SLOT_NAME);
            slot != nullptr && slot->rectTransform() != nullptr) {
            y = slot->rectTransform()->worldBounds().center().y - height * 0.5f;
        }
    }
    auto* rect = banner->rectTransform();
    rect->anchoredPosition = {0.0f, y};
    rect->sizeDelta = {width, height};
}

std::optional<Rect> BannerView::shownRect() const {
    Scene* scene = host_.currentScene();
    if (scene == nullptr) {
        return std::nullopt;
    }
    const SceneObject* banner = scene->find(std::string(ROOT_NAME) + "/" + PICTURE_NAME);
    // Before sync has first made the banner in this scene there is nothing to measure, so the
    // result is none.
    if (banner == nullptr || banner->rectTransform() == nullptr) {
        return std::nullopt;
    }
    return banner->rectTransform()->worldBounds();
}

} // namespace engine
