/*
 * Builds live components from a record tree. ReadRoot sets the root, its class and an empty
 * FLoaded list; ReadObject and ReadChildren then call each other down the tree, applying a
 * component's properties before its children are read. Loaded() waits until the whole tree is in
 * place.
 */
#include "platform/classes/FormStreamReader.h"

#include "platform/classes/ComponentStream.h"

void FormStreamReader::ReadRoot(TComponent& Root, std::span<const uint8_t> Stream)
{
    ReadRoot(Root, ParseComponentStream(Stream));
}

void FormStreamReader::ReadRoot(TComponent& Root, const ObjectRecord& Tree)
{
    if (Tree.ClassName != Root.ClassName())
        throw EReadError("Stream holds " + Tree.ClassName + ", not " + Root.ClassName());
    FRoot = &Root;
    FRootClass = &FRegistry.Get(Tree.ClassName);
    FLoaded.clear();

    Root.SetName(Tree.Name);
    ReadObject(Tree, Root, *FRootClass);
    for (TComponent* component : FLoaded)
        component->Loaded();
}

void FormStreamReader::ReadObject(const ObjectRecord& Record, TComponent& Component, const ComponentClass& Class)
{
    Component.SetLoading(true);
    FLoaded.push_back(&Component);
    // Members come from the root's class even for a nested component, so its events bind to the
    // root's handlers.
    const ReadContext context(*FRoot, FRootClass->Members);
    for (const PropertyRecord& property : Record.Properties) {
        try {
            if (!Class.Properties)
                throw EReadError("Property " + property.Name + " does not exist");
            Class.Properties->Apply(Component, property.Name, property.Value, context);
        } catch (const EReadError& error) {
            throw EReadError("Error reading " + Record.Name + "." + property.Name + ": " + error.Message());
        }
    }
    // Outside the try block, so an error in a child's property is not wrapped again by each
    // parent.
    ReadChildren(Record, Component);
}

void FormStreamReader::ReadChildren(const ObjectRecord& Record, TComponent& Parent)
{
    for (const ObjectRecord& child : Record.Children) {
        const ComponentClass& childClass = FRegistry.Get(child.ClassName);
        TComponent* component = nullptr;
        if (child.Flags & ofInherited) {
            // An inherited child must already be findable from the root; it is updated, not
            // created.
            component = FRoot->FindComponent(child.Name);
            if (!component)
                throw EReadError("Ancestor for '" + child.Name + "' not found");
        } else {
            if (!childClass.Create)
                throw EReadError("Class " + child.ClassName + " cannot be created by a stream");
            component = childClass.Create(*FRoot);
            // Named before AssignField, which matches fields by component name.
            component->SetName(child.Name);
            if (FRootClass->Members)
                FRootClass->Members->AssignField(*FRoot, *component);
        }
        component->SetParentComponent(&Parent);
        ReadObject(child, *component, childClass);
    }
}
