#pragma once
// The foot of an item's detail page that holds the item's connections panel, set apart from what
// is above it; the page puts it after its stretch, so it sits at the bottom of a short page.
// Until the connections panel exists the slot is empty and takes no room.

#include <QWidget>

class QVBoxLayout;

namespace structure {

class ItemConnectionsFooter final : public QWidget {
public:
    ItemConnectionsFooter(QString kind, QString id, QWidget *parent = nullptr);

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &itemId() const { return m_id; }
    // Takes the panel; a panel set before is deleted.
    void setPanel(QWidget *panel);
    [[nodiscard]] QWidget *panel() const { return m_panel; }

private:
    QString m_kind;
    QString m_id;
    QVBoxLayout *m_layout;
    QWidget *m_panel = nullptr;
};

} // namespace structure
