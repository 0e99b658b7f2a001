/*
 * Holds every fake node's state in one FakeHidSystem, guarded by a single mutex and one condition
 * variable that all waits share. FakeHidPlatform enumerates and opens from that state, handing out
 * FakeNode objects that share a node's record through a shared_ptr. Writes, reads, detaches and
 * hot-plug events all go through the same lock and notify that one condition variable. Hotplug and
 * FakeWatch::Wait hand events off through m_pendingEvents and m_watcherWaiting, so the test blocks
 * until the watching thread has consumed an event and come back to wait.
 */
#pragma once
// A HidPlatform with no hardware behind it: the test attaches and detaches hidraw nodes, sets
// their report descriptors and permissions, feeds input reports, answers writes, and raises
// hot-plug events. Nothing here touches /dev or /sys.

#include "device/hid_platform.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace tavrik::test {

class FakeHidSystem {
public:
    using Responder = std::function<std::vector<std::vector<uint8_t>>(std::span<const uint8_t>)>;

    // Each unit's path is overwritten with `path`. Attaching a path again appends its rows a
    // second time and gives it a fresh Node, so its opens count starts from zero. A FakeNode still
    // open keeps the old Node.
    void Attach(const std::string& path, std::vector<HidCollectionInfo> units,
                std::optional<std::vector<uint8_t>> descriptor = std::nullopt) {
        std::lock_guard lock(m_mutex);
        for (auto& unit : units) {
            unit.path = path;
            m_rows.push_back(unit);
        }
        m_descriptors[path] = std::move(descriptor);
        m_nodes[path] = std::make_shared<Node>();
    }
    void Detach(const std::string& path) {
        std::lock_guard lock(m_mutex);
        // The Node stays in the map, only marked detached, so Open then fails with Other and an
        // open FakeNode's Write and Read return -1.
        std::erase_if(m_rows, [&](const auto& row) { return row.path == path; });
        // operator[] inserts a null entry for a path never attached, and that null entry is
        // skipped.
        if (auto node = m_nodes[path])
            node->attached = false;
        m_changed.notify_all();
    }
    void SetAccess(const std::string& path, bool allowed) {
        std::lock_guard lock(m_mutex);
        if (allowed)
            m_denied.erase(path);
        else
            m_denied.insert(path);
    }
    void SetNodeAccess(const std::string& path, HidNodeAccess access) {
        std::lock_guard lock(m_mutex);
        m_access[path] = std::move(access);
    }
    void SetSystemFacts(HidSystemFacts facts) {
        std::lock_guard lock(m_mutex);
        m_system = std::move(facts);
    }
    // Raises one hot-plug event and returns once the bridge has handled it.
    void Hotplug() {
        std::unique_lock lock(m_mutex);
        ++m_pendingEvents;
        m_changed.notify_all();
        // Returns only after Wait has taken the event and re-entered its wait. A watcher must be
        // running, or this call never returns.
        m_changed.wait(lock, [&] { return m_pendingEvents == 0 && m_watcherWaiting; });
    }
    void Input(const std::string& path, std::vector<uint8_t> report) {
        std::lock_guard lock(m_mutex);
        // at() throws std::out_of_range for a path never attached.
        m_nodes.at(path)->input.push_back(std::move(report));
        m_changed.notify_all();
    }
    // Every report written to `path` is passed to the responder; what it returns is read back.
    void Respond(const std::string& path, Responder responder) {
        std::lock_guard lock(m_mutex);
        // The responder runs in FakeNode::Write while m_mutex is held, so it must not call back
        // into this object, because std::mutex is not recursive.
        m_nodes.at(path)->responder = std::move(responder);
    }
    std::vector<std::vector<uint8_t>> Written(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        return m_nodes.at(path)->written;
    }
    int OpenCount(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        return m_nodes.at(path)->opens;
    }

private:
    friend class FakeHidPlatform;
    friend class FakeNode;
    friend class FakeWatch;

    struct Node {
        bool attached = true;
        int opens = 0;
        std::deque<std::vector<uint8_t>> input;
        std::vector<std::vector<uint8_t>> written;
        Responder responder;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<HidCollectionInfo> m_rows;
    std::map<std::string, std::optional<std::vector<uint8_t>>> m_descriptors;
    std::map<std::string, std::shared_ptr<Node>> m_nodes;
    std::set<std::string> m_denied;
    std::map<std::string, HidNodeAccess> m_access;
    HidSystemFacts m_system;
    // Counts raised events that Wait has not yet taken.
    int m_pendingEvents = 0;
    bool m_watcherWaiting = false;
    // Once set it is never cleared, so every later Wait returns false at once.
    bool m_woken = false;
};

class FakeNode final : public HidNode {
public:
    FakeNode(FakeHidSystem& system, std::shared_ptr<FakeHidSystem::Node> node)
        : m_system(system)
        , m_node(std::move(node)) {}

    int Write(std::span<const uint8_t> report) override {
        std::lock_guard lock(m_system.m_mutex);
        if (!m_node->attached)
            return -1;
        // Logged before the responder runs, so Written includes frames whose answers are still
        // queued.
        m_node->written.emplace_back(report.begin(), report.end());
        if (m_node->responder)
            for (auto& answer : m_node->responder(report))
                m_node->input.push_back(std::move(answer));
        m_system.m_changed.notify_all();
        return static_cast<int>(report.size());
    }
    int Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout) override {
        std::unique_lock lock(m_system.m_mutex);
        m_system.m_changed.wait_for(lock, timeout,
                                    [&] { return !m_node->attached || !m_node->input.empty(); });
        // Detachment is checked before the queue, so queued input is lost once the node is
        // detached.
        if (!m_node->attached)
            return -1;
        if (m_node->input.empty())
            return 0;
        const std::vector<uint8_t> report = std::move(m_node->input.front());
        m_node->input.pop_front();
        // A longer report is cut to the buffer and its remainder dropped; for example, a 300-byte
        // report read into 64 bytes returns 64.
        const size_t length = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), length, buffer.begin());
        return static_cast<int>(length);
    }

private:
    FakeHidSystem& m_system;
    std::shared_ptr<FakeHidSystem::Node> m_node;
};

class FakeWatch final : public HotplugWatch {
public:
    explicit FakeWatch(FakeHidSystem& system)
        : m_system(system) {}

    bool Wait() override {
        std::unique_lock lock(m_system.m_mutex);
        // Setting the flag and notifying is what lets a blocked Hotplug see the watcher back in
        // its wait.
        m_system.m_watcherWaiting = true;
        m_system.m_changed.notify_all();
        m_system.m_changed.wait(lock,
                                [&] { return m_system.m_pendingEvents > 0 || m_system.m_woken; });
        m_system.m_watcherWaiting = false;
        // A wake wins over pending events, which are then left untaken.
        if (m_system.m_woken)
            return false;
        --m_system.m_pendingEvents;
        return true;
    }
    void Wake() override {
        std::lock_guard lock(m_system.m_mutex);
        m_system.m_woken = true;
        m_system.m_changed.notify_all();
    }

private:
    FakeHidSystem& m_system;
};

class FakeHidPlatform final : public HidPlatform {
public:
    explicit FakeHidPlatform(FakeHidSystem& system, bool watchWorks = true)
        : m_system(system)
        , m_watchWorks(watchWorks) {}

    std::vector<HidCollectionInfo> Enumerate(uint16_t vendorId, uint16_t productId) override {
        std::lock_guard lock(m_system.m_mutex);
        // Only this one vendor and product pair sees the attached rows; any other pair gets an
        // empty list.
        return vendorId == 0x04B4 && productId == 0x2009 ? m_system.m_rows
                                                         : std::vector<HidCollectionInfo>{};
    }
    OpenedNode Open(const std::string& path) override {
        std::lock_guard lock(m_system.m_mutex);
        // Denial is checked before the node lookup, so a denied path reports AccessDenied even
        // when detached.
        if (m_system.m_denied.contains(path))
            return {nullptr, OpenFailure::AccessDenied};
        auto node = m_system.m_nodes.at(path);
        if (!node->attached)
            return {nullptr, OpenFailure::Other};
        ++node->opens;
        return {std::make_unique<FakeNode>(m_system, node), OpenFailure::None};
    }
    std::optional<std::vector<uint8_t>> ReportDescriptor(const std::string& path) override {
        std::lock_guard lock(m_system.m_mutex);
        // Returns nullopt for a path attached without a descriptor, and throws for a path never
        // attached.
        return m_system.m_descriptors.at(path);
    }
    std::unique_ptr<HotplugWatch> WatchHotplug() override {
        // With watchWorks false the platform offers no hot-plug watch and returns nullptr.
        return m_watchWorks ? std::make_unique<FakeWatch>(m_system) : nullptr;
    }
    HidNodeAccess NodeAccess(const std::string& path) override {
        std::lock_guard lock(m_system.m_mutex);
        const auto found = m_system.m_access.find(path);
        // A path never given access facts yields a default HidNodeAccess.
        return found == m_system.m_access.end() ? HidNodeAccess{} : found->second;
    }
    HidSystemFacts SystemFacts() override {
        std::lock_guard lock(m_system.m_mutex);
        return m_system.m_system;
    }
    // The fake nodes are no files: this keyboard is the test's alone.
    std::optional<TurnPlace> TurnPlaceOf(const std::string&) override { return std::nullopt; }

private:
    FakeHidSystem& m_system;
    bool m_watchWorks;
};

} // namespace tavrik::test
