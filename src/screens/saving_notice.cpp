#include "screens/saving_notice.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"

void SavingNotice::OnCreate() {
    engine::ClaimInstance(*this);
}

std::string SavingNotice::Text(const std::string& reason) {
    return reason.empty() ? std::string() : "Progress is not saved: " + reason;
}

void SavingNotice::OnUpdate() {
    std::string reason = GetReason();
    if (reason != shown_) Show(std::move(reason));
}

std::string SavingNotice::GetReason() const {
    return GetScene().Store().NotSavingReason();
}

void SavingNotice::Show(std::string reason) {
    shown_ = std::move(reason);
    for (const engine::Ref<engine::UIText>& text : {home, bar}) {
        if (!text) continue;
        text->text = Text(shown_);
        text->Object().SetActive(!shown_.empty());
    }
}
