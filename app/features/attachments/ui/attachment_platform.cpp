/*
 * Turns a kind of choice into one request for the shared file dialog, and passes local paths to a
 * single replaceable function that opens them. That function sits in a static shared by the whole
 * process, so an override acts on every call of openLocalFile() until it is destroyed.
 */
#include "app/features/attachments/ui/attachment_platform.h"

#include "app/features/attachments/state/attachment_files.h"
#include "plugins/file_selector/file_chooser.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace attachments {

namespace {

LocalFileOpener &opener()
{
    static LocalFileOpener current = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return current;
}

} // namespace

LocalFileOpenerOverride::LocalFileOpenerOverride(LocalFileOpener replacement)
    : m_previous(std::exchange(opener(), std::move(replacement)))
{
}

LocalFileOpenerOverride::~LocalFileOpenerOverride()
{
    // Overrides must end in the reverse order of their making. If A is made, then B, and A ends
    // first, B's later end puts A's replacement back and it stays.
    opener() = std::move(m_previous);
}

std::optional<QString> chooseFile(QWidget *context, ChooseKind kind, const QString &suggested)
{
    using plugins::file_selector::FileRequest;
    FileRequest request;
    switch (kind) {
    case ChooseKind::anyFile:
        request.title = QStringLiteral("Add attachment");
        break;
    case ChooseKind::images:
        request.title = QStringLiteral("Insert image");
        request.filterName = QStringLiteral("Images");
        request.extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                              QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
                              QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp")};
        break;
    case ChooseKind::saveAs:
        request.mode = FileRequest::Mode::save;
        request.title = QStringLiteral("Save attachment");
        request.suggestedName = suggested;
        break;
    }
    return plugins::file_selector::choosePath(context, request);
}

bool openLocalFile(const QString &path)
{
    if (isRefusedToOpen(path))
        return false;
    // An empty function counts as a failure to open, since calling it would throw
    // std::bad_function_call.
    return opener() && opener()(path);
}

} // namespace attachments
