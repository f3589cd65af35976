#include "app/core/platform/launch_at_startup.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace platform {

QString LaunchAtStartup::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

LaunchAtStartup::LaunchAtStartup(QString folder) : m_folder(std::move(folder)) {}

void LaunchAtStartup::setup(QString appName, QString programPath, QStringList arguments)
{
    m_appName = std::move(appName);
    m_programPath = std::move(programPath);
    m_arguments = std::move(arguments);
}

QString LaunchAtStartup::entryPath() const
{
    return m_folder + QLatin1Char('/') + m_appName.toLower() + QStringLiteral(".desktop");
}

QString desktopExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool quote = text.isEmpty();
    for (const QChar c : text)
        quote = quote || reserved.contains(c);
    if (quote) {
        QString quoted;
        for (const QChar c : text) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        text = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The string-value escape applies on top of the quoting: every backslash doubles.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return text;
}

QString LaunchAtStartup::entryText() const
{
    QStringList exec{desktopExecArgument(m_programPath)};
    for (const QString &argument : m_arguments)
        exec << desktopExecArgument(argument);
    QString name = m_appName;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name, exec.join(QLatin1Char(' ')));
}

void LaunchAtStartup::enable()
{
    if (!isSetUp())
        throw std::runtime_error("launch at start-up is not set up");
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error(("cannot create " + m_folder).toStdString());
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText().toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(entryPath(), file.errorString()).toStdString());
}

void LaunchAtStartup::disable()
{
    if (!isSetUp())
        throw std::runtime_error("launch at start-up is not set up");
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        throw std::runtime_error(
            QStringLiteral("cannot remove %1: %2").arg(entryPath(), file.errorString()).toStdString());
}

bool LaunchAtStartup::isEnabled() const
{
    return isSetUp() && QFile::exists(entryPath());
}

} // namespace platform
