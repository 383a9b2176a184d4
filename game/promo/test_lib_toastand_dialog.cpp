#include "game/promo/test_lib_toastand_dialog.hpp"

#include "engine/scene/component_registry.hpp"
#include "game/popups/dialog_confirm.hpp"
#include "game/popups/dialog_rate.hpp"
#include "game/popups/toast.hpp"
#include "game/promo/dialog_apps.hpp"

namespace game {

ENGINE_COMPONENT(TestLib_ToastandDialog) {
    type.op("onShowDialogApps", &TestLib_ToastandDialog::onShowDialogApps)
        .op("onShowToast", &TestLib_ToastandDialog::onShowToast)
        .op("onShowAleart", &TestLib_ToastandDialog::onShowAleart)
        .op("onDialogAleartYes", &TestLib_ToastandDialog::onDialogAleartYes)
        .op("onShowDialogConfirm", &TestLib_ToastandDialog::onShowDialogConfirm)
        .op("onShowDialogConfirmBig", &TestLib_ToastandDialog::onShowDialogConfirmBig)
        .op("onShowDialogRate", &TestLib_ToastandDialog::onShowDialogRate);
}

void TestLib_ToastandDialog::ListenerDialogConfirm::OnNo() {
    Toast::show(world_, "OnNo", 2);
}

void TestLib_ToastandDialog::ListenerDialogConfirm::onOk() {
    Toast::show(world_, "onOk", 2);
}

void TestLib_ToastandDialog::onShowDialogApps() {
    DialogApps::show(*world());
}

void TestLib_ToastandDialog::onShowToast() {
    Toast::show(*world(), "onShowToast", 2);
}

void TestLib_ToastandDialog::onShowAleart() {
    engine::Ref<TestLib_ToastandDialog> self = this;
    DialogConfirm::showAlert(*world(), "Title", "onShowAleart", [self] {
        if (self) self->onDialogAleartYes();
    });
}

void TestLib_ToastandDialog::onDialogAleartYes() {}

void TestLib_ToastandDialog::onShowDialogConfirm() {
    DialogConfirm::show(*world(), "Title", "onShowDialogConfirm", false,
                        std::make_shared<ListenerDialogConfirm>(*world()));
}

void TestLib_ToastandDialog::onShowDialogConfirmBig() {
    DialogConfirm::showBig(*world(), "Title", "onShowDialogConfirmBig", true,
                           std::make_shared<ListenerDialogConfirm>(*world()));
}

void TestLib_ToastandDialog::onShowDialogRate() {
    DialogRate::ShowDialogRating(*world(), std::make_shared<ListenerDialogConfirm>(*world()));
}

}  // namespace game
