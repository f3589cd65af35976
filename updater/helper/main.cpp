// varnoset-update-helper: see update_helper.h. Started by the application, detached, just before
// it quits.
#include "updater/helper/update_helper.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QString error;
    const std::optional<update_helper::Request> request =
        update_helper::parseArguments(QCoreApplication::arguments(), &error);
    if (!request) {
        std::fprintf(stderr, "varnoset-update-helper: %s\n", qPrintable(error));
        return 2;
    }
    return update_helper::run(*request);
}
