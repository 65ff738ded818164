#pragma once
#include <vector>

#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

class RectTransform;

/// Sizes a layout group or fitter should use for this element instead of its own rectangle; negative: unset.
class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    /// Share of the leftover space along a group's axis, when the group controls the size.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

/// Space kept free inside a group's rectangle, in canvas units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

/// Places the active children of its object, every frame before drawing and before touches are tested. The
/// children's anchors become the parent's upper left; their own pivots stay.
class LayoutGroup : public Component {
  public:
    RectOffset padding;
    /// Where the children sit in leftover space.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// The size the children need, padding included.
    virtual Vec2 PreferredSize() const = 0;
    /// Places (and for some groups sizes) the children in the current rectangle.
    virtual void Arrange() = 0;

  protected:
    struct Child {
        RectTransform* rect;
        Vec2 preferred;
        Vec2 flexible;
    };
    /// The active children that take part; their preferred sizes only when asked (they cost a look each).
    std::vector<Child> LayoutChildren(bool preferredSizes = true) const;
    /// Puts a child's rectangle at (x, y) from the parent's upper-left corner (y downwards), sized `size`.
    static void Place(RectTransform& child, const RectTransform& parent, Vec2 topLeft, Vec2 size);
    RectTransform* rectTransform() const;
};

/// The preferred size of an element: its LayoutElement, else its own layout group, else its text, else its
/// rectangle.
Vec2 PreferredSizeOf(const RectTransform& rect);

/// Children in a row (horizontal) or a column (vertical), with `spacing` between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    /// The group sets the children's width (height) to their preferred size, plus a share of leftover space.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Leftover space along the axis is shared out among the children (their slots, or their sizes when
    /// controlled); across the axis, controlled children fill the group.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    Vec2 PreferredSize() const override;
    void Arrange() override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

/// Children in cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vec2 PreferredSize() const override;
    void Arrange() override;

  private:
    int Columns(int childCount, float width) const;
};

/// Sizes its own rectangle to what its layout group or text needs, per axis.
class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

}  // namespace engine
