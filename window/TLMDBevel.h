// TLMDBevel: the frame of a panel or a band. With both styles bvNone and no border it is
// 0 pixels wide and nothing is drawn.
#pragma once

#include "platform/classes/TObject.h"

class PropertyTable;

enum TLMDBevelMode { bmStandard, bmCustom, bmWindows, bmEdge };
enum TLMDBevelStyle { bvNone, bvLowered, bvRaised, bvSpace };

class TLMDBevel : public TPersistent {
public:
    TLMDBevelMode Mode = bmStandard;
    TLMDBevelStyle StyleInner = bvNone;
    TLMDBevelStyle StyleOuter = bvNone;
    int WidthInner = 1;
    int WidthOuter = 1;
    int BorderWidth = 0;
    int BorderInnerWidth = 0;

    int Width() const;
    static const PropertyTable& Properties();
};
