#include "app/components/settings/ui/settings_group_card.h"

#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace settings {

namespace {

const char kGapProperty[] = "settingsRowGap";
constexpr qreal kCardRadius = 12;

// The card the rows stand on: the surface fill and a 1 px border.
class Card final : public QWidget {
public:
    explicit Card(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintSettingsCard(painter, this, QRectF(rect()));
    }
};

// Keeps a row shown at one kind of window width: it looks again whenever the row's parent is
// resized or shown (a hidden row gets no events of its own).
class WidthRule final : public QObject {
public:
    WidthRule(QWidget *row, bool compact) : QObject(row), m_row(row), m_compact(compact)
    {
        row->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_row && event->type() == QEvent::ParentChange)
            follow();
        else if (watched == m_parent && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = m_row->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
        apply();
    }
    void apply() { setRowShown(m_row, overlay::isCompactWidth(m_row) == m_compact); }

    QWidget *m_row;
    QPointer<QWidget> m_parent;
    bool m_compact;
};

} // namespace

SettingsDivider::SettingsDivider(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsDivider"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).border);
}

void paintSettingsCard(QPainter &painter, const QWidget *card, const QRectF &box, bool raised)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(card);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(raised ? colors.surfaceRaised : colors.surface);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
}

void setRowShown(QWidget *row, bool shown)
{
    if (!shown)
        row->hide();
    else if (row->parentWidget())
        row->show();
    else
        // Shown with the parent it is given.
        row->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void showWhileCompact(QWidget *row, bool compact)
{
    new WidthRule(row, compact);
}

void joinWithGap(QWidget *row, int gap)
{
    row->setProperty(kGapProperty, gap);
}

SettingsGroupCard::SettingsGroupCard(const QString &name, const QString &title, const QString &description,
                                     QList<QWidget *> rows, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!title.isEmpty() || !description.isEmpty()) {
        auto *heading = new QVBoxLayout;
        heading->setContentsMargins(4, 0, 4, 8);
        heading->setSpacing(2);
        if (!title.isEmpty()) {
            m_title = new theme::TextLabel(title, theme::TextStyle{14, 700, 0, 1.35, {}}, this);
            m_title->setObjectName(QStringLiteral("groupTitle"));
            structure::followAppColor(m_title, &theme::AppColors::text);
            heading->addWidget(m_title);
        }
        if (!description.isEmpty()) {
            m_description = new theme::TextLabel(description, theme::TextStyle{12, 400, 0, 1.4, {}}, this);
            m_description->setObjectName(QStringLiteral("groupDescription"));
            m_description->setWordWrap(true);
            structure::followAppColor(m_description, &theme::AppColors::textSecondary);
            heading->addWidget(m_description);
        }
        column->addLayout(heading);
    }
    m_card = new Card(this);
    m_card->setObjectName(QStringLiteral("groupRows"));
    m_rows = new QVBoxLayout(m_card);
    m_rows->setContentsMargins(4, 4, 4, 4);
    m_rows->setSpacing(0);
    column->addWidget(m_card);
    for (QWidget *row : rows)
        addRow(row);
    arrange();
}

void SettingsGroupCard::addRow(QWidget *row)
{
    if (!row)
        return;
    QWidget *before = nullptr;
    if (!m_entries.isEmpty()) {
        const QVariant gap = row->property(kGapProperty);
        if (gap.isValid()) {
            before = new QWidget(m_card);
            before->setFixedHeight(gap.toInt());
            before->setObjectName(QStringLiteral("settingsRowGap"));
        } else {
            before = new SettingsDivider(m_card);
        }
        m_rows->addWidget(before);
    }
    row->setParent(m_card);
    m_rows->addWidget(row);
    row->installEventFilter(this);
    m_entries.append(Entry{row, before});
    arrange();
}

QList<QWidget *> SettingsGroupCard::rows() const
{
    QList<QWidget *> list;
    for (const Entry &entry : m_entries)
        if (entry.row)
            list.append(entry.row);
    return list;
}

int SettingsGroupCard::shownDividers() const
{
    int count = 0;
    for (const Entry &entry : m_entries)
        if (qobject_cast<SettingsDivider *>(entry.before) && !entry.before->isHidden())
            ++count;
    return count;
}

bool SettingsGroupCard::hasShownRows() const
{
    for (const Entry &entry : m_entries)
        if (entry.row && !entry.row->isHidden())
            return true;
    return false;
}

bool SettingsGroupCard::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && !m_arranging)
        for (const Entry &entry : m_entries)
            if (entry.row == watched) {
                arrange();
                break;
            }
    return QWidget::eventFilter(watched, event);
}

void SettingsGroupCard::arrange()
{
    m_arranging = true;
    // A divider stands before a shown row only when some row before it is shown too.
    bool earlier = false;
    for (const Entry &entry : m_entries) {
        const bool shown = entry.row && !entry.row->isHidden();
        if (entry.before)
            entry.before->setVisible(shown && earlier);
        earlier = earlier || shown;
    }
    // Hidden by hand too before it has a parent, which leaves it hidden once it is given one.
    const bool explicitlyHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!earlier && !explicitlyHidden) {
        hide();
        m_selfHidden = true;
    } else if (earlier && m_selfHidden) {
        m_selfHidden = false;
        setRowShown(this, true);
    }
    m_arranging = false;
}

} // namespace settings
