#pragma once
// One group of a settings page: an optional bold title and muted description, then the rows on
// one card with the theme's surface fill and border, a 1 px divider only between rows that are
// shown. A row that hides or shows itself later takes its divider along; a card with no row
// shown hides itself, title and all.

#include <QList>
#include <QPointer>
#include <QWidget>

class QPainter;
class QVBoxLayout;

namespace theme {
class TextLabel;
}

namespace settings {

class SettingsDivider final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The look of a card of the settings pages in `box`: the theme's surface fill (raised under the
// pointer) and a 1 px border, corners of 12.
void paintSettingsCard(QPainter &painter, const QWidget *card, const QRectF &box, bool raised = false);

// Shows or hides a row a block made, also before its card has taken it: a row without a parent
// yet is never opened as a window of its own.
void setRowShown(QWidget *row, bool shown);

// Shows the row only while its window is compact (narrower than 600 px), or, with `compact`
// false, only while it is not; it follows the window's width.
void showWhileCompact(QWidget *row, bool compact);

// A row that follows the one before it after this gap, with no divider between them (a closing
// notice under its rows).
void joinWithGap(QWidget *row, int gap);

class SettingsGroupCard final : public QWidget {
    Q_OBJECT
public:
    SettingsGroupCard(const QString &name, const QString &title, const QString &description, QList<QWidget *> rows,
                      QWidget *parent = nullptr);

    void addRow(QWidget *row);
    [[nodiscard]] QList<QWidget *> rows() const;
    // The dividers shown now, between the rows shown.
    [[nodiscard]] int shownDividers() const;
    [[nodiscard]] bool hasShownRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();

    QWidget *m_card = nullptr;
    QVBoxLayout *m_rows = nullptr;
    // Each row with the divider (or gap) before it.
    struct Entry {
        QPointer<QWidget> row;
        QWidget *before = nullptr;
    };
    QList<Entry> m_entries;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_description = nullptr;
    bool m_arranging = false;
    bool m_selfHidden = false;
};

} // namespace settings
