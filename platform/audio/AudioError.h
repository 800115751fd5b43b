// AudioError: a failure inside the audio library, carrying the code its C call reports.
#pragma once

#include <cstdint>

// Thrown only inside the library; every C call catches it and turns it into its code.
class AudioError {
public:
    explicit AudioError(int32_t Code) : FCode(Code) { }

    int32_t Code() const { return FCode; }

private:
    int32_t FCode;
};
