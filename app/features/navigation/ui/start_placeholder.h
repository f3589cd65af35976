#pragma once
// The page at "/" while the sign-in state is being settled: the product name, and after 400 ms
// of waiting a small spinner announced as "Starting".

#include <QTimer>
#include <QWidget>

namespace loading {
class LoadingSpinner;
}

namespace navigation {

class StartPlaceholder final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerDelayMs = 400;

    explicit StartPlaceholder(QWidget *parent = nullptr);
    ~StartPlaceholder() override;

    [[nodiscard]] bool showSpinner() const { return m_showSpinner; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_spinnerTimer;
    loading::LoadingSpinner *m_spinner;
    bool m_showSpinner = false;
};

} // namespace navigation
