/*
 * Draws each enabled scaler's callback in a GUI pass of its own, inside an area scaled to the
 * screen. One shared Host keeps the attached context and the enabled scalers, so the context and
 * the scalers may arrive in either order: AddPass does nothing without a context, and AttachGui
 * catches up for those already enabled. A nonzero passId_ means a pass is registered.
 */
#include "core/IMGUIScaler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContext.h"
#include "engine/render/CameraComponent.h"

namespace kel {

namespace {

struct Host {
    engine::GuiContext* context = nullptr;
    std::vector<IMGUIScaler*> enabled;  // in order of enabling; OnDisable takes a scaler out
};

Host& H() {
    static Host host;
    return host;
}

}  // namespace

IMGUIScaler& IMGUIScaler::Create(const std::string& name, std::int32_t referenceResolutionX,
                                 std::int32_t referenceResolutionY, OnGUICallback onGUICallback) {
    engine::GameObject& go = engine::GameObject::Create("OnGUIHelper - " + name);
    IMGUIScaler& scaler = go.AddComponent<IMGUIScaler>();
    scaler.referenceResolutionX = referenceResolutionX;
    scaler.referenceResolutionY = referenceResolutionY;
    scaler.callback = std::move(onGUICallback);
    return scaler;
}

float IMGUIScaler::ComputeScale(float width, float height, float referenceX, float referenceY) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes.
    if (!(width > 0.0f) || !(height > 0.0f) || !(referenceX > 0.0f) || !(referenceY > 0.0f)) return 0.0f;
    // With a 450 x 720 reference, a 1920 x 1080 screen is relatively wider (1.78 against 0.625),
    // so height decides: 1080 / 720 = 1.5. A 1080 x 1920 screen gives 1080 / 450 = 2.4.
    return width / height > referenceX / referenceY ? height / referenceY : width / referenceX;
}

void IMGUIScaler::AttachGui(engine::GuiContext* context) {
    Host& host = H();
    if (host.context == context) return;
    // Passes must go before the context is swapped, because RemovePass looks up the current
    // context and the ids belong to the old one.
    for (IMGUIScaler* s : host.enabled) s->RemovePass();
    host.context = context;
    for (IMGUIScaler* s : host.enabled) s->AddPass();
}

engine::GuiContext* IMGUIScaler::AttachedGui() {
    return H().context;
}

void IMGUIScaler::OnEnable() {
    H().enabled.push_back(this);
    AddPass();
}

void IMGUIScaler::OnDisable() {
    RemovePass();
    std::erase(H().enabled, this);
}

void IMGUIScaler::AddPass() {
    if (H().context == nullptr || passId_ != 0) return;
    // The pass holds a handle, not the scaler: a pass may outlive it by a frame.
    engine::Ref<IMGUIScaler> self(*this);
    passId_ = H().context->AddPass([self] {
        if (IMGUIScaler* s = self.Get()) s->OnGUI();
    });
}

void IMGUIScaler::RemovePass() {
    if (passId_ == 0) return;
    if (H().context != nullptr) H().context->RemovePass(passId_);
    // Reset even without a context, or AddPass would later take the scaler for registered.
    passId_ = 0;
}

void IMGUIScaler::OnGUI() {
    const glm::ivec2 screen = engine::CameraComponent::ScreenSize();
    const float width = static_cast<float>(screen.x), height = static_cast<float>(screen.y);
    const float s = ComputeScale(width, height, static_cast<float>(referenceResolutionX),
                                 static_cast<float>(referenceResolutionY));
    // No screen yet, or a canvas without area: nothing can be drawn at a sensible size.
    if (s <= 0.0f) return;
    scale_ = s;
    engine::Gui::SetScale(engine::Gui::Scale() * s);
    // The area covers the whole screen in virtual units, so it can exceed the reference canvas:
    // 1920 x 1080 at 1.5 gives 1280 x 720.
    engine::Gui::BeginArea({0.0f, 0.0f, width / s, height / s});
    const bool remove = callback ? callback(referenceResolutionX, referenceResolutionY) : false;
    engine::Gui::EndArea();
    // Removal waits until the area is closed, and takes the whole object, not just the scaler.
    if (remove) engine::Destroy(GetGameObject());
}

}  // namespace kel
