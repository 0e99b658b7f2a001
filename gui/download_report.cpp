/*
 * Builds the user-facing text for a failed download: each failed exchange becomes its memory part
 * plus its result, and the message ends with a sentence chosen from what the changes record about
 * what reached the keyboard.
 */
#include "gui/download_report.h"

#include "device/config_frame.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace tavrik {
namespace {

// Size of one hardware profile's key-map block in the keyboard's addresses; KeyMapPart splits an
// address into a profile and an offset within its block with it.
inline constexpr uint16_t kKeyMapBlockStride = 512;

// The translation context of the report's words.
struct DownloadReport {
    Q_DECLARE_TR_FUNCTIONS(tavrik::DownloadReport)
};

// The last byte covered by `length` bytes from `first`; a zero length counts as the single byte
// `first`, so first 10 with length 4 gives 13, and with length 0 gives 10.
unsigned LastByte(unsigned first, unsigned length) {
    return first + (length > 0 ? length - 1 : 0);
}

// A part named with the bytes it covers: %1 and %2 are its first and last byte.
QString WithRange(const QString& text, const FailedExchange& failed) {
    return text.arg(unsigned{failed.address}).arg(LastByte(failed.address, failed.length));
}

// A hardware profile's key map: %1 is its profile, %2 and %3 the bytes within its block.
QString KeyMapPart(const QString& text, const FailedExchange& failed) {
    // The main window numbers its profile buttons from 1.
    const unsigned profile = failed.address / kKeyMapBlockStride + 1;
    // Example: address 568 with length 56 gives profile 568 / 512 + 1 = 2, first byte 568 % 512 =
    // 56 and last byte 56 + 55 = 111.
    const unsigned first = failed.address % kKeyMapBlockStride;
    return text.arg(profile).arg(first).arg(LastByte(first, failed.length));
}

QString PartName(const FailedExchange& failed) {
    switch (failed.command) {
    case command::kBegin:
        return DownloadReport::tr("开始设定");
    case command::kEnd:
        return DownloadReport::tr("结束设定");
    case command::kReadSettings:
        return DownloadReport::tr("读取键盘设定");
    case command::kWriteSettings:
        return DownloadReport::tr("写入键盘设定");
    case command::kReadLighting:
        return WithRange(DownloadReport::tr("读取灯光设定 (字节 %1..%2)"), failed);
    case command::kWriteLighting:
        return WithRange(DownloadReport::tr("写入灯光设定 (字节 %1..%2)"), failed);
    case command::kReadKeyMap:
        return KeyMapPart(DownloadReport::tr("读取硬件情景模式 %1 的按键映射 (字节 %2..%3)"),
                          failed);
    case command::kWriteKeyMap:
        return KeyMapPart(DownloadReport::tr("写入硬件情景模式 %1 的按键映射 (字节 %2..%3)"),
                          failed);
    case command::kReadMacroMemory:
        return WithRange(DownloadReport::tr("读取宏存储区 (字节 %1..%2)"), failed);
    case command::kWriteMacroMemory:
        return WithRange(DownloadReport::tr("写入宏存储区 (字节 %1..%2)"), failed);
    case command::kReadDefaultLayout:
        return WithRange(DownloadReport::tr("读取默认按键布局 (字节 %1..%2)"), failed);
    case command::kReadColours:
        return WithRange(DownloadReport::tr("读取按键颜色 (字节 %1..%2)"), failed);
    case command::kWriteColours:
        return WithRange(DownloadReport::tr("写入按键颜色 (字节 %1..%2)"), failed);
    }
    // A command outside the switch is still named, by its number.
    return DownloadReport::tr("命令 %1").arg(unsigned{failed.command});
}

QString ResultName(DeviceResult result) {
    switch (result) {
    case DeviceResult::Done:
        return DownloadReport::tr("完成");
    case DeviceResult::NoKeyboard:
        return DownloadReport::tr("未检测到设备");
    case DeviceResult::WriteRefused:
        return DownloadReport::tr("无法发送到设备");
    case DeviceResult::NoAnswer:
        return DownloadReport::tr("键盘无应答");
    case DeviceResult::RefusedFF:
        return DownloadReport::tr("键盘拒绝 (状态 0xFF)");
    case DeviceResult::RefusedFE:
        return DownloadReport::tr("键盘拒绝 (状态 0xFE)");
    case DeviceResult::BadBlockIndex:
        return DownloadReport::tr("参数超出范围");
    case DeviceResult::DiffersAfterWrite:
        return DownloadReport::tr("写入后读回的数据不同");
    case DeviceResult::KeyboardBusy:
        return DownloadReport::tr("键盘正被其他程序使用");
    }
    // A result outside the switch still yields text rather than nothing.
    return DownloadReport::tr("未知结果");
}

bool OnlyReadBackDiffers(std::span<const FailedExchange> failed) {
    // An empty list gives false, so a download that failed with no recorded exchange never gets
    // the read-back message.
    return !failed.empty() && std::ranges::all_of(failed, [](const FailedExchange& exchange) {
        return exchange.result == DeviceResult::DiffersAfterWrite;
    });
}

QString WhatReachedTheKeyboard(std::span<const FailedExchange> failed,
                               const KeyboardChanges& changes) {
    // Three cases in order: nothing reached the keyboard; every failure was only a read-back
    // mismatch with no frame left unanswered, so all data arrived; otherwise a partial write,
    // worded differently when the macro memory was left cleared.
    if (!changes.AnyReachedTheKeyboard())
        return DownloadReport::tr("没有任何设定写入键盘，键盘上的设定保持原样。");
    if (OnlyReadBackDiffers(failed) && changes.unanswered == 0)
        return DownloadReport::tr("所有数据都已送到键盘，但键盘保存的部分字节与写入的不同。"
                                  "请再按“应用”重新写入。");
    // %1: the frames sent, answered or not.
    const QString text =
        changes.macrosCleared
            ? DownloadReport::tr("键盘可能只收到了其中一部分（已发送 %1 帧），现在的设定不完整，"
                                 "在写入完成之前键盘不会播放任何宏。"
                                 "您的设定已保存，请检查键盘的连接后再按“应用”写入全部设定。")
            : DownloadReport::tr("键盘可能只收到了其中一部分（已发送 %1 帧），现在的设定不完整。"
                                 "您的设定已保存，请检查键盘的连接后再按“应用”写入全部设定。");
    // The count covers acknowledged and unanswered frames alike, so 40 answered and 2 unanswered
    // report 42.
    return text.arg(static_cast<unsigned>(changes.acknowledged + changes.unanswered));
}

// One failed exchange: the part of the keyboard's memory, then what went wrong.
QString Described(const FailedExchange& failed) {
    return PartName(failed) + QStringLiteral(": ") + ResultName(failed.result);
}

QString FailedParts(std::span<const FailedExchange> failed) {
    QString message = DownloadReport::tr("写入键盘失败，以下部分没有完成: ");
    for (const FailedExchange& exchange : failed)
        message += QStringLiteral("\n  ") + Described(exchange);
    return message;
}

QString DownloadFailure(std::span<const FailedExchange> failed, const KeyboardChanges& changes) {
    const QString message = failed.empty() ? DownloadReport::tr("写入键盘失败。")
                                           : FailedParts(failed) + QStringLiteral("\n");
    return message + WhatReachedTheKeyboard(failed, changes);
}

} // namespace

std::u16string DownloadFailureMessage(std::span<const FailedExchange> failed) {
    // An empty span gives an empty string rather than the heading alone.
    return failed.empty() ? std::u16string() : FailedParts(failed).toStdU16String();
}

std::u16string DownloadFailureMessage(std::span<const FailedExchange> failed,
                                      const KeyboardChanges& changes) {
    // Unlike the one-argument form, this always returns text, even when no exchange is listed.
    return DownloadFailure(failed, changes).toStdU16String();
}

} // namespace tavrik
