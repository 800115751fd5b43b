/*
 * Keeps owned components in insertion order; lookup by name scans the direct ones and returns the
 * first match.
 */
#include "platform/classes/TComponent.h"

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
        FComponents.pop_back();
}

TComponent* TComponent::FindComponent(const std::string& Name) const
{
    // Unnamed components have an empty name, so an empty search would otherwise match one.
    if (Name.empty())
        return nullptr;
    for (const auto& component : FComponents)
        if (component->Name() == Name)
            return component.get();
    return nullptr;
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> Component)
{
    FComponents.push_back(std::move(Component));
}
