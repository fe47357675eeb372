#pragma once

namespace orvo::testing {

// Lets the tasks a test set going run to their end before the test's objects
// go: answers on their way, zero-delay timers, queued resumptions. A task
// left suspended when a test returns is never resumed, and its frames read as
// leaks. Returns once nothing has happened for a moment (at most two seconds).
void finishPendingTasks();

} // namespace orvo::testing
