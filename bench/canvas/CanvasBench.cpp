// One repaint of the canvas, as during a drag: the visible part of the
// gradient evaluated at screen resolution, the background and the overlay.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "canvas/CVantelCtrl.h"
#include "canvas/CVantelView.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "document/IDocumentUi.h"
#include "model/CVantelData.h"

namespace {

using namespace lumora;

constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

class SilentUi : public IDocumentUi {
public:
    std::optional<std::string> AskSaveFileName(const SaveDialogRequest&) override { return std::nullopt; }
    void ShowWarning(const std::string&) override {}
    SaveChangesAnswer AskSaveChanges(const std::string&) override { return SaveChangesAnswer::Cancel; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void PlaceOnClipboard(std::shared_ptr<const Bitmap>, const std::string*) override {}
    void TitleChanged() override {}
};

enum class Zoom { Actual, Fit, Max };

// A shown gradient view of a size x size image with three colour points.
struct Scene {
    SilentUi ui;
    CVantelDoc doc{ui};
    CBackgroundPatterns patterns;
    QWidget host;
    CVantelView* view = nullptr;

    Scene(GradientType type, bool translucent, int size, Zoom zoom)
    {
        doc.OnNewDocument();
        const auto data = doc.GetCurrent();
        data->m_type = type;
        data->m_width = size;
        data->m_height = size;
        const uint32_t alpha = translucent ? 0x80000000u : 0xFF000000u;
        data->m_points = {{0.0f, 0xFFFFFFFFu, 0}, {40.0f, alpha | 0xE08010u, 0}, {100.0f, 0xFF204080u, 0}};
        host.resize(kClientWidth + 200, kClientHeight + 200);
        view = new CVantelView(doc, patterns, &host);
        doc.AddView(view);
        host.show();
        CVantelCtrl& canvas = view->Canvas();
        const QSize now = canvas.viewport()->size();
        view->setGeometry(0, 0, view->width() + kClientWidth - now.width(),
                          view->height() + kClientHeight - now.height());
        QApplication::processEvents();
        view->OnInitialUpdate();
        if (zoom == Zoom::Fit)
            canvas.SetZoom(canvas.FitZoom(), -2, -2, true);
        else if (zoom == Zoom::Max)
            canvas.SetZoom(1000.0f, -2, -2, true);
        // The mouse over the canvas: the overlay is painted too.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &move);
    }
    ~Scene() { doc.RemoveView(view); }
};

void BM_Repaint(benchmark::State& state, GradientType type, bool translucent, int size, Zoom zoom)
{
    Scene scene(type, translucent, size, zoom);
    QWidget* client = scene.view->Canvas().viewport();
    for (auto _ : state)
        client->repaint();
    state.counters["zoom%"] = scene.view->Canvas().Zoom();
    state.SetItemsProcessed(state.iterations() * int64_t(kClientWidth) * kClientHeight);
}

void RegisterAll()
{
    struct Kind {
        const char* name;
        GradientType type;
        bool translucent;
    };
    const Kind kinds[] = {{"TopToBottom", TopToBottom, false}, {"LeftToRight", LeftToRight, false},
                          {"Diagonal", Diagonal, false},       {"Radial", Radial, false},
                          {"RadialTranslucent", Radial, true}};
    for (const Kind& kind : kinds)
        for (int size : {2048, 8192})
            for (Zoom zoom : {Zoom::Actual, Zoom::Fit}) {
                const std::string name = std::string("Repaint/") + kind.name + "/" + std::to_string(size) +
                                         (zoom == Zoom::Actual ? "/100%" : "/fit");
                benchmark::RegisterBenchmark(name.c_str(), BM_Repaint, kind.type, kind.translucent, size, zoom)
                    ->Unit(benchmark::kMillisecond);
            }
    // The overlay's ellipse far larger than the window.
    benchmark::RegisterBenchmark("Repaint/Radial/8192/1000%", BM_Repaint, Radial, false, 8192, Zoom::Max)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
