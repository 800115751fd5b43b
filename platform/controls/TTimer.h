// TTimer: a component that calls OnTimer every Interval milliseconds while it is enabled.
// Its system timer starts as soon as it has a handler, even while a stream is being read.
#pragma once

#include "platform/classes/TComponent.h"

#include <memory>

class PropertyTable;
class SystemTimer;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    const char* ClassName() const override { return "TTimer"; }

    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

    static const PropertyTable& Properties();

private:
    void UpdateTimer();

    unsigned FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
    std::unique_ptr<SystemTimer> FTimer;
};
