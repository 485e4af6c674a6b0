#pragma once

#include <atomic>

namespace lumora {

// How far a long task has come, and the request to stop it. The task runs
// on one thread and reports; any other thread may read how far it is and
// ask it to stop. The task is made of steps that each take a share of the
// whole, in order.
class TaskProgress {
public:
    // Task side: the next step, taking share (0..1) of the whole.
    void BeginStep(double share);
    // Task side: the part of the current step done (0..1). False once a stop
    // was asked for: the task then ends as soon as it can.
    bool Report(double stepDone);

    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop; }
    // The part of the whole task done, 0..1.
    double Done() const { return m_done; }

private:
    double m_stepStart = 0.0;
    double m_stepShare = 0.0;
    std::atomic<double> m_done{0.0};
    std::atomic<bool> m_stop{false};
};

}  // namespace lumora
