/*
 * Puts a fixed-width label beside a stretching dropdown box. Subclasses feed both through
 * setRow(), and the box's picks come back to them through picked() as an option index, to be
 * mapped to a value there.
 */
#include "app/components/menus/ui/labeled_dropdown_row.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>

namespace menus {

DropdownRowBase::DropdownRowBase(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = new theme::TextLabel(QString(), theme::TextStyle{14, 500, 0, 1.43, {}});
    m_label->setWordWrap(false);
    // The label keeps its width; the box takes what is left.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    structure::followAppColor(m_label, &theme::AppColors::textMuted);
    row->addWidget(m_label);
    m_box = new DropdownBox;
    // picked() is pure virtual in this class; the call sits in a lambda that runs on a pick, after
    // the subclass is constructed.
    m_box->setOnPick([this](int index) { picked(index); });
    row->addWidget(m_box, 1);
}

void DropdownRowBase::setRow(const QString &label, QList<DropdownOption> options, int current)
{
    m_label->setText(label);
    // The box reads as what it chooses.
    m_box->setBoxLabel(label);
    m_box->setOptions(std::move(options), current);
}

} // namespace menus
