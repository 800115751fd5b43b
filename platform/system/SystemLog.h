// The debug category of the system services: why a timer, a box or a sound was refused.
// The user never sees these details.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSystem)
