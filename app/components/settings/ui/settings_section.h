#pragma once
// A section of a settings page: its heading with an icon, then its group cards one under the
// other. A section whose cards all hide hides its heading too.

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace settings {

class SettingsSection final : public QWidget {
    Q_OBJECT
public:
    SettingsSection(const QString &name, const QString &title, char32_t icon, QList<QWidget *> cards,
                    QWidget *parent = nullptr);
    void addCard(QWidget *card);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QVBoxLayout *m_cards = nullptr;
    QWidget *m_heading = nullptr;
};

} // namespace settings
