/*
 * Resolves the names met while reading components: properties, fields, event handlers and classes.
 * A PropertyTable searches its own entries and then its parents', and follows dotted names through
 * sub-objects until one setter receives the value. Handlers are bound to the root object.
 */
#include "platform/classes/ClassRegistry.h"

std::any ReadContext::FindHandler(const std::string& Name) const
{
    if (!FMembers)
        throw EReadError("Handler " + Name + " not found");
    return FMembers->BindHandler(FRoot, Name);
}

void PropertyTable::AddValue(std::string Name, Setter Set)
{
    // An entry has either a setter or a getter with a table; Apply tells values from sub-objects
    // by which one is set. Adding a name again replaces its entry.
    FEntries[std::move(Name)] = Entry {std::move(Set), {}, nullptr};
}

void PropertyTable::AddObject(std::string Name, SubObject Get, const PropertyTable& Table)
{
    FEntries[std::move(Name)] = Entry {{}, std::move(Get), &Table};
}

const PropertyTable::Entry* PropertyTable::Find(std::string_view Name) const
{
    // The nearest table wins, so an entry hides one of the same name in a parent.
    for (const PropertyTable* table = this; table; table = table->FParent)
        if (const auto it = table->FEntries.find(Name); it != table->FEntries.end())
            return &it->second;
    return nullptr;
}

void PropertyTable::Apply(TPersistent& Object, std::string_view Name, const StreamValue& Value, const ReadContext& Context) const
{
    const PropertyTable* table = this;
    TPersistent* target = &Object;
    std::string_view rest = Name;
    // For "Font.Size", the first step finds Font, makes its sub-object the target and its table
    // the current one, and leaves "Size" for the setter below. A value in the middle of a path, or
    // a sub-object at its end, is refused like an unknown name.
    for (size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        const Entry* entry = table->Find(rest.substr(0, dot));
        if (!entry || !entry->Table)
            throw EReadError("Property " + std::string(Name) + " does not exist");
        target = &entry->Get(*target);
        table = entry->Table;
        rest = rest.substr(dot + 1);
    }
    const Entry* entry = table->Find(rest);
    if (!entry || !entry->Set)
        throw EReadError("Property " + std::string(Name) + " does not exist");
    entry->Set(*target, Value, Context);
}

bool PublishedMembers::AssignField(TComponent& Root, TComponent& Component) const
{
    const auto it = FFields.find(Component.Name());
    // A component without a matching field is no error; the caller learns it from the result.
    if (it == FFields.end())
        return false;
    it->second(Root, Component);
    return true;
}

std::any PublishedMembers::BindHandler(TComponent& Root, const std::string& Name) const
{
    const auto it = FHandlers.find(Name);
    if (it == FHandlers.end())
        throw EReadError("Handler " + Name + " not found");
    return it->second(Root);
}

ClassRegistry& ClassRegistry::Global()
{
    // Built on the first call, so static initialisers in other files can register classes in any
    // order.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(ComponentClass Class)
{
    // The key is taken before Class is moved into the map. A class registered again under the same
    // name replaces the earlier one.
    std::string name = Class.Name;
    FClasses.insert_or_assign(std::move(name), std::move(Class));
}

const ComponentClass* ClassRegistry::Find(std::string_view Name) const
{
    const auto it = FClasses.find(Name);
    return it == FClasses.end() ? nullptr : &it->second;
}

const ComponentClass& ClassRegistry::Get(std::string_view Name) const
{
    if (const ComponentClass* found = Find(Name))
        return *found;
    throw EClassNotFound("Class " + std::string(Name) + " not found");
}
