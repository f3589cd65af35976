#pragma once
// The icon picker: up to seven suggestions drawn from the item's name next to a "No icon"
// tile, and a browse panel with a search field, the group chips and a grid of the whole
// catalogue. A choice is reported at once (an id, or none); the highlighted tile follows the
// value the caller gives back.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/pickers/state/icon_catalogue.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace overlay {
class AppSearchField;
}

namespace pickers {

// Draws an icon tile: the entry's glyph (the "No icon" glyph for none) at 20 px in a box with
// 6 px corners; selected on the accent at 16 % with an accent border, else on the surface.
// The accent is the palette's text colour when none is given.
void paintIconTile(QPainter &painter, const QRectF &box, const std::optional<IconCatalogueEntry> &entry,
                   bool selected, bool hovered, const std::optional<QColor> &accent, const QWidget *context);

class IconTile final : public interaction::Pressable {
    Q_OBJECT
public:
    IconTile(std::optional<IconCatalogueEntry> entry, bool selected, std::optional<QColor> accent,
             std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const std::optional<IconCatalogueEntry> &entry() const { return m_entry; }
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<IconCatalogueEntry> m_entry;
    std::optional<QColor> m_accent;
};

// The browse panel's grid, painted: square tiles, 8 px apart, at most four rows tall before
// it scrolls.
class IconGrid final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit IconGrid(QWidget *parent = nullptr);

    void setEntries(QList<IconCatalogueEntry> entries, std::optional<QString> value, std::optional<QColor> accent);
    void setOnChoose(std::function<void(const QString &id)> onChoose) { m_onChoose = std::move(onChoose); }
    [[nodiscard]] const QList<IconCatalogueEntry> &entries() const { return m_entries; }
    [[nodiscard]] int columns() const;
    [[nodiscard]] qreal tileSide() const;
    // The tile's box in viewport coordinates.
    [[nodiscard]] QRectF tileRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    [[nodiscard]] int indexAt(QPoint viewportPos) const;
    [[nodiscard]] int contentHeight(int width) const;
    void updateScrollRange();

    QList<IconCatalogueEntry> m_entries;
    std::optional<QString> m_value;
    std::optional<QColor> m_accent;
    int m_hovered = -1;
    std::function<void(const QString &)> m_onChoose;
};

class IconPicker final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QString> value; // the stored icon
        std::function<void(const std::optional<QString> &)> onSelected;
        QString name; // the item's name, for suggestions
        std::optional<QColor> accent; // the text colour when none
    };

    explicit IconPicker(Inputs inputs, QWidget *parent = nullptr);
    ~IconPicker() override;

    void setInputs(Inputs inputs);

    [[nodiscard]] bool isBrowsing() const { return m_browsing; }
    [[nodiscard]] const QString &groupFilter() const { return m_groupFilter; }
    [[nodiscard]] const QList<IconCatalogueEntry> &shownSuggestions() const { return m_shown; }
    [[nodiscard]] QList<IconTile *> suggestionTiles() const;
    [[nodiscard]] IconTile *noIconTile() const { return m_noIcon; }
    [[nodiscard]] interaction::Pressable *browseToggle() const { return m_toggle; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] IconGrid *grid() const { return m_grid; }
    [[nodiscard]] QString hintText() const; // "Name it to see suggestions" when shown
    [[nodiscard]] QString emptyGridText() const; // "No icons match that search" when shown

    void choose(const std::optional<QString> &id);
    void toggleBrowsing();
    void closeBrowsing();
    void setGroupFilter(const QString &group);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildSuggestions();
    void rebuildChips();
    void rebuildGrid();
    [[nodiscard]] std::optional<QColor> accent() const { return m_inputs.accent; }

    Inputs m_inputs;
    IconSuggestionCache m_cache;
    QList<IconCatalogueEntry> m_shown;
    bool m_browsing = false;
    QString m_groupFilter = QString::fromLatin1(kAllIconGroups);
    QWidget *m_row = nullptr;
    IconTile *m_noIcon = nullptr;
    QWidget *m_suggestionStrip = nullptr;
    QHBoxLayout *m_suggestionLayout = nullptr;
    QLabel *m_hint = nullptr;
    interaction::Pressable *m_toggle = nullptr;
    QLabel *m_toggleText = nullptr;
    QWidget *m_panel = nullptr;
    overlay::AppSearchField *m_search = nullptr;
    QWidget *m_chipStrip = nullptr;
    IconGrid *m_grid = nullptr;
    QLabel *m_emptyGrid = nullptr;
};

} // namespace pickers
