/*
 * Bridges the platform HID layer to the HidBridge calls. Rescan, run at construction and again on
 * each hotplug wake, keeps one OpenNode per attached path carrying known units. Each OpenNode has
 * a reader thread that routes input reports to their unit and delivers them to every standing read
 * of it. m_mutex guards the nodes, reads, notified counts and in-flight deliveries. Callbacks
 * always run without it, and DeleteRequestFromUnitId waits for deliveries already under way.
 * Writes go to the first node, by path, that still serves the unit.
 */
#include "device/hidapi_bridge.h"

#include "device/known_units.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace tavrik {

namespace {

// Bounds how long a reader waits per read, so it notices a stop request within this time.
inline constexpr std::chrono::milliseconds kReadPoll{100};
inline constexpr size_t kMaxInputReport = 256;

// The unit must match the known entry for its usage page and usage exactly, not just share them.
bool IsKnownUnit(const UnitDescriptor& unit) {
    const KnownUnit* known = FindKnownUnit(unit.usagePage, unit.usage);
    return known != nullptr && known->unit == unit;
}

uint32_t TagValue(UnitTag tag) {
    return static_cast<uint32_t>(tag);
}

} // namespace

struct NodeUnit {
    KnownUnit known;
    std::vector<uint8_t> reportIds; // from the report descriptor
};

struct HidapiBridge::OpenNode {
    std::string path;
    std::unique_ptr<HidNode> node;
    std::vector<NodeUnit> units;
    bool numbered = false; // its reports begin with a report id
    // Set by the reader when a read fails; the node then serves nothing and the next Rescan closes
    // it.
    std::atomic<bool> failed{false};
    std::jthread reader; // last: stopped and joined first

    bool Carries(const UnitDescriptor& unit) const {
        return std::ranges::any_of(units, [&](const NodeUnit& u) { return u.known.unit == unit; });
    }
    bool Serves(const UnitDescriptor& unit) const { return !failed && Carries(unit); }

    // The unit an input report belongs to, and the bytes its standing reads receive.
    const NodeUnit* UnitOf(std::span<const uint8_t> report, std::span<const uint8_t>& data) const {
        // Without report ids the whole report is data, but only a node with a single unit can say
        // whose it is; with several, the report is dropped.
        if (!numbered) {
            data = report;
            return units.size() == 1 ? &units.front() : nullptr;
        }
        if (report.empty())
            return nullptr;
        // The first unit listing the id wins. With id 5 and reportIdInData false, report [5, a, b]
        // gives data [a, b].
        for (const NodeUnit& unit : units) {
            if (std::ranges::find(unit.reportIds, report.front()) != unit.reportIds.end()) {
                data = unit.known.reportIdInData ? report : report.subspan(1);
                return &unit;
            }
        }
        return nullptr;
    }
};

std::unique_ptr<HidapiBridge> HidapiBridge::Start(std::unique_ptr<HidPlatform> platform,
                                                  std::string* error) {
    // Without a hotplug watch no bridge is made; error is filled only when given.
    std::unique_ptr<HotplugWatch> watch = platform->WatchHotplug();
    if (!watch) {
        if (error)
            *error = "cannot watch for keyboards being plugged in (libudev monitor)";
        return nullptr;
    }
    return std::unique_ptr<HidapiBridge>(new HidapiBridge(std::move(platform), std::move(watch)));
}

HidapiBridge::HidapiBridge(std::unique_ptr<HidPlatform> platform,
                           std::unique_ptr<HotplugWatch> watch)
    : m_platform(std::move(platform))
    , m_watch(std::move(watch)) {
    // The first scan runs before the hotplug thread starts, so keyboards already attached are open
    // on return.
    Rescan();
    m_hotplugThread = std::jthread([this](std::stop_token stop) {
        // The loop ends when Wait fails or a stop is requested; the destructor calls Wake so a
        // blocked Wait returns.
        while (m_watch->Wait() && !stop.stop_requested())
            Rescan();
    });
}

// The hotplug thread is stopped first so no Rescan adds nodes during teardown.
HidapiBridge::~HidapiBridge() {
    m_hotplugThread.request_stop();
    m_watch->Wake();
    m_hotplugThread.join();
    std::vector<std::unique_ptr<OpenNode>> closing;
    {
        std::lock_guard lock(m_mutex);
        closing.swap(m_nodes);
    }
    closing.clear(); // joins the readers, which may still take the lock
}

void HidapiBridge::Rescan() {
    // Serializes rescans; m_mutex alone is released while nodes are opened.
    std::lock_guard scan(m_scanMutex);
    std::map<std::string, std::vector<HidCollectionInfo>> attached;
    // Only collections of known units are kept, grouped by path, since one path may carry several
    // units.
    for (HidCollectionInfo& info : m_platform->Enumerate(kKeyboardVendorId, kKeyboardProductId))
        if (FindKnownUnit(info.usagePage, info.usage))
            attached[info.path].push_back(std::move(info));

    std::vector<std::unique_ptr<OpenNode>> closing;
    std::set<std::string> open;
    {
        std::lock_guard lock(m_mutex);
        // Nodes still attached and not failed stay at the front; the rest are moved out to be
        // closed, and kept paths are not reopened.
        const auto gone = std::partition(m_nodes.begin(), m_nodes.end(), [&](const auto& node) {
            return !node->failed && attached.contains(node->path);
        });
        std::move(gone, m_nodes.end(), std::back_inserter(closing));
        m_nodes.erase(gone, m_nodes.end());
        for (const auto& node : m_nodes)
            open.insert(node->path);
    }
    closing.clear(); // joins their readers outside the lock

    std::vector<std::unique_ptr<OpenNode>> opened;
    std::set<std::string> denied;
    // Opening happens outside m_mutex. An access-denied path is remembered; any other failure just
    // leaves the path unopened.
    for (const auto& [path, units] : attached) {
        if (open.contains(path))
            continue;
        OpenFailure failure = OpenFailure::None;
        if (auto node = OpenKeyboardNode(path, units, failure))
            opened.push_back(std::move(node));
        else if (failure == OpenFailure::AccessDenied)
            denied.insert(path);
    }

    std::vector<std::pair<uint32_t, int32_t>> changes;
    {
        std::lock_guard lock(m_mutex);
        std::ranges::move(opened, std::back_inserter(m_nodes));
        // Sorting by path makes the node a unit is written to the same whichever order the nodes
        // were opened in.
        std::ranges::sort(m_nodes, {}, &OpenNode::path);
        // A keyboard that arrived or left without being opened leaves the count as it was;
        // the count is told again so that listeners can look whether one may not be opened.
        const bool accessChanged = m_inaccessible.empty() != denied.empty();
        m_inaccessible = std::move(denied);
        for (const auto& [id, read] : m_reads) {
            const int32_t count = CountLocked(read.unit);
            // exchange stores the new count and yields the old one: a read last told 1 that now
            // sees 0 gets (id, 0).
            if (std::exchange(m_notifiedCounts[id], count) != count || accessChanged)
                changes.emplace_back(id, count);
        }
    }
    // Deliver takes m_mutex itself, so changes are gathered under the lock and sent after it.
    for (const auto& [id, count] : changes)
        Deliver(id, NotificationKind::CountChanged, static_cast<uint32_t>(count), nullptr);
}

std::unique_ptr<HidapiBridge::OpenNode>
HidapiBridge::OpenKeyboardNode(const std::string& path, const std::vector<HidCollectionInfo>& units,
                               OpenFailure& failure) {
    // The failure is passed back even when a node was opened.
    OpenedNode opened = m_platform->Open(path);
    failure = opened.failure;
    if (!opened.node)
        return nullptr;
    auto node = std::make_unique<OpenNode>();
    node->path = path;
    node->node = std::move(opened.node);
    const auto descriptor = m_platform->ReportDescriptor(path);
    // A missing or unparsable descriptor leaves every unit without report ids, so the node counts
    // as unnumbered.
    const auto collections = descriptor ? ParseReportDescriptor(*descriptor)
                                        : std::optional<std::vector<TopLevelCollection>>{};
    for (const HidCollectionInfo& info : units) {
        // Each path's units all passed FindKnownUnit in Rescan, so the lookup finds them again.
        NodeUnit unit{*FindKnownUnit(info.usagePage, info.usage), {}};
        for (const TopLevelCollection& collection :
             collections.value_or(std::vector<TopLevelCollection>{}))
            if (collection.usagePage == info.usagePage && collection.usage == info.usage)
                unit.reportIds = collection.reportIds;
        // One unit with report ids is enough to treat all of the node's reports as starting with
        // an id.
        node->numbered = node->numbered || !unit.reportIds.empty();
        node->units.push_back(std::move(unit));
    }
    // The reader holds a reference to the heap OpenNode, which stays put while its unique_ptr
    // moves between vectors.
    OpenNode& running = *node;
    node->reader =
        std::jthread([this, &running](std::stop_token stop) { ReadNode(running, stop); });
    return node;
}

void HidapiBridge::ReadNode(OpenNode& node, std::stop_token stop) {
    std::array<uint8_t, kMaxInputReport> buffer{};
    while (!stop.stop_requested()) {
        // A negative length is a failure, zero a poll that timed out.
        const int length = node.node->Read(buffer, kReadPoll);
        if (length < 0) {
            node.failed = true; // the keyboard went away; the hotplug watch will tell
            return;
        }
        if (length > 0)
            Route(node, std::span(buffer).first(std::min<size_t>(length, buffer.size())));
    }
}

void HidapiBridge::Route(const OpenNode& node, std::span<const uint8_t> report) {
    std::span<const uint8_t> data;
    const NodeUnit* unit = node.UnitOf(report, data);
    if (unit == nullptr)
        return;
    // Read ids are copied under the lock and delivered after it.
    std::vector<uint32_t> reads;
    {
        std::lock_guard lock(m_mutex);
        reads = ReadsOfLocked(unit->known.unit);
    }
    for (const uint32_t id : reads)
        Deliver(id, NotificationKind::ReportReceived, static_cast<uint32_t>(data.size()),
                data.data());
}

void HidapiBridge::Deliver(uint32_t requestId, NotificationKind kind, uint32_t lengthOrCount,
                           const uint8_t* report) {
    StandingRead read;
    std::multimap<uint32_t, std::thread::id>::iterator delivery;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_reads.find(requestId);
        if (found == m_reads.end())
            return; // deleted since the report came in
        // The read is copied and this thread's delivery registered, so DeleteRequestFromUnitId can
        // wait for the callback to end.
        read = found->second;
        delivery = m_delivering.emplace(requestId, std::this_thread::get_id());
    }
    UnitNotification notification;
    notification.kind = static_cast<uint32_t>(kind);
    notification.event = {read.tag, lengthOrCount, report};
    (*read.callback)(notification);
    {
        std::lock_guard lock(m_mutex);
        m_delivering.erase(delivery);
    }
    // Wakes deletions waiting for this delivery to end.
    m_deliveryDone.notify_all();
}

// Counts nodes that carry the unit and have not failed.
int32_t HidapiBridge::CountLocked(const UnitDescriptor& unit) const {
    return static_cast<int32_t>(
        std::ranges::count_if(m_nodes, [&](const auto& node) { return node->Serves(unit); }));
}

const HidapiBridge::OpenNode* HidapiBridge::OpenNodeForLocked(const UnitDescriptor& unit) const {
    const auto found =
        std::ranges::find_if(m_nodes, [&](const auto& node) { return node->Serves(unit); });
    return found == m_nodes.end() ? nullptr : found->get();
}

HidNode* HidapiBridge::NodeForLocked(const UnitDescriptor& unit) const {
    const OpenNode* open = OpenNodeForLocked(unit);
    return open == nullptr ? nullptr : open->node.get();
}

std::vector<uint32_t> HidapiBridge::ReadsOfLocked(const UnitDescriptor& unit) const {
    std::vector<uint32_t> reads;
    for (const auto& [id, read] : m_reads)
        if (read.unit == unit)
            reads.push_back(id);
    return reads;
}

int32_t HidapiBridge::RequestGetDeviceCount(const UnitDescriptor& unit, uint32_t check) {
    // The check must equal ArgumentCheck over the same arguments, or the call is refused.
    if (check != ArgumentCheck(unit, nullptr, 0, {}))
        return kArgumentCheckRefused;
    std::lock_guard lock(m_mutex);
    return CountLocked(unit);
}

int32_t HidapiBridge::RequestAsyncRead(const UnitDescriptor& unit, const UnitCallback* callback,
                                       UnitTag tag, uint32_t check, uint32_t* requestId) {
    // A null callback or request id, or an unknown unit, is refused too.
    if (check != ArgumentCheck(unit, callback, TagValue(tag), {}) || callback == nullptr ||
        requestId == nullptr || !IsKnownUnit(unit))
        return kArgumentCheckRefused;
    std::lock_guard lock(m_mutex);
    const uint32_t id = m_nextRequestId++;
    m_reads[id] = {unit, callback, TagValue(tag)};
    // The count at registration is the baseline, so a later Rescan notifies only when it changes.
    m_notifiedCounts[id] = CountLocked(unit);
    *requestId = id;
    return 1;
}

int32_t HidapiBridge::DeleteRequestFromUnitId(uint32_t requestId) {
    // Id 0 names no read, and deleting it reports success.
    if (requestId == 0)
        return 1;
    std::unique_lock lock(m_mutex);
    m_notifiedCounts.erase(requestId);
    const bool deleted = m_reads.erase(requestId) > 0;
    // A delivery to this read that began before the deletion ends before the caller may let its
    // callback go; a callback deleting its own read does not wait for itself.
    m_deliveryDone.wait(lock, [&] {
        // Deliveries on other threads must end; one on this thread is its own callback and is not
        // waited for.
        const auto [first, last] = m_delivering.equal_range(requestId);
        return std::all_of(first, last, [](const auto& delivery) {
            return delivery.second == std::this_thread::get_id();
        });
    });
    return deleted ? 1 : 0;
}

int32_t HidapiBridge::RequestWriteOne(const UnitDescriptor& unit, std::span<const uint8_t> report,
                                      uint32_t check) {
    if (check != ArgumentCheck(unit, nullptr, 0, report))
        return kArgumentCheckRefused;
    // The lock keeps the node open while it is written to.
    std::lock_guard lock(m_mutex);
    HidNode* node = NodeForLocked(unit);
    // Gives 0 when no node serves the unit, otherwise what the node's Write returns.
    return node == nullptr ? 0 : node->Write(report);
}

int32_t HidapiBridge::RequestStatusWrite(const UnitDescriptor& unit, const UnitCallback* callback,
                                         UnitTag tag, std::span<const uint8_t> status,
                                         uint32_t check, uint32_t* requestId) {
    if (check != ArgumentCheck(unit, callback, TagValue(tag), status))
        return kArgumentCheckRefused;
    std::lock_guard lock(m_mutex);
    // A fresh id is handed out, but no standing read is registered; callback and tag only enter
    // the check.
    if (requestId)
        *requestId = m_nextRequestId++;
    HidNode* node = NodeForLocked(unit);
    return node == nullptr ? 0 : node->Write(status);
}

bool HidapiBridge::KeyboardPresentButNotAccessible() const {
    std::lock_guard lock(m_mutex);
    return !m_inaccessible.empty();
}

std::optional<TurnPlace> HidapiBridge::KeyboardTurnPlace() const {
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        // The turn place is taken from the first CTRL node's path, and the platform is asked after
        // the lock is released.
        const OpenNode* open = OpenNodeForLocked(kCtrlUnit);
        if (open == nullptr)
            return std::nullopt;
        path = open->path;
    }
    return m_platform->TurnPlaceOf(path);
}

} // namespace tavrik
