/*
 * Pins down, character by character, the text a message box puts on the clipboard: caption, text
 * and buttons between dashed rules.
 */
#include "platform/system/BoxText.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BoxClipboardText, LaysOutCaptionTextAndButtons)
{
    const std::vector<std::string> ok = {"OK"};
    // Three spaces follow each button, the last one included, so the spaces before the line break
    // are part of the expected text.
    EXPECT_EQ(BoxClipboardText("Myshow", "Cannot open file .\\a.bmp.", ok),
        "---------------------------\n"
        "Myshow\n"
        "---------------------------\n"
        "Cannot open file .\\a.bmp.\n"
        "---------------------------\n"
        "OK   \n"
        "---------------------------\n");
}

TEST(BoxClipboardText, KeepsEmptyTextAndLineBreaksAsTheyAre)
{
    const std::vector<std::string> buttons = {"OK", "Cancel"};
    EXPECT_EQ(BoxClipboardText("", "first\nsecond", buttons),
        "---------------------------\n"
        "\n"
        "---------------------------\n"
        "first\nsecond\n"
        "---------------------------\n"
        "OK   Cancel   \n"
        "---------------------------\n");
}
