// The application icon for desktop icon themes: PNG files of the icon at the sizes the
// hicolor theme asks for, in the theme's folder layout (SIZExSIZE/apps/NAME.png).
#pragma once

#include "tools/makeassets/IcoWriter.h"

#include <QImage>
#include <filesystem>
#include <string>

inline constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};

// The palette image with its mask as an image with an alpha channel, 32 x 32.
QImage IconImage(const IndexedIcon& Icon);

// Icon at Size pixels: whole multiples keep every pixel square and sharp; other sizes are
// scaled smoothly.
QImage ThemeIcon(const QImage& Icon, int Size);

// Writes Folder/SIZExSIZE/apps/Name.png for every size; throws Exception on failure.
void WriteThemeIcons(const IndexedIcon& Icon, const std::filesystem::path& Folder, const std::string& Name);
