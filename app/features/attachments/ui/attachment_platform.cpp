#include "app/features/attachments/ui/attachment_platform.h"

#include "app/features/attachments/state/attachment_files.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include <utility>

namespace attachments {

namespace {

FileChooser &chooser()
{
    static FileChooser current = [](QWidget *context, ChooseKind kind, const QString &suggested) -> std::optional<QString> {
        QString path;
        switch (kind) {
        case ChooseKind::anyFile:
            path = QFileDialog::getOpenFileName(context, QStringLiteral("Add attachment"));
            break;
        case ChooseKind::images:
            path = QFileDialog::getOpenFileName(
                context, QStringLiteral("Insert image"), QString(),
                QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.heic *.heif *.avif *.tif *.tiff *.bmp)"));
            break;
        case ChooseKind::saveAs:
            path = QFileDialog::getSaveFileName(context, QStringLiteral("Save attachment"), suggested);
            break;
        }
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    return current;
}

LocalFileOpener &opener()
{
    static LocalFileOpener current = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return current;
}

} // namespace

FileChooserOverride::FileChooserOverride(FileChooser replacement)
    : m_previous(std::exchange(chooser(), std::move(replacement)))
{
}

FileChooserOverride::~FileChooserOverride()
{
    chooser() = std::move(m_previous);
}

LocalFileOpenerOverride::LocalFileOpenerOverride(LocalFileOpener replacement)
    : m_previous(std::exchange(opener(), std::move(replacement)))
{
}

LocalFileOpenerOverride::~LocalFileOpenerOverride()
{
    opener() = std::move(m_previous);
}

std::optional<QString> chooseFile(QWidget *context, ChooseKind kind, const QString &suggested)
{
    return chooser() ? chooser()(context, kind, suggested) : std::nullopt;
}

bool openLocalFile(const QString &path)
{
    if (isRefusedToOpen(path))
        return false;
    return opener() && opener()(path);
}

} // namespace attachments
