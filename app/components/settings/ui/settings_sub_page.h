#pragma once
// The frame of a settings page: the page header with its title (and on a sub-page "Back" to
// "/settings"), then a scrolling column at most 720 px wide, centred under it, that starts with
// the page's introduction when it has one. The page puts its groups into the column.

#include <QWidget>

class QVBoxLayout;

namespace toolkit::state {
class Container;
}
namespace theme {
class TextLabel;
}

namespace settings {

inline constexpr int kSettingsColumnWidth = 720;

class SettingsSubPage : public QWidget {
    Q_OBJECT
public:
    enum class Back { toSettings, none };

    SettingsSubPage(toolkit::state::Container &container, const QString &name, const QString &title,
                    const QString &introduction, QWidget *parent = nullptr, Back back = Back::toSettings);

    // Where the page's groups go, under the introduction.
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    // Null without one.
    [[nodiscard]] theme::TextLabel *introduction() const { return m_introduction; }
    // Ends the column: what follows stays at the top.
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
    theme::TextLabel *m_introduction = nullptr;
};

} // namespace settings
