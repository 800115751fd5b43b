#include "platform/graphics/TColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <strings.h>

namespace {

struct NamedColor {
    std::string_view Name;
    TColor Color;
};

constexpr std::array kNamedColors = {
    NamedColor {"clBlack", clBlack}, NamedColor {"clMaroon", clMaroon}, NamedColor {"clGreen", clGreen},
    NamedColor {"clOlive", clOlive}, NamedColor {"clNavy", clNavy}, NamedColor {"clPurple", clPurple},
    NamedColor {"clTeal", clTeal}, NamedColor {"clGray", clGray}, NamedColor {"clSilver", clSilver},
    NamedColor {"clRed", clRed}, NamedColor {"clLime", clLime}, NamedColor {"clYellow", clYellow},
    NamedColor {"clBlue", clBlue}, NamedColor {"clFuchsia", clFuchsia}, NamedColor {"clAqua", clAqua},
    NamedColor {"clWhite", clWhite}, NamedColor {"clMoneyGreen", clMoneyGreen},
    NamedColor {"clSkyBlue", clSkyBlue}, NamedColor {"clCream", clCream}, NamedColor {"clMedGray", clMedGray},
    NamedColor {"clActiveBorder", clActiveBorder}, NamedColor {"clActiveCaption", clActiveCaption},
    NamedColor {"clAppWorkSpace", clAppWorkSpace}, NamedColor {"clBackground", clBackground},
    NamedColor {"clBtnFace", clBtnFace}, NamedColor {"clBtnHighlight", clBtnHighlight},
    NamedColor {"clBtnShadow", clBtnShadow}, NamedColor {"clBtnText", clBtnText},
    NamedColor {"clCaptionText", clCaptionText}, NamedColor {"clDefault", clDefault},
    NamedColor {"clGradientActiveCaption", clGradientActiveCaption},
    NamedColor {"clGradientInactiveCaption", clGradientInactiveCaption},
    NamedColor {"clGrayText", clGrayText}, NamedColor {"clHighlight", clHighlight},
    NamedColor {"clHighlightText", clHighlightText}, NamedColor {"clHotLight", clHotLight},
    NamedColor {"clInactiveBorder", clInactiveBorder}, NamedColor {"clInactiveCaption", clInactiveCaption},
    NamedColor {"clInactiveCaptionText", clInactiveCaptionText}, NamedColor {"clInfoBk", clInfoBk},
    NamedColor {"clInfoText", clInfoText}, NamedColor {"clMenu", clMenu}, NamedColor {"clMenuBar", clMenuBar},
    NamedColor {"clMenuHighlight", clMenuHighlight}, NamedColor {"clMenuText", clMenuText},
    NamedColor {"clNone", clNone}, NamedColor {"clScrollBar", clScrollBar},
    NamedColor {"cl3DDkShadow", cl3DDkShadow}, NamedColor {"cl3DLight", cl3DLight},
    NamedColor {"clWindow", clWindow}, NamedColor {"clWindowFrame", clWindowFrame},
    NamedColor {"clWindowText", clWindowText},
};

struct PaletteColor {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Where the system's colour scheme entries live in a Qt palette, by system colour index.
// Index 25 is unassigned; it and indices past the table are black, as the system gives.
constexpr auto A = QPalette::Active;
constexpr auto I = QPalette::Inactive;
constexpr auto D = QPalette::Disabled;
constexpr std::array<PaletteColor, 31> kSystemColors = {{
    {A, QPalette::Button},          // 0 scroll bar
    {A, QPalette::Dark},            // 1 desktop background
    {A, QPalette::Highlight},       // 2 active caption
    {I, QPalette::Highlight},       // 3 inactive caption
    {A, QPalette::Window},          // 4 menu
    {A, QPalette::Base},            // 5 window
    {A, QPalette::Shadow},          // 6 window frame
    {A, QPalette::WindowText},      // 7 menu text
    {A, QPalette::WindowText},      // 8 window text
    {A, QPalette::HighlightedText}, // 9 caption text
    {A, QPalette::Window},          // 10 active border
    {A, QPalette::Window},          // 11 inactive border
    {A, QPalette::Dark},            // 12 application work space
    {A, QPalette::Highlight},       // 13 highlight
    {A, QPalette::HighlightedText}, // 14 highlight text
    {A, QPalette::Button},          // 15 button face
    {A, QPalette::Dark},            // 16 button shadow
    {D, QPalette::WindowText},      // 17 grey text
    {A, QPalette::ButtonText},      // 18 button text
    {I, QPalette::HighlightedText}, // 19 inactive caption text
    {A, QPalette::Light},           // 20 button highlight
    {A, QPalette::Shadow},          // 21 3D dark shadow
    {A, QPalette::Midlight},        // 22 3D light
    {A, QPalette::ToolTipText},     // 23 info text
    {A, QPalette::ToolTipBase},     // 24 info background
    {A, QPalette::NoRole},          // 25 unassigned
    {A, QPalette::Link},            // 26 hot light
    {A, QPalette::Highlight},       // 27 gradient of the active caption
    {I, QPalette::Highlight},       // 28 gradient of the inactive caption
    {A, QPalette::Highlight},       // 29 menu highlight
    {A, QPalette::Window},          // 30 menu bar
}};

} // namespace

std::optional<TColor> IdentToColor(std::string_view Ident)
{
    for (const NamedColor& named : kNamedColors)
        if (named.Name.size() == Ident.size() && ::strncasecmp(named.Name.data(), Ident.data(), Ident.size()) == 0)
            return named.Color;
    return std::nullopt;
}

std::optional<std::string_view> ColorToIdent(TColor Color)
{
    for (const NamedColor& named : kNamedColors)
        if (named.Color == Color)
            return named.Name;
    return std::nullopt;
}

QColor ColorToQColor(TColor Color)
{
    if (Color == clNone)
        return QColor(Qt::transparent);
    if (IsSystemColor(Color)) {
        const size_t index = size_t(Color & 0xFF);
        if (index >= kSystemColors.size() || kSystemColors[index].Role == QPalette::NoRole)
            return QColor(Qt::black);
        const PaletteColor entry = kSystemColors[index];
        return QGuiApplication::palette().color(entry.Group, entry.Role);
    }
    // The top byte of a plain number is a flag byte the colour itself does not use.
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}
