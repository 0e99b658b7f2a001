/*
 * Builds and parses the length-prefixed messages of the socket protocol. Each Encode* function
 * lays out its body with a ByteWriter and hands it to Encode, which adds the length and the type
 * byte. Each Decode* function reads the same fields in the same order, and Finished accepts the
 * result only when every read succeeded and no bytes are left over. MessageReader::Next cuts whole
 * messages out of the buffered stream and leaves a partial one for later Append calls. A
 * UnitRequest's tag and data are present only for the types HasTag and HasData name, so the
 * encoder and the decoder must be given the same type.
 */
#include "emulator/wire_protocol.h"

#include "emulator/byte_codec.h"

namespace tavrik::emu::wire {

namespace {

// DecodeControl refuses a Control body that announces more arguments than this.
constexpr size_t kMaxControlArgs = 16;

// Shared by EncodeUnitRequest and DecodeUnitRequest, so both lay out the optional u32 tag for the
// same request types.
bool HasTag(Type type) {
    return type == Type::AsyncRead || type == Type::StatusWrite;
}
// The data has no length field of its own and runs to the end of the body, so it must always come
// last.
bool HasData(Type type) {
    return type == Type::WriteOne || type == Type::StatusWrite;
}

// A body too short for these fields is not caught here; Finished rejects it later through the
// reader's Ok().
UnitDescriptor ReadDescriptor(ByteReader& in) {
    UnitDescriptor unit;
    unit.matchMask = in.U32();
    unit.vendorId = in.U16();
    unit.productId = in.U16();
    unit.usagePage = in.U16();
    unit.usage = in.U16();
    unit.reserved = in.U32();
    return unit;
}

// Leftover bytes are as much an error as a short body, so each body type has exactly one accepted
// length, or one minimum length when a Rest() tail ends it.
template <typename T>
std::optional<T> Finished(const ByteReader& in, T value) {
    if (!in.Ok() || !in.AtEnd())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<uint8_t> Encode(Type type, std::span<const uint8_t> body) {
    ByteWriter out;
    // The length counts the type byte as well as the body: a Hello body of 8 bytes gives a length
    // of 9, and 13 bytes in all.
    out.U32(static_cast<uint32_t>(body.size() + 1));
    out.U8(static_cast<uint8_t>(type));
    out.Bytes(body);
    return out.Take();
}

std::vector<uint8_t> EncodeHello(const Hello& hello) {
    ByteWriter body;
    body.U32(hello.magic);
    body.U32(hello.version);
    return Encode(Type::Hello, body.Data());
}

std::vector<uint8_t> EncodeUnitRequest(Type type, const UnitRequest& request) {
    ByteWriter body;
    body.Bytes(request.unit.Bytes());
    if (HasTag(type))
        body.U32(request.tag);
    if (HasData(type))
        body.Bytes(request.data);
    return Encode(type, body.Data());
}

std::vector<uint8_t> EncodeWord(Type type, uint32_t value) {
    ByteWriter body;
    body.U32(value);
    return Encode(type, body.Data());
}

// Each argument is a u16 length followed by its bytes: {"ab"} becomes count 1, length 2, then the
// two bytes, for 6 bytes of body.
std::vector<uint8_t> EncodeControl(const std::vector<std::string>& args) {
    ByteWriter body;
    body.U16(static_cast<uint16_t>(args.size()));
    for (const std::string& arg : args) {
        body.U16(static_cast<uint16_t>(arg.size()));
        body.Bytes({reinterpret_cast<const uint8_t*>(arg.data()), arg.size()});
    }
    return Encode(Type::Control, body.Data());
}

std::vector<uint8_t> EncodeResult(const Result& result) {
    ByteWriter body;
    body.U32(static_cast<uint32_t>(result.result));
    body.U32(result.requestId);
    return Encode(Type::Result, body.Data());
}

std::vector<uint8_t> EncodeControlReply(const ControlReply& reply) {
    ByteWriter body;
    body.U8(reply.ok ? 1 : 0);
    // The text has no length field; the decoder takes everything after the flag byte.
    body.Bytes({reinterpret_cast<const uint8_t*>(reply.text.data()), reply.text.size()});
    return Encode(Type::ControlReply, body.Data());
}

std::vector<uint8_t> EncodeNotification(const Notification& notification) {
    ByteWriter body;
    body.U32(notification.requestId);
    body.U32(notification.kind);
    body.U32(notification.tag);
    body.U32(notification.lengthOrCount);
    // The report's size is not written separately; for received reports the decoder checks it
    // against lengthOrCount.
    body.Bytes(notification.report);
    return Encode(Type::Notification, body.Data());
}

std::optional<Hello> DecodeHello(std::span<const uint8_t> body) {
    ByteReader in(body);
    Hello hello;
    hello.magic = in.U32();
    hello.version = in.U32();
    return Finished(in, hello);
}

std::optional<UnitRequest> DecodeUnitRequest(Type type, std::span<const uint8_t> body) {
    ByteReader in(body);
    UnitRequest request;
    request.unit = ReadDescriptor(in);
    if (HasTag(type))
        request.tag = in.U32();
    if (HasData(type)) {
        const auto data = in.Rest();
        request.data.assign(data.begin(), data.end());
    }
    return Finished(in, std::move(request));
}

std::optional<uint32_t> DecodeWord(std::span<const uint8_t> body) {
    ByteReader in(body);
    const uint32_t value = in.U32();
    return Finished(in, value);
}

std::optional<std::vector<std::string>> DecodeControl(std::span<const uint8_t> body) {
    ByteReader in(body);
    const size_t count = in.U16();
    if (count > kMaxControlArgs)
        return std::nullopt;
    std::vector<std::string> args;
    // The loop stops as soon as a read fails, and Finished then rejects the partial list.
    for (size_t i = 0; i < count && in.Ok(); ++i) {
        const auto text = in.Bytes(in.U16());
        args.emplace_back(text.begin(), text.end());
    }
    return Finished(in, std::move(args));
}

std::optional<Result> DecodeResult(std::span<const uint8_t> body) {
    ByteReader in(body);
    Result result;
    // The signed result travels as its bit pattern, so -1 is sent as 0xFFFFFFFF and comes back as
    // -1.
    result.result = static_cast<int32_t>(in.U32());
    result.requestId = in.U32();
    return Finished(in, result);
}

std::optional<ControlReply> DecodeControlReply(std::span<const uint8_t> body) {
    ByteReader in(body);
    ControlReply reply;
    const uint8_t ok = in.U8();
    // Only 0 and 1 are accepted, so each reply has a single valid encoding.
    if (ok > 1)
        return std::nullopt;
    reply.ok = ok == 1;
    const auto text = in.Rest();
    reply.text.assign(text.begin(), text.end());
    return Finished(in, std::move(reply));
}

std::optional<Notification> DecodeNotification(std::span<const uint8_t> body) {
    ByteReader in(body);
    Notification notification;
    notification.requestId = in.U32();
    notification.kind = in.U32();
    notification.tag = in.U32();
    notification.lengthOrCount = in.U32();
    const auto report = in.Rest();
    notification.report.assign(report.begin(), report.end());
    // For a received report, the stated length must match the bytes that follow, so a consumer
    // reading lengthOrCount bytes stays inside report; other kinds carry a count in that field,
    // which is not checked.
    if (notification.kind == static_cast<uint32_t>(NotificationKind::ReportReceived) &&
        notification.lengthOrCount != notification.report.size())
        return std::nullopt;
    return Finished(in, std::move(notification));
}

std::optional<Message> MessageReader::Next() {
    // Once a bad length has set m_broken, later Append calls never yield messages again.
    if (m_broken || m_buffer.size() < kLengthSize)
        return std::nullopt;
    ByteReader in(m_buffer);
    const uint32_t length = in.U32();
    // A length of 0 leaves no room for the type byte. Past the message boundary nothing can be
    // located again, so the whole stream is given up.
    if (length == 0 || length > kMaxBodySize + 1) {
        m_broken = true;
        return std::nullopt;
    }
    // The whole message has not arrived yet: with 12 bytes buffered and a length of 9, only 8
    // follow the prefix. The buffer is left untouched and the prefix is read again on the next
    // call.
    if (m_buffer.size() - kLengthSize < length)
        return std::nullopt;
    Message message;
    // The type byte is not checked here; the caller decides what an unknown type means.
    message.type = static_cast<Type>(in.U8());
    const auto body = in.Bytes(length - 1);
    message.body.assign(body.begin(), body.end());
    // Only this message's bytes are removed, so any following message stays buffered for the next
    // call.
    m_buffer.erase(m_buffer.begin(),
                   m_buffer.begin() + static_cast<std::ptrdiff_t>(kLengthSize + length));
    return message;
}

} // namespace tavrik::emu::wire
