/*
 * Parses a HID report descriptor just far enough to list its top-level collections, each with its
 * usage page, usage and the report ids used inside it. NextItem decodes one short or long item,
 * and Parser keeps the global state with its push stack, the first Usage until the next main item,
 * and the collection depth. Parsing fails, giving nothing, on a truncated item, unbalanced
 * collections, nesting beyond 32, or a push-stack overflow or underflow.
 */
#include "device/report_descriptor.h"

#include <algorithm>

namespace tavrik {

namespace {

// Item types and the tags this parser needs (HID 1.11, section 6.2.2).
enum class ItemType : uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

namespace main_tag {
inline constexpr uint8_t kInput = 0x8;
inline constexpr uint8_t kOutput = 0x9;
inline constexpr uint8_t kCollection = 0xA;
inline constexpr uint8_t kFeature = 0xB;
inline constexpr uint8_t kEndCollection = 0xC;
} // namespace main_tag

namespace global_tag {
inline constexpr uint8_t kUsagePage = 0x0;
inline constexpr uint8_t kReportId = 0x8;
inline constexpr uint8_t kPush = 0xA;
inline constexpr uint8_t kPop = 0xB;
} // namespace global_tag

inline constexpr uint8_t kLocalUsage = 0x0;
inline constexpr uint8_t kLongItemPrefix = 0xFE;
// Bounds the nesting and the push stack, so a malformed descriptor fails instead of growing
// without limit.
inline constexpr size_t kMaxDepth = 32;
inline constexpr size_t kMaxGlobalStack = 32;

struct Item {
    ItemType type = ItemType::Main;
    uint8_t tag = 0;
    uint8_t size = 0;
    uint32_t data = 0;
};

struct GlobalState {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
};

// Reads the item at `at` and moves `at` past it; false when it runs past the end.
bool NextItem(std::span<const uint8_t> bytes, size_t& at, Item& item) {
    // The caller's loop guarantees that at is below the size.
    const uint8_t prefix = bytes[at];
    if (prefix == kLongItemPrefix) { // long items carry nothing this parser needs
        // A long item is the prefix, a data-size byte, a tag byte and then the data; a size byte
        // of 5 skips 8 bytes.
        if (bytes.size() - at < 3)
            return false;
        const size_t length = 3u + bytes[at + 1];
        if (bytes.size() - at < length)
            return false;
        at += length;
        item = {ItemType::Reserved, 0, 0, 0};
        return true;
    }
    // The low two bits give the size code, where 3 means 4 bytes. Prefix 0x85 decodes as size 1,
    // type 1 (Global), tag 8 (Report ID).
    static constexpr uint8_t kSizes[] = {0, 1, 2, 4};
    item.size = kSizes[prefix & 0x3];
    item.type = static_cast<ItemType>((prefix >> 2) & 0x3);
    item.tag = static_cast<uint8_t>(prefix >> 4);
    if (bytes.size() - at - 1 < item.size)
        return false;
    item.data = 0;
    // Little-endian: data bytes 0x34 0x12 give 0x1234.
    for (uint8_t i = 0; i < item.size; ++i)
        item.data |= static_cast<uint32_t>(bytes[at + 1 + i]) << (8 * i);
    at += 1u + item.size;
    return true;
}

class Parser {
public:
    bool Take(const Item& item) {
        switch (item.type) {
        case ItemType::Main:
            return TakeMain(item);
        case ItemType::Global:
            return TakeGlobal(item);
        case ItemType::Local:
            // Only the first Usage before a main item is kept, so a collection is named by its
            // first usage.
            if (item.tag == kLocalUsage && !m_usage)
                m_usage = item;
            return true;
        case ItemType::Reserved:
            return true;
        }
        return true;
    }

    bool Balanced() const { return m_depth == 0; }
    // Rvalue-qualified, so the collections are moved out and the parser is spent.
    std::vector<TopLevelCollection> Collections() && { return std::move(m_collections); }

private:
    bool TakeMain(const Item& item) {
        switch (item.tag) {
        case main_tag::kCollection:
            if (m_depth == kMaxDepth)
                return false;
            // Only an outermost collection opens a new entry; nested ones just deepen.
            if (m_depth++ == 0)
                m_collections.push_back({UsagePage(), Usage(), {}});
            break;
        case main_tag::kEndCollection:
            if (m_depth == 0)
                return false;
            --m_depth;
            break;
        case main_tag::kInput:
        case main_tag::kOutput:
        case main_tag::kFeature:
            NoteReport();
            break;
        default:
            break;
        }
        // Cleared after every main item, including tags not handled above.
        m_usage.reset(); // local items last until the next main item
        return true;
    }

    bool TakeGlobal(const Item& item) {
        switch (item.tag) {
        case global_tag::kUsagePage:
            m_global.usagePage = static_cast<uint16_t>(item.data);
            return true;
        case global_tag::kReportId:
            m_global.reportId = static_cast<uint8_t>(item.data);
            return true;
        case global_tag::kPush:
            if (m_stack.size() == kMaxGlobalStack)
                return false;
            m_stack.push_back(m_global);
            return true;
        case global_tag::kPop:
            if (m_stack.empty())
                return false;
            m_global = m_stack.back();
            m_stack.pop_back();
            return true;
        default:
            return true;
        }
    }

    // A four-byte usage names its own page in the upper half.
    uint16_t UsagePage() const {
        // A 4-byte usage 0x000C0001 gives page 0x000C and usage 0x0001.
        return m_usage && m_usage->size == 4 ? static_cast<uint16_t>(m_usage->data >> 16)
                                             : m_global.usagePage;
    }
    uint16_t Usage() const { return m_usage ? static_cast<uint16_t>(m_usage->data & 0xFFFF) : 0; }

    void NoteReport() {
        // Report id 0 means no ids are declared, and items outside any collection are ignored.
        // Each id is listed once per collection.
        if (m_depth == 0 || m_collections.empty() || m_global.reportId == 0)
            return;
        auto& ids = m_collections.back().reportIds;
        if (std::ranges::find(ids, m_global.reportId) == ids.end())
            ids.push_back(m_global.reportId);
    }

    GlobalState m_global;
    std::vector<GlobalState> m_stack;
    std::optional<Item> m_usage;
    size_t m_depth = 0;
    std::vector<TopLevelCollection> m_collections;
};

} // namespace

std::optional<std::vector<TopLevelCollection>>
ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    Parser parser;
    for (size_t at = 0; at < descriptor.size();) {
        Item item;
        if (!NextItem(descriptor, at, item) || !parser.Take(item))
            return std::nullopt;
    }
    // A collection left open at the end makes the whole descriptor fail.
    if (!parser.Balanced())
        return std::nullopt;
    return std::move(parser).Collections();
}

} // namespace tavrik
