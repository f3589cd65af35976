/*
 * Routes every request for a path through one replaceable function, which starts out as the Qt
 * dialog. An override swaps its own function in when constructed and puts the earlier one back
 * when destroyed, so nested overrides must end in reverse order.
 */
#include "plugins/file_selector/file_chooser.h"

#include <QFileDialog>

#include <utility>

namespace plugins::file_selector {

namespace {

// Builds Qt's filter text: "csv" and "txt" without a filter name give "CSV, TXT (*.csv *.txt)".
// Without extensions the empty result sets no filter.
QString filterOf(const FileRequest &request)
{
    if (request.extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &extension : request.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString name = request.filterName.isEmpty() ? request.extensions.join(QStringLiteral(", ")).toUpper()
                                                      : request.filterName;
    return name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

std::optional<QString> showDialog(QWidget *parent, const FileRequest &request)
{
    const QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    const QString path = request.mode == FileRequest::Mode::open
                             ? QFileDialog::getOpenFileName(parent, request.title, QString(), filterOf(request), nullptr, options)
                             : QFileDialog::getSaveFileName(parent, request.title, request.suggestedName, filterOf(request),
                                                            nullptr, options);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// Returns a reference to the one static function, so assigning through it changes what later
// choosePath calls use.
FileChooser &chooser()
{
    static FileChooser current = showDialog;
    return current;
}

} // namespace

// An empty replacement function acts like a cancelled dialog.
std::optional<QString> choosePath(QWidget *parent, const FileRequest &request)
{
    return chooser() ? chooser()(parent, request) : std::nullopt;
}

FileChooserOverride::FileChooserOverride(FileChooser replacement)
    : m_previous(std::exchange(chooser(), std::move(replacement)))
{
}

FileChooserOverride::~FileChooserOverride()
{
    chooser() = std::move(m_previous);
}

} // namespace plugins::file_selector
