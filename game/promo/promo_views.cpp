/*
 * Helpers shared by the promotion views. loader() and sharedList() walk from the map manager to
 * the app list and give null as soon as a link is missing. showIcon() downloads a picture and
 * passes the finished request to iconTexture(), which other icon routines also use.
 */
#include "game/promo/promo_views.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/net/icon_decoder.hpp"
#include "engine/net/web_request.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/map_manager.hpp"
#include "game/promo/dialog_apps.hpp"
#include "game/promo/load_list_ads.hpp"

namespace game {

LoadListAds* PromoViews::loader(engine::World& world) {
    MapManager* m = MapManager::instance(world).get();
    return m ? m->getComponent<LoadListAds>() : nullptr;
}

std::vector<App>* PromoViews::sharedList(engine::World& world) {
    LoadListAds* l = loader(world);
    std::shared_ptr<AppData> d = l ? l->Appdata() : nullptr;
    // The local shared_ptr ends here, so the raw pointer lives only as long as the loader keeps
    // this AppData. Fetch it anew rather than store it, since setAppdata() can replace the data.
    return d ? &d->listApp : nullptr;
}

std::shared_ptr<engine::Texture> PromoViews::iconTexture(engine::DebugLog& log,
                                                         engine::WebRequest& request,
                                                         const std::string& url) {
    const engine::DecodedImage* image = request.image();
    // Covers both a failed download and data that did not decode; in the second case the error
    // text may be empty.
    if (!image) {
        log.error("the icon " + url + " is not a usable image: " +
                  (request.error().empty() ? "no picture" : request.error()));
        return nullptr;
    }
    // The worker has decoded it: here the pixels are only copied.
    auto texture = std::make_shared<engine::Texture>(image->width, image->height);
    texture->setPixels(0, 0, image->width, image->height, image->rgba.data());
    return texture;
}

engine::Routine PromoViews::showIcon(engine::Ref<engine::RawImage> image, std::string url) {
    engine::World* world = image ? image->world() : nullptr;
    if (!world) co_return;
    auto request = engine::WebRequest::getImage(*world, url, LoadListAds::iconLimits(*world));
    co_await request;
    std::shared_ptr<engine::Texture> texture = iconTexture(world->log(), *request, url);
    if (!texture) co_return;
    // The image may have been destroyed during the download, so the Ref is tested again.
    if (image) {
        image->setTexture(texture);
        image->color = engine::Color::white();
    }
}

void PromoViews::showPlainText(engine::GameObject* go, const std::string& text) {
    if (!go) return;
    if (auto* t = go->getComponent<engine::Text>()) {
        // With rich text off, tags in a name such as <b> appear as typed.
        t->richText = false;
        t->text = text;
    }
}

void PromoViews::placeInGrid(engine::GameObject* go, int index, const engine::GameObject* model,
                             bool horizontal) {
    if (!go || !model) return;
    engine::Vec2 size = engine::RectTransform::sizeOf(model);
    engine::Vec3 p = model->transform().localPosition();
    // Centres the row on the model: were kPerRow 3, indexes 0, 1 and 2 would sit at -1, 0 and +1
    // widths. Dividing by 2.0f keeps the half step for even counts. Downwards, index 0 lies on the
    // model itself.
    if (horizontal)
        p.x += (static_cast<float>(index) - (DialogApps::kPerRow - 1) / 2.0f) * size.x;
    else
        p.y -= static_cast<float>(index) * size.y;
    go->transform().setLocalPosition(p);
}

}  // namespace game
