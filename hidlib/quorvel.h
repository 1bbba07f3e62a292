// libquorvel.so (quorvel.dll on Windows): the HID access library. Loaded at
// run time by file name; every export below uses the C calling convention.
//
// A handle is opaque. Feature transfers put the report id into byte 0 of the
// buffer and count it in the length. A handle also carries a descriptor to
// wait on: on Linux a file descriptor for poll(), on Windows an event handle
// (32 bits, as Windows keeps them) for WaitForMultipleObjects, raised when
// an input report waits; ReadHidInput() then takes one whole input report.
//
// Failures return 0 / null / -1 and leave the reason in errno.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUORVEL_BUILD) && defined(_WIN32)
#define QUORVEL_API __declspec(dllexport)
#elif defined(QUORVEL_BUILD)
#define QUORVEL_API __attribute__((visibility("default")))
#else
#define QUORVEL_API
#endif

typedef void* QuorvelHandle;

// Called once per interface (top-level collection): usage page, input,
// output and feature report lengths in bytes, report id byte included
// (0 when the collection has no report of that kind). Non-zero accepts.
typedef int (*QuorvelFilter)(int usagePage, int inputLength, int outputLength, int featureLength);

// usagePage: 0 = any page; 0xFF00 or above = any vendor-defined page
//            (0xFF00-0xFFFF); anything else = exactly that page.
// usage, reserved1, reserved2: not used.
// match: the interface path must contain it (compared without regard to case);
//        paths read like "HID#VID_3C5E&PID_2E41&MI_01&COL02#/dev/hidraw3".
// filter: may be null (accept all).
// debugLevel: non-zero prints the interfaces looked at to stderr.
// flags: 0x40000000 (overlapped) is accepted and needs nothing here.
// count: when given, receives the number of matching interfaces and nothing
//        is opened (the result is null).
QUORVEL_API QuorvelHandle OpenHidDevice(int usagePage, int usage, const wchar_t* match, QuorvelFilter filter,
                                        int reserved1, int reserved2, int debugLevel, unsigned flags,
                                        int* count);
// Non-zero = sent.
QUORVEL_API int SetFeature(QuorvelHandle handle, const unsigned char* buffer, int length);
// Non-zero = received; the report's data follows the id in byte 0.
QUORVEL_API int GetFeature(QuorvelHandle handle, unsigned char* buffer, int length);
// Non-zero = received (report id in byte 0 on entry).
QUORVEL_API int GetInputReport(QuorvelHandle handle, unsigned char* buffer, int length);
// Product string, NUL-terminated, at most `chars` characters with the NUL.
QUORVEL_API int GetProductString(QuorvelHandle handle, wchar_t* buffer, int chars);

// Descriptor that becomes readable when an input report (or a hang-up)
// waits; -1 for a null handle.
QUORVEL_API int GetHidDeviceFd(QuorvelHandle handle);
// One input report: its length (report id in byte 0), 0 when nothing for
// this interface was waiting, -1 on failure (errno; a vanished device gives
// ENODEV or EPIPE).
QUORVEL_API int ReadHidInput(QuorvelHandle handle, unsigned char* buffer, int length);
// Closes a handle; null is ignored.
QUORVEL_API void CloseHidDevice(QuorvelHandle handle);

// After the last OpenHidDevice call of this thread: when an interface it
// would have taken could not be opened for lack of access rights, the error
// (EACCES or EPERM) with the device node ("/dev/hidraw3") copied to `node`
// (NUL-terminated, at most `size` bytes with the NUL); 0 otherwise. Newer
// than the other calls: callers look it up and do without it when missing.
QUORVEL_API int GetHidAccessError(char* node, int size);

#ifdef __cplusplus
}
#endif
