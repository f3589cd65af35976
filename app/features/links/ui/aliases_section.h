#pragma once
// "Also known as": the aliases of a person or an organization as chips (the user's own first,
// each removable with Undo; those the server found in notes last, kept), and a field that adds
// one. A failed add keeps the typed text.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace theme {
class TextLabel;
}

namespace add_buttons {
class InlineAddRow;
}
namespace structure {
class FlowLayout;
}

namespace links {

struct EntityAlias;

class AliasesSection final : public QWidget {
public:
    AliasesSection(toolkit::state::Container &container, QString entityType, QString entityId,
                   QWidget *parent = nullptr);
    ~AliasesSection() override;

    [[nodiscard]] add_buttons::InlineAddRow *addRow() const { return m_add; }
    // The chips' texts in their order.
    [[nodiscard]] QStringList chipTexts() const;
    void submit();
    void removeAlias(const EntityAlias &alias);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showAliases();
    // Colours follow the theme of wherever the section stands, also when it is placed after it was made.
    void restyle();

    toolkit::state::Container &m_container;
    QString m_type;
    QString m_id;
    bool m_busy = false;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_explanation = nullptr;
    theme::TextLabel *m_failed = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_chips = nullptr;
    structure::FlowLayout *m_flow = nullptr;
    add_buttons::InlineAddRow *m_add = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace links
