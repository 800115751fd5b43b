// ResourceBytes: the bytes of a resource built into the program, read in place where they are
// stored as they are, and handed back to the system once read.
#pragma once

#include <QByteArray>
#include <QResource>
#include <cstdint>
#include <span>

class ResourceBytes {
public:
    explicit ResourceBytes(const QString& Name);
    ~ResourceBytes();
    ResourceBytes(const ResourceBytes&) = delete;
    ResourceBytes& operator=(const ResourceBytes&) = delete;

    bool Found() const { return FResource.isValid(); }
    std::span<const uint8_t> Bytes() const;

private:
    QResource FResource;
    QByteArray FBytes;
};
