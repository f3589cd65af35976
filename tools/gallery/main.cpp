// varnoset-gallery [page]: the shared components live, for people working on the screens.

#include "tools/gallery/gallery_window.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme_style.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Read after QApplication is constructed, which has by then taken out the options Qt handles
    // itself; mid(1) drops the program name.
    const QStringList arguments = QApplication::arguments().mid(1);
    QString first = gallery::pages().front().name;
    if (!arguments.isEmpty()) {
        // An unknown name ends the program with status 2 before any window is made, and the valid
        // names go to standard error.
        if (!gallery::findPage(arguments.front())) {
            std::fprintf(stderr, "Unknown page \"%s\". Pages:\n", qUtf8Printable(arguments.front()));
            for (const gallery::Page &page : gallery::pages())
                std::fprintf(stderr, "  %s\t%s\n", qUtf8Printable(page.name), qUtf8Printable(page.title));
            return 2;
        }
        first = arguments.front();
    }
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    gallery::GalleryWindow window;
    window.showPage(first);
    window.show();
    return QApplication::exec();
}
