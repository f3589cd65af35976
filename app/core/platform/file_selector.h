#pragma once
// The application's side of the file selection plug-in, and the unit through which state code
// reaches it: the main window's boot puts its client in; a container no boot made has none.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/state/state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

struct ChosenFile {
    QString name;
    QString path;
};

class FileSelector final {
public:
    explicit FileSelector(toolkit::engine::BinaryMessenger *messenger);

    // One file with one of `extensions` (without a dot), or none when cancelled.
    QCoro::Task<std::optional<ChosenFile>> openFile(QString title, QStringList extensions) const;
    // `bytes` written unchanged where the user chose; that path, or none when cancelled.
    // Throws toolkit::engine::MethodCallException when the file could not be written.
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName, QStringList extensions,
                                                 QByteArray bytes) const;

private:
    toolkit::engine::MethodChannel m_channel;
};

class FileSelectorNotifier final : public toolkit::state::Notifier<std::shared_ptr<const FileSelector>> {
public:
    void use(std::shared_ptr<const FileSelector> selector) { setState(std::move(selector)); }

protected:
    std::shared_ptr<const FileSelector> build() override { return nullptr; }
};

extern const toolkit::state::NotifierUnit<FileSelectorNotifier> fileSelectorProvider;

} // namespace platform
