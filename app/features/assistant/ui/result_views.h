#pragma once
// The views of a tool's result: the result view that turns a result into entity cards, figures,
// versions or nothing; the list card that stacks rows with dividers, the muted more line, the
// figures list, the version history, the memory card and the weather card. All are read-only
// displays of the result JSON; none calls the server.

#include "app/components/cards/ui/entity_card_view.h"
#include "app/features/assistant/state/result_cards.h"
#include "app/features/assistant/state/result_registry.h"
#include "app/features/assistant/ui/card_painting.h"
#include "toolkit/time/timestamp.h"

#include <QWidget>

#include <optional>

namespace theme {
class TextLabel;
}

namespace assistant {

// One muted line under a shortened list ("and 2 more tasks").
class ResultMoreLine final : public QWidget {
public:
    explicit ResultMoreLine(QString text, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// Rows stacked in a card, a 1 px divider with 8 px either side between two, the more line last.
class ResultListCard final : public QWidget {
public:
    ResultListCard(const QList<QWidget *> &rows, std::optional<QString> moreText, QWidget *parent = nullptr);
    [[nodiscard]] int rowCount() const { return m_rows; }
    [[nodiscard]] ResultMoreLine *moreLine() const { return m_more; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rows = 0;
    ResultMoreLine *m_more = nullptr;
};

// The first five records as blocks of title, description and field rows.
class FiguresResultList final : public QWidget {
public:
    explicit FiguresResultList(const QList<FiguresRecord> &records, QWidget *parent = nullptr);
    [[nodiscard]] ResultListCard *card() const { return m_card; }

private:
    ResultListCard *m_card = nullptr;
};

// One record; a value of at most 28 characters shares the label's line.
class FiguresBlock final : public MeasuredView<QWidget> {
public:
    explicit FiguresBlock(FiguresRecord record, QWidget *parent = nullptr);
    [[nodiscard]] const FiguresRecord &record() const { return m_record; }
    // Whether the field's value goes on a line of its own under its label.
    [[nodiscard]] static bool stacksValue(const FigureField &field);

protected:
    qreal measure(qreal width, QPainter *painter) const override;

private:
    FiguresRecord m_record;
};

// The first five versions, badge, title and who changed it when, with "and 7 older" under them.
class VersionHistoryList final : public QWidget {
public:
    VersionHistoryList(const QList<models::EntityVersion> &versions, qint64 totalCount, QWidget *parent = nullptr);
    [[nodiscard]] ResultListCard *card() const { return m_card; }

private:
    ResultListCard *m_card = nullptr;
};

class VersionRow final : public QWidget {
public:
    explicit VersionRow(models::EntityVersion version, QWidget *parent = nullptr);
    // "Untitled" for an empty title.
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString sourceLine() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    models::EntityVersion m_version;
};

// A memory the assistant keeps, on the entity card frame; it expands to what it used to say.
class KnowledgeChangeCard final : public cards::EntityCardView {
public:
    explicit KnowledgeChangeCard(const Json &payload, QWidget *parent = nullptr);
};

// The weather now and the days ahead.
class WeatherResultCard final : public QWidget {
public:
    explicit WeatherResultCard(const Json &payload, QWidget *parent = nullptr);
    [[nodiscard]] const WeatherReading &reading() const { return m_reading; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeatherReading m_reading;
};

// A result as cards: nothing (no size at all) for a result without an entry or with nothing to
// show. Entity cards open their items through `onOpen`.
class ChatResultView final : public QWidget {
public:
    ChatResultView(const Json *result, cards::CardOpenHandler onOpen, QWidget *parent = nullptr);
    [[nodiscard]] bool isEmpty() const { return m_empty; }
    // The views in order: entity cards (then the more line), or the one card of the result.
    [[nodiscard]] QList<QWidget *> parts() const { return m_parts; }

private:
    void add(QWidget *part);
    bool m_empty = true;
    QList<QWidget *> m_parts;
};

} // namespace assistant
