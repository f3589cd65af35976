#pragma once
// The organization page's "PARENT" and "SUB-ORGANIZATIONS": a box with the active parent's name
// (a link to its page) or "No parent organization" and a pencil, the rest of the box opening
// "Choose parent organization"; then the active sub-organizations by name, painted, each opening
// its page. And that picker: "No parent", a divider, the candidates with their initials and
// website, and "Cancel".

#include "app/components/interaction/ui/pressable.h"
#include "app/models/organization.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace overlay {
class Surface;
}
namespace pickers {
class PickerRowList;
}
namespace structure {
class SectionHeader;
}

namespace people {

inline constexpr int kParentPickerWidth = 320;

// The box: a click on the parent's name runs `onOpenParent`, anywhere else `onChoose`.
class ParentBox final : public interaction::Pressable {
    Q_OBJECT
public:
    ParentBox(std::function<void()> onChoose, std::function<void(const QString &)> onOpenParent,
              QWidget *parent = nullptr);

    void setParentOrganization(std::optional<models::Organization> parent);
    [[nodiscard]] const std::optional<models::Organization> &parentOrganization() const { return m_parent; }
    // What it reads: the parent's name or "No parent organization".
    [[nodiscard]] QString shownText() const;
    // Where the name is drawn; empty without a parent.
    [[nodiscard]] QRect nameRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> m_onChoose;
    std::function<void(const QString &)> m_onOpenParent;
    // Where the last press landed: a tap there on the name opens the parent.
    std::optional<QPoint> m_pressedAt;
    std::optional<models::Organization> m_parent;
    bool m_nameHovered = false;
};

// The sub-organizations, one painted widget: initials, name and chevron per row; a click, or
// Enter on the current row, runs `onOpen` with the row's id.
class SubOrganizationRows final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    explicit SubOrganizationRows(std::function<void(const QString &)> onOpen, QWidget *parent = nullptr);

    void setOrganizations(QList<models::Organization> organizations);
    [[nodiscard]] const QList<models::Organization> &organizations() const { return m_rows; }
    [[nodiscard]] QRect rowRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    [[nodiscard]] int rowAt(QPoint at) const;

    std::function<void(const QString &)> m_onOpen;
    QList<models::Organization> m_rows;
    int m_hovered = -1;
    int m_current = -1;
};

class OrganizationParentSection final : public QWidget {
    Q_OBJECT
public:
    // `shown`: the page's guard, which a parent change checks before it shows a failure.
    OrganizationParentSection(toolkit::state::Container &container, toolkit::async::Lifetime::Guard shown,
                              QWidget *parent = nullptr);

    void setOrganization(const models::Organization &organization);
    [[nodiscard]] ParentBox *box() const { return m_box; }
    [[nodiscard]] SubOrganizationRows *subOrganizations() const { return m_children; }
    [[nodiscard]] structure::SectionHeader *subHeader() const { return m_childrenHeader; }

private:
    void refresh();

    toolkit::state::Container &m_container;
    toolkit::async::Lifetime::Guard m_shown;
    std::optional<models::Organization> m_organization;
    ParentBox *m_box = nullptr;
    structure::SectionHeader *m_childrenHeader = nullptr;
    SubOrganizationRows *m_children = nullptr;
    toolkit::state::Watch m_watch; // last
};

// "Choose parent organization" over the candidates read once.
class ParentPickerDialog final : public QWidget {
    Q_OBJECT
public:
    ParentPickerDialog(QList<models::Organization> candidates, std::optional<QString> currentParent,
                       overlay::Surface &surface, QWidget *parent = nullptr);

    [[nodiscard]] interaction::Pressable *noParentRow() const { return m_none; }
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] const QList<models::Organization> &candidates() const { return m_candidates; }

private:
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted) const;

    QList<models::Organization> m_candidates;
    std::optional<QString> m_current;
    interaction::Pressable *m_none = nullptr;
    pickers::PickerRowList *m_list = nullptr;
};

// Reads the candidates once and shows the picker: "No parent" sends only the flag that takes the
// parent away, a candidate only its id (each also when nothing changes); Cancel or a click beside
// it sends nothing. A failure shows while the page (`shown`) is there.
QCoro::Task<> chooseOrganizationParent(QWidget *context, toolkit::state::Container &container,
                                       toolkit::async::Lifetime::Guard shown, models::Organization organization);

} // namespace people
