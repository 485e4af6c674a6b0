// One repaint of the canvas, as during a drag: the visible part of the
// gradient evaluated at screen resolution, the background and the overlay.
// Times are real (wall-clock) times: the gradient is sampled on two threads,
// and the main thread's CPU time would leave the helper's work out.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include <string>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "canvas/CVantelCtrl.h"
#include "canvas/CVantelView.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "document/SilentUi.h"
#include "model/CVantelData.h"

namespace {

using namespace lumora;

// Scene sizes the view so that the canvas viewport is exactly this large. BM_Repaint counts these
// pixels per repaint.
constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

// Actual keeps the zoom set by OnInitialUpdate, reported as "100%". Fit uses FitZoom. Max requests
// 1000, and the counter reports the zoom actually reached.
enum class Zoom { Actual, Fit, Max };

// Three colour points, or count points whose colour changes at every one.
std::vector<GradientPoint> ScenePoints(bool translucent, int count)
{
    // With three points, only the middle one takes the alpha. Otherwise every point takes it,
    // positions run evenly from 0 to 100 (i/(count-1)), and the colour steps through a 32-bit
    // linear congruential sequence whose low 24 bits are kept.
    const uint32_t alpha = translucent ? 0x80000000u : 0xFF000000u;
    if (count == 3)
        return {{0.0f, 0xFFFFFFFFu, 0}, {40.0f, alpha | 0xE08010u, 0}, {100.0f, 0xFF204080u, 0}};
    std::vector<GradientPoint> points;
    uint32_t color = 0xE08010u;
    for (int i = 0; i < count; ++i) {
        points.push_back({100.0f * float(i) / float(count - 1), alpha | (color & 0xFFFFFFu), 0});
        color = color * 1664525u + 1013904223u;
    }
    return points;
}

// A shown gradient view of a size x size image.
struct Scene {
    // Members initialise in declaration order, so ui must precede doc, which holds a reference to
    // it.
    SilentUi ui;
    CVantelDoc doc{ui};
    CBackgroundPatterns patterns;
    // The Qt parent of the view, which deletes the view when host is destroyed. host is declared
    // after doc, so it goes first, after the destructor has already detached the view from doc.
    QWidget host;
    CVantelView* view = nullptr;

    Scene(GradientType type, GradientShape shape, bool translucent, int points, int size, Zoom zoom)
    {
        doc.OnNewDocument();
        const auto data = doc.GetCurrent();
        data->m_type = type;
        data->m_shape = shape;
        data->m_width = size;
        data->m_height = size;
        data->m_points = ScenePoints(translucent, points);
        // 200 spare pixels each way leave room for the view to grow until its viewport reaches the
        // client size.
        host.resize(kClientWidth + 200, kClientHeight + 200);
        view = new CVantelView(doc, patterns, &host);
        doc.AddView(view);
        host.show();
        CVantelCtrl& canvas = view->Canvas();
        // The gap between the view and its viewport (frames, scroll bars) is added back. For
        // example, a 1200-wide view with a 1180-wide viewport becomes 1200 + 1600 − 1180 = 1620
        // wide.
        const QSize now = canvas.viewport()->size();
        view->setGeometry(0, 0, view->width() + kClientWidth - now.width(),
                          view->height() + kClientHeight - now.height());
        // Pending events from show and setGeometry are handled before OnInitialUpdate reads the
        // geometry.
        QApplication::processEvents();
        view->OnInitialUpdate();
        if (zoom == Zoom::Fit)
            canvas.SetZoom(canvas.FitZoom(), ZoomAnchor::CentredImage(), true);
        else if (zoom == Zoom::Max)
            canvas.SetZoom(1000.0f, ZoomAnchor::CentredImage(), true);
        // The mouse over the canvas: the overlay is painted too.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers synchronously, so the hover state is in place before the first timed
        // repaint.
        QApplication::sendEvent(canvas.viewport(), &move);
    }
    // Detaches the view from the document before host deletes it.
    ~Scene() { doc.RemoveView(view); }
};

void BM_Repaint(benchmark::State& state, GradientType type, GradientShape shape, bool translucent, int points,
                int size, Zoom zoom)
{
    // Setup happens outside the timed loop; repaint() paints immediately rather than scheduling an
    // update.
    Scene scene(type, shape, translucent, points, size, zoom);
    QWidget* client = scene.view->Canvas().viewport();
    for (auto _ : state)
        client->repaint();
    // Reported from the canvas viewport, which shows the zoom Fit or Max actually produced.
    state.counters["zoom%"] = scene.view->Canvas().Viewport().Zoom();
    // Items are client pixels, so items per second are repainted pixels per second regardless of
    // image size.
    state.SetItemsProcessed(state.iterations() * int64_t(kClientWidth) * kClientHeight);
}

// The points of the scene made a freeform, scattered over the image.
void MakeFreeform(Scene& scene, int size)
{
    // seed >> 8 keeps 24 bits, and dividing by 2^24 gives [0, 1). The points therefore land in
    // [−0.4·size, 0.4·size): ±819.2 at 2048. HINT_ALL makes the views take up the changed points.
    const auto data = scene.doc.GetCurrent();
    data->m_shape = GradientShape::Freeform;
    uint32_t seed = 777u;
    for (GradientPoint& p : data->m_points) {
        const auto next = [&seed, size] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24) * float(size) * 0.8f - float(size) * 0.4f;
        };
        p.place = PointF{next(), next()};
    }
    scene.doc.UpdateAllViews(nullptr, HINT_ALL);
}

// A still freeform, or one whose first point is dragged back and forth: each
// movement repaints the canvas at once, at the coarser grid of a drag.
void BM_Freeform(benchmark::State& state, int points, int size, bool dragging)
{
    // Radial type with the Freeform shape; MakeFreeform then scatters the points.
    Scene scene(Radial, GradientShape::Freeform, false, points, size, Zoom::Actual);
    MakeFreeform(scene, size);
    CVantelCtrl& canvas = scene.view->Canvas();
    QWidget* client = canvas.viewport();
    // The press must land on the first point's client position to grab it for dragging.
    const PointF place = scene.doc.GetCurrent()->m_points[0].place;
    const PointF at = canvas.Viewport().ImageToClient(place.x, place.y);
    // The event's button field is LeftButton for press and release but NoButton for moves; buttons
    // carries the held state separately.
    const auto send = [client](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, client->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(client, &event);
    };
    if (dragging)
        send(QEvent::MouseButtonPress, QPointF(at.x, at.y), Qt::LeftButton);
    // The x offset cycles 0 to 39 and jumps back to 0, so every move changes the position.
    int step = 0;
    for (auto _ : state) {
        if (dragging)
            send(QEvent::MouseMove, QPointF(at.x + float(step++ % 40), at.y), Qt::LeftButton);
        else
            client->repaint();
    }
    // Releasing before the scene is destroyed ends the drag cleanly.
    if (dragging)
        send(QEvent::MouseButtonRelease, QPointF(at.x, at.y), Qt::NoButton);
}

void RegisterAll()
{
    // Unset fields default to opaque, three points and the type's own shape.
    struct Kind {
        const char* name;
        GradientType type;
        bool translucent = false;
        int points = 3;
        GradientShape shape = GradientShape::OfType;
    };
    const Kind kinds[] = {{.name = "TopToBottom", .type = TopToBottom},
                          {.name = "LeftToRight", .type = LeftToRight},
                          {.name = "Diagonal", .type = Diagonal},
                          {.name = "Radial", .type = Radial},
                          {.name = "RadialTranslucent", .type = Radial, .translucent = true},
                          {.name = "Diagonal10000pt", .type = Diagonal, .points = 10000},
                          {.name = "Radial10000pt", .type = Radial, .points = 10000},
                          {.name = "RadialTranslucent10000pt", .type = Radial, .translucent = true, .points = 10000},
                          {.name = "Conic", .type = Radial, .shape = GradientShape::Conic},
                          {.name = "Diamond", .type = Radial, .shape = GradientShape::Diamond},
                          {.name = "Square", .type = Radial, .shape = GradientShape::Square},
                          {.name = "Spiral", .type = Radial, .shape = GradientShape::Spiral}};
    // 12 kinds × 2 sizes × 2 zooms gives 48 cases, such as "Repaint/Radial10000pt/8192/fit".
    for (const Kind& kind : kinds)
        for (int size : {2048, 8192})
            for (Zoom zoom : {Zoom::Actual, Zoom::Fit}) {
                const std::string name = std::string("Repaint/") + kind.name + "/" + std::to_string(size) +
                                         (zoom == Zoom::Actual ? "/100%" : "/fit");
                benchmark::RegisterBenchmark(name.c_str(), BM_Repaint, kind.type, kind.shape, kind.translucent,
                                             kind.points, size, zoom)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
    // Six cases, such as "Repaint/Freeform16pt/2048/100%/drag".
    for (int points : {4, 16, 64})
        for (bool dragging : {false, true}) {
            const std::string name = "Repaint/Freeform" + std::to_string(points) + "pt/2048/100%" +
                                     (dragging ? "/drag" : "");
            benchmark::RegisterBenchmark(name.c_str(), BM_Freeform, points, 2048, dragging)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    // The overlay's ellipse far larger than the window.
    benchmark::RegisterBenchmark("Repaint/Radial/8192/1000%", BM_Repaint, Radial, GradientShape::OfType, false, 3,
                                 8192, Zoom::Max)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

// A custom main, because the QApplication must exist before any widget is built. The offscreen
// platform applies only when QT_QPA_PLATFORM is unset.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication removes the arguments it recognises, so benchmark::Initialize parses the rest.
    QApplication app(argc, argv);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
