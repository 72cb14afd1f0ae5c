#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

/// The "Progress is not saved" notice on the home screen and in the game's top bar, with the
/// store's reason. It follows the store from frame to frame: it shows at the first failed
/// write of a run and goes once a write succeeds again. One per scene (Scene::Find).
class SavingNotice : public engine::Component {
public:
    void OnCreate() override;
    engine::Ref<engine::UIText> home;  ///< on the home panel
    engine::Ref<engine::UIText> bar;   ///< in the game's top bar

    void OnStart() override { Show(GetReason()); }
    void OnUpdate() override;

    /// The notice for `reason` ("" when the store saves).
    static std::string Text(const std::string& reason);
    /// The notice on screen now; "" while the store saves.
    std::string Shown() const { return Text(shown_); }

private:
    std::string GetReason() const;
    void Show(std::string reason);
    std::string shown_;
};
