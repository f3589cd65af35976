#pragma once
// The file chooser of each kind (the one file dialog, plugins/file_selector/file_chooser.h, whose
// override tests pick files with) and the opening of a downloaded file, replaceable while an
// override lives (tests observe what would be opened).

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace attachments {

enum class ChooseKind { anyFile, images, saveAs };

// Hands a local file to the system's program for it; true when it could.
using LocalFileOpener = std::function<bool(const QString &path)>;

class LocalFileOpenerOverride final {
public:
    explicit LocalFileOpenerOverride(LocalFileOpener opener);
    ~LocalFileOpenerOverride();
    LocalFileOpenerOverride(const LocalFileOpenerOverride &) = delete;
    LocalFileOpenerOverride &operator=(const LocalFileOpenerOverride &) = delete;

private:
    LocalFileOpener m_previous;
};

// The path chosen, or none when cancelled. `suggested` names the file for saveAs.
[[nodiscard]] std::optional<QString> chooseFile(QWidget *context, ChooseKind kind,
                                                const QString &suggested = {});
// Our own checked open: a file of a refused kind (isRefusedToOpen) is never handed over.
[[nodiscard]] bool openLocalFile(const QString &path);

} // namespace attachments
