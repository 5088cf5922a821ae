#pragma once

namespace vundel {

class Router;
struct Session;

/// A live or paused session opens the live console; any other is pushed as its own page.
void openSession(Router& router, const Session& session);

} // namespace vundel
