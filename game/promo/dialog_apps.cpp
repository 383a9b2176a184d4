/*
 * Builds the promotion popup from the list that LoadListAds holds. show() clones the template;
 * start() reads the list, chooses between the empty note and the grid, and launches an icon
 * download for each item's image. A click plays the icon's animation and opens the store link half
 * a second later. Downloads and clicks can outlive the objects they touch, so they hold Refs and
 * test them before use.
 */
#include "game/promo/dialog_apps.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_state.hpp"
#include "game/core/localization.hpp"
#include "game/core/map_manager.hpp"
#include "game/core/sevice.hpp"
#include "game/promo/load_list_ads.hpp"
#include "game/promo/promo_views.hpp"

namespace game {

ENGINE_COMPONENT(DialogApps) {
    type.field("ItemPrelad", &DialogApps::ItemPrelad)
        .field("grid", &DialogApps::grid)
        .field("rowPrelab", &DialogApps::rowPrelab)
        .field("anim_Show", &DialogApps::anim_Show)
        .field("anim_Hide", &DialogApps::anim_Hide)
        .op("hide", &DialogApps::hide);
}

void DialogApps::show(engine::World& world) {
    engine::World& e = world;
    engine::GameObject* original = e.templates().load(kTemplate);
    if (!original) {
        world.log().error("popup template \"" + kTemplate + "\" is missing");
        return;
    }
    engine::GameObject* canvas = e.find("UICanvas");
    if (!canvas) {
        world.log().error("no scene object \"UICanvas\" to show \"" + kTemplate + "\" on");
        return;
    }
    e.instantiate(original, &canvas->transform());
}

void DialogApps::start() {
    AppCenter = PromoViews::loader(*world());
    std::shared_ptr<AppData> data = AppCenter ? AppCenter->Appdata() : nullptr;
    // An empty list still plays the show clip; a null one skips it.
    if (data)
        if (auto* a = getComponent<engine::Animation>()) a->play(anim_Show);
    // With no list, or an empty one, the popup says so rather than show an empty board.
    const bool none = !data || data->listApp.empty();
    if (engine::Transform* note = transform().find("board/empty")) {
        // Set both ways, so a note saved as visible in the template is hidden when there are apps.
        note->gameObject()->setActive(none);
        // The template's own wording stays unless the lookup gives a real translation; an empty
        // result or the key itself counts as none.
        if (none)
            if (auto* text = note->gameObject()->getComponent<engine::Text>())
                if (std::string t = Localization::Get(*world(), kEmptyKey);
                    !t.empty() && t != kEmptyKey)
                    text->setText(t);
    } else if (none) {
        world()->log().log("DialogApps: no list to show and no \"board/empty\" note");
    }
    if (none) return;
    if (!grid || !rowPrelab || !ItemPrelad) {
        world()->log().error("DialogApps: the grid, row or item template is not set");
        return;
    }
    engine::World& e = *world();
    // A button may fire after the popup is destroyed; the Ref then reads as empty, where a
    // captured this would dangle.
    engine::Ref<DialogApps> self = this;
    engine::GameObject* row = nullptr;
    const std::vector<App> list = data->listApp;  // the grid does not follow later changes
    for (size_t c = 0; c < list.size(); ++c) {
        const App& app = list[c];
        // Rows start at c = 0, 5, 10 and so on, so the first pass sets row before it is used. Item
        // 7 lands in row 1, column 2, and 12 apps make rows of 5, 5 and 2.
        if (c % kPerRow == 0) {
            row = e.instantiate(rowPrelab.get(), &grid->transform());
            // The engine has no layout groups: rows stack downwards, items go left to right.
            PromoViews::placeInGrid(row, static_cast<int>(c / kPerRow), rowPrelab.get(), false);
        }
        engine::GameObject* item = e.instantiate(ItemPrelad.get(), &row->transform());
        PromoViews::placeInGrid(item, static_cast<int>(c % kPerRow), ItemPrelad.get(), true);
        // May be null: such an item still shows its icon and name but takes no clicks.
        auto* button = item->getComponent<engine::Button>();
        engine::Transform& t = item->transform();
        for (int k = 0; k < t.childCount(); ++k) {
            engine::GameObject* child = t.child(k)->gameObject();
            if (child->name() == "Image") {
                engine::Ref<engine::RawImage> raw = child->getComponent<engine::RawImage>();
                startCoroutine(iconRoutine(item, raw, app.Icon()));
                engine::Ref<engine::Animation> anim = child->getComponent<engine::Animation>();
                // The listener copies the package name because app refers into a list that ends
                // with start().
                if (button)
                    button->addListener([self, package = app.Package(), anim] {
                        if (self) self->onItemClick(package, anim);
                    });
            } else if (child->name() == "Text") {
                PromoViews::showPlainText(child, app.Name());
            }
        }
    }
}

// The icon address is taken by value for the same reason: the routine is still running after
// start() has returned.
engine::Routine DialogApps::iconRoutine(engine::Ref<engine::GameObject> item,
                                        engine::Ref<engine::RawImage> image, std::string icon) {
    auto request = engine::WebRequest::getImage(*world(), icon, LoadListAds::iconLimits(*world()));
    co_await request;
    // A random wait of up to one second staggers icons whose downloads finish together.
    co_await engine::waitSeconds(world()->service<engine::Random>().range(0.0f, 1.0f));
    std::shared_ptr<engine::Texture> texture =
        PromoViews::iconTexture(world()->log(), *request, icon);
    // Without a usable texture the item keeps its template look and its animation is not played.
    if (!texture) co_return;
    if (item)
        if (auto* a = item->getComponent<engine::Animation>()) a->play();
    if (image) {
        image->setTexture(texture);
        image->color = engine::Color::white();
    }
}

void DialogApps::onItemClick(const std::string& package, engine::Ref<engine::Animation> anim) {
    startCoroutine(clickRoutine(package, std::move(anim)));
}

engine::Routine DialogApps::clickRoutine(std::string package, engine::Ref<engine::Animation> anim) {
    if (anim) anim->play();
    // Leaves the icon's animation half a second to be seen before the store page opens.
    co_await engine::waitSeconds(0.5);
    std::string link = Sevice::GetAppLink(*world(), package, true);
    // An empty link means there is no page to open, so the click ends with the animation.
    if (!link.empty()) world()->service<engine::LinkOpener>().open(link);
}

void DialogApps::hide() {
    if (auto* a = getComponent<engine::Animation>()) a->play(anim_Hide);
    // The delay gives the hide clip half a second to play before the object goes.
    world()->destroy(gameObject(), 0.5f);
}

}  // namespace game
