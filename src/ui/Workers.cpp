#include "ui/Workers.h"

#include "ui/Logging.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace vundel::Workers {

namespace {

std::atomic<bool> g_stopping{false};

struct Pools {
    QThreadPool pictures;
    QThreadPool text;

    Pools() {
        text.setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
        text.setExpiryTimeout(10000);
        // Called at the start of the application's destruction, while its windows, fonts
        // and plugins are all still there; QTest's mains never emit aboutToQuit.
        qAddPostRoutine(&drain);
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &drain,
                             Qt::DirectConnection);
    }
    ~Pools();
};

std::atomic<Pools*> g_pools{nullptr};

Pools::~Pools() {
    drain();
    g_pools.store(nullptr);
}

Pools& pools() {
    static Pools instance;
    g_pools.store(&instance);
    return instance;
}

} // namespace

QThreadPool* pictures() {
    return &pools().pictures;
}

QThreadPool* text() {
    return &pools().text;
}

bool stopping() {
    return g_stopping.load(std::memory_order_relaxed);
}

void drain() {
    g_stopping.store(true);
    Pools* existing = g_pools.load();
    if (!existing)
        return;
    // Queued tasks still run, each seeing the flag, so every future finishes.
    for (QThreadPool* pool : {&existing->pictures, &existing->text})
        if (!pool->waitForDone())
            qCWarning(lcUi) << "a worker did not end";
}

} // namespace vundel::Workers
