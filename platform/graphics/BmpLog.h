// The debug category for why a bitmap was refused or only partly decoded; the user's
// message never carries these details.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBmp)
