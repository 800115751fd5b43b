// ApplicationIcon: the show's icon, every size the embedded icon file holds.
#pragma once

#include <QIcon>

QIcon ApplicationIcon();
