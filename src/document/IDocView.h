#pragma once

#include "UpdateHint.h"

namespace lumora {

// A view of the document. The document calls these synchronously, in the
// order of its view list.
class IDocView {
public:
    virtual ~IDocView() = default;

    // The document changed; sender is the view that made the change, if any.
    virtual void OnUpdate(IDocView* sender, UpdateHint hint) = 0;
    // Record the keyboard focus into the current snapshot's focus memo.
    virtual void OnStoreFocus() {}
    // Give the focus back from the current snapshot's focus memo.
    virtual void OnRestoreFocus() {}
    // An edit that this view asked for opens / closes.
    virtual void OnEditBegin() {}
    virtual void OnEditEnd() {}
};

}  // namespace lumora
