#pragma once
// Quick find: one field that searches everything, reopens recent queries and, after ">", runs
// commands. The keyboard walks the items in the server's order while the rows show grouped by
// kind; after an arrow key the highlight ignores a pointer that has not really moved.

#include "app/models/search.h"
#include "toolkit/state/watch.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;

namespace overlay {
class AppSearchField;
class Surface;
} // namespace overlay
namespace controls {
class ChoiceChip;
}
namespace quick_find {
class QuickFindList;
}

namespace search {

struct PaletteCommand {
    QString label;
    char32_t icon = 0;
    QString id;
    std::optional<QString> route;
};

[[nodiscard]] const QList<PaletteCommand> &quickActionCommands();
[[nodiscard]] const QList<PaletteCommand> &paletteCommands();
// The quick actions without the one whose route is the location.
[[nodiscard]] QList<PaletteCommand> visibleQuickActions(const QString &location);
// The commands without the location's, the assistant's while it is unavailable, and those whose
// label lacks the text after ">".
[[nodiscard]] QList<PaletteCommand> visibleCommands(const QString &text, const QString &location,
                                                    bool assistantAvailable);

// The pointer position a row last reported, frozen by an arrow key until the pointer moves.
class HoverSelectionGuard final {
public:
    void freeze() { m_frozen = m_last; }
    // Whether a row's report of `position` may move the highlight.
    [[nodiscard]] bool report(QPoint position);

private:
    std::optional<QPoint> m_last;
    std::optional<QPoint> m_frozen;
};

class QuickFindModal final : public QWidget {
    Q_OBJECT
public:
    enum class Mode { home, search, commands };

    QuickFindModal(toolkit::state::Container &container, overlay::Surface &surface, QWidget *parent = nullptr);

    [[nodiscard]] Mode mode() const;
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    [[nodiscard]] int itemCount() const;
    [[nodiscard]] overlay::AppSearchField *field() const { return m_field; }
    [[nodiscard]] quick_find::QuickFindList *list() const { return m_list; }
    // The labels of the visible commands or quick actions, in their order.
    [[nodiscard]] QStringList commandLabels() const;
    // The panel's height without the room round it for the shadow.
    [[nodiscard]] int panelHeight() const;

    void runCommand(const PaletteCommand &command);
    void openResult(const models::SearchResult &result);
    void activateSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void textChanged(const QString &text);
    bool handleKey(QKeyEvent *event, bool fromField);
    void moveSelection(int delta);
    void hoverRow(int index, QPoint position);
    void rebuild();
    void rebuildBody();
    void showBody(QWidget *page);
    void showMessage(const QString &text, char32_t icon, bool retry);
    void buildRecents(const QStringList &recents);
    // One chip per kind of the unfiltered results, after the two switches.
    void buildKindChips(const QStringList &kinds);
    // The panel grows or shrinks to its content, within the window's room.
    void applyHeight(bool animate);
    [[nodiscard]] int panelMaxHeight() const;
    [[nodiscard]] int panelTargetHeight() const;
    [[nodiscard]] QList<PaletteCommand> currentCommands() const;
    [[nodiscard]] QString location() const;

    toolkit::state::Container &m_container;
    overlay::Surface &m_surface;
    overlay::AppSearchField *m_field;
    QWidget *m_chips;
    QStringList m_chipKinds;
    QList<controls::ChoiceChip *> m_kindChips;
    QWidget *m_recents;
    QWidget *m_recentChips;
    QLabel *m_degraded;
    QStackedWidget *m_body;
    quick_find::QuickFindList *m_list;
    QWidget *m_skeleton;
    QWidget *m_message;
    QLabel *m_messageIcon;
    QLabel *m_messageText;
    QPushButton *m_retry;
    QVariantAnimation *m_heightAnimation;
    QString m_text;
    int m_selected = 0;
    // Position of each filtered result's row in the list.
    QList<int> m_rowOfItem;
    QList<models::SearchResult> m_shownResults;
    bool m_shownSomething = false;
    bool m_opened = false;
    bool m_commandIcon = false;
    std::optional<bool> m_assistantAvailable;
    HoverSelectionGuard m_hover;
    toolkit::state::Watch m_watch; // last
};

// Opens quick find over `context` with a dismissible barrier; completes when it closes.
QCoro::Task<void> showQuickFind(QWidget *context, toolkit::state::Container &container);

} // namespace search
