// TApplication: the program's application object. It creates the main form, runs the event
// loop, and shows every exception that escapes a handler in the exception display.
#pragma once

#include "platform/classes/Exception.h"
#include "platform/classes/TComponent.h"
#include "platform/controls/TCustomForm.h"

#include <exception>
#include <memory>
#include <new>
#include <string>

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const char* ClassName() const override { return "TApplication"; }

    void Initialize() { }

    // Stores the new form in Reference before its constructor runs, as the form's own code
    // reaches itself through that reference; resets it when the constructor throws.
    template <typename T> void CreateForm(T*& Reference)
    {
        void* memory = ::operator new(sizeof(T));
        Reference = static_cast<T*>(memory);
        T* form = nullptr;
        try {
            form = ::new (memory) T(this);
        } catch (...) {
            Reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        InsertComponent(std::unique_ptr<TComponent>(form));
        form->AfterConstruction();
        if (!FMainForm) {
            form->Handle();
            FMainForm = form;
            form->SetTerminator([this] { Terminate(); });
        }
    }

    // Shows the main form as the start-up show command asks, then runs the loop until the
    // program is told to end.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    void HandleException(std::exception_ptr Error);
    void ShowException(const Exception& Error);

    const std::string& Title() const { return FTitle; }
    TCustomForm* MainForm() const { return FMainForm; }

private:
    void SessionEnded();

    std::string FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

// The exception display's text: the message, with a full stop added when its last byte is
// above ".".
std::string ExceptionDisplayText(const std::string& Message);
