/*
 * Shows a count above a clipped list of rows and folds that list with one animation. A tap on the
 * header flips the expanded flag, brings the rows up to date when opening, and runs the animation
 * from the present openness; each value it gives sets the region's height and the chevron's turn
 * together. Rows are cached by id and touched only while expanded, so a new list that arrives
 * while folded changes just the stored ids and the header's count.
 */
#include "app/components/task_elements/ui/completed_items_group.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace task_elements {

namespace {

constexpr char32_t kGroupChevron = 0xE246;
const theme::TextStyle kGroupCount{11, 500, 0, 1.3, {}};

// Paints its own chevron and text, so a turn needs only a repaint and no layout pass.
class GroupHeader final : public interaction::Pressable {
public:
    GroupHeader()
    {
        setMinimumTarget(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setText(const QString &text)
    {
        m_text = text;
        setLabel(text);
        update();
    }
    void setTurn(qreal turn)
    {
        m_turn = turn;
        update();
    }
    // Rounded up so that a fractional line height never cuts the text.
    QSize sizeHint() const override { return {120, int(std::ceil(kGroupCount.linePixels())) + 8}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor faint = theme::appColorsOf(this).textFaint;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPixmap chevron = icons::pixmap(kGroupChevron, 14, faint, devicePixelRatioF());
        p.save();
        // With the origin at the chevron's centre the rotation turns it on the spot. The turn runs
        // from 0 to 1, so half open is 90 degrees and fully open points the other way.
        p.translate(7, height() / 2.0);
        p.rotate(m_turn * 180);
        p.drawPixmap(QRectF(-7, -7, 14, 14), chevron, QRectF(chevron.rect()));
        p.restore();
        p.setFont(kGroupCount.font());
        p.setPen(faint);
        p.drawText(QRectF(18, 0, width() - 18, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    qreal m_turn = 0;
};

// Clips the list to a share of its height.
class FoldRegion final : public QWidget {
public:
    explicit FoldRegion(QWidget *list) : m_list(list)
    {
        // The region becomes the list's parent and so its owner; the list has no other parent
        // before this.
        list->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setOpen(qreal open)
    {
        m_open = open;
        // A fully folded list is hidden, not just clipped to nothing, so the keyboard focus cannot
        // land on rows nobody sees.
        m_list->setVisible(open > 0);
        updateGeometry();
    }
    // A list 90 px tall at openness 0.5 asks for 45 px. The parent layout follows this hint, which
    // is what moves the widgets below during the fold.
    QSize sizeHint() const override { return {m_list->sizeHint().width(), int(std::ceil(m_list->sizeHint().height() * m_open))}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The list keeps its full height whatever the region's own, so rows are cut off at the bottom
    // edge rather than squeezed.
    void resizeEvent(QResizeEvent *) override { m_list->setGeometry(0, 0, width(), m_list->sizeHint().height()); }

private:
    QWidget *m_list;
    qreal m_open = 0;
};

} // namespace

CompletedItemsGroup::CompletedItemsGroup(RowBuilder buildRow, QWidget *parent)
    : QWidget(parent), m_buildRow(std::move(buildRow))
{
    setObjectName(QStringLiteral("completedItemsGroup"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new GroupHeader;
    header->setObjectName(QStringLiteral("completedItemsHeader"));
    header->setCursor(Qt::PointingHandCursor);
    header->setOnTap([this] { toggle(); });
    m_header = header;
    column->addWidget(header);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_region = new FoldRegion(m_list);
    column->addWidget(m_region);
    m_motion = new QVariantAnimation(this);
    // The only place that changes the openness, so region and chevron stay in step. The casts hold
    // because the constructor itself made both widgets with these types.
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_open = v.toReal();
        static_cast<FoldRegion *>(m_region)->setOpen(m_open);
        static_cast<GroupHeader *>(m_header)->setTurn(m_open);
    });
    // Gives the header its first text, "0 completed"; it must come after the header exists. The
    // group starts folded, so no row is built.
    setItems({});
}

QString CompletedItemsGroup::headerText() const
{
    // Counts ids, not widgets, so the number is right before any row has been made.
    return QString::number(m_ids.size()) + QStringLiteral(" completed");
}

void CompletedItemsGroup::setItems(const QStringList &ids)
{
    m_ids = ids;
    static_cast<GroupHeader *>(m_header)->setText(headerText());
    // While folded, rows from an earlier expansion stay cached, even for ids now gone, until the
    // next opening sorts them out.
    if (m_expanded)
        place();
}

void CompletedItemsGroup::place()
{
    // Rows keyed by id: kept while their id stays, made for new ids, dropped for gone ones.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        // Deleting a row also takes it out of the layout. The erase gives the next position, so
        // only the other branch steps forward.
        if (!m_ids.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < m_ids.size(); ++i) {
        // A reference into the hash: a new id gets a null entry here, and the assignment below
        // stores the built row in the cache directly.
        QWidget *&row = m_rows[m_ids[i]];
        if (!row)
            row = m_buildRow ? m_buildRow(m_ids[i]) : new QWidget;
        // Taking the row out and putting it back at its index reorders kept rows: from a, b, c to
        // c, a, b, the first step moves c to the front and the others already stand right. For a
        // row just built the removal does nothing.
        m_listLayout->removeWidget(row);
        m_listLayout->insertWidget(i, row);
    }
    m_list->adjustSize();
    // The region has no layout that would pass on the list's new height, so it has to announce the
    // change itself.
    m_region->updateGeometry();
}

void CompletedItemsGroup::toggle()
{
    m_expanded = !m_expanded;
    // The rows must be in place before the animation starts, since the region's height is a share
    // of the list's height.
    if (m_expanded)
        place();
    m_motion->stop();
    // Starts from where the fold stands: a tap at 0.6 while opening runs back from 0.6 instead of
    // jumping to 1 first.
    m_motion->setStartValue(m_open);
    m_motion->setEndValue(m_expanded ? 1.0 : 0.0);
    lifecycle::playOrSettle(*m_motion, theme::tokensOf(this).motion.expand);
}

QList<QWidget *> CompletedItemsGroup::rows() const
{
    QList<QWidget *> shown;
    // A folded group reports no rows, though their widgets may still be cached.
    if (!m_expanded)
        return shown;
    for (const QString &id : m_ids)
        if (QWidget *row = m_rows.value(id))
            shown.append(row);
    return shown;
}

} // namespace task_elements
