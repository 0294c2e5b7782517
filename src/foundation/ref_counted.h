#pragma once

#include <atomic>
#include <cstdint>

// The counted base of objects that several owners share through boost::intrusive_ptr: messages, byte buffers,
// files, network clients, download sinks and scene units. The count is never copied: a copy starts unowned.

class iPtr {
public:
    iPtr() = default;
    iPtr(const iPtr&) {}
    iPtr& operator=(const iPtr&) { return *this; }
    virtual ~iPtr() = default;

    std::int32_t useCount() const { return _count.load(std::memory_order_relaxed); }

private:
    friend void intrusive_ptr_add_ref(iPtr* p);
    friend void intrusive_ptr_release(iPtr* p);

    // Atomic because a received message is made on the network thread and let go on the main thread.
    std::atomic<std::int32_t> _count{0};
};

inline void intrusive_ptr_add_ref(iPtr* p) {
    p->_count.fetch_add(1, std::memory_order_relaxed);
}

inline void intrusive_ptr_release(iPtr* p) {
    if (p->_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p;
}
