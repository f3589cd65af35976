#pragma once
// The one file dialog of the application: the plug-in's open and save calls and the attachments'
// choosers all ask here, so a test replaces every one of them with one override.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace plugins::file_selector {

struct FileRequest {
    enum class Mode { open, save };
    Mode mode = Mode::open;
    QString title;
    // The name the save dialog starts with.
    QString suggestedName;
    // Without a dot ("csv"); empty: any file.
    QStringList extensions;
    // What the filter is called ("Images"); empty: the extensions themselves.
    QString filterName;
};

// The path chosen, or none when cancelled.
using FileChooser = std::function<std::optional<QString>(QWidget *parent, const FileRequest &request)>;

// Our own dialog (never the platform's, so it can be driven like any other window), or the
// override while one lives.
[[nodiscard]] std::optional<QString> choosePath(QWidget *parent, const FileRequest &request);

class FileChooserOverride final {
public:
    explicit FileChooserOverride(FileChooser chooser);
    ~FileChooserOverride();
    FileChooserOverride(const FileChooserOverride &) = delete;
    FileChooserOverride &operator=(const FileChooserOverride &) = delete;

private:
    FileChooser m_previous;
};

} // namespace plugins::file_selector
