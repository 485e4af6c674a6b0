#pragma once

#include <cstdint>

namespace lumora {

// Raises an owner's internal-update counter while it lives. The owner
// ignores the change notifications of its own controls while the counter is
// above 0, so that its own writes are not taken for the user's input.
class CInternalUpdateAnchor {
public:
    explicit CInternalUpdateAnchor(int32_t& counter) : m_counter(counter) { ++m_counter; }
    virtual ~CInternalUpdateAnchor() { --m_counter; }
    CInternalUpdateAnchor(const CInternalUpdateAnchor&) = delete;
    CInternalUpdateAnchor& operator=(const CInternalUpdateAnchor&) = delete;

private:
    int32_t& m_counter;
};

}  // namespace lumora
