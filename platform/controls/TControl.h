// TControl: a component with a place on its parent's surface: bounds, visibility, colour and
// font. TGraphicControl and TWinControl are its two kinds.
#pragma once

#include "platform/classes/TComponent.h"
#include "platform/graphics/TColor.h"
#include "platform/graphics/TFont.h"

#include <QRect>

class PropertyTable;
class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* Value);
    void SetParentComponent(TComponent* Value) override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // In the parent's client coordinates.
    QRect BoundsRect() const { return QRect(FLeft, FTop, FWidth, FHeight); }

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // Multiplies bounds (and an own font) by M / D, as the form does at other text sizes.
    virtual void ChangeScale(int M, int D);

    // The parent's background under this control changed (its picture, or it moved).
    virtual void ParentBackgroundChanged() { }

    virtual void Invalidate() = 0;
    // Paints the control's area now, before returning.
    virtual void Repaint() = 0;

    static const PropertyTable& Properties();

protected:
    virtual void BoundsChanged() { }
    virtual void VisibleChanged() { }
    virtual void ColorChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    // A parent passes its colour and font on to the children that follow it.
    void ParentColorChanged(TColor ParentColorValue);
    void ParentFontChanged(const TFont& ParentFontValue);

private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
};
