#include "CDocumentBase.h"

#include <algorithm>

#include "IDocView.h"
#include "IDocumentUi.h"

namespace lumora {

CDocumentBase::CDocumentBase(IDocumentUi& ui) : m_ui(ui) {}

void CDocumentBase::SetTitle(const std::string& title)
{
    m_title = title;
    m_ui.TitleChanged();
}

void CDocumentBase::SetPathName(const std::string& path)
{
    m_pathName = path;
    SetTitle(path.substr(path.rfind('/') + 1));
}

void CDocumentBase::AddView(IDocView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocumentBase::RemoveView(IDocView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentBase::UpdateAllViews(IDocView* sender, UpdateHint hint)
{
    ForEachView([&](IDocView& view) {
        if (&view != sender)
            view.OnUpdate(sender, hint);
    });
}

void CDocumentBase::ForEachView(const std::function<void(IDocView&)>& call)
{
    // Over a copy, so that a view may join or leave the list while the
    // others are told; one that left is not told any more.
    const std::vector<IDocView*> views = m_views;
    for (IDocView* view : views) {
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            call(*view);
    }
}

}  // namespace lumora
