// TFont: a font as the form stream describes it (name, height in pixels, style, colour,
// character set), and its conversion to a Qt font.
#pragma once

#include "platform/classes/TObject.h"
#include "platform/graphics/TColor.h"

#include <QFont>
#include <string>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

enum class TFontCharset : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255 };

class PropertyTable;

class TFont : public TPersistent {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    // Negative: the character height in pixels; positive: the height of the whole cell.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);

    void Assign(const TFont& Source);

    TNotifyEvent OnChange;

    static const PropertyTable& Properties();

private:
    void Changed();

    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
    TFontCharset FCharset = TFontCharset::DEFAULT_CHARSET;
};

// The Qt font for drawing; ApplyStyle false draws at regular weight whatever Style says.
// Text is rendered without antialiasing, as the classic platform drew it.
QFont QFontFromFont(const TFont& Font, bool ApplyStyle = true);
