#pragma once

// The app's worker threads. Every task that runs off the window's thread runs
// on one of these pools, so that all of them can be stopped and waited for
// before the windows, services and libraries they touch go away.

class QThreadPool;

namespace vundel::Workers {

/// Decoding, scaling and encoding pictures.
QThreadPool* pictures();
/// Parsing and laying out long texts: fewer threads than cores, so the
/// window's thread is never crowded out.
QThreadPool* text();

/// True once the app ends: tasks check it (picture decoders on every read)
/// and stop early, with the result of a failure nobody waits for any more.
bool stopping();

/// Tells every task to stop, waits until none runs and ends the pools'
/// threads; tasks started later stop at once. Runs by itself when the
/// application is about to quit, when it is destroyed (before its windows,
/// also in tests that never run its event loop) and at static destruction.
void drain();

} // namespace vundel::Workers
