// lumora-icons DIR NAME: writes the application icon into the icon theme
// folders under DIR as NAME.svg (scalable) and NAME.png at each pixel size,
// drawn by the same code as the window icon. Used by the build.
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include "app/CIconPainter.h"

namespace {

bool WriteSvg(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(lumora::CIconPainter::AppSvg().toUtf8()) >= 0 && file.flush();
}

// DIR/hicolor/SUBDIR/apps, made if missing; empty on failure.
QString AppsFolder(const QString& root, const QString& subdir)
{
    const QString path = root + QStringLiteral("/hicolor/") + subdir + QStringLiteral("/apps");
    return QDir().mkpath(path) ? path : QString();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-icons DIR NAME\n");
        return EXIT_FAILURE;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString scalable = AppsFolder(root, QStringLiteral("scalable"));
    bool ok = !scalable.isEmpty() && WriteSvg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    for (int size : lumora::CIconPainter::kAppIconSizes) {
        const QString folder = AppsFolder(root, QStringLiteral("%1x%1").arg(size));
        ok = ok && !folder.isEmpty() &&
             lumora::CIconPainter::AppPixmap(size).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    if (!ok) {
        std::fprintf(stderr, "lumora-icons: cannot write the icons under %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
