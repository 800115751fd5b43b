// FormStreamReader: turns a binary component stream into live components under a root.
#pragma once

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/StreamValue.h"
#include "platform/classes/TComponent.h"

#include <cstdint>
#include <span>
#include <vector>

class FormStreamReader {
public:
    explicit FormStreamReader(const ClassRegistry& Registry = ClassRegistry::Global()) : FRegistry(Registry) { }

    // Reads the stream into Root, whose class must be the stream's root class: creates the
    // components in stream order, each owned by Root and parented to its tree parent, applies
    // their properties in stored order, binds handlers by name, and then gives every component
    // its Loaded() call, Root first. A stream that cannot be read raises EReadError before any
    // component is created.
    void ReadRoot(TComponent& Root, std::span<const uint8_t> Stream);
    void ReadRoot(TComponent& Root, const ObjectRecord& Tree);

private:
    void ReadObject(const ObjectRecord& Record, TComponent& Component, const ComponentClass& Class);
    void ReadChildren(const ObjectRecord& Record, TComponent& Parent);

    const ClassRegistry& FRegistry;
    TComponent* FRoot = nullptr;
    const ComponentClass* FRootClass = nullptr;
    std::vector<TComponent*> FLoaded;
};
