/*
 * Debug messages in this category stay silent until logging rules enable them.
 */
#include "platform/system/SystemLog.h"

Q_LOGGING_CATEGORY(lcSystem, "vestra.system", QtWarningMsg)
