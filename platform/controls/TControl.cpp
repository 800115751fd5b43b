/*
 * Holds a control's bounds, visibility, colour and font; the setters of the first three call their
 * hook only on a real change. Colour and font are either the control's own or follow the parent:
 * SetParent and the flag setters pull the parent's values in, and a direct change ends the
 * following. Stream properties go through the same setters.
 */
#include "platform/controls/TControl.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/controls/TWinControl.h"
#include "platform/graphics/StreamColor.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    FFont.OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // Virtual calls no longer reach derived classes here, so this detaches through TControl's own
    // SetParent.
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* Value)
{
    if (Value == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    FParent = Value;
    if (FParent) {
        FParent->InsertControl(this);
        if (FParentColor)
            ParentColorChanged(FParent->Color());
        if (FParentFont)
            ParentFontChanged(FParent->Font());
    }
}

void TControl::SetParentComponent(TComponent* Value)
{
    // Null or a component that is no TWinControl leaves the control without a parent.
    SetParent(dynamic_cast<TWinControl*>(Value));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    VisibleChanged();
}

void TControl::SetEnabled(bool Value)
{
    FEnabled = Value;
}

void TControl::SetColor(TColor Value)
{
    // Cleared before the comparison, so setting the colour it already has still stops it following
    // the parent.
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    ColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    // Without a parent only the flag is kept; SetParent applies the colour later.
    if (FParentColor && FParent)
        ParentColorChanged(FParent->Color());
}

void TControl::SetParentFont(bool Value)
{
    if (Value == FParentFont)
        return;
    FParentFont = Value;
    if (FParentFont && FParent)
        ParentFontChanged(FParent->Font());
}

void TControl::ParentColorChanged(TColor ParentColorValue)
{
    if (!FParentColor || ParentColorValue == FColor)
        return;
    FColor = ParentColorValue;
    ColorChanged();
}

void TControl::ParentFontChanged(const TFont& ParentFontValue)
{
    if (!FParentFont)
        return;
    // The handler is set aside because its running during Assign would clear FParentFont.
    const TNotifyEvent own = std::move(FFont.OnChange);
    FFont.Assign(ParentFontValue);
    FFont.OnChange = own;
    FontChanged();
}

void TControl::ChangeScale(int M, int D)
{
    if (M == D)
        return;
    const auto scale = [M, D](int value) { return int(int64_t(value) * M / D); };
    const int left = scale(FLeft);
    const int top = scale(FTop);
    // Scales the edges, not the size, so touching controls still touch: at 3/2, left 3 and width 5
    // become 4 and 12 - 4 = 8, and a neighbour at 8 moves to 12.
    SetBounds(left, top, scale(FLeft + FWidth) - left, scale(FTop + FHeight) - top);
    if (!FParentFont)
        FFont.SetHeight(scale(FFont.Height()));
}

const PropertyTable& TControl::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TControl>(t)
            .Integer("Left", &TControl::SetLeft)
            .Integer("Top", &TControl::SetTop)
            .Integer("Width", &TControl::SetWidth)
            .Integer("Height", &TControl::SetHeight)
            .Bool("Visible", &TControl::SetVisible)
            .Bool("Enabled", &TControl::SetEnabled)
            .Value("Color", [](TControl& c, const StreamValue& v, const ReadContext&) { c.SetColor(ColorFromStreamValue(v)); })
            .Bool("ParentColor", &TControl::SetParentColor)
            .Bool("ParentFont", &TControl::SetParentFont)
            .Object("Font", static_cast<TFont& (TControl::*)()>(&TControl::Font), TFont::Properties());
        return t;
    }();
    return table;
}
