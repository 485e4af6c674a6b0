/*
 * Maps each step's progress onto the whole task's 0..1 range, with the steps laid end to end.
 */
#include "TaskProgress.h"

#include <algorithm>

namespace lumora {

void TaskProgress::BeginStep(double share)
{
    // After steps of 0.3 and 0.5, the third step starts at 0.8.
    m_stepStart = std::min(1.0, m_stepStart + m_stepShare);
    m_stepShare = share;
    m_done = m_stepStart;
}

bool TaskProgress::Report(double stepDone)
{
    m_done = std::min(1.0, m_stepStart + m_stepShare * std::clamp(stepDone, 0.0, 1.0));
    return !m_stop;
}

}  // namespace lumora
