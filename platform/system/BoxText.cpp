/*
 * Joins the pieces exactly as given, with no conversion or escaping; without buttons, an empty
 * line still stands between the last two rules.
 */
#include "platform/system/BoxText.h"

std::string BoxClipboardText(std::string_view Caption, std::string_view Text, std::span<const std::string> Buttons)
{
    const std::string_view rule = "---------------------------\n";
    std::string result;
    result += rule;
    result += Caption;
    result += '\n';
    result += rule;
    result += Text;
    result += '\n';
    result += rule;
    for (const std::string& button : Buttons) {
        result += button;
        result += "   ";
    }
    result += '\n';
    result += rule;
    return result;
}
