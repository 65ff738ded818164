/*
 * Walks the object tree of each root canvas, laying it out on request and gathering its graphics
 * into one flat list in drawing order. Submit draws that list front to back of the vector, while
 * RaycastAll reads it backwards so that what is drawn last is hit first. PollInput lays out before
 * it passes touches and wheel on to the EventSystem. All of these refill the shared `items_`, so
 * its contents hold only until the next walk.
 */
#include "engine/gui/UISystem.h"

#include <algorithm>

#include "engine/gfx/UiBatch.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/WorldText.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"

namespace engine {

UISystem::UISystem() {
    // For the life of the process, like the batch itself.
    UiBatch::Get().AddSubmitter([this](UiBatch& batch) { Submit(batch); });
}

UISystem& UISystem::Get() {
    // Constructed on the first call, which is also when the submitter gets registered, once.
    static UISystem system;
    return system;
}

// Adding a canvas twice has no effect; a second entry would lay it out and draw it twice.
void UISystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas is already gone are dropped along the way.
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UISystem::AddWorldText(WorldText& label) {
    if (std::find(labels_.begin(), labels_.end(), &label) == labels_.end()) labels_.emplace_back(label);
}

void UISystem::RemoveWorldText(WorldText& label) {
    std::erase_if(labels_, [&label](const Ref<WorldText>& l) { return !l || l.Get() == &label; });
}

// The cached roles stay, since they depend on component types and not on objects.
void UISystem::Reset() {
    canvases_.clear();
    labels_.clear();
    items_.clear();
    EventSystem::Get().Reset();
}

std::vector<Canvas*> UISystem::SortedCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> sorted;
    for (const auto& c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted.push_back(c.Get());
    // Stable, so canvases with equal sorting order keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return sorted;
}

// The dynamic casts run only on the first meeting with a concrete type; later ones are a map
// lookup. A type that matches several tests takes the first, and Visit's static casts rely on this
// answer.
UISystem::Role UISystem::RoleOf(Component& component) {
    const std::type_info* type = &typeid(component);
    if (auto it = roles_.find(type); it != roles_.end()) return it->second;
    Role role = Role::None;
    if (dynamic_cast<Graphic*>(&component))
        role = Role::Graphic;
    else if (dynamic_cast<Button*>(&component))
        role = Role::Button;
    else if (dynamic_cast<LayoutGroup*>(&component))
        role = Role::Group;
    else if (dynamic_cast<ContentSizeFitter*>(&component))
        role = Role::Fitter;
    else if (dynamic_cast<ScrollRect*>(&component))
        role = Role::Scroll;
    else if (dynamic_cast<RectMask2D*>(&component))
        role = Role::Mask;
    roles_.emplace(type, role);
    return role;
}

// Handles a node before its children, so a parent's graphics lie beneath theirs and sizes settle
// from the top down. `clip` is passed by value: a mask narrows it for its own subtree and leaves
// siblings alone.
void UISystem::Visit(Transform& node, bool layout, std::optional<Rect> clip, float scale,
                     std::vector<Item>& items) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy() || !go.IsAlive()) return;
    RectTransform* rt = RectTransform::Cast(&node);
    // One look at each component: what it is decides what the walk does with it.
    ContentSizeFitter* fitter = nullptr;
    // If a node carries several components of one of these kinds, the last enabled one wins.
    LayoutGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    bool masks = false;
    for (const auto& c : go.components()) {
        Component* component = c.get();
        if (component == &node || !component->enabled() || component->IsDestroying()) continue;
        switch (RoleOf(*component)) {
            case Role::Graphic:
                items.push_back({static_cast<Graphic*>(component), clip, scale});
                break;
            case Role::Button:
                static_cast<Button*>(component)->ApplyTint();
                break;
            case Role::Group:
                group = static_cast<LayoutGroup*>(component);
                break;
            case Role::Fitter:
                fitter = static_cast<ContentSizeFitter*>(component);
                break;
            case Role::Scroll:
                scroll = static_cast<ScrollRect*>(component);
                break;
            case Role::Mask:
                masks = true;
                break;
            case Role::None:
                break;
        }
    }
    if (layout && rt) {
        // The order matters: the node's own rectangle is refreshed, then fitted, and only then are
        // children arranged inside it.
        rt->RefreshSelf();
        if (fitter) fitter->Fit();
        if (group) group->Arrange();
    }
    if (masks && rt) {
        // The mask clips what is below it; its own graphics draw whole.
        const Rect r = rt->ScreenRect();
        // Nested masks intersect: 0 to 100 outside and 50 to 150 inside leave 50 to 100.
        clip = clip ? IntersectRects(*clip, r) : r;
    }
    for (Transform* child : node.children()) Visit(*child, layout, clip, scale, items);
    // Runs after the children, whose visit may still change the content's size. During a drag the
    // clamp is left out.
    if (layout && scroll && !scroll->isDragging()) scroll->Clamp();
}

void UISystem::Collect(bool layout, std::vector<Item>& items) {
    items.clear();
    for (Canvas* canvas : SortedCanvases()) {
        // Fitted before the scale factor is read and handed down the tree.
        if (layout) canvas->FitToScreen();
        Visit(canvas->transform(), layout, std::nullopt, canvas->scaleFactor(), items);
    }
}

void UISystem::UpdateLayout() {
    Collect(true, items_);
}

// Walks without layout, so it tests against the rectangles as they last were laid out.
std::vector<Graphic*> UISystem::RaycastAll(Vec2 screenPoint) {
    Collect(false, items_);
    std::vector<Graphic*> hits;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        // A graphic scrolled out of its mask cannot be hit there, even though its own rectangle
        // contains the point.
        if (it->clip && !it->clip->Contains(screenPoint.x, screenPoint.y)) continue;
        if (it->graphic->Raycast(screenPoint)) hits.push_back(it->graphic);
    }
    return hits;
}

GameObject* UISystem::Raycast(Vec2 screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void UISystem::PollInput() {
    const auto& touches = Input::touches();
    const Vec2 wheel = Input::mouseScrollDelta();
    // With no touches left, a busy EventSystem still has to be processed, so only a fully idle
    // frame skips the work.
    if (touches.empty() && !EventSystem::Get().busy() && wheel == Vec2{0.0f})
        return;  // drawing lays out anyway
    // Brings the rectangles up to date first, so that pointer events are tested against this
    // frame's positions.
    UpdateLayout();
    EventSystem::Get().Process(touches);
    if (wheel != Vec2{0.0f}) EventSystem::Get().Scroll(Input::mousePosition(), wheel);
}

void UISystem::Submit(UiBatch& batch) {
    std::erase_if(labels_, [](const Ref<WorldText>& l) { return !l; });
    for (const auto& label : labels_)
        if (label->isActiveAndEnabled()) label->Populate(batch);
    // The whole tree is laid out before the first graphic is populated, so none is drawn from a
    // half-finished layout.
    Collect(true, items_);
    for (const Item& item : items_) item.graphic->Populate(batch, item.scale, item.clip);
}

}  // namespace engine
