#pragma once
// Loads the application library and calls its entry point.

#include "toolkit/engine/entry_point.h"

#include <QByteArrayList>
#include <QLibrary>
#include <QString>
#include <QStringList>

namespace toolkit::engine {
class Engine;
}

namespace runner {

class AppLibrary final {
public:
    explicit AppLibrary(QString path);

    // "data/libvarnoset_app.so" beside the running program.
    [[nodiscard]] static QString besideProgram();
    // The entry point's arguments: UTF-8, without the program name (the first of `arguments`).
    [[nodiscard]] static QByteArrayList entryArguments(const QStringList &arguments);

    // Loads the library and resolves the entry point; on failure errorString() says why.
    [[nodiscard]] bool load();
    [[nodiscard]] const QString &errorString() const { return m_error; }
    [[nodiscard]] const QString &path() const { return m_path; }
    // The entry point once loaded, for engines the host makes later (secondary windows).
    [[nodiscard]] toolkit::engine::AppMainFunction entry() const { return m_entry; }

    // `arguments` as QCoreApplication::arguments() gives them, program name first. Returns the
    // entry point's result; 1 when the library is not loaded.
    int callEntry(toolkit::engine::Engine &engine, const QStringList &arguments);

private:
    QString m_path;
    QLibrary m_library;
    toolkit::engine::AppMainFunction m_entry = nullptr;
    QString m_error;
};

} // namespace runner
