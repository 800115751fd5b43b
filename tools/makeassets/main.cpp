// makeassets: paints the show's pictures and writes them in the exact Windows file formats.
//   makeassets DIR          banner.bmp (the built-in picture) and mainicon.ico
//   makeassets --demo DIR   the two pictures the show loads from its current directory

#include "platform/classes/Exception.h"
#include "tools/makeassets/BannerPainter.h"
#include "tools/makeassets/BmpWriter.h"
#include "tools/makeassets/DemoPictures.h"
#include "tools/makeassets/IcoWriter.h"
#include "tools/makeassets/IconPainter.h"

#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

void WriteBuiltInAssets(const std::filesystem::path& Folder)
{
    WriteBinaryFile(Folder / "banner.bmp", EncodeBmp24(PaintBuiltInBanner()));
    WriteBinaryFile(Folder / "mainicon.ico", EncodeIco4(PaintMainIcon()));
}

void WriteDemoPictures(const std::filesystem::path& Folder)
{
    WriteBinaryFile(Folder / "vestra_pallete_orlim9.bmp", EncodeBmp24(PaintPaletteShowcase()));
    WriteBinaryFile(Folder / "vestra_Flyer_Blue_Green_worldLOGO.bmp", EncodeBmp24(PaintWorldFlyer()));
}

int Usage()
{
    std::cerr << "usage: makeassets DIR          write banner.bmp and mainicon.ico\n"
                 "       makeassets --demo DIR   write the show's two replacement pictures\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const bool demo = argc == 3 && std::string_view(argv[1]) == "--demo";
    if (argc != 2 && !demo)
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
