// TObject and TPersistent: the roots of the component vocabulary. TPersistent marks the
// sub-objects (fonts, bitmaps, fill settings) whose properties a form stream can set.
#pragma once

#include <functional>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TPersistent : public TObject { };

using TNotifyEvent = std::function<void(TObject* Sender)>;
