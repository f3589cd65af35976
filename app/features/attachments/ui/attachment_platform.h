#pragma once
// The platform's file chooser and the opening of a downloaded file, each replaceable while an
// override lives (tests pick files and observe what would be opened).

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace attachments {

enum class ChooseKind { anyFile, images, saveAs };

// The path chosen, or none when cancelled. `suggested` names the file for saveAs.
using FileChooser = std::function<std::optional<QString>(QWidget *context, ChooseKind kind,
                                                         const QString &suggested)>;
// Hands a local file to the system's program for it; true when it could.
using LocalFileOpener = std::function<bool(const QString &path)>;

class FileChooserOverride final {
public:
    explicit FileChooserOverride(FileChooser chooser);
    ~FileChooserOverride();
    FileChooserOverride(const FileChooserOverride &) = delete;
    FileChooserOverride &operator=(const FileChooserOverride &) = delete;

private:
    FileChooser m_previous;
};

class LocalFileOpenerOverride final {
public:
    explicit LocalFileOpenerOverride(LocalFileOpener opener);
    ~LocalFileOpenerOverride();
    LocalFileOpenerOverride(const LocalFileOpenerOverride &) = delete;
    LocalFileOpenerOverride &operator=(const LocalFileOpenerOverride &) = delete;

private:
    LocalFileOpener m_previous;
};

[[nodiscard]] std::optional<QString> chooseFile(QWidget *context, ChooseKind kind,
                                                const QString &suggested = {});
// Our own checked open: a file of a refused kind (isRefusedToOpen) is never handed over.
[[nodiscard]] bool openLocalFile(const QString &path);

} // namespace attachments
