/*
 * Finds the mouse among HID devices and exchanges feature reports with it. For each candidate
 * product id, FindDev opens four vendor-page interfaces, which are told apart by their report
 * lengths. One of them is the event interface that goes to the listener thread. It then checks the
 * product string and identity code, reads the current DPI level and sensor from the General block,
 * and, for firmware family 15, reads the current mode. SendCommand and GetCommand wrap SetFeature
 * and GetFeature, put the report id in byte 0, make up to three attempts and track timeouts.
 * SetMode reads, edits and writes back the mode report. ClearHandle closes every handle, closing
 * the event handle through the listener so its thread lets go first.
 */
#include "device/USBDriver.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "device/DeviceState.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "platform/Wait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace vorla {

namespace {

// A failed transfer is retried up to three times, 100 ms apart, unless it timed out.
constexpr int kAttempts = 3;
constexpr unsigned kRetryPauseMs = 100;
constexpr int kUsagePageVendor = 0xFF00;
constexpr unsigned kOverlapped = 0x40000000;
constexpr int kProductChars = 260;

// Filters: the caller reads the input length (2nd) and the feature length
// (4th), report id byte included.
int MatrixFilter(int, int, int, int feature) { return feature == 1152; }
// Lengths include the report id byte, so 154 and 176 match the 153- and 175-byte General blocks of
// GeneralDataLength.
int General153Filter(int, int, int, int feature) { return feature == 154; }
int General175Filter(int, int, int, int feature) { return feature == 176; }
int ModeFilter(int, int, int, int feature) { return feature == 9; }
// The event interface is the only one matched by its input length: the report id plus four bytes
// of event data.
int NotifyFilter(int, int input, int, int) { return input == 5; }

QuorvelFilter GeneralFilter() { return Config().FW15 ? General175Filter : General153Filter; }

std::string MatchString(uint16_t vid, uint16_t pid) {
    char buf[32];
    // Lower-case hex: VID 0x1A2B with PID 0x2E41 gives VID_1a2b&PID_2e41.
    std::snprintf(buf, sizeof(buf), "VID_%04x&PID_%04x", vid, pid);
    return buf;
}

// Widens byte by byte, which is correct only for ASCII text such as MatchString's output.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Wide text (UCS-4 here) to UTF-8.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        uint32_t c = uint32_t(*text);
        // Values above U+10FFFF and surrogate code points become U+FFFD before encoding.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Letter case by ASCII rules, whatever the locale (under a Turkish one the
// C library lowers 'I' to a dotless i, and "GAMING MOUSE" would not match).
bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::wstring WideFromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // n is the number of continuation bytes expected; 9 marks a byte that cannot start a
        // sequence, such as a stray continuation byte or 0xF8 and above.
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        uint32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        // A sequence whose last byte would fall past the end of the text counts as bad.
        bool bad = n == 9 || i + n >= text.size();
        for (size_t k = 1; !bad && k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            bad = (cc & 0xC0) != 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out += bad ? wchar_t(0xFFFD) : wchar_t(cp);
        // A bad sequence yields one U+FFFD and decoding resumes at the very next byte, so the
        // bytes that follow are decoded again on their own.
        i += bad ? 1 : n + 1;
    }
    return out;
}

unsigned long HandleValue(QuorvelHandle h) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)); }

} // namespace

// 175 bytes for firmware family 15 and 153 otherwise; FindDev's 176-byte buffer holds the larger.
size_t GeneralDataLength() { return Config().FW15 ? 175 : 153; }

CUSBDriver::CUSBDriver() = default;

// Stops the listener thread before closing the handles, so it never waits on a closed event
// handle. The library is unloaded last because Close still calls into it.
CUSBDriver::~CUSBDriver() {
    m_listener.Stop();
    ClearHandle();
    m_lib.Unload();
}

bool CUSBDriver::Load(HWND window, const char* libraryFile) {
    if (!m_lib.Load(libraryFile)) return false;
    // The listener thread starts with no handle and keeps polling until FindDev hands one over.
    m_listener.Start(window);
    return true;
}

QuorvelHandle CUSBDriver::Open(const wchar_t* match, QuorvelFilter filter, int debugLevel) {
    if (!m_lib.Loaded()) return nullptr;
    QuorvelHandle h = m_lib.OpenHidDevice(kUsagePageVendor, 1, match, filter, 0, 0, debugLevel, kOverlapped, nullptr);
    // Every failed open asks for an access error, but NoteAccessError keeps only the first
    // refusal.
    if (!h) NoteAccessError();
    return h;
}

void CUSBDriver::NoteAccessError() {
    // Once a refusal is recorded, later ones in the same discovery are ignored; an older library
    // without GetHidAccessError records none.
    if (m_denied.error || !m_lib.GetHidAccessError) return;
    char node[256] = {};
    const int error = m_lib.GetHidAccessError(node, int(sizeof(node)));
    if (error) m_denied = AccessDenial{node, error};
}

void CUSBDriver::Close(QuorvelHandle& handle) {
    if (handle && m_lib.CloseHidDevice) m_lib.CloseHidDevice(handle);
    handle = nullptr;
}

int CUSBDriver::Count() {
    if (!m_lib.Loaded()) return 0;
    const std::wstring match = Wide(MatchString(Config().VID, Config().PID));
    int count = 0;
    // The last argument receives the number of matching devices; the handle opened along the way
    // is closed at once.
    QuorvelHandle h = m_lib.OpenHidDevice(kUsagePageVendor, 1, match.c_str(), GeneralFilter(), 0, 0, 0, kOverlapped,
                                          &count);
    Close(h);
    return count;
}

void CUSBDriver::ClearHandle() {
    LogPrint("ClearHandle");
    Close(m_hDevice);
    Close(m_hGeneral);
    // The event handle goes through the listener, which takes it from the thread before closing
    // it; the thread is woken only when there is a handle to take.
    if (m_listener.Handle()) m_listener.SetHandle(nullptr);
    Close(m_hMode);
}

int CUSBDriver::FindDev() {
    const AppConfig& cfg = Config();
    // Cleared so a refusal left from an earlier discovery is not reported again.
    m_denied = AccessDenial{};
    // 1. Candidate product ids.
    const std::vector<uint16_t> candidates = DiscoveryProductIds(uint16_t(cfg.PID));

    // 2. Open the four interfaces of the first candidate that has both
    //    feature interfaces.
    for (uint16_t pid : candidates) {
        // Each candidate starts with every handle closed, so interfaces of different product ids
        // never mix.
        ClearHandle();
        const std::string match = MatchString(cfg.VID, pid);
        LogPrint("FindDev: looking for %s", match.c_str());
        const std::wstring wmatch = Wide(match);
        m_hDevice = Open(wmatch.c_str(), MatrixFilter, cfg.Debug);
        m_hGeneral = Open(wmatch.c_str(), GeneralFilter(), 0);
        // Even a null result is handed over, so the listener stops using the previous candidate's
        // handle.
        m_listener.SetHandle(Open(wmatch.c_str(), NotifyFilter, 0));
        m_hMode = Open(wmatch.c_str(), ModeFilter, 0);
        // Only the 1152-byte and General interfaces are required; the event and mode interfaces
        // may be missing.
        if (m_hDevice && m_hGeneral) break;
    }

    // 3.
    LogPrint("m_hDevice=0x%lx, m_hGeneral=0x%lx, m_hMode=0x%lx, g_hNotify=0x%lx", HandleValue(m_hDevice),
             HandleValue(m_hGeneral), HandleValue(m_hMode), HandleValue(m_listener.Handle()));
    if (!m_hDevice || !m_hGeneral) {
        ClearHandle();
        if (m_denied.error)
            LogPrint("FindDev: no access to %s (%s)", m_denied.node.c_str(), std::strerror(m_denied.error));
        return 0;
    }
    // A refusal on an optional interface is forgotten once both required ones are open.
    m_denied = AccessDenial{};

    // 4. Product string.
    if (cfg.MatchStr != 0) {
        wchar_t product[kProductChars] = {};
        m_lib.GetProductString(m_hDevice, product, kProductChars);
        // Forces a terminator in case the library filled all 260 characters.
        product[kProductChars - 1] = 0;
        const std::string ours = cfg.USBString.empty() ? std::string("Gaming Mouse") : cfg.USBString;
        LogPrint("Usb String=%s, Our Str=%s", Narrow(product).c_str(), ours.c_str());
        if (!EqualNoCase(product, WideFromUtf8(ours))) {
            ClearHandle();
            return 0;
        }
    }

    // 5. The General block.
    const size_t length = GeneralDataLength();
    uint8_t general[176] = {};
    if (!GetCommand(kReportGeneral, length, general, m_hGeneral)) {
        LogPrint("FindDev: Get general data error, err=0x%x", unsigned(m_lastError));
        ClearHandle();
        return 0;
    }

    // 6. Identity code (never logged).
    bool checkIdentity = false;
    for (uint8_t b : cfg.PSD) checkIdentity = checkIdentity || b != 0;
    // The device's code is the PSD-sized run starting at byte 147 of the General block. A mismatch
    // closes everything and returns -1, whereas a device that was not found returns 0.
    if (checkIdentity && std::memcmp(general + 147, cfg.PSD, sizeof(cfg.PSD)) != 0) {
        LogPrint("FindDev: the identity code of the device does not match");
        Dialogs().SystemBox("     Psd unmatch!    ", "Warning");
        ClearHandle();
        return -1;
    }

    // 7. Current DPI level from the position among the enabled levels.
    const int position = general[70] >> 4;
    const uint8_t sensorByte = general[71];
    const int stride = (sensorByte & 0x0F) ? 2 : 1;
    int enabled = 0;
    int level = -1;
    for (int i = 0; i < 8; ++i) {
        if (!(general[73 + stride * i] & 0x80)) ++enabled;
        if (enabled == position) {
            level = i;
            break;
        }
    }
    // A position beyond the enabled levels leaves level at the number of enabled levels, which can
    // be 8.
    if (level < 0) level = enabled;
    g_nCurDpiLevel = level;

    // 8.
    LogPrint("FindHIDDevice: General_Data[70]=0x%x, g_nCurDpiLevel=0x%x, nSensor=0x%x", general[70], level,
             sensorByte >> 4);

    // 9. Sensor.
    const uint32_t sensor = GetSenosr(sensorByte >> 4);
    // A zero result is reported to the user as a sensor error, but discovery still returns 1.
    if (sensor == 0) {
        Dialogs().SystemBox("     Senr error    ", "Warning");
    } else if (cfg.AutoSw != 0) {
        set_cur_sensor(sensor);
    } else if (sensor != uint32_t(cfg.Sensor)) {
        return -1; // the handles stay open
    }

    // 10. The current mode (firmware family 15).
    if (cfg.FW15) {
        uint8_t mode[kModeReportLength];
        if (GetMode(mode)) {
            // mode[0] is the same byte that SetMode writes the mode number into.
            g_nCurMode = mode[0];
            LogPrint("g_nCurMode = %x", mode[0]);
        }
    }
    return 1;
}

bool CUSBDriver::NoteTimeout(std::chrono::steady_clock::time_point start) {
    if (!IsTimeoutError(m_lastError)) return false;
    const auto waited = std::chrono::steady_clock::now() - start;
    // Rounds the wait to whole seconds, with at least 1: 1499 ms gives 1 and 1500 ms gives 2.
    m_timedOutAfter = std::max(1, int((std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() + 500) / 1000));
    LogPrint("The mouse did not answer within %d s", m_timedOutAfter);
    return true;
}

bool CUSBDriver::SendCommand(uint8_t reportId, size_t length, const uint8_t* data, QuorvelHandle handle) {
    // The payload plus the report id must fit the buffer; a null pointer or an oversized length
    // fails before any transfer.
    if (!data || length + 1 > kReportBufferSize) return false;
    uint8_t buffer[kReportBufferSize] = {};
    buffer[0] = reportId;
    std::memcpy(buffer + 1, data, length);
    // Stays 0 unless NoteTimeout records a timeout on this call, so callers can tell a timeout
    // from other failures.
    m_timedOutAfter = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        if (m_lib.SetFeature && m_lib.SetFeature(handle, buffer, int(length + 1))) return true;
        m_lastError = LastSystemError();
        // A timeout ends the attempts at once instead of waiting out two more.
        if (NoteTimeout(start)) break;
        SleepMs(kRetryPauseMs);
    }
    LogPrint("SendCommand err=%d", m_lastError);
    return false;
}

bool CUSBDriver::GetCommand(uint8_t reportId, size_t length, uint8_t* destination, QuorvelHandle handle) {
    if (!destination || length + 1 > kReportBufferSize) return false;
    uint8_t buffer[kReportBufferSize] = {};
    m_timedOutAfter = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Rewritten before each attempt because the buffer is reused from the previous try.
        buffer[0] = reportId;
        const auto start = std::chrono::steady_clock::now();
        if (m_lib.GetFeature && m_lib.GetFeature(handle, buffer, int(length + 1))) {
            std::memcpy(destination, buffer + 1, length);
            return true;
        }
        m_lastError = m_lib.GetFeature ? LastSystemError() : 0;
        if (NoteTimeout(start)) break;
        SleepMs(kRetryPauseMs);
    }
    LogPrint("GetCommand err=%d", m_lastError);
    return false;
}

bool CUSBDriver::GetMode(uint8_t out[kModeReportLength]) {
    if (!m_hMode) return false;
    uint8_t mode[kModeReportLength] = {};
    if (!GetCommand(kReportMode, kModeReportLength, mode, m_hMode)) return false;
    // Copied only after a good read, so a failed read leaves the caller's buffer as it was.
    std::memcpy(out, mode, kModeReportLength);
    LogPrint("GetMode\uFF1A%x,%x,%x,%x,%x,%x,%x,%x", mode[0], mode[1], mode[2], mode[3], mode[4], mode[5], mode[6],
             mode[7]);
    return true;
}

bool CUSBDriver::SetMode(int mode, const uint8_t* level, uint32_t rate1, uint32_t rate2, uint32_t rate3,
                         bool restore) {
    const bool goWithNoDev = Config().GoWithNoDev != 0;
    // 1, 2.
    if (!m_hMode && !goWithNoDev) return false;
    uint8_t buf[kModeReportLength] = {};
    // With GoWithNoDev set, a report that could not be read is built from zeros and the send below
    // is still attempted.
    if (!GetMode(buf) && !goWithNoDev) return false;
    // 3.
    SleepMs(20);
    // 4-6.
    buf[0] = uint8_t(mode);
    if (restore) {
        const SensorCfg* sensor = pSensorCfg();
        // In the restore form every byte after the mode is fixed, except byte 4: the sensor's
        // default level plus one, or 2 when no sensor is configured.
        const uint8_t restoreForm[7] = {3, 4, 3, uint8_t(sensor ? sensor->nDefLevel + 1 : 2), 3, 1, 0};
        std::memcpy(buf + 1, restoreForm, sizeof(restoreForm));
    } else {
        buf[7] = 0;
        if (level) buf[4] = *level;
        const uint32_t rates[3] = {rate1, rate2, rate3};
        // The byte at the mode's own index gets that mode's rate number: mode 2 with rate2 0x500
        // puts 3 into byte 2. A mode outside 1 to 3 leaves the rate bytes as they were read.
        if (mode >= 1 && mode <= 3) buf[mode] = uint8_t(RateCodeToDevice(rates[mode - 1]));
    }
    // 7, 8.
    LogPrint("SetMode\uFF1A%x,%x,%x,%x,%x,%x,%x,%x", buf[0], buf[1], buf[2], buf[3], buf[4], buf[5], buf[6], 0);
    return SendCommand(kReportMode, kModeReportLength, buf, m_hMode);
}

} // namespace vorla
