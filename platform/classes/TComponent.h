// TComponent: a named object with an owner. The owner destroys what it owns, newest first;
// a form owns every component its stream creates.
#pragma once

#include "platform/classes/TObject.h"

#include <memory>
#include <string>
#include <vector>

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner) : FOwner(AOwner) { }
    ~TComponent() override;

    // Makes a component that AOwner owns and will destroy.
    template <typename T, typename... Args> static T* Create(TComponent& AOwner, Args&&... args)
    {
        auto component = std::make_unique<T>(&AOwner, std::forward<Args>(args)...);
        T* raw = component.get();
        AOwner.InsertComponent(std::move(component));
        return raw;
    }

    // The class name a form stream stores for this component.
    virtual const char* ClassName() const { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(size_t(Index)).get(); }
    TComponent* FindComponent(const std::string& Name) const;

    void InsertComponent(std::unique_ptr<TComponent> Component);
    // Destroys every owned component now, newest first.
    void DestroyComponents();

    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }

    // Called once on every component when the stream that created it has been read whole.
    virtual void Loaded() { FLoading = false; }

    // The stream reader tells a component its place in the tree (a control's parent).
    virtual void SetParentComponent(TComponent*) { }

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    bool FLoading = false;
};
