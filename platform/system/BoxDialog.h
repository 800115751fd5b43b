// BoxDialog: the Qt dialog behind both kinds of box. It shows the 8-bit text as plain text,
// copies itself to the clipboard on Ctrl+C, centres itself on the screen and, once shown,
// hands itself to the test hook inside its own nested loop.
#pragma once

#include "platform/system/MessageBoxes.h"

#include <QMessageBox>

#include <vector>

class QPushButton;

class BoxDialog : public QMessageBox {
public:
    BoxDialog(BoxInfo Info, MessageBoxHook Hook, QWidget* Owner);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void CenterOnScreen();
    void CallHook();

    BoxInfo FInfo;
    MessageBoxHook FHook;
    std::vector<QPushButton*> FButtons;
    bool FHookCalled = false;
};
