// Exception: the one error type of the program; it carries the message the user will see.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) { }

    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The silent exception: the application swallows it without a box.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// A system resource (a timer, a bitmap, a drawing object) was refused.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A stream could not be read: cut short, malformed, or naming what does not exist.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A stream named a class that no one registered.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};
