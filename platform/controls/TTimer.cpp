/*
 * Keeps a system timer that exists only while the interval is not zero, the timer is enabled and a
 * handler is set. The setters, which stream reading uses too, store their value and leave the rest
 * to UpdateTimer.
 */
#include "platform/controls/TTimer.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/system/SystemTimer.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { }

TTimer::~TTimer() = default;

void TTimer::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value)
{
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Dropping the old timer first means that a changed interval or a newly set handler starts a
    // fresh wait, and that nothing ticks when a condition below fails.
    FTimer.reset();
    if (FInterval != 0 && FEnabled && FOnTimer)
        FTimer = std::make_unique<SystemTimer>(FInterval, [this] {
            if (FOnTimer)
                FOnTimer(this);
        });
}

const PropertyTable& TTimer::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TTimer>(t)
            .Value("Interval", [](TTimer& timer, const StreamValue& v, const ReadContext&) {
                const int64_t ms = v.AsInteger();
                // Checked in 64 bits before the cast: 4294967296 would narrow to 0 and stop the
                // timer without an error.
                if (ms < 0 || ms > UINT32_MAX)
                    throw EReadError("Invalid property value");
                timer.SetInterval(unsigned(ms));
            })
            .Bool("Enabled", &TTimer::SetEnabled)
            .Event<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer)
            // Where the form designer drew the timer's symbol; nothing at run time.
            .Value("Left", [](TTimer&, const StreamValue& v, const ReadContext&) { v.AsInteger(); })
            .Value("Top", [](TTimer&, const StreamValue& v, const ReadContext&) { v.AsInteger(); });
        return t;
    }();
    return table;
}
