// The entry function: create the window, run the show, return the exit code.
#include "shell/ApplicationIcon.h"
#include "shell/CommandLine.h"
#include "shell/EventDispatcherChoice.h"
#include "shell/QtPlatformChoice.h"
#include "shell/TApplication.h"
#include "shell/XConnectionChoice.h"
#include "window/Unit1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Written with stdio: the show has no other use for iostreams, whose set-up in every unit
    // that includes them builds the whole locale for nothing.
    if (const auto text = InfoOptionText(std::span(argv + 1, size_t(argc - 1)))) {
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    ChooseQtPlatform();
    ChooseEventDispatcher();
    ChooseXPixelTransfer();

    // The show reads no other command line, and gives Qt none to read either.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    WidenXConnection(qt);
    QApplication::setWindowIcon(ApplicationIcon());

    TApplication application;
    Application = &application;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
        return 1;
    } catch (...) {
        Application->ShowException(Exception(""));
        return 1;
    }
    return 0;
}
