/*
 * Keeps a font's properties, lets a form stream set them by name, and builds the matching QFont. A
 * setter stores a value only if it differs and then calls Changed, which tells the owner through
 * OnChange. The stream properties go through the same setters, so loading one notifies as well.
 * QFontFromFont only reads the TFont and makes a new QFont on each call.
 */
#include "platform/graphics/TFont.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Cp1252.h"
#include "platform/graphics/StreamColor.h"

#include <QFontMetrics>
#include <cmath>

namespace {

// Faces of the original platform and the metric-compatible faces that stand in for them.
void InstallFaceSubstitutes()
{
    // The static's initialiser runs once, on the first call, so the substitutions are not
    // registered again for each font built.
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        // The window font only sets the layout's text size: DejaVu Sans at 11 pixels has the 13-pixel
        // cell the layout was made for.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)installed;
}

} // namespace

void TFont::SetName(const std::string& Value)
{
    if (Value == FName)
        return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed();
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    Changed();
}

// Copies the fields directly instead of through the setters, so OnChange fires once, after all
// five are in place, rather than up to five times with a half-copied font. It fires even if Source
// holds equal values, and the OnChange handler itself is not copied.
void TFont::Assign(const TFont& Source)
{
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    FCharset = Source.FCharset;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

const PropertyTable& TFont::Properties()
{
    // Built on the first call and shared afterwards. Size and Height both end in FHeight, so
    // whichever is set last wins: a Size of 8 gives 8 * 96 / 72 = 10.67, rounded to 11 and stored
    // as -11.
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TFont>(t)
            .String("Name", &TFont::SetName)
            .Integer("Height", &TFont::SetHeight)
            .Value("Size", [](TFont& f, const StreamValue& v, const ReadContext&) {
                // Points at the 96 pixels per inch the layout was made at.
                f.SetHeight(-int(std::lround(double(v.AsInteger()) * 96.0 / 72.0)));
            })
            .Value("Color", [](TFont& f, const StreamValue& v, const ReadContext&) { f.SetColor(ColorFromStreamValue(v)); })
            .Value("Style", [](TFont& f, const StreamValue& v, const ReadContext&) {
                // Starts empty, so the stored set replaces the former style and an empty set
                // clears it. An unknown member raises before SetStyle is reached, leaving the font
                // as it was.
                TFontStyles style = 0;
                for (const std::string& member : v.AsSet()) {
                    if (member == "fsBold")
                        style |= fsBold;
                    else if (member == "fsItalic")
                        style |= fsItalic;
                    else if (member == "fsUnderline")
                        style |= fsUnderline;
                    else if (member == "fsStrikeOut")
                        style |= fsStrikeOut;
                    else
                        throw EReadError("Invalid property value " + member);
                }
                f.SetStyle(style);
            })
            .Value("Charset", [](TFont& f, const StreamValue& v, const ReadContext&) {
                // A number is cast directly to the charset; a name must match one of the table's
                // entries exactly, including case.
                if (v.IsInteger()) {
                    f.SetCharset(TFontCharset(v.AsInteger()));
                    return;
                }
                static const std::pair<const char*, TFontCharset> names[] = {
                    {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET}, {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET},
                    {"SYMBOL_CHARSET", TFontCharset::SYMBOL_CHARSET}, {"OEM_CHARSET", TFontCharset::OEM_CHARSET},
                };
                for (const auto& [name, value] : names)
                    if (v.AsIdent() == name)
                        return f.SetCharset(value);
                throw EReadError("Invalid property value " + v.AsIdent());
            });
        return t;
    }();
    return table;
}

// A negative Height is used as the pixel size itself, a positive one is fitted to the cell, and
// zero leaves QFont's default size. Colour and charset play no part here, so a caller must apply
// the colour when drawing.
QFont QFontFromFont(const TFont& Font, bool ApplyStyle)
{
    InstallFaceSubstitutes();
    QFont font(QStringFromCp1252(Font.Name()));
    if (Font.Height() < 0) {
        font.setPixelSize(-Font.Height());
    } else if (Font.Height() > 0) {
        // A positive height is the whole cell: ascent plus descent.
        font.setPixelSize(Font.Height());
        // The first size is only a trial, measured to learn how tall its cell comes out. If Height
        // 16 measures 19, the size becomes 16 * 16 / 19 = 13.47, rounded to 13. The lower limit of
        // 1 is needed because setPixelSize takes only sizes above zero.
        const QFontMetrics metrics(font);
        if (metrics.height() > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(Font.Height()) * Font.Height() / metrics.height()))));
    }
    // Without ApplyStyle these four attributes keep QFont's defaults, whatever the TFont's style
    // says.
    if (ApplyStyle) {
        font.setBold(Font.Style() & fsBold);
        font.setItalic(Font.Style() & fsItalic);
        font.setUnderline(Font.Style() & fsUnderline);
        font.setStrikeOut(Font.Style() & fsStrikeOut);
    }
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    // Without kerning, the space between two letters does not depend on which pair they form.
    font.setKerning(false);
    return font;
}
