#pragma once

#include <cstdint>

#include <QImage>
#include <QSize>
#include <QWidget>

namespace lumora {

// The swatch of the colour being edited. A colour that is not fully opaque is
// drawn over a checkerboard of 16-pixel cells in the two colours of the
// background pattern, so that its transparency shows; an opaque colour
// simply fills the control. Takes no input and sends nothing.
class CXColorSampleCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 16;

    explicit CXColorSampleCtrl(QWidget* parent = nullptr);

    // Straight ARGB; repaints.
    void SetColor(uint32_t argb);
    uint32_t Color() const { return m_color; }
    // The checkerboard's colours (opaque ARGB), the top-left cell in the
    // first; repaints.
    void SetBackground(uint32_t firstArgb, uint32_t secondArgb);

    // Size of the off-screen buffer, which only grows.
    QSize BufferSize() const { return m_buffer.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Compose(int cx, int cy);

    QImage m_buffer;  // Format_RGB32
    uint32_t m_first = 0xFF000000u;
    uint32_t m_second = 0xFF000000u;
    uint32_t m_color = 0xFFFFFFFFu;
};

}  // namespace lumora
