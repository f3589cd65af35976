/*
 * Opens a shared library with QLibrary, resolves one C entry point in it and calls that with an
 * argc/argv pair built from Qt strings. load() has to succeed before callEntry() can reach the
 * library. Failures throw nothing: the reason stays in m_error and the return value tells the
 * caller.
 */
#include "runner/app_library.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <vector>

namespace runner {

AppLibrary::AppLibrary(QString path) : m_path(std::move(path)) {}

QString AppLibrary::besideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/libvarnoset_app.so");
}

QByteArrayList AppLibrary::entryArguments(const QStringList &arguments)
{
    QByteArrayList utf8;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        utf8.push_back(arguments.at(i).toUtf8());
    return utf8;
}

bool AppLibrary::load()
{
    // Once the entry point is resolved, further calls return at once; a failed load leaves m_entry
    // null, so it can be tried again.
    if (m_entry)
        return true;
    if (!QFileInfo(m_path).isFile()) {
        m_error = QStringLiteral("application library not found at %1").arg(m_path);
        return false;
    }
    m_library.setFileName(m_path);
    if (!m_library.load()) {
        m_error = QStringLiteral("cannot load the application library %1: %2")
                      .arg(m_path, m_library.errorString());
        return false;
    }
    m_entry = reinterpret_cast<toolkit::engine::AppMainFunction>(
        m_library.resolve(toolkit::engine::kAppMainSymbol));
    if (!m_entry) {
        m_error = QStringLiteral("the application library %1 has no entry point %2")
                      .arg(m_path, QLatin1String(toolkit::engine::kAppMainSymbol));
        return false;
    }
    m_error.clear();
    return true;
}

int AppLibrary::callEntry(toolkit::engine::Engine &engine, const QStringList &arguments)
{
    if (!m_entry) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("the application library %1 is not loaded").arg(m_path);
        return 1;
    }
    // `utf8` owns the bytes argv points into, so it must live until the entry point returns.
    // {"prog", "a", "b"} gives argc 2 and argv {"a", "b", nullptr}.
    const QByteArrayList utf8 = entryArguments(arguments);
    std::vector<const char *> argv;
    argv.reserve(size_t(utf8.size()) + 1);
    for (const QByteArray &argument : utf8)
        argv.push_back(argument.constData());
    argv.push_back(nullptr);
    return m_entry(&engine, int(utf8.size()), argv.data());
}

} // namespace runner
