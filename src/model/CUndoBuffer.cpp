/*
 * Keeps a list of gradient snapshots with a current index and the index of the one saved on disk.
 * BeginEdit() drops any redo entries and appends a copy of the current snapshot for the caller to
 * change. Undo() and Redo() only move the index. GetCurrent() returns nullptr when the index is
 * outside the list.
 */
#include "CUndoBuffer.h"

namespace lumora {

void CUndoBuffer::Reset()
{
    m_entries.push_back(std::make_shared<CVantelData>());
    m_current = 0;
    m_saved = 0;
}

std::shared_ptr<CVantelData> CUndoBuffer::GetCurrent() const
{
    if (m_current < 0 || m_current >= int32_t(m_entries.size()))
        return nullptr;
    return m_entries[size_t(m_current)];
}

std::shared_ptr<CVantelData> CUndoBuffer::BeginEdit()
{
    while (m_current + 1 < int32_t(m_entries.size()))
        m_entries.pop_back();
    // The saved snapshot was among the dropped entries, so -1 keeps IsModified() true. Example:
    // saved 3, undo to 1, edit: saved becomes -1.
    if (m_current < m_saved)
        m_saved = -1;
    // The copy is edited, so the earlier snapshot stays intact for Undo().
    m_entries.push_back(std::make_shared<CVantelData>(*m_entries[size_t(m_current)]));
    ++m_current;
    return m_entries.back();
}

std::shared_ptr<CVantelData> CUndoBuffer::Undo()
{
    if (m_current > 0)
        --m_current;
    return GetCurrent();
}

std::shared_ptr<CVantelData> CUndoBuffer::Redo()
{
    if (CanRedo())
        ++m_current;
    return GetCurrent();
}

}  // namespace lumora
