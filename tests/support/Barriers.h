#pragma once

// Points after which a test may say "nothing more came": the stand-in has answered a call
// made after everything the app sent, or every picture asked for has come and shown.

#include "ScreenTestKit.h"
#include "ui/RemotePictures.h"
#include "ui/Workers.h"

#include <QCoreApplication>
#include <QFutureWatcherBase>
#include <QNetworkReply>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace vundel::testing {

/// Runs what is posted so far: objects deleted later, work a click or a sync queued.
inline void runPosted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// A call the stand-in answers (a refusal counts) after whatever the client sent before it,
/// then every request ended and what the answers set off run.
inline bool serviceBarrier(ScreenTestKit& kit) {
    runPosted();
    const bool answered =
        await(kit.h.api->fetchSessionSummary(QString::fromLatin1(standin::Fixture::endedSession)))
            .finished;
    const bool ended = QTest::qWaitFor([&] { return kit.requestsEnded(); }, 15000);
    runPosted();
    return answered && ended;
}

/// No picture on its way: none being fetched, none being decoded, none waiting to be shown.
inline bool picturesIdle(ScreenTestKit& kit) {
    RemotePictures* pictures = RemotePictures::shared(&kit.h.network);
    const auto replies =
        pictures->network()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return std::all_of(replies.begin(), replies.end(),
                       [](const QNetworkReply* r) { return r->isFinished(); }) &&
           pictures->findChildren<QFutureWatcherBase*>().isEmpty() &&
           Workers::pictures()->waitForDone(0) && kit.requestsEnded();
}

/// Waits until the pictures asked for have come, decoded and shown, and no picture is asked
/// for on the way.
inline bool waitForPictures(ScreenTestKit& kit, int ms = 30000) {
    for (int calm = 0; calm < 2;) {
        if (!QTest::qWaitFor([&] { return picturesIdle(kit); }, ms))
            return false;
        runPosted();
        calm = picturesIdle(kit) ? calm + 1 : 0;
    }
    return true;
}

} // namespace vundel::testing
