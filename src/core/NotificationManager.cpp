/*
 * Keeps a list of timed text notes and draws them as boxes at the right edge of the screen.
 * AddNotification() reaches the manager through Instance(), which creates it when needed, and
 * Add() wraps and sizes the note before putting it at the front of the list. Update() ages the
 * notes and drops the expired ones, while the scaler made in Awake() calls Draw(), which lays out
 * and then paints what the list holds.
 */
#include "core/NotificationManager.h"

#include <cstddef>

#include "core/GameTime.h"
#include "core/SelectionBaseMono.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/CameraComponent.h"

namespace kel {

namespace {

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits identify them: 0xA9 &
    // 0xC0 gives 0x80.
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Counts characters, not bytes, so that breaks never split a multi-byte character.
std::size_t CharacterCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += IsContinuationByte(c) ? 0 : 1;
    return n;
}

// A line break after every `perLine` characters, except at the very end.
std::string BreakLines(const std::string& text, std::size_t perLine) {
    std::string out;
    out.reserve(text.size() + text.size() / perLine);
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = !IsContinuationByte(text[i]);
        // The break waits for a further character to arrive: 30 characters stay on one line and
        // the 31st starts the second.
        if (startsCharacter && count > 0 && count % perLine == 0) out.push_back('\n');
        if (startsCharacter) ++count;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

NotificationManager& NotificationManager::Instance() {
    // A manager already due for destruction counts as gone, so a new one takes its place.
    if (NotificationManager* live = instance.Get();
        live != nullptr && !live->GetGameObject().IsDestroyRequested())
        return *live;
    engine::GameObject& go = engine::GameObject::Create("NotificationManager");
    NotificationManager& manager = go.AddComponent<NotificationManager>();
    engine::DontDestroyOnLoad(go);
    instance = engine::Ref<NotificationManager>(manager);
    return manager;
}

void NotificationManager::AddNotification(const std::string& message, float time) {
    Instance().Add(message, time);
}

void NotificationManager::Awake() {
    engine::Log::Info("[NotificationManager] Initialized");
    // The callback captures a Ref instead of a raw this, so it can find the manager gone and
    // return false.
    engine::Ref<NotificationManager> self(*this);
    IMGUIScaler& s = IMGUIScaler::Create("Notification", 350, 700, [self](std::int32_t, std::int32_t) {
        if (NotificationManager* m = self.Get()) return m->Draw();
        return false;
    });
    engine::DontDestroyOnLoad(s.GetGameObject());
    scaler = engine::Ref<IMGUIScaler>(s);
}

void NotificationManager::Add(const std::string& message, float time) {
    const std::size_t n = CharacterCount(message);
    // Rounds up: 31 characters give (31 + 29) / 30 = 2 lines and a height of 40. An empty message
    // gives 0 lines and a box of zero size.
    const std::size_t lines = (n + kCharactersPerLine - 1) / kCharactersPerLine;
    NotificationWindow window;
    window.message = BreakLines(message, kCharactersPerLine);
    window.rect.height = static_cast<float>(lines) * 20.0f;
    window.rect.width =
        n <= static_cast<std::size_t>(kCharactersPerLine) ? static_cast<float>(n) * 10.0f : 300.0f;
    window.lifeTimer = Timer(time);
    notificationWindows.insert(notificationWindows.begin(), std::move(window));
}

void NotificationManager::Update() {
    const float dt = GameTime::DeltaTime();
    // erase_if applies the predicate once to each note, so every timer advances by dt exactly once
    // per frame. Reading Done() afterwards removes a note in the same frame in which its time runs
    // out.
    std::erase_if(notificationWindows, [dt](NotificationWindow& w) {
        w.lifeTimer.Update(dt);
        return w.lifeTimer.Done();
    });
}

void NotificationManager::LayoutWindows(float virtualWidth) {
    float y = 0.0f, previousHeight = 0.0f;
    bool first = true;
    for (NotificationWindow& w : notificationWindows) {
        if (!first) y += (previousHeight + w.rect.height) / 2.0f + 1.0f;
        first = false;
        w.rect.x = virtualWidth - w.rect.width;
        w.rect.y = y;
        previousHeight = w.rect.height;
    }
}

bool NotificationManager::Draw() {
    IMGUIScaler* s = scaler.Get();
    // The scale is a divisor below, so nothing is drawn until it is positive.
    if (s == nullptr || s->scale() <= 0.0f) return false;
    // Screen pixels divided by the scale give canvas units: 1400 pixels at scale 2 make a width of
    // 700.
    const float virtualWidth = static_cast<float>(engine::CameraComponent::ScreenSize().x) / s->scale();
    LayoutWindows(virtualWidth);
    for (const NotificationWindow& w : notificationWindows) engine::Gui::Box(w.rect, w.message);
    return false;
}

void RegisterCoreGuiComponents() {
    engine::RegisterComponent<IMGUIScaler>("IMGUIScaler")
        .Field("referenceResolutionX", &IMGUIScaler::referenceResolutionX)
        .Field("referenceResolutionY", &IMGUIScaler::referenceResolutionY);
    engine::RegisterComponent<NotificationManager>("NotificationManager");
    engine::RegisterComponent<SelectionBaseMono>("SelectionBaseMono");
}

}  // namespace kel
