#include "screens/control_ui.hpp"

engine::Ref<ControlUI> ControlUI::instance;

void ControlUI::OnCreate() {
    if (instance && !instance.Is(this)) {
        Object().Destroy();
        return;
    }
    instance = engine::RefTo(*this);
}

void ControlUI::OnStart() {
    if (HomeMenu) HomeMenu->SetActive(true);
    if (IngameMenu) IngameMenu->SetActive(false);
}

void ControlUI::ChangeMenu(int32_t menu) {
    if (IngameMenu) IngameMenu->SetActive(menu == static_cast<int32_t>(Menu::Ingame));
    if (HomeMenu) HomeMenu->SetActive(menu == static_cast<int32_t>(Menu::Home));
}
