#pragma once
// Starting the program at log-in, through an XDG autostart entry. Setting up only records what
// the entry would start; enable writes it and disable removes it.

#include <QString>
#include <QStringList>

namespace platform {

class LaunchAtStartup final {
public:
    // The autostart folder: $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
    [[nodiscard]] static QString defaultFolder();
    explicit LaunchAtStartup(QString folder = defaultFolder());

    void setup(QString appName, QString programPath, QStringList arguments);
    [[nodiscard]] bool isSetUp() const { return !m_programPath.isEmpty(); }
    // Throws std::runtime_error when the entry cannot be written or removed, or before setup.
    void enable();
    void disable();
    [[nodiscard]] bool isEnabled() const;

    // "<folder>/<lower-case name>.desktop".
    [[nodiscard]] QString entryPath() const;
    // The entry's text; its Exec line quotes the program and arguments by the Desktop Entry
    // rules, so a path with spaces or quotes still starts the program.
    [[nodiscard]] QString entryText() const;

private:
    QString m_folder;
    QString m_appName;
    QString m_programPath;
    QStringList m_arguments;
};

// One argument of an Exec line, quoted and escaped where the Desktop Entry rules ask.
[[nodiscard]] QString desktopExecArgument(const QString &argument);

} // namespace platform
