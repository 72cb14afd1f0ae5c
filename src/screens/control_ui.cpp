#include "screens/control_ui.hpp"
#include "engine/scene/single_instance.hpp"

void ControlUI::OnCreate() {
    engine::ClaimInstance(*this);
}

void ControlUI::OnStart() {
    if (HomeMenu) HomeMenu->SetActive(true);
    if (IngameMenu) IngameMenu->SetActive(false);
}

void ControlUI::ChangeMenu(int32_t menu) {
    if (IngameMenu) IngameMenu->SetActive(menu == static_cast<int32_t>(Menu::Ingame));
    if (HomeMenu) HomeMenu->SetActive(menu == static_cast<int32_t>(Menu::Home));
}
