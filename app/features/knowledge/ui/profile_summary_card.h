#pragma once
// The "AI Summary" card at the top of the knowledge list: collapsed at first; open, the summary
// (or its placeholder) and the core facts, or the failure line.

#include "app/models/knowledge.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace knowledge {

class ProfileSummaryCard final : public QWidget {
public:
    struct Inputs {
        QString summary;
        QList<models::CoreFact> coreFacts;
        bool failed = false;
        std::function<void()> regenerate;
    };
    explicit ProfileSummaryCard(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildBody();

    Inputs m_inputs;
    bool m_expanded = false;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_chevron = nullptr;
};

} // namespace knowledge
