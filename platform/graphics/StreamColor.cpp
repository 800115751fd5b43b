/*
 * Turns a stored number or colour name into a TColor, raising EReadError for a number out of range
 * or an unknown name.
 */
#include "platform/graphics/StreamColor.h"

#include "platform/classes/Exception.h"

TColor ColorFromStreamValue(const StreamValue& Value)
{
    if (Value.IsInteger()) {
        // Signed and unsigned 32-bit spellings both pass: -1 and 4294967295 give the same colour.
        if (Value.Integer < INT32_MIN || Value.Integer > UINT32_MAX)
            throw EReadError("Invalid property value");
        return TColor(uint32_t(Value.Integer));
    }
    if (const std::optional<TColor> color = IdentToColor(Value.AsIdent()))
        return *color;
    throw EReadError("Invalid property value " + Value.AsIdent());
}
