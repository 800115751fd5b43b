// The published interface of the component classes, by name: class name to factory, property
// name to setter, and, for a root class such as a form, field and handler names to members.
#pragma once

#include "platform/classes/Exception.h"
#include "platform/classes/StreamValue.h"
#include "platform/classes/TComponent.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

class PublishedMembers;

// What a property setter may need beyond its value: the root whose handlers events bind to.
class ReadContext {
public:
    ReadContext(TComponent& Root, const PublishedMembers* Members) : FRoot(Root), FMembers(Members) { }

    TComponent& Root() const { return FRoot; }

    // The handler of that name, bound to the root, as the event type E.
    template <typename E> E Handler(const std::string& Name) const
    {
        const std::any bound = FindHandler(Name);
        if (const E* handler = std::any_cast<E>(&bound))
            return *handler;
        throw EReadError("Handler " + Name + " does not fit this event");
    }

private:
    std::any FindHandler(const std::string& Name) const;

    TComponent& FRoot;
    const PublishedMembers* FMembers;
};

class PropertyTable {
public:
    using Setter = std::function<void(TPersistent& Object, const StreamValue& Value, const ReadContext& Context)>;
    using SubObject = std::function<TPersistent&(TPersistent& Object)>;

    // A table starts with every property of its parent class.
    explicit PropertyTable(const PropertyTable* Parent = nullptr) : FParent(Parent) { }

    void AddValue(std::string Name, Setter Set);
    void AddObject(std::string Name, SubObject Get, const PropertyTable& Table);

    // Name may be dotted ("Font.Height"): each part before the last names a sub-object.
    void Apply(TPersistent& Object, std::string_view Name, const StreamValue& Value, const ReadContext& Context) const;

private:
    struct Entry {
        Setter Set;
        SubObject Get;
        const PropertyTable* Table = nullptr;
    };
    const Entry* Find(std::string_view Name) const;

    const PropertyTable* FParent;
    std::map<std::string, Entry, std::less<>> FEntries;
};

// Typed registration of one class's properties: Published<TTimer>(table).Integer("Interval",
// &TTimer::SetInterval).
template <typename T> class Published {
public:
    explicit Published(PropertyTable& Table) : FTable(Table) { }

    Published& Value(std::string Name, std::function<void(T&, const StreamValue&, const ReadContext&)> Set)
    {
        FTable.AddValue(std::move(Name), [Set = std::move(Set)](TPersistent& o, const StreamValue& v, const ReadContext& c) {
            Set(Cast(o), v, c);
        });
        return *this;
    }

    // Setters are member functions or callables taking (T&, value).
    template <typename F> Published& Integer(std::string Name, F Set)
    {
        return Value(std::move(Name), [Set](T& o, const StreamValue& v, const ReadContext&) {
            const int64_t n = v.AsInteger();
            if (n < INT32_MIN || n > INT32_MAX)
                throw EReadError("Invalid property value");
            std::invoke(Set, o, int(n));
        });
    }

    template <typename F> Published& Bool(std::string Name, F Set)
    {
        return Value(std::move(Name), [Set](T& o, const StreamValue& v, const ReadContext&) { std::invoke(Set, o, v.AsBool()); });
    }

    template <typename F> Published& String(std::string Name, F Set)
    {
        return Value(std::move(Name), [Set](T& o, const StreamValue& v, const ReadContext&) { std::invoke(Set, o, v.AsString()); });
    }

    template <typename E, typename F>
    Published& Enum(std::string Name, F Set, std::initializer_list<std::pair<const char*, E>> Names)
    {
        std::map<std::string, E, std::less<>> names;
        for (const auto& [name, value] : Names)
            names.emplace(name, value);
        return Value(std::move(Name), [Set, names = std::move(names)](T& o, const StreamValue& v, const ReadContext&) {
            const auto it = names.find(v.AsIdent());
            if (it == names.end())
                throw EReadError("Invalid property value " + v.AsIdent());
            std::invoke(Set, o, it->second);
        });
    }

    template <typename E> Published& Event(std::string Name, void (T::*Set)(E))
    {
        return Value(std::move(Name), [Set](T& o, const StreamValue& v, const ReadContext& c) {
            if (v.Type == ValueType::Nil)
                (o.*Set)(E {});
            else
                (o.*Set)(c.Handler<E>(v.AsIdent()));
        });
    }

    template <typename S> Published& Object(std::string Name, S& (T::*Get)(), const PropertyTable& Table)
    {
        FTable.AddObject(std::move(Name), [Get](TPersistent& o) -> TPersistent& { return (Cast(o).*Get)(); }, Table);
        return *this;
    }

private:
    static T& Cast(TPersistent& Object)
    {
        T* typed = dynamic_cast<T*>(&Object);
        if (!typed)
            throw EReadError("Property table used on an object of another class");
        return *typed;
    }

    PropertyTable& FTable;
};

// The fields and handlers a root class publishes: the stream fills fields with the
// components of the same name and binds events to handlers by name.
class PublishedMembers {
public:
    template <typename Root, typename C> void Field(std::string Name, C* Root::*Member)
    {
        FFields.emplace(std::move(Name), [Member](TComponent& root, TComponent& component) {
            C* typed = dynamic_cast<C*>(&component);
            if (!typed)
                throw EReadError("Component " + component.Name() + " does not fit its field");
            dynamic_cast<Root&>(root).*Member = typed;
        });
    }

    template <typename Root, typename... Args> void Handler(std::string Name, void (Root::*Method)(TObject*, Args...))
    {
        FHandlers.emplace(std::move(Name), [Method](TComponent& root) -> std::any {
            Root* self = &dynamic_cast<Root&>(root);
            return std::function<void(TObject*, Args...)>(
                [self, Method](TObject* Sender, Args... args) { (self->*Method)(Sender, std::forward<Args>(args)...); });
        });
    }

    bool AssignField(TComponent& Root, TComponent& Component) const;
    std::any BindHandler(TComponent& Root, const std::string& Name) const;

private:
    std::map<std::string, std::function<void(TComponent&, TComponent&)>, std::less<>> FFields;
    std::map<std::string, std::function<std::any(TComponent&)>, std::less<>> FHandlers;
};

struct ComponentClass {
    std::string Name;
    std::function<TComponent*(TComponent& Owner)> Create;  // null for a root class made by code
    const PropertyTable* Properties = nullptr;
    const PublishedMembers* Members = nullptr;
};

class ClassRegistry {
public:
    static ClassRegistry& Global();

    void Register(ComponentClass Class);
    const ComponentClass* Find(std::string_view Name) const;
    // Raises EClassNotFound, quoting the name.
    const ComponentClass& Get(std::string_view Name) const;

private:
    std::map<std::string, ComponentClass, std::less<>> FClasses;
};

// Registers a component class that streams create: RegisterComponentClass<TTimer>("TTimer", table).
template <typename T>
void RegisterComponentClass(std::string Name, const PropertyTable& Properties, ClassRegistry& Registry = ClassRegistry::Global())
{
    Registry.Register({std::move(Name), [](TComponent& Owner) -> TComponent* { return TComponent::Create<T>(Owner); },
        &Properties, nullptr});
}
