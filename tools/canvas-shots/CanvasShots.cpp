// lumora-canvas-shots FOLDER: writes pictures of the canvas into FOLDER for a
// person to look at: a translucent radial gradient at 100 %, 37 % and 800 %,
// magnified frame corners, the ellipse, resize and line drags, and the
// cross-hair cursor. It checks nothing; it runs the canvas as its tests do.

#include <cstdio>

#include <QApplication>
#include <QDir>

#include "canvas/CCanvasCursors.h"
#include "canvas/CanvasFixture.h"

using namespace lumora;

namespace {

// Set by main before the tests run; read only by the test below.
QString g_folder;

}  // namespace

using CanvasShots = CanvasFixture;

// One sequence of steps: each drag starts from the state the earlier steps left, so the order of
// the saves matters.
TEST_F(CanvasShots, Write)
{
    const QString dir = g_folder;
    // Grabs the whole view at its current zoom and state.
    const auto save = [&](const char* name) { view->grab().save(dir + "/" + name + ".png"); };
    SetUpData([](CVantelData& d) {
        d.m_type = Radial;
        d.m_points = {{0.0f, 0xFFFFFFFFu, 0}, {60.0f, 0x80FF8000u, 0}, {100.0f, 0x000040FFu, 0}};
    });
    StartAt100();
    save("radial-100");
    // Cuts 24 x 24 pixels around the given point and scales them by ten, to 240 x 240.
    const auto crop = [&](const char* name, QPoint centre) {
        Grab().copy(QRect(centre - QPoint(12, 12), QSize(24, 24))).scaled(240, 240).save(dir + "/" + name + ".png");
    };
    crop("frame-top-left-x10", QPoint(201, 101));
    crop("frame-bottom-right-x10", QPoint(600, 500));
    Canvas().SetZoom(37.0f, ZoomAnchor::CentredImage(), true);
    save("radial-37");
    Canvas().SetZoom(800.0f, ZoomAnchor::CentredImage(), true);
    Hover(400, 300);
    save("radial-800");
    Canvas().SetZoom(100.0f, ZoomAnchor::CentredImage(), true);
    Hover(50, 50);
    Press(250, 150);
    DragMove(450, 250);
    DragMove(550, 480);
    // Saved before Release, so the picture shows the ellipse while it is still being dragged.
    save("radial-drawing-ellipse");
    Release(550, 480);
    Press(600, 150);
    DragMove(700, 160);
    save("resize-drag");
    Release(700, 160);
    SetUpData([](CVantelData& d) {
        d.m_type = Diagonal;
        d.m_points = {{0.0f, 0xFF204060u, 0}, {100.0f, 0xFFF0E0A0u, 0}};
    });
    Hover(100, 100);
    Press(300, 200);
    DragMove(450, 320);
    DragMove(520, 400);
    save("diagonal-drawing-line");
    Release(520, 400);
    save("diagonal-after");
    CCanvasCursors::CrossHairPixmap().scaled(256, 256).save(dir + "/cross-hair-x8.png");
}

int main(int argc, char** argv)
{
    // Without a platform set, Qt runs offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora-canvas-shots FOLDER\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates the missing parent folders; failing that, the run ends with status 1.
    if (!QDir().mkpath(g_folder)) {
        std::fprintf(stderr, "lumora-canvas-shots: cannot make %s\n", argv[1]);
        return 1;
    }
    return RUN_ALL_TESTS();
}
