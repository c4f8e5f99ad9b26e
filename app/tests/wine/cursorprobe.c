/* What Windows' user32 makes of cursor files, printed as plain lines for the Wine tests:
 *
 *   cursorprobe file PATH      one cursor file, as LoadCursorFromFileW loads it
 *   cursorprobe scheme NAME    every file of the cursor scheme NAME, as the registry lists it
 *   cursorprobe schemes        the names of the cursor schemes in the registry
 *
 * A cursor prints "steps N", then a line a step:
 * "step I rate R frame F hotspot X Y and HEX xor HEX", where F is the first step that shows
 * the same frame, and the masks are 32 rows of 32 bits, top row first, leftmost cell in the
 * first bit. A file that does not load prints "unloadable ERROR". A scheme prints
 * "value TEXT" first, then "role I" before each of its comma-separated entries ("role I none"
 * for an empty one). Text is UTF-8. */

#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

/* Exported by user32 but declared in no header. */
HCURSOR WINAPI GetCursorFrameInfo(HCURSOR cursor, DWORD reserved, DWORD step, DWORD *rate,
                                  DWORD *steps);

enum { kCells = 32, kRowBytes = kCells / 8, kMaskBytes = kCells * kRowBytes, kMaxSteps = 4096 };

static const wchar_t kSchemes[] = L"Control Panel\\Cursors\\Schemes";

static void printUtf8(const wchar_t *text) {
    char shown[3 * 8192];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, shown, sizeof shown, NULL, NULL) > 0)
        fputs(shown, stdout);
}

/* The rows of a one-bit bitmap from the top, as GetDIBits gives them. */
static BOOL monochromeRows(HDC dc, HBITMAP bitmap, int height, BYTE *rows) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = kCells;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    return GetDIBits(dc, bitmap, 0, (UINT)height, rows, (BITMAPINFO *)&info, DIB_RGB_COLORS) ==
           height;
}

/* The XOR mask of a colour cursor: a cell is set where its colour is not black. */
static BOOL colourRows(HDC dc, HBITMAP bitmap, BYTE *rows) {
    BITMAPINFO info;
    DWORD pixels[kCells * kCells];
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kCells;
    info.bmiHeader.biHeight = -kCells;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (GetDIBits(dc, bitmap, 0, kCells, pixels, &info, DIB_RGB_COLORS) != kCells) return FALSE;
    memset(rows, 0, kMaskBytes);
    for (int i = 0; i < kCells * kCells; ++i)
        if (pixels[i] & 0xFFFFFF) rows[i / 8] |= (BYTE)(0x80 >> (i % 8));
    return TRUE;
}

static void printHex(const BYTE *bytes, int count) {
    for (int i = 0; i < count; ++i) printf("%02x", bytes[i]);
}

/* One frame's hotspot and masks, on the rest of its step's line. */
static BOOL printFrame(HCURSOR frame) {
    ICONINFO icon;
    BYTE andMask[2 * kMaskBytes];
    BYTE xorMask[kMaskBytes];
    BITMAP size;
    BOOL read = FALSE;
    if (!GetIconInfo(frame, &icon)) return FALSE;
    HDC dc = GetDC(NULL);
    if (GetObjectW(icon.hbmMask, sizeof size, &size) && size.bmWidth == kCells) {
        if (!icon.hbmColor && size.bmHeight == 2 * kCells) {
            /* A monochrome cursor: the AND mask above the XOR mask in one bitmap. */
            read = monochromeRows(dc, icon.hbmMask, 2 * kCells, andMask);
            memcpy(xorMask, andMask + kMaskBytes, kMaskBytes);
        } else if (icon.hbmColor && size.bmHeight == kCells) {
            read = monochromeRows(dc, icon.hbmMask, kCells, andMask) &&
                   colourRows(dc, icon.hbmColor, xorMask);
        }
    }
    ReleaseDC(NULL, dc);
    if (read) {
        printf(" hotspot %lu %lu and ", icon.xHotspot, icon.yHotspot);
        printHex(andMask, kMaskBytes);
        printf(" xor ");
        printHex(xorMask, kMaskBytes);
    } else {
        printf(" masks unreadable %ldx%ld colour %d", size.bmWidth, size.bmHeight,
               icon.hbmColor != NULL);
    }
    DeleteObject(icon.hbmMask);
    if (icon.hbmColor) DeleteObject(icon.hbmColor);
    return read;
}

static BOOL printCursor(const wchar_t *path) {
    HCURSOR cursor = LoadCursorFromFileW(path);
    if (!cursor) {
        printf("unloadable %lu\n", GetLastError());
        return FALSE;
    }
    static HCURSOR frames[kMaxSteps];
    DWORD rate = 0, steps = 0;
    GetCursorFrameInfo(cursor, 0, 0, &rate, &steps);
    printf("steps %lu\n", steps);
    BOOL read = steps > 0 && steps <= kMaxSteps;
    for (DWORD step = 0; read && step < steps; ++step) {
        DWORD stepRate = 0, stepCount = 0;
        frames[step] = GetCursorFrameInfo(cursor, 0, step, &stepRate, &stepCount);
        DWORD first = 0;
        while (frames[first] != frames[step]) ++first;
        printf("step %lu rate %lu frame %lu", step, stepRate, first);
        read = (frames[step] && printFrame(frames[step])) && read;
        printf("\n");
    }
    DestroyCursor(cursor);
    return read;
}

static BOOL printScheme(const wchar_t *name) {
    wchar_t value[8192];
    DWORD bytes = sizeof value;
    LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, kSchemes, name,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, NULL, value, &bytes);
    if (status != ERROR_SUCCESS) {
        printf("no scheme %ld\n", (long)status);
        return FALSE;
    }
    printf("value ");
    printUtf8(value);
    printf("\n");
    BOOL read = TRUE;
    int role = 0;
    for (wchar_t *entry = value;; ++role) {
        wchar_t *comma = wcschr(entry, L',');
        if (comma) *comma = 0;
        wchar_t path[MAX_PATH * 4];
        if (!*entry) {
            printf("role %d none\n", role);
        } else if (!ExpandEnvironmentStringsW(entry, path, MAX_PATH * 4)) {
            printf("role %d unexpandable\n", role);
            read = FALSE;
        } else {
            printf("role %d\n", role);
            read = printCursor(path) && read;
        }
        if (!comma) break;
        entry = comma + 1;
    }
    return read;
}

static BOOL printSchemeNames(void) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSchemes, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return TRUE; /* no scheme yet */
    wchar_t name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name / sizeof *name;
        if (RegEnumValueW(key, index, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        printf("scheme ");
        printUtf8(name);
        printf("\n");
    }
    RegCloseKey(key);
    return TRUE;
}

int wmain(int argc, wchar_t **argv) {
    BOOL read = FALSE;
    if (argc == 3 && wcscmp(argv[1], L"file") == 0)
        read = printCursor(argv[2]);
    else if (argc == 3 && wcscmp(argv[1], L"scheme") == 0)
        read = printScheme(argv[2]);
    else if (argc == 2 && wcscmp(argv[1], L"schemes") == 0)
        read = printSchemeNames();
    else
        fprintf(stderr, "usage: cursorprobe file PATH | scheme NAME | schemes\n");
    fflush(stdout);
    return read ? 0 : 1;
}
