// The application icon: a cluster of blue tower blocks with yellow lit windows, drawn pixel by
// pixel in the standard 16-colour palette.
#pragma once

#include "tools/makeassets/IcoWriter.h"

IndexedIcon PaintMainIcon();
