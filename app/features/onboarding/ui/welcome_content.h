#pragma once
// The welcome content of "/onboarding" and "/settings/welcome": the logo, the headline, the
// three things the application is built around in a card, and one button. Wide (720 px of
// available width or more) breaks the headline after the comma and spaces it out.

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace theme {
class TextLabel;
}

namespace onboarding {

struct WelcomeContent {
    QString buttonLabel;
    // None: the button is disabled.
    std::function<void()> action;
};

class WelcomeView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 720;
    static constexpr int kColumnWidth = 560;

    explicit WelcomeView(WelcomeContent content, QWidget *parent = nullptr);

    void setButtonEnabled(bool enabled);
    [[nodiscard]] QPushButton *button() const { return m_button; }
    [[nodiscard]] theme::TextLabel *headline() const { return m_headline; }
    [[nodiscard]] bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidth(int width);

    WelcomeContent m_content;
    QVBoxLayout *m_column;
    theme::TextLabel *m_headline;
    QPushButton *m_button;
    bool m_wide = false;
    bool m_widthApplied = false;
};

// The headline for an available width.
[[nodiscard]] QString welcomeHeadline(int availableWidth);
// The same as the label shows it (its break as a line separator).
[[nodiscard]] QString shownHeadline(int availableWidth);

} // namespace onboarding
