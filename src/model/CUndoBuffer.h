#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CVantelData.h"

namespace lumora {

// Every state of the gradient since it was created or opened, with the
// current snapshot and the one that matches the file on disk.
class CUndoBuffer {
public:
    CUndoBuffer() = default;
    CUndoBuffer(const CUndoBuffer&) = delete;
    CUndoBuffer& operator=(const CUndoBuffer&) = delete;
    virtual ~CUndoBuffer() = default;

    void Reset();
    std::shared_ptr<CVantelData> GetCurrent() const;
    std::shared_ptr<CVantelData> BeginEdit();
    std::shared_ptr<CVantelData> Undo();
    std::shared_ptr<CVantelData> Redo();
    bool CanUndo() const { return m_current >= 1; }
    bool CanRedo() const { return m_current < int32_t(m_entries.size()) - 1; }
    bool IsModified() const { return m_saved != m_current; }
    void MarkSaved() { m_saved = m_current; }

    int32_t Size() const { return int32_t(m_entries.size()); }
    int32_t CurrentIndex() const { return m_current; }
    int32_t SavedIndex() const { return m_saved; }

private:
    std::vector<std::shared_ptr<CVantelData>> m_entries;
    int32_t m_current = 0;
    int32_t m_saved = 0;
};

}  // namespace lumora
