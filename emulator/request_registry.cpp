/*
 * Keeps the requests in an id-ordered map under one mutex. Notify selects the matching requests
 * under the lock, copies them, and marks the current thread as delivering. It then runs the
 * callbacks with the lock released, and afterwards clears the mark and wakes any waiters. Remove
 * erases a request and then waits until no other thread is delivering. The calling thread itself
 * may be the one delivering, which lets a callback remove its own request without deadlock.
 */
#include "emulator/request_registry.h"

#include <vector>

namespace tavrik::emu {

bool DescriptorMatches(const UnitDescriptor& request, const UnitDescriptor& unit) {
    const uint32_t mask = request.matchMask;
    // A mask of 0 matches every unit.
    return (!(mask & 1u) || request.vendorId == unit.vendorId) &&
           (!(mask & 2u) || request.productId == unit.productId) &&
           (!(mask & 4u) || request.usagePage == unit.usagePage) &&
           (!(mask & 8u) || request.usage == unit.usage);
}

uint32_t RequestRegistry::NextFreeIdLocked() {
    // Skips 0 and any id still in use. With ids 1 and 2 taken and the counter at 1, it returns 3
    // and leaves the counter at 4.
    while (m_nextId == 0 || m_requests.contains(m_nextId))
        ++m_nextId;
    return m_nextId++;
}

uint32_t RequestRegistry::Add(const Request& request) {
    std::lock_guard lock(m_mutex);
    const uint32_t id = NextFreeIdLocked();
    m_requests[id] = request;
    return id;
}

uint32_t RequestRegistry::ReserveId() {
    std::lock_guard lock(m_mutex);
    // The counter moves past the returned id without storing a request, so Add does not hand that
    // id out again unless the counter wraps.
    return NextFreeIdLocked();
}

void RequestRegistry::AddWithId(uint32_t id, const Request& request) {
    std::lock_guard lock(m_mutex);
    // Replaces any request already stored under that id.
    m_requests[id] = request;
}

bool RequestRegistry::Remove(uint32_t id) {
    std::unique_lock lock(m_mutex);
    const bool removed = m_requests.erase(id) > 0;
    // The erased request may already be among the copies of a delivery in progress, so waiting
    // makes sure its callback has finished running.
    m_deliveryDone.wait(lock, [this] {
        return m_deliveringThread == std::thread::id{} ||
               m_deliveringThread == std::this_thread::get_id();
    });
    return removed;
}

void RequestRegistry::NotifyUnit(const UnitDescriptor& unit, NotificationKind kind,
                                 uint32_t lengthOrCount, std::span<const uint8_t> report) {
    Notify([&unit](uint32_t, const Request& r) { return DescriptorMatches(r.unit, unit); }, kind,
           lengthOrCount, report);
}

void RequestRegistry::NotifyRequest(uint32_t id, NotificationKind kind, uint32_t lengthOrCount,
                                    std::span<const uint8_t> report) {
    Notify([id](uint32_t candidate, const Request&) { return candidate == id; }, kind,
           lengthOrCount, report);
}

template <typename Match>
void RequestRegistry::Notify(Match match, NotificationKind kind, uint32_t lengthOrCount,
                             std::span<const uint8_t> report) {
    // Copies, so a Remove during delivery cannot invalidate what is being iterated.
    std::vector<Request> targets;
    {
        std::unique_lock lock(m_mutex);
        for (const auto& [id, request] : m_requests) {
            if (match(id, request))
                targets.push_back(request);
        }
        m_deliveringThread = std::this_thread::get_id();
    }
    for (const Request& target : targets) {
        UnitNotification notification;
        notification.kind = static_cast<uint32_t>(kind);
        notification.event.tag = target.tag;
        notification.event.lengthOrCount = lengthOrCount;
        // An empty report is passed as a null pointer.
        notification.event.report = report.empty() ? nullptr : report.data();
        (*target.callback)(notification);
    }
    {
        std::lock_guard lock(m_mutex);
        m_deliveringThread = {};
    }
    // Wakes every Remove waiting for this delivery.
    m_deliveryDone.notify_all();
}

} // namespace tavrik::emu
