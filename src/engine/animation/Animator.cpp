/*
 * Plays controller states on a pose target, alone or cross-fading in pairs. Binding looks up the
 * curves' target children once and builds tables from state to curve, so that a frame needs no
 * path lookups. Play and CrossFade only change which state runs and at what time; Update then
 * advances the clocks, ends a finished fade and writes the pose. A next state of -1 means no fade
 * is running, and the fade's other fields count only while it is set. State indices refer to the
 * current controller, so changing the controller resets them and binds again.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/StateHash.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    std::int32_t h = StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// No target is bound yet, so this only picks the starting state; the tables are built by a later
// Bind.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// A target that is already bound stays bound. Its rest pose is read again, from whatever pose it
// has at this moment.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    current_ = {};
    next_ = -1;
    if (controller_ && !controller_->states.empty()) current_.state = controller_->defaultState;
    Bind(target_);
}

void Animator::Bind(PoseTarget* target) {
    target_ = target;
    // Old channels and tables go first, so an early return leaves nothing that points into a
    // former controller's clips.
    channels_.clear();
    tables_.reset();
    if (!target_ || !controller_) return;
    Tables tables;
    std::vector<std::vector<int>> stateCurveChannel;  // per state, per curve: channel index or -1
    // First pass: gather the channels of all states, one for each pair of child and property, and
    // note which channel each curve drives. The per-state tables have to wait until the number of
    // channels is final.
    for (const AnimatorState& s : controller_->states) {
        std::vector<int> map;
        if (s.clip) {
            for (const AnimationCurve& c : s.clip->curves) {
                int child = target_->FindChild(c.path);
                if (child < 0) {
                    map.push_back(-1);  // a missing child is skipped, as with an edited rig that lost a bone
                    continue;
                }
                int found = -1;
                for (std::size_t k = 0; k < channels_.size(); ++k)
                    if (channels_[k].child == child && channels_[k].property == c.property)
                        found = static_cast<int>(k);
                if (found < 0) {
                    Channel ch;
                    ch.child = child;
                    ch.property = c.property;
                    // The rest value is the target's pose at binding time, so binding while
                    // something else has it posed makes that pose the one fades blend with.
                    if (c.property == AnimatedProperty::Position)
                        ch.restVector = target_->GetLocalPosition(child);
                    if (c.property == AnimatedProperty::Scale) ch.restVector = target_->GetLocalScale(child);
                    if (c.property == AnimatedProperty::Rotation)
                        ch.restRotation = target_->GetLocalRotation(child);
                    channels_.push_back(ch);
                    found = static_cast<int>(channels_.size()) - 1;
                }
                map.push_back(found);
            }
        }
        // A state without a clip still adds an empty map, which keeps this list in step with the
        // controller's state indices.
        stateCurveChannel.push_back(std::move(map));
    }
    // When two curves of a state drive one channel, the later one wins.
    for (const std::vector<int>& map : stateCurveChannel) {
        // Turns curve-to-channel into channel-to-curve. If state 0 drives channels 0 and 1 and
        // state 1 drives channels 1 and 2, the tables are {0, 1, -1} and {-1, 0, 1}.
        std::vector<int> table(channels_.size(), -1);
        for (std::size_t c = 0; c < map.size(); ++c)
            if (map[c] >= 0) table[static_cast<std::size_t>(map[c])] = static_cast<int>(c);
        tables.stateChannelCurve.push_back(std::move(table));
    }
    for (std::size_t s = 0; s < tables.stateChannelCurve.size(); ++s) {
        tables.stateDrives.push_back(static_cast<std::uint32_t>(tables.drives.size()));
        const AnimationClip* clip = controller_->states[s].clip.get();
        const std::vector<int>& table = tables.stateChannelCurve[s];
        // A state without a clip has only -1 entries, so its null clip is never dereferenced.
        for (std::size_t k = 0; k < table.size(); ++k)
            if (table[k] >= 0)
                tables.drives.push_back({&clip->curves[static_cast<std::size_t>(table[k])],
                                         channels_[k].child, channels_[k].property});
    }
    // The closing entry gives the last state an end too. Two states with two drives each produce
    // {0, 2, 4}.
    tables.stateDrives.push_back(static_cast<std::uint32_t>(tables.drives.size()));
    tables_ = Share(std::move(tables));
}

std::shared_ptr<const Animator::Tables> Animator::Share(Tables&& tables) {
    // Curves point into their controller's clips, so equal tables belong to one controller; expired
    // entries are dropped as new ones are looked for.
    static std::vector<std::weak_ptr<const Tables>> shared;
    // A strong reference, so the match cannot expire before it is returned.
    std::shared_ptr<const Tables> found;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        std::shared_ptr<const Tables> t = shared[i].lock();
        // Live entries slide down over expired ones, and the loop runs on after a match so that
        // the whole list is compacted before the resize.
        if (!t) continue;
        if (!found && *t == tables) found = t;
        shared[keep++] = std::move(shared[i]);
    }
    shared.resize(keep);
    if (found) return found;
    auto made = std::make_shared<const Tables>(std::move(tables));
    shared.push_back(made);
    return made;
}

// A negative result stands for both an unknown state and a missing controller; callers test only
// the sign.
int Animator::Resolve(std::int32_t hash) const {
    return controller_ ? controller_->FindState(hash) : -1;
}

bool Animator::HasState(std::int32_t hash) const {
    return Resolve(hash) >= 0;
}

void Animator::Play(std::int32_t hash, std::optional<float> normalizedTime) {
    int idx = Resolve(hash);
    if (idx < 0) {
        std::fprintf(stderr, "[Animator] Play: state %d could not be found\n", hash);
        return;
    }
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(idx)];
    // Drops a running fade without completing it. Playing the current state with no time given
    // therefore cancels the fade and lets that state run on from where it is. An unknown state
    // returns earlier and leaves the fade running.
    next_ = -1;
    if (normalizedTime)
        current_ = {idx, *normalizedTime * s.length};
    else if (current_.state != idx)
        current_ = {idx, 0.0f};
}

void Animator::Play(std::string_view name, std::optional<float> normalizedTime) {
    Play(StringToHash(name), normalizedTime);
}

void Animator::CrossFade(std::int32_t hash, float normalizedTransition, float normalizedTimeOffset) {
    int idx = Resolve(hash);
    if (idx < 0) {
        std::fprintf(stderr, "[Animator] CrossFade: state %d could not be found\n", hash);
        return;
    }
    // Must come before the length is read: the state being faded to becomes current, and the new
    // duration is a share of its length.
    if (next_ >= 0) FinishTransition();
    const AnimatorState& to = controller_->states[static_cast<std::size_t>(idx)];
    float currentLength =
        current_.state >= 0 ? controller_->states[static_cast<std::size_t>(current_.state)].length : 0.0f;
    // A transition of 0.25 from a state 2 seconds long lasts 0.5 seconds.
    float duration = std::max(0.0f, normalizedTransition) * currentLength;
    // With nothing to fade from, or no time to fade in, the switch is immediate. This keeps the
    // duration above zero whenever a fade runs, which TransitionWeight needs for its division.
    if (current_.state < 0 || duration <= 0.0f) {
        current_ = {idx, normalizedTimeOffset * to.length};
        return;
    }
    next_ = idx;
    nextTime_ = normalizedTimeOffset * to.length;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = duration;
}

void Animator::CrossFade(std::string_view name, float normalizedTransition, float normalizedTimeOffset) {
    CrossFade(StringToHash(name), normalizedTransition, normalizedTimeOffset);
}

// Needs a running fade. The next state's time is carried over, so its motion continues without a
// jump.
void Animator::FinishTransition() {
    current_ = {next_, nextTime_};
    next_ = -1;
}

float Animator::TransitionWeight() const {
    if (next_ < 0) return 0.0f;
    return std::min(1.0f, transitionElapsed_ / transitionDuration_);
}

void Animator::Update(float dt) {
    if (!controller_ || current_.state < 0) return;
    float step = dt * speed;
    // State speed scales only that state's clock, not the fade. With dt 0.1, animator speed 2 and
    // state speed 0.5, the state advances 0.1 seconds and the fade 0.2.
    current_.time += step * controller_->states[static_cast<std::size_t>(current_.state)].speed;
    if (next_ >= 0) {
        nextTime_ += step * controller_->states[static_cast<std::size_t>(next_)].speed;
        // The absolute value lets a fade finish even when a negative speed plays the states
        // backwards.
        transitionElapsed_ += std::abs(step);
        // Checked before the pose is written, so the frame that ends the fade already shows the
        // new state alone.
        if (transitionElapsed_ >= transitionDuration_) FinishTransition();
    }
    Apply();
}

float Animator::SampleTime(const Playing& p) const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    if (s.loop) {
        // The stored time is never wrapped, only this copy. With length 2, time 5 samples at 1;
        // fmod keeps the sign, so -0.5 stays -0.5 and is shifted to 1.5.
        float t = std::fmod(p.time, s.length);
        return t < 0.0f ? t + s.length : t;
    }
    return std::clamp(p.time, 0.0f, s.length);
}

// Writes only the channels this state's clip drives, so the others keep their values on the
// target. A state without a clip has an empty range and writes nothing.
void Animator::ApplyAlone() {
    const float t = SampleTime(current_);
    const std::size_t s = static_cast<std::size_t>(current_.state);
    const Drive* drives = tables_->drives.data();
    const Drive* end = drives + tables_->stateDrives[s + 1];
    for (const Drive* d = drives + tables_->stateDrives[s]; d != end; ++d) {
        if (d->property == AnimatedProperty::Rotation)
            target_->SetLocalRotation(d->child, d->curve->SampleRotation(t));
        else if (d->property == AnimatedProperty::Position)
            target_->SetLocalPosition(d->child, d->curve->SampleVector(t));
        else
            target_->SetLocalScale(d->child, d->curve->SampleVector(t));
    }
}

void Animator::Apply() {
    // Bind fills the channels only on its way to setting the tables, so having channels means the
    // tables exist.
    if (!target_ || channels_.empty()) return;
    if (next_ < 0) {
        ApplyAlone();
        return;
    }
    const std::vector<int>& curveOfCurrent =
        tables_->stateChannelCurve[static_cast<std::size_t>(current_.state)];
    const std::vector<int>* curveOfNext =
        next_ >= 0 ? &tables_->stateChannelCurve[static_cast<std::size_t>(next_)] : nullptr;
    const float w = TransitionWeight();
    const float tCur = SampleTime(current_);
    const float tNext = next_ >= 0 ? SampleTime(Playing{next_, nextTime_}) : 0.0f;
    const AnimationClip* clipCur = controller_->states[static_cast<std::size_t>(current_.state)].clip.get();
    const AnimationClip* clipNext =
        next_ >= 0 ? controller_->states[static_cast<std::size_t>(next_)].clip.get() : nullptr;

    for (std::size_t k = 0; k < channels_.size(); ++k) {
        const Channel& ch = channels_[k];
        const int a = curveOfCurrent[k];
        const int b = curveOfNext ? (*curveOfNext)[k] : -1;
        if (a < 0 && b < 0) continue;  // neither state animates it: leave it to others
        // A clip pointer may be null here, but then its table holds only -1 and the pointer is not
        // used.
        const AnimationCurve* ca = a >= 0 ? &clipCur->curves[static_cast<std::size_t>(a)] : nullptr;
        const AnimationCurve* cb = b >= 0 ? &clipNext->curves[static_cast<std::size_t>(b)] : nullptr;
        if (ch.property == AnimatedProperty::Rotation) {
            glm::quat qa = ca ? ca->SampleRotation(tCur) : ch.restRotation;
            glm::quat q = qa;
            if (next_ >= 0) q = glm::slerp(qa, cb ? cb->SampleRotation(tNext) : ch.restRotation, w);
            target_->SetLocalRotation(ch.child, q);
        } else {
            // A side that lacks a curve for this channel contributes the rest value. If only the
            // next state animates it, with rest 0 and a sampled value of 4, a weight of 0.25
            // writes 1.
            glm::vec3 va = ca ? ca->SampleVector(tCur) : ch.restVector;
            glm::vec3 v = va;
            if (next_ >= 0) v = va + ((cb ? cb->SampleVector(tNext) : ch.restVector) - va) * w;
            if (ch.property == AnimatedProperty::Position)
                target_->SetLocalPosition(ch.child, v);
            else
                target_->SetLocalScale(ch.child, v);
        }
    }
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Taken from the unwrapped time: 5 seconds into a state of length 2 gives 2.5, two full loops
    // and a half.
    info.normalizedTime = p.time / s.length;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    return next_ >= 0 ? Info(Playing{next_, nextTime_}) : AnimatorStateInfo{};
}

}  // namespace engine
