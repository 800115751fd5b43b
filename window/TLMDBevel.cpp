/*
 * Adds up the width of a bevel's frame and publishes the bevel's fields by name, through a table
 * built on first use and shared by later calls.
 */
#include "window/TLMDBevel.h"

#include "platform/classes/ClassRegistry.h"

int TLMDBevel::Width() const
{
    // A style of bvNone cancels its own width, while the two border widths count whatever the
    // styles are. With StyleOuter bvRaised, WidthOuter 2, BorderWidth 3 and StyleInner bvNone, the
    // sum is 2 + 3 + 0 + 0 = 5.
    const int outer = StyleOuter == bvNone ? 0 : WidthOuter;
    const int inner = StyleInner == bvNone ? 0 : WidthInner;
    return outer + BorderWidth + inner + BorderInnerWidth;
}

const PropertyTable& TLMDBevel::Properties()
{
    static const PropertyTable table = [] {
        // One list serves both StyleInner and StyleOuter, so the two accept the same names.
        const std::initializer_list<std::pair<const char*, TLMDBevelStyle>> styles = {
            {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
        PropertyTable t;
        Published<TLMDBevel>(t)
            .Enum<TLMDBevelMode>("Mode", [](TLMDBevel& b, TLMDBevelMode m) { b.Mode = m; },
                {{"bmStandard", bmStandard}, {"bmCustom", bmCustom}, {"bmWindows", bmWindows}, {"bmEdge", bmEdge}})
            .Enum<TLMDBevelStyle>("StyleInner", [](TLMDBevel& b, TLMDBevelStyle s) { b.StyleInner = s; }, styles)
            .Enum<TLMDBevelStyle>("StyleOuter", [](TLMDBevel& b, TLMDBevelStyle s) { b.StyleOuter = s; }, styles)
            .Integer("WidthInner", [](TLMDBevel& b, int w) { b.WidthInner = w; })
            .Integer("WidthOuter", [](TLMDBevel& b, int w) { b.WidthOuter = w; })
            .Integer("BorderWidth", [](TLMDBevel& b, int w) { b.BorderWidth = w; })
            .Integer("BorderInnerWidth", [](TLMDBevel& b, int w) { b.BorderInnerWidth = w; });
        return t;
    }();
    return table;
}
