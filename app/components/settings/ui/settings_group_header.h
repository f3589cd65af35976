#pragma once
// The heading of a group on the customisation pages: upper-case and small, with either a
// subtitle under it in muted text or a trailing view at its right end (a count).

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace settings {

class SettingsGroupHeader final : public QWidget {
    Q_OBJECT
public:
    SettingsGroupHeader(const QString &name, const QString &heading, const QString &subtitle = QString(),
                        QWidget *trailing = nullptr, QWidget *parent = nullptr);
    [[nodiscard]] QString heading() const;

private:
    theme::TextLabel *m_heading = nullptr;
};

} // namespace settings
