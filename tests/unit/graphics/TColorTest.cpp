// Colour numbers, their identifiers, and how system colours follow the current palette.
#include "platform/graphics/TColor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

TEST(TColor, NumbersAreBlueGreenRedWithSystemColoursByIndex)
{
    // The low byte is red and the third byte blue, so clOlive, red and green at 0x80, is 0x008080,
    // and clTeal, green and blue, is 0x808000.
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(clOlive, 0x008080);
    EXPECT_EQ(clTeal, 0x808000);
    // System colours carry 0xFF in the top byte and an index in the low one: clWindowText is index
    // 8, clBtnFace 15, clInfoBk 24.
    EXPECT_EQ(uint32_t(clWindowText), 0xFF000008u);
    EXPECT_EQ(uint32_t(clBtnFace), 0xFF00000Fu);
    EXPECT_EQ(uint32_t(clInfoBk), 0xFF000018u);
    EXPECT_TRUE(IsSystemColor(clScrollBar));
    EXPECT_FALSE(IsSystemColor(clNone));
    EXPECT_FALSE(IsSystemColor(clDefault));
}

TEST(TColor, IdentifiersRoundTripIgnoringCase)
{
    const std::pair<const char*, TColor> cases[] = {
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite}, {"clNone", clNone}, {"clDefault", clDefault}, {"clScrollBar", clScrollBar},
        {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"cl3DDkShadow", cl3DDkShadow},
        {"clInfoBk", clInfoBk}, {"clMenuBar", clMenuBar},
    };
    for (const auto& [name, color] : cases) {
        EXPECT_EQ(IdentToColor(name), color) << name;
        // The reverse lookup must give the table's exact spelling, although the forward lookup
        // ignores case.
        EXPECT_EQ(ColorToIdent(color), std::string_view(name)) << name;
    }
    EXPECT_EQ(IdentToColor("CLBTNFACE"), clBtnFace);
    // One letter short and one letter long: a match on a mere prefix, in either direction, would
    // fail here.
    EXPECT_EQ(IdentToColor("clBtnFac"), std::nullopt);
    EXPECT_EQ(IdentToColor("clBtnFaceX"), std::nullopt);
    EXPECT_EQ(IdentToColor(""), std::nullopt);
    EXPECT_EQ(ColorToIdent(0x123456), std::nullopt);
}

TEST(TColor, PlainNumbersConvertByteForByte)
{
    // 64 is 0x000040, so the value lands in red.
    EXPECT_EQ(ColorToQColor(64), QColor(64, 0, 0));
    EXPECT_EQ(ColorToQColor(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

TEST(TColor, SystemColoursFollowTheCurrentPalette)
{
    // The palette belongs to the whole process, so it is put back at the end for later tests;
    // EXPECT rather than ASSERT lets a failing test still get there.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
    palette.setColor(QPalette::Base, QColor(7, 8, 9));
    palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(ColorToQColor(clBtnFace), QColor(1, 2, 3));
    EXPECT_EQ(ColorToQColor(clWindowText), QColor(4, 5, 6));
    // clWindow is expected from the Base role, not from the role named Window.
    EXPECT_EQ(ColorToQColor(clWindow), QColor(7, 8, 9));
    EXPECT_EQ(ColorToQColor(clHighlight), QColor(10, 11, 12));
    // Only the low byte names the colour; unassigned indices are black.
    EXPECT_EQ(ColorToQColor(static_cast<TColor>(0xFFFFFF0Fu)), QColor(1, 2, 3));
    // Index 25 comes right after clInfoBk's 24.
    EXPECT_EQ(ColorToQColor(clSystemColor | 25), QColor(Qt::black));
    EXPECT_EQ(ColorToQColor(clSystemColor | 200), QColor(Qt::black));
    QGuiApplication::setPalette(saved);
}

} // namespace
