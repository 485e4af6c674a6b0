#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CDocumentBase.h"
#include "model/CUndoBuffer.h"
#include "model/CVantelData.h"

namespace lumora {

class CArchive;

// The single document: owns the history and makes every history entry.
class CVantelDoc : public CDocumentBase {
public:
    using Change = std::function<void(CVantelData&)>;

    explicit CVantelDoc(IDocumentUi& ui);

    // History access for the panes.
    std::shared_ptr<CVantelData> GetCurrent() const;
    const CUndoBuffer& History() const { return *m_history; }

    // Edit protocol.
    void ApplyEdit(IDocView* sender, UpdateHint hint, const Change& change, bool sizeEdit = false);
    void BeginContinuousEdit(IDocView* view);
    void EndContinuousEdit(IDocView* view, UpdateHint hint);

    // Edit operations.
    void SetPointPosition(int32_t index, float position);
    void InsertPoints(int32_t selectedCount, int32_t itemCount);
    void DeleteSelectedPoints();
    void ReversePoints(int32_t itemCount);
    void AddPoint(float position, uint32_t color);
    void DeletePoint(int32_t index);
    void SetImageWidth(IDocView* sender, int32_t width);
    void SetImageHeight(IDocView* sender, int32_t height);
    void ChangeGradientType(GradientType type);
    void ResetEllipse();
    void ResetCenter();

    // Commands.
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    bool OnFileSave() { return SaveProject(false); }
    bool OnFileSaveAs() { return SaveProject(true); }

    // Command-update rules.
    bool CanUndo() const;
    bool CanRedo() const;
    // The type whose command carries the check mark; nullopt-like -1 when
    // there is no current snapshot.
    int32_t CheckedGradientType() const;
    bool CanResetGeometry() const;

    // Framework hooks.
    void DeleteContents();
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    bool SaveModified();
    bool SaveProject(bool askName);
    void Serialize(CArchive& ar);
    void RefreshModified();

    // Size shown live during a canvas resize drag; 0 when none.
    int32_t m_liveWidth = 0;
    int32_t m_liveHeight = 0;

private:
    std::shared_ptr<CUndoBuffer> m_history;
};

}  // namespace lumora
