#pragma once
// A detail page's content: the main column at most `width` wide and, beside it, a secondary
// panel when the room allows both; below the column when it does not. Without a panel the
// column is centred.

#include <QWidget>

class QBoxLayout;

namespace structure {

struct DetailPageLayoutInputs {
    QWidget *main = nullptr;      // taken over
    QWidget *secondary = nullptr; // taken over; may be null
    int width = 720;
    int spacing = 24;
    // Narrowest the panel may be to stand beside the column.
    int secondaryMinWidth = 280;
};

class DetailPageLayout final : public QWidget {
public:
    explicit DetailPageLayout(DetailPageLayoutInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] bool isSideBySide() const { return m_sideBySide; }
    [[nodiscard]] QWidget *mainColumn() const { return m_inputs.main; }
    [[nodiscard]] QWidget *secondary() const { return m_inputs.secondary; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    DetailPageLayoutInputs m_inputs;
    QBoxLayout *m_layout = nullptr;
    bool m_sideBySide = false;
    bool m_placed = false;
};

} // namespace structure
