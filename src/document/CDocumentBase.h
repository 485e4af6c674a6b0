#pragma once

#include <functional>
#include <string>
#include <vector>

#include "UpdateHint.h"

namespace lumora {

class IDocView;
class IDocumentUi;

// The small document/view base: title, path, modified flag and the view
// list in creation order.
class CDocumentBase {
public:
    explicit CDocumentBase(IDocumentUi& ui);
    virtual ~CDocumentBase() = default;

    const std::string& GetTitle() const { return m_title; }
    // Assigning the title (even the same one) rebuilds the caption.
    void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_pathName; }
    // Sets the path and the title to the path's file name.
    void SetPathName(const std::string& path);
    void ClearPathName() { m_pathName.clear(); }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }

    void AddView(IDocView* view);
    void RemoveView(IDocView* view);
    const std::vector<IDocView*>& Views() const { return m_views; }
    // OnUpdate to every view but sender, in list order.
    void UpdateAllViews(IDocView* sender, UpdateHint hint);

    IDocumentUi& Ui() const { return m_ui; }

protected:
    // Calls `call` for every view, in list order.
    void ForEachView(const std::function<void(IDocView&)>& call);

private:
    IDocumentUi& m_ui;
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
    std::vector<IDocView*> m_views;
};

}  // namespace lumora
