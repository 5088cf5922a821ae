// Opening the terms with 100 KB and 1 MB of ordinary paragraphs (headings, some strong text
// and links): the time until the whole document is shown, and the longest stall of the event
// loop meanwhile (a precise 1 ms timer notes every gap), in the registration terms sheet and
// in a resizable scrolling page as the settings page shows it, where a change of width lays
// the document out again. Goal: the longest stall at most 50 ms at 1 MB, the whole under a
// second.

#include "screens/account/TermsDocument.h"
#include "screens/account/TermsReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>

using namespace vundel;

namespace {

QString document(qsizetype size) {
    const QString sentence = QStringLiteral(
        "The performer receives every gift sent during a live session, less the service fee, "
        "and may ask for a withdrawal once the balance reaches the smallest amount allowed. ");
    QString text;
    int paragraph = 0;
    while (text.size() < size) {
        if (paragraph % 10 == 0)
            text += QStringLiteral("## Part %1\n\n").arg(paragraph / 10 + 1);
        QString p;
        while (p.size() < 450)
            p += sentence;
        p += QStringLiteral("See **section %1** and [the help pages](https://vundel.rw/help/%1).")
                 .arg(paragraph);
        text += p + QStringLiteral("\n\n");
        ++paragraph;
    }
    return text;
}

/// Notes the longest time between two turns of the event loop.
class StallWatch {
public:
    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        m_timer.callOnTimeout([this] { tick(); });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void tick() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    qint64 longest() const { return m_longest; }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

PerformerTerms terms(qsizetype size) {
    return PerformerTerms{QStringLiteral("2025.1"), QStringLiteral("2025-01-01"), QString(),
                          document(size)};
}

void untilReady(TermsDocument* doc, StallWatch& watch) {
    while (!doc->isReady())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The slice that finished it is painted on the next turn.
    QCoreApplication::processEvents();
    watch.tick();
}

void sheet(qsizetype size) {
    const PerformerTerms t = terms(size);
    QWidget window;
    window.resize(900, 800);
    window.show();
    QCoreApplication::processEvents();
    StallWatch watch;
    watch.start();
    auto* reader = new TermsReader(t, {}, &window);
    reader->open();
    untilReady(reader->document(), watch);
    std::printf("terms sheet, %4lld KB, %5lld blocks: whole shown after %5lld ms, longest "
                "stall %4lld ms\n",
                static_cast<long long>(size / 1024),
                static_cast<long long>(reader->document()->blockCount()),
                static_cast<long long>(watch.elapsed()), static_cast<long long>(watch.longest()));
    delete reader;
}

void page(qsizetype size) {
    const PerformerTerms t = terms(size);
    QScrollArea window;
    window.setWidgetResizable(true);
    window.resize(900, 800);
    window.show();
    QCoreApplication::processEvents();
    StallWatch watch;
    watch.start();
    auto* doc = new TermsDocument(t);
    doc->setTextSelectable(true);
    window.setWidget(doc);
    untilReady(doc, watch);
    std::printf("terms page,  %4lld KB: whole shown after %5lld ms, longest stall %4lld ms\n",
                static_cast<long long>(size / 1024), static_cast<long long>(watch.elapsed()),
                static_cast<long long>(watch.longest()));
    watch.start();
    window.resize(700, 800);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        watch.tick();
    }
    std::printf("terms page,  %4lld KB: narrower window laid out again, longest stall %4lld ms\n",
                static_cast<long long>(size / 1024), static_cast<long long>(watch.longest()));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Once before measuring: fonts and threads start.
    sheet(100 * 1024);
    std::printf("--\n");
    for (qsizetype size : {qsizetype(32 * 1024), qsizetype(100 * 1024), qsizetype(1024 * 1024)})
        sheet(size);
    for (qsizetype size : {qsizetype(100 * 1024), qsizetype(1024 * 1024)})
        page(size);
    return 0;
}
