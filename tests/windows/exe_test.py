"""stickgame.exe as Windows reads it, without running it: its header asks
for Windows 7 (6.1) and its import table holds nothing newer (only DLLs
every Windows has, and none of the calls Windows 8 and 10 brought: the DPI
calls are looked up at run time); its resources hold the icon in 16, 24,
32, 48 and 256 px, a version with every field Explorer shows, and a
manifest with the Common Controls 6 and the supported Windows versions.

    exe_test.py STICKGAME_EXE
"""

import struct
import subprocess
import sys
import unittest

EXE = sys.argv[1]
del sys.argv[1]
OBJDUMP = "x86_64-w64-mingw32-objdump"
# shell32.dll for CommandLineToArgvW alone, which splits the wide command line.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ole32.dll",
               "windowscodecs.dll", "shell32.dll"}
# Calls newer than Windows 7 that the game's code, its C and C++ runtimes or
# winpthreads could reach for.
NEWER_CALLS = {
    "GetDpiForWindow", "AdjustWindowRectExForDpi", "GetDpiForSystem", "GetSystemMetricsForDpi",
    "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext", "EnableNonClientDpiScaling",
    "GetDpiForMonitor", "SetProcessDpiAwareness", "GetSystemTimePreciseAsFileTime",
    "WaitOnAddress", "WakeByAddressSingle", "WakeByAddressAll", "SetThreadDescription",
    "GetThreadDescription", "CreateFile2", "GetCurrentThreadStackLimits",
    "PrefetchVirtualMemory", "SetCoalescableTimer", "CreateWaitableTimerExW",
}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
SUPPORTED_OS = ("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")


def headers_and_imports():
    """objdump's header fields by name, and the imports as {dll: [calls]}."""
    out = subprocess.run([OBJDUMP, "-p", EXE], check=True, capture_output=True, text=True,
                         timeout=60).stdout
    fields, imports, dll = {}, {}, None
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0].endswith("Version"):
            fields[parts[0]] = parts[1]
        elif line.strip().startswith("DLL Name:"):
            dll = line.split(":", 1)[1].strip().lower()
            imports[dll] = []
        elif dll and len(parts) == 3 and parts[1].isdigit():
            imports[dll].append(parts[2])
        elif not line.strip():
            dll = None
    return fields, imports


def resources():
    """The resources as {type: {id: bytes}} (the first language of each)."""
    with open(EXE, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<HxxxxxxxxxxxxH", data, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", data, optional)[0] == 0x20B, "not a PE32+ program"
    root_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
    table = optional + optional_size
    spans = [struct.unpack_from("<IIII", data, table + 40 * i + 8) for i in range(sections)]

    def at(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise AssertionError("RVA 0x%x in no section" % rva)

    root = at(root_rva)

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, root + offset + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, root + offset + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, types in entries(0):
        for name, names in entries(types & 0x7FFFFFFF):
            _, language = next(entries(names & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", data, root + language)
            found.setdefault(kind, {})[name] = data[at(rva):at(rva) + size]
    return found


def version_strings(block):
    """The String values of a VS_VERSIONINFO, by name: a tree of nodes, each
    its length, its value's length (in words, for text), its type (1:
    text), its key, then its value and its children, each on 4 bytes."""
    found = {}

    def aligned(offset):
        return (offset + 3) & ~3

    def node(offset, depth):
        length, value_length, kind = struct.unpack_from("<HHH", block, offset)
        key_end = offset + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[offset + 6:key_end].decode("utf-16-le")
        value = aligned(key_end + 2)
        value_bytes = value_length * 2 if kind == 1 else value_length
        if depth == 3 and kind == 1:
            found[key] = block[value:value + value_bytes].decode("utf-16-le").rstrip("\0")
        child = aligned(value + value_bytes)
        while child < offset + length:
            child = aligned(node(child, depth + 1))
        return offset + length

    node(0, 0)
    return found


class Program(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fields, cls.imports = headers_and_imports()
        cls.resources = resources()

    def test_the_header_asks_for_windows_7(self):
        for field in ("MajorOSystemVersion", "MajorSubsystemVersion"):
            self.assertEqual(self.fields[field], "6", field)
        for field in ("MinorOSystemVersion", "MinorSubsystemVersion"):
            self.assertEqual(self.fields[field], "1", field)

    def test_the_imports_hold_nothing_newer_than_windows_7(self):
        self.assertLessEqual(set(self.imports), SYSTEM_DLLS)
        self.assertEqual(set(self.imports.get("shell32.dll", ())), {"CommandLineToArgvW"})
        calls = {call for dll in self.imports.values() for call in dll}
        self.assertIn("CreateWindowExW", calls, "the import table was not read")
        self.assertEqual(calls & NEWER_CALLS, set())

    def test_the_icon_has_every_size_explorer_asks_for(self):
        group = self.resources[RT_GROUP_ICON][1]
        count = struct.unpack_from("<H", group, 4)[0]
        sizes = []
        for i in range(count):
            width, height, _, _, _, bits, _, image = struct.unpack_from("<BBBBHHIH", group,
                                                                         6 + 14 * i)
            sizes.append(width or 256)
            self.assertEqual((width, bits), (height, 32))
            self.assertIn(image, self.resources[RT_ICON])
        self.assertEqual(sorted(sizes), [16, 24, 32, 48, 256])

    def test_the_version_has_every_field_explorer_shows(self):
        strings = version_strings(self.resources[RT_VERSION][1])
        self.assertEqual(strings.get("ProductName"), "stickgame")
        self.assertEqual(strings.get("FileVersion"), "1.0")
        self.assertEqual(strings.get("OriginalFilename"), "stickgame.exe")
        self.assertIn("stickgame maintainers", strings.get("LegalCopyright", ""))
        self.assertIn("stickgame maintainers", strings.get("CompanyName", ""))

    def test_the_manifest_asks_for_common_controls_6_and_names_windows_7_to_11(self):
        manifest = self.resources[RT_MANIFEST][1].decode("utf-8")
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', manifest)
        for os_id in SUPPORTED_OS:
            self.assertIn(os_id, manifest)


if __name__ == "__main__":
    unittest.main()
