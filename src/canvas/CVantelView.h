#pragma once

#include <QWidget>

#include "document/IDocView.h"

namespace lumora {

class CBackgroundPatterns;
class CVantelCtrl;
class CVantelDoc;
class CVantelViewBar;

// The right-hand pane: the view bar along the top and the canvas below it.
// The creator adds the view to the document (AddView) and removes it before
// the view goes (RemoveView).
class CVantelView : public QWidget, public IDocView {
    Q_OBJECT
public:
    CVantelView(CVantelDoc& doc, CBackgroundPatterns& patterns, QWidget* parent = nullptr);
    ~CVantelView() override;

    // Zoom 100 % with the image centred; call after a new or opened document.
    // The constructor calls it once.
    void OnInitialUpdate();
    void OnUpdate(IDocView* sender, UpdateHint hint) override;

    CVantelDoc& Document() const { return m_doc; }
    CBackgroundPatterns& Patterns() const { return m_patterns; }
    CVantelViewBar& Bar() const { return *m_bar; }
    CVantelCtrl& Canvas() const { return *m_canvas; }

private:
    CVantelDoc& m_doc;
    CBackgroundPatterns& m_patterns;
    CVantelViewBar* m_bar;
    CVantelCtrl* m_canvas;
};

}  // namespace lumora
