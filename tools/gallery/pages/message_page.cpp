// Message text: a user bubble, an assistant reply in markdown with its copy action, one still
// streaming, and release notes in their scrolling box.

#include "tools/gallery/pages/pages.h"

#include "app/components/message_text/ui/chat_message_view.h"
#include "app/components/message_text/ui/release_notes_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace gallery {
namespace {

// Each sample gets the same id, so nothing on this page can tell messages apart by it. Fields not
// set here keep their defaults.
models::ChatMessage message(models::ChatRole role, const QString &content)
{
    models::ChatMessage m;
    m.id = QStringLiteral("sample");
    m.role = role;
    m.content = content;
    return m;
}

// One reply covers a heading, emphasis, a link, a nested list, a code block, a quote, a table, a
// rule, an image and inline code. The lines start at the left edge because indentation in a raw
// string becomes part of the markdown. A closing parenthesis directly followed by a double quote
// would end the literal.
const char *kReply = R"(## This week

You have **three** tasks due and one *overdue*: see [Taxes](https://example.com/taxes).

1. Send the invoice
2. Book the venue
   - ask about parking

```python
def total(items):
    return sum(i.price for i in items)
```

> Plans are nothing; planning is everything.

| Task | Due |
|---|---|
| Invoice | Today |
| Venue | Friday |

---

A chart: ![Weekly progress](https://img.example/progress.png) and `inline code`.)";

// The text has to stay taller than the 180 px given to the notes view below, or there would be
// nothing to scroll.
const char *kNotes = R"(## Version 2.4

- **Quick find** shows completed tasks struck through
- Release notes scroll inside their box
- Fixed a crash when a code block was *empty*

### Smaller things

- Faster start with many notes
- Links in replies are never opened by themselves
- The tray icon follows the theme
- Dates without a time count by their calendar day
)";

} // namespace

Page messagePage()
{
    return {QStringLiteral("message"), QStringLiteral("Message text"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto *chat = new QWidget;
                chat->setMaximumWidth(640);
                auto *chatLayout = new QVBoxLayout(chat);
                chatLayout->setContentsMargins(0, 0, 0, 0);
                chatLayout->setSpacing(16);
                // The link handlers copy this function, so they do not refer to the context after
                // the builder returns.
                auto log = context.log;
                auto *user = new message_text::ChatMessageView(
                    {message(models::ChatRole::user, QStringLiteral("What is on my plate this week? Keep it short please.")),
                     false, true});
                auto *reply = new message_text::ChatMessageView(
                    {message(models::ChatRole::assistant, QString::fromUtf8(kReply)), false, true});
                // The handler writes the address to the log and does nothing else with it.
                reply->setOnLinkTapped([log](const QUrl &url) { log(QStringLiteral("link tapped (not opened): ") + url.toString()); });
                // The first flag is true just for this sample, whose text stops in mid-sentence as
                // a reply does while it is still arriving.
                auto *streaming = new message_text::ChatMessageView(
                    {message(models::ChatRole::assistant, QStringLiteral("Looking through your **projects** for")), true, true});
                chatLayout->addWidget(user);
                chatLayout->addWidget(reply);
                chatLayout->addWidget(streaming);
                layout->addWidget(section(QStringLiteral("Chat messages (hover the reply for Copy)"), chat));

                // The 180 is repeated in the section title; change them together.
                auto *notes = new message_text::ReleaseNotesView({QString::fromUtf8(kNotes), 180});
                notes->setMaximumWidth(420);
                notes->setOnLinkTapped([log](const QUrl &url) { log(QStringLiteral("link tapped (not opened): ") + url.toString()); });
                layout->addWidget(section(QStringLiteral("Release notes, at most 180 px"), notes));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
