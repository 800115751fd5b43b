// makeassets: paints the show's pictures and writes them in the exact Windows file formats.
//   makeassets DIR          banner.bmp (the built-in picture), mainicon.ico and a record of
//                           what they were painted with
//   makeassets --demo DIR   the two pictures the show loads from its current directory
//   makeassets --icons DIR  the icon for desktop icon themes, DIR/SIZExSIZE/apps/vestra-promo.png

#include "platform/classes/Exception.h"
#include "tools/makeassets/BannerPainter.h"
#include "tools/makeassets/BmpWriter.h"
#include "tools/makeassets/DemoPictures.h"
#include "tools/makeassets/IcoWriter.h"
#include "tools/makeassets/IconPainter.h"
#include "tools/makeassets/PaintingRecord.h"
#include "tools/makeassets/ThemeIcons.h"

#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

void WriteBuiltInAssets(const std::filesystem::path& Folder)
{
    WriteBinaryFile(Folder / "banner.bmp", EncodeBmp24(PaintBuiltInBanner()));
    WriteBinaryFile(Folder / "mainicon.ico", EncodeIco4(PaintMainIcon()));
    const std::string record = PaintingRecord();
    WriteBinaryFile(Folder / kPaintingRecordName,
                    std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size()));
}

void WriteDemoPictures(const std::filesystem::path& Folder)
{
    WriteBinaryFile(Folder / "vestra_pallete_orlim9.bmp", EncodeBmp24(PaintPaletteShowcase()));
    WriteBinaryFile(Folder / "vestra_Flyer_Blue_Green_worldLOGO.bmp", EncodeBmp24(PaintWorldFlyer()));
}

int Usage()
{
    std::cerr << "usage: makeassets DIR          write banner.bmp, mainicon.ico and " << kPaintingRecordName << "\n"
                 "       makeassets --demo DIR   write the show's two replacement pictures\n"
                 "       makeassets --icons DIR  write the icon theme's PNG files\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc == 3 ? argv[1] : "";
    const bool demo = mode == "--demo", icons = mode == "--icons";
    if (argc != 2 && !demo && !icons)
        return Usage();
    const std::filesystem::path folder = argv[argc - 1];

    // Fonts need a GUI application; the pictures need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    try {
        std::filesystem::create_directories(folder);
        if (demo)
            WriteDemoPictures(folder);
        else if (icons)
            WriteThemeIcons(PaintMainIcon(), folder, "vestra-promo");
        else
            WriteBuiltInAssets(folder);
    } catch (const Exception& e) {
        std::cerr << "makeassets: " << e.Message() << '\n';
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "makeassets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
