// The entry function: create the window, run the show, return the exit code.
#include "shell/ApplicationIcon.h"
#include "shell/EventDispatcherChoice.h"
#include "shell/TApplication.h"
#include "shell/XConnectionChoice.h"
#include "window/Unit1.h"

#include <QApplication>

int main(int, char** argv)
{
    ChooseEventDispatcher();
    ChooseXPixelTransfer();
    // The show reads no command line of its own, and gives Qt none to read either.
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
