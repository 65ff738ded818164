/*
 * Measures and places the children of UI layout groups, and lets an element take the size its
 * contents need. Measuring runs upwards: PreferredSizeOf asks a nested group for its
 * PreferredSize, which asks PreferredSizeOf about the group's own children. Placing reads the
 * group's current rectangle, so that rectangle must have its final size before Arrange runs.
 * Positions are worked out from the upper left with y downwards, and Place turns them into
 * anchored positions, where y runs upwards.
 */
#include "engine/gui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
// Alignment as fractions of leftover space: x from the left, y from the top.
Vec2 AlignmentFraction(TextAnchor anchor) {
    // Relies on the anchors being numbered row by row, three to a row, from the upper left. Value
    // 5 gives column 2 and row 1, so (1.0, 0.5): right edge, middle height.
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
}  // namespace

Vec2 PreferredSizeOf(const RectTransform& rect) {
    Vec2 size = RectSize(rect.rect());
    const GameObject& go = rect.gameObject();
    // A group wins over a text on the same object; with neither, the current rectangle stands.
    if (auto* group = go.GetComponent<LayoutGroup>())
        size = group->PreferredSize();
    else if (auto* text = go.GetComponent<Text>())
        size = {text->preferredWidth(), text->preferredHeight()};
    if (auto* element = go.GetComponent<LayoutElement>()) {
        // Each axis is overridden on its own. Zero counts as a real size; a negative value keeps
        // what was measured above.
        if (element->preferredWidth >= 0.0f) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0.0f) size.y = element->preferredHeight;
    }
    return size;
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransform::Of(gameObject());
}

std::vector<LayoutGroup::Child> LayoutGroup::LayoutChildren(bool preferredSizes) const {
    std::vector<Child> out;
    // Children are taken in hierarchy order, which becomes their order on screen. Plain
    // Transforms, inactive objects and elements that ignore layout take up neither a slot nor
    // spacing.
    for (Transform* t : transform().children()) {
        RectTransform* rt = RectTransform::Cast(t);
        if (!rt || !rt->gameObject().activeSelf()) continue;
        const auto* element = rt->gameObject().GetComponent<LayoutElement>();
        if (element && element->ignoreLayout) continue;
        Vec2 flexible{0.0f};
        // Unset flexible sizes are negative; raised to zero, they cannot reduce the sum of shares
        // in Arrange.
        if (element)
            flexible = {std::max(element->flexibleWidth, 0.0f), std::max(element->flexibleHeight, 0.0f)};
        out.push_back({rt, preferredSizes ? PreferredSizeOf(*rt) : Vec2{0.0f}, flexible});
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, const RectTransform& parent, Vec2 topLeft, Vec2 size) {
    (void)parent;
    // With both anchors on one point the anchors span nothing, so the size delta is the full size.
    // The anchors are set before the position because the anchored position is measured from them.
    child.SetAnchorMin({0.0f, 1.0f});
    child.SetAnchorMax({0.0f, 1.0f});
    child.SetSizeDelta(size);
    const Vec2 pivot = child.pivot();
    // The anchored position is that of the pivot, not of the corner. A 100 by 40 child with a
    // centred pivot and its corner at (10, 20) gets (10 + 50, -20 - 20) = (60, -40).
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1.0f - pivot.y) * size.y});
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const auto children = LayoutChildren();
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    Vec2 size{0.0f};
    for (const Child& c : children) {
        // Sizes add up along the axis, while across it the largest child decides.
        size[main] += c.preferred[main];
        size[cross] = std::max(size[cross], c.preferred[cross]);
    }
    // The count is unsigned, so subtracting one from an empty list would wrap around. An empty
    // group needs just its padding.
    if (!children.empty()) size[main] += spacing * static_cast<float>(children.size() - 1);
    return size + Vec2{padding.left + padding.right, padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const Rect r = self->rect();
    const Vec2 start{padding.left, padding.top};  // from the upper left, y downwards
    const Vec2 available{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const Vec2 align = AlignmentFraction(childAlignment);

    std::vector<Vec2> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    float flexTotal = 0.0f;
    for (const Child& c : children) {
        // A child whose size the group does not control keeps the size it has now, even if its
        // preferred size differs.
        Vec2 s = RectSize(c.rect->rect());
        if (controlMain) s[main] = c.preferred[main];
        if (controlCross)
            s[cross] = expandCross || c.flexible[cross] > 0 ? available[cross] : c.preferred[cross];
        sizes.push_back(s);
        total += s[main];
        // The child's share of leftover space: its own flexible size if positive, else one when
        // expansion is forced, else nothing. The slot loop below must use the same rule, or the
        // shares would not add up to the leftover.
        flexTotal += c.flexible[main] > 0 ? c.flexible[main] : (expandMain ? 1.0f : 0.0f);
    }
    float leftover = available[main] - total;
    std::vector<float> slots;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A slot is the room reserved for a child along the axis. With 300 available, children of
        // 50 and 100 and a spacing of 10, 140 is left over; equal shares give slots of 120 and
        // 170, which fill the 300 with the spacing.
        float slot = sizes[i][main];
        if (leftover > 0 && flexTotal > 0 && (controlMain || expandMain)) {
            const float flex =
                children[i].flexible[main] > 0 ? children[i].flexible[main] : (expandMain ? 1.0f : 0.0f);
            slot += leftover * flex / flexTotal;
            if (controlMain) sizes[i][main] = slot;
        }
        slots.push_back(slot);
    }
    // The slots have used up the leftover, so none remains to shift the row as a whole.
    if (flexTotal > 0 && (controlMain || expandMain)) leftover = std::min(leftover, 0.0f);

    // When the children overflow, the row starts at the padding and runs out at the far end,
    // whatever the alignment.
    float pos = start[main] + std::max(leftover, 0.0f) * align[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vec2 topLeft;
        // A child smaller than its slot is aligned inside it; a controlled one fills the slot, so
        // this adds nothing.
        topLeft[main] = pos + (slots[i] - sizes[i][main]) * align[main];
        topLeft[cross] = start[cross] + (available[cross] - sizes[i][cross]) * align[cross];
        Place(*children[i].rect, *self, topLeft, sizes[i]);
        pos += slots[i] + spacing;
    }
}

int GridLayoutGroup::Columns(int childCount, float width) const {
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(constraintCount, 1);
        case Constraint::FixedRowCount: {
            const int rows = std::max(constraintCount, 1);
            // Rounds up so that all children fit in the given rows: 7 children in 3 rows need (7 +
            // 2) / 3 = 3 columns.
            return std::max((childCount + rows - 1) / rows, 1);
        }
        case Constraint::Flexible:
            break;
    }
    const float inner = width - padding.left - padding.right;
    // A row has one gap fewer than it has cells, so one extra spacing is added before dividing:
    // 320 inside with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps
    // rounding error from losing a column that fits exactly.
    return std::max(static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / (cellSize.x + spacing.x))), 1);
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren(false).size());
    const RectTransform* self = rectTransform();
    // A flexible grid wraps at its current width, so its preferred height depends on that width.
    // Columns beyond the child count are not reserved, and the lower bound of one keeps the
    // division below valid without children.
    const int columns = std::min(Columns(n, self ? self->rect().width : 0.0f), std::max(n, 1));
    const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    auto span = [](int count, float cell, float gap) {
        return count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap : 0.0f;
    };
    return {span(columns, cellSize.x, spacing.x) + padding.left + padding.right,
            span(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto children = LayoutChildren(false);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect r = self->rect();
    const int columns = std::min(Columns(n, r.width), n);
    const int rows = (n + columns - 1) / columns;
    const Vec2 block{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    const Vec2 available{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    const Vec2 align = AlignmentFraction(childAlignment);
    // The block of cells is aligned as a whole, so a short last row still starts at the left. A
    // block too large for the group stays at the padding.
    const Vec2 origin = Vec2{padding.left, padding.top} + glm::max(available - block, Vec2{0.0f}) * align;
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 5 lands in column 2 of row 1.
        const Vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        Place(*children[static_cast<std::size_t>(i)].rect, *self, origin + cell * (cellSize + spacing),
              cellSize);
    }
}

void ContentSizeFitter::Fit() {
    auto* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    Vec2 preferred{0.0f};
    // The group comes before the text, as in PreferredSizeOf, but a LayoutElement on this object
    // is not consulted. With neither a group nor a text the size is left alone.
    if (auto* group = gameObject().GetComponent<LayoutGroup>())
        preferred = group->PreferredSize();
    else if (auto* text = gameObject().GetComponent<Text>())
        preferred = {text->preferredWidth(), text->preferredHeight()};
    else
        return;
    // An axis already at its preferred size is skipped, so a settled element sets off no layout
    // refresh.
    if (horizontalFit == FitMode::PreferredSize && rt->rect().width != preferred.x)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize && rt->rect().height != preferred.y)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace engine
