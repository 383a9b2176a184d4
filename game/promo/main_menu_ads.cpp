/*
 * Fills the menu's promotion slots once the app list is there. start() finds the list loader,
 * update() polls it about once a second, and LoadAppsToUI() then turns slots into app slots or
 * bonus slots. Both kinds leave their pictures to coroutines, which wait, show the texture and
 * then reveal the name, and both send touches through wire() to clickRoutine(). Objects can go
 * away during a wait, so the coroutines hold Refs and test them again afterwards. onEnable()
 * restarts the icon fetch for slots not yet marked done.
 */
#include "game/promo/main_menu_ads.hpp"

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/const.hpp"
#include "game/core/sevice.hpp"
#include "game/popups/toast.hpp"
#include "game/popups/touch_effects.hpp"
#include "game/promo/appaditem.hpp"
#include "game/promo/load_list_ads.hpp"
#include "game/promo/promo_views.hpp"

namespace game {

// These names are the keys used in scene data, so renaming one breaks existing scenes. loaded,
// isFullBonus, AppCenter and time are not registered because they are run-time state.
ENGINE_COMPONENT(MainMenuAds) {
    type.field("listApp", &MainMenuAds::listApp)
        .field("listBous", &MainMenuAds::listBous)
        .field("taked", &MainMenuAds::taked)
        .field("TYPE_BONUS", &MainMenuAds::TYPE_BONUS)
        .field("TYPE_ADS", &MainMenuAds::TYPE_ADS)
        .field("isShowAppName", &MainMenuAds::isShowAppName)
        .op("LoadAppsToUI", &MainMenuAds::LoadAppsToUI);
}

namespace {
template <class F>
void forChildren(engine::GameObject* slot, const std::string& name, F fn) {
    // Looks at direct children only and visits each one with the name, so a slot may carry several
    // Images or Texts.
    engine::Transform& t = slot->transform();
    for (int k = 0; k < t.childCount(); ++k) {
        engine::GameObject* child = t.child(k)->gameObject();
        if (child->name() == name) fn(child);
    }
}

void playDefault(engine::GameObject* go) {
    if (go)
        if (auto* a = go->getComponent<engine::Animation>()) a->play();
}

void showTexture(engine::GameObject* go, std::shared_ptr<engine::Texture> t) {
    if (!go) return;
    if (auto* raw = go->getComponent<engine::RawImage>()) {
        raw->setTexture(std::move(t));
        // The tint multiplies the texture, so a dimmed or transparent placeholder colour would
        // otherwise spoil the picture.
        raw->color = engine::Color::white();
    }
}
}  // namespace

void MainMenuAds::start() {
    // The flag is stored at once, so only one strip gets the all-bonus filling. An empty bonus
    // table leaves the flag unspent for a later strip that has one.
    if (!listBous.empty() && world()->prefs().getInt(Const::KEY_FIRST_START_ADS, 0) == 0) {
        world()->prefs().setInt(Const::KEY_FIRST_START_ADS, 1);
        isFullBonus = true;
    }
    AppCenter = PromoViews::loader(*world());
}

void MainMenuAds::update() {
    if (loaded) return;
    const double t = world()->time().timeSinceLevelLoad();
    if (t < time) return;
    // Sets the next check to the next whole second: at t = 2.3 time becomes 3, and frames before
    // 3.0 return early.
    time = static_cast<int>(std::floor(t)) + 1;
    if (AppCenter && AppCenter->isListLoaded()) LoadAppsToUI();
}

void MainMenuAds::LoadAppsToUI() {
    if (!AppCenter) return;
    std::shared_ptr<AppData> data = AppCenter->Appdata();
    // Returning before loaded is set keeps update() polling, so an empty list is asked for again a
    // second later.
    if (!data || data->listApp.empty()) return;
    loaded = true;
    const std::vector<App> list = data->listApp;
    const int slots = static_cast<int>(listApp.size());
    int a = world()->service<engine::Random>().range(0, slots);
    // Without bonus rows no index may match, since makeBonusSlot() draws a row from listBous.
    if (listBous.empty()) a = -1;
    for (int i = 0; i < slots; ++i) {
        if (isFullBonus) {
            a = i;
        } else if (world()->service<engine::Random>().range(0, 2) == 0) {
            // Once a is -1 it stays -1, so no later slot can match. The drawn slot becomes a bonus
            // only if its own toss and those before it all spare it: for slot 2 that is 1/2 * 1/2
            // * 1/2 = 1/8.
            a = -1;
        }
        engine::GameObject* slot = listApp[i].get();
        if (i == a) {
            if (slot) makeBonusSlot(slot);
            // The app at this index is passed over, not moved on to the next slot.
            continue;
        }
        // Slots past the end of the list are left untouched.
        if (i >= static_cast<int>(list.size())) break;
        if (slot) makeAppSlot(slot, list[i]);
    }
}

void MainMenuAds::wire(engine::GameObject* slot, engine::Ref<engine::Animation> anim,
                       std::optional<std::string> package, int type, std::string bonusName,
                       int number) {
    auto* button = slot->getComponent<engine::Button>();
    if (!button) return;
    // Clears earlier wiring, so that a refill or a second Image child still leaves one handler and
    // a touch acts once.
    button->removeAllListeners();
    // The button may outlive this component, so the handler keeps a Ref and does nothing once it
    // is empty.
    engine::Ref<MainMenuAds> self = this;
    engine::Ref<engine::GameObject> item = slot;
    button->addListener([=] {
        if (self) self->onItemClick(item, package, anim, type, bonusName, number);
    });
}

void MainMenuAds::makeBonusSlot(engine::GameObject* slot) {
    const Bonus& b =
        listBous[world()->service<engine::Random>().range(0, static_cast<int>(listBous.size()))];
    // The upper bound is exclusive, as in the index draw above: 10 and 50 give 10 to 49.
    const int n = world()->service<engine::Random>().range(b.MinBonus, b.MaxBonus);
    engine::Ref<engine::GameObject> slotRef = slot;
    forChildren(slot, "Image", [&](engine::GameObject* image) {
        image->setActive(true);
        // b refers into listBous, but the routine and the click handler take their own copies of
        // the texture pointer and the name, so neither needs the row later.
        startCoroutine(bonusRoutine(slotRef, image, b.img));
        wire(slot, image->getComponent<engine::Animation>(), std::nullopt, TYPE_BONUS, b.name, n);
    });
    forChildren(slot, "Text", [&](engine::GameObject* text) {
        // Hidden until bonusRoutine() reveals it, after its waits of 0.5 and 1 second.
        text->setActive(false);
        PromoViews::showPlainText(text, "X" + std::to_string(n) + " " + b.name);
    });
}

void MainMenuAds::makeAppSlot(engine::GameObject* slot, const App& app) {
    slot->setActive(true);
    // Kept on the slot so that onEnable() can fetch the icon again without going back to the list.
    if (auto* item = slot->getComponent<appaditem>()) item->setApp(app);
    engine::Ref<engine::GameObject> slotRef = slot;
    forChildren(slot, "Image", [&](engine::GameObject* image) {
        image->setActive(true);
        startCoroutine(iconRoutine(slotRef, image, app.Icon()));
        wire(slot, image->getComponent<engine::Animation>(), app.Package(), TYPE_ADS, "", 0);
    });
    forChildren(slot, "Text", [&](engine::GameObject* text) {
        text->setActive(false);
        PromoViews::showPlainText(text, app.Name());
    });
}

engine::Routine MainMenuAds::bonusRoutine(engine::Ref<engine::GameObject> slot,
                                          engine::Ref<engine::GameObject> image,
                                          std::shared_ptr<engine::Texture> img) {
    co_await engine::waitSeconds(0.5);
    playDefault(slot.get());
    showTexture(image.get(), img);
    co_await engine::waitSeconds(1);
    if (slot) forChildren(slot.get(), "Text", [](engine::GameObject* t) { t->setActive(true); });
}

engine::Routine MainMenuAds::iconRoutine(engine::Ref<engine::GameObject> slot,
                                         engine::Ref<engine::GameObject> image, std::string icon) {
    // There is no download cache to wait for on this platform: it is ready at once.
    auto request = engine::WebRequest::getImage(*world(), icon, LoadListAds::iconLimits(*world()));
    co_await request;
    // Draws 0, 1 or 2, giving a wait of 0, 0.5 or 1 second, so the icons do not all pop in
    // together.
    co_await engine::waitSeconds(0.5 * world()->service<engine::Random>().range(0, 3));
    std::shared_ptr<engine::Texture> texture =
        PromoViews::iconTexture(world()->log(), *request, icon);
    // A failed icon ends the routine here: the image keeps its look and the name stays hidden.
    if (!texture) co_return;
    if (!slot) co_return;
    if (auto* item = slot->getComponent<appaditem>()) item->setImg(texture);
    playDefault(slot.get());
    showTexture(image.get(), texture);
    if (!isShowAppName) co_return;
    co_await engine::waitSeconds(1);
    if (slot)
        forChildren(slot.get(), "Text", [](engine::GameObject* t) {
            t->setActive(true);
            playDefault(t);
        });
}

void MainMenuAds::onItemClick(engine::Ref<engine::GameObject> item,
                              std::optional<std::string> package,
                              engine::Ref<engine::Animation> anim, int type, std::string bonusName,
                              int bonusNumber) {
    startCoroutine(clickRoutine(std::move(item), std::move(package), std::move(anim), type,
                                std::move(bonusName), bonusNumber));
}

engine::Routine MainMenuAds::clickRoutine(engine::Ref<engine::GameObject> item,
                                          std::optional<std::string> package,
                                          engine::Ref<engine::Animation> anim, int type,
                                          std::string bonusName, int bonusNumber) {
    if (anim) anim->play();
    if (type == TYPE_ADS) {
        // Gives the touch animation half a second before the store page takes over the screen.
        co_await engine::waitSeconds(0.5);
        std::string link = Sevice::GetAppLink(*world(), package, true);
        if (!link.empty()) world()->service<engine::LinkOpener>().open(link);
        co_return;
    }
    // Any type other than TYPE_ADS is handled as a bonus.
    if (item) {
        TouchEffects::TouchMagic(*world(), item->transform().position());
        // Must come before the wait, or a second touch within that half second would claim the
        // bonus again.
        if (auto* b = item->getComponent<engine::Button>()) b->removeAllListeners();
    }
    co_await engine::waitSeconds(0.5);
    // For "Coins" and 25 this reads "Coins - 25". The amount is only displayed; nothing is
    // credited here.
    Toast::show(*world(), bonusName + " - " + std::to_string(bonusNumber), 2);
    if (item)
        forChildren(item.get(), "Image",
                    [this](engine::GameObject* img) { showTexture(img, taked); });
}

void MainMenuAds::onEnable() {
    // AppCenter is set in start(), so an enable that comes before it returns here.
    if (!AppCenter || !AppCenter->isListLoaded()) return;
    for (auto& ref : listApp) {
        engine::GameObject* slot = ref.get();
        if (!slot) continue;
        auto* item = slot->getComponent<appaditem>();
        if (!item || item->animDone) continue;
        playDefault(slot);
        engine::Ref<engine::GameObject> slotRef = slot;
        forChildren(slot, "Image", [&](engine::GameObject* image) {
            image->setActive(true);
            // Only the icon routine runs again; the button keeps the handler from the filling. A
            // slot that was never given an app has no icon to fetch.
            if (item->getApp()) startCoroutine(iconRoutine(slotRef, image, item->getApp()->Icon()));
        });
        forChildren(slot, "Text", [](engine::GameObject* t) { t->setActive(false); });
    }
}

}  // namespace game

namespace engine {

using Bonus = game::MainMenuAds::Bonus;

template <>
const StructCodec<Bonus>& StructFieldCodec<Bonus>::codec() {
    // Built once, on the first call, and shared by later ones.
    static const StructCodec<Bonus> kCodec = StructCodec<Bonus>("bonus row")
                                                 .field("name", &Bonus::name)
                                                 .field("img", &Bonus::img)
                                                 .field("MinBonus", &Bonus::MinBonus)
                                                 .field("MaxBonus", &Bonus::MaxBonus);
    return kCodec;
}

}  // namespace engine
